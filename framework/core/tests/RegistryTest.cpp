// Class registry: registration counting, creation by name, open instances, refresh and module ownership.
#include "framework/core/Registry.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleContext.h"
#include "tests/support/TestMain.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Checks the class registry through small component classes whose counters show what the registry
// did to them. The fixture empties the registry and registers four classes before each test, then
// deletes leftover instances and empties it again. Tests create objects by name through CriarDM,
// which may hand back an open instance, or CriarDMNovo, which gives the caller a fresh one to own.
// gDestroyed is shared by the counting destructors and set to zero in SetUp, so a test can tell
// how many objects died.
int gDestroyed = 0;

// Declares the three static members that nMakeClassInfo picks up as class operations, and records
// in plain fields whether the creation and refresh hooks ran.
class TRegTesteDM : public TnComponent
{
  public:
    static int PegarTipoObjeto() { return 1; }
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    static void GerarPrincAction(TnActionList &, int) {}
    // Also runs as the base destructor of TRegTesteDC, so an object of either class adds exactly
    // one.
    ~TRegTesteDM() override { ++gDestroyed; }
    void DataModuleCreate() override { createdVirtually = true; }
    void Refresh() override { ++refreshes; }
    bool createdVirtually = false;
    int refreshes = 0;
};

// Hides PegarTipoObjeto with its own answer and inherits the other two static members. Being
// derived from TRegTesteDM, it also shows that instance lists go by registered class and not by
// inheritance.
class TRegTesteDC : public TRegTesteDM
{
  public:
    static int PegarTipoObjeto() { return 2; }
};

// Has none of the static class operations, so its class info carries empty functions, and its
// Refresh can delete another instance in the middle of an AtualizarDM pass.
class TRegTesteDP : public TnComponent
{
  public:
    void Refresh() override
    {
        ++refreshes;
        // The QPointer turns null once the victim is deleted, so a second Refresh would delete a
        // null pointer, which does nothing.
        delete victim.data(); // a refresh that frees another open instance
    }
    int refreshes = 0;
    QPointer<TnComponent> victim;
};

// The pure virtual method makes this class impossible to instantiate, yet it can still be
// registered and found by name.
class TRegTesteAbstrato : public TnComponent
{
  public:
    virtual void Gerar() = 0;
};

// Throws from the creation hook after the object is fully constructed, so its destructor has to
// run and gDestroyed shows that it did.
class TRegTesteFalhaAoCriar : public TnComponent
{
  public:
    ~TRegTesteFalhaAoCriar() override { ++gDestroyed; }
    void DataModuleCreate() override { throw EnException(QStringLiteral("falhou")); }
};

// The registered name is independent of T: the module test registers TRegTesteFalhaAoCriar under a
// second name.
template <class T> void reg(const char *name)
{
    nRegisterClass(nMakeClassInfo<T>(QString::fromLatin1(name)));
}

class RegistryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Clearing first drops whatever was registered before the test. The order of the calls
        // below matters, because one test compares the registered names as an ordered list.
        nResetRegistryForTests();
        gDestroyed = 0;
        reg<TRegTesteDM>("TRegTesteDM");
        reg<TRegTesteDC>("TRegTesteDC");
        reg<TRegTesteDP>("TRegTesteDP");
        reg<TRegTesteAbstrato>("TRegTesteAbstrato");
    }
    void TearDown() override
    {
        // Instances are deleted while their classes are still registered, since they are looked up
        // by class name. Tests using other classes have to free those objects themselves.
        qDeleteAll(nInstancias(QStringLiteral("TRegTesteDM")));
        qDeleteAll(nInstancias(QStringLiteral("TRegTesteDC")));
        qDeleteAll(nInstancias(QStringLiteral("TRegTesteDP")));
        qDeleteAll(nInstancias(QStringLiteral("TRegTesteComContrato")));
        nResetRegistryForTests();
    }
};

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndUnknownNamesGiveNull)
{
    // The last spelling has blanks at both ends, so the lookup has to ignore surrounding space as
    // well as case.
    for (const char *spelling : {"TRegTesteDM", "tregtestedm", "TREGTESTEDM", " TRegTesteDm "}) {
        SCOPED_TRACE(spelling);
        const TnClassInfo *info = nFindClass(QString::fromLatin1(spelling));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, QStringLiteral("TRegTesteDM"));
        std::unique_ptr<TnComponent> c = CriarDMNovo(QString::fromLatin1(spelling));
        ASSERT_NE(dynamic_cast<TRegTesteDM *>(c.get()), nullptr);
        EXPECT_EQ(c->ClassName(), QStringLiteral("TRegTesteDM")); // the registered spelling
    }
    EXPECT_EQ(nFindClass(QStringLiteral("TNaoExiste")), nullptr);
    EXPECT_EQ(CriarDM(QStringLiteral("TNaoExiste")), nullptr);
    EXPECT_EQ(CriarDMNovo(QStringLiteral("TNaoExiste")), nullptr);
    EXPECT_EQ(CriarDM(QString()), nullptr);
}

