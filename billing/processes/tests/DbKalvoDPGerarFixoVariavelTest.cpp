// Fixed services to variable services: validity, currency quotes, the guard against a second conversion and the
// numbering.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// The tests write fixed services, convert them for the emission date of 10 March 2024 and compare
// the resulting variable services as texts, which read office/client/service/date/sequence, then
// quantity, unit value, total and note.
class DbGerarFixoVariavelTest : public DbServicoVariavelBase
{
  protected:
    // Starts from a complete set of parameters; entries in mais replace a default with the same
    // key or add a new one. The current date is passed in as a fixed value, so results do not
    // depend on the day the test runs.
    TnResultadoExecucao Converter(const std::map<QString, QString> &mais = {})
    {
        std::map<QString, QString> p{
            {S("pCodigoEscrit"), S("1")}, {S("pDataEmissao"), S("2024-03-10")}, {S("pDataAtual"), S("2024-03-15")}};
        for (const auto &[k, v] : mais)
            p[k] = v;
        return Executar("TKalvoDPGerarFixoVariavel", p);
    }
};

TEST_F(DbGerarFixoVariavelTest, ConvertsValidFixedServicesOnceAndNumbersAfterTheDaysRows)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "80.00");                              // open validity
    Fixo(100, 11, "30.00", "3", D(1, 1), D(10, 3));      // ends on the emission date: converted
    Fixo(101, 10, "50.00", "3", D(1, 1), D(9, 3));       // ended the day before: left out
    Fixo(101, 11, "20.00", "3", D(1, 6));                // starts later: converted too
    // It repeats the client and service of the first row; only that first one, with 80.00, is
    // converted.
    Fixo(100, 10, "99.00", "3", D(1, 2));                // same client and service: the guard
    // This row already holds sequence 1 for client 100, service 11 on that day, so the converted
    // service must take 2.
    Variavel(100, 11, D(10, 3), 1, "1", "5.00", "5.00"); // a typed service of the same day
    ASSERT_TRUE(Converter().Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    // The three are 100/10, 100/11 and 101/11; the typed service is in the table but is not
    // counted.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:Concluído com sucesso!"), S("5:Concluído: 3 gravados.")}));
    const QStringList esperado{
        S("1/100/10/10.03/1 1.00 80.00 80.00 Serviço Fixo #2"), S("1/100/11/10.03/1 1.00 5.00 5.00"),
        S("1/100/11/10.03/2 1.00 30.00 30.00 Serviço Fixo #2"), S("1/101/11/10.03/1 1.00 20.00 20.00 Serviço Fixo #2")};
    EXPECT_EQ(Variaveis(), esperado);

    // A second run for the same date adds nothing, and finds what it was asked for done.
    const TnResultadoExecucao outra = Converter();
    // Finding everything converted already counts as success with code 0, unlike a run that finds
    // no services at all, which ends with 1 in a test below.
    EXPECT_EQ(outra.CodigoSaida(), 0);
    EXPECT_EQ(outra.Conclusao, S("Concluído: nenhum serviço novo; 3 já gravado(s) anteriormente."));
    EXPECT_EQ(Variaveis(), esperado);
}

TEST_F(DbGerarFixoVariavelTest, ConvertsByTheQuoteOfTheDayItsCurrencyNames)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Moeda(7, 7); // quote of 1 January
    Moeda(2, 2); // quote of the first of the month
    // 10.00 at 5.25 gives 52.50.
    Cotacao(7, D(1, 1), "5.25");
    // The quote is dated 1 March, the first day of the emission month. 10.00 at 2.000001 gives
    // 20.00001, which is stored as 20.00.
    Cotacao(2, D(1, 3), "2.000001");
    Fixo(100, 10, "10.00");
    Fixo(100, 11, "10.00");
    Fixo(101, 10, "10.00");
    Exec("update SERVICOFIXO set CODIGOMOEDA = 7 where CODIGOCLIENTE = 100 and CODIGOSERVICOESCRIT = 10");
    Exec("update SERVICOFIXO set CODIGOMOEDA = 2 where CODIGOCLIENTE = 100 and CODIGOSERVICOESCRIT = 11");
    // Currency 0 needs no quote, so the value passes unchanged.
    Exec("update SERVICOFIXO set CODIGOMOEDA = 0 where CODIGOCLIENTE = 101");
    ASSERT_TRUE(Converter().Ok());
    EXPECT_EQ(Variaveis(), (QStringList{S("1/100/10/10.03/1 1.00 52.50 52.50 Serviço Fixo #2"),
                                        S("1/100/11/10.03/1 1.00 20.00 20.00 Serviço Fixo #2"),
                                        S("1/101/10/10.03/1 1.00 10.00 10.00 Serviço Fixo #2")}));
}

