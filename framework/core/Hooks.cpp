// The running host module and the per-host hook tables.
#include "framework/core/Hooks.h"
#include "framework/core/ModuleForget.h"

#include <memory>
#include <utility>
#include <vector>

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

namespace
{
// A table's entries taken out of it, each in memory of its own, so that it can be freed without destroying the
// hook (moving a hook out runs none of its code).
template <class F> struct TnHooksAparte {
    using Entry = typename TnHookTable<F>::Entry;
    std::vector<std::pair<int, std::unique_ptr<Entry>>> itens;

    static TnHooksAparte Tirar(TnHookTable<F> &tabela, const QString &module)
    {
        TnHooksAparte a;
        QMap<int, Entry> tirados = tabela.Take(module);
        for (auto it = tirados.begin(); it != tirados.end(); ++it)
            a.itens.emplace_back(it.key(), std::make_unique<Entry>(std::move(it.value())));
        return a;
    }
    void Devolver(TnHookTable<F> &tabela)
    {
        QMap<int, Entry> devolvidos;
        for (auto &[host, e] : itens)
            devolvidos.insert(host, std::move(*e));
        tabela.Restore(devolvidos);
    }
    void Esquecer()
    {
        for (auto &item : itens) {
            Entry *e = item.second.release();
            std::destroy_at(&e->module);
            ::operator delete(static_cast<void *>(e));
        }
        itens.clear();
    }
};
} // namespace

struct TnHookStash {
    TnHooksAparte<TnSelecaoClassFactory> selecao;
    TnHooksAparte<TnGerarPrincActionMods> direitos;
};

TnHookStash *nTakeHooksOfModule(const QString &module)
{
    return new TnHookStash{TnHooksAparte<TnSelecaoClassFactory>::Tirar(hooks().selecao, module),
                           TnHooksAparte<TnGerarPrincActionMods>::Tirar(hooks().direitos, module)};
}

void nRestoreHooks(TnHookStash *stash)
{
    stash->selecao.Devolver(hooks().selecao);
    stash->direitos.Devolver(hooks().direitos);
    nDropHooks(stash);
}

void nDropHooks(TnHookStash *stash)
{
    delete stash;
}

void nForgetHooks(TnHookStash *stash)
{
    stash->selecao.Esquecer();
    stash->direitos.Esquecer();
    delete stash;
}

void nResetHooksForTests()
{
    hooks().host = DefaultHost;
    hooks().selecao.ClearAll();
    hooks().direitos.ClearAll();
    hooks().depoisConverter = nullptr;
}
