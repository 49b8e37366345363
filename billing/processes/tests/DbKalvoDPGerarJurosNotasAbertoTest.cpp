// Interest on open receivables: the three calculation kinds to the cent, who is charged, and a save that never
// charges the same interest twice.
#include "billing/processes/KalvoCalculoInadimplencia.h"
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/EscritaConcorrente.h"

#include <QPushButton>

namespace
{

using namespace KalvoServicoVariavelTeste;

// The three static formulas are checked without a database. The rate kind grows with the days
// late, counting a month as 30 days; the index kind follows the ratio of two quotes; the fixed
// kind charges its percentage once, however late the title is. Each of them must give zero, not a
// negative figure, when there is nothing to charge.
TEST(KalvoJuros, FormulasOfOneTitle)
{
    struct Caso {
        const char *nome;
        Decimal juro;
        const char *esperado;
    };
    const QDate vcto = D(1, 3);
    // D takes day, month and an optional year, 2024 unless given, so 1 to 31 March makes exactly
    // 30 days and 1000.00 x 3% x 30/30 = 30.00. Ten days of 1% on 333.33 give 333.33 x 0.01 x
    // 10/30 = 1.1111: the formula keeps the digits beyond the cent. The index gives 1000.00 x
    // (1.012345 / 1 - 1) = 12.345, and a fall from 1.1 to 1.0 gives zero, not a credit.
    const Caso casos[] = {
        {"rate: 30 days of 3% a month", KalvoJuros::TaxaMensal(Dec("1000.00"), Dec("3"), vcto, D(31, 3)), "30.00"},
        {"rate: 10 days of 1%", KalvoJuros::TaxaMensal(Dec("333.33"), Dec("1"), vcto, D(11, 3)), "1.1111"},
        {"rate: due on the calculation date", KalvoJuros::TaxaMensal(Dec("1000.00"), Dec("3"), vcto, vcto), "0"},
        {"rate: not due yet", KalvoJuros::TaxaMensal(Dec("1000.00"), Dec("3"), D(5, 3), vcto), "0"},
        {"index: rose 1.2345%", KalvoJuros::Indice(Dec("1000.00"), Dec("1"), Dec("1.012345"), vcto, D(31, 3)),
         "12.345"},
        {"index: fell", KalvoJuros::Indice(Dec("1000.00"), Dec("1.1"), Dec("1.0"), vcto, D(31, 3)), "0"},
        {"fixed: one day late", KalvoJuros::ValorFixo(Dec("250.00"), Dec("2"), D(14, 3), D(15, 3)), "5.00"},
        {"fixed: due on the calculation date", KalvoJuros::ValorFixo(Dec("250.00"), Dec("2"), D(15, 3), D(15, 3)), "0"},
        {"fixed: a year late, same percentage",
         KalvoJuros::ValorFixo(Dec("250.00"), Dec("2"), D(15, 3, 2023), D(15, 3)), "5.00"},
        {"nothing owed", KalvoJuros::ValorFixo(Dec("0"), Dec("2"), D(1, 3), D(15, 3)), "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.juro, Dec(c.esperado)) << c.nome << ": " << c.juro.ToString().toStdString();
}

// Each test stores open titles with Receber, computes through Calcular, reads the grid back with
// Linhas and, when it saves, compares the stored services through Variaveis. Computing and saving
// are two separate steps: the grid between them can be edited, and its Gerar mark decides which
// clients the save charges.
class DbGerarJurosTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal assertion or a skip inside the base SetUp only returns from that function.
        // Without this test the inserts below would still run, on a database that may not be
        // there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The rates are percentages a month. Account 2's 0.15 is chosen so that one day on 100.00
        // is worth half a cent: 100.00 x 0.15% / 30 = 0.005.
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, TAXAJUROCONTA) values (1, 'Caixa', 3)");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, TAXAJUROCONTA) values (2, 'Banco', "
             "0.15)");
        Cliente(100, "Cem");
        Cliente(101, "Cento e um");
    }
    // Stores one title of office 1, issued ten days before it falls due. Status 1 is an open
    // title; the tests pass 3 for a settled one. Without an account the column is stored as null,
    // and the interest then comes from the rate of the client's own account instead of the
    // title's.
    static void Receber(const char *dcto, int cliente, const QDate &vcto, const char *valor, int status = 1,
                        const QVariant &caixa = QVariant())
    {
        Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
             "STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
             "values (1, ?, ?, ?, ?, ?, ?, ?, 1, ?, 2)",
             {S(dcto), cliente, vcto.addDays(-10), vcto, V(valor), status, caixa, QDateTime(vcto, QTime(8, 0))});
    }
    // Runs the calculation for office 1 and service 11 with 31 March 2024 as both generation and
    // calculation date, which is why the saved keys carry 31.03. The kind has no default here, so
    // each test passes pTipoCalculo; an entry of mais replaces a default of the same name.
    TnResultadoExecucao Calcular(const std::map<QString, QString> &mais)
    {
        std::map<QString, QString> p{{S("pCodigoEscrit"), S("1")},
                                     {S("pCodigoServicoEscrit"), S("11")},
                                     {S("pDataGeracao"), S("2024-03-31")},
                                     {S("pDataBaseCalculo"), S("2024-03-31")}};
        for (const auto &[k, v] : mais)
            p[k] = v;
        return Executar("TKalvoDPGerarJurosNotasAberto", p);
    }
    // The grid as "client name interest mark".
    QStringList Linhas() const
    {
        // Reading moves the grid's own cursor and leaves it at the end, so a test that edits a row
        // afterwards has to find it again with Locate.
        QStringList r;
        TnClientDataSet &g = Grade();
        for (g.First(); !g.Eof(); g.Next())
            r << S("%1 %2 %3 %4")
                     .arg(g.FieldByName(S("CodigoCliente"))->AsInteger())
                     .arg(g.FieldByName(S("NomeCliente"))->AsString())
                     .arg(g.FieldByName(S("Juros"))->AsDecimal().ToString(2))
                     .arg(g.FieldByName(S("Gerar"))->AsInteger());
        return r;
    }
};

