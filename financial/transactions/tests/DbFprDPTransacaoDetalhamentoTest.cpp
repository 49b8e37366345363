// The account-line detail of the transaction editor: typed by keyboard from the editor's F6, its charges back on
// the line and in the saved transaction; its refusals; and lines in another currency taking the quote of the
// operation date.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Mensagens.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/TextoPdf.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <optional>

namespace
{

// Fixture and tests that drive the transaction editor through its parameters, its windows and
// simulated keys, then check the shared TTransacao instance and the database rows. SetUp lays down
// accounts, two currencies and one quote; Editor opens a transaction, and the helpers below it
// insert payables or read values back. The editor, the dialogs it opens and the test work on the
// same TTransacao, so lines changed in a dialog are checked through GetInstance. Tests that save
// reload the transaction by its code or clear the instance before going on.
class DbFprDPTransacaoDetalhamentoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below need its database. A fatal
        // failure or a skip raised in there ends only the base method, so it has to be tested here
        // before going on; otherwise the SQL would run against a fixture that was not set up.
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceita, kDespesa, {30, "1.2", 2, 5, "Caixa em dólar"}}, .Isolar = true});
        // Account 30 is the one account put in currency 2. Lines on it depend on a quote, while
        // the tests on accounts 10, 20 and 21 can use dates that have none.
        Sql("update FPRCONTA set CODIGOMOEDA = 2 where CODIGOCONTA = 30");
        Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (0, 'Real'), (2, 'Dólar')");
        // This is the single quote inserted: 2.5 for 10 March 2026. The tests rely on the
        // neighbouring days having none, so another row here would change which dates are refused.
        Sql("insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 2.5)", {QDate(2026, 3, 10)});
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento de cliente'), "
            "(2, 'Pagamento a fornecedor')");
    }
    // Opens a transaction editor of the given purpose (1 for receipts, 2 for payments in these
    // tests) on the given date for office 1. The parameters are filled before ExecutarExterno,
    // which takes them in. The caller owns the result.
    std::unique_ptr<TnDMPowerParamTab> Editor(int finalidade, const QDate &data)
    {
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        // A method that returns a value cannot use ASSERT, so a failed creation is recorded here
        // and the null pointer handed back. That is why callers check the result with ASSERT_TRUE
        // before touching it.
        EXPECT_NE(e, nullptr);
        if (!e)
            return e;
        e->Configurar();
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(finalidade);
        e->Param(S("pDataOper")).SetAsDate(data);
        e->ExecutarExterno();
        return e;
    }
    // Counts the rows of the whole table, with no condition, so it gives exact totals only because
    // each test knows which rows it wrote.
    static int Linhas(const char *t) { return nDMSQLDataSet::PegarQtdRegistro(S(t), QString(), QString()); }
    // Takes the amount with a point, as in "5.50", unlike the text typed into the dialogs, which
    // has a comma, as in "5,50". Used where a Decimal cannot be built from a whole number.
    static Decimal Dec(const char *t) { return Decimal::Parse(QString::fromUtf8(t)); }
    // Reads one column of the row that matches the condition as a Decimal. The condition should
    // single out one row, which is why the tests filter by an account, title or transaction code
    // that occurs once.
    static Decimal Coluna(const char *tabela, const char *coluna, const char *onde)
    {
        return nValor::AsDecimal(Valor(tabela, coluna, onde), S(coluna));
    }
    // Types into a parameter's editor as a user would: focus, select what is there so the new text
    // replaces it, type, then Return to finish the entry. The checks that follow a call read
    // values derived from it, such as the total or the history's description. The ASSERTs leave
    // only this helper, so the calling test still runs on after a missing or disabled editor.
    static void Digitar(TnFrmPowerParam &frm, const char *alias, const QString &texto)
    {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ASSERT_TRUE(ed->isEnabled()) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Return);
    }
    // The payable header 7 of the office (supplier 5, account 21) that the instalments belong to.
    static void CabecalhoPagar(int parcelas, const Decimal &valor)
    {
        // The instalment count and total are given by the caller so that they agree with the
        // Parcela calls that follow: two instalments of 80 and 100 go with a header of 2 and 180.
        Sql("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values (1, 7, 5, ?, 21, 0, ?, ?, "
            "?)",
            {QDate(2026, 3, 1), parcelas, QDate(2026, 3, 5), QVariant::fromValue(valor)});
    }
    // A payable instalment of the office, open for `saldo`; `origem` 2 with the charges of its negotiation.
    static void Parcela(int codigo, const Decimal &saldo, int origem = 1, const char *juro = "0",
                        const char *multa = "0", const char *desconto = "0")
    {
        // The same amount goes into the value and the balance, so the instalment starts with
        // nothing paid. It hangs on header 7 and is due on 5 March 2026; a test that needs another
        // due date updates the row afterwards.
        Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
            "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG, "
            "HISTORICOPAG, ORIGEMPAG, JUROPAG, MULTAPAG, DESCONTOPAG) values (1, 7, ?, 1, ?, ?, ?, ?, 1, 21, 5, "
            "'NF 123', 'Aluguel', ?, ?, ?, ?)",
            {codigo, QDate(2026, 3, 1), QDate(2026, 3, 5), QVariant::fromValue(saldo), QVariant::fromValue(saldo),
             origem, QVariant::fromValue(Dec(juro)), QVariant::fromValue(Dec(multa)),
             QVariant::fromValue(Dec(desconto))});
    }
};

