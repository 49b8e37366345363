// Class registry: every class that the menu or another module creates by name is registered here.
#pragma once

#include "framework/core/ModuleContext.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

class TnAction;
class TnActionList;
struct TnClassInfo;

// Base of everything created by name. Every live TnComponent is known to the
// registry, so CriarDM can hand back an open instance and AtualizarDM can reach
// all of them; an object leaves that list when it is destroyed, however that happens.
class TnComponent : public QObject
{
    Q_OBJECT
  public:
    explicit TnComponent(QObject *parent = nullptr);
    ~TnComponent() override;

    // The registered name (its registered spelling), also for objects built
    // directly with new; empty for a class that is not registered.
    QString ClassName() const;

    // The action that opened this object (menu or caller), when there was one.
    // Null once the action is gone (the menu was rebuilt).
    TnAction *Action() const;
    void SetAction(TnAction *action);

    // Name given by the creator so that CriarDM can find this very instance again.
    const QString &InstanceName() const { return FInstanceName; }
    void SetInstanceName(const QString &name) { FInstanceName = name; }

    // Runs once the object is fully built by CriarDM/CriarDMNovo (virtual calls
    // dispatch normally here, unlike in a constructor). Overrides call the base first.
    virtual void DataModuleCreate() {}
    // Rereads the object's data (AtualizarDM).
    virtual void Refresh() {}

  private:
    friend struct KalvoRegistryAccess;
    QString FClassName;
    QString FInstanceName;
    QPointer<QObject> FAction; // a TnAction
};

// What the registry knows of a class. The class-level operations are the static
// members the class declares (detected by TnRegistrar); an empty function means
// the class has none.
struct TnClassInfo {
    QString name;
    QString module;                                            // owner: nCurrentModule() at registration
    std::function<TnComponent *()> factory;                    // empty for an abstract class
    std::function<int()> pegarTipoObjeto;                      // 1 entity, 2 browse
    std::function<QString()> pegarVerificaSelecao;             // selection parameters joined by ";"
    std::function<void(TnActionList &, int)> gerarPrincAction; // (actions, running host module)
    const std::type_info *type = nullptr;                      // lets ClassName() answer for objects built with new
};

// Registers a class. Calls are counted per name: the first call stores the
// class and answers true; further calls for the same name only count (a
// different class under a taken name is refused with a warning). Each call is
// to be matched by one nUnRegisterClass; the last one removes the class.
bool nRegisterClass(const TnClassInfo &info);
void nUnRegisterClass(const QString &name);
// Removes every class owned by `module`, whatever its count (used on unload).
void nUnRegisterModule(const QString &module);

// Case-insensitive. The pointer stays valid until the class is unregistered.
const TnClassInfo *nFindClass(const QString &name);
// In order of registration.
QList<const TnClassInfo *> nRegisteredClasses();

// The open instance of the class (with that instance name, when given), else a
// new one. nullptr for an unknown or abstract class. What CriarDM answers is a
// handle held from the registry: give it back with DestruirDM, never delete it.
// The registry frees an instance it made once every handle is given back; an
// instance someone else made (and owns) is never freed by DestruirDM. Hold it
// through a QPointer when its owner may free it first.
TnComponent *CriarDM(const QString &className, TnAction *action = nullptr, const QString &instanceName = QString());
// Always a new object, owned by the caller; nullptr for an unknown or abstract class.
std::unique_ptr<TnComponent> CriarDMNovo(const QString &className, TnAction *action = nullptr);
// Gives back a handle from CriarDM (see there) and sets `obj` to nullptr.
void DestruirDM(TnComponent *&obj);
template <class T> void DestruirDM(T *&obj)
{
    TnComponent *c = dynamic_cast<TnComponent *>(obj);
    DestruirDM(c);
    obj = nullptr;
}

// Sole owner of an object made by CriarDMNovo that its module may free first
// (unloading frees the instances of its classes): frees the object when it is
// reset or goes out of scope, unless it is gone already.
template <std::derived_from<QObject> T> class TnDMPosse
{
  public:
    TnDMPosse() = default;
    ~TnDMPosse() { reset(); }
    TnDMPosse(const TnDMPosse &) = delete;
    TnDMPosse &operator=(const TnDMPosse &) = delete;
    TnDMPosse &operator=(std::unique_ptr<T> obj)
    {
        reset(std::move(obj));
        return *this;
    }
    void reset(std::unique_ptr<T> obj = nullptr)
    {
        T *antes = FObj.data();
        FObj = obj.release();
        delete antes;
    }
    T *get() const { return FObj.data(); }
    T *operator->() const { return FObj.data(); }
    explicit operator bool() const { return !FObj.isNull(); }

  private:
    QPointer<T> FObj;
};

