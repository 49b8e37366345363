// The registry of the object-model NFS-e providers: per role (TnGeradorLote, TnTransmitidorLote, TnConsultadorNfse,
// TnCanceladorNfse), class name -> factory, looked up without regard to letter case.
//
// There is one registry, in the Moreba module. Code of the module reaches its tables directly; code compiled
// elsewhere (the factory as a test binary compiles it, test stand-ins) reaches the same tables through the handle
// registered as "TnRegistroProvedoresNfse", so the program and the tests create providers from one table.
//   auto g = TnProvedoresNfse<TnGeradorLote>::Instancia().Criar("TnGeradorLoteAbase");
//   static const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteAbase> kG("TnGeradorLoteAbase");
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

// The factories of each role.
struct TnTabelasProvedoresNfse {
    template <class TBase> using Fabrica = std::function<std::unique_ptr<TBase>()>;
    template <class TBase> QHash<QString, Fabrica<TBase>> &De();
    QHash<QString, Fabrica<TnGeradorLote>> Geradores;
    QHash<QString, Fabrica<TnTransmitidorLote>> Transmitidores;
    QHash<QString, Fabrica<TnConsultadorNfse>> Consultadores;
    QHash<QString, Fabrica<TnCanceladorNfse>> Canceladores;
};
template <>
inline QHash<QString, TnTabelasProvedoresNfse::Fabrica<TnGeradorLote>> &TnTabelasProvedoresNfse::De<TnGeradorLote>()
{
    return Geradores;
}
template <>
inline QHash<QString, TnTabelasProvedoresNfse::Fabrica<TnTransmitidorLote>> &
TnTabelasProvedoresNfse::De<TnTransmitidorLote>()
{
    return Transmitidores;
}
template <>
inline QHash<QString, TnTabelasProvedoresNfse::Fabrica<TnConsultadorNfse>> &
TnTabelasProvedoresNfse::De<TnConsultadorNfse>()
{
    return Consultadores;
}
template <>
inline QHash<QString, TnTabelasProvedoresNfse::Fabrica<TnCanceladorNfse>> &
TnTabelasProvedoresNfse::De<TnCanceladorNfse>()
{
    return Canceladores;
}

// The handle through which code outside the module reaches the module's tables: the class registered as
// "TnRegistroProvedoresNfse". The tables live as long as the module's library; a handle is made again by CriarDM
// when the module was unloaded and woken (its instances go with an unload, its static registrations stay).
class TnRegistroProvedoresNfse : public TnComponent
{
  public:
    explicit TnRegistroProvedoresNfse(TnTabelasProvedoresNfse *tabelas = nullptr) : FTabelas(tabelas) {}
    TnTabelasProvedoresNfse *Tabelas() const { return FTabelas; }
    static QString NomeClasse() { return QStringLiteral("TnRegistroProvedoresNfse"); }
    // The module's tables; nullptr when the module is not loaded.
    static TnTabelasProvedoresNfse *DoModulo();

  private:
    TnTabelasProvedoresNfse *FTabelas;
};

#if defined(KALVO_MODULE_NAME)
// Defined by the module (KalvoProvedoresNfse.cpp): made on first use, also from a unit's static initialiser.
TnTabelasProvedoresNfse &TabelasProvedoresNfseDoModulo();
#endif

inline TnTabelasProvedoresNfse *TnRegistroProvedoresNfse::DoModulo()
{
#if defined(KALVO_MODULE_NAME)
    return &TabelasProvedoresNfseDoModulo();
#else
    for (TnComponent *c : nInstancias(NomeClasse()))
        if (auto *r = dynamic_cast<TnRegistroProvedoresNfse *>(c); r && r->Tabelas())
            return r->Tabelas();
    // The module's handle stays open for the program's life (its module frees it when unloaded).
    auto *r = dynamic_cast<TnRegistroProvedoresNfse *>(CriarDM(NomeClasse()));
    return r ? r->Tabelas() : nullptr;
#endif
}

// The registry's table of one role.
template <class TBase> class TnProvedoresNfse
{
  public:
    using Fabrica = TnTabelasProvedoresNfse::Fabrica<TBase>;
    static TnProvedoresNfse &Instancia()
    {
        static TnProvedoresNfse r;
        return r;
    }
    void Registrar(const QString &nome, Fabrica f)
    {
        TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo();
        if (!t)
            throw EnException(QStringLiteral("O registro de provedores de NFS-e não está carregado (módulo Moreba)."));
        t->De<TBase>().insert(nome.toUpper(), std::move(f));
    }
    void Remover(const QString &nome)
    {
        if (TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo())
            t->De<TBase>().remove(nome.toUpper());
    }
    bool Existe(const QString &nome) const
    {
        TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo();
        return t && t->De<TBase>().contains(nome.toUpper());
    }
    std::unique_ptr<TBase> Criar(const QString &nome) const
    {
        TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo();
        if (!t)
            return nullptr;
        auto it = t->De<TBase>().constFind(nome.toUpper());
        return it == t->De<TBase>().constEnd() ? nullptr : (*it)();
    }
};

// Registers a provider class for as long as the object lives (a unit's static object, or a test's stand-in).
template <class TBase, class T> class TnRegistrarProvedorNfse
{
  public:
    explicit TnRegistrarProvedorNfse(const QString &nome) : FNome(nome)
    {
        TnProvedoresNfse<TBase>::Instancia().Registrar(nome, [] { return std::unique_ptr<TBase>(new T()); });
    }
    ~TnRegistrarProvedorNfse() { TnProvedoresNfse<TBase>::Instancia().Remover(FNome); }
    TnRegistrarProvedorNfse(const TnRegistrarProvedorNfse &) = delete;
    TnRegistrarProvedorNfse &operator=(const TnRegistrarProvedorNfse &) = delete;

  private:
    QString FNome;
};

// Takes a registered provider out of its table for as long as the object lives, and puts it back afterwards (a
// test's stand-in in the place of the real provider, or a system whose provider is missing).
template <class TBase> class TnProvedorNfseSuspenso
{
  public:
    explicit TnProvedorNfseSuspenso(const QString &nome) : FNome(nome.toUpper())
    {
        if (TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo())
            FFabrica = t->De<TBase>().take(FNome);
    }
    ~TnProvedorNfseSuspenso()
    {
        TnTabelasProvedoresNfse *t = TnRegistroProvedoresNfse::DoModulo();
        if (t && FFabrica)
            t->De<TBase>().insert(FNome, FFabrica);
    }
    TnProvedorNfseSuspenso(const TnProvedorNfseSuspenso &) = delete;
    TnProvedorNfseSuspenso &operator=(const TnProvedorNfseSuspenso &) = delete;

  private:
    QString FNome;
    TnTabelasProvedoresNfse::Fabrica<TBase> FFabrica;
};
