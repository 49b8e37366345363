// Unicred CNAB 240: file and batch headers, segments P, Q and R per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestUnicred240.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestUnicred240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const int protesto = a.Protesto.trimmed().toInt();
    const QString diasProtesto = protesto == 1 || protesto == 2 ? Digitos(a.ProtestoDias) : L("0");
    const QString ocorrencia = FIdentificacaoOcorrencia.trimmed();
    const QString cedente = Digitos(S(L("CodigoCedente")));
    auto agencia = [&](TnRegistroFixo &r, int inicio) {
        r.Numero(inicio, inicio + 4, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(inicio + 5, inicio + 5, S(L("DigitoAgencia")).trimmed(), L("Dígito da agência"));
    };
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        r.Fixo(1, 8, L("13600000")).Brancos(9, 17).Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição"));
        r.Numero(19, 32, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF")).Brancos(33, 52);
        agencia(r, 53);
        r.Numero(59, 72, cedente, L("Código do beneficiário")).Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Alfa(103, 132, L("UNICRED DO BRASIL"), L("Banco")).Brancos(133, 142).Fixo(143, 143, L("1"));
        r.Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"))
            .Fixo(152, 157, QTime::currentTime().toString(L("hhmmss")));
        r.Numero(158, 163, numero, L("Número do arquivo")).Fixo(164, 166, L("085")).Brancos(167, 171);
        r.Fixo(172, 174, L("000")).Brancos(175, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        r.Fixo(1, 11, L("13600011R01")).Brancos(12, 13).Fixo(14, 16, L("044")).Brancos(17, 17);
        r.Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição"))
            .Fixo(19, 33, Inscricao15(L("TipoInscr"), L("InscrFederal")));
        r.Brancos(34, 53);
        agencia(r, 54);
        r.Numero(60, 73, cedente, L("Código do beneficiário")).Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Brancos(104, 183).Numero(184, 191, numero + 1, L("Número do arquivo"));
        r.Data(192, 199, geracao, L("ddMMyyyy"), L("Data de geração")).Brancos(200, 207).Fixo(208, 209, L("00"));
        r.Brancos(210, 240);
        linhas << r.Texto();
    }

    int registros = 1;
    int titulos = 0;
    Decimal total;
    auto inicio = [&](TnRegistroFixo &r, const char *prefixo) {
        r.Fixo(1, 14, L(prefixo)).Brancos(15, 15).Numero(16, 17, ocorrencia, L("Código de movimento"));
        ++registros;
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const Decimal valor = D(L("ValorCR"));
        const QString dcto = S(L("NumeroDctoCR"));
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "1360001300001P");
            agencia(r, 18);
            r.Numero(24, 35, I(L("NumeroConta")), L("Conta"))
                .Alfa(36, 36, Nutil::PreencherEsquerda(S(L("DigitoConta")).trimmed(), 1), L("Dígito da conta"));
            r.Fixo(37, 37, L("0"));
            if (a.EmissaoBoleto.trimmed() == L("3"))
                r.Zeros(38, 48);
            else
                r.Numero(38, 48, Digitos(S(L("NossoNumero"))), L("Nosso número"));
            r.Brancos(49, 56).Fixo(57, 58, L("21")).Brancos(59, 62).Alfa(63, 77, dcto, L("Número do documento"));
            r.Data(78, 85, Dt(L("DataVctoCR")), L("ddMMyyyy"), L("Vencimento")).Valor(86, 100, valor, L("Valor"));
            r.Brancos(101, 106).Fixo(107, 109, L("N N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros")).Brancos(119, 126);
            r.Valor(127, 141, JuroTitulo(a.Juro), L("Juros")).Brancos(142, 220);
            r.Alfa(221, 221, a.Protesto.trimmed(), L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Brancos(224, 227).Fixo(228, 229, L("09"));
            r.Brancos(230, 240);
            linhas << r.Texto();
        }
        {
            const QString cep = Nutil::TirarMascaraCEP(S(L("CEPEnderCliente")));
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "1360001300002Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"))
                .Fixo(19, 33, Inscricao15(L("TipoInscrCli"), L("InscrFederalCli")));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 113, Simples(EnderecoPagador()), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Numero(129, 133, cep.left(5), L("CEP")).Numero(134, 136, cep.mid(5, 3), L("Sufixo do CEP"));
            const QString cidade = Simples(S(L("NomeMunic"))).trimmed().left(15);
            r.Alfa(137, 151, cidade.rightJustified(15), L("Cidade")).Alfa(152, 153, S(L("SiglaEstado")), L("UF"));
            r.Brancos(154, 240);
            linhas << r.Texto();
        }
        {
            const QString multa = a.Multa.trimmed();
            const Decimal valorMulta = MultaTitulo(multa);
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "1360001300003R");
            r.Brancos(18, 65).Alfa(66, 66, multa, L("Código da multa")).Brancos(67, 74);
            r.Valor(75, 89, valorMulta, L("Multa")).Brancos(90, 240);
            linhas << r.Texto();
        }
        ++titulos;
        total += valor;
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Fixo(1, 8, L("13600015")).Brancos(9, 17).Numero(18, 23, registros + 1, L("Registros do lote"));
        r.Numero(24, 29, titulos, L("Quantidade de títulos")).Valor(30, 46, total, L("Valor dos títulos"));
        r.Zeros(47, 123).Brancos(124, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(L("136"), registros + 3, L("000001"));
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, false);
}

void TKalvoRemDestUnicred240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                            QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("136"));
    TnLeitor h{linhas.first(), erros};
    const qint64 agencia = h.Numero(53, 57, L("Agência")).value_or(0);
    if (!h.ok)
        throw EnException(L("Arquivo Inválido!"));
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        const QString movimento = u.Texto(16, 17);
        if (movimento != L("06") && movimento != L("09"))
            return; // not a settlement
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = 136;
        p.Agencia = agencia;
        p.DigitoAgencia = h.Texto(58, 58).trimmed();
        // The account as the remittance's segment P writes it.
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        // The nosso número ends with its check digit; the title keeps the number without it.
        QString nosso = t.Texto(39, 57).trimmed();
        while (nosso.size() > 1 && nosso.startsWith(u'0'))
            nosso.remove(0, 1);
        bool ok = nosso.size() >= 2 && nosso.size() <= 18;
        for (QChar c : nosso)
            ok = ok && c.isDigit() && c.unicode() < 128;
        if (!ok)
            t.Erro(L("Nosso número (posições 39 a 57) não é numérico: \"%1\".").arg(t.Texto(39, 57)));
        p.NossoNumero = nosso.chopped(nosso.isEmpty() ? 0 : 1).toLongLong();
        p.NossoNumeroTexto = t.Texto(39, 57).trimmed();
        if (FImportarTarifa)
            p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Juro = u.Valor(18, 32, L("Juros"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
