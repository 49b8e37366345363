// Zeroing the income-statement groups on a database: the entries that cancel each balance with their counterpart,
// the closing and the profit or loss entry, the balances at zero afterwards; a date zeroed once until its
// cancellation; the refusals; and the configuration's rules on groups and on the automatic entry.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"

namespace
{

class DbFprZeramentoSaldoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Groups 1, 2 assets and liabilities; 3 on income statement; odd groups debit; group 6: credit nature,
        // income statement.
        Preparar({.Contas = {{20, "2.1", 2, 0, "Contrapartida"},
                             {21, "2.2", 2, 0, "Lucros"},
                             {22, "2.3", 2, 0, "Prejuízos"},
                             {3, "3", 1, 0, "Resultado"},
                             {30, "3.1", 2, 0, "Despesa"},
                             {60, "6.1", 2, 0, "Receita"},
                             kCaixa},
                  .Configurados = {}});
        Sql("update FPRCFGCONTA set TIPOGRUPO4 = 2");
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Zeramento')");
    }
    static void Configuracao(const char *grupos = "3;6", bool automatico = true, int contrapartida = 20,
                             const char *complemento = "Conta [nomcon] ([CLACON])")
    {
        Sql("insert into FPRCFGZERAMENTO (CODIGOZERAMENTO, CODIGOCONTACONPART, CODIGOHISTCONPART, COMPLHISTCONPART, "
            "CODIGOHISTCONREST, COMPLHISTCONREST, GERALCTOAUTO, CODIGOCONTALUCRO, CODIGOHISTCONLUCRO, "
            "CODIGOCONTAPREJU, CODIGOHISTCONPREJU) values (1, ?, 1, 'Contrapartida', 1, ?, ?, 21, 1, 22, 1)",
            {contrapartida, S(complemento), automatico ? S("1") : S("0")});
        for (const QString &g : S(grupos).split(u';', Qt::SkipEmptyParts))
            Sql(qPrintable(S("update FPRCFGZERAMENTO set ZERAGRUPO%1 = '1'").arg(g)));
    }
    std::unique_ptr<TnDMPowerParam> Zerar(const char *resposta = "Sim", const char *data = "2026-03-31")
    {
        return RodarZeramento("TnFprDPZeramentoSaldo", data, resposta, "mar/26");
    }
    // "account nature value history" of the zeroing entries of the 31st, in the order written.
    static std::string Zeramento()
    {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, HISTORICOCAIXA from FPRCAIXA "
                                      "where ORIGEMLCTOCAIXA = 8 and DATACAIXA = ? order by CODIGOCAIXA"),
                                    {QDate(2026, 3, 31)});
        for (ds->First(); !ds->Eof(); ds->Next())
            out << S("%1 %2 %3 %4")
                       .arg(ds->Fields(0)->AsInteger())
                       .arg(ds->Fields(1)->AsInteger())
                       .arg(ds->Fields(2)->AsDecimal().ToString(2), ds->Fields(3)->AsString());
        return out.join(u'\n').toStdString();
    }
    // Debits minus credits of an account up to the 31st, from the daily totals.
    static std::string Saldo(int conta)
    {
        const QVariant v = Valor("FPRCONTASALDO", "sum(VALORDEB - VALORCRED)", "CODIGOCONTA = ? and DATACAIXA <= ?",
                                 {conta, QDate(2026, 3, 31)});
        return (nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("V"))).ToString(2).toStdString();
    }
};

TEST_F(DbFprZeramentoSaldoTest, EachBalanceIsCancelledAgainstTheCounterpartAndTheResultGoesToProfit)
{
    Configuracao();
    LancarAvulso(1, 60, -1, "1000.00", QDate(2026, 3, 10), 1); // revenue: a credit balance of 1000
    LancarAvulso(1, 30, 1, "600.00", QDate(2026, 3, 12), 1);   // expense: a debit balance of 600
    LancarAvulso(1, 30, 1, "50.00", QDate(2026, 4, 2), 1);     // after the base date

    auto p = Zerar();
    EXPECT_EQ(Zeramento(), "30 -1 600.00 Conta Despesa (3.1)  mar/26\n"
                           "20 1 600.00 Contrapartida  mar/26\n"
                           "60 1 1000.00 Conta Receita (6.1)  mar/26\n"
                           "20 -1 1000.00 Contrapartida  mar/26\n"
                           "20 1 400.00 Contrapartida  mar/26\n"
                           "21 -1 400.00 mar/26");
    EXPECT_TRUE(
        p->GetMsgTreeLista()->Texto().contains(S("Zeramento com sucesso! Foram criados 6 lançamentos automáticos.")));
    // The income-statement accounts stand at zero on the base date, the counterpart too; the profit holds 400.
    EXPECT_EQ(Saldo(30), "0.00");
    EXPECT_EQ(Saldo(60), "0.00");
    EXPECT_EQ(Saldo(20), "0.00");
    EXPECT_EQ(Saldo(21), "-400.00");

    // Once per date: refused until the cancellation takes the entries out again.
    auto q = Zerar();
    EXPECT_TRUE(q->GetMsgTreeLista()->Texto().contains(
        S("Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado.")));
    EXPECT_EQ(Contar("FPRCAIXA", "ORIGEMLCTOCAIXA = 8"), 6);
    RodarZeramento("TnFprDPCancelarZeramentoSaldo");
    EXPECT_EQ(Saldo(60), "-1000.00");
    Zerar();
    EXPECT_EQ(Contar("FPRCAIXA", "ORIGEMLCTOCAIXA = 8"), 6);

    // "Não" writes nothing.
    Zerar("Não", "2026-03-30");
    EXPECT_EQ(Contar("FPRCAIXA", "DATACAIXA = '2026-03-30'"), 0);
}

