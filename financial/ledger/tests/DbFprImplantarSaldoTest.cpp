// Opening balances on a database: entries of origin 9 on the day before the start of use, inserted, updated and
// deleted from the grid with the daily balances moved in the same write; synthetic rows refused; a currency
// without a quote on the date stays pending with a warning until the quote exists.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// Drives the opening-balance process on a seeded database and reads the result back with plain
// SQL, so what was stored is checked apart from the module that stored it. SetUp seeds the chart,
// the office's start of use and a currency that has a name but no quote. The tests then open the
// process through Processo, type balances into the grid's rows through Digitar and save with
// Gravar. Entradas and SaldoDiario read the cash entries and the daily totals, which have to move
// together. The last test takes the same path through the real window.
class DbFprImplantarSaldoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before any seeding.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Group 1 debit, group 2 credit.
        Preparar({.Contas = {kAtivo,
                             kCaixa,
                             {11, "1.2", 2, 4, "Banco"},
                             {12, "1.3", 2, 5, "Conta em dólar"},
                             {20, "2.1", 2, 0, "Fornecedores"}}});
        // Only account 12 is tied to a currency, so it is the only row that a quote can hold back.
        Sql("update FPRCONTA set CODIGOMOEDA = 2 where CODIGOCONTA = 12");
        Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
        // With use starting on 1 March 2026, the opening entries are dated 28 February 2026, the
        // date every expected row below carries.
        Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = ? where CODIGOESCRIT = 1", {QDate(2026, 3, 1)});
        // An entry of the office already there: new codes come after it.
        Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
            "VALORCAIXA) values (1, 7, ?, 1, 11, 2, 1)",
            {QDate(2026, 3, 5)});
    }
    // Each call builds a new module and loads it from the database, so a second call in a test
    // shows what the first one really saved. The office must be set before Executar, which loads
    // the grid for it.
    std::unique_ptr<TnDMPowerParamTab> Processo()
    {
        auto p = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPImplantarSaldo"));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Executar();
        return p;
    }
    static const TnpqGradeDef &Grade(TnDMPowerParam &p) { return *p.Grade(S("grdContas")); }
    // Finds the row by account code, so the tests don't depend on the order of the grid; -1 means
    // that the account is not in it.
    static int Linha(TnDMPowerParam &p, int conta)
    {
        const TnClientDataSet &ds = *Grade(p).DataSet;
        for (int i = 0; i < ds.RecordCount(); ++i)
            if (ds.ValueAt(i, ds.FieldIndex(S("Codigo"))).toInt() == conta)
                return i;
        return -1;
    }
    // Calls the grid's own cell handler with the text as typed, so the Brazilian number format is
    // parsed too: "1.250,40" becomes 1250.40.
    static void Digitar(TnDMPowerParam &p, int conta, const char *campo, const char *texto)
    {
        Grade(p).OnAlterarCelula(Linha(p, conta), S(campo), S(texto));
    }
    // The office's opening entries: account -> "code value nature".
    static QStringList Entradas()
    {
        QStringList l;
        // The filter on origin 9 keeps out the entry seeded with code 7, which has origin 2.
        auto ds = Nutildb::AbrirSQL(S("select CODIGOCONTA, CODIGOCAIXA, VALORCAIXA, TIPOMOVCAIXA, DATACAIXA from "
                                      "FPRCAIXA where ORIGEMLCTOCAIXA = 9 order by CODIGOCONTA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            l << S("%1:%2 %3 %4 %5")
                     .arg(ds->Fields(0)->AsInteger())
                     .arg(ds->Fields(1)->AsInteger())
                     .arg(nValor::AsDecimal(ds->Fields(2)->Value(), S("V")).ToString(2))
                     .arg(ds->Fields(3)->AsInteger())
                     .arg(nValor::AsDate(ds->Fields(4)->Value(), S("D")).toString(Qt::ISODate));
        return l;
    }
    static QString SaldoDiario(int conta)
    {
        // Debits minus credits, so a balance on a credit account comes out negative: 1250.40 on
        // account 20 reads -1250.40.
        const QVariant v = Valor("FPRCONTASALDO", "sum(VALORDEB - VALORCRED)", "CODIGOCONTA = ? and DATACAIXA = ?",
                                 {conta, QDate(2026, 2, 28)});
        // A sum over no rows is null in SQL and is read as zero here, so a deleted daily row and
        // one that nets to zero both give "0.00".
        return (nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("V"))).ToString(2);
    }
};