// Tells every open instance of the class to reread (Refresh). With
// `instanceName`, only the instance of that name. The number is not used.
void AtualizarDM(const QString &className, const QString &instanceName = QString(), int = 0);

// Open instances of a class, in order of creation.
QList<TnComponent *> nInstancias(const QString &className);
// Deletes every open instance of the classes of `module` (before its library
// goes away: their code would be gone). Answers how many were deleted.
int nDestruirInstanciasDoModulo(const QString &module);

namespace KalvoDetail
{
// The readable name of a C++ type ("IKalvoLancamentoContabil").
QString NomeTipo(const std::type_info &type);
// "a classe X não implementa Y", or the error of a class that is not registered.
[[noreturn]] void ErroClasseNaoImplementa(const QString &className, const std::type_info &type);
[[noreturn]] void ErroClasseDesconhecida(const QString &className);
} // namespace KalvoDetail

// A new object of the class, as T (a base class or an interface it implements).
// Throws EnException when the class is unknown or abstract, or is not a T.
template <class T> std::unique_ptr<T> CriarDMNovoAs(const QString &className, TnAction *action = nullptr)
{
    std::unique_ptr<TnComponent> obj = CriarDMNovo(className, action);
    if (!obj)
        KalvoDetail::ErroClasseDesconhecida(className);
    T *t = dynamic_cast<T *>(obj.get());
    if (!t)
        KalvoDetail::ErroClasseNaoImplementa(className, typeid(T));
    obj.release();
    return std::unique_ptr<T>(t);
}

// Empties the registry (tests only; live objects are kept).
void nResetRegistryForTests();

namespace KalvoDetail
{
// The static class operations a registered class may declare.
template <class T>
concept HasPegarTipoObjeto = std::convertible_to<decltype(T::PegarTipoObjeto()), int>;
template <class T>
concept HasPegarVerificaSelecao = std::convertible_to<decltype(T::PegarVerificaSelecao()), QString>;
template <class T>
concept HasGerarPrincAction = requires(TnActionList &a, int h)
{
    T::GerarPrincAction(a, h);
};
} // namespace KalvoDetail

// The class information of T, with its static class operations when it has them.
template <std::derived_from<TnComponent> T> TnClassInfo nMakeClassInfo(const QString &name)
{
    TnClassInfo info;
    info.name = name;
    info.module = nCurrentModule();
    info.type = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory = []() -> TnComponent * { return new T(); };
    if constexpr (KalvoDetail::HasPegarTipoObjeto<T>)
        info.pegarTipoObjeto = [] { return int(T::PegarTipoObjeto()); };
    if constexpr (KalvoDetail::HasPegarVerificaSelecao<T>)
        info.pegarVerificaSelecao = [] { return QString(T::PegarVerificaSelecao()); };
    if constexpr (KalvoDetail::HasGerarPrincAction<T>)
        info.gerarPrincAction = [](TnActionList &a, int h) { T::GerarPrincAction(a, h); };
    return info;
}

namespace KalvoDetail
{
void UnRegisterClassOfType(const QString &name, const std::type_info &type);

// For the module loader. The classes of a module are taken out of the registry
// while the library's code is still mapped, and then either put back (the
// library stayed in memory and is loaded again: its initialisers will not run
// twice) or never destroyed (the library left memory: destroying the factories
// would run code that is gone).
struct ClassStash;
ClassStash *TakeModuleClasses(const QString &module);
void RestoreClasses(ClassStash *stash); // frees the stash
void DropClasses(ClassStash *stash);    // frees the stash; only while the module's code is mapped
} // namespace KalvoDetail

// Registers T for as long as the object lives: a unit's static object, made by
// KALVO_REGISTER_CLASS, so the class comes with its library's load and goes with its unload.
template <class T> class TnRegistrar
{
  public:
    explicit TnRegistrar(const QString &name) : FName(name) { nRegisterClass(nMakeClassInfo<T>(name)); }
    ~TnRegistrar() { KalvoDetail::UnRegisterClassOfType(FName, typeid(T)); }
    TnRegistrar(const TnRegistrar &) = delete;
    TnRegistrar &operator=(const TnRegistrar &) = delete;

  private:
    QString FName;
};

#define KALVO_REGISTER_CONCAT2(a, b) a##b
#define KALVO_REGISTER_CONCAT(a, b) KALVO_REGISTER_CONCAT2(a, b)
// Once in the class's .cpp, at namespace scope: KALVO_REGISTER_CLASS(TKalvoDMServicoContrato);
#define KALVO_REGISTER_CLASS(TClassName)                                                                               \
    static const TnRegistrar<TClassName> KALVO_REGISTER_CONCAT(kalvoRegistrar_, __LINE__)(QStringLiteral(#TClassName))
