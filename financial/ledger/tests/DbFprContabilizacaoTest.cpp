// The financial module's accounting: transactions accounted from their accounts' tables and rules, the divergence
// check, and the regeneration of a period (deletion and generation in one transaction).
#include "financial/ledger/FprDPGerarContabilizacao.h"
#include "financial/ledger/FprDPGerarIntegracaoContabil.h"
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/data/ClientDataSet.h"
#include "framework/finance/ConferenciaLctoContabil.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/ui/ExibirModalQt.h"
#include "framework/ui/FrmProcesso.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <functional>

namespace
{

// Runs the accounting processes by their registered names against a test database and compares the
// entry, link and report rows they leave with expected text. The set-up stores two payments of
// March 2024 and the rules that account them. Regenerar runs the generation over that month and
// keeps the outcome in FResultado, while Partidas and Arvore turn entries and messages into
// strings that can be compared. Several tests generate first and then alter rules, links or
// entries by SQL, so the order of their steps matters: each count builds on what the step before
// it left.
class DbFprContabilizacaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal assertion or a skip inside the base set-up only leaves that function, so control
        // comes back here. Without this check the inserts below would run on a fixture that was
        // never prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Estrutura = "9.9.99.999",
                  .Contas = {{10, "1.1.01.001", 2, 1, "Caixa"}, {20, "2.1.01.001", 2, 0, "Fornecedores"}},
                  .Escritorios = {{1, "Um"}},
                  .Contabiliza = true});
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA) values (1, '1')");
        Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Pagamentos', 52), (2, "
            "'Caixa', 52)");
        // Both rules of table 1 use the same value expression, which keeps the two sides equal.
        // Payment 1 gives 150.00 - 10.00 = 140.00 as a debit to 2100 (nature 1) and a credit to
        // 1100 (nature -1); payment 2 has no discount and gives 80.00 twice.
        Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
            "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 2100, 0, 'Pgto [HistFin] [NumNF]', "
            "'VALOR-DESCONTO'), (1, 2, 0, -1, 1100, 0, 'Pgto [HistFin]', 'VALOR-DESCONTO')");
        // Account 20 is tied to table 1 and its two rules, account 10 to table 2, which has no
        // rules. The cash line of a payment therefore adds no entries, and each payment comes to
        // two. The 4 entries the tests keep counting are these two payments times two sides; a
        // rule added to table 2 would change that number throughout.
        Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (20, 1, 1), (10, 1, 2)");
        Pagamento(1, QDate(2024, 3, 5), "150.00", "10.00");
        Pagamento(2, QDate(2024, 3, 20), "80.00", "0.00");
    }
    // A payment of `valor` less `desconto` from the cash account to the supplier account.
    static void Pagamento(int acerto, const QDate &data, const char *valor, const char *desconto)
    {
        // The transaction holds the gross value. The discount is stored on the supplier's line
        // alone, further down, and it is from there that the rules have to take it.
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO, "
            "ORIGEMDADO) values (1, ?, ?, 1, 2, ?, 2)",
            {acerto, data, Decimal::Parse(S(valor)).ToVariant()});
        // Cash codes are derived from the transaction's code so that they don't clash: transaction
        // 1 gets 11 for the supplier line and 12 for the cash line, transaction 2 gets 21 and 22.
        // A test that adds lines by hand has to stay clear of these.
        int caixa = acerto * 10;
        for (const auto &[conta, tipo] : {std::pair{20, 1}, std::pair{10, -1}}) {
            ++caixa;
            Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, "
                "ORIGEMLCTOCAIXA, "
                "HISTORICOCAIXA, VALORCAIXA) values (1, ?, ?, ?, ?, 1, 'NF 12', ?)",
                {caixa, data, tipo, conta, Decimal::Parse(S(valor)).ToVariant()});
            Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, "
                "VALORCAIXA, "
                "VALORDESCONTO, ORIGEMCAIXA) values (1, ?, ?, ?, ?, ?, ?, 1)",
                {acerto, caixa, conta, tipo, Decimal::Parse(S(valor)).ToVariant(),
                 Decimal::Parse(S(conta == 20 ? desconto : "0")).ToVariant()});
        }
    }
    // Runs the generation for office 1 over the whole of March 2024. `gerar` is a list of kinds
    // separated by semicolons, and `deletar` is "1" to replace what exists or "0" to keep it. The
    // process is created anew for each call and returned, because its message tree and its split
    // of the kinds are read from the instance after the run.
    std::unique_ptr<TnDMPowerParam> Regenerar(const char *gerar, const char *deletar)
    {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarIntegracaoContabil"));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsInteger(1);
        p->Param(S("pDataInicial")).SetAsDate(QDate(2024, 3, 1));
        p->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
        p->Param(S("pGerar")).SetAsString(S(gerar));
        p->Param(S("pDeletar")).SetAsString(S(deletar));
        FResultado = nExecutarProcesso(*p, {.Interativo = false});
        return p;
    }
    // Puts the node's type before its text, as in "4:Total de transações para ajustar: 2", so one
    // string comparison checks both the kind of message and its wording.
    static QStringList Arvore(const TnDMPowerParam &p)
    {
        QStringList r;
        for (const TnMsgTreeNode *n : p.GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // "D 2100 140.00 Pgto NF 12" per side of the transaction's entries, sorted.
    static QStringList Partidas(int acerto)
    {
        // The one-argument Partidas declared here hides the base class's function of the same
        // name, so the call has to be qualified.
        return KalvoFinanceiroTest::Partidas("FPRACERTOCTB", "CODIGOACERTO", acerto);
    }
    // Outcome of the latest Regenerar. The next call overwrites it, so it has to be checked before
    // generating again.
    TnResultadoExecucao FResultado;
};

// Takes the same period through three runs: a first generation, a second one that must add
// nothing, and a replacement. The count is 4 after each of them, so the count alone can't tell a
// kept entry from a remade one.
TEST_F(DbFprContabilizacaoTest, PaymentsAreAccountedFromTheirAccountsRulesAndRegeneratedInOneRun)
{
    auto p = Regenerar("3", "0");
    ASSERT_EQ(FResultado.Status, TnStatusExecucao::Concluido) << FResultado.Mensagem.toStdString();
    EXPECT_EQ(Partidas(1), (QStringList{S("C 1100 140.00 Pgto NF 12"), S("D 2100 140.00 Pgto NF 12")}));
    EXPECT_EQ(Partidas(2), (QStringList{S("C 1100 80.00 Pgto NF 12"), S("D 2100 80.00 Pgto NF 12")}));
    EXPECT_EQ(FprQtdDocumentosDivergentes(3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)), 0);

    // Again without replacing: what is accounted stays as it is.
    Regenerar("3", "0");
    EXPECT_EQ(Contar("FPRLCTOCTB"), 4);
    // Replacing: the period's entries are deleted and made again, in the same run.
    const QVariant antes = Valor("FPRLCTOCTB", "max(FPRCHAVELCTOCTB)");
    // Marks the stored entries. An entry that survived the replacement would still carry this
    // text, and the count of 'anterior' below would not be 0.
    Sql("update FPRLCTOCTB set COMPLHISTCTB = 'anterior'");
    Regenerar("3", "1");
    ASSERT_EQ(FResultado.Status, TnStatusExecucao::Concluido) << FResultado.Mensagem.toStdString();
    EXPECT_EQ(Contar("FPRLCTOCTB"), 4);
    EXPECT_EQ(Contar("FPRLCTOCTB", "COMPLHISTCTB = 'anterior'"), 0);
    // The links are replaced along with the entries. Had the old ones stayed, there would be 8
    // here.
    EXPECT_EQ(Contar("FPRACERTOCTB"), 4);
    (void)antes;
}

