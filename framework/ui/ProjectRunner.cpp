// The desktop program's run from splash to shutdown.
#include "framework/ui/ProjectRunner.h"
#include "framework/ui/ExibirModalQt.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Conversion.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmLogin.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/ui/FrmVisualizarRelatorio.h"
#include "framework/ui/QtDialogs.h"
#include "framework/users/Users.h"

#include <QApplication>
#include <memory>

namespace
{

QString &titulo()
{
    static QString t;
    return t;
}

void mostrarErro(const QString &texto)
{
    const QString msg = titulo().isEmpty() ? texto : titulo() + QStringLiteral("\n\n") + texto;
    try {
        Ndialogs::nMessageDlg(msg, mtError);
    } catch (const EnException &) {
        // Nobody can answer (no service): the error still reaches the log.
        qCritical("%s", qPrintable(msg));
    }
}

} // namespace

QString nTituloProjeto()
{
    return titulo();
}

int ExecutarProjeto(const QString &tituloProjeto, const TnFabricaSplash &fabricaSplash,
                    const TnFabricaMenu &fabricaMenu, TnFrmMenu **menuVar, std::nullptr_t,
                    const TnOpcoesProjeto &opcoes)
{
    titulo() = tituloProjeto;
    nCarregarTraducoesQt();
    if (opcoes.InstalarDialogosQt) {
        nInstalarDialogosQt();
        nInstalarExibirModalQt();
        nInstalarVisualizadorRelatorioQt();
    }
    nInstalarSelecaoQt();
    if (menuVar)
        *menuVar = nullptr;

    TnDMConexao &con = nDMConexao();
    bool modulosCarregados = false;
    // Everything is taken down in the reverse order it was brought up, however the run ends.
    auto descer = [&] {
        nLiberarSelecao();
        if (con.IsOpen())
            nUsuarios().Sair();
        if (modulosCarregados)
            TnModuleLoader::DescarregarModulos();
        con.Close();
        titulo().clear();
    };

    std::unique_ptr<TnFrmSplashVarnesk> splash(fabricaSplash ? fabricaSplash() : nullptr);
    std::unique_ptr<TnFrmMenu> menu;
    try {
        if (splash) {
            splash->Preparar();
            splash->show();
            splash->SetMensagem(QStringLiteral("Abrindo o banco de dados..."));
        }
        con.Open(opcoes.Conexao ? *opcoes.Conexao : TnDMConexao::ParamsFromSettings());

        if (splash)
            splash->SetMensagem(QStringLiteral("Carregando os módulos..."));
        const QStringList nomes = opcoes.Modulos ? *opcoes.Modulos : TnModuleLoader::ModulosPadrao();
        modulosCarregados = true;
        if (!TnModuleLoader::CarregarModulos(opcoes.PastaModulos, nomes))
            throw EnException(QStringLiteral("Módulos não carregados:\n") +
                              TnModuleLoader::Log().join(QLatin1Char('\n')));

        // After the modules: their tables are part of the schema being converted.
        if (splash)
            splash->SetMensagem(QStringLiteral("Atualizando o banco de dados..."));
        nConverterBanco(con);

        // Who is at the keyboard, before any menu: the menu is built with that user's rights.
        // A cancelled sign-in is a normal end.
        if (splash)
            splash->hide();
        if (!nPedirEntrada(nullptr)) {
            splash.reset();
            descer();
            return 0;
        }
        if (splash) {
            splash->show();
            splash->SetMensagem(QStringLiteral("Montando o menu..."));
        }
        menu.reset(fabricaMenu());
        if (!menu)
            throw EnException(QStringLiteral("O formulário principal não foi criado."));
        menu->Inicializar();
        for (const QString &e : menu->MenuModel().Erros())
            qWarning("%s", qPrintable(e));
    } catch (const EnException &e) {
        menu.reset();
        splash.reset();
        mostrarErro(e.Message());
        descer();
        return 1;
    } catch (const std::exception &e) {
        menu.reset();
        splash.reset();
        mostrarErro(QString::fromUtf8(e.what()));
        descer();
        return 1;
    }

    splash.reset();
    if (menuVar)
        *menuVar = menu.get();
    menu->show();
    if (opcoes.AoMostrarMenu)
        opcoes.AoMostrarMenu(*menu);
    int rc = 0;
    if (!opcoes.SemLacoEventos && menu->isVisible())
        rc = QApplication::exec();
    if (menuVar)
        *menuVar = nullptr;
    // The menu's actions and windows hold objects of the modules: they go before the modules.
    menu.reset();
    descer();
    return rc;
}
