// Module loading: a library's classes and hooks come with it and go with it; bad libraries are refused loudly.
#include "framework/core/ModuleLoader.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

// Drives the module loader against real shared libraries: it loads them from a folder, checks
// which classes and hooks appeared and who owns them, then unloads them and checks that these are
// gone. The loader, the class registry, the hook tables and the data model outlive a single test,
// so the fixture unloads and resets them after each one. A library is accepted by the mark it
// exports, and the module name in that mark must be the one asked for. A refused or missing
// library gives a warning and a false result, but the other names in the list are still loaded.
const QString PluginDir = QStringLiteral(KALVO_TEST_PLUGIN_DIR);
const QString Plugin = QStringLiteral("KalvoTestPlugin");

// Gives the names in registry order. The module name must match exactly, including case, unlike in
// Carregado and nFindClass. Counting the result also shows double registration: the test plug-in
// must give 2, never 4.
QStringList classesOf(const QString &module)
{
    QStringList out;
    for (const TnClassInfo *i : nRegisteredClasses())
        if (i->module == module)
            out << i->name;
    return out;
}

class ModuleLoaderTest : public ::testing::Test
{
  protected:
    // Tests count log lines exactly, so lines from an earlier test have to go first.
    void SetUp() override { TnModuleLoader::LimparLog(); }
    void TearDown() override
    {
        // Modules go first, while their own entries are still in the tables; the reset then sweeps
        // up whatever is left.
        TnModuleLoader::DescarregarModulos();
        nResetHooksForTests();
        nDMDBXDataModel().Clear();
    }
};

