// The company financial configuration on a database: the analytic accounts it requires, the cost-centre dates,
// and the move of the office's opening-balance entries with the start date, in the same write as the row.
#include "financial/ledger/tests/FinanceiroTeste.h"

namespace
{

// Posts configuration rows through the data module and reads the tables back, so the checks see
// what reached the database. SetUp registers accounts and a history but leaves office 1 without a
// row; Gravada stores one, and Editar opens it again in a new module with another start date.
// Editar stops short of posting because Post may ask a question, and the answer has to be queued
// in Dialogs() first. Opening-balance entries carry origin 9 and sit on the day before the start
// date, which is the relation most of the date tests follow.
class DbFprCfgFinanceiroTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The configuration is what the tests write: the office starts without one.
        Preparar({.Contas = {{1, "4", 1}, {2, "4.1", 2}, {3, "4.2", 2}}, .Configurados = {}});
        // NovaConfiguracao puts this code in its history fields; without the row every post would
        // be refused as an unregistered history.
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Histórico')");
    }
    // A new configuration of office 1 with every required field; not posted.
    static void NovaConfiguracao(TnDMClientDataSet &dm, const QDate &inicio)
    {
        // The row is left in insert state, so a test can spoil or complete a field before it posts
        // or cancels.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm.Campo(S("DATAINICIOUTILFPR"))->SetAsDate(inicio);
        dm.Campo(S("CONTABILIZA"))->SetAsInteger(0);
        dm.Campo(S("UTILCENTROCUSTO"))->SetAsString(S("0"));
        dm.Campo(S("UTILCENTROCUSTOCTB"))->SetAsString(S("0"));
        // Account 2 is "4.1", an analytic one, so these fields pass the check until a test puts
        // the synthetic account 1 in one of them.
        for (const char *c : {"CONTAMULTADEB", "CONTAJUROSDEB", "CONTADESCONTODEB", "CONTATARIFADEB"})
            dm.Campo(S(c))->SetAsInteger(2);
        for (const char *c : {"CODIGOHISTMULTADEB", "CODIGOHISTJURODEB", "CODIGOHISTDESCONTODEB", "CODIGOHISTTARIFADEB",
                              "CODIGOHISTDEB", "CODIGOHISTCONTDEB", "CODIGOHISTMOVIMENTACAO", "CODIGOHISTMVTOCONTRP"})
            dm.Campo(S(c))->SetAsInteger(1);
    }
    // Reads the entry by its code, which stays the same when a change of start date moves its day.
    static QDate DataCaixa(int codigo)
    {
        return nValor::AsDate(Valor("FPRCAIXA", "DATACAIXA", "CODIGOESCRIT = 1 and CODIGOCAIXA = ?", {codigo}),
                              S("DATACAIXA"));
    }
    // The stored configuration of office 1, in edit with a new start date.
    std::unique_ptr<TnDMClientDataSet> Editar(const QDate &inicio)
    {
        auto dm = Abrir("TnFprDMFprCfgFinanceiro");
        // EXPECT rather than ASSERT, since an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOESCRIT"), 1));
        dm->nClientDataSet()->Edit();
        dm->Campo(S("DATAINICIOUTILFPR"))->SetAsDate(inicio);
        return dm;
    }
    // The module is gone when this returns, so a later Editar starts from the stored row and not
    // from one still in memory.
    void Gravada(const QDate &inicio)
    {
        auto dm = Abrir("TnFprDMFprCfgFinanceiro");
        NovaConfiguracao(*dm, inicio);
        dm->nClientDataSet()->Post();
    }
};

TEST_F(DbFprCfgFinanceiroTest, FineInterestAndDiscountAccountsMustBeAnalytic)
{
    auto dm = Abrir("TnFprDMFprCfgFinanceiro");
    ASSERT_TRUE(dm);
    NovaConfiguracao(*dm, QDate(2024, 1, 1));
    // Account 1 is "4", the synthetic parent of the other two.
    dm->Campo(S("CONTAJUROSDEB"))->SetAsInteger(1);
    QString campo;
    // The message comes back from Falha and the name of the offending field through its second
    // argument.
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo), S("A conta informada deve ser analítica!"));
    EXPECT_EQ(campo, S("CONTAJUROSDEB"));
    // Fee accounts are not checked for kind; in the basic edition neither are the receipt accounts.
    dm->Campo(S("CONTAJUROSDEB"))->SetAsInteger(2);
    dm->Campo(S("CONTATARIFADEB"))->SetAsInteger(1);
    dm->Campo(S("CONTAMULTACRED"))->SetAsInteger(1);
    // Without cost centres their start date goes.
    dm->Campo(S("INICIOUTILCENTROCUSTO"))->SetAsDate(QDate(2024, 1, 1));
    // The refused row is still being inserted, so correcting its fields and posting again is
    // enough. UTILCENTROCUSTO is "0", hence the date of 2024-01-01 just typed is stored as null.
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Valor("FPRCFGFINANCEIRO", "INICIOUTILCENTROCUSTO", "CODIGOESCRIT = 1").isNull());
    EXPECT_FALSE(dm->Campo(S("INICIOUTILCENTROCUSTO"))->Required());

    dm->nClientDataSet()->Edit();
    dm->Campo(S("UTILCENTROCUSTO"))->SetAsString(S("1"));
    // The requirement follows the value as soon as it is set, before any post.
    EXPECT_TRUE(dm->Campo(S("INICIOUTILCENTROCUSTO"))->Required());
    dm->nClientDataSet()->Cancel();
}

