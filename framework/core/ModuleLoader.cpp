// Module loading with dlopen, inside the module's scope so that its registrations are owned by it.
#include "framework/core/ModuleLoader.h"

#include "framework/core/Hooks.h"
#include "framework/core/ModuleContext.h"
#include "framework/core/ModuleForget.h"
#include "framework/core/ModuleInfo.h"
#include "framework/core/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <dlfcn.h>

namespace
{

struct Module {
    QString name;
    QString path;
    QString version;
    void *handle = nullptr;
};

// What a module left registered when its library stayed in memory after the
// unload: given back if it is loaded again, since its initialisers will not run twice.
struct Dormant {
    QString path;
    KalvoDetail::ClassStash *classes = nullptr;
    TnHookStash *hooks = nullptr;
};

struct Loader {
    QList<Module> loaded; // loading order
    QList<Dormant> dormant;
    QStringList log;
};

Loader &loader()
{
    static Loader *l = new Loader;
    return *l;
}

void info(const QString &line)
{
    loader().log.append(line);
    qInfo("%s", qPrintable(line));
}

void warn(const QString &line)
{
    loader().log.append(line);
    qWarning("%s", qPrintable(line));
}

QString lastDlError()
{
    const char *e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("erro desconhecido");
}

int indexOf(const QString &name)
{
    const auto &l = loader().loaded;
    for (int i = 0; i < l.size(); ++i)
        if (l[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool resident(const QString &path)
{
    void *h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}

// Closes a module's library. Everything its code made is withdrawn first,
// while that code is still mapped: open objects of its classes, its classes
// and its hooks (destroying a factory or hook runs code of the library).
// Inside the module's scope, so that its static destructors act for it.
// Answers whether the library left memory; when it did not, what it had
// registered is kept aside in `stay` (when given) instead of destroyed.
bool closeLibrary(const QString &name, const QString &path, void *handle, Dormant *stay)
{
    nAvisarDescarregarModulo(name);
    if (const int n = nDestruirInstanciasDoModulo(name))
        info(QStringLiteral("Módulo %1: %2 objeto(s) ainda abertos foram destruídos").arg(name).arg(n));
    KalvoDetail::ClassStash *classes = KalvoDetail::TakeModuleClasses(name);
    TnHookStash *hooks = nTakeHooksOfModule(name);
    {
        TnModuleScope scope(name);
        dlclose(handle);
    }
    if (!resident(path)) {
        // Their code is gone: only what the registry and the hook tables own is freed.
        KalvoDetail::ForgetClasses(classes);
        nForgetHooks(hooks);
        return true;
    }
    if (stay) {
        *stay = Dormant{path, classes, hooks};
    } else {
        KalvoDetail::DropClasses(classes);
        nDropHooks(hooks);
    }
    return false;
}

// Called before opening a library. When it stayed in memory since its unload,
// its registrations come back (answers true). When it has left memory since
// (another handle held it), what was kept aside is stale and is forgotten.
bool wake(const QString &path)
{
    auto &d = loader().dormant;
    for (int i = 0; i < d.size(); ++i)
        if (d[i].path == path) {
            const Dormant z = d.takeAt(i);
            if (!resident(path)) {
                KalvoDetail::ForgetClasses(z.classes);
                nForgetHooks(z.hooks);
                return false;
            }
            KalvoDetail::RestoreClasses(z.classes);
            nRestoreHooks(z.hooks);
            return true;
        }
    return false;
}

bool load(const QString &dir, const QString &name)
{
    if (indexOf(name) >= 0) {
        info(QStringLiteral("Módulo %1 já carregado").arg(name));
        return true;
    }
    const QString file = QDir(dir).absoluteFilePath(QStringLiteral("lib%1.so").arg(name));
    const QString path = QFileInfo(file).canonicalFilePath();
    if (path.isEmpty()) {
        warn(QStringLiteral("Módulo %1 não encontrado: %2").arg(name, file));
        return false;
    }
    info(QStringLiteral("Módulo %1 encontrado: %2").arg(name, path));

    const bool woken = wake(path);
    void *handle = nullptr;
    {
        TnModuleScope scope(name);
        dlerror();
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) {
        const QString err = lastDlError();
        if (woken) { // cannot happen for a mapped library; keep the registry consistent anyway
            KalvoDetail::DropClasses(KalvoDetail::TakeModuleClasses(name));
            nDropHooks(nTakeHooksOfModule(name));
        }
        warn(QStringLiteral("Módulo %1 recusado: %2").arg(name, err));
        return false;
    }

    QString refusal;
    QString version;
    dlerror();
    auto mark = reinterpret_cast<const KalvoModuleInfo *(*)()>(dlsym(handle, KALVO_MODULE_EXPORT_SYMBOL));
    if (!mark) {
        refusal = QStringLiteral("a biblioteca não exporta %1 (%2)")
                      .arg(QLatin1String(KALVO_MODULE_EXPORT_SYMBOL), lastDlError());
    } else {
        const KalvoModuleInfo *mi = mark();
        if (!mi || !mi->name)
            refusal = QStringLiteral("a marca do módulo está vazia");
        else if (mi->abi != KALVO_MODULE_ABI)
            refusal = QStringLiteral("feito para a interface %1 do framework, que está na %2")
                          .arg(mi->abi)
                          .arg(KALVO_MODULE_ABI);
        else if (QString::fromUtf8(mi->name).compare(name, Qt::CaseInsensitive) != 0)
            refusal = QStringLiteral("a biblioteca se declara módulo \"%1\"").arg(QString::fromUtf8(mi->name));
        else
            version = mi->version ? QString::fromUtf8(mi->version) : QString();
    }
    if (!refusal.isEmpty()) {
        closeLibrary(name, path, handle, nullptr); // a refused module keeps nothing registered
        warn(QStringLiteral("Módulo %1 recusado: %2").arg(name, refusal));
        return false;
    }

    loader().loaded.append(Module{name, path, version, handle});
    info(woken ? QStringLiteral("Módulo %1 %2 carregado (continuava na memória)").arg(name, version)
               : QStringLiteral("Módulo %1 %2 carregado").arg(name, version));
    return true;
}

void unload(int i)
{
    const Module m = loader().loaded.takeAt(i);
    Dormant stay;
    if (closeLibrary(m.name, m.path, m.handle, &stay)) {
        info(QStringLiteral("Módulo %1 descarregado").arg(m.name));
    } else {
        loader().dormant.append(stay);
        info(QStringLiteral("Módulo %1 descarregado; a biblioteca continua na memória").arg(m.name));
    }
}

} // namespace

QStringList TnModuleLoader::ModulosPadrao()
{
    return {QStringLiteral("Moreba"), QStringLiteral("Tandril"), QStringLiteral("Lusend"), QStringLiteral("Garvet"),
            QStringLiteral("Pellin")};
}

bool TnModuleLoader::CarregarModulos(const QString &dir, const QStringList &names)
{
    const QString from = dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
    bool all = true;
    for (const QString &n : names)
        all = load(from, n.trimmed()) && all;
    return all;
}

void TnModuleLoader::DescarregarModulos()
{
    for (int i = int(loader().loaded.size()) - 1; i >= 0; --i)
        unload(i);
}

bool TnModuleLoader::DescarregarModulo(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    unload(i);
    return true;
}

bool TnModuleLoader::Carregado(const QString &name)
{
    return indexOf(name) >= 0;
}

QStringList TnModuleLoader::ModulosCarregados()
{
    QStringList out;
    for (const Module &m : loader().loaded)
        out.append(m.name);
    return out;
}

QString TnModuleLoader::Versao(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? QString() : loader().loaded[i].version;
}

QString TnModuleLoader::Arquivo(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? QString() : loader().loaded[i].path;
}

QStringList TnModuleLoader::Log()
{
    return loader().log;
}

void TnModuleLoader::LimparLog()
{
    loader().log.clear();
}