TEST_F(DbGerarJurosTest, ChargesContractClientsByTheAccountRateToTheCent)
{
    // Client 100 adds up to 30.00 + 0.005 + 0.005 = 30.01. Rounding each title half up before
    // adding would give 30.02, so this figure tells the two orders of rounding apart.
    Receber("A1", 100, D(1, 3), "1000.00");       // 30 days of 3% on the client's account
    Receber("A2", 100, D(30, 3), "100.00", 1, 2); // 1 day of 0.15%: 0.005
    Receber("A3", 100, D(30, 3), "100.00", 1, 2); // another 0.005: the sum is rounded, 0.01
    Receber("A4", 100, D(1, 3), "500.00", 3);     // settled: not charged
    Receber("B1", 101, D(1, 3), "1000.00");
    Exec("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 101", {D(1, 2)}); // left the office
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("1")}}).Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 30.01 1")});
    EXPECT_EQ(MensagensFerramenta(), QStringList{S("4:Cliente 100 Cem: 30,01")});
    EXPECT_TRUE(Variaveis().isEmpty()); // computing writes nothing

    // The save is not interactive, so it can run without a user to answer. It writes one service
    // per marked client with quantity 1, the interest being both unit value and total.
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(MensagensFerramenta().last(), S("5:1 serviços variáveis gerados com sucesso."));
    EXPECT_EQ(Variaveis(), QStringList{S("1/100/11/31.03/1 1.00 30.01 30.01 #2")});
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 30.01 0")}); // unmarked once written

    // Saving again charges nothing twice.
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok());
    // The second save finds no row marked, since the first one cleared the marks; that, and not a
    // search for services already stored, is what keeps it from charging again. Marking the row
    // below therefore brings a second charge.
    EXPECT_EQ(MensagensFerramenta().last(), S("5:Nenhum serviço variável gerado."));
    EXPECT_EQ(Variaveis().size(), 1);

    // Marked again by the user, it is charged again, with the next sequence.
    static_cast<void>(QMetaObject::invokeMethod(FFerramenta.get(), "actMarcarTodasSimExecuteClick"));
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Variaveis().last(), S("1/100/11/31.03/2 1.00 30.01 30.01 #2"));
}

