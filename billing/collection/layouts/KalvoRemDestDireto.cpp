// The common steps of the bank layouts that write and read their own files.
#include "billing/collection/layouts/KalvoRemDestDireto.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/contracts/RemessaRegistros.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <malloc.h>

namespace
{
// The occurrence codes of the collection return (FEBRABAN CNAB 240); any other is a line the bank's
// layout does not know.
bool OcorrenciaConhecida(int codigo)
{
    return codigo >= 2 && codigo <= 54 && codigo != 10 && codigo != 18 && codigo != 21 && codigo != 22 &&
           codigo != 31 && codigo != 32;
}
} // namespace

// ---- remittance

void TKalvoRemDestDireto::Mostrar(int tipo, const QString &texto)
{
    if (ExibirMensagem)
        ExibirMensagem(tipo, texto);
    else
        SetMensagem(texto);
}

bool TKalvoRemDestDireto::TemRegistros()
{
    if (!DataSet().IsEmpty())
        return true;
    Mostrar(1, L("Não possui registros!"));
    return false;
}

int TKalvoRemDestDireto::ReservarNumeroArquivo(int caixaConta)
{
    // One statement: two users generating files of one account at once never take the same number.
    const int n = Nutildb::ExecutarSQLDireto(
        L("update CAIXACONTA set NUMEROARQREM = coalesce(NUMEROARQREM, 0) + 1 where CODIGOCAIXACONTA = ?"),
        {caixaConta});
    if (n != 1)
        throw EnException(L("A conta caixa %1 não foi encontrada.").arg(caixaConta));
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROARQREM"), L("CODIGOCAIXACONTA = ?"), {caixaConta});
    return v.toInt() - 1;
}

void TKalvoRemDestDireto::EscreverArquivo(const QString &caminho, int largura, const QStringList &linhas,
                                          bool ultimaSemQuebra)
{
    Ncobranca::TnFileWriterPadrao w(caminho, largura);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        w.GravarLinha(linhas.at(i), ultimaSemQuebra && i == linhas.size() - 1);
    w.Concluir();
}

QString TKalvoRemDestDireto::S(const QString &campo) const
{
    return DataSet().FieldByName(campo)->AsString();
}

qint64 TKalvoRemDestDireto::I(const QString &campo) const
{
    const TnField *f = DataSet().FieldByName(campo);
    return f->IsNull() ? 0 : f->AsInt64();
}

Decimal TKalvoRemDestDireto::D(const QString &campo) const
{
    const TnField *f = DataSet().FieldByName(campo);
    return f->IsNull() ? Decimal() : f->AsDecimal();
}

QDate TKalvoRemDestDireto::Dt(const QString &campo) const
{
    return DataSet().FieldByName(campo)->AsDate();
}

QString TKalvoRemDestDireto::Simples(const QString &texto)
{
    return Nutil::LimparAcentuacao(texto).toUpper();
}

QString TKalvoRemDestDireto::Digitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

bool TKalvoRemDestDireto::SemNossoNumero()
{
    if (S(L("NossoNumero")) != L("0"))
        return false;
    Mostrar(1, Zrconsts::KalvoSGerarRemessaNossoNumero.arg(S(L("NumeroDctoCR"))));
    return true;
}

Decimal TKalvoRemDestDireto::JuroTitulo(const QString &codigoJuro) const
{
    const Decimal taxa = D(L("TaxaJuroConta"));
    if (codigoJuro.trimmed() != L("1"))
        return taxa;
    return Nutil::Dividir(Nutil::Dividir(taxa, Decimal(100)) * D(L("ValorCR")), Decimal(30));
}

QString TKalvoRemDestDireto::EnderecoPagador() const
{
    const qint64 numero = I(L("NumEnderCliente"));
    QString e = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ';
    e += numero == 0 ? L("SN ") : QString::number(numero) + u' ';
    e += S(L("ComplEnderCliente")).trimmed();
    return e.trimmed().left(40);
}

QString TKalvoRemDestDireto::EnderecoJunto() const
{
    return S(L("LogradCliente")).trimmed() + S(L("EnderecoCliente")).trimmed() +
           QString::number(I(L("NumEnderCliente")));
}

