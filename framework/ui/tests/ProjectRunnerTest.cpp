// The project run: splash, database, conversion with its hook, menu until closed, and everything down again.
#include "framework/ui/ProjectRunner.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Hooks.h"
#include "framework/data/SQLDataSet.h"
#include "framework/ui/FrmLogin.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Splash that records when its items are asked for. ExecutarProjeto receives it only as a template
// argument, so the test has no instance to hand a log to; the static pointer carries it instead.
class SplashTeste : public TnFrmSplashVarnesk
{
  public:
    static inline QStringList *log = nullptr;
    QStringList GetListaSplashItens() override
    {
        log->append(QStringLiteral("splash"));
        return {QStringLiteral("A"), QStringLiteral("B")};
    }
};

class ProjectRunnerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each test has its own fixture and log, so the static pointer must be set again before
        // every run; otherwise it would still point into the previous, destroyed fixture.
        SplashTeste::log = &log;
        // Ownership goes to the dialog service on the next line. The raw pointer is only borrowed,
        // to script answers and read the calls until TearDown puts the former service back.
        dialogs = new TnScriptedDialogs;
        antes = nSetDialogService(std::unique_ptr<TnDialogService>(dialogs));
        hookAntes = FDepoisConverter();
        // The sign-in itself is tested with its dialogs; here it lets the run go on.
        pedirAntes = nSetPedirEntrada([](QWidget *) { return true; });
        opcoes.InstalarDialogosQt = false;
        opcoes.Modulos = QStringList();
        TnConnectionParams p;
        p.kind = TnTipoCon::SQLite;
        p.file = dir.filePath(QStringLiteral("kalvo.db"));
        opcoes.Conexao = p;
    }
    void TearDown() override
    {
        // The hook, the sign-in function and the dialog service outlive the fixture. A hook set by
        // a test captures this, so it has to be replaced before the fixture is destroyed.
        FDepoisConverter() = hookAntes;
        nSetPedirEntrada(std::move(pedirAntes));
        nSetDialogService(std::move(antes));
    }
    QTemporaryDir dir;
    QStringList log;
    TnScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TnDialogService> antes;
    std::function<void()> hookAntes;
    TnPedirEntrada pedirAntes;
    TnOpcoesProjeto opcoes;
};

TEST_F(ProjectRunnerTest, RunsTheMenuUntilItClosesAndTakesEverythingDown)
{
    FDepoisConverter() = [this] {
        // Converted by now: the framework's tables exist.
        log.append(nDMSQLDataSet::PegarTemRegistro(QStringLiteral("VERSAO"), QString()) ? QStringLiteral("convertido")
                                                                                        : QStringLiteral("vazio"));
    };
    // Filled by the run through its address: it already equals the shown menu inside AoMostrarMenu
    // and is null again once ExecutarProjeto returns.
    TnFrmMenu *var = nullptr;
    opcoes.AoMostrarMenu = [&](TnFrmMenu &m) {
        log.append(QStringLiteral("menu"));
        EXPECT_EQ(var, &m);
        EXPECT_TRUE(m.Inicializado());
        EXPECT_TRUE(nDMConexao().IsOpen());
        // The close is queued, not called directly: this callback returns first, and the event
        // loop then closes the menu, which lets ExecutarProjeto return.
        QTimer::singleShot(0, &m, [&m] { m.close(); });
    };
    const int rc = ExecutarProjeto<SplashTeste, TnFrmMenuVarnesk>(QStringLiteral("FIN - Teste"), &var, nullptr, opcoes);
    EXPECT_EQ(rc, 0);
    // One list compared whole checks both the order and that each step ran once; "vazio" in the
    // middle would mean the hook ran while VERSAO had no row.
    EXPECT_EQ(log, (QStringList{QStringLiteral("splash"), QStringLiteral("convertido"), QStringLiteral("menu")}));
    EXPECT_EQ(var, nullptr);
    EXPECT_FALSE(nDMConexao().IsOpen());
    EXPECT_TRUE(dialogs->Chamadas().isEmpty());
}

TEST_F(ProjectRunnerTest, AnErrorAtStartIsShownAndEndsWithANonZeroCode)
{
    // The folders nao/existe are not in the temporary directory and SQLite does not create missing
    // folders, so opening the database fails.
    opcoes.Conexao->file = dir.filePath(QStringLiteral("nao/existe/kalvo.db"));
    bool menuCriado = false;
    // Scripts the answer for the error dialog before the run starts, since the dialog comes up
    // inside ExecutarProjeto.
    dialogs->Responder(0);
    const int rc = ExecutarProjeto(
        QStringLiteral("FIN - Teste"), nullptr,
        [&] {
            menuCriado = true;
            return new TnFrmMenuVarnesk;
        },
        nullptr, nullptr, opcoes);
    EXPECT_EQ(rc, 1);
    // The factory sets the flag, so false shows that the failure came before any menu was built.
    EXPECT_FALSE(menuCriado);
    ASSERT_EQ(dialogs->Chamadas().size(), 1);
    EXPECT_EQ(dialogs->Chamadas()[0].kind, mtError);
    EXPECT_TRUE(dialogs->Chamadas()[0].texto.startsWith(QStringLiteral("FIN - Teste")));
    EXPECT_FALSE(nDMConexao().IsOpen());
}

} // namespace
