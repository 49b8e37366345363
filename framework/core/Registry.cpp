// Class registry and the list of live components.
#include "framework/core/Registry.h"
#include "framework/core/ModuleForget.h"

#include "framework/core/Action.h"

#include "framework/core/Exceptions.h"

#include <QHash>
#include <QPointer>
#include <QRecursiveMutex>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <vector>

namespace
{

struct Entry {
    TnClassInfo info;
    int count = 0;
};

// Never destroyed: module libraries unregister from static destructors that
// may run after this unit's own statics are gone (program exit).
struct Registry {
    QRecursiveMutex mutex;
    std::vector<std::unique_ptr<Entry>> entries; // registration order
    QList<TnComponent *> live;                   // creation order
    // Handles CriarDM gave out and DestruirDM has not taken back yet.
    struct Handles {
        int count = 0;
        bool own = false; // made by CriarDM: freed with its last handle
    };
    QHash<TnComponent *, Handles> handles;
    // `entries` by name (upper case), rebuilt after any change of `entries`: a class is looked up by name on every
    // module created, and a run that creates one per record would walk every class each time.
    QHash<QString, Entry *> porNome;
    bool porNomeValido = false;
};

Registry &reg()
{
    static Registry *r = new Registry;
    return *r;
}

QString key(const QString &name)
{
    return name.trimmed().toUpper();
}

Entry *findLocked(const QString &name)
{
    Registry &r = reg();
    if (!r.porNomeValido) {
        r.porNome.clear();
        for (auto &e : r.entries)
            r.porNome.insert(key(e->info.name), e.get()); // names are unique: nRegisterClass refuses a second
        r.porNomeValido = true;
    }
    return r.porNome.value(key(name), nullptr);
}

// Every change of `entries` but an addition goes through here.
std::vector<std::unique_ptr<Entry>> &entriesToChange()
{
    reg().porNomeValido = false;
    return reg().entries;
}

// A class whose name findLocked has just not found.
void addLocked(std::unique_ptr<Entry> e)
{
    Registry &r = reg();
    if (r.porNomeValido)
        r.porNome.insert(key(e->info.name), e.get());
    r.entries.push_back(std::move(e));
}

Entry *findByTypeLocked(const std::type_info &type)
{
    for (auto &e : reg().entries)
        if (e->info.type && *e->info.type == type)
            return e.get();
    return nullptr;
}

void eraseLocked(Entry *e)
{
    auto &v = entriesToChange();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == e) {
            v.erase(it);
            return;
        }
}

bool sameType(const TnClassInfo &a, const TnClassInfo &b)
{
    // Compared by name: the same class built into two libraries loaded with
    // RTLD_LOCAL has two type_info objects of one name.
    return !a.type || !b.type || qstrcmp(a.type->name(), b.type->name()) == 0;
}

} // namespace

struct KalvoRegistryAccess {
    static void SetClassName(TnComponent *c, const QString &name) { c->FClassName = name; }
};

TnComponent::TnComponent(QObject *parent) : QObject(parent)
{
    QMutexLocker lock(&reg().mutex);
    reg().live.append(this);
}

TnComponent::~TnComponent()
{
    QMutexLocker lock(&reg().mutex);
    reg().live.removeOne(this);
    reg().handles.remove(this);
}

QString TnComponent::ClassName() const
{
    if (!FClassName.isEmpty())
        return FClassName;
    QMutexLocker lock(&reg().mutex);
    const Entry *e = findByTypeLocked(typeid(*this));
    return e ? e->info.name : QString();
}

// A string that owns its characters: a literal from a module library would
// point into the library, which may leave memory while the copy lives on.
static QString ownCopy(const QString &s)
{
    return QString(s.constData(), s.size());
}