TEST_F(DbFprImplantarSaldoTest, BalancesAreInsertedUpdatedAndDeletedWithTheirDailyTotals)
{
    auto p = Processo();
    // The parameter shows the day before the configured start, not the start itself.
    EXPECT_EQ(p->Param(S("pDataInicioUtilFpr")).GetAsDate(), QDate(2026, 2, 28));
    Digitar(*p, 10, "SaldoIncial", "500,00");
    Digitar(*p, 20, "SaldoIncial", "1.250,40");
    EXPECT_TRUE(p->Grade(S("grdContas"))->CorLinha(Linha(*p, 10)) != 0);
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    // Consecutive codes after the office's last; the credit group's default nature.
    EXPECT_EQ(Entradas(), QStringList({S("10:8 500.00 1 2026-02-28"), S("20:9 1250.40 -1 2026-02-28")}));
    EXPECT_EQ(SaldoDiario(10), S("500.00"));
    EXPECT_EQ(SaldoDiario(20), S("-1250.40"));

    // Reloaded: the stored balances come back; 300 updates the same entry, 0 deletes the other.
    auto q = Processo();
    // The entry keeps code 8 and only its value changes; the daily total becomes 300.00, not
    // 800.00, so the old value is taken out as the new one goes in.
    Digitar(*q, 10, "SaldoIncial", "300");
    Digitar(*q, 20, "SaldoIncial", "0");
    ASSERT_TRUE(q->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Entradas(), QStringList({S("10:8 300.00 1 2026-02-28")}));
    EXPECT_EQ(SaldoDiario(10), S("300.00"));
    EXPECT_EQ(SaldoDiario(20), S("0.00"));

    // Del asks; "Sim" removes the balance, which the save deletes.
    Dialogs().Responder(S("Sim"));
    // The answer is queued before the key is sent because the question is asked while the key is
    // being handled.
    EXPECT_TRUE(Grade(*q).OnTecla(Linha(*q, 10), Qt::Key_Delete, 0));
    ASSERT_TRUE(q->Gravar({.Interativo = false}).Ok());
    EXPECT_TRUE(Entradas().isEmpty());
    EXPECT_EQ(SaldoDiario(10), S("0.00"));
}

TEST_F(DbFprImplantarSaldoTest, SyntheticRowsAndMissingConfigurationAreRefused)
{
    auto p = Processo();
    EXPECT_EQ(Falha([&] { Digitar(*p, 1, "SaldoIncial", "10"); }),
              S("Não é permitido inserir saldo inicial em contas sintéticas!"));
    // The same module is run again after the date is cleared, so Executar has to read the
    // configuration on each run.
    Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = null");
    EXPECT_EQ(Falha([&] { p->Executar(); }),
              S("É necessário fazer a configuração da empresa.\nAcesse: Configurações / Gerais da Empresa"));
}

TEST_F(DbFprImplantarSaldoTest, CurrencyWithoutQuoteStaysPendingUntilTheQuoteExists)
{
    auto p = Processo();
    Digitar(*p, 12, "SaldoIncial", "100");
    Digitar(*p, 11, "SaldoIncial", "40");
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    // Account 11 is saved although account 12 is held back, and the pending row uses up no code:
    // 11 gets 8, and 12 gets 9 once it can be stored.
    EXPECT_EQ(Entradas(), QStringList({S("11:8 40.00 1 2026-02-28")}));
    // The row keeps its edited colour after the save, which shows that its balance is still
    // waiting.
    EXPECT_TRUE(p->Grade(S("grdContas"))->CorLinha(Linha(*p, 12)) == 0x90EE90);
    const QString avisos = p->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(avisos.contains(S("Erro nos lançamentos das contas: 12"))) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(S("para as moedas: 2 - Dólar"))) << avisos.toStdString();

    Sql("insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5)", {QDate(2026, 2, 28)});
    // Saved again from the same module without retyping: the pending 100 goes in and account 11 is
    // not entered twice. It is stored as 100.00, not 500.00, so the quote of 5 is required but not
    // multiplied into the entry.
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Entradas(), QStringList({S("11:8 40.00 1 2026-02-28"), S("12:9 100.00 1 2026-02-28")}));
}

// The same through the window at 1024x768 by keyboard: the office typed, the chart loaded, a balance typed, Gravar.
TEST_F(DbFprImplantarSaldoTest, BalancesAreEnteredInTheirWindowByKeyboard)
{
    // Processo is not used here because the window itself has to run the process and load its
    // grid.
    auto p = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPImplantarSaldo"));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    ASSERT_TRUE(frm.Executar().Ok());
    TnGradeProcesso *grade = frm.Grade(S("grdContas"));
    ASSERT_TRUE(grade);
    QTableView *t = grade->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 5);
    // The column is looked up by field name, so the test holds if the grid's columns are
    // reordered.
    KalvoTeste::DigitarCelula(t, Linha(*p, 10), grade->Modelo()->ColunaDoCampo(S("SaldoIncial")), S("1.500,75"));
    EXPECT_TRUE(p->Grade(S("grdContas"))->CorLinha(Linha(*p, 10)) == 0x90EE90);
    EXPECT_EQ(KalvoTeste::CelulasCortadas(t), QStringList());
    // Screenshots are written only when the environment variable names a folder; no check depends
    // on them.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/implantar_saldos.png"));
    frm.BotaoGravar()->click();
    EXPECT_EQ(Entradas(), QStringList({S("10:8 1500.75 1 2026-02-28")}));
}

} // namespace
