// The reconciliation registers: bank descriptions, rules and what each rule covers.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"

namespace
{

// Drives the reconciliation registers through their data modules, posting records as a user would
// and checking either the refusal text or the rows left in the database. The fixture seeds
// accounts and histories, and each test then stores rules and links on top of them. Codes are
// never typed for new rules or descriptions: they are numbered from 1 in the order they are
// posted, so the literal codes in the tests depend on that order. A rule's module stays open in
// the caller's pointer, which lets a test go on editing the same record.
class DbFprConciliacaoCadastrosTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be checked here before seeding a database that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Account 1 is synthetic (type 1) and account 2 analytic (type 2), one for each outcome of
        // the counterpart check.
        Conta(1, "1", 1);
        Conta(2, "1.1", 2, 0, "Tarifas bancárias");
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (7, 'Tarifa bancária'), (8, 'Depósito')");
        // Only history 8 is configured for reconciliation; 7 stays out so that linking it can be
        // refused.
        Sql("insert into FPRCBDEFINICAO (CODIGOHISTCTB) values (8)");
    }
    // A rule typed through the entity; "" when stored, else the refusal.
    QString Regra(std::unique_ptr<TnDMClientDataSet> &dm, int tipo, const QVariant &conta, const char *cheque = "0")
    {
        // Assigning here releases the module of an earlier call. After a refusal the unposted
        // record stays in `dm`, so the caller can complete it and post again.
        dm = Abrir("TnFprDMFPRCBCOMPLEMENTO");
        dm->nClientDataSet()->Append();
        dm->Campo(S("TIPOCONCILIACAO"))->SetAsInteger(tipo);
        // Only kind 2 carries a history, complement and counterpart account. History 7 is accepted
        // here although it is not configured for reconciliation: that condition applies to links,
        // not to the rule's own history.
        if (tipo == 2) {
            dm->Campo(S("CODIGOHISTCTB"))->SetAsInteger(7);
            dm->Campo(S("COMPLHISTCTB"))->SetAsString(S("Doc. [NUMDOC] [DESBAN]"));
            dm->Campo(S("CODIGOCONTACPART"))->SetValue(conta);
        }
        dm->Campo(S("TIPOCHEQUE"))->SetAsString(S(cheque));
        return Falha([&] { dm->nClientDataSet()->Post(); });
    }
    QString LigacaoCaixa(int regra, int historico)
    {
        // The module lives for one call, so a refused link is dropped with it and cannot disturb
        // the next attempt.
        auto cx = Abrir("TnFprDMFPRCBCOMPLEMENTOCX");
        cx->nClientDataSet()->Append();
        cx->Campo(S("CODIGOCOMPLEMENTO"))->SetAsInteger(regra);
        cx->Campo(S("CODIGOHISTCTB"))->SetAsInteger(historico);
        return Falha([&] { cx->nClientDataSet()->Post(); });
    }
};

TEST_F(DbFprConciliacaoCadastrosTest, DescriptionsAreNumberedAndLinkedToARule)
{
    auto ex = Abrir("TnFprDMFPRCBEXTRATO");
    for (const char *d : {"TARIFA PACOTE SERVICOS", "JUROS SALDO DEVEDOR"}) {
        ex->nClientDataSet()->Append();
        ex->Campo(S("DESCREXTRATO"))->SetAsString(S(d));
        ex->nClientDataSet()->Post();
    }
    // The loop sets no code, so a maximum of 2 shows that the two posts were numbered 1 and 2.
    EXPECT_EQ(Valor("FPRCBEXTRATO", "max(CODIGOEXTRATO)").toInt(), 2);
    std::unique_ptr<TnDMClientDataSet> regra;
    // The first rule stored gets code 1, which the link below refers to.
    ASSERT_EQ(Regra(regra, 2, 2), QString());
    auto lig = Abrir("TnFprDMFPRCBCOMPLEMENTOEX");
    lig->nClientDataSet()->Append();
    lig->Campo(S("CODIGOCOMPLEMENTO"))->SetAsInteger(1);
    lig->Campo(S("CODIGOEXTRATO"))->SetAsInteger(1);
    EXPECT_EQ(Falha([&] { lig->nClientDataSet()->Post(); }), QString());
    EXPECT_EQ(Valor("FPRCBCOMPLEMENTOEX", "AVALIARDESCR").toInt(), 1) << "equal is the default comparison";
}

// A counterpart account must exist and be analytic.
TEST_F(DbFprConciliacaoCadastrosTest, TheCounterpartAccountMustBeAnalytic)
{
    std::unique_ptr<TnDMClientDataSet> dm;
    QString campo;
    EXPECT_EQ(Regra(dm, 2, 1), TFprMensagens::ContaAnalitica());
    EXPECT_EQ(Regra(dm, 2, 99), TFprMensagens::ContaAnalitica()) << "a missing account is not analytic";
    EXPECT_NE(Regra(dm, 2, QVariant()), QString()) << "kind 2 needs its counterpart account";
    EXPECT_EQ(Regra(dm, 2, 2), QString());
    EXPECT_EQ(Regra(dm, 1, QVariant()), QString()) << "the other kind needs no account nor history";
    // Of the five attempts three were refused, so only the last two left a row.
    EXPECT_EQ(Contar("FPRCBCOMPLEMENTO"), 2);
}