TEST_F(RegistryTest, ClassOperationsAreTakenFromStaticMembers)
{
    const TnClassInfo *dm = nFindClass(QStringLiteral("TRegTesteDM"));
    const TnClassInfo *dc = nFindClass(QStringLiteral("TRegTesteDC"));
    const TnClassInfo *dp = nFindClass(QStringLiteral("TRegTesteDP"));
    ASSERT_TRUE(dm && dc && dp);
    ASSERT_TRUE(dm->pegarTipoObjeto && dm->pegarVerificaSelecao && dm->gerarPrincAction);
    EXPECT_EQ(dm->pegarTipoObjeto(), 1);
    EXPECT_EQ(dm->pegarVerificaSelecao(), QStringLiteral("CodigoEscrit"));
    EXPECT_EQ(dc->pegarTipoObjeto(), 2); // the subclass's own answer, not the base's
    // A class without the static members gets empty functions, so callers have to test each one
    // before calling it.
    EXPECT_FALSE(dp->pegarTipoObjeto || dp->pegarVerificaSelecao || dp->gerarPrincAction);
    EXPECT_EQ(dm->module, QStringLiteral("framework"));

    QStringList names;
    for (const TnClassInfo *i : nRegisteredClasses())
        names << i->name;
    // The classes come back in the order SetUp registered them, the abstract one included.
    EXPECT_EQ(names, (QStringList{"TRegTesteDM", "TRegTesteDC", "TRegTesteDP", "TRegTesteAbstrato"}));
}

TEST_F(RegistryTest, AbstractClassIsRegisteredButNotCreated)
{
    ASSERT_NE(nFindClass(QStringLiteral("TRegTesteAbstrato")), nullptr);
    EXPECT_EQ(CriarDM(QStringLiteral("TRegTesteAbstrato")), nullptr);
    EXPECT_EQ(CriarDMNovo(QStringLiteral("TRegTesteAbstrato")), nullptr);
}

TEST_F(RegistryTest, RegistrationIsCountedPerNameAndTheLastReleaseRemovesIt)
{
    // Drops the fixture's own registration of TRegTesteDM. With it in place the count would start
    // at one and releasing both registrars would not remove the class.
    nResetRegistryForTests();
    // Each registrar sits in an optional so that it can be destroyed on its own. The count goes 1,
    // 2, then 1 after first.reset() and 0 after second.reset().
    std::optional<TnRegistrar<TRegTesteDM>> first(std::in_place, QStringLiteral("TRegTesteDM"));
    std::optional<TnRegistrar<TRegTesteDM>> second(std::in_place, QStringLiteral("tregtestedm"));
    EXPECT_EQ(nRegisteredClasses().size(), 1);
    EXPECT_EQ(nFindClass(QStringLiteral("TRegTesteDM"))->name, QStringLiteral("TRegTesteDM")); // first spelling kept
    first.reset();
    EXPECT_NE(nFindClass(QStringLiteral("TRegTesteDM")), nullptr);
    second.reset();
    EXPECT_EQ(nFindClass(QStringLiteral("TRegTesteDM")), nullptr);

    // Plain calls count the same way.
    EXPECT_TRUE(nRegisterClass(nMakeClassInfo<TRegTesteDP>(QStringLiteral("TRegTesteDP"))));
    // A repeated registration answers false but is still counted: after two calls, the single
    // release on the next line leaves the class registered.
    EXPECT_FALSE(nRegisterClass(nMakeClassInfo<TRegTesteDP>(QStringLiteral("TRegTesteDP"))));
    nUnRegisterClass(QStringLiteral("tregtestedp"));
    EXPECT_NE(nFindClass(QStringLiteral("TRegTesteDP")), nullptr);
    nUnRegisterClass(QStringLiteral("TRegTesteDP"));
    EXPECT_EQ(nFindClass(QStringLiteral("TRegTesteDP")), nullptr);
    nUnRegisterClass(QStringLiteral("TRegTesteDP")); // one release too many is harmless
}

