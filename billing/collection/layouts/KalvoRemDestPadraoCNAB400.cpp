// The CNAB 400 template: the remittance and the return of the banks that give only their records and columns.
#include "billing/collection/layouts/KalvoRemDestPadraoCNAB400.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestCNAB400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    const QVariant convenio =
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROCONVENIOREMESSA"), L("CODIGOCAIXACONTA = ?"), {caixa});
    if (convenio.toString().trimmed().isEmpty())
        throw EnException(Zrconsts::KalvoSRemessaConvenioRemessa);

    FRemessa = TnRemessa();
    FRemessa.Data = QDate::currentDate(); // the headers carry the day the file is written, not the panel's date
    FRemessa.InscrFederalEscrit = Digitos(S(L("InscrFederal")));
    FRemessa.Carteira = a.Carteira.trimmed().isEmpty() ? L("0") : a.Carteira.trimmed();
    FRemessa.TipoCobranca = a.TipoCobranca.trimmed() == L("1") ? L("1") : L("6");
    const QString protesto = a.Protesto.trimmed();
    FRemessa.DiasProtesto = protesto == L("1") || protesto == L("2") ? a.ProtestoDias.trimmed() : L("0");
    FRemessa.EmissaoBoleto = a.EmissaoBoleto.trimmed();
    FRemessa.PrefixoNossoNumero = a.PrefixoNossoNumero.trimmed().left(3);
    FRemessa.Multa = a.Multa.trimmed();
    FRemessa.Juro = a.Juro.trimmed();
    FRemessa.EspecieTitulo = a.EspecieTitulo.trimmed();
    FRemessa.Mensagem = a.Mensagem;
    FRemessa.CodigoEscrit = a.CodigoEscrit;
    // One number per file, taken in the run's transaction: the header carries the account's new number.
    FRemessa.NumeroArqRem = ReservarNumeroArquivo(caixa) + 1;

    QStringList linhas;
    auto escrever = [&](const QString &linha) {
        linhas << linha;
        ++FRemessa.SeqRegistroRem;
    };
    escrever(MontarRegistroHeader());
    for (ds.First(); !ds.Eof(); ds.Next())
        escrever(MontarRegistroDetalhe());
    ds.First();
    escrever(MontarRegistroTrailer());
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

QString TKalvoRemDestCNAB400::MontarRegistroTrailer()
{
    return TrailerSimples();
}

QString TKalvoRemDestCNAB400::TrailerSimples() const
{
    TnRegistroFixo r(400, L("trailer"));
    r.Fixo(1, 1, L("9")).Brancos(2, 394);
    return Sequencia(r).Texto();
}

TnRegistroFixo &TKalvoRemDestCNAB400::Sequencia(TnRegistroFixo &r) const
{
    return r.Numero(395, 400, FRemessa.SeqRegistroRem, L("Sequência do registro"));
}

Decimal TKalvoRemDestCNAB400::PegarValorMulta() const
{
    return FRemessa.Multa == L("0") ? Decimal() : D(L("TaxaMultaConta"));
}

QString TKalvoRemDestCNAB400::PegarCEPCliente() const
{
    return Nutil::PreencherEsquerda(Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), 8, u'0');
}

QString TKalvoRemDestCNAB400::NossoNumeroSemDigito(int largura) const
{
    const QString n = S(L("NossoNumero")).trimmed();
    const QString d = Digitos(n.left(n.size() - 1));
    if (d.size() > largura)
        throw EnException(L("O nosso número %1 do documento %2 não cabe nos %3 dígitos do leiaute.")
                              .arg(n, S(L("NumeroDctoCR")))
                              .arg(largura));
    return d.rightJustified(largura, u'0');
}

QString TKalvoRemDestCNAB400::DigitoNossoNumero() const
{
    return S(L("NossoNumero")).trimmed().right(1);
}

bool TKalvoRemDestCNAB400::EhRegistroDetalheRetorno(const TnLeitor &detalhe) const
{
    return detalhe.linha.Texto.startsWith(u'1');
}

void TKalvoRemDestCNAB400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                         QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    if (linhas.isEmpty() || !linhas.first().Texto.startsWith(u'0'))
        throw EnException(L("Arquivo Inválido!"));
    bool ok = false;
    const int banco = linhas.first().Texto.mid(76, 3).toInt(&ok);
    if (!ok || banco != PegarCodigoBanco())
        throw EnException(L("Arquivo Inválido!"));
    TnLeitor h{linhas.first(), erros};
    TnPagamentoRetorno base;
    base.Banco = PegarCodigoBancoConta();
    LerHeaderRetorno(h, base);
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        if (!EhRegistroDetalheRetorno(d))
            return;
        TnPagamentoRetorno p = base;
        p.Linha = d.linha.Numero;
        PegarContaRetorno(d, p);
        p.NossoNumero = PegarNossoNumeroRetorno(d);
        p.NossoNumeroTexto = QString::number(p.NossoNumero);
        ProcessarDetalheRetorno(d, p);
        if (d.ok)
            pagamentos << p;
    });
}