// Switching the kind away from 2 and the cheque mark to no, while editing, empty what no longer applies.
TEST_F(DbFprConciliacaoCadastrosTest, FieldsThatNoLongerApplyAreEmptied)
{
    std::unique_ptr<TnDMClientDataSet> dm;
    // Cheque mark "1" requires a status. The refused record is still being inserted, so the next
    // lines fill in the status and post that same record.
    ASSERT_EQ(Regra(dm, 2, 2, "1"), S("O campo \"Status Cheque\" deve ser preenchido."));
    dm->Campo(S("STATUSCHEQUE"))->SetAsInteger(2);
    ASSERT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), QString());

    dm->nClientDataSet()->Edit();
    // The dependent fields are emptied as soon as the kind is set, which is why they are checked
    // before any Post.
    dm->Campo(S("TIPOCONCILIACAO"))->SetAsInteger(1);
    for (const char *c : {"CODIGOHISTCTB", "COMPLHISTCTB", "CODIGOCONTACPART"})
        EXPECT_TRUE(dm->Campo(S(c))->IsNull()) << c;
    dm->Campo(S("TIPOCHEQUE"))->SetAsString(S("0"));
    EXPECT_TRUE(dm->Campo(S("STATUSCHEQUE"))->IsNull());
    ASSERT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), QString());
    // These read the table rather than the record being edited, proving that the emptied fields
    // were stored as null. The test has a single rule, so no filter is needed.
    EXPECT_TRUE(Valor("FPRCBCOMPLEMENTO", "CODIGOCONTACPART").isNull());
    EXPECT_TRUE(Valor("FPRCBCOMPLEMENTO", "STATUSCHEQUE").isNull());
    EXPECT_EQ(Valor("FPRCBCOMPLEMENTO", "TIPOCONCILIACAO").toInt(), 1);
}

// A rule that makes cash entries covers no cash histories: neither may one be linked to it, nor may a rule with
// links become one; and only histories configured for reconciliation are linked.
TEST_F(DbFprConciliacaoCadastrosTest, CashHistoryLinksFollowTheRuleKind)
{
    std::unique_ptr<TnDMClientDataSet> geraCaixa, concilia;
    // Posting order fixes the codes used below: `geraCaixa` is rule 1 and `concilia` rule 2.
    ASSERT_EQ(Regra(geraCaixa, 2, 2), QString());
    ASSERT_EQ(Regra(concilia, 1, QVariant()), QString());
    // Each refusal has one possible cause: rule 1 with the configured history 8 fails on the
    // rule's kind, rule 2 with history 7 fails on the history.
    EXPECT_EQ(LigacaoCaixa(1, 8), TFprMensagens::TipoLancamentoNaoPossuiCaixa());
    EXPECT_EQ(LigacaoCaixa(2, 7), TFprMensagens::HistoricoNaoConfiguradoConciliacao());
    EXPECT_TRUE(TFprMensagens::HistoricoNaoConfiguradoConciliacao().contains(QLatin1Char('\n')));
    EXPECT_EQ(LigacaoCaixa(2, 8), QString());
    EXPECT_EQ(Contar("FPRCBCOMPLEMENTOCX"), 1);

    // The account and history given are valid for kind 2, so the link stored above is the only
    // reason left to refuse the change.
    concilia->nClientDataSet()->Edit();
    concilia->Campo(S("TIPOCONCILIACAO"))->SetAsInteger(2);
    concilia->Campo(S("CODIGOHISTCTB"))->SetAsInteger(7);
    concilia->Campo(S("CODIGOCONTACPART"))->SetAsInteger(2);
    EXPECT_EQ(Falha([&] { concilia->nClientDataSet()->Post(); }),
              TFprMensagens::TipoLancamentoNaoDevePossuirItensCaixa());
    // Cancel discards the refused edit, so the second attempt starts again from the stored kind 1.
    concilia->nClientDataSet()->Cancel();
    // The links go by SQL while the rule's module stays open; the same edit then passes, so the
    // check has to see the table as it is at Post.
    Sql("delete from FPRCBCOMPLEMENTOCX");
    concilia->nClientDataSet()->Edit();
    concilia->Campo(S("TIPOCONCILIACAO"))->SetAsInteger(2);
    concilia->Campo(S("CODIGOHISTCTB"))->SetAsInteger(7);
    concilia->Campo(S("CODIGOCONTACPART"))->SetAsInteger(2);
    EXPECT_EQ(Falha([&] { concilia->nClientDataSet()->Post(); }), QString());
}

} // namespace