// Interest paid on a supplier line goes to the interest account as a calculated line of its own: that line's
// rules account it, and a rule VALOR+JURO of the supplier account takes the interest only while no such line
// exists.
TEST_F(DbFprContabilizacaoTest, InterestOnItsOwnCalculatedLineIsNotCountedTwice)
{
    Conta(30, "2.1.01.002", 2, 0, "Juros pagos");
    Conta(40, "2.1.01.003", 2, 0, "Fornecedor com juros");
    Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (3, 'Fornecedor', 52), (4, "
        "'Juros', 52)");
    // Table 3 takes VALOR+JURO on both sides and table 4 takes VALOR, so either way of booking the
    // interest balances. With the interest line: 100.00 from the supplier's line and 5.00 from the
    // interest line. Without it: 100.00 + 5.00 = 105.00 from the supplier's line. Counting the
    // interest twice would show up as 105.00 and 5.00 together.
    Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
        "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (3, 1, 0, 1, 2100, 0, 'F', 'VALOR+JURO'), (3, 2, 0, -1, "
        "1100, 0, 'F', 'VALOR+JURO'), (4, 1, 0, 1, 3300, 0, 'J', 'VALOR'), (4, 2, 0, -1, 1100, 0, 'J', 'VALOR')");
    Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (40, 1, 3), (30, 1, 4)");
    const struct {
        bool linhaDeJuro;
        QStringList partidas;
    } casos[] = {
        {true, {S("C 1100 100.00 F"), S("C 1100 5.00 J"), S("D 2100 100.00 F"), S("D 3300 5.00 J")}},
        {false, {S("C 1100 105.00 F"), S("D 2100 105.00 F")}},
    };
    // Transactions 1 and 2 belong to the set-up, so the two cases use 3 and 4. What the first case
    // generated stays in place during the second, as neither run replaces.
    int acerto = 3;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhaDeJuro ? "interest on its own line" : "interest on the supplier line only");
        const QDate data(2024, 3, 25);
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
            "VALORACERTO, ORIGEMDADO) values (1, ?, ?, 1, 2, 105.00, 2)",
            {acerto, data});
        // Lines: the supplier's 100 with 5 of interest, the interest line of 5 (when booked), the cash's 105.
        const struct {
            int caixa, conta, tipo;
            const char *valor, *juro;
            QVariant origem, calculo;
        } linhas[] = {{acerto * 10 + 1, 40, 1, "100.00", "5.00", QVariant(), QVariant()},
                      {acerto * 10 + 2, 30, 1, "5.00", "0.00", acerto * 10 + 1, 1},
                      {acerto * 10 + 3, 10, -1, "105.00", "0.00", QVariant(), QVariant()}};
        for (const auto &l : linhas) {
            // Only the separate interest line is left out. The supplier's line still carries its
            // 5.00 of interest and the cash line its 105.00, so the cases differ in nothing but
            // where the interest is booked.
            if (!c.linhaDeJuro && l.conta == 30)
                continue;
            Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, "
                "ORIGEMLCTOCAIXA, HISTORICOCAIXA, VALORCAIXA) values (1, ?, ?, ?, ?, 1, '', ?)",
                {l.caixa, data, l.tipo, l.conta, Decimal::Parse(S(l.valor)).ToVariant()});
            Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, "
                "VALORCAIXA, VALORJURO, ORIGEMCAIXA, CODIGOCAIXAORIGEM, TIPOCALCULO) values (1, ?, ?, ?, ?, ?, ?, 1, "
                "?, "
                "?)",
                {acerto, l.caixa, l.conta, l.tipo, Decimal::Parse(S(l.valor)).ToVariant(),
                 Decimal::Parse(S(l.juro)).ToVariant(), l.origem, l.calculo});
        }
        Regenerar("3", "0");
        ASSERT_EQ(FResultado.Status, TnStatusExecucao::Concluido) << FResultado.Mensagem.toStdString();
        EXPECT_EQ(Partidas(acerto), c.partidas);
        ++acerto;
    }
}