// The road the command line takes (--run TnFprDPZeramentoSaldo --param ... --answer Sim).
TEST_F(DbFprZeramentoSaldoTest, TheZeroingRunsByItsParametersAsFromTheCommandLine)
{
    Configuracao();
    LancarAvulso(1, 60, -1, "1000.00", QDate(2026, 3, 10), 1);
    Dialogs().Responder(S("Sim"));
    QString mensagens;
    const TnResultadoExecucao r =
        nExecutarProcessoPorNome(S("TnFprDPZeramentoSaldo"),
                                 {S("pCodigoEscrit=1"), S("pDataBase=2026-03-31"), S("pComplemento=fim")}, &mensagens);
    EXPECT_EQ(r.CodigoSaida(), 0) << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(S("Foram criados 4 lançamentos automáticos.")));
    EXPECT_EQ(Saldo(60), "0.00");
}

TEST_F(DbFprZeramentoSaldoTest, BalancesThatSumToZeroWithoutTheAutomaticEntry)
{
    Configuracao("3;6", false);
    LancarAvulso(1, 60, -1, "500.00", QDate(2026, 3, 10), 1);
    LancarAvulso(1, 30, 1, "500.00", QDate(2026, 3, 12), 1);
    Zerar();
    EXPECT_EQ(Zeramento(), "30 -1 500.00 Conta Despesa (3.1)  mar/26\n"
                           "20 1 500.00 Contrapartida  mar/26\n"
                           "60 1 500.00 Conta Receita (6.1)  mar/26\n"
                           "20 -1 500.00 Contrapartida  mar/26\n"
                           "20 1 0.00 Contrapartida  mar/26");
}

TEST_F(DbFprZeramentoSaldoTest, Refusals)
{
    // Without a configuration the process does not open.
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPZeramentoSaldo"));
    EXPECT_EQ(Falha([&] { p->Configurar(); }).toStdString(),
              "É necessário fazer a configuração do zeramento.\r\nAcesse: Configurações \\ Zeramento / Configuração");

    // The counterpart in a zeroed group.
    Configuracao("3;6", true, 30);
    LancarAvulso(1, 60, -1, "10.00", QDate(2026, 3, 10), 1);
    EXPECT_EQ(Falha([&] { Zerar(); }).toStdString(),
              "A conta de contrapartida não pode pertencer a um grupo que será zerado!");
    // No group to zero.
    Sql("update FPRCFGZERAMENTO set ZERAGRUPO3 = '0', ZERAGRUPO6 = '0'");
    auto q = Zerar();
    EXPECT_TRUE(q->GetMsgTreeLista()->Texto().contains(S("Não há grupos configurados para o zeramento!")));
    EXPECT_EQ(Contar("FPRCAIXA", "ORIGEMLCTOCAIXA = 8"), 0);
}

TEST_F(DbFprZeramentoSaldoTest, TheConfigurationZeroesOnlyIncomeStatementGroups)
{
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMCfgZeramento"));
    ASSERT_TRUE(dm);
    dm->nClientDataSetOpen();
    dm->nClientDataSet()->Append();
    for (const char *g : {"ZERAGRUPO3", "ZERAGRUPO4"})
        dm->Campo(S(g))->SetAsString(S("1"));
    dm->Campo(S("CODIGOCONTACONPART"))->SetAsInteger(20);
    dm->Campo(S("CODIGOHISTCONPART"))->SetAsInteger(1);
    dm->Campo(S("CODIGOHISTCONREST"))->SetAsInteger(1);
    // With the automatic entry the profit and loss fields are required.
    dm->Campo(S("GERALCTOAUTO"))->SetAsString(S("1"));
    EXPECT_TRUE(dm->Campo(S("CODIGOCONTALUCRO"))->Required());
    dm->Campo(S("GERALCTOAUTO"))->SetAsString(S("0"));
    EXPECT_FALSE(dm->Campo(S("CODIGOCONTALUCRO"))->Required());
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCFGZERAMENTO", "ZERAGRUPO3").toString().toStdString(), "1");
    EXPECT_EQ(Valor("FPRCFGZERAMENTO", "ZERAGRUPO4").toString().toStdString(), "0") << "group 4 is a liability";
}

} // namespace