TEST_F(ModuleLoaderTest, PluginRegistersOnLoadOnceAndWithdrawsEverythingOnUnload)
{
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    EXPECT_TRUE(TnModuleLoader::Carregado(QStringLiteral("kalvotestplugin")));
    EXPECT_EQ(TnModuleLoader::Versao(Plugin), QStringLiteral("9.8.7"));
    EXPECT_EQ(classesOf(Plugin), (QStringList{"TKalvoTestePluginDM", "TKalvoTestePluginDP"}));

    const TnClassInfo *dm = nFindClass(QStringLiteral("tkalvotesteplugindm"));
    ASSERT_NE(dm, nullptr);
    // The three functions are optional for a class, so they are tested before two of them are
    // called; the other class of the plug-in has no pegarTipoObjeto at all.
    ASSERT_TRUE(dm->pegarTipoObjeto && dm->gerarPrincAction && dm->pegarVerificaSelecao);
    EXPECT_EQ(dm->pegarTipoObjeto(), 1);
    EXPECT_EQ(dm->pegarVerificaSelecao(), QStringLiteral("DataMovFin_MAIORIGUAL;DataMovFin_MENORIGUAL"));
    EXPECT_FALSE(nFindClass(QStringLiteral("TKalvoTestePluginDP"))->pegarTipoObjeto);

    TnComponent *dp = CriarDM(QStringLiteral("TKALVOTESTEPLUGINDP"));
    ASSERT_NE(dp, nullptr);
    EXPECT_EQ(dp->ClassName(), QStringLiteral("TKalvoTestePluginDP"));
    // An object from CriarDM is handed back to DestruirDM rather than deleted here.
    DestruirDM(dp);

    EXPECT_EQ(FnDMSelecaoClass().Owner(7), Plugin);
    EXPECT_EQ(FOnGerarPrincActionMods().Owner(7), Plugin);
    std::unique_ptr<TnComponent> sel(FnDMSelecaoClass().Get(7)());
    EXPECT_NE(sel, nullptr);
    sel.reset(); // made by the module's code: freed before it unloads

    // Asked again: nothing is loaded or registered twice.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    EXPECT_EQ(TnModuleLoader::ModulosCarregados(), QStringList{Plugin});
    EXPECT_EQ(classesOf(Plugin).size(), 2);

    // An object still open at unload is destroyed while its code is there.
    QPointer<TnComponent> open = CriarDM(QStringLiteral("TKalvoTestePluginDM"));
    // A QPointer turns null when its object is destroyed, so it can still be looked at after the
    // unload, when a plain pointer would dangle.
    ASSERT_FALSE(open.isNull());

    EXPECT_TRUE(TnModuleLoader::DescarregarModulo(Plugin));
    EXPECT_TRUE(open.isNull());
    EXPECT_FALSE(TnModuleLoader::Carregado(Plugin));
    EXPECT_EQ(nFindClass(QStringLiteral("TKalvoTestePluginDM")), nullptr);
    EXPECT_EQ(nFindClass(QStringLiteral("TKalvoTestePluginDP")), nullptr);
    // Creation by name has to give null now, since the constructor went away with the library.
    EXPECT_EQ(CriarDM(QStringLiteral("TKalvoTestePluginDP")), nullptr);
    EXPECT_FALSE(FnDMSelecaoClass().Has(7));
    EXPECT_FALSE(FOnGerarPrincActionMods().Has(7));

    const QStringList log = TnModuleLoader::Log();
    // One hit for two load requests: the second is answered from the list of loaded modules,
    // before the file is looked for.
    EXPECT_TRUE(log.filter(QStringLiteral("encontrado")).size() == 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Módulo KalvoTestPlugin 9.8.7 carregado")));
    EXPECT_TRUE(log.contains(QStringLiteral("Módulo KalvoTestPlugin já carregado")));
    EXPECT_TRUE(log.contains(QStringLiteral("Módulo KalvoTestPlugin descarregado")));
}

TEST_F(ModuleLoaderTest, UnloadedPluginComesBackWhenLoadedAgain)
{
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    // No other handle is open here, unlike in the next test, so the second load can register the
    // classes by running the library's initialisers again.
    TnModuleLoader::DescarregarModulos();
    ASSERT_EQ(nFindClass(QStringLiteral("TKalvoTestePluginDM")), nullptr);
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    EXPECT_EQ(classesOf(Plugin).size(), 2);
    EXPECT_TRUE(FnDMSelecaoClass().Has(7));
}

TEST_F(ModuleLoaderTest, LibraryKeptInMemoryByAnotherHandleGetsItsRegistrationsBack)
{
    // dlopen takes a path in bytes, and encodeName gives it in the encoding of the file system.
    const QByteArray file = QFile::encodeName(QDir(PluginDir).filePath(QStringLiteral("libKalvoTestPlugin.so")));
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    // dlopen counts its handles per library. When the loader closes its own, the count falls to
    // one and not to zero, so the code stays mapped.
    void *extra = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL); // the library cannot leave memory now
    ASSERT_NE(extra, nullptr);

    TnModuleLoader::DescarregarModulos();
    // The registrations must go even though the code behind them is still in memory.
    EXPECT_EQ(nFindClass(QStringLiteral("TKalvoTestePluginDM")), nullptr);
    EXPECT_FALSE(FnDMSelecaoClass().Has(7));

    // Its initialisers do not run a second time: what it registered must come back anyway.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    EXPECT_EQ(classesOf(Plugin).size(), 2);
    EXPECT_TRUE(FnDMSelecaoClass().Has(7));
    EXPECT_NE(CriarDMNovo(QStringLiteral("TKalvoTestePluginDM")), nullptr);

    // Unloaded again, and then the library really leaves: a later load starts afresh.
    TnModuleLoader::DescarregarModulos();
    // The loader has already let go, so this drops the last handle.
    dlclose(extra);
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(PluginDir, {Plugin}));
    EXPECT_EQ(classesOf(Plugin).size(), 2);
    EXPECT_TRUE(FOnGerarPrincActionMods().Has(7));
}