// The clerk opens the detail of the origin line with F6, types the charges, history and complement by keyboard,
// confirms, and the line, the grids' totals and the saved transaction carry them.
TEST_F(DbFprDPTransacaoDetalhamentoTest, ChargesTypedInTheDetailReachTheLineAndTheSavedTransaction)
{
    // The data module is declared before the window built on it. Locals are destroyed in reverse
    // order, so the window goes first and does not outlive the object it was given.
    auto e = Editor(1, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    int hash = 0;
    // The method is called by name through Qt's meta-object system, so the argument types must
    // match its signature exactly. The ASSERT covers the call itself: a wrong name or type makes
    // invokeMethod return false. The new line's hash comes back in hash.
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarOrigem", Q_RETURN_ARG(int, hash), Q_ARG(int, 20),
                                          Q_ARG(QString, S("100,00"))));
    TnFrmPowerParam editor(*e);
    KalvoTeste::Mostrar(editor);
    TnGradeProcesso *origem = editor.Grade(S("grdOrigem"));
    ASSERT_NE(origem, nullptr);

    // Both variables are filled by the handler below through captured references, and are checked
    // after the dialog has closed. The counter also tells the waiting loop when to stop.
    QStringList vistos;
    int chamadas = 0;
    // Registers what happens when the editor opens a process: the handler gets the dialog's
    // window, its data module and the requested size, and its result stands for the outcome of the
    // dialog. It returns a bool, so it can use only EXPECT checks; an ASSERT in here would not
    // compile.
    MostrarProcessos([&](TnFrmPowerParam &frm, TnDMPowerParam &dp, int largura, int altura) {
        ++chamadas;
        EXPECT_EQ(dp.ClassName(), S("TnFprDPTransacaoDetalhamento"));
        EXPECT_EQ(QSize(largura, altura), QSize(950, 715));
        EXPECT_EQ(qobject_cast<QLineEdit *>(frm.Editor(S("pValorConta")))->text(), S("100,00"));
        EXPECT_FALSE(frm.Editor(S("pCodigoConta"))->isEnabled()); // the line has its account
        EXPECT_FALSE(frm.Editor(S("pValorTotal"))->isEnabled());
        EXPECT_FALSE(frm.Editor(S("pTrocoConta"))->isVisible()); // not a billing receipt
        Digitar(frm, "pHistorico", S("1"));
        // The description shows up right after the code is entered, which proves that the lookup
        // runs on the Return key and not on confirmation.
        EXPECT_EQ(qobject_cast<QLineEdit *>(frm.Editor(S("pDescrHistorico")))->text(), S("Recebimento de cliente"));
        Digitar(frm, "pComplemento", S("Juros de atraso"));
        Digitar(frm, "pJuroConta", S("5,50"));
        Digitar(frm, "pMultaConta", S("2"));
        Digitar(frm, "pTarifaConta", S("3"));
        Digitar(frm, "pDescontoConta", S("1,50"));
        // Value + interest + fine - discount; the fee stays out.
        EXPECT_EQ(qobject_cast<QLineEdit *>(frm.Editor(S("pValorTotal")))->text(), S("106,00"));
        // Pictures are saved only when the environment variable names a folder. The results of the
        // test do not depend on it.
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/transacao-detalhamento.png"));
        // Space on the focused button confirms the dialog the way the keyboard does. The messages
        // are copied out right after, because the window is not available to the test once the
        // handler returns.
        frm.BotaoExecutar()->setFocus();
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
        vistos << frm.LinhasMensagens();
        EXPECT_FALSE(frm.isVisible()) << "the dialog closes once the line took its values";
        return frm.ExecutouComSucesso();
    });
    origem->Tabela()->setFocus();
    origem->SetLinhaAtual(0);
    // The button is checked as enabled first, so that a failure to open the detail can be told
    // apart from a button that was never available for the line.
    QPushButton *detalhe = editor.BotaoProcesso(S("btnDetalhamento"));
    ASSERT_NE(detalhe, nullptr);
    ASSERT_TRUE(detalhe->isEnabled());
    // The button's key clicks it the way a button does: a moment later.
    QTest::keyClick(origem->Tabela(), Qt::Key_F6);
    // Waits up to 50 times 20 ms, about one second, letting Qt process events, and stops as soon
    // as the handler has run. A fixed pause would be slower, and no wait at all would check before
    // the click arrives.
    for (int i = 0; i < 50 && chamadas == 0; ++i)
        QTest::qWait(20);
    ASSERT_EQ(chamadas, 1);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(S("|")).toStdString();

    // The lines are read from the shared instance, not from the dialog, so these checks show that
    // confirming wrote the typed values into the model.
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_EQ(t.Origem.size(), 1u);
    const TConta &c = *t.Origem[0];
    EXPECT_EQ(c.Juro, Dec("5.50"));
    EXPECT_EQ(c.Multa, Decimal(2));
    EXPECT_EQ(c.Desconto, Dec("1.50"));
    EXPECT_EQ(c.Tarifa, Decimal(3));
    EXPECT_EQ(c.CodigoHistorico, 1);
    EXPECT_EQ(c.Observacao, S("Juros de atraso"));
    // Compared by absolute value, so the check does not hang on the sign given to the origin side.
    // 100 + 5.50 + 2 - 1.50 = 106, with the fee of 3 left out as in the dialog's total.
    EXPECT_EQ(t.TotalOrigem.Abs(), Decimal(106));
    ASSERT_NE(origem->Rodape(), nullptr);
    EXPECT_EQ(origem->Rodape()->text(), S("Total das Origens: 106,00"));

    // The destination proposes what balances the origin with its charges; the save writes them.
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                          Q_ARG(QString, QString())));
    EXPECT_EQ(t.Destino[0]->ValorConta, Decimal(106));
    // Two separate results are checked: that the execution finished and that the transaction was
    // booked. The second prints the collected messages, which tell why a save was refused.
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // Account 20 appears on one line of this transaction, so the condition picks a single row in
    // both tables. No charge accounts are set up in this test, so the row holds the full 106 and
    // the charges stand beside it in their own columns.
    const char *linha = "CODIGOCONTA = 20";
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORCAIXA", linha), Decimal(106));
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORJURO", linha), Dec("5.50"));
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORMULTA", linha), Decimal(2));
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORDESCONTO", linha), Dec("1.50"));
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORTARIFA", linha), Decimal(3));
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", linha), Decimal(106));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCAIXA", "CODIGOHISTCTB", linha), S("H")), 1);
    EXPECT_EQ(nValor::AsString(Valor("FPRCAIXA", "HISTORICOCAIXA", linha)), S("Juros de atraso"));

    // Reloaded, the line is its value and its charges apart again.
    t.Clear();
    // Clear drops the identification too, so office and code are set again before loading. The
    // code is 1 because this is the first transaction the test saves.
    t.CodigoEscrit = 1;
    t.CodigoTransacao = 1;
    ASSERT_TRUE(t.CarregarTransacao());
    const TConta &r = *t.Origem[0];
    // The stored 106 is split again on loading: 106 - 5.50 - 2 + 1.50 gives back the 100 that was
    // typed. A load that kept 106 as the value would count the charges twice.
    EXPECT_EQ(r.ValorConta, Decimal(100));
    EXPECT_EQ(r.Juro, Dec("5.50"));
    EXPECT_EQ(r.Tarifa, Decimal(3));
    EXPECT_EQ(t.TotalDiferenca, Decimal());
}