bool nRegisterClass(const TnClassInfo &given)
{
    if (given.name.trimmed().isEmpty()) {
        qWarning("nRegisterClass: classe sem nome ignorada");
        return false;
    }
    TnClassInfo info = given;
    info.name = ownCopy(given.name.trimmed());
    info.module = ownCopy(given.module);
    QMutexLocker lock(&reg().mutex);
    if (Entry *e = findLocked(info.name)) {
        if (!sameType(e->info, info)) {
            qWarning("nRegisterClass: a classe %s já está registrada pelo módulo %s; "
                     "o registro do módulo %s foi recusado",
                     qPrintable(info.name), qPrintable(e->info.module), qPrintable(info.module));
            return false;
        }
        ++e->count;
        return false;
    }
    auto e = std::make_unique<Entry>();
    e->info = info;
    e->count = 1;
    addLocked(std::move(e));
    return true;
}

void nUnRegisterClass(const QString &name)
{
    QMutexLocker lock(&reg().mutex);
    if (Entry *e = findLocked(name))
        if (--e->count <= 0)
            eraseLocked(e);
}

void KalvoDetail::UnRegisterClassOfType(const QString &name, const std::type_info &type)
{
    QMutexLocker lock(&reg().mutex);
    Entry *e = findLocked(name);
    if (!e || (e->info.type && qstrcmp(e->info.type->name(), type.name()) != 0))
        return; // gone already (module unloaded) or another class took the name since
    if (--e->count <= 0)
        eraseLocked(e);
}

void nUnRegisterModule(const QString &module)
{
    QMutexLocker lock(&reg().mutex);
    auto &v = entriesToChange();
    std::erase_if(
        v, [&](const std::unique_ptr<Entry> &e) { return e->info.module.compare(module, Qt::CaseInsensitive) == 0; });
}

struct KalvoDetail::ClassStash {
    std::vector<std::unique_ptr<Entry>> entries;
};

KalvoDetail::ClassStash *KalvoDetail::TakeModuleClasses(const QString &module)
{
    auto *stash = new ClassStash;
    QMutexLocker lock(&reg().mutex);
    auto &v = entriesToChange();
    for (auto it = v.begin(); it != v.end();) {
        if ((*it)->info.module.compare(module, Qt::CaseInsensitive) == 0) {
            stash->entries.push_back(std::move(*it));
            it = v.erase(it);
        } else {
            ++it;
        }
    }
    return stash;
}

void KalvoDetail::RestoreClasses(ClassStash *stash)
{
    {
        QMutexLocker lock(&reg().mutex);
        for (auto &e : stash->entries)
            if (!findLocked(e->info.name)) // a name taken meanwhile keeps its new owner
                addLocked(std::move(e));
    }
    DropClasses(stash);
}

void KalvoDetail::DropClasses(ClassStash *stash)
{
    delete stash;
}

void KalvoDetail::ForgetClasses(ClassStash *stash)
{
    for (auto &e : stash->entries) {
        Entry *gone = e.release();
        std::destroy_at(&gone->info.name);
        std::destroy_at(&gone->info.module);
        ::operator delete(static_cast<void *>(gone));
    }
    delete stash;
}

const TnClassInfo *nFindClass(const QString &name)
{
    QMutexLocker lock(&reg().mutex);
    const Entry *e = findLocked(name);
    return e ? &e->info : nullptr;
}

QList<const TnClassInfo *> nRegisteredClasses()
{
    QMutexLocker lock(&reg().mutex);
    QList<const TnClassInfo *> out;
    for (const auto &e : reg().entries)
        out.append(&e->info);
    return out;
}

QList<TnComponent *> nInstancias(const QString &className)
{
    QList<TnComponent *> snapshot;
    {
        QMutexLocker lock(&reg().mutex);
        snapshot = reg().live;
    }
    QList<TnComponent *> out;
    for (TnComponent *c : snapshot)
        if (c->ClassName().compare(className.trimmed(), Qt::CaseInsensitive) == 0)
            out.append(c);
    return out;
}

