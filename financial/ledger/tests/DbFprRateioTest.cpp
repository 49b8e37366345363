// Automatic apportionment on a database: shares up to 100 % per account, proposals of the remainder, the
// re-check inside the write when two forms are open at once, and the accounts allowed to carry a split.
#include "financial/ledger/tests/FinanceiroTeste.h"

namespace
{

// The fixture has one account that may carry a split and one that may not, with cost centres to
// share between. Cota and Proposto both work through the entity, so its proposals and checks run
// as they would for a typed row, while Soma reads the database.
class DbFprRateioTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{1, "3", 1}, {2, "3.1", 1}, {3, "3.1.01", 2}, {4, "4", 1}, {5, "4.1", 2}},
                  .Escritorios = {},
                  .Configurados = {}});
        // Apportionment is allowed for account 2 (3.1), and that covers what lies below it:
        // account 3 (3.1.01) may be split, account 5 (4.1) may not.
        Sql("insert into FPRCONTARATEIOAUTOR (CODIGOCONTA) values (2)");
        // Centre 1 is synthetic; 11 to 14 are the analytic centres 1.1 to 1.4 below it.
        Centro(1, "1", 1);
        for (int c = 11; c <= 14; ++c)
            Centro(c, qPrintable(S("1.%1").arg(c - 10)), 2);
    }
    // A new share of account 3 in the module; posted unless told.
    static void Cota(TnDMClientDataSet &dm, qint64 centro, const char *percentual, int conta = 3)
    {
        dm.nClientDataSet()->Append();
        // Setting the account makes the entity propose the percentage still free, so the
        // percentage is set after it. A null percentual keeps the proposal.
        dm.Campo(S("CODIGOCONTA"))->SetAsInteger(conta);
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInt64(centro);
        if (percentual)
            dm.Campo(S("PERCENTUALCC"))->SetAsDecimal(Decimal::Parse(QString::fromUtf8(percentual)));
    }
    static QString Proposto(TnDMClientDataSet &dm, int conta = 3)
    {
        // The proposal is read from a new row that is then cancelled, so nothing is written. The
        // entity must have no pending row of its own when this is called.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCONTA"))->SetAsInteger(conta);
        const QString p = dm.Campo(S("PERCENTUALCC"))->AsDecimal().ToString(2);
        dm.nClientDataSet()->Cancel();
        return p;
    }
    static QString Soma()
    {
        // The account needs at least one share: in SQL a sum over no rows is null, and the
        // converted value is dereferenced without a check.
        return Decimal::FromVariant(Valor("FPRCONTACUSTO", "sum(PERCENTUALCC)", "CODIGOCONTA = 3"))->ToString(2);
    }
};

TEST_F(DbFprRateioTest, SharesOfOneAccountAddUpToAtMostAHundred)
{
    auto dm = Abrir("TnFprDMFprContaCusto");
    ASSERT_TRUE(dm);
    EXPECT_EQ(Proposto(*dm), S("100.00"));
    Cota(*dm, 11, "60");
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Proposto(*dm), S("40.00"));
    Cota(*dm, 12, nullptr); // the remainder is proposed
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Soma(), S("100.00"));

    Cota(*dm, 13, "0.01");
    QString campo;
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo),
              S("A soma dos percentuais não pode ultrapassar 100%!"));
    EXPECT_EQ(campo, S("PERCENTUALCC"));
    dm->nClientDataSet()->Cancel();

    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCENTROCUSTO"), 11));
    dm->nClientDataSet()->Edit();
    // The edited share must not be counted twice. With 40 on centre 12, 70 makes 110 and is
    // refused, while 55 makes 95 and is stored; were the old 60 still counted, 55 would fail too.
    // The next proposal is 5.
    dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(Decimal(70));
    EXPECT_FALSE(Falha([&] { dm->nClientDataSet()->Post(); }).isEmpty());
    dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(Decimal(55));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Proposto(*dm), S("5.00"));

    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCENTROCUSTO"), 12));
    dm->nClientDataSet()->Delete();
    EXPECT_EQ(Proposto(*dm), S("45.00"));
}

TEST_F(DbFprRateioTest, TwoFormsOpenAtOnceCannotPassAHundredTogether)
{
    auto a = Abrir("TnFprDMFprContaCusto");
    auto b = Abrir("TnFprDMFprContaCusto");
    // Both shares are typed before either is saved, so each form sees an empty account. Together
    // they would make 120.
    Cota(*a, 11, "70");
    Cota(*b, 12, "50");
    a->nClientDataSet()->Post();
    // b's share passed its check while a's was not saved; the database holds 70 now.
    EXPECT_EQ(Falha([&] { b->nClientDataSet()->Post(); }), S("A soma dos percentuais não pode ultrapassar 100%!"));
    EXPECT_EQ(Soma(), S("70.00"));
    EXPECT_EQ(Contar("FPRCONTACUSTO"), 1);
}

TEST_F(DbFprRateioTest, OnlyAnalyticCostCentresUnderAnAllowedAccount)
{
    auto dm = Abrir("TnFprDMFprContaCusto");
    Cota(*dm, 1, "10");
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), S("O centro de custo informado deve ser analítico!"));
    dm->nClientDataSet()->Cancel();
    Cota(*dm, 11, "10", 5);
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }),
              S("A conta informada não pertence a uma conta com rateio automático!"));
    dm->nClientDataSet()->Cancel();
    EXPECT_EQ(Contar("FPRCONTACUSTO"), 0);

    // Accounts with apportionment: synthetic ones only.
    auto lista = Abrir("TnFprDMFprContaRateioAutor");
    lista->nClientDataSet()->Append();
    lista->Campo(S("CODIGOCONTA"))->SetAsInteger(5);
    QString campo;
    EXPECT_EQ(Falha([&] { lista->nClientDataSet()->Post(); }, &campo),
              S("Somente contas sintéticas podem ser relacionadas às contas com rateio!"));
    EXPECT_EQ(campo, S("CODIGOCONTA"));
    lista->Campo(S("CODIGOCONTA"))->SetAsInteger(4);
    lista->nClientDataSet()->Post();
    // The entity was opened before account 4 joined the list and still accepts the share, so the
    // check has to read the list afresh.
    Cota(*dm, 11, "10", 5); // 4.1 lies under 4 now
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("FPRCONTACUSTO"), 1);
}

} // namespace