// What the detail refuses, on the parameter that is wrong; the line keeps what it had.
TEST_F(DbFprDPTransacaoDetalhamentoTest, RefusalsKeepTheLineAsItWas)
{
    // Title 1 is plain, with a balance of 80. Title 2 comes from a negotiation with interest 10,
    // fine 4 and discount 1, which become the minimums of the last three cases.
    Parcela(1, Decimal(80));
    Parcela(2, Decimal(100), 2, "10", "4", "1");
    // One refusal: the title to use, the values to enter in order, then the parameter and message
    // expected. The negotiation cases build on each other, each giving valid values for the
    // earlier checks: with interest 10 accepted, a fine of 3 is the first thing wrong. The
    // discount case leaves the discount untouched, and that too is below the minimum of 1.
    struct Caso {
        const char *nome;
        int pagar;
        QList<std::pair<const char *, const char *>> valores;
        const char *campo;
        QString mensagem;
    } casos[] = {
        {"value above the title's balance",
         1,
         {{"pValorConta", "90"}},
         "pValorConta",
         TFprMensagens::ContaMaiorQueTitulo(Decimal(80))},
        {"history that does not exist",
         1,
         {{"pHistorico", "9"}},
         "pHistorico",
         TFprMensagens::HistoricoNaoLocalizado()},
        {"interest below the negotiation",
         2,
         {{"pHistorico", "2"}, {"pJuroConta", "5"}},
         "pJuroConta",
         TFprMensagens::JurosMenorQueNegociacao(Decimal(10))},
        {"fine below the negotiation",
         2,
         {{"pHistorico", "2"}, {"pJuroConta", "10"}, {"pMultaConta", "3"}},
         "pMultaConta",
         TFprMensagens::MultaMenorQueNegociacao(Decimal(4))},
        {"discount below the negotiation",
         2,
         {{"pHistorico", "2"}, {"pJuroConta", "10"}, {"pMultaConta", "4"}},
         "pDescontoConta",
         TFprMensagens::DescontoMenorQueNegociacao(Decimal(1))},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from its own origin line of 50 on account 21, so nothing entered for
        // one case can influence the next.
        TConta &c = ModeloComOrigem(2, QDate(2026, 3, 10), 21, Decimal(50));
        // Only the title's keys are set on the line. The document and value checked below are not
        // given here, so they must come from the instalment row inserted by Parcela.
        c.Titulo.FCodigoPagarCab = 7;
        c.Titulo.FCodigoPagar = caso.pagar;
        c.Titulo.FCodigoTitulo = QString::number(caso.pagar);
        auto dp = Detalhe(c, tcOrigem, QDate(2026, 3, 10));
        ASSERT_TRUE(dp);
        EXPECT_EQ(dp->Param(S("pDocumentoTitulo")).GetAsString(), S("NF 123"));
        EXPECT_EQ(dp->Param(S("pValorTitulo")).GetAsDecimal(), caso.pagar == 1 ? Decimal(80) : Decimal(100));
        QString campo;
        // Falha runs the block and returns the text of the refusal, with the parameter it was
        // raised on in campo. Entering the values and executing are both inside the block, since a
        // refusal may come as soon as a value is changed or only on execution.
        const QString falha = Falha(
            [&] {
                for (const auto &[alias, valor] : caso.valores)
                    dp->npqPowerParam().AlterarValor(S(alias), S(valor));
                dp->ExecutarExterno();
            },
            &campo);
        EXPECT_EQ(falha, caso.mensagem);
        EXPECT_EQ(campo, S(caso.campo));
        // 50 and no interest are what the line had before, so values entered ahead of the refused
        // one did not reach it either. In the fine case, interest 10 was already accepted by then
        // and must still not be on the line.
        EXPECT_EQ(c.ValorConta, Decimal(50));
        EXPECT_EQ(c.Juro, Decimal());
    }
}

// A billing receipt's line paid above its title's balance takes the excess as change, with a return date that
// defaults to the operation date; a dialog closed with no account writes nothing.
TEST_F(DbFprDPTransacaoDetalhamentoTest, ABillingReceiptTakesTheExcessAsChange)
{
    TTransacao &t = TTransacao::GetInstance();
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 1;
    // Type 7 is what makes this receipt a billing one here; the receipt of the first test has the
    // same purpose 1 without this type, and its change field stays hidden.
    t.TipoAcerto = 7;
    t.DataTransacao = QDate(2026, 3, 10);
    TConta &c = t.AddContaOrigem();
    t.SetCodigoConta(c, 20);
    t.SetValorConta(c, Decimal(100));
    c.Titulo.FCodigoTitulo = S("15");
    // The balance of 100 is the limit for the change: whatever is paid above it is the excess.
    c.Titulo.FSaldo = Decimal(100);
    // The detail gets 12 March while the transaction is dated 10 March. The different dates show
    // that the return date is proposed from the operation date handed to the detail.
    auto dp = Detalhe(c, tcOrigem, QDate(2026, 3, 12));
    EXPECT_TRUE(dp->Param(S("pTrocoConta")).Visible());
    EXPECT_FALSE(dp->Param(S("pDataDevTroco")).Enabled());
    dp->npqPowerParam().AlterarValor(S("pHistorico"), S("1"));
    // 120 paid on a balance of 100 leaves 20 of change. That alone turns the return date on, makes
    // it required and fills it in, all before anything is executed.
    dp->npqPowerParam().AlterarValor(S("pValorConta"), S("120,00"));
    EXPECT_EQ(dp->Param(S("pTrocoConta")).GetAsDecimal(), Decimal(20));
    EXPECT_EQ(dp->Param(S("pDataDevTroco")).GetAsDate(), QDate(2026, 3, 12));
    EXPECT_TRUE(dp->Param(S("pDataDevTroco")).Enabled());
    EXPECT_TRUE(dp->Param(S("pDataDevTroco")).Requerid());
    // Until this call the values live only in the detail's parameters; executing copies them to
    // the line.
    dp->ExecutarExterno();
    EXPECT_EQ(c.ValorConta, Decimal(120));
    EXPECT_EQ(c.Troco, Decimal(20));
    EXPECT_EQ(c.DataDevTroco, QDate(2026, 3, 12));
    // Back under the balance: no change, no date.
    auto dp2 = Detalhe(c, tcOrigem, QDate(2026, 3, 12));
    // This detail opens on the line that already holds 120 and a change of 20, so the check covers
    // taking change away again and not just never having any. At exactly 100 there is no excess:
    // the limit itself is allowed.
    dp2->npqPowerParam().AlterarValor(S("pValorConta"), S("100"));
    EXPECT_EQ(dp2->Param(S("pTrocoConta")).GetAsDecimal(), Decimal());
    EXPECT_TRUE(dp2->Param(S("pDataDevTroco")).IsEmpty());

    // A line just added has account code 0. The detail is executed with a history and a value but
    // no account, and it must end without a refusal and without writing the 30 to the line.
    TConta &semConta = t.AddContaDestino();
    auto dp3 = Detalhe(semConta, tcDestino, QDate(2026, 3, 12));
    dp3->npqPowerParam().AlterarValor(S("pHistorico"), S("1"));
    dp3->npqPowerParam().AlterarValor(S("pValorConta"), S("30"));
    dp3->ExecutarExterno();
    EXPECT_EQ(semConta.ValorConta, Decimal());
    EXPECT_EQ(semConta.CodigoConta, 0);
}