// Contrasts two ways for a replacement to go wrong. A document that can't be accounted is left out
// while the run's deletion stands; a generation that stops brings back everything the run had
// deleted.
TEST_F(DbFprContabilizacaoTest, AFailedRegenerationKeepsTheEarlierData)
{
    Regenerar("3", "0");
    ASSERT_EQ(Contar("FPRLCTOCTB"), 4);
    // A rule without an account for one of the transactions leaves that one out, with the reason.
    Sql("update TABELACTBREGRA set CONTACTB = null where CODIGOREGRA = 2");
    // Both payments use the rule that has just lost its account, so both are left out and the
    // count falls to 0. The debit of rule 1 isn't kept by itself either: a document is accounted
    // whole or not at all.
    Regenerar("3", "1");
    EXPECT_EQ(Contar("FPRLCTOCTB"), 0);
    // Puts the rule back and generates again, so that the second half starts with 4 entries to
    // lose.
    Sql("update TABELACTBREGRA set CONTACTB = 1100 where CODIGOREGRA = 2");
    Regenerar("3", "0");
    ASSERT_EQ(Contar("FPRLCTOCTB"), 4);

    // Billing invoices with an office that does not account: the billing generation stops, so the
    // replacement is undone whole and the earlier data stays.
    Sql("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, FPRCHAVELCTOCTB) select CODIGOESCRIT, 'A', 1, "
        "FPRCHAVELCTOCTB from FPRLCTOCTB where FPRCHAVELCTOCTB in (select FPRCHAVELCTOCTB from FPRACERTOCTB where "
        "CODIGOACERTO = 1)");
    Sql("update CFGESCRITORIO set CONTABILIZA = '0'");
    // Kind 3 could be replaced by itself, but it shares the run with kind 5, which stops. The 4
    // entries and the 2 invoice links checked below show that the deletions of both kinds were
    // undone. The two links are those made above from the debit and the credit of transaction 1.
    auto p = Regenerar("3;5", "1");
    EXPECT_NE(FResultado.Status, TnStatusExecucao::Concluido);
    EXPECT_TRUE(FResultado.Mensagem.contains(S("Verifique o campo contabilizar"))) << FResultado.Mensagem.toStdString();
    EXPECT_EQ(Contar("FPRLCTOCTB"), 4);
    EXPECT_EQ(Contar("SERVICONOTACTB"), 2);
}