TKalvoRemDestDireto::TnNotaTitulo TKalvoRemDestDireto::NotaDoTitulo() const
{
    TnNotaTitulo nota;
    const QString dcto = S(L("NumeroDctoCR"));
    QString serie;
    for (QChar c : dcto)
        if (c.isLetter())
            serie += c;
    if (serie.isEmpty())
        return nota;
    nota.Existe = true;
    const QString digitos = Digitos(dcto);
    const QVariantList chave{I(L("CodigoEscrit")), serie,
                             digitos.isEmpty() ? QVariant() : QVariant(digitos.toLongLong())};
    const Nutildb::TnSQLResult itens = Nutildb::AbrirSQL(
        L("select se.DESCRSERVICOESCRIT, sni.OBSSERVNOTAITEM, sni.VALORTOTALSERVNOTAITEM from SERVICONOTAITEM sni "
          "join SERVICOESCRIT se on sni.CODIGOSERVICOESCRIT = se.CODIGOSERVICOESCRIT where sni.CODIGOESCRIT = ? and "
          "sni.SERIENS = ? and sni.NUMERONS = ? order by sni.CODIGOSERVICOESCRIT, sni.SEQSERVNOTAITEM"),
        chave);
    for (itens->First(); !itens->Eof(); itens->Next())
        nota.Itens << TnNotaTitulo::Item{itens->Fields(0)->AsString().trimmed(), itens->Fields(1)->AsString().trimmed(),
                                         itens->Fields(2)->AsDecimal()};
    const Nutildb::TnSQLResult retido = Nutildb::AbrirSQL(
        L("select coalesce(VALORIRRF, 0) + coalesce(VALORCSLL, 0) + coalesce(VALORPIS, 0) + coalesce(VALORCOFINS, 0) + "
          "coalesce(VALORINSS, 0) + coalesce(VALORISSRETIDO, 0) from SERVICONOTA where CODIGOESCRIT = ? and "
          "SERIENS = ? and NUMERONS = ?"),
        chave);
    retido->First();
    if (!retido->Eof())
        nota.Retido = retido->Fields(0)->AsDecimal();
    return nota;
}

QString TKalvoRemDestDireto::Inscricao15(const QString &campoTipo, const QString &campoInscricao) const
{
    const QString d = Digitos(S(campoInscricao));
    if (I(campoTipo) == 1 && d.size() == 11)
        return d.left(9) + L("0000") + d.mid(9, 2);
    return Ncobranca::ForcarTamanhoInt(d, 15);
}

Decimal TKalvoRemDestDireto::MultaTitulo(const QString &codigoMulta) const
{
    const QString codigo = codigoMulta.trimmed();
    if (codigo == L("0"))
        return Decimal();
    if (codigo == L("1"))
        return Nutil::Dividir(D(L("TaxaMultaConta")), Decimal(100));
    return D(L("TaxaMultaConta"));
}

QString TKalvoRemDestDireto::ExigirConvenio(int caixaConta, const QString &coluna, const QString &mensagem)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), coluna, L("CODIGOCAIXACONTA = ?"), {caixaConta});
    if (v.isNull() || v.toString().trimmed().isEmpty())
        throw EnException(mensagem);
    return v.toString().trimmed();
}

QString TKalvoRemDestDireto::ValorImpresso(const Decimal &valor)
{
    return valor.ToString(2).replace(u'.', u',');
}

// ---- return: field readers

QString TKalvoRemDestDireto::TnLeitor::Texto(int inicio, int fim) const
{
    return linha.Texto.mid(inicio - 1, fim - inicio + 1);
}

void TKalvoRemDestDireto::TnLeitor::Erro(const QString &texto)
{
    erros << L("Linha %1: %2").arg(linha.Numero).arg(texto);
    ok = false;
}

std::optional<qint64> TKalvoRemDestDireto::TnLeitor::Numero(int inicio, int fim, const QString &campo)
{
    const QString t = Texto(inicio, fim).trimmed();
    bool valido = !t.isEmpty() && t.size() <= 18;
    for (QChar c : t)
        valido = valido && c.isDigit() && c.unicode() < 128;
    if (!valido) {
        Erro(
            L("%1 (posições %2 a %3) não é numérico: \"%4\".").arg(campo).arg(inicio).arg(fim).arg(Texto(inicio, fim)));
        return std::nullopt;
    }
    return t.toLongLong();
}

