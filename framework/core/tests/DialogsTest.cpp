// Dialog service: nothing ever waits for an answer nobody can give; scripted answers for tests.
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace Ndialogs;

namespace
{

// Stands in for the Qt service: it would show windows to a person.
class TPessoaNaTela : public TnDialogService
{
  public:
    // The counter belongs to the test, because the service itself is handed over to
    // nSetDialogService. It must outlive the service.
    explicit TPessoaNaTela(int *calls) : FCalls(calls) {}
    bool Interactive() const override { return true; }
    // The comma operator counts the call and then answers 0, the first button.
    int MessageDlg(const QString &, TnMsgDlgType, const QStringList &) override { return ++*FCalls, 0; }
    void ShowMessage(const QString &) override { ++*FCalls; }
    // Counts the call, picks the first entry and reports that a choice was made.
    bool InputQueryListBox(const QString &, const QStringList &, int &c) override { return ++*FCalls, c = 0, true; }

  private:
    int *FCalls;
};

// The installed service and the test mode are process-wide, so each test starts without a service
// and leaves neither behind.
class DialogsTest : public ::testing::Test
{
  protected:
    void SetUp() override { nSetDialogService(nullptr); }
    void TearDown() override
    {
        nSetDialogService(nullptr);
        SetModoTeste(false);
    }
    // Installs a fresh scripted service. Ownership goes to nSetDialogService, so the raw pointer
    // is taken before the move; it must not be used once another service is installed.
    TnScriptedDialogs *Script()
    {
        auto s = std::make_unique<TnScriptedDialogs>();
        TnScriptedDialogs *raw = s.get();
        nSetDialogService(std::move(s));
        return raw;
    }
};

// The order fixes the answers: Sim is 0, Não is 1.
const QStringList SimNao{QStringLiteral("Sim"), QStringLiteral("Não")};

// Runs a question that must throw, and checks that the message carries the question's own text so
// that a log tells which dialog was meant.
void expectNoAnswer(const std::function<void()> &ask, const QString &text)
{
    try {
        ask();
        // Records the failure without throwing, so the catch below does not see it.
        ADD_FAILURE() << "no exception";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("diálogo sem resposta: ") + text)) << e.what();
    }
}

TEST_F(DialogsTest, WithoutAServiceQuestionsFailInsteadOfWaiting)
{
    const auto confirma = [] { nMessageDlg(QStringLiteral("Confirma?"), mtConfirmation, SimNao); };
    expectNoAnswer(confirma, QStringLiteral("Confirma?"));
    int chosen = 0;
    expectNoAnswer([&] { nInputQueryListBox(QStringLiteral("Relatórios"), {QStringLiteral("a")}, chosen); },
                   QStringLiteral("Relatórios"));
    nShowMessage(QStringLiteral("só um aviso")); // needs no answer: logged, not thrown
}

TEST_F(DialogsTest, TestModeBypassesAServiceThatWouldShowWindows)
{
    int calls = 0;
    nSetDialogService(std::make_unique<TPessoaNaTela>(&calls));
    EXPECT_EQ(nMessageDlg(QStringLiteral("Confirma?"), mtConfirmation, SimNao), 0);
    // Outside test mode the service is asked, so the counts below start from 1.
    EXPECT_EQ(calls, 1);

    // The service stays installed but is passed over: the question throws, the notice is not
    // shown, and the count stays at 1.
    SetModoTeste(true);
    EXPECT_TRUE(ModoTeste());
    const auto confirma = [] { nMessageDlg(QStringLiteral("Confirma?"), mtConfirmation, SimNao); };
    expectNoAnswer(confirma, QStringLiteral("Confirma?"));
    nShowMessage(QStringLiteral("aviso"));
    EXPECT_EQ(calls, 1);

    // The scripted service is meant for test mode.
    TnScriptedDialogs *s = Script();
    // Test mode does not pass over the scripted service, which answers as usual.
    s->Responder(1);
    EXPECT_EQ(nMessageDlg(QStringLiteral("Confirma?"), mtConfirmation, SimNao), 1);
}

