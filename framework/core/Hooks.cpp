// The running host module and the per-host hook tables.
#include "framework/core/Hooks.h"

namespace
{
constexpr int DefaultHost = 7;

struct Hooks {
    int host = DefaultHost;
    TnHookTable<TnSelecaoClassFactory> selecao;
    TnHookTable<TnGerarPrincActionMods> direitos;
    std::function<void()> depoisConverter;
};

// Never destroyed: module libraries may touch it from their static destructors at exit.
Hooks &hooks()
{
    static Hooks *h = new Hooks;
    return *h;
}
} // namespace

int nHostModule()
{
    return hooks().host;
}

void nSetHostModule(int host)
{
    hooks().host = host;
}

TnHookTable<TnSelecaoClassFactory> &FnDMSelecaoClass()
{
    return hooks().selecao;
}

TnHookTable<TnGerarPrincActionMods> &FOnGerarPrincActionMods()
{
    return hooks().direitos;
}

std::function<void()> &FDepoisConverter()
{
    return hooks().depoisConverter;
}

namespace
{
QMap<QString, std::function<void(const QString &)>> &unloadListeners()
{
    static QMap<QString, std::function<void(const QString &)>> listeners;
    return listeners;
}
} // namespace

void nAoDescarregarModulo(const QString &key, std::function<void(const QString &)> listener)
{
    unloadListeners().insert(key, std::move(listener));
}

void nAvisarDescarregarModulo(const QString &module)
{
    for (const auto &listener : std::as_const(unloadListeners()))
        listener(module);
}

void nClearHooksOfModule(const QString &module)
{
    hooks().selecao.ClearModule(module);
    hooks().direitos.ClearModule(module);
}

struct TnHookStash {
    QMap<int, TnHookTable<TnSelecaoClassFactory>::Entry> selecao;
    QMap<int, TnHookTable<TnGerarPrincActionMods>::Entry> direitos;
};

TnHookStash *nTakeHooksOfModule(const QString &module)
{
    return new TnHookStash{hooks().selecao.Take(module), hooks().direitos.Take(module)};
}

void nRestoreHooks(TnHookStash *stash)
{
    hooks().selecao.Restore(stash->selecao);
    hooks().direitos.Restore(stash->direitos);
    nDropHooks(stash);
}

void nDropHooks(TnHookStash *stash)
{
    delete stash;
}

void nResetHooksForTests()
{
    hooks().host = DefaultHost;
    hooks().selecao.ClearAll();
    hooks().direitos.ClearAll();
    hooks().depoisConverter = nullptr;
}
