// Management entries: the split of an accounting entry per cost centre never passes the entry's value per side.
#include "financial/ledger/tests/FinanceiroTeste.h"

namespace
{

class DbFprLctoGerTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EstruturaCentros();
        for (int c : {1, 2, 3})
            Centro(c, qPrintable(S("1.%1").arg(c)), 2);
        Escritorio(1);
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA, UTILCENTROCUSTO, INICIOUTILCENTROCUSTO) values "
            "(1, 1, '1', ?)",
            {QDate(2024, 1, 1)});
        Lcto(1, 3000, 0, "100.00");
        Lcto(2, 0, 0, "0.00");
    }
    static void Lcto(int chave, qint64 deb, qint64 cred, const char *valor)
    {
        Sql("insert into FPRLCTOCTB (CODIGOESCRIT, FPRCHAVELCTOCTB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, "
            "VALORLCTOCTB) values (1, ?, ?, ?, ?, ?)",
            {chave, QDate(2024, 3, 10), deb ? QVariant(deb) : QVariant(), cred ? QVariant(cred) : QVariant(),
             Decimal::Parse(S(valor)).ToVariant()});
    }
    // One split typed through the entity; "" when stored, else the refusal.
    QString Parte(int chave, int centro, const QVariant &natureza, const char *valor, QVariant *proposto = nullptr)
    {
        auto dm = Abrir("TnFprDMFprLctoGer");
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(chave);
        dm->Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(centro);
        if (!natureza.isNull())
            dm->Campo(S("NATURLCTOCTB"))->SetValue(natureza);
        if (proposto)
            *proposto = dm->Campo(S("VALORLCTOGER"))->Value();
        if (valor)
            dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S(valor)));
        return Falha([&] { dm->nClientDataSet()->Post(); });
    }
};

TEST_F(DbFprLctoGerTest, EachSidesSplitStaysWithinTheEntrysValue)
{
    const QString excede =
        S("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!");
    EXPECT_EQ(Parte(1, 1, 1, "60.00"), QString());
    QVariant proposto;
    EXPECT_EQ(Parte(1, 2, 1, nullptr, &proposto), QString());
    EXPECT_EQ(Decimal::Parse(proposto.toString()), Decimal::Parse(S("40.00"))) << "what is left of the side";
    EXPECT_EQ(Parte(1, 3, 1, "0.01"), excede);
    EXPECT_EQ(Parte(1, 3, -1, "100.00"), QString()) << "the credit side has its own total";
    EXPECT_EQ(Parte(1, 3, -1, "0.00"), S("Valor do lançamento deve ser maior que zero."));
    EXPECT_EQ(Parte(2, 1, 1, "5000.00"), QString()) << "an entry of value 0 takes any split";
    EXPECT_EQ(Contar("FPRLCTOGER"), 4);
}

TEST_F(DbFprLctoGerTest, TheSideFollowsTheEntrysOnlyAccountAndCostCentresMustBeInUse)
{
    auto dm = Abrir("TnFprDMFprLctoGer");
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(1);
    EXPECT_EQ(dm->Campo(S("NATURLCTOCTB"))->AsInteger(), 1);
    dm->nClientDataSet()->Cancel();
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(2);
    EXPECT_TRUE(dm->Campo(S("NATURLCTOCTB"))->IsNull()) << "no account, no side";
    dm->nClientDataSet()->Cancel();

    Sql("update FPRCFGFINANCEIRO set INICIOUTILCENTROCUSTO = ?", {QDate(2024, 6, 1)});
    EXPECT_EQ(Parte(1, 1, 1, "10.00"), S("Verifique as configurações de uso do centro de custo..."));
}

} // namespace