// The history of one of several titles may go to all of them, after a question; a movement's destination takes the
// complement of its one origin line when both have the same history.
TEST_F(DbFprDPTransacaoDetalhamentoTest, HistoryAndComplementFollowTheOtherLines)
{
    TTransacao &t = TTransacao::GetInstance();
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 2;
    t.DataTransacao = QDate(2026, 3, 10);
    // Two origin lines with different titles are the least that makes the question come up: the
    // first is edited in the detail and the second shows whether the history was passed on.
    for (const char *titulo : {"31", "32"}) {
        TConta &c = t.AddContaOrigem();
        t.SetCodigoConta(c, 21);
        t.SetValorConta(c, Decimal(10));
        c.Titulo.FCodigoTitulo = S(titulo);
    }
    // The answer given and the history expected on the second line afterwards: "Não" leaves it at
    // 0, "Sim" gives it the 2 typed for the first.
    struct Caso {
        const char *resposta;
        int historicoDoSegundo;
    } casos[] = {{"Não", 0}, {"Sim", 2}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.resposta);
        // Both cases use the same two lines, so history and complement are emptied each time.
        // Otherwise a value left by one case could pass for the result of the next.
        for (const auto &c : t.Origem) {
            c->CodigoHistorico = 0;
            c->Observacao.clear();
        }
        auto dp = Detalhe(*t.Origem[0], tcOrigem, QDate(2026, 3, 10));
        dp->npqPowerParam().AlterarValor(S("pHistorico"), S("2"));
        dp->npqPowerParam().AlterarValor(S("pComplemento"), S("Aluguel de março"));
        // The answer is set before executing because the question is asked during the execution,
        // and there is no later point at which the test could reply.
        Dialogs().Responder(S(caso.resposta));
        dp->ExecutarExterno();
        EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Deseja replicar o histórico para os dos demais títulos?"));
        EXPECT_EQ(t.Origem[0]->Observacao, S("Aluguel de março"));
        EXPECT_EQ(t.Origem[1]->CodigoHistorico, caso.historicoDoSegundo);
    }

    // The model is set up anew as a movement of purpose 3, with one origin line. It is the same
    // shared instance, so t goes on referring to it and the destination below is added to this new
    // transaction.
    TConta &o = ModeloComOrigem(3, QDate(2026, 3, 10), 10, Decimal(10));
    o.CodigoHistorico = 1;
    o.Observacao = S("Sangria do caixa");
    TConta &d = t.AddContaDestino();
    // Account 30 is in the foreign currency, so the date of 10 March matters here: it is the one
    // with a quote.
    t.SetCodigoConta(d, 30);
    t.SetValorConta(d, Decimal(4));
    // The same history as on the origin line is the condition for taking over its complement.
    d.CodigoHistorico = 1;
    auto dp = Detalhe(d, tcDestino, QDate(2026, 3, 10));
    // Nothing has been executed yet: opening the detail is enough to put the origin's complement
    // on the destination line and into the parameter.
    EXPECT_EQ(d.Observacao, S("Sangria do caixa"));
    EXPECT_EQ(dp->Param(S("pComplemento")).GetAsString(), S("Sangria do caixa"));
    // Interest, fine, discount and fee belong to origin lines of receipts and payments.
    for (const char *alias : {"pJuroConta", "pMultaConta", "pDescontoConta", "pTarifaConta"})
        EXPECT_FALSE(dp->Param(S(alias)).Enabled()) << alias;
}

// A line in another currency takes the quote of exactly the operation date: the destination is proposed in the
// currency, the cash entry is kept in it, and a date without quote is refused wherever the account is given.
TEST_F(DbFprDPTransacaoDetalhamentoTest, ForeignCurrencyLinesTakeTheQuoteOfTheOperationDate)
{
    // The day of the quote, the day after and the day before. The last two show that neither an
    // earlier nor a later quote is used in place of the missing one.
    struct Caso {
        QDate data;
        bool aceita;
    } casos[] = {{QDate(2026, 3, 10), true}, {QDate(2026, 3, 11), false}, {QDate(2026, 3, 9), false}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.data.toString().toStdString());
        auto e = Editor(1, caso.data);
        ASSERT_TRUE(e);
        int hash = 0;
        ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarOrigem", Q_RETURN_ARG(int, hash), Q_ARG(int, 20),
                                              Q_ARG(QString, S("100"))));
        TTransacao &t = TTransacao::GetInstance();
        // The account is refused at once when its currency has no quote on the date; the line stays without it.
        const QString falha = Falha([&] {
            QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 30),
                                      Q_ARG(QString, QString()));
        });
        if (!caso.aceita) {
            EXPECT_EQ(falha, TFprMensagens::MoedaSemCotacao(S("Dólar"), caso.data));
            // The refusal comes after the line was added: the destination has one line, still with
            // account code 0. The detail is then opened on that same line.
            ASSERT_EQ(t.Destino.size(), 1u);
            TConta &d = *t.Destino[0];
            EXPECT_EQ(d.CodigoConta, 0);
            // The detail of a line without account refuses the currency the same way.
            auto dp = Detalhe(d, tcDestino, caso.data);
            QString campo;
            const QString n = Falha([&] { dp->npqPowerParam().AlterarValor(S("pCodigoConta"), S("30")); }, &campo);
            EXPECT_EQ(n, TFprMensagens::MoedaSemCotacao(S("Dólar"), caso.data));
            EXPECT_EQ(campo, S("pCodigoConta"));
            EXPECT_EQ(d.CodigoConta, 0);
            // The transaction is shared by all rounds of the loop, so it is emptied before the
            // next editor opens; the lines left here would otherwise still be in it.
            t.Clear();
            continue;
        }
        EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
        ASSERT_EQ(t.Destino.size(), 1u);
        const TConta &d = *t.Destino[0];
        EXPECT_EQ(d.Moeda, 2);
        EXPECT_EQ(d.Cotacao, Dec("2.5"));
        // The origin is 100 and the quote 2.5, so the proposed destination is 100 / 2.5 = 40 in
        // the foreign currency.
        EXPECT_EQ(d.ValorConta, Decimal(40));
        ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
        ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
        // The cash entry and the account's balance hold the 40 of the foreign currency, while the
        // transaction's own total stays at 100 in the base currency. Mixing the two would throw
        // either the account or the transaction out.
        EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 30"), Decimal(40));
        EXPECT_EQ(Coluna("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 30"), Decimal(40));
        EXPECT_EQ(Coluna("FPRACERTO", "VALORACERTO", "CODIGOACERTO = 1"), Decimal(100));
        t.Clear();
        t.CodigoEscrit = 1;
        t.CodigoTransacao = 1;
        ASSERT_TRUE(t.CarregarTransacao());
        EXPECT_EQ(t.Destino[0]->ValorConta, Decimal(40));
        EXPECT_EQ(t.Destino[0]->Cotacao, Dec("2.5"));
        // The difference is zero only if the loaded line is converted back with its quote: 40 x
        // 2.5 = 100.
        EXPECT_EQ(t.TotalDiferenca, Decimal());
        // Moved to a date without quote, the stored transaction is refused with the currency and the date.
        t.DataTransacao = QDate(2026, 3, 11);
        // Salvar reports the refusal by returning false and leaving messages, where the editor's
        // methods above raise it. The date read from the database afterwards is still 10 March, so
        // the failed save did not change the stored row.
        EXPECT_FALSE(t.Salvar());
        EXPECT_TRUE(t.TextoMensagens().contains(TFprMensagens::MoedaSemCotacao(S("Dólar"), QDate(2026, 3, 11))))
            << t.TextoMensagens().toStdString();
        EXPECT_EQ(nValor::AsDate(Valor("FPRACERTO", "DATAACERTO", "CODIGOACERTO = 1"), S("D")), QDate(2026, 3, 10));
        t.Clear();
    }
}

