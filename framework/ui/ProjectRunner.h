// The desktop program's run: splash, database, modules, conversion, main menu, and the way back down.
#pragma once

#include "framework/data/Connection.h"
#include "framework/ui/FrmMenu.h"
#include "framework/ui/FrmSplash.h"

#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>

using TnFabricaSplash = std::function<TnFrmSplashVarnesk *()>;
using TnFabricaMenu = std::function<TnFrmMenu *()>;

// What a test (or a special start) changes in the run; the program uses the defaults.
struct TnOpcoesProjeto {
    // The database; default: TnDMConexao::ParamsFromSettings().
    std::optional<TnConnectionParams> Conexao{};
    // Where the module libraries are and which ones; defaults: the program's folder, TnModuleLoader::ModulosPadrao().
    QString PastaModulos{};
    std::optional<QStringList> Modulos{};
    // Installs the Qt dialogs service (tests keep their scripted one).
    bool InstalarDialogosQt = true;
    // Run once the menu form is shown, before the event loop (tests close the form here).
    std::function<void(TnFrmMenu &)> AoMostrarMenu{};
    // Without the event loop: the form is built and shown, AoMostrarMenu runs, and the run goes down at once.
    bool SemLacoEventos = false;
};

// The splash is shown; the database opened; the module libraries loaded, then
// the database converted (with the after-conversion hook), so the modules'
// tables are converted too; the menu built for the running host and shown
// until it is closed; then the modules unloaded and the database closed. An
// error at start is shown through the dialogs service, with `titulo` leading
// it, and the answer is 1; a normal end answers 0. `menuVar` (may be null)
// points at the menu form while it is shown and is null again after.
int ExecutarProjeto(const QString &titulo, const TnFabricaSplash &splash, const TnFabricaMenu &menu,
                    TnFrmMenu **menuVar, std::nullptr_t = nullptr, const TnOpcoesProjeto &opcoes = {});

// The program's form: ExecutarProjeto<TKalvoSSplash, TKalvoSMenu>("FIN - Varnesk", &FrmMenu, nullptr).
template <class TSplash, class TMenu>
int ExecutarProjeto(const QString &titulo, TnFrmMenu **menuVar, std::nullptr_t = nullptr,
                    const TnOpcoesProjeto &opcoes = {})
{
    return ExecutarProjeto(
        titulo, [] { return static_cast<TnFrmSplashVarnesk *>(new TSplash()); },
        [] { return static_cast<TnFrmMenu *>(new TMenu()); }, menuVar, nullptr, opcoes);
}

// The title the running project was started with (empty outside one).
QString nTituloProjeto();