TEST_F(DbGerarFixoVariavelTest, ACurrencyWithoutAQuoteSkipsOnlyItsService)
{
    Cliente(100, "Cem");
    // The currency is registered, but no quote is written for it.
    Moeda(7, 7);
    Fixo(100, 10, "10.00");
    Fixo(100, 11, "15.00");
    Exec("update SERVICOFIXO set CODIGOMOEDA = 7 where CODIGOSERVICOESCRIT = 10");
    const TnResultadoExecucao r = Converter();
    // A partial result has its own code, 3, apart from 0 for success and 1 for nothing written.
    EXPECT_EQ(r.CodigoSaida(), 3); // one written, one refused
    // The message names 01/01/2024, the day on which this currency's quote was looked up, and not
    // the emission date.
    EXPECT_EQ(
        MensagensFerramenta(),
        (QStringList{S("0:Não existe valor da cotação da moeda 7 no dia 01/01/2024. Serviço não inserido."),
                     S("1:Foram encontrados (1) registros com problemas."), S("1:Concluído: 1 gravado, 1 recusado.")}));
    EXPECT_EQ(Variaveis(), QStringList{S("1/100/11/10.03/1 1.00 15.00 15.00 Serviço Fixo #2")});
}

TEST_F(DbGerarFixoVariavelTest, FiltersAndAnOfficeWithoutServicesWriteNothingElse)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "10.00");
    Fixo(101, 10, "10.00");
    Fixo(101, 11, "10.00");
    // Both filters apply together: 100/10 matches neither, 101/10 matches only the client, and
    // 101/11 alone is converted.
    ASSERT_TRUE(Converter({{S("pCodigoCliente"), S("101")}, {S("pCodigoServicoEscrit"), S("11")}}).Ok());
    EXPECT_EQ(Variaveis(), QStringList{S("1/101/11/10.03/1 1.00 10.00 10.00 Serviço Fixo #2")});

    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
    EXPECT_EQ(Converter({{S("pCodigoEscrit"), S("2")}}).CodigoSaida(), 1);
    EXPECT_EQ(MensagensFerramenta(), QStringList{S("0:Nada foi gravado.")});
    // The single row is the one from the first run, so the run for office 2 added nothing.
    EXPECT_EQ(Variaveis().size(), 1);
}

TEST_F(DbGerarFixoVariavelTest, ABlockedServiceStopsTheRunAndKeepsNothing)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "10.00");
    Fixo(101, 10, "10.00");
    // This row is what makes service 10 blocked for client 101, while the same service of client
    // 100 stays convertible.
    Exec("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (101, 10)");
    const TnResultadoExecucao r = Converter();
    // A blocked service ends the whole run with an error, whereas a missing quote skips only its
    // own service. The valid service of client 100 is therefore not kept either.
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(S("bloqueado"))) << r.Mensagem.toStdString();
    EXPECT_TRUE(Variaveis().isEmpty()); // one transaction per run
}

// What a converted service becomes: the invoice generation bills it like any other variable service.
TEST_F(DbGerarFixoVariavelTest, TheInvoiceGenerationBillsTheConvertedServices)
{
    Cliente(100, "Cem");
    Fixo(100, 10, "80.00");
    ASSERT_TRUE(Converter().Ok());
    // Billing of fixed services is switched off, so the invoice can only come from the converted
    // row, whose date of 10 March lies inside the period.
    const TnResultadoExecucao r = Rodar({{S("pGerarValorServicoFixo"), S("0")},
                                         {S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    // The values stay as converted, and the row gains the "nf" ending once it is invoiced.
    EXPECT_EQ(Variaveis(), QStringList{S("1/100/10/10.03/1 1.00 80.00 80.00 Serviço Fixo #2 nf")});
}

} // namespace