// A stored line given another account is replaced by a new line in its place, never re-pointed; the same account
// typed again changes nothing.
TEST_F(DbFprDPTransacaoDetalhamentoTest, AStoredLineOnAnotherAccountIsReplacedInItsPlace)
{
    auto e = Editor(1, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    int hash = 0;
    // Origins of 60 and 40 on different accounts, and one destination without a value, which is
    // left to be proposed. Two origins are needed to see later that the replaced line keeps its
    // position.
    for (const auto &[metodo, conta, valor] :
         {std::tuple{"AdicionarOrigem", 20, "60"}, std::tuple{"AdicionarOrigem", 21, "40"},
          std::tuple{"AdicionarDestino", 10, ""}})
        ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), metodo, Q_RETURN_ARG(int, hash), Q_ARG(int, conta),
                                              Q_ARG(QString, S(valor))));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // The save went on to a new entry: the stored transaction is opened again by its code.
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    e->ExecutarExterno();
    ASSERT_EQ(t.Origem.size(), 2u);
    // The hash identifies a line in memory. Keeping it lets the test tell a line that was changed
    // from one that was replaced.
    const int antes = t.Origem[0]->HashCode;
    // Account 20 is the one the line already has. The hash must stay, and the transaction must not
    // count as altered, or merely confirming the field would cause a rewrite.
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AlterarConta", Q_ARG(int, antes), Q_ARG(int, 20)));
    EXPECT_EQ(t.Origem[0]->HashCode, antes);
    EXPECT_FALSE(t.TemAlteracao);
    // A synthetic account is refused and changes nothing.
    EXPECT_EQ(Falha([&] { QMetaObject::invokeMethod(e.get(), "AlterarConta", Q_ARG(int, antes), Q_ARG(int, 1)); }),
              TFprMensagens::ContaAnalitica());
    EXPECT_EQ(t.Origem[0]->HashCode, antes);
    // Account 1 has just been refused as synthetic. Changing its type to 2 makes the same call
    // acceptable, so the refusal is shown to depend on the type of the account and not on its
    // code.
    Sql("update FPRCONTA set TIPOCONTA = 2 where CODIGOCONTA = 1");
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AlterarConta", Q_ARG(int, antes), Q_ARG(int, 1)));
    ASSERT_EQ(t.Origem.size(), 2u);
    // A new hash at position 0 with the value of 60 carried over: another line took the place of
    // the old one. The second origin is untouched, and the old hash no longer finds anything.
    EXPECT_NE(t.Origem[0]->HashCode, antes);
    EXPECT_EQ(t.Origem[0]->CodigoConta, 1);
    EXPECT_EQ(t.Origem[0]->ValorConta, Decimal(60));
    EXPECT_EQ(t.Origem[1]->CodigoConta, 21);
    EXPECT_EQ(t.GetContaOrigem(antes), nullptr);
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // Three entries, for accounts 1, 21 and 10. A fourth would mean that the replaced line's entry
    // on account 20 had stayed behind, which the last check also rules out by account.
    EXPECT_EQ(Linhas("FPRCAIXA"), 3);
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 1"), Decimal(60));
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCAIXA"), QString(), S("CODIGOCONTA = 20")), 0);
}