TEST_F(RegistryTest, AnotherClassUnderATakenNameIsRefusedAndCannotRemoveTheOwner)
{
    // The expectation is set up before the refused registration, which is what raises the warning.
    ExpectQtWarning(QStringLiteral("TRegTesteDM"));
    {
        // The inner block ends the registrar's life before the final check, so its destructor's
        // release is part of what is tested.
        TnRegistrar<TRegTesteDP> intruder(QStringLiteral("TRegTesteDM"));
        std::unique_ptr<TnComponent> c = CriarDMNovo(QStringLiteral("TRegTesteDM"));
        EXPECT_NE(dynamic_cast<TRegTesteDM *>(c.get()), nullptr);
    }
    EXPECT_NE(nFindClass(QStringLiteral("TRegTesteDM")), nullptr); // the intruder's release left it alone
}

TEST_F(RegistryTest, CriarDMHandsBackTheOpenInstanceUntilItIsDestroyed)
{
    TnComponent *a = CriarDM(QStringLiteral("TRegTesteDM"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CriarDM(QStringLiteral("tregtestedm")), a);

    // An instance name selects a separate object of the same class, and a later request finds it
    // again whatever the case of the name.
    TnComponent *named = CriarDM(QStringLiteral("TRegTesteDM"), nullptr, QStringLiteral("segunda"));
    EXPECT_NE(named, a);
    EXPECT_EQ(named->InstanceName(), QStringLiteral("segunda"));
    EXPECT_EQ(CriarDM(QStringLiteral("TRegTesteDM"), nullptr, QStringLiteral("SEGUNDA")), named);

    std::unique_ptr<TnComponent> fresh = CriarDMNovo(QStringLiteral("TRegTesteDM"));
    EXPECT_NE(fresh.get(), a);
    // The list holds named, unnamed and caller-owned instances alike, in order of creation.
    EXPECT_EQ(nInstancias(QStringLiteral("TRegTesteDM")), (QList<TnComponent *>{a, named, fresh.get()}));

    // An instance freed by its parent leaves the list as surely as one freed by DestruirDM.
    QObject parent;
    // From here the parent owns the object and frees it when the test body ends, before TearDown
    // runs.
    a->setParent(&parent);
    DestruirDM(named);
    // The first call already set the pointer to null, so this one checks that a null handle is
    // accepted.
    DestruirDM(named);
    fresh.reset();
    EXPECT_EQ(CriarDM(QStringLiteral("TRegTesteDM")), a);
}

TEST_F(RegistryTest, DestroyedInstancesAreForgottenHoweverTheyGo)
{
    auto *parent = new QObject;
    TnComponent *child = CriarDM(QStringLiteral("TRegTesteDM"));
    child->setParent(parent);
    // Deleting the parent destroys the child without any registry call, so the registry has to
    // notice the destruction by itself.
    delete parent;
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_TRUE(nInstancias(QStringLiteral("TRegTesteDM")).isEmpty());
    TnComponent *again = CriarDM(QStringLiteral("TRegTesteDM")); // a new object, not the dead one
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(nInstancias(QStringLiteral("TRegTesteDM")).size(), 1);
    DestruirDM(again);
}

TEST_F(RegistryTest, CreationRunsDataModuleCreateAndFreesTheObjectWhenItThrows)
{
    auto *dm = CriarDMAs<TRegTesteDM>(QStringLiteral("TRegTesteDM"));
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->createdVirtually);
    DestruirDM(dm);
    EXPECT_EQ(dm, nullptr);

    reg<TRegTesteFalhaAoCriar>("TRegTesteFalhaAoCriar");
    // DestruirDM above has already added one, so the counter starts again to isolate the object
    // whose creation fails.
    gDestroyed = 0;
    EXPECT_THROW(CriarDM(QStringLiteral("TRegTesteFalhaAoCriar")), EnException);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_TRUE(nInstancias(QStringLiteral("TRegTesteFalhaAoCriar")).isEmpty());
}

