// Itaú CNAB 400: header, per title a detail and the optional fine record, trailer; the return.
#include "billing/collection/layouts/KalvoRemDestITAU400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

bool TKalvoRemDestITAU400::IgnorarOcorrencia(const QString &linha)
{
    const QString o = linha.mid(108, 2);
    return o == L("02") || o == L("03") || o == L("09");
}

void TKalvoRemDestITAU400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QDate geracao = QDate::currentDate();           // the day the file is written, not the panel's date
    ReservarNumeroArquivo(int(I(L("CodigoCaixaConta")))); // the file carries no number; the account counts it
    const QString multa = a.Multa.trimmed();
    const bool comMulta = multa == L("1") || multa == L("2");
    const QString juro = a.Juro.trimmed();
    QString diasBaixa = a.BxaDevolucaoDias.trimmed();
    if (diasBaixa.size() == 3)
        diasBaixa = diasBaixa.mid(1, 2);
    const int baixa = diasBaixa.toInt();
    int sequencia = 1;

    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
        r.Numero(27, 30, S(L("NumeroAgencia")), L("Agência")).Fixo(31, 32, L("00"));
        r.Numero(33, 37, S(L("NumeroConta")), L("Conta"));
        r.Numero(38, 38, S(L("DigitoConta")).trimmed(), L("Dígito da conta")).Brancos(39, 46);
        r.Alfa(47, 76, S(L("NomeEscrit")).toUpper(), L("Empresa")).Fixo(77, 79, L("341"));
        r.Alfa(80, 94, L("BANCO ITAU SA"), L("Banco")).Data(95, 100, geracao, L("ddMMyy"), L("Data de geração"));
        r.Brancos(101, 394).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = Digitos(S(L("NossoNumero")).trimmed()).left(8);
        Decimal juroDia;
        if (juro == L("1"))
            juroDia = JuroTitulo(juro);
        else if (juro == L("2"))
            juroDia = D(L("TaxaJuroConta"));
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 3, L("102")).Numero(4, 17, Digitos(S(L("InscrFederal"))), L("CNPJ do beneficiário"));
        r.Numero(18, 21, S(L("NumeroAgencia")), L("Agência")).Fixo(22, 23, L("00"));
        r.Numero(24, 28, S(L("NumeroConta")), L("Conta"));
        r.Numero(29, 29, S(L("DigitoConta")).trimmed(), L("Dígito da conta")).Brancos(30, 33).Zeros(34, 37);
        r.Brancos(38, 62).Numero(63, 70, nosso, L("Nosso número")).Zeros(71, 83);
        r.Numero(84, 86, a.Carteira.trimmed(), L("Carteira")).Brancos(87, 107).Fixo(108, 108, L("I"));
        r.Fixo(109, 110, L("01")).Alfa(111, 120, S(L("NumeroDctoCR")), L("Número do documento"));
        r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"))
            .Valor(127, 139, D(L("ValorCR")), L("Valor"));
        r.Fixo(140, 142, L("341")).Zeros(143, 147).Numero(148, 149, a.EspecieTitulo.trimmed(), L("Espécie do título"));
        r.Fixo(150, 150, L("N")).Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        r.Fixo(157, 160, L("9394")).Valor(161, 173, juroDia, L("Juros por dia")).Zeros(174, 179);
        r.Zeros(180, 192).Zeros(193, 205).Zeros(206, 218);
        r.Fixo(219, 220, S(L("TipoInscrCli")).trimmed() == L("1") ? L("01") : L("02"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 264, S(L("RazaoSocialCliente")), L("Pagador")).Brancos(265, 274);
        r.Alfa(275, 314,
               S(L("LogradCliente")).trimmed() + S(L("EnderecoCliente")).trimmed() + S(L("NumEnderCliente")).trimmed() +
                   S(L("ComplEnderCliente")).trimmed(),
               L("Endereço"));
        r.Alfa(315, 326, S(L("BairroEnderCliente")), L("Bairro"));
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), L("CEP"));
        r.Alfa(335, 349, S(L("NomeMunic")), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
        r.Brancos(352, 385).Data(386, 391, Dt(L("DataVctoCR")), L("ddMMyy"), L("Data de mora"));
        r.Numero(392, 393, baixa, L("Dias para baixa")).Brancos(394, 394);
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
        if (comMulta) {
            TnRegistroFixo m(400, L("multa"));
            m.Fixo(1, 1, L("2")).Fixo(2, 2, multa);
            m.Data(3, 10, Dt(L("DataVctoCR")).addDays(FDiaCobrancaMulta), L("ddMMyyyy"), L("Data da multa"));
            m.Valor(11, 23, D(L("TaxaMultaConta")), L("Multa")).Brancos(24, 394);
            m.Numero(395, 400, sequencia++, L("Sequência"));
            linhas << m.Texto();
        }
    }
    linhas << TrailerSimples400(sequencia);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestITAU400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                         QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("341"));
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        if (IgnorarOcorrencia(d.linha.Texto))
            return;
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 341;
        p.Agencia = d.Numero(18, 21, L("Agência")).value_or(0);
        p.Conta = d.Numero(24, 28, L("Conta")).value_or(0);
        p.DigitoConta = d.Texto(29, 29).trimmed();
        p.NossoNumero = d.Numero(63, 70, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(63, 70);
        p.Data = d.Data(111, 116, L("Data da ocorrência"));
        if (FImportarTarifa)
            p.Tarifa = d.Valor(176, 188, L("Tarifa"));
        p.Desconto = d.Valor(241, 253, L("Desconto"));
        p.TemDesconto = true; // this bank's return gives the discount as it was granted; none is derived
        p.Pago = d.Valor(254, 266, L("Valor pago")) + p.Tarifa;
        p.Juro = d.Valor(267, 279, L("Juros"));
        if (p.Pago.IsZero() && p.Juro.Sign() > 0) {
            p.Tarifa = p.Juro; // a charge without payment: the bank's fee
            p.Juro = Decimal();
        }
        if (d.ok)
            pagamentos << p;
    });
}