Decimal TKalvoRemDestDireto::TnLeitor::Valor(int inicio, int fim, const QString &campo)
{
    const std::optional<qint64> n = Numero(inicio, fim, campo);
    return n ? Decimal::FromRaw(*n, 2) : Decimal();
}

QDate TKalvoRemDestDireto::TnLeitor::Data(int inicio, int fim, const QString &campo)
{
    const QString t = Texto(inicio, fim);
    if (t == QString(fim - inicio + 1, u'0'))
        return QDate();
    QDate d;
    if (t.size() == 8)
        d = QDate::fromString(t, L("ddMMyyyy"));
    else if (t.size() == 6 && t.at(4).isDigit() && t.at(5).isDigit())
        d = QDate::fromString(t.left(4) + L("20") + t.right(2), L("ddMMyyyy"));
    if (!d.isValid())
        Erro(L("%1 (posições %2 a %3) não é uma data: \"%4\".").arg(campo).arg(inicio).arg(fim).arg(t));
    return d;
}

bool TKalvoRemDestDireto::MovimentoConhecido(int codigo) const
{
    return OcorrenciaConhecida(codigo);
}

void TKalvoRemDestDireto::LerSegmentosTU(const QList<Ncobranca::TnLinhaArquivo> &linhas, QStringList &erros,
                                         const std::function<void(TnLeitor &, TnLeitor &)> &pagamento)
{
    const Ncobranca::TnLinhaArquivo *segmentoT = nullptr;
    bool tValido = false;
    for (const Ncobranca::TnLinhaArquivo &linha : linhas) {
        TnLeitor r{linha, erros};
        if (linha.Texto.size() != 240) {
            r.Erro(L("a linha tem %1 posições; o leiaute tem 240.").arg(linha.Texto.size()));
            segmentoT = nullptr;
            continue;
        }
        const QChar tipo = linha.Texto.at(7);
        if (tipo == u'0' || tipo == u'1' || tipo == u'5' || tipo == u'9')
            continue;
        if (tipo != u'3') {
            r.Erro(L("tipo de registro desconhecido \"%1\".").arg(tipo));
            continue;
        }
        const QChar segmento = linha.Texto.at(13);
        if (segmento == u'T') {
            segmentoT = &linha;
            const std::optional<qint64> ocorrencia = r.Numero(16, 17, L("Código de movimento"));
            if (ocorrencia && !MovimentoConhecido(int(*ocorrencia)))
                r.Erro(L("código de movimento desconhecido \"%1\".").arg(r.Texto(16, 17)));
            tValido = r.ok;
            continue;
        }
        if (segmento != u'U')
            continue; // other segments (W, Y ...) carry nothing a receipt needs
        if (!segmentoT) {
            r.Erro(L("segmento U sem o segmento T do título."));
            continue;
        }
        if (!tValido) {
            segmentoT = nullptr;
            continue; // the T line was listed already
        }
        TnLeitor t{*segmentoT, erros};
        pagamento(t, r);
        segmentoT = nullptr;
    }
}

void TKalvoRemDestDireto::ConferirHeader400(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QString &banco)
{
    if (linhas.isEmpty() || !linhas.first().Texto.startsWith(u'0') || linhas.first().Texto.mid(76, 3) != banco)
        throw EnException(L("Arquivo Inválido!"));
}

QString TKalvoRemDestDireto::TrailerSimples400(int sequencia)
{
    Ncobranca::TnRegistroFixo r(400, L("trailer"));
    r.Fixo(1, 1, L("9")).Brancos(2, 394).Numero(395, 400, sequencia, L("Sequência"));
    return r.Texto();
}

void TKalvoRemDestDireto::LerValoresCnab400(TnLeitor &d, TnPagamentoRetorno &p, int pago)
{
    p.Linha = d.linha.Numero;
    p.Data = d.Data(111, 116, L("Data da ocorrência"));
    p.Desconto = d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(pago, pago + 12, L("Valor pago"));
    p.Juro = d.Valor(267, 279, L("Juros"));
}