// Checks how the chosen kinds are divided between GerarFin, a string with a numbering of its own,
// and GerarFpr, a list that keeps the kind's number. Kind 5 comes out as "0" in the first, and 0
// and 2 come out as "1;2", while 3 goes to the second unchanged.
TEST_F(DbFprContabilizacaoTest, TheKindsAreSplitBetweenTheTwoRoutes)
{
    // With accounting of sales turned off, kind 6 is refused. It is listed twice in "6;1;6", and
    // two error lines are expected: repeated kinds aren't merged before the check.
    Sql("insert into FPRCFGVENDA (CODIGOESCRIT, CONTABILIZA) values (1, 0)");
    const struct {
        const char *gerar;
        int contabiliza;
        const char *fin;
        QList<int> fpr;
        int erros;
    } casos[] = {
        {"5", 1, "0", {}, 0},   {"0;2;3", 1, "1;2", {3}, 0}, {"2;4", 2, "", {4}, 0},
        {"4;2", 2, "", {4}, 0}, {"6;1;6", 1, "", {1}, 2},    {"0;5", 0, "", {}, 1},
    };
    for (const auto &c : casos) {
        // The setting has to be stored before the run, since it decides the route. With 1, kind 2
        // goes to the first route; with 2, as in "2;4", it is dropped without an error and 4 goes
        // through.
        Sql("update FPRCFGFINANCEIRO set CONTABILIZA = ?", {c.contabiliza});
        auto p = Regenerar(c.gerar, "0");
        // The cast is unchecked and relies on Regenerar creating exactly this class. `p` has to
        // stay alive as long as `r` is used.
        auto &r = static_cast<TnFprDPGerarIntegracaoContabil &>(*p);
        EXPECT_EQ(r.GerarFin(), S(c.fin)) << c.gerar;
        EXPECT_EQ(r.GerarFpr(), c.fpr) << c.gerar;
        int erros = 0;
        for (const QString &l : Arvore(*p))
            erros += l.startsWith(S("0:Módulo")) ? 1 : 0;
        EXPECT_EQ(erros, c.erros) << c.gerar << " " << Arvore(*p).join(S("|")).toStdString();
    }
}

