// Loads the module libraries beside the program and unloads them again, loudly:
// every library found, loaded, refused or unloaded leaves a line in the log.
#pragma once

#include <QString>
#include <QStringList>

// Process-wide: a module is loaded once, whoever asks. A module's registrations
// (classes, hooks) are owned by it and withdrawn when it unloads.
class TnModuleLoader
{
  public:
    // Moreba, Tandril, Lusend, Garvet, Pellin: the program's modules, in loading order.
    static QStringList ModulosPadrao();

    // Loads lib<name>.so from `dir` (empty: the program's folder) for each name
    // not loaded yet. A library that cannot be opened, lacks the module mark, or
    // whose mark gives another name or framework ABI is refused and unloaded.
    // Answers true when every named module is loaded afterwards.
    static bool CarregarModulos(const QString &dir = QString(), const QStringList &names = ModulosPadrao());
    // Unloads every loaded module, last loaded first.
    static void DescarregarModulos();
    // Unloads one module; false when it was not loaded.
    static bool DescarregarModulo(const QString &name);

    static bool Carregado(const QString &name);
    static QStringList ModulosCarregados();     // in loading order
    static QString Versao(const QString &name); // from the module's mark; empty when not loaded
    static QString Arquivo(const QString &name);

    // What the loader did, for the user interface to show.
    static QStringList Log();
    static void LimparLog();
};