namespace
{

TnComponent *create(const QString &className, TnAction *action, const QString &instanceName)
{
    std::function<TnComponent *()> factory;
    QString name;
    {
        QMutexLocker lock(&reg().mutex);
        const Entry *e = findLocked(className);
        if (!e || !e->info.factory)
            return nullptr;
        factory = e->info.factory;
        name = e->info.name;
    }
    std::unique_ptr<TnComponent> obj(factory());
    if (!obj)
        return nullptr;
    KalvoRegistryAccess::SetClassName(obj.get(), name);
    obj->SetAction(action);
    obj->SetInstanceName(instanceName);
    obj->DataModuleCreate(); // an exception here frees the half-made object
    return obj.release();
}

} // namespace

TnComponent *CriarDM(const QString &className, TnAction *action, const QString &instanceName)
{
    for (TnComponent *c : nInstancias(className))
        if (instanceName.isEmpty() || c->InstanceName().compare(instanceName, Qt::CaseInsensitive) == 0) {
            QMutexLocker lock(&reg().mutex);
            ++reg().handles[c].count;
            return c;
        }
    TnComponent *c = create(className, action, instanceName);
    if (c) {
        QMutexLocker lock(&reg().mutex);
        reg().handles.insert(c, {1, true});
    }
    return c;
}

std::unique_ptr<TnComponent> CriarDMNovo(const QString &className, TnAction *action)
{
    return std::unique_ptr<TnComponent>(create(className, action, QString()));
}

void DestruirDM(TnComponent *&obj)
{
    TnComponent *c = obj;
    obj = nullptr;
    if (!c)
        return;
    {
        QMutexLocker lock(&reg().mutex);
        auto it = reg().handles.find(c);
        if (it == reg().handles.end()) {
            qWarning("DestruirDM: %s não veio de CriarDM; quem o criou o libera", qPrintable(c->ClassName()));
            return;
        }
        if (--it->count > 0)
            return;
        const bool own = it->own;
        reg().handles.erase(it);
        if (!own)
            return;
    }
    delete c;
}

QString KalvoDetail::NomeTipo(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> nome(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    QString texto = QString::fromUtf8(status == 0 && nome ? nome.get() : type.name());
    return texto.remove(QStringLiteral("(anonymous namespace)::"));
}

void KalvoDetail::ErroClasseNaoImplementa(const QString &className, const std::type_info &type)
{
    throw EnException(QStringLiteral("A classe %1 não implementa %2.").arg(className.trimmed(), NomeTipo(type)));
}

void KalvoDetail::ErroClasseDesconhecida(const QString &className)
{
    const TnClassInfo *info = nFindClass(className);
    if (info && !info->factory)
        throw EnException(QStringLiteral("A classe %1 é abstrata e não pode ser criada.").arg(info->name));
    throw EnException(QStringLiteral("A classe %1 não está registrada.").arg(className.trimmed()));
}

void AtualizarDM(const QString &className, const QString &instanceName, int)
{
    // Refresh may open or free other components: work on guarded pointers.
    QList<QPointer<TnComponent>> targets;
    for (TnComponent *c : nInstancias(className))
        if (instanceName.isEmpty() || c->InstanceName().compare(instanceName, Qt::CaseInsensitive) == 0)
            targets.append(c);
    for (const QPointer<TnComponent> &c : targets)
        if (c)
            c->Refresh();
}

int nDestruirInstanciasDoModulo(const QString &module)
{
    QList<QPointer<TnComponent>> doomed;
    {
        QMutexLocker lock(&reg().mutex);
        for (TnComponent *c : reg().live) {
            const Entry *e = nullptr;
            if (!c->ClassName().isEmpty())
                e = findLocked(c->ClassName());
            if (e && e->info.module.compare(module, Qt::CaseInsensitive) == 0)
                doomed.append(c);
        }
    }
    int n = 0;
    for (const QPointer<TnComponent> &c : doomed)
        if (c) { // a parent deleted before may have taken its children with it
            delete c.data();
            ++n;
        }
    return n;
}

void nResetRegistryForTests()
{
    QMutexLocker lock(&reg().mutex);
    entriesToChange().clear();
}

TnAction *TnComponent::Action() const
{
    return static_cast<TnAction *>(FAction.data());
}

void TnComponent::SetAction(TnAction *action)
{
    FAction = action;
}