TEST_F(ModuleLoaderTest, LibraryWithoutTheModuleMarkIsRefusedAndLeavesNothing)
{
    // The warning is announced before the call that raises it.
    ExpectQtWarning(QStringLiteral("Módulo KalvoTestNoMark recusado: a biblioteca não exporta KalvoModuleInfo_v1"));
    EXPECT_FALSE(TnModuleLoader::CarregarModulos(PluginDir, {QStringLiteral("KalvoTestNoMark")}));
    EXPECT_FALSE(TnModuleLoader::Carregado(QStringLiteral("KalvoTestNoMark")));
    EXPECT_EQ(nFindClass(QStringLiteral("TKalvoTesteSemMarca")), nullptr);
    // A refused library may leave neither its class nor a selection entry for host 51.
    EXPECT_FALSE(FnDMSelecaoClass().Has(51));
}

TEST_F(ModuleLoaderTest, MissingBrokenOrMisnamedLibrariesAreRefusedAndTheRestStillLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The block closes the file, so its bytes are on disk before the loader opens it.
        QFile junk(dir.filePath(QStringLiteral("libQuebrado.so")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not an ELF file");
    }
    // The test plug-in under another module's file name: its mark says otherwise.
    ASSERT_TRUE(QFile::copy(QDir(PluginDir).filePath(QStringLiteral("libKalvoTestPlugin.so")),
                            dir.filePath(QStringLiteral("libImpostor.so"))));
    ASSERT_TRUE(QFile::copy(QDir(PluginDir).filePath(QStringLiteral("libKalvoTestPlugin.so")),
                            dir.filePath(QStringLiteral("libKalvoTestPlugin.so"))));

    ExpectQtWarning(QStringLiteral("Módulo Ausente não encontrado"));
    ExpectQtWarning(QStringLiteral("Módulo Quebrado recusado"));
    ExpectQtWarning(QStringLiteral("Módulo Impostor recusado: a biblioteca se declara módulo \"KalvoTestPlugin\""));
    // The good name stands last on purpose: it loads only if the three failures before it do not
    // end the loop. The result is false all the same, because one failure is enough.
    EXPECT_FALSE(TnModuleLoader::CarregarModulos(
        dir.path(), {QStringLiteral("Ausente"), QStringLiteral("Quebrado"), QStringLiteral("Impostor"), Plugin}));
    EXPECT_EQ(TnModuleLoader::ModulosCarregados(), QStringList{Plugin});
    EXPECT_TRUE(classesOf(QStringLiteral("Impostor")).isEmpty());
    EXPECT_EQ(classesOf(Plugin).size(), 2); // the impostor's copy took nothing with it
    EXPECT_EQ(FnDMSelecaoClass().Owner(7), Plugin);
}

TEST_F(ModuleLoaderTest, TheFiveModulesLoadFromTheProgramFolderWithTheirNames)
{
    // Order counts as well as content: the loaded list is compared with this one further down.
    const QStringList five = TnModuleLoader::ModulosPadrao();
    EXPECT_EQ(five, (QStringList{"Moreba", "Tandril", "Lusend", "Garvet", "Pellin"}));
    // No names are passed, so the loader falls back on its default list.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR)))
        << TnModuleLoader::Log().join(u'\n').toStdString();
    EXPECT_EQ(TnModuleLoader::ModulosCarregados(), five);
    for (const QString &m : five) {
        EXPECT_FALSE(TnModuleLoader::Versao(m).isEmpty()) << m.toStdString();
        // The file name is built from the module name, so Moreba must come from a path ending in
        // /libMoreba.so.
        EXPECT_TRUE(TnModuleLoader::Arquivo(m).endsWith(QStringLiteral("/lib%1.so").arg(m)));
    }
    TnModuleLoader::DescarregarModulos();
    EXPECT_TRUE(TnModuleLoader::ModulosCarregados().isEmpty());
    // The log is read after the unload, so it holds one "descarregado" line per module. The plain
    // "carregado" lines do not contain that word and are not counted.
    const QStringList log = TnModuleLoader::Log();
    EXPECT_EQ(log.filter(QStringLiteral("descarregado")).size(), 5) << log.join(u'\n').toStdString();
}

} // namespace
