// Global values, report-heading variables, host module and the per-host hook tables.
#include "framework/core/GlobalValues.h"
#include "framework/core/Decimal.h"
#include "framework/core/Hooks.h"
#include "framework/core/ModuleContext.h"
#include "framework/core/Registry.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

// Exercises the global data model and the per-host hook tables through the accessors that hand
// them out, so whatever one test leaves there is visible to the next. The fixture therefore
// empties the data model on both sides of a test and resets the hooks after it. Values are written
// through the index operator and read back by name, by the list's own methods or through
// ExternalVar, which also looks at the heading variables. Hook entries are keyed by a host number
// and tagged with the module whose scope is open when they are set.
class GlobalValuesTest : public ::testing::Test
{
  protected:
    void SetUp() override { nDMDBXDataModel().Clear(); }
    void TearDown() override
    {
        nDMDBXDataModel().Clear();
        // Covers more than the tables: the host module number returns to its default and the
        // after-conversion hook is emptied, so no lambda holding references to a finished test's
        // locals stays behind.
        nResetHooksForTests();
    }
};

TEST_F(GlobalValuesTest, ValuesAreFoundWithoutRegardToCase)
{
    auto &values = nDMDBXDataModel().Values;
    values["gCodigoEscrit"] = 7;
    values["GCODIGOESCRIT"] = 12; // the same entry
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(values["gcodigoescrit"].toInt(), 12);
    EXPECT_EQ(values.Names(), QStringList{QStringLiteral("gCodigoEscrit")}); // first spelling kept

    values["pCodigoEscrit_Pad"] = QString(); // set to empty text: present, empty
    EXPECT_TRUE(values.Contains(QStringLiteral("PCODIGOESCRIT_PAD")));
    EXPECT_EQ(values["pCodigoEscrit_Pad"].toString(), QString());
}

TEST_F(GlobalValuesTest, ReadingAMissingNameAddsNothing)
{
    auto &values = nDMDBXDataModel().Values;
    // Reading through the non-const operator must give an invalid QVariant and create no entry,
    // unlike QMap's operator[], which inserts one. The count of 0 below depends on it.
    const QVariant v = values["gNaoDefinido"];
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(values["gNaoDefinido"].toString(), QString());
    EXPECT_EQ(values.Count(), 0);
    const TnValueList &ro = values;
    EXPECT_FALSE(ro["gNaoDefinido"].isValid());
    // The second argument comes back because the name is absent.
    EXPECT_EQ(values.Value(QStringLiteral("gNaoDefinido"), 5).toInt(), 5);
}

TEST_F(GlobalValuesTest, LinesGiveNameEqualsValueTexts)
{
    auto &values = nDMDBXDataModel().Values;
    values["gCodigoEscrit"] = 7;
    values["DataMovFin_MAIORIGUAL"] = QDate(2024, 3, 1);
    values["pValorMinimo"] = Decimal::Parse(u"10.50");
    values["pObs"] = QStringLiteral("a=b");
    // Entries come out in the order they were set, not sorted. Dates take the ISO form and the
    // Decimal keeps its trailing zero. A value with "=" in it is not escaped, so a line has to be
    // split at its first "=".
    EXPECT_EQ(values.Lines(),
              (QStringList{"gCodigoEscrit=7", "DataMovFin_MAIORIGUAL=2024-03-01", "pValorMinimo=10.50", "pObs=a=b"}));
    values.Remove(QStringLiteral("PVALORMINIMO"));
    EXPECT_FALSE(values.Contains(QStringLiteral("pValorMinimo")));
}

TEST_F(GlobalValuesTest, ExternalVarPrefersHeadingVariablesThenGlobalValues)
{
    auto &dm = nDMDBXDataModel();
    dm.Values["gCodigoEscritAtiva"] = QStringLiteral("7");
    dm.SetExternalVar(QStringLiteral("pNOMEEMPRESA_Pad"), QStringLiteral("ACME"));
    dm.Values["pNomeEmpresa_Pad"] = QStringLiteral("global");
    EXPECT_EQ(dm.ExternalVar(QStringLiteral("gcodigoescritativa")).toString(), QStringLiteral("7"));
    // Both stores now hold this name, spelt in different cases; the heading variable wins, so the
    // global text stays hidden.
    EXPECT_EQ(dm.ExternalVar(QStringLiteral("pNomeEmpresa_Pad")).toString(), QStringLiteral("ACME"));
    EXPECT_FALSE(dm.ExternalVar(QStringLiteral("nada")).isValid());
    dm.Clear();
    EXPECT_FALSE(dm.ExternalVar(QStringLiteral("pNOMEEMPRESA_Pad")).isValid());
    EXPECT_EQ(dm.Values.Count(), 0);
}

TEST_F(GlobalValuesTest, HostModuleDefaultsToTheFinanceProgram)
{
    EXPECT_EQ(nHostModule(), 7);
    nSetHostModule(51);
    EXPECT_EQ(nHostModule(), 51);
    nResetHooksForTests();
    EXPECT_EQ(nHostModule(), 7);
}

class TSelecaoTeste : public TnComponent
{
};

TEST_F(GlobalValuesTest, HookEntriesRememberTheirModuleAndGoWithIt)
{
    int called = -1;
    {
        // Entries set while this object lives are recorded under its module. The block ends the
        // scope before the next one opens, which gives host 51 a different owner.
        TnModuleScope scope(QStringLiteral("Moreba"));
        nSetSelecaoClass<TSelecaoTeste>(7);
        FOnGerarPrincActionMods().Set(7, [&](TnActionList &, int host) { called = host; });
    }
    {
        TnModuleScope scope(QStringLiteral("Lusend"));
        nSetSelecaoClass<TSelecaoTeste>(51);
    }
    EXPECT_EQ(FnDMSelecaoClass().Owner(7), QStringLiteral("Moreba"));
    EXPECT_EQ(FnDMSelecaoClass().Owner(51), QStringLiteral("Lusend"));
    ASSERT_TRUE(FnDMSelecaoClass().Has(7));
    // Get returns a factory, and calling it makes an object that the caller has to free.
    std::unique_ptr<TnComponent> sel(FnDMSelecaoClass().Get(7)());
    EXPECT_NE(dynamic_cast<TSelecaoTeste *>(sel.get()), nullptr);
    EXPECT_TRUE(FOnGerarPrincActionMods().Has(7));
    EXPECT_FALSE(FOnGerarPrincActionMods().Has(51));
    // A host without an entry yields an empty function, so a caller can test the result before
    // calling it.
    EXPECT_FALSE(bool(FOnGerarPrincActionMods().Get(51)));

    // The name is matched without regard to case and the entries go from both tables at once.
    nClearHooksOfModule(QStringLiteral("MOREBA"));
    EXPECT_FALSE(FnDMSelecaoClass().Has(7));
    EXPECT_FALSE(FOnGerarPrincActionMods().Has(7));
    EXPECT_TRUE(FnDMSelecaoClass().Has(51)); // another module's entry stays
    // Storing, querying and clearing the action hook must not run it: a run would have put a host
    // number here.
    EXPECT_EQ(called, -1);
}

TEST_F(GlobalValuesTest, AfterConversionHookIsSetAndResettable)
{
    int runs = 0;
    FDepoisConverter() = [&] { ++runs; };
    ASSERT_TRUE(bool(FDepoisConverter()));
    FDepoisConverter()();
    EXPECT_EQ(runs, 1);
    nResetHooksForTests();
    EXPECT_FALSE(bool(FDepoisConverter()));
}

} // namespace