void TKalvoRemDestDireto::LerDetalhes400(const QList<Ncobranca::TnLinhaArquivo> &linhas, QStringList &erros,
                                         const std::function<void(TnLeitor &)> &pagamento)
{
    for (const Ncobranca::TnLinhaArquivo &linha : linhas) {
        TnLeitor r{linha, erros};
        if (linha.Texto.size() != 400) {
            r.Erro(L("a linha tem %1 posições; o leiaute tem 400.").arg(linha.Texto.size()));
            continue;
        }
        const QChar tipo = linha.Texto.at(0);
        if (tipo == u'0' || tipo == u'9')
            continue;
        if (tipo != u'1') {
            r.Erro(L("tipo de registro desconhecido \"%1\".").arg(tipo));
            continue;
        }
        pagamento(r);
    }
}

namespace
{
QString SemZerosEsquerda(const QString &digitos)
{
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == u'0')
        ++i;
    return digitos.mid(i);
}
} // namespace

bool TKalvoRemDestDireto::ContaPorCedente(int &codigo, int banco, const QString &cedente)
{
    const QString procurado = SemZerosEsquerda(Digitos(cedente));
    if (procurado.isEmpty())
        return false;
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOCAIXACONTA, CODIGOCEDENTE from CAIXACONTA where CODIGOBANCO = ? order by CODIGOCAIXACONTA"),
        {banco});
    QList<int> achados;
    for (r->First(); !r->Eof(); r->Next()) {
        const QString d = Digitos(r->Fields(1)->AsString());
        if (SemZerosEsquerda(d) == procurado || (d.size() >= 11 && SemZerosEsquerda(d.mid(3, 8)) == procurado))
            achados << r->Fields(0)->AsInteger();
    }
    if (achados.size() != 1)
        return false;
    codigo = achados.first();
    return true;
}

// ---- return: the whole reading

int TKalvoRemDestDireto::ContaDoTitulo(const TnPagamentoRetorno &p, const QString &codigoEscrit, QStringList &erros)
{
    QString sql = L("select distinct cr.CODIGOCAIXACONTA from CONTARECEBER cr where cr.NOSSONUMERO = ? and "
                    "cr.CODIGOCAIXACONTA in (");
    QVariantList params{p.NossoNumero};
    for (qsizetype i = 0; i < p.Contas.size(); ++i) {
        sql += i == 0 ? L("?") : L(", ?");
        params << p.Contas.at(i);
    }
    sql += u')';
    if (!codigoEscrit.trimmed().isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c =
            Nutilinclusao::FilterInterval(L("cr.CODIGOESCRIT"), codigoEscrit.trimmed());
        sql += L(" and ") + c.sql;
        params << c.params;
    }
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    if (r->RecordCount() == 1) {
        r->First();
        return r->Fields(0)->AsInteger();
    }
    erros << L("Linha %1: %2")
                 .arg(p.Linha)
                 .arg(r->IsEmpty() ? L("nenhum título com o nosso número %1 nas contas caixa do banco %2.")
                                         .arg(p.NossoNumeroTexto)
                                         .arg(p.Banco)
                                   : L("o nosso número %1 está em %2 contas caixa do banco %3; nenhum título foi "
                                       "baixado.")
                                         .arg(p.NossoNumeroTexto)
                                         .arg(r->RecordCount())
                                         .arg(p.Banco));
    return 0;
}