// In a payment's titles dialog "Rateio Centros de Custo" (Ctrl+Shift+R) is offered on a chosen title whose account
// takes cost centres and opens the apportionment of its line; one transaction per title is refused while the
// destination has more than one line.
TEST_F(DbFprDPTransacaoDetalhamentoTest, TheTitlesDialogApportionsAChosenTitleAndRefusesOnePerTitleOverTwoLines)
{
    // The levels of the cost centre structure must exist before the centres: 100 is the parent at
    // level 1 and 101 lies under it at level 2.
    EstruturaCentros("9.9.99");
    Centro(100, "1", 1);
    Centro(101, "1.1", 2);
    Sql("insert into FPRCONTARATEIOAUTOR (CODIGOCONTA) values (21)"); // the expense account takes cost centres
    CabecalhoPagar(2, Decimal(180));
    Parcela(1, Decimal(80));
    Parcela(2, Decimal(100));
    auto e = Editor(2, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    TnFrmPowerParam editor(*e);
    KalvoTeste::Mostrar(editor);
    TTransacao &t = TTransacao::GetInstance();
    // Two destination lines of 90 cover the 180 of both titles. The number of lines is the point:
    // it is what makes one transaction per title impossible.
    for (int i = 0; i < 2; ++i) {
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, Decimal(90));
    }
    QStringList abertos;
    MostrarProcessos([&](TnFrmPowerParam &frm, TnDMPowerParam &dp, int, int) {
        abertos << dp.ClassName();
        // The apportionment opens from inside the titles dialog, so this handler is entered a
        // second time while its first call is still running. The inner call only records the class
        // and returns, which lets the outer one carry on.
        if (dp.ClassName() != S("TnFprDPTransacaoTitulo"))
            return false;
        QPushButton *rateio = frm.BotaoProcesso(S("btnRateioCC"));
        EXPECT_NE(rateio, nullptr);
        if (!rateio)
            return false;
        EXPECT_EQ(rateio->text(), S("Rateio Centros de Custo"));
        EXPECT_FALSE(rateio->isEnabled()) << "no title chosen yet";
        QTableView *tv = frm.Grade(S("grdTitulos"))->Tabela();
        tv->setFocus();
        // Return acts on the current cell of the table, so the first row has to be made current
        // before the key is sent.
        tv->setCurrentIndex(tv->model()->index(0, 1));
        QTest::keyClick(tv, Qt::Key_Return);
        EXPECT_TRUE(rateio->isEnabled());
        QTest::keyClick(tv, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        // The line of the chosen title must be the current one, since that is the line the
        // apportionment works on. The empty case is tested first because front() on an empty list
        // is undefined.
        EXPECT_EQ(t.ContaCurrent, t.Origem.empty() ? nullptr : t.Origem.front().get());
        try {
            // The refusal is expected as an exception. ADD_FAILURE is reached only if the value
            // was accepted, so a missing refusal cannot pass unnoticed.
            dp.npqPowerParam().AplicarValores({S("pGerarUmaTransacaoPorTitulo=1")});
            ADD_FAILURE() << "accepted";
        } catch (const EnException &x) {
            EXPECT_EQ(x.Message(),
                      S("Para Recebimento com Múltiplas Transações deve Informar Apenas uma Conta no Destino."));
        }
        EXPECT_EQ(dp.Param(S("pGerarUmaTransacaoPorTitulo")).GetAsIntegerDef(-1), 0) << "back to Não";
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/transacao-titulos-rateio.png"));
        // Closes the dialog from within; the handler's result is what the editor receives as its
        // outcome.
        frm.reject();
        return true;
    });
    // The shortcut is sent to the date field and not to the button, which proves that it works
    // from wherever the focus is in the window.
    QTest::keyClick(editor.Editor(S("pDataOper")), Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 50 && abertos.isEmpty(); ++i)
        QTest::qWait(20);
    // The order matters as well as the names: first the titles dialog, then the apportionment
    // opened from it.
    EXPECT_EQ(abertos, (QStringList{S("TnFprDPTransacaoTitulo"), S("TnFprDPTransacaoRateioCentroCusto")}));
    // From here on, any process opened gets a plain false. This handler captures nothing, so it
    // does not depend on the local list of the test.
    nSetExibirModal([](TnComponent &, int, int) { return false; });
}

// A payment's titles: the open instalments listed and filtered, Enter chooses one (a line valued at its balance, the
// footer counting it), again after a question leaves it; saved, the payment settles the instalment.
TEST_F(DbFprDPTransacaoDetalhamentoTest, APaymentChoosesItsTitlesAndSettlesThem)
{
    CabecalhoPagar(2, Decimal(180));
    Parcela(1, Decimal(80));
    Parcela(2, Decimal(100));
    // Moves the second instalment to 5 April. Both were due on 5 March, and the filter for March
    // could not have told them apart.
    Sql("update FPRCONTAPAGAR set DATAVENCIMENTOPAG = ? where CODIGOPAGAR = 2", {QDate(2026, 4, 5)});
    auto e = Editor(2, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    TnFrmPowerParam editor(*e);
    KalvoTeste::Mostrar(editor);
    QPushButton *titulos = editor.BotaoProcesso(S("btnTitulos"));
    ASSERT_NE(titulos, nullptr);
    EXPECT_EQ(titulos->text(), S("Contas a Pagar"));
    ASSERT_TRUE(titulos->isEnabled());

    int chamadas = 0;
    MostrarProcessos([&](TnFrmPowerParam &frm, TnDMPowerParam &dp, int largura, int altura) {
        ++chamadas;
        EXPECT_EQ(dp.ClassName(), S("TnFprDPTransacaoTitulo"));
        EXPECT_EQ(QSize(largura, altura), QSize(1000, 700));
        EXPECT_EQ(frm.windowTitle(), S("Contas a Pagar"));
        TnGradeProcesso *g = frm.Grade(S("grdTitulos"));
        EXPECT_NE(g, nullptr);
        if (!g)
            return false;
        QTableView *tv = g->Tabela();
        EXPECT_EQ(tv->model()->rowCount(), 2);
        // A due-date range keeps the titles due in it; one date alone does not filter.
        Digitar(frm, "pDataInicial", S("01/03/2026"));
        // The filter is applied by running the dialog again; typing the date alone does not reload
        // the grid.
        EXPECT_TRUE(frm.Executar().Ok());
        EXPECT_EQ(tv->model()->rowCount(), 2);
        Digitar(frm, "pDataFinal", S("31/03/2026"));
        EXPECT_TRUE(frm.Executar().Ok());
        // From 1 to 31 March only the instalment due on 5 March is left, which is number 1 with
        // its 80.
        EXPECT_EQ(tv->model()->rowCount(), 1);
        tv->setFocus();
        tv->setCurrentIndex(tv->model()->index(0, 1));
        QTest::keyClick(tv, Qt::Key_Return);
        // Column 0 shows "Sim" for a chosen title and is empty otherwise, so it is read after each
        // Return to see the state of the row.
        EXPECT_EQ(tv->model()->index(0, 0).data().toString(), S("Sim"));
        EXPECT_EQ(g->Rodape()->text(), S("Valor Total Títulos R$ 80,00    Quantidade Títulos 1"));
        EXPECT_TRUE(frm.BotaoProcesso(S("btnDetalhamento"))->isEnabled());
        // Chosen again: a question, and "Não" keeps it; "Sim" takes it back, and choosing it once more brings
        // back its line with what was typed into it.
        Dialogs().Responder(S("Não"));
        QTest::keyClick(tv, Qt::Key_Return);
        EXPECT_EQ(tv->model()->index(0, 0).data().toString(), S("Sim"));
        TTransacao &modelo = TTransacao::GetInstance();
        // A text is put on the line straight in the model and its hash kept. If both come back
        // after the title is dropped and chosen again, the line was put aside and restored, not
        // built afresh from the title.
        modelo.Origem.at(0)->Observacao = S("Pago no caixa");
        const int hashLinha = modelo.Origem.at(0)->HashCode;
        Dialogs().Responder(S("Sim"));
        QTest::keyClick(tv, Qt::Key_Return);
        EXPECT_TRUE(tv->model()->index(0, 0).data().toString().isEmpty());
        // Dropping the title takes its line out of the transaction, so a save at this point would
        // not settle it. The footer goes back to zero with it.
        EXPECT_TRUE(modelo.Origem.empty());
        EXPECT_EQ(g->Rodape()->text(), S("Valor Total Títulos R$ 0,00    Quantidade Títulos 0"));
        QTest::keyClick(tv, Qt::Key_Return);
        EXPECT_EQ(modelo.Origem.size(), 1u);
        EXPECT_EQ(modelo.Origem.at(0)->HashCode, hashLinha);
        EXPECT_EQ(modelo.Origem.at(0)->Observacao, S("Pago no caixa"));
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/transacao-titulos.png"));
        frm.reject();
        return true;
    });
    QTest::keyClick(editor.Editor(S("pDataOper")), Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 50 && chamadas == 0; ++i)
        QTest::qWait(20);
    ASSERT_EQ(chamadas, 1);
    // The next entry, after the save, opens with the titles again: closed there (Esc).
    nSetExibirModal([](TnComponent &, int, int) { return false; });
    TTransacao &t = TTransacao::GetInstance();
    // One line, though the title was chosen, dropped and chosen again: no duplicate was left
    // behind by the repeated choices.
    ASSERT_EQ(t.Origem.size(), 1u);
    const TConta &c = *t.Origem[0];
    EXPECT_EQ(c.CodigoConta, 21);
    EXPECT_EQ(c.ValorConta, Decimal(80));
    EXPECT_EQ(c.Titulo.FCodigoPagar, 1);
    EXPECT_EQ(c.Titulo.FDocumento, S("NF 123"));
    int hash = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                          Q_ARG(QString, QString())));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // The balance goes from 80 to 0 and a settlement of 80 is written. Both are checked because
    // the balance alone would not show that the payment was recorded.
    EXPECT_EQ(Coluna("FPRCONTAPAGAR", "SALDOPAG", "CODIGOPAGAR = 1"), Decimal());
    EXPECT_EQ(Coluna("FPRCONTAPAGARBAIXA", "VALORBAIXA", "CODIGOPAGAR = 1"), Decimal(80));

    // The list of an agenda chooses its titles without the dialog.
    auto e2 = Editor(2, QDate(2026, 3, 11));
    // The entry gives office 1, header 7 and instalment 2, the keys used by the inserts above.
    // Running the editor turns it into an origin line valued at the open balance of 100.
    e2->Param(S("pListaTitulosBaixar")).SetAsString(S("1|7|2|"));
    e2->ExecutarExterno();
    EXPECT_EQ(chamadas, 1);
    ASSERT_EQ(t.Origem.size(), 1u);
    EXPECT_EQ(t.Origem[0]->Titulo.FCodigoPagar, 2);
    EXPECT_EQ(t.Origem[0]->ValorConta, Decimal(100));
}

