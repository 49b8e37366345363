// The sign-in and first-administrator dialogs, and the program's run asking who is at the keyboard before the menu.
#include "framework/ui/FrmLogin.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/ui/ProjectRunner.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Counts rows in the table itself, so the tests see what was stored and not what the service
// reports.
int usuarios()
{
    return nDMSQLDataSet::PegarQtdRegistro(L("USUARIO"), QString(), QString());
}

// Cheap hashes and a clock that the slow-down's waits only move forward.
struct SenhasRapidas {
    // Time stands still unless a wait is requested, which keeps the results independent of the
    // machine's speed.
    QDateTime agora = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
    QList<qint64> esperas;
    SenhasRapidas()
    {
        nSenha::SetParametrosParaTestes({1, 64, 1});
        // Both hooks capture this object, so it must stay at one address and outlive their use;
        // the destructor removes them.
        nUsuarios().SetRelogio([this] { return agora; });
        // Records the wait and moves the clock instead of sleeping: a wait of 1500 ms takes
        // 09:00:00 to 09:00:01.5 without real delay.
        nUsuarios().SetEspera([this](qint64 ms) {
            esperas.append(ms);
            agora = agora.addMSecs(ms);
        });
    }
    ~SenhasRapidas()
    {
        nUsuarios().SetRelogio({});
        nUsuarios().SetEspera({});
        nSenha::SetParametrosParaTestes({});
    }
};

class DbFrmLoginTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Con().SetUsuario(0, QString());
        senhas = std::make_unique<SenhasRapidas>();
    }
    void TearDown() override
    {
        // Removes the hooks before the base class's TearDown. After a skipped SetUp the pointer is
        // null and reset() does nothing.
        senhas.reset();
        KalvoDbTest::TearDown();
    }
    std::unique_ptr<SenhasRapidas> senhas;
};

TEST_F(DbFrmLoginTest, SignsInWithTheRightPasswordAndRefusesEverythingElseWithTheOneMessage)
{
    nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-admin"));
    const int maria = nUsuarios().CriarUsuario(L("Maria"), L("maria"), L("senha-da-maria"));
    const int inativo = nUsuarios().CriarUsuario(L("Inativo"), L("inativo"), L("senha-do-inativo"));
    nUsuarios().SetAtivo(inativo, false);
    // Signing out first gives the zero user code checked in the loop its meaning: no attempt may
    // leave anyone signed in.
    nUsuarios().Sair();

    TnFrmLogin dlg;
    dlg.show();
    EXPECT_EQ(dlg.EdSenha()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.Mensagem().isEmpty());
    struct Caso {
        const char *login, *senha;
    };
    // A wrong password, an unknown login, an empty password, an inactive user with the right
    // password and SQL text as a login must all give the same message, so the dialog never tells
    // whether a login exists.
    for (const Caso &c :
         {Caso{"maria", "senha-errada"}, Caso{"ninguem", "senha-da-maria"}, Caso{"maria", ""},
          Caso{"maria", "outra-errada"}, Caso{"inativo", "senha-do-inativo"}, Caso{"' or 1=1 --", "x"}}) {
        dlg.EdLogin()->setText(L(c.login));
        dlg.EdSenha()->setText(L(c.senha));
        dlg.BtnOk()->click();
        // Rejected is also a dialog's result before any click, so the visibility check that
        // follows is what shows the dialog stayed open.
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << c.login;
        EXPECT_TRUE(dlg.isVisible()) << c.login;
        EXPECT_EQ(dlg.Mensagem(), TnUsuarios::MensagemFalha()) << c.login;
        EXPECT_TRUE(dlg.EdSenha()->text().isEmpty()) << "the password does not stay in the field";
        EXPECT_EQ(Con().CodigoUsuario(), 0) << c.login;
    }
    // The login was stored as "maria", so this also checks that case does not matter.
    dlg.EdLogin()->setText(L("Maria"));
    dlg.EdSenha()->setText(L("senha-da-maria"));
    dlg.BtnOk()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Con().CodigoUsuario(), maria);
    EXPECT_TRUE(dlg.EdSenha()->text().isEmpty());
    // After repeated failures of that login the check waited first.
    EXPECT_FALSE(senhas->esperas.isEmpty());
}