void TKalvoRemDestDireto::Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &,
                              const QDate &dataBaixa)
{
    FPostou = false;
    QList<TnPagamentoRetorno> pagamentos;
    QStringList erros;
    // The file's lines are needed only until its payments are read: a large return does not keep both.
    LerPagamentos(Ncobranca::LerArquivoBancario(caminhoArquivo), pagamentos, erros);
    // The lines were many small blocks, all free now: given back to the system, so that the rows built next do not
    // sit beside their empty room (a return of 100,000 lines read its file into some 100 MiB of them).
    malloc_trim(0);
    if (pagamentos.isEmpty() && erros.isEmpty())
        throw EnException(L("O arquivo %1 não tem nenhuma linha de título (só cabeçalho e rodapé); nenhum recebimento "
                            "foi gravado.")
                              .arg(caminhoArquivo));

    QString sql = L("select cr.CODIGOESCRIT, cr.CODIGOCLIENTE, cr.VALORCR, cr.NUMERODCTOCR, cr.CODIGOCAIXACONTA, "
                    "c.NOME as RAZAOSOCIALCLIENTE, pf.NOME from CONTARECEBER cr "
                    "join PESSOAFINANCEIRO c on c.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
                    "left join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = cr.CODIGOESCRIT "
                    "where cr.CODIGOCAIXACONTA = ?");
    QVariantList filtro;
    QString filtroSql;
    if (!codigoEscrit.trimmed().isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c =
            Nutilinclusao::FilterInterval(L("cr.CODIGOESCRIT"), codigoEscrit.trimmed());
        filtroSql = L(" and ") + c.sql;
        filtro = c.params;
    }

    QSet<QString> contasAvisadas;
    QHash<int, Decimal> tolerancias; // by office: the percentage a payment may pass its title's value by
    const auto tolerancia = [&](int escrit) {
        auto it = tolerancias.constFind(escrit);
        if (it != tolerancias.cend())
            return *it;
        const std::optional<Decimal> t = Decimal::FromVariant(nDMSQLDataSet::PegarValorCampo(
            L("CFGESCRITORIO"), L("TOLERANCIARETORNO"), L("CODIGOESCRIT = ?"), {escrit}));
        return *tolerancias.insert(escrit, t && !(*t < Decimal(0)) ? *t : Decimal(50));
    };
    // Texts many lines repeat (the office's name, the client's, the account's digits) are kept once and shared by
    // the rows that carry them.
    QSet<QString> textos;
    const auto comum = [&textos](const QString &texto) {
        const auto it = textos.constFind(texto);
        return it != textos.cend() ? *it : *textos.insert(texto);
    };
    int boas = 0;
    int pagamentosLidos = 0;
    for (TnPagamentoRetorno &lido : pagamentos) {
        // Each payment's texts go once its row is built: the rows and every payment are not held together.
        const auto liberar = qScopeGuard([&lido] { lido = TnPagamentoRetorno(); });
        const TnPagamentoRetorno &p = lido;
        auto erro = [&](const QString &texto) { erros << L("Linha %1: %2").arg(p.Linha).arg(texto); };
        if (p.Pago.IsZero() && p.Tarifa.IsZero())
            continue; // not a payment (an entry confirmed, a write-off ...)
        ++pagamentosLidos;
        int caixa = 0;
        if (!p.Contas.isEmpty()) {
            caixa = ContaDoTitulo(p, codigoEscrit, erros);
            if (caixa == 0)
                continue;
        } else if (!VerificarCfgBancaria(caixa, p.Banco, p.Agencia, p.Conta, p.Cedente)) {
            const QString conta = L("Verifique se o Banco: %1 / Agência: %2 / Conta: %3 do arquivo estão configurados "
                                    "em Cadastros/Conta Caixa. Os retornos com esses dados foram ignorados.")
                                      .arg(p.Banco)
                                      .arg(p.Agencia)
                                      .arg(p.Cedente.isEmpty() ? QString::number(p.Conta) : p.Cedente);
            if (!contasAvisadas.contains(conta)) {
                contasAvisadas.insert(conta);
                erros << conta;
            }
            erro(L("conta bancária não configurada; a linha não foi lida."));
            continue;
        }
        // The title of the line's nosso número, or of its document number for the layouts that read that.
        const bool porDocumento = !p.Documento.isEmpty();
        QVariantList params{caixa, porDocumento ? QVariant(p.Documento) : QVariant(p.NossoNumero)};
        params << filtro;
        const Nutildb::TnSQLResult t = Nutildb::AbrirSQL(
            sql + (porDocumento ? L(" and cr.NUMERODCTOCR = ?") : L(" and cr.NOSSONUMERO = ?")) + filtroSql, params);
        const QString chave =
            porDocumento ? L("o documento %1").arg(p.Documento) : L("o nosso número %1").arg(p.NossoNumeroTexto);
        SetValor(L("CodigoBanco"), p.Banco);
        SetValor(L("NumeroAgencia"), p.Agencia);
        SetValor(L("NumeroConta"), p.Conta);
        SetValor(L("DigitoAgencia"), comum(p.DigitoAgencia));
        SetValor(L("DigitoConta"), comum(p.DigitoConta));
        SetValor(L("NossoNumero"), p.NossoNumeroTexto);
        SetValor(L("SeqRegLote"), p.Linha);
        SetValor(L("CodigoCaixaConta"), caixa);
        if (t->RecordCount() != 1) {
            erro(t->IsEmpty() ? L("nenhum título com %1 na conta caixa %2.").arg(chave).arg(caixa)
                              : L("%1 títulos com %2 na conta caixa %3; nenhum foi baixado.")
                                    .arg(t->RecordCount())
                                    .arg(chave)
                                    .arg(caixa));
            SetValor(L("ValorCR"), p.Pago.ToVariant());
            SetValor(L("TipoInscr"), 3);
            Adicionar(false);
            continue;
        }
        t->First();
        const Decimal v = t->FieldByName(L("VALORCR"))->AsDecimal();
        Decimal recebido = p.Pago;
        Decimal juro = p.Juro;
        Decimal multa = p.Multa;
        Decimal desconto = p.Desconto;
        const int escritTitulo = t->FieldByName(L("CODIGOESCRIT"))->AsInteger();
        const Decimal limite = tolerancia(escritTitulo);
        if (p.Pago * Decimal(100) > v * (Decimal(100) + limite)) {
            // Far more than interest and fine could make: a misread amount is never posted unseen.
            const QString texto = L("o pagamento de %1 passa o valor %2 do título %3 em mais de %4%, a tolerância do "
                                    "escritório %5.")
                                      .arg(ValorImpresso(p.Pago), ValorImpresso(v),
                                           t->FieldByName(L("NUMERODCTOCR"))->AsString(), ValorImpresso(limite))
                                      .arg(escritTitulo);
            if (!ConfirmarExcesso || !ConfirmarExcesso(L("Linha %1: ").arg(p.Linha) + texto +
                                                       L(" Deseja baixar o título com este valor?"))) {
                LimparValores();
                erro(texto + L(" A linha não foi baixada."));
                continue;
            }
        }
        if (p.Pago > v) {
            // The excess is the fine the file gives and interest; the title's value is what is received.
            const Decimal excesso = p.Pago - v;
            if (multa > excesso)
                multa = excesso;
            juro = excesso - multa;
            recebido = v;
        } else if (p.Pago < v && !p.Pago.IsZero() && !p.TemDesconto) {
            desconto = v - p.Pago;
        }
        SetValor(L("TipoInscr"), 0);
        SetValor(L("CodigoEscrit"), t->FieldByName(L("CODIGOESCRIT"))->Value());
        SetValor(L("CodigoCliente"), t->FieldByName(L("CODIGOCLIENTE"))->Value());
        SetValor(L("NomeEscrit"), comum(t->FieldByName(L("NOME"))->AsString().left(50)));
        SetValor(L("RazaoSocialCliente"), comum(t->FieldByName(L("RAZAOSOCIALCLIENTE"))->AsString().left(50)));
        SetValor(L("NumeroDctoCR"), t->FieldByName(L("NUMERODCTOCR"))->Value());
        SetValor(L("DataEmissaoCR"), dataBaixa.isValid() ? dataBaixa : p.Data);
        SetValor(L("ValorCR"), recebido.ToVariant());
        SetValor(L("TaxaJuroConta"), juro.ToVariant());
        SetValor(L("TaxaMultaConta"), multa.ToVariant());
        SetValor(L("DescontoConta"), desconto.ToVariant());
        SetValor(L("TarifaBancaria"), p.Tarifa.ToVariant());
        if (!dataBaixa.isValid() && !p.Data.isValid()) {
            LimparValores();
            erro(L("a linha não tem a data do pagamento."));
            continue;
        }
        Adicionar(false);
        ++boas;
    }
    pagamentos = {}; // every line is in the record set now

    Erros() = erros;
    if (boas == 0 && !erros.isEmpty())
        throw EnException(L("Nenhuma linha do arquivo pôde ser baixada: %1 erro(s), listados nas mensagens. Nenhum "
                            "recebimento foi gravado.")
                              .arg(erros.size()));
    if (boas == 0) {
        if (pagamentosLidos == 0)
            SetMensagem(L("Nenhuma linha do arquivo é um pagamento ou uma tarifa (só entradas confirmadas, baixas "
                          "ou outras ocorrências); nenhum recebimento foi gravado."));
        return;
    }
    if (!erros.isEmpty()) {
        const QString pergunta = L("O arquivo tem %1 linha(s) com erro, listadas nas mensagens. Deseja gravar os "
                                   "recebimentos das %2 linha(s) lidas sem erro?")
                                     .arg(erros.size())
                                     .arg(boas);
        const bool sim = Confirmar ? Confirmar(pergunta)
                                   : Ndialogs::nMessageDlg(pergunta, mtConfirmation, {L("Sim"), L("Não")}) == 0;
        if (!sim) {
            erros << L("Nenhum recebimento foi gravado.");
            Erros() = erros;
            return;
        }
    }
    IKalvoRemessaRegistros &r = Registros();
    r.InserirCtRecebida();
    FPostou = true;
    while (r.ProximaMsg())
        SetMensagem(r.LerMensagem());
    r.LimparMensagens();
    Erros() << r.ErrosInserirRecebimento();
}