// Breaks one document after a clean generation and follows it through the divergence count, the
// question, the report and the integration. Transaction 2 keeps its debit of 80.00 and loses its
// credit; transaction 1 stays balanced and serves as the counterexample.
TEST_F(DbFprContabilizacaoTest, UnbalancedEntriesAreFoundBeforeAnotherGeneration)
{
    Regenerar("3", "0");
    EXPECT_EQ(FprQtdDocumentosDivergentes(3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)), 0);
    // A document with no credit counts, whatever its debit.
    Sql("delete from FPRLCTOCTB where CONTACTBCRED is not null and FPRCHAVELCTOCTB in (select FPRCHAVELCTOCTB from "
        "FPRACERTOCTB where CODIGOACERTO = 2)");
    EXPECT_EQ(FprQtdDocumentosDivergentes(3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)), 1);
    // Transaction 2 is dated 20 March, so a period starting on the 21st leaves it out.
    EXPECT_EQ(FprQtdDocumentosDivergentes(3, 1, QDate(2024, 3, 21), QDate(2024, 3, 31)), 0) << "outside the period";
    EXPECT_EQ(FprQtdDocumentosDivergentes(2, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)), 0) << "another purpose";

    const auto gerar = [&](const char *resposta) {
        auto g = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarContabilizacao"));
        g->Configurar();
        g->Param(S("pCodigoEscrit")).SetAsInteger(1);
        g->Param(S("pDataInicial")).SetAsDate(QDate(2024, 3, 1));
        g->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
        g->Param(S("pTipoCtb")).SetAsString(S("2"));
        g->Param(S("pGerar")).SetAsString(S("3"));
        // The answer is queued before the run, because the question comes up in the middle of it.
        Dialogs().Responder(S(resposta));
        return nExecutarProcesso(*g, {.Interativo = false});
    };
    // The reports go through one shared instance. Emptying it first makes sure that the request
    // read below comes from this run and not from an earlier one.
    TnRelatorios::Instance().Limpar();
    EXPECT_EQ(gerar("Sim").Status, TnStatusExecucao::Abortado);
    EXPECT_TRUE(Dialogs().Textos().contains(
        S("Pagamento - Existe divergência entre valores de débito e crédito, deseja verificar?")));
    // "Sim" opens the divergence report of the chosen kinds, with only the documents that differ.
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->parametros.value(S("pTipo")).toString(), S("3"));
    EXPECT_EQ(pedido->parametros.value(S("pSomenteDiferenca")).toString(), S("1"));
    EXPECT_EQ(pedido->parametros.value(S("pDataInicial")).toString(), S("01/03/2024"));
    const QList<TnTotaisDocumentoCtb> divergentes =
        FprTotaisDocumentosCtb(3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    ASSERT_EQ(divergentes.size(), 1);
    EXPECT_EQ(divergentes[0].Documento, S("2"));
    EXPECT_EQ(divergentes[0].Debito, Decimal(80));
    EXPECT_TRUE(divergentes[0].Credito.IsZero());
    const QString html =
        nConferenciaLctoContabil::Documento(1, QDate(2024, 3, 1), QDate(2024, 3, 31), {3}, true).Html();
    // Matching the whole cell keeps a 2 or a 1 inside a date or an amount from counting as a
    // document number.
    EXPECT_TRUE(html.contains(S("<td>2</td>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(S("<td>1</td>"))) << "a balanced document is left out";
    EXPECT_EQ(FprTotaisDocumentosCtb(3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31), false).size(), 2);
    // The run that ended with "Sim" wrote nothing to the integration table, so the 4 rows counted
    // after "Não" all come from the second run.
    EXPECT_EQ(Contar("LCTOCTB"), 0);
    EXPECT_EQ(gerar("Não").Status, TnStatusExecucao::Concluido);
    // Only three stored entries are left at this point, since the credit of transaction 2 was
    // deleted above, yet four rows arrive. The integration is therefore not a row-for-row copy of
    // FPRLCTOCTB.
    EXPECT_EQ(Contar("LCTOCTB", "CODIGOORIGLCTOCTB = 'FP'"), 4) << "the integration takes accounted transactions too";

    // Reversed dates are refused first.
    auto g = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarContabilizacao"));
    g->Configurar();
    g->Param(S("pCodigoEscrit")).SetAsInteger(1);
    g->Param(S("pDataInicial")).SetAsDate(QDate(2024, 4, 1));
    g->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
    g->Param(S("pTipoCtb")).SetAsString(S("2"));
    g->Param(S("pGerar")).SetAsString(S("3"));
    const TnResultadoExecucao r = nExecutarProcesso(*g, {.Interativo = false});
    EXPECT_NE(r.Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(r.Mensagem, S("A data final não pode anteceder a data inicial, verifique!"));
}

TEST_F(DbFprContabilizacaoTest, HistoryAdjustmentRemakesEachTransactionAndSharesItsComplement)
{
    // Changes the debit rule alone. Generated from the rules, a debit reads "Recebimento ref. parc
    // NF 12" and its credit still reads "Pgto NF 12"; the adjustment must bring the first text to
    // both sides.
    Sql("update TABELACTBREGRA set COMPLEMENTOHIST = 'Recebimento ref. parc [HistFin]' where CODIGOREGRA = 1");
    Regenerar("3", "0");
    ASSERT_EQ(Contar("FPRLCTOCTB"), 4);
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAjustarHistoricos"));
    p->Configurar();
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    // A refused run leaves the process usable: the same instance is given a date and run again
    // below.
    EXPECT_EQ(nExecutarProcesso(*p, {.Interativo = false}).Mensagem,
              S("Informe pelo menos um dos seguintes parâmetros: Data Inicial, Data Final ou Transação"));
    // Only a final date: every transaction with entries up to it, newest first.
    p->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
    ASSERT_EQ(nExecutarProcesso(*p, {.Interativo = false}).Status, TnStatusExecucao::Concluido);
    ASSERT_EQ(p->GradesDeclaradas().size(), 1u);
    // Refers to the grid's data set inside `p`. The checks to the end of the test read this same
    // object, so each button press has to show its effect in it.
    TnClientDataSet &grade = *p->GradesDeclaradas()[0].DataSet;
    const auto acerto = [&](int linha) { return grade.ValueAt(linha, grade.FieldIndex(S("CODIGOACERTO"))).toInt(); };
    // The window's buttons, by their captions.
    const auto pressionar = [&](const char *caption) {
        for (const TnpqBotaoDef &b : p->BotoesDeclarados())
            if (b.Caption == S(caption))
                return p->ExecutarAcao(b.OnClick, {.Interativo = false}).Status == TnStatusExecucao::Concluido;
        ADD_FAILURE() << "no button " << caption;
        return false;
    };
    ASSERT_EQ(grade.RecordCount(), 2);
    // Transaction 2 is dated 20 March and transaction 1 is dated 5 March, so 2 takes the first
    // row.
    EXPECT_EQ(acerto(0), 2);
    EXPECT_EQ(Arvore(*p), QStringList{S("4:Total de transações para ajustar: 2")});

    // Transaction 2's rules cannot account it any more: it fails the first step and stays listed.
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO) values (30, 2, '2.1.01.002', 'Outra', 1, 0, '0')");
    // Account 30 has no table linked to it, and the table of the cash account has no rules, so
    // nothing is left that could account transaction 2.
    Sql("update FPRACERTOCX set CODIGOCONTA = 30 where CODIGOACERTO = 2 and CODIGOCONTA = 20");
    EXPECT_TRUE(pressionar("Ajustar todas as transações da lista"));
    const QStringList arvore = Arvore(*p);
    EXPECT_EQ(arvore.first(), S("0:1 transações apresentaram problemas ao refazer a contabilização"));
    EXPECT_TRUE(arvore.contains(S("5:1 transações tiveram os dados do histórico ajustados com sucesso")))
        << arvore.join(S("|")).toStdString();
    EXPECT_EQ(Partidas(1), (QStringList{S("C 1100 140.00 Recebimento ref. parc NF 12"),
                                        S("D 2100 140.00 Recebimento ref. parc NF 12")}));
    EXPECT_EQ(Partidas(2).size(), 2) << "a failed regeneration keeps the earlier entries";
    // An adjusted transaction leaves the list, a failed one stays so that it can be tried again or
    // discarded.
    ASSERT_EQ(grade.RecordCount(), 1);
    EXPECT_EQ(acerto(0), 2);

    // Discarding the selected rows asks first; a row is selected by typing "Sim" into its cell.
    grade.First();
    grade.Edit();
    grade.FieldByName(S("SELECIONAR"))->SetAsInteger(1);
    grade.Post();
    EXPECT_EQ(p->GradesDeclaradas()[0].CorLinha(0), 0x90EE90) << "a selected row is green";
    Dialogs().Responder(S("Não"));
    // Answering "Não" still counts as a completed action. It is the row count that tells the two
    // answers apart.
    EXPECT_TRUE(pressionar("Descartar Transações"));
    EXPECT_EQ(grade.RecordCount(), 1);
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(pressionar("Descartar Transações"));
    EXPECT_EQ(grade.RecordCount(), 0);
}

// Every window the application shows, as it is shown.
class TnObservarJanelas : public QObject
{
  public:
    // The callback is stored before the filter is installed, so an event can't reach an empty
    // function. Installed on the application object, the filter sees the events of all objects in
    // the GUI thread.
    explicit TnObservarJanelas(std::function<void(QWidget &)> aoMostrar) : FAoMostrar(std::move(aoMostrar))
    {
        qApp->installEventFilter(this);
    }
    // Takes the filter off before the callback is destroyed. The callback refers to locals of the
    // test, which must not be reached once they are gone.
    ~TnObservarJanelas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // Objects that aren't widgets, such as QWindow, receive Show events as well, so the type
        // check is what makes the cast below valid.
        if (event->type() == QEvent::Show && obj->isWidgetType())
            FAoMostrar(*static_cast<QWidget *>(obj));
        // Returning true would swallow the event and the widget would not get its own Show
        // handling.
        return false;
    }

  private:
    std::function<void(QWidget &)> FAoMostrar;
};

// Makes the same adjustment twice, first with no way to show windows and then with the Qt
// presenter installed, and records each entries window at the moment it appears.
TEST_F(DbFprContabilizacaoTest, EachHistoryAdjustmentShowsTheEntriesWindowWhileItRunsAndClosesIt)
{
    Sql("update TABELACTBREGRA set COMPLEMENTOHIST = 'Recebimento ref. parc [HistFin]' where CODIGOREGRA = 1");
    Regenerar("3", "0");
    ASSERT_EQ(Contar("FPRLCTOCTB"), 4);
    // The accounting-entry windows on screen, by their module's instance.
    const auto abertas = [] {
        QStringList r;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TnFrmPowerParam *>(w);
                f && f->isVisible() && f->Processo() && f->Processo()->ClassName() == S("TnFprDMFPRLCTOCTB"))
                r << f->Processo()->InstanceName();
        return r;
    };
    // Each one as it is shown, with how many of them are on screen then and how many entries it lists.
    QStringList mostradas;
    // Declared after `abertas` and `mostradas`, which its callback uses by reference, so it is
    // destroyed before them. The recorded count includes the window being shown, and -1 would
    // stand for a module that has no grid.
    TnObservarJanelas observar([&](QWidget &w) {
        auto *f = qobject_cast<TnFrmPowerParam *>(&w);
        if (!f || !f->Processo() || f->Processo()->ClassName() != S("TnFprDMFPRLCTOCTB"))
            return;
        auto *ctb = qobject_cast<TnDMPowerParamGrid *>(f->Processo());
        mostradas << S("%1 %2 %3")
                         .arg(f->Processo()->InstanceName())
                         .arg(abertas().size())
                         .arg(ctb ? ctb->nClientDataSet().RecordCount() : -1);
    });
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAjustarHistoricos"));
    p->Configurar();
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
    // Runs the process first, because that is what fills the list the button works on. An
    // assertion that fails in here leaves the lambda and not the test.
    const auto ajustarTodas = [&] {
        ASSERT_EQ(nExecutarProcesso(*p, {.Interativo = false}).Status, TnStatusExecucao::Concluido);
        for (const TnpqBotaoDef &b : p->BotoesDeclarados())
            if (b.Caption == S("Ajustar todas as transações da lista")) {
                ASSERT_EQ(p->ExecutarAcao(b.OnClick, {.Interativo = false}).Status, TnStatusExecucao::Concluido);
            }
    };

    // A run that cannot show windows adjusts without any.
    ajustarTodas();
    EXPECT_EQ(mostradas.join(S("|")).toStdString(), "");
    EXPECT_EQ(Partidas(2), (QStringList{S("C 1100 80.00 Recebimento ref. parc NF 12"),
                                        S("D 2100 80.00 Recebimento ref. parc NF 12")}));

    // With windows: one per step of each transaction, alone on screen and listing its entries; a step that fails
    // (transaction 2 cannot be accounted any more) closes its window too.
    struct TnRestaurar {
        // Takes the current presenter out and puts it back on leaving the test, also when an
        // assertion ends it early. It has to exist before the Qt presenter is installed below; in
        // the reverse order it would remove that one and restore it at the end.
        TnExibirSemEsperar antes = nSetExibirSemEsperar(nullptr);
        ~TnRestaurar() { nSetExibirSemEsperar(std::move(antes)); }
    } restaurar;
    nInstalarExibirSemEsperarQt();
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO) values (30, 2, '2.1.01.002', 'Outra', 1, 0, '0')");
    Sql("update FPRACERTOCX set CODIGOCONTA = 30 where CODIGOACERTO = 2 and CODIGOCONTA = 20");
    ajustarTodas();
    // Each item is the instance name, the number of entries windows on screen and the entries
    // listed. Transaction 2 appears once, since it fails its first step, and still lists its 2
    // earlier entries. Transaction 1 goes through both steps and appears twice, alone on screen
    // each time.
    EXPECT_EQ(mostradas.join(S("|")).toStdString(), "FprAcerto1_2 1 2|FprAcerto1_1 1 2|FprAcerto1_1 1 2");
    EXPECT_EQ(abertas().join(S("|")).toStdString(), "");
    EXPECT_EQ(Arvore(*p).first(), S("0:1 transações apresentaram problemas ao refazer a contabilização"));
}