// In the window: the interest typed over in its cell, Enter on the row unticks it, "Todas Sim" ticks it again, and
// "Gravar" charges what was typed.
TEST_F(DbGerarJurosTest, TheInterestIsTypedOverAndMarkedInTheWindowGrid)
{
    Receber("A1", 100, D(1, 3), "1000.00");
    // The module is kept in the fixture's FFerramenta so that Linhas reads the same grid the
    // window shows. The window only refers to it, so the module has to live longer than frm.
    FFerramenta = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarJurosNotasAberto"));
    ASSERT_NE(FFerramenta, nullptr);
    TnFrmPowerParam frm(*FFerramenta);
    KalvoTeste::Mostrar(frm);
    for (const auto &[k, v] : {std::pair{"pCodigoEscrit", "1"}, std::pair{"pCodigoServicoEscrit", "11"},
                               std::pair{"pDataGeracao", "2024-03-31"}, std::pair{"pDataBaseCalculo", "2024-03-31"},
                               std::pair{"pTipoCalculo", "1"}})
        FFerramenta->Param(S(k)).SetAsString(S(v));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    TnGradeProcesso *g = frm.Grade(S("grdJuros"));
    ASSERT_NE(g, nullptr);
    QTableView *t = g->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 1);
    const int juros = g->Modelo()->ColunaDoCampo(S("Juros"));
    // The value is typed with a decimal comma, as a user would, and is read back as 25.50. Editing
    // the interest leaves the mark at 1.
    KalvoTeste::DigitarCelula(t, 0, juros, S("25,5"));
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 25.50 1")});
    t->setCurrentIndex(t->model()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 25.50 0")});
    frm.BotaoProcesso(S("btnMarcarTodasSim"))->click();
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 25.50 1")});
    frm.BotaoGravar()->click();
    EXPECT_EQ(Variaveis(), QStringList{S("1/100/11/31.03/1 1.00 25.50 25.50 #2")})
        << frm.LinhasMensagens().join(S("|")).toStdString();
}

TEST_F(DbGerarJurosTest, WhatWasReceivedIsNotCharged)
{
    Receber("A1", 100, D(1, 3), "1000.00"); // 500 of it settled: 30 days of 3% on 500
    Receber("A2", 100, D(1, 3), "200.00");  // settled by its receipts, its state not yet updated
    const auto recebido = [](const char *dcto, int seq, const char *valor, const char *desconto) {
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR) "
             "values (1, ?, ?, ?, ?, ?)",
             {S(dcto), seq, D(5, 3), V(valor), V(desconto)});
    };
    // A discount settles a title just as money does: A1 owes 1000.00 - 400.00 - 100.00 = 500.00,
    // and 30 days of 3% on it are 15.00. A2 received 250.00 against 200.00; the excess must
    // neither be charged nor lower what A1 brings, although A2's status still says open.
    recebido("A1", 1, "400.00", "0");
    recebido("A1", 2, "0", "100.00");
    recebido("A2", 1, "250.00", "0");
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("1")}}).Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Linhas(), QStringList{S("100 Cem 15.00 1")});
}

TEST_F(DbGerarJurosTest, FixedPercentageAndIndexKinds)
{
    Receber("A1", 100, D(30, 3), "250.00"); // one day late
    Receber("A2", 100, D(31, 3), "250.00"); // due on the calculation date
    Receber("B1", 101, D(1, 3), "1000.00");
    // With 2% fixed, A1 brings 250.00 x 0.02 = 5.00 and B1 1000.00 x 0.02 = 20.00. A2 falls due on
    // the calculation date and adds nothing; one day's difference decides it.
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("3")}, {S("pValorJuros"), S("2")}}).Ok());
    EXPECT_EQ(Linhas(), (QStringList{S("100 Cem 5.00 1"), S("101 Cento e um 20.00 1")}));

    Moeda(5, 1);
    // The index kind needs a quote on each title's due date and on the calculation date, hence
    // these three days. A1 gives 250.00 x 0.012345 = 3.08625, shown as 3.09, and B1 gives 12.345,
    // shown as 12.35. A2 starts and ends on the same quote and adds nothing.
    Cotacao(5, D(1, 3), "1.000000");
    Cotacao(5, D(30, 3), "1.000000");
    Cotacao(5, D(31, 3), "1.012345");
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("2")}, {S("pCodigoMoeda"), S("5")}}).Ok());
    EXPECT_EQ(Linhas(), (QStringList{S("100 Cem 3.09 1"), S("101 Cento e um 12.35 1")}));

    // The start of the interest moves to a later base date; an earlier one counts from the due date.
    Cotacao(5, D(15, 3), "1.010000");
    // With the base date of 15 March, B1 is measured from that day's quote instead of the one of
    // its due date: 1000.00 x (1.012345 / 1.010000 - 1) = 2.32. The client parameter keeps client
    // 100 out of the grid.
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("2")},
                          {S("pCodigoMoeda"), S("5")},
                          {S("pDataBaseJuros"), S("2024-03-15")},
                          {S("pCodigoCliente"), S("101")}})
                    .Ok());
    EXPECT_EQ(Linhas(), QStringList{S("101 Cento e um 2.32 1")});
}