TEST_F(RegistryTest, ClassNameAnswersForObjectsBuiltWithNew)
{
    // A stack object joins the open instances as soon as it is built. It leaves them when the test
    // body ends, so TearDown's qDeleteAll does not meet it.
    TRegTesteDC direct;
    EXPECT_EQ(direct.ClassName(), QStringLiteral("TRegTesteDC"));
    EXPECT_EQ(CriarDM(QStringLiteral("TRegTesteDC")), &direct); // it is an open instance too
    TnComponent unregistered;
    EXPECT_TRUE(unregistered.ClassName().isEmpty());
}

TEST_F(RegistryTest, AtualizarDMRefreshesOnlyOpenInstancesOfThatClass)
{
    auto a = CriarDMNovoAs<TRegTesteDM>(QStringLiteral("TRegTesteDM"));
    auto *b = CriarDMAs<TRegTesteDM>(QStringLiteral("TRegTesteDM"), nullptr, QStringLiteral("b"));
    auto sub = CriarDMNovoAs<TRegTesteDC>(QStringLiteral("TRegTesteDC")); // a subclass is another class

    // With no instance name given, both the caller-owned object and the named one are refreshed.
    AtualizarDM(QStringLiteral("tregtestedm"));
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(b->refreshes, 1);
    EXPECT_EQ(sub->refreshes, 0);

    // The instance name, matched without regard to case, narrows the refresh to b: its counter
    // goes to 2 while a stays at 1.
    AtualizarDM(QStringLiteral("TRegTesteDM"), QStringLiteral("B"), 0);
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(b->refreshes, 2);

    AtualizarDM(QStringLiteral("TNaoExiste")); // nothing open, nothing happens
    DestruirDM(b);
}

TEST_F(RegistryTest, AtualizarDMSurvivesARefreshThatFreesAnotherInstance)
{
    auto first = CriarDMNovoAs<TRegTesteDP>(QStringLiteral("TRegTesteDP"));
    // Ownership is released because the refresh of the first instance deletes this one; a
    // unique_ptr would delete it a second time.
    auto *second = CriarDMNovoAs<TRegTesteDP>(QStringLiteral("TRegTesteDP")).release();
    first->victim = second;
    AtualizarDM(QStringLiteral("TRegTesteDP"));
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(nInstancias(QStringLiteral("TRegTesteDP")), (QList<TnComponent *>{first.get()}));
}

TEST_F(RegistryTest, ModuleOwnsWhatItRegisteredAndTakesItAway)
{
    {
        // Classes registered while the scope lives belong to the named module, and the block ends
        // it before the checks.
        TnModuleScope scope(QStringLiteral("Moreba"));
        reg<TRegTesteFalhaAoCriar>("TRegTesteDoModulo");
    }
    EXPECT_EQ(nFindClass(QStringLiteral("TRegTesteDoModulo"))->module, QStringLiteral("Moreba"));

    std::unique_ptr<TnComponent> mine = CriarDMNovo(QStringLiteral("TRegTesteDM"));
    // An object of a module class built directly (its DataModuleCreate would throw).
    auto *theirs = new TRegTesteFalhaAoCriar;
    QPointer<TnComponent> guard(theirs);
    // One instance is counted: theirs belongs to the module, while mine comes from a class
    // registered outside the scope. The module name is matched without regard to case.
    EXPECT_EQ(nDestruirInstanciasDoModulo(QStringLiteral("moreba")), 1);
    EXPECT_TRUE(guard.isNull());

    // Instances go before registrations, so no object of the module outlives its class entry.
    nUnRegisterModule(QStringLiteral("MOREBA"));
    EXPECT_EQ(nFindClass(QStringLiteral("TRegTesteDoModulo")), nullptr);
    EXPECT_NE(nFindClass(QStringLiteral("TRegTesteDM")), nullptr);
}

