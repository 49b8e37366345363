// The running host module and the per-host hook tables that module libraries fill at load.
#pragma once

#include "framework/core/ModuleContext.h"

#include <QMap>
#include <QString>
#include <functional>

class TnActionList;
class TnComponent;

// Number of the suite program running the framework: 7 the finance program
// (the default: the program Kalvo), 51 the financial program.
int nHostModule();
void nSetHostModule(int host);

// Host module -> hook. Each entry remembers the module that set it (the module
// being loaded, see TnModuleScope) and is cleared when that module unloads:
// its code goes with the library, so an entry left behind would call into nothing.
template <class F> class TnHookTable
{
  public:
    void Set(int host, F hook) { FEntries.insert(host, Entry{std::move(hook), nCurrentModule()}); }
    // The hook of a host; empty when none is set.
    F Get(int host) const
    {
        const auto it = FEntries.constFind(host);
        return it == FEntries.cend() ? F() : it->hook;
    }
    bool Has(int host) const { return FEntries.contains(host) && bool(FEntries.value(host).hook); }
    QString Owner(int host) const { return FEntries.value(host).module; }
    void Clear(int host) { FEntries.remove(host); }
    void ClearModule(const QString &module)
    {
        for (auto it = FEntries.begin(); it != FEntries.end();)
            it = it->module.compare(module, Qt::CaseInsensitive) == 0 ? FEntries.erase(it) : std::next(it);
    }
    void ClearAll() { FEntries.clear(); }

    struct Entry {
        F hook;
        QString module;
    };
    // Takes a module's entries out without destroying them (see nTakeHooksOfModule).
    QMap<int, Entry> Take(const QString &module)
    {
        QMap<int, Entry> taken;
        for (auto it = FEntries.begin(); it != FEntries.end();) {
            if (it->module.compare(module, Qt::CaseInsensitive) == 0) {
                taken.insert(it.key(), std::move(it.value()));
                it = FEntries.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }
    // Puts taken entries back, except for hosts another module has set since.
    void Restore(QMap<int, Entry> &taken)
    {
        for (auto it = taken.begin(); it != taken.end(); ++it)
            if (!FEntries.contains(it.key()))
                FEntries.insert(it.key(), std::move(it.value()));
    }

  private:
    QMap<int, Entry> FEntries;
};

// Makes the host's office-and-period selection object (not a registered class).
using TnSelecaoClassFactory = std::function<TnComponent *()>;
// Builds a host's rights catalogue into the list: (rights list, host module).
using TnGerarPrincActionMods = std::function<void(TnActionList &, int)>;

TnHookTable<TnSelecaoClassFactory> &FnDMSelecaoClass();
TnHookTable<TnGerarPrincActionMods> &FOnGerarPrincActionMods();

// Run by the database conversion once it has finished; set by the launcher.
std::function<void()> &FDepoisConverter();

// For a unit's static initialisation:
//   static const bool gSelecao = nSetSelecaoClass<TKalvoDMSelecao>(7);
template <class T> bool nSetSelecaoClass(int host)
{
    FnDMSelecaoClass().Set(host, []() -> TnComponent * { return new T(); });
    return true;
}

// Framework services that keep objects a module made (the selection object, say)
// register here; they are told a module's name just before its code unloads.
// A listener registered again under the same key replaces the first.
void nAoDescarregarModulo(const QString &key, std::function<void(const QString &module)> listener);
void nAvisarDescarregarModulo(const QString &module);

// Removes every hook a module set; only while the module's code is mapped.
void nClearHooksOfModule(const QString &module);

// For the module loader, as the class stash of Registry.h: a module's hooks are
// taken out while its code is mapped, then restored (its library stayed in
// memory and is loaded again) or never destroyed (its library left memory).
struct TnHookStash;
TnHookStash *nTakeHooksOfModule(const QString &module);
void nRestoreHooks(TnHookStash *stash); // frees the stash
void nDropHooks(TnHookStash *stash);    // frees the stash; only while the module's code is mapped

// Host 7, empty tables, no after-conversion hook.
void nResetHooksForTests();