TEST_F(DialogsTest, ScriptedAnswersAreGivenInOrderAndEveryTextIsRecorded)
{
    TnScriptedDialogs *s = Script();
    // Message and list answers wait in one queue, in the order the questions will come. "não"
    // matches the button "Não", so the answer is index 1.
    s->Responder(QStringLiteral("não")); // by caption, ignoring case
    s->ResponderLista(QStringLiteral("Data base [DICDATABASE]"));
    s->Responder(0);
    s->ResponderLista(TnScriptedDialogs::Cancelar);

    EXPECT_EQ(nMessageDlg(QStringLiteral("Excluir?"), mtWarning, SimNao), 1);
    // A notice is recorded but takes no answer from the queue.
    nShowMessage(QStringLiteral("Concluído!"));
    QString entry;
    const QStringList macros{QStringLiteral("Data emissão [DICDATAEMISSAO]"),
                             QStringLiteral("Data base [DICDATABASE]")};
    ASSERT_TRUE(nInputQueryListBox(QStringLiteral("Dicionários"), macros, entry));
    EXPECT_EQ(entry, QStringLiteral("Data base [DICDATABASE]"));
    EXPECT_EQ(nMessageDlg(QStringLiteral("Atenção!"), mtError), 0); // no buttons: one "Ok"
    // A value no list of one entry could give, so any write to it would show.
    int chosen = 42;
    EXPECT_FALSE(nInputQueryListBox(QStringLiteral("Relatórios"), {QStringLiteral("Nota")}, chosen));
    EXPECT_EQ(chosen, 42); // untouched when cancelled

    // Five texts for four answers, because the notice is among them.
    EXPECT_EQ(s->Textos(), (QStringList{"Excluir?", "Concluído!", "Dicionários", "Atenção!", "Relatórios"}));
    // Index 3 is "Atenção!", as the notice holds index 1.
    EXPECT_EQ(s->Chamadas()[3].opcoes, QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(s->Chamadas()[0].kind, mtWarning);
    EXPECT_EQ(s->Pendentes(), 0);
    EXPECT_NO_THROW(s->VerificarTudoRespondido());
}

TEST_F(DialogsTest, ADialogNobodyExpectedFailsEvenWhenTheCodeSwallowsIt)
{
    TnScriptedDialogs *s = Script();
    // The empty catch plays the part of code that hides the error. The call is on record all the
    // same, marked as not expected, which lets VerificarTudoRespondido raise it again at the end.
    try {
        nMessageDlg(QStringLiteral("Gravar alterações?"), mtConfirmation, SimNao);
    } catch (...) {
        // code under test that swallows everything
    }
    ASSERT_EQ(s->Chamadas().size(), 1);
    EXPECT_FALSE(s->Chamadas()[0].esperada);
    try {
        s->VerificarTudoRespondido();
        ADD_FAILURE() << "no exception";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Gravar alterações?"))) << e.what();
    }
}

TEST_F(DialogsTest, WrongAnswersAreFaultsOfTheTestNotChoices)
{
    // queue prepares an answer that doesn't fit, and ask then raises the question that meets it.
    struct Case {
        const char *what;
        std::function<void(TnScriptedDialogs &)> queue;
        std::function<void()> ask;
    };
    // SimNao has two buttons, so 2 is the first index out of range; the lists have one entry, so
    // there it is 1.
    const QList<Case> cases{
        {"list answer for a message", [](auto &s) { s.ResponderLista(0); },
         [] { nMessageDlg(QStringLiteral("M"), mtConfirmation, SimNao); }},
        {"message answer for a list", [](auto &s) { s.Responder(0); },
         [] {
             int c;
             nInputQueryListBox(QStringLiteral("L"), {QStringLiteral("a")}, c);
         }},
        {"button index out of range", [](auto &s) { s.Responder(2); },
         [] { nMessageDlg(QStringLiteral("M"), mtConfirmation, SimNao); }},
        {"caption not among the buttons", [](auto &s) { s.Responder(QStringLiteral("Talvez")); },
         [] { nMessageDlg(QStringLiteral("M"), mtConfirmation, SimNao); }},
        {"entry not in the list", [](auto &s) { s.ResponderLista(QStringLiteral("z")); },
         [] {
             int c;
             nInputQueryListBox(QStringLiteral("L"), {QStringLiteral("a")}, c);
         }},
        {"entry index out of range", [](auto &s) { s.ResponderLista(1); },
         [] {
             int c;
             nInputQueryListBox(QStringLiteral("L"), {QStringLiteral("a")}, c);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, so that neither recorded faults nor queued answers carry
        // over to the next.
        TnScriptedDialogs *s = Script();
        c.queue(*s);
        EXPECT_THROW(c.ask(), EnException);
        // The fault must also show at the final check, in case the code under test swallowed the
        // first exception.
        EXPECT_THROW(s->VerificarTudoRespondido(), EnException);
    }
}

TEST_F(DialogsTest, AnswersLeftOverAreReported)
{
    TnScriptedDialogs *s = Script();
    s->Responder(0);
    s->Responder(1);
    // Takes the first queued answer, 0; the 1 stays in the queue.
    EXPECT_EQ(nMessageDlg(QStringLiteral("Confirma?"), mtConfirmation, SimNao), 0);
    EXPECT_EQ(s->Pendentes(), 1);
    EXPECT_THROW(s->VerificarTudoRespondido(), EnException);
}

TEST_F(DialogsTest, AnEmptyListAsksNothing)
{
    TnScriptedDialogs *s = Script();
    int chosen = -1;
    // Returns false, as a cancelled list does, but without reaching the service: no call is
    // recorded and no answer is needed.
    EXPECT_FALSE(nInputQueryListBox(QStringLiteral("Relatórios"), QStringList(), chosen));
    EXPECT_TRUE(s->Chamadas().isEmpty());
}

} // namespace