// A stored payment reopened in the window: Ctrl+Shift+I shows its receipt, Ctrl+Shift+E deletes it after the
// question, and the instalment it paid is open again (the same write takes back the settlement and the cash).
TEST_F(DbFprDPTransacaoDetalhamentoTest, AStoredPaymentPrintsItsReceiptAndIsDeletedWithItsSettlement)
{
    CabecalhoPagar(1, Decimal(80));
    Parcela(1, Decimal(80));
    auto e = Editor(2, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    // The title is chosen by its keys, so this test does not need the titles dialog at all.
    e->Param(S("pListaTitulosBaixar")).SetAsString(S("1|7|1|"));
    e->ExecutarExterno();
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_EQ(t.Origem.size(), 1u);
    int hash = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                          Q_ARG(QString, QString())));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // The starting point for the deletion: the balance has to be 0 here, or finding 80 at the end
    // would prove nothing.
    ASSERT_EQ(Coluna("FPRCONTAPAGAR", "SALDOPAG", "CODIGOPAGAR = 1"), Decimal());

    TnFrmPowerParam frm(*e);
    KalvoTeste::Mostrar(frm);
    QPushButton *excluir = frm.BotaoProcesso(S("btnExcluirTransacao"));
    QPushButton *recibo = frm.BotaoProcesso(S("btnImprimirRecibo"));
    ASSERT_TRUE(excluir && recibo);
    // After the save the editor stands on a new entry, so the stored transaction is called up by
    // its code. Deleting and printing are expected to be available only then.
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_TRUE(excluir->isEnabled());
    EXPECT_TRUE(recibo->isVisible());
    EXPECT_EQ(excluir->text(), S("Excluir Transação"));

    // Stays empty unless the viewer is called, so has_value tells whether the shortcut really
    // produced a document.
    std::optional<TnDocumentoRelatorio> mostrado;
    // Earlier requests are dropped first, so that the last request read below can only be the one
    // made by this test.
    TnRelatorios::Instance().Limpar();
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    QWidget *foco = frm.Editor(S("pDataOper"));
    QTest::keyClick(foco, Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
    // The report registry is a single shared object that outlives the test, while the viewer holds
    // a reference to a local variable. It is taken off right after the key, before any ASSERT can
    // leave the test.
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->origem, S("KalvoRRReciboTransacaoPagamento"));
    EXPECT_EQ(pedido->parametros.value(S("pCodigoAcerto")).toInt(), 1);
    const QString pdf = TempPath() + S("/recibo.pdf");
    // The receipt is checked by the text of the finished PDF, so the printed amounts, accounts and
    // date are covered as well as the parameters of the request.
    mostrado->SalvarPDF(pdf);
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado :
         {"Recibo de Pagamento", "Transação Nº 1 de 10/03/2026", "Pagamos a importância de R$ 80,00",
          "21 - Despesa 1 80,00", "Pago por: 10 - Caixa: R$ 80,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << " / " << texto.toStdString();

    // "Não" keeps it; "Sim" deletes it and the window starts a new payment.
    Dialogs().Responder(S("Não"));
    QTest::keyClick(foco, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Deseja remover a transação ?"));
    // After "Não" the transaction row must still be there; the question alone may not have removed
    // anything.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString()), 1);
    Dialogs().Responder(S("Sim"));
    QTest::keyClick(foco, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    // The transaction, its lines, the cash entries and the settlement all have to go together. A
    // row left in one of them would keep money booked for a payment that no longer exists.
    for (const char *tabela : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRCONTAPAGARBAIXA"})
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), QString()), 0) << tabela;
    EXPECT_EQ(Coluna("FPRCONTAPAGAR", "SALDOPAG", "CODIGOPAGAR = 1"), Decimal(80));
    EXPECT_TRUE(frm.LinhasMensagens().contains(TFprMensagens::TransacaoExcluida(1)))
        << frm.LinhasMensagens().join(S("|")).toStdString();
    // The window is back to an entry with no code, yet still of purpose 2: deleting a payment
    // leads to a new payment, not to another kind of transaction. With nothing stored on screen,
    // the delete and receipt buttons are switched off again.
    EXPECT_TRUE(e->Param(S("pCodigoAcerto")).IsEmpty());
    EXPECT_EQ(t.CodigoTransacao, 0);
    EXPECT_EQ(t.FinalidadeAcerto, 2);
    EXPECT_TRUE(t.Origem.empty());
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_FALSE(recibo->isVisible());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/transacao-excluida.png"));
}

// With the office's charge accounts configured, the charges typed in the detail become calculated lines: the
// calculated grid appears under the origin with them, the destination is proposed net of the fee, and the save
// writes the origin's cash entry at its value and one entry per charge.
TEST_F(DbFprDPTransacaoDetalhamentoTest, ChargesGoToTheConfiguredAccountsInTheCalculatedGrid)
{
    Conta(40, "3.2", 2, 0, "Juros recebidos");
    Conta(42, "4.2", 2, 0, "Descontos concedidos");
    Conta(43, "4.3", 2, 0, "Tarifas bancárias");
    // Interest, discount and fee get an account, the fine does not. This leaves one charge that
    // must stay on the origin line, to be compared with the three that move away.
    Sql("update FPRCFGFINANCEIRO set CONTAJUROSCRED = 40, CONTADESCONTOCRED = 42, CONTATARIFACRED = 43 where "
        "CODIGOESCRIT = 1");
    auto e = Editor(1, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    int hash = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarOrigem", Q_RETURN_ARG(int, hash), Q_ARG(int, 20),
                                          Q_ARG(QString, S("100,00"))));
    TnFrmPowerParam editor(*e);
    editor.resize(1024, 768);
    KalvoTeste::Mostrar(editor);
    TnGradeProcesso *origem = editor.Grade(S("grdOrigem"));
    TnGradeProcesso *calculadas = editor.Grade(S("grdOrigemCalc"));
    ASSERT_TRUE(origem && calculadas);
    EXPECT_FALSE(calculadas->isVisible()) << "no charges, no calculated grid";

    // The detail (its typing is the other test's): interest 5.50, fine 2 (no account: it stays on the line),
    // discount 1.50, fee 3.
    nSetExibirModal([&](TnComponent &obj, int, int) {
        // This handler stands in for the detail dialog: it writes the charges straight to the
        // current origin line and returns true, as a confirmed dialog would. The editor must then
        // work out the calculated lines by itself.
        EXPECT_EQ(obj.ClassName(), S("TnFprDPTransacaoDetalhamento"));
        TConta &c = *TTransacao::GetInstance().OrigemCurrent;
        c.Juro = Dec("5.50");
        c.Multa = Decimal(2);
        c.Desconto = Dec("1.50");
        c.Tarifa = Decimal(3);
        return true;
    });
    origem->Tabela()->setFocus();
    origem->SetLinhaAtual(0);
    QTest::keyClick(origem->Tabela(), Qt::Key_F6);
    TTransacao &t = TTransacao::GetInstance();
    // Waits on the result and not on the handler, because the calculated lines appear only after
    // the dialog has returned.
    for (int i = 0; i < 50 && t.OrigemCalc.empty(); ++i)
        QTest::qWait(20);
    // Three lines for four charges: the fine has no account and makes none. The rows follow the
    // order interest, discount, fee, so the fee is in row 2.
    ASSERT_EQ(t.OrigemCalc.size(), 3u);
    EXPECT_TRUE(calculadas->isVisible());
    const QAbstractItemModel *m = calculadas->Tabela()->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), S("40"));
    EXPECT_EQ(m->index(2, 1).data().toString(), S("Tarifas bancárias"));
    // 100 + 5.50 + 2 - 1.50 - 3.
    EXPECT_EQ(origem->Rodape()->text(), S("Total das Origens: 103,00"));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                          Q_ARG(QString, QString())));
    // The fee now counts, which gives 103; in the first test, without charge accounts, the fee of
    // 3 stayed out of the total and of the proposal.
    EXPECT_EQ(t.Destino[0]->ValorConta, Decimal(103));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        editor.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/transacao-calculadas.png"));

    // Del on a calculated row asks its own question; "Não" keeps it.
    Dialogs().Responder(S("Não"));
    calculadas->Tabela()->setFocus();
    calculadas->SetLinhaAtual(0);
    QTest::keyClick(calculadas->Tabela(), Qt::Key_Delete);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Deseja remover a conta origem calculada?"));
    EXPECT_EQ(t.OrigemCalc.size(), 3u);

    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    // The five entries agree with each other: 102 + 5.50 - 1.50 - 3 = 103, the amount on account
    // 10.
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 20"), Decimal(102)); // its value and the fine
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 40"), Dec("5.50"));
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 42"), Dec("1.50"));
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 43"), Decimal(3));
    EXPECT_EQ(Coluna("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 10"), Decimal(103));
    // One line each for accounts 20, 40, 42, 43 and 10: the calculated lines are stored beside the
    // typed ones.
    EXPECT_EQ(Linhas("FPRACERTOCX"), 5);
}