// A history the histories register does not hold is refused when the row is saved, whichever history field holds
// it (the transactions would refuse it later).
TEST_F(DbFprCfgFinanceiroTest, AHistoryThatIsNotRegisteredIsRefused)
{
    auto dm = Abrir("TnFprDMFprCfgFinanceiro");
    ASSERT_TRUE(dm);
    for (const char *campo : {"CODIGOHISTDEB", "CODIGOHISTMVTOCONTRP"}) {
        SCOPED_TRACE(campo);
        NovaConfiguracao(*dm, QDate(2024, 1, 1));
        // Only history 1 is registered, so 7 is unknown in whichever field it is put.
        dm->Campo(S(campo))->SetAsInteger(7);
        QString onde;
        const QString erro = Falha([&] { dm->nClientDataSet()->Post(); }, &onde);
        EXPECT_TRUE(erro.startsWith(S("O histórico 7 informado em"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(S("não está cadastrado"))) << erro.toStdString();
        EXPECT_EQ(onde, S(campo));
        // The failed post leaves the row pending; it is dropped so that the next round appends a
        // fresh one.
        dm->nClientDataSet()->Cancel();
    }
    // Neither refused row was stored. The same module then accepts a good one, so a refusal leaves
    // nothing behind that blocks it.
    EXPECT_EQ(Valor("FPRCFGFINANCEIRO", "count(*)").toInt(), 0);
    NovaConfiguracao(*dm, QDate(2024, 1, 1));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCFGFINANCEIRO", "count(*)").toInt(), 1);
}

TEST_F(DbFprCfgFinanceiroTest, MovingTheStartForwardOverEntriesIsRefused)
{
    Gravada(QDate(2024, 1, 1));
    // An ordinary entry of 15 January would fall before the new start of 1 February, and this
    // alone refuses the move. The opening entry below is before the start by nature.
    Caixa(1, 1, 2, QDate(2024, 1, 15), 1);
    Caixa(1, 2, 2, QDate(2023, 12, 31), 9);
    auto dm = Editar(QDate(2024, 2, 1));
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }),
              S("Existem lançamentos anteriores a nova data, favor excluir os mesmos ou informar outra data."));
    // The refusal undoes the whole write: the old start date stands and the opening entry keeps
    // its day.
    EXPECT_EQ(nValor::AsDate(Valor("FPRCFGFINANCEIRO", "DATAINICIOUTILFPR", "CODIGOESCRIT = 1"), S("D")),
              QDate(2024, 1, 1));
    EXPECT_EQ(DataCaixa(2), QDate(2023, 12, 31));
}

TEST_F(DbFprCfgFinanceiroTest, OpeningEntriesFollowTheStartDateWhenTheUserConfirms)
{
    Gravada(QDate(2024, 1, 1));
    Caixa(1, 2, 2, QDate(2023, 12, 31), 9);
    {
        auto dm = Editar(QDate(2024, 2, 1));
        Dialogs().Responder(S("Sim"));
        dm->nClientDataSet()->Post();
        // The new start of 1 February less one day.
        EXPECT_EQ(DataCaixa(2), QDate(2024, 1, 31));
        EXPECT_TRUE(Dialogs().Textos().contains(S("Data da implantação de saldo atualizada com sucesso.")));
    }
    {
        auto dm = Editar(QDate(2024, 3, 1));
        Dialogs().Responder(S("Não"));
        // Answering no keeps the entry on 31 January but still saves the new start date: the
        // question is about the entries, not the configuration.
        dm->nClientDataSet()->Post();
        EXPECT_EQ(DataCaixa(2), QDate(2024, 1, 31));
        EXPECT_EQ(nValor::AsDate(Valor("FPRCFGFINANCEIRO", "DATAINICIOUTILFPR", "CODIGOESCRIT = 1"), S("D")),
                  QDate(2024, 3, 1));
    }
}

TEST_F(DbFprCfgFinanceiroTest, CurrencyOpeningEntriesNeedAQuoteOnTheNewDay)
{
    Gravada(QDate(2024, 2, 1));
    Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
    Conta(4, "4.3", 2, 5);
    // The account's currency is what makes its opening entry depend on a quote.
    Sql("update FPRCONTA set CODIGOMOEDA = 2 where CODIGOCONTA = 4");
    Caixa(1, 3, 4, QDate(2024, 1, 31), 9);
    {
        // Starting on 1 January would take the entry from 31 January to 31 December 2023, a day
        // without a quote for currency 2.
        auto dm = Editar(QDate(2024, 1, 1));
        Dialogs().Responder(S("Sim"));
        const QString falha = Falha([&] { dm->nClientDataSet()->Post(); });
        EXPECT_TRUE(falha.startsWith(S("Não é possível atualizar os lançamentos de implantação de saldo. \nNão há "
                                       "cotações na data 31/12/2023 para as moedas: \n2 - Dólar\n\n")))
            << falha.toStdString();
        // Despite the confirmation, both the entry and the start date stay as they were.
        EXPECT_EQ(DataCaixa(3), QDate(2024, 1, 31));
        EXPECT_EQ(nValor::AsDate(Valor("FPRCFGFINANCEIRO", "DATAINICIOUTILFPR", "CODIGOESCRIT = 1"), S("D")),
                  QDate(2024, 2, 1));
    }
    // The quote is given for the entry's new day, not for the start date; the same edit then goes
    // through.
    Sql("insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5.1)", {QDate(2023, 12, 31)});
    auto dm = Editar(QDate(2024, 1, 1));
    Dialogs().Responder(S("Sim"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(DataCaixa(3), QDate(2023, 12, 31));
}

} // namespace