TEST_F(DbFrmLoginTest, TheFirstAdministratorIsCreatedOnceWithAConfirmedPassword)
{
    ASSERT_TRUE(nUsuarios().PrecisaPrimeiroAdministrador());
    TnFrmPrimeiroAdministrador dlg;
    dlg.show();
    EXPECT_EQ(dlg.EdConfirmacao()->echoMode(), QLineEdit::Password);
    struct Caso {
        const char *senha, *confirmacao, *mensagem;
    };
    // The first pair differs only in its last letter. The second pair matches but has five
    // characters, below the minimum of eight, so each case reaches a different refusal.
    for (const Caso &c : {Caso{"senha-do-admin", "senha-do-admim", "não são iguais"},
                          Caso{"curta", "curta", "ao menos 8 caracteres"}}) {
        dlg.EdLogin()->setText(L("admin"));
        dlg.EdSenha()->setText(L(c.senha));
        dlg.EdConfirmacao()->setText(L(c.confirmacao));
        dlg.BtnOk()->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(dlg.Mensagem().contains(L(c.mensagem))) << dlg.Mensagem().toStdString();
        EXPECT_TRUE(dlg.EdSenha()->text().isEmpty() && dlg.EdConfirmacao()->text().isEmpty());
        // A refused attempt must store nothing; otherwise a first administrator would already
        // exist and the valid attempt below would be refused.
        EXPECT_EQ(usuarios(), 0);
    }
    // The login is not typed again: "admin" is still in its field from the last refused attempt,
    // and the check on admin.login depends on that.
    dlg.EdNome()->setText(L("Administradora"));
    dlg.EdSenha()->setText(L("senha-do-admin"));
    dlg.EdConfirmacao()->setText(L("senha-do-admin"));
    dlg.BtnOk()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(usuarios(), 1);
    // Finding the new user through the connection shows that creating the first administrator also
    // signs that user in.
    const TnUsuario admin = *nUsuarios().PegarUsuario(Con().CodigoUsuario());
    EXPECT_EQ(admin.login, L("admin"));
    EXPECT_EQ(admin.nome, L("Administradora"));
    EXPECT_TRUE(admin.administrador && admin.ativo);

    // A second one (another instance that asked at the same time) is refused by the service.
    TnFrmPrimeiroAdministrador outro;
    outro.show();
    outro.EdLogin()->setText(L("outro"));
    outro.EdSenha()->setText(L("senha-do-outro"));
    outro.EdConfirmacao()->setText(L("senha-do-outro"));
    outro.BtnOk()->click();
    EXPECT_EQ(outro.result(), QDialog::Rejected);
    EXPECT_FALSE(outro.Mensagem().isEmpty());
    // The count is read from the table, so the refusal is proved by more than the dialog's
    // message.
    EXPECT_EQ(usuarios(), 1);
}

// ---------------------------------------------------------------- the program's run

class FrmLoginProjetoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dialogs = new TnScriptedDialogs;
        // The service takes ownership and the raw pointer stays only for inspection. The previous
        // service is kept in antes, and TearDown puts it back.
        antes = nSetDialogService(std::unique_ptr<TnDialogService>(dialogs));
        // Keeps the run from installing the Qt dialogs over the scripted ones set above.
        opcoes.InstalarDialogosQt = false;
        opcoes.Modulos = QStringList();
        TnConnectionParams p;
        p.kind = TnTipoCon::SQLite;
        // The database file lasts as long as the fixture, so a second run in the same test finds
        // the administrator created by the first.
        p.file = dir.filePath(L("kalvo.db"));
        opcoes.Conexao = p;
        // User and menu state are captured while the menu is up, because the run signs out before
        // it returns. The queued close then lets the run end.
        opcoes.AoMostrarMenu = [this](TnFrmMenu &m) {
            menuMostrado = true;
            usuarioNoMenu = nDMConexao().CodigoUsuario();
            sistema = m.MenuModel().Raiz().Find(L("09 Sistema")) != nullptr;
            QTimer::singleShot(0, &m, [&m] { m.close(); });
        };
    }
    void TearDown() override { nSetDialogService(std::move(antes)); }

    // The modal dialog of that class, once it is shown, gets `preencher` (another modal dialog is closed,
    // so that the run goes on and the test fails instead of hanging).
    template <class TDlg> void Responder(std::function<void(TDlg &)> preencher)
    {
        // Cleared on each call, so a test with two runs cannot pass on the dialog seen in the
        // first.
        dialogoVisto = false;
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        // Must be armed before Rodar, which blocks while the dialog is open. The callback is
        // captured by copy because Responder returns long before the timer fires.
        QObject::connect(timer, &QTimer::timeout, qApp, [this, timer, preencher] {
            QWidget *w = QApplication::activeModalWidget();
            // No modal dialog yet, so the timer keeps polling.
            if (!w)
                return;
            // Stopped before the dialog is answered, so one call handles one dialog. deleteLater
            // is needed because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            if (auto *dlg = qobject_cast<TDlg *>(w)) {
                dialogoVisto = true;
                preencher(*dlg);
            } else {
                w->close();
            }
        });
        timer->start();
    }
    int Rodar()
    {
        return ExecutarProjeto(
            L("FIN - Teste"), nullptr, [] { return new TnFrmMenuVarnesk; }, nullptr, nullptr, opcoes);
    }

    SenhasRapidas senhas;
    QTemporaryDir dir;
    TnScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TnDialogService> antes;
    TnOpcoesProjeto opcoes;
    bool dialogoVisto = false;
    bool menuMostrado = false;
    // Starts at -1 because 0 already means that nobody is signed in; a callback that never ran
    // stays distinguishable.
    int usuarioNoMenu = -1;
    bool sistema = false;
};

TEST_F(FrmLoginProjetoTest, ANewDatabaseAsksForTheFirstAdministratorThenSignsInBeforeTheMenu)
{
    Responder<TnFrmPrimeiroAdministrador>([](TnFrmPrimeiroAdministrador &dlg) {
        dlg.EdLogin()->setText(L("admin"));
        dlg.EdSenha()->setText(L("senha-do-admin"));
        dlg.EdConfirmacao()->setText(L("senha-do-admin"));
        dlg.BtnOk()->click();
    });
    EXPECT_EQ(Rodar(), 0);
    EXPECT_TRUE(dialogoVisto);
    ASSERT_TRUE(menuMostrado);
    EXPECT_EQ(usuarioNoMenu, 1);
    EXPECT_TRUE(sistema) << "the administrator sees the administration entries";
    EXPECT_EQ(nDMConexao().CodigoUsuario(), 0) << "signed out at the end";

    // The next start asks for the sign-in; a wrong password is refused in the dialog, cancelling ends the run.
    menuMostrado = false;
    // The first run left an administrator in the file, so this run must show the sign-in dialog.
    // Any other modal dialog would be closed and leave dialogoVisto false.
    Responder<TnFrmLogin>([](TnFrmLogin &dlg) {
        dlg.EdLogin()->setText(L("admin"));
        dlg.EdSenha()->setText(L("errada"));
        dlg.BtnOk()->click();
        EXPECT_EQ(dlg.Mensagem(), TnUsuarios::MensagemFalha());
        dlg.reject();
    });
    EXPECT_EQ(Rodar(), 0);
    EXPECT_TRUE(dialogoVisto);
    EXPECT_FALSE(menuMostrado);
    EXPECT_FALSE(nDMConexao().IsOpen());
    // The wrong password was reported inside the sign-in dialog, so the dialog service received no
    // call in either run.
    EXPECT_TRUE(dialogs->Chamadas().isEmpty());
}

TEST_F(FrmLoginProjetoTest, ACancelledFirstAdministratorEndsTheRunWithoutAMenuOrAUser)
{
    bool menuCriado = false;
    Responder<TnFrmPrimeiroAdministrador>([](TnFrmPrimeiroAdministrador &dlg) { dlg.reject(); });
    const int rc = ExecutarProjeto(
        L("FIN - Teste"), nullptr,
        [&] {
            // The flag is set in the factory, so the test proves that the menu was never even
            // constructed, which is stricter than its not being shown.
            menuCriado = true;
            return new TnFrmMenuVarnesk;
        },
        nullptr, nullptr, opcoes);
    // Cancelling is a normal end of the run, so the exit code is 0, as after a closed menu.
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(dialogoVisto);
    EXPECT_FALSE(menuCriado);
    EXPECT_FALSE(nDMConexao().IsOpen());
}

} // namespace