// A billing receipt opens the list of what it settled from "Títulos Integração" (Ctrl+Shift+L): the receipts of
// receivables it booked, or, once it received invoices, those invoices with its own date and value.
TEST_F(DbFprDPTransacaoDetalhamentoTest, ABillingReceiptListsWhatItSettled)
{
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (5, 'Cliente Cinco')");
    // Transaction 1 is the billing receipt of 150 (type 7). Transaction 2, of another type, is
    // there to show that the button stays hidden for it.
    Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO, "
        "ORIGEMDADO) values (1, 1, ?, 7, 1, 150, 1), (1, 2, ?, 1, 1, 10, 2)",
        {QDate(2026, 3, 10), QDate(2026, 3, 10)});
    // Each transaction gets its origin line with movement -1 and its destination with 1, for the
    // same value, so both are balanced when the editor loads them.
    Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
        "ORIGEMCAIXA) values (1, 1, 1, 20, -1, 150, 1), (1, 1, 2, 10, 1, 150, 2), (1, 2, 3, 20, -1, 10, 1), "
        "(1, 2, 4, 10, 1, 10, 2)");
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'A10', 5, ?, ?, 200, 1, 1, ?, 1)",
        {QDate(2026, 3, 1), QDate(2026, 3, 5), QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    // Two receipts of the same receivable, 100 and 50, add up to the 150 of the transaction. Each
    // has different charges, so a column shown in the wrong place would be noticed.
    Sql("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
        "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, VALORDEVOLVER) values (1, 'A10', 1, ?, 100, 2, 3, 0, 1, 0), "
        "(1, 'A10', 2, ?, 50, 0, 0, 5, 0, 0)",
        {QDate(2026, 3, 10), QDate(2026, 3, 10)});
    // These rows tie both receipts to transaction 1, and the first list is built from that tie.
    Sql("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 1, 'A10', 1), "
        "(1, 1, 'A10', 2)");

    auto e = Editor(1, QDate(2026, 3, 10));
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    KalvoTeste::Mostrar(frm);
    QPushButton *integracao = frm.BotaoProcesso(S("btnTitulosIntegracao"));
    ASSERT_NE(integracao, nullptr);
    EXPECT_FALSE(integracao->isVisible()) << "a new receipt is no integration";

    QStringList classes, linhas;
    MostrarProcessos([&](TnFrmPowerParam &lista, TnDMPowerParam &dp, int largura, int altura) {
        classes << dp.ClassName();
        EXPECT_EQ(QSize(largura, altura), QSize(1000, 700));
        TnGradeProcesso *g = lista.Grade(S("grdTitulos"));
        EXPECT_NE(g, nullptr);
        if (!g)
            return false;
        // Flattens the whole grid into one text per row, with the cells joined by semicolons, so
        // that content, column order and number of rows are compared in one go.
        for (int r = 0; r < g->Tabela()->model()->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < g->Tabela()->model()->columnCount(); ++c)
                celulas << g->Tabela()->model()->index(r, c).data().toString();
            linhas << celulas.join(S(";"));
        }
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            lista.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/%1.png").arg(dp.ClassName()));
        return true;
    });
    QWidget *foco = frm.Editor(S("pDataOper"));
    // Code 2 is loaded first and code 1 last, because the shortcut below works on the transaction
    // left in the window. The order also checks that the button appears again after having been
    // hidden.
    for (const int codigo : {2, 1}) {
        e->Param(S("pCodigoAcerto")).SetAsInteger(codigo);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        EXPECT_EQ(integracao->isVisible(), codigo == 1) << codigo;
    }
    QTest::keyClick(foco, Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(classes, QStringList{S("TnFprDPTransacaoTituloFatCR")});
    // The first row reads value 100, fine 2, interest 3, discount 0, fee 1 and nothing to return;
    // the second has only its discount of 5.
    EXPECT_EQ(linhas, (QStringList{S("A10;5;Cliente Cinco;10/03/2026;100,00;2,00;3,00;0,00;1,00;0,00"),
                                   S("A10;5;Cliente Cinco;10/03/2026;50,00;0,00;0,00;5,00;0,00;0,00")}));

    // Invoices received: their list, with the transaction's date and value.
    Sql("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'U', 77, 5, ?, ?, 1, ?, 1)",
        {QDate(2026, 3, 2), QDate(2026, 3, 2), QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    // The tie to the invoice is all that changes. The two receipts are still tied to the
    // transaction, so the next list shows that invoices take precedence over them.
    Sql("insert into FPRACERTOCXFINSERVICONOTA (CODIGOESCRIT, CODIGOACERTO, SERIENS, NUMERONS) values (1, 1, 'U', 77)");
    // Both lists are emptied so that the second opening is compared alone and not together with
    // the rows of the first.
    classes.clear();
    linhas.clear();
    QTest::keyClick(foco, Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(classes, QStringList{S("TnFprDPTransacaoTituloFatNF")});
    // The invoice was issued on 2 March, but the row shows 10 March and 150, which belong to the
    // transaction.
    EXPECT_EQ(linhas, QStringList{S("U;77;5;Cliente Cinco;10/03/2026;150,00")});
}

} // namespace