TEST_F(RegistryTest, HandlesFromCriarDMFreeTheRegistryInstanceWithTheLastOne)
{
    // Both calls return the same object, but each counts as a handle that needs its own
    // DestruirDM.
    TnComponent *first = CriarDM(QStringLiteral("TRegTesteDM"));
    TnComponent *second = CriarDM(QStringLiteral("TRegTesteDM"));
    ASSERT_EQ(first, second);
    const QPointer<TnComponent> guard(first);
    // Sets this handle to null while the object lives on, because first still holds it.
    DestruirDM(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(guard.isNull()) << "another handle is still out";
    DestruirDM(first);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(RegistryTest, DestruirDMNeverFreesAnInstanceSomeoneElseOwns)
{
    // The unique_ptr is the owner, so the handle CriarDM gives out for the same object is a loan,
    // and returning it must not delete anything.
    std::unique_ptr<TnComponent> owned = CriarDMNovo(QStringLiteral("TRegTesteDM"));
    TnComponent *borrowed = CriarDM(QStringLiteral("TRegTesteDM"));
    ASSERT_EQ(borrowed, owned.get());
    DestruirDM(borrowed);
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(nInstancias(QStringLiteral("TRegTesteDM")).size(), 1);

    // A handle whose instance its owner freed first is given back harmlessly.
    TnComponent *again = CriarDM(QStringLiteral("TRegTesteDM"));
    QPointer<TnComponent> guard(again);
    // The owner frees the object even with a handle still out, and the QPointer shows it by
    // turning null.
    owned.reset();
    EXPECT_TRUE(guard.isNull());
}

// Not related to TnComponent, so reaching it from a created object takes a cross cast. The virtual
// destructor is needed because a unique_ptr of this type deletes the whole component through it.
class IRegTesteContrato
{
  public:
    virtual ~IRegTesteContrato() = default;
    virtual int Resposta() = 0;
};

class TRegTesteComContrato : public TnComponent, public IRegTesteContrato
{
  public:
    int Resposta() override { return 42; }
};

TEST_F(RegistryTest, CreatingAsAnInterfaceAnswersItOrSaysWhatIsMissing)
{
    reg<TRegTesteComContrato>("TRegTesteComContrato");
    std::unique_ptr<IRegTesteContrato> novo = CriarDMNovoAs<IRegTesteContrato>(QStringLiteral("tregtestecomcontrato"));
    EXPECT_EQ(novo->Resposta(), 42);
    IRegTesteContrato *aberto = CriarDMAs<IRegTesteContrato>(QStringLiteral("TRegTesteComContrato"));
    EXPECT_EQ(aberto, novo.get()) << "CriarDM hands back the open instance";
    DestruirDM(aberto);
    EXPECT_EQ(aberto, nullptr);
    novo.reset();

    struct Caso {
        const char *classe;
        const char *mensagem;
    };
    // One row per reason for refusal: the class exists but lacks the interface, the name is
    // unknown, or the class is abstract.
    for (const Caso &c : {Caso{"TRegTesteDM", "A classe TRegTesteDM não implementa IRegTesteContrato"},
                          Caso{"TNaoExiste", "A classe TNaoExiste não está registrada."},
                          Caso{"TRegTesteAbstrato", "A classe TRegTesteAbstrato é abstrata"}}) {
        SCOPED_TRACE(c.classe);
        // Pass 0 goes through CriarDMAs and pass 1 through CriarDMNovoAs, so both have to give the
        // same explanation.
        for (int i = 0; i < 2; ++i)
            try {
                if (i == 0)
                    CriarDMAs<IRegTesteContrato>(QString::fromLatin1(c.classe));
                else
                    CriarDMNovoAs<IRegTesteContrato>(QString::fromLatin1(c.classe));
                // Reached only when no exception was thrown, which would otherwise let the case
                // pass unnoticed.
                ADD_FAILURE() << "created";
            } catch (const EnException &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << e.what();
            }
    }
    EXPECT_TRUE(nInstancias(QStringLiteral("TRegTesteDM")).isEmpty()) << "nothing is left open after a refusal";
    // TRegTesteDM is built and freed once by each of the two functions, which gives 2. The other
    // two cases build nothing, and TRegTesteComContrato does not touch the counter.
    EXPECT_EQ(gDestroyed, 2);
}

} // namespace