namespace KalvoCnab240
{
QDate DataGeracao(const QString &texto)
{
    QDate d = QDate::fromString(texto.trimmed(), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(texto.trimmed(), L("dd/MM/yyyy"));
    if (!d.isValid())
        throw EnException(L("A data de geração da remessa não é válida: \"%1\".").arg(texto));
    return d;
}

void ConferirHeader(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QString &banco)
{
    ConferirHeader(linhas, QStringList{banco});
}

void ConferirHeader(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QStringList &bancos)
{
    if (linhas.isEmpty() || linhas.first().Texto.size() < 8 || linhas.first().Texto.mid(7, 1) != L("0") ||
        !bancos.contains(linhas.first().Texto.left(3)))
        throw EnException(L("Arquivo Inválido!"));
}

QString TrailerArquivo(const QString &banco, int registros, const QString &depois)
{
    Ncobranca::TnRegistroFixo r(240, L("trailer do arquivo"));
    r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("9999")).Fixo(8, 8, L("9")).Brancos(9, 17);
    r.Fixo(18, 23, L("000001")).Numero(24, 29, registros, L("Registros do arquivo"));
    if (depois.isEmpty())
        r.Brancos(30, 240);
    else
        r.Fixo(30, 35, depois).Brancos(36, 240);
    return r.Texto();
}

QString Direita(const QString &texto, int largura)
{
    return Nutil::LimparAcentuacao(texto).toUpper().trimmed().left(largura).rightJustified(largura);
}

QString TextoLimpo(const QString &texto, int largura)
{
    QStringList palavras;
    for (const QString &p : Nutil::LimparAcentuacao(texto).split(u' ', Qt::SkipEmptyParts)) {
        QString limpa;
        for (QChar c : p)
            if (c.unicode() < 128 && c.isLetterOrNumber())
                limpa += c;
        if (!limpa.isEmpty())
            palavras << limpa;
    }
    return palavras.join(u' ').toUpper().left(largura);
}

void InicioHeaderArquivo(Ncobranca::TnRegistroFixo &r, const QString &banco, qint64 tipoInscricao,
                         const QString &inscricao)
{
    r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0000")).Fixo(8, 8, L("0")).Brancos(9, 17);
    r.Numero(18, 18, tipoInscricao, L("Tipo de inscrição")).Numero(19, 32, inscricao, L("CNPJ/CPF"));
}

void InicioHeaderLote(Ncobranca::TnRegistroFixo &r, const QString &banco, const QString &servico, qint64 tipoInscricao,
                      const QString &inscricao)
{
    r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("1")).Fixo(9, 9, L("R"));
    r.Fixo(10, 16, servico).Brancos(17, 17);
    r.Numero(18, 18, tipoInscricao, L("Tipo de inscrição")).Numero(19, 33, inscricao, L("CNPJ/CPF"));
}

void InicioSegmento(Ncobranca::TnRegistroFixo &r, const QString &banco, int numero, const char *segmento)
{
    r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("3"));
    r.Numero(9, 13, numero, L("Sequência")).Fixo(14, 14, L(segmento)).Brancos(15, 15).Fixo(16, 17, L("01"));
}
} // namespace KalvoCnab240