// Puts the two payments and one invoice into the same export. The invoice doesn't use the rules of
// the set-up: its service is tied to the table with account 3000 and its cash box to the table
// with account 4000.
TEST_F(DbFprContabilizacaoTest, TheExportFileHoldsTransactionsAndInvoicesTogether)
{
    Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF, "
        "PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) values (10, 'Honorários', 0, 1, '0', '0', '0', "
        "'0', '0', '0', '0', 1)");
    Sql("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, 4000, 2, "
        "'1.2', 'Caixa')");
    Sql("insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, "
        "CONTACTB) values (1, 1, 'Receita', 0, 'NF [NUMNOT] ', 3000), (1, 2, 'Caixa', 0, 'Caixa ', 4000)");
    Sql("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO) "
        "values (1, 10, 1, 1)");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (4, 'Caixa')");
    Sql("insert into TABELACTBFINCAIXACONTA (CODIGOESCRIT, CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, CODIGOTABCTBFINCRED) "
        "values (1, 4, 2, 2)");
    Pessoa(100, "Ana");
    Sql("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORLIQUIDO, "
        "CODIGOCAIXACONTA) values (1, 'A', 7, 100, ?, ?, 1, '0', '0', 1, ?, 1, 300, 4)",
        {QDate(2024, 3, 8), QDate(2024, 3, 8), QDateTime(QDate(2024, 3, 8), QTime(8, 0))});
    Sql("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 7, 1, 10, 1, 300, 300)");
    const QString arquivo = TempPath() + S("/ctb.txt");
    auto g = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarContabilizacao"));
    g->Configurar();
    g->Param(S("pCodigoEscrit")).SetAsInteger(1);
    g->Param(S("pDataInicial")).SetAsDate(QDate(2024, 3, 1));
    g->Param(S("pDataFinal")).SetAsDate(QDate(2024, 3, 31));
    g->Param(S("pTipoCtb")).SetAsString(S("1"));
    // Runs the parameter's change step explicitly, before the target file and the remaining
    // parameters are set, so that nothing it does can overwrite the values given afterwards.
    g->npqPowerParam().ExecutarParamChange(g->Param(S("pTipoCtb")));
    g->Param(S("pArquivoDestino")).SetAsString(arquivo);
    g->Param(S("pGerarInscFederal")).SetAsString(S("0"));
    g->Param(S("pGerar")).SetAsString(S("3;5"));
    const TnResultadoExecucao r = nExecutarProcesso(*g, {.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
        << r.Mensagem.toStdString() << Arvore(*g).join(S("|")).toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(S("\r\n"), Qt::SkipEmptyParts);
    // Two lines for each of the two payments and two for the invoice. The last line break leaves
    // an empty piece, which the split drops.
    EXPECT_EQ(linhas.size(), 6) << linhas.join(S("|")).toStdString();
    // The fields run debit, credit, value. Account 3000 stands right before 300,00 and is thus the
    // credit, while 2100 in the next check is followed by an empty credit field and is thus the
    // debit.
    EXPECT_EQ(linhas.filter(S(";3000;300,00;")).size(), 1) << "the invoice's revenue";
    EXPECT_EQ(linhas.filter(S(";2100;;140,00;")).size(), 1) << "a payment's debit";
    EXPECT_FALSE(QFile::exists(arquivo + S(".faturamento")));
    EXPECT_EQ(Contar("FPRLCTOCTB"), 0) << "an export writes no entries";
}

} // namespace