TEST_F(DbGerarJurosTest, AMissingQuoteOrAnUnchosenClientWritesNothing)
{
    Receber("A1", 100, D(1, 3), "1000.00");
    Receber("B1", 101, D(1, 3), "1000.00");
    Moeda(5, 1);
    // Currency 5 exists but has no quote at all. The run must end in an error naming the currency
    // and the day, rather than take the missing quote as no interest.
    const TnResultadoExecucao r = Calcular({{S("pTipoCalculo"), S("2")}, {S("pCodigoMoeda"), S("5")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(r.Mensagem, S("Não existe valor da cotação da moeda 5 no dia 01/03/2024."));

    // The rate kind needs no quotes, so the same titles can now be computed. The single service
    // with sequence 1 at the end also shows that the failed run left nothing stored.
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("1")}}).Ok());
    TnClientDataSet &g = Grade();
    ASSERT_TRUE(g.Locate(S("CodigoCliente"), 101));
    g.Edit();
    g.FieldByName(S("Gerar"))->SetAsInteger(0);
    g.Post();
    ASSERT_TRUE(g.Locate(S("CodigoCliente"), 100));
    g.Edit();
    g.FieldByName(S("Juros"))->SetAsDecimal(Dec("12.34")); // the user's own value
    g.Post();
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Variaveis(), QStringList{S("1/100/11/31.03/1 1.00 12.34 12.34 #2")});
}

TEST_F(DbGerarJurosTest, TheKindDecidesWhichParametersAreAsked)
{
    TnDMPowerParam &dp = Ferramenta("TKalvoDPGerarJurosNotasAberto");
    TnpqPowerParam &p = dp.npqPowerParam();
    // The flags are read right after each change of kind, without running the tool: the change
    // itself has to switch the other parameters. Going from 2 to 3 also shows that what the former
    // kind enabled is switched off again.
    p.AlterarValor(S("pTipoCalculo"), S("2"));
    EXPECT_TRUE(p.Param(S("pCodigoMoeda")).Requerid());
    EXPECT_FALSE(p.Param(S("pValorJuros")).Enabled());
    EXPECT_TRUE(p.Param(S("pDataBaseJuros")).Enabled());
    p.AlterarValor(S("pTipoCalculo"), S("3"));
    EXPECT_FALSE(p.Param(S("pCodigoMoeda")).Enabled());
    EXPECT_TRUE(p.Param(S("pValorJuros")).Requerid());
    EXPECT_FALSE(p.Param(S("pDataBaseJuros")).Enabled());
    EXPECT_EQ(p.Param(S("pDataGeracao")).GetAsDate(), QDate::currentDate());
}

// Another user stores the sequence this save is about to take: the save takes the next one.
TEST_F(DbGerarJurosTest, ASequenceTakenMeanwhileByAnotherUserGivesWayToTheNext)
{
    Receber("A1", 100, D(1, 3), "1000.00");
    ASSERT_TRUE(Calcular({{S("pTipoCalculo"), S("1")}}).Ok());
    // The competing row has the same office, client, service and date as the one the save writes,
    // and sequence 1. It goes through a connection of its own, con, and must be set up before
    // Gravar is called.
    TnEscritaConcorrente outro(TestParams(), [](TnDMConexao &con) {
        Nutildb::ExecutarSQLDireto(S("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR) "
                                     "values (1, 100, 11, ?, 1, 1, 7, 7)"),
                                   {D(31, 3)}, &con);
    });
    const TnResultadoExecucao r = Tab().Gravar({.Interativo = false});
    // Waiting for the other writer before reading makes sure that its row is stored when the list
    // is compared. Both rows must remain: the 7.00 untouched and the 30.00 under sequence 2.
    outro.Esperar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(Variaveis(),
              (QStringList{S("1/100/11/31.03/1 1.00 7.00 7.00"), S("1/100/11/31.03/2 1.00 30.00 30.00 #2")}))
        << Variaveis().join(S(" | ")).toStdString();
}

} // namespace
