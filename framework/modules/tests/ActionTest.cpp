// Menu actions: defaults, the class an action opens, ownership by the list, execution, shortcuts.
#include "framework/core/Action.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace
{

// An action built directly, outside a list, starts with these values. Index and ImageIndex start
// at -1, while Tag starts at 0.
TEST(ActionTest, DefaultsPutANewActionInTheMenuUnderRightsControl)
{
    TnAction a;
    EXPECT_TRUE(a.CriarMenu());
    EXPECT_TRUE(a.ControlaDireito());
    EXPECT_TRUE(a.Enabled());
    EXPECT_TRUE(a.Visible());
    EXPECT_FALSE(a.Separador());
    EXPECT_EQ(a.Index(), -1);
    EXPECT_EQ(a.ImageIndex(), -1);
    EXPECT_EQ(a.Tag(), 0);
    EXPECT_EQ(a.ActionList(), nullptr);
}

// NomeClasse is the name without its leading "act", whatever the case of that prefix, and the rest
// keeps its spelling. A name without the prefix, or with nothing after it, gives an empty class.
TEST(ActionTest, ClassToOpenComesFromTheNameUnlessSet)
{
    struct Case {
        const char *name;
        const char *set;
        const char *expected;
    } cases[] = {
        {"actTKalvoDMServicoContrato", "", "TKalvoDMServicoContrato"},
        {"ACTTKalvoDPPeriodoMovimento", "", "TKalvoDPPeriodoMovimento"}, // prefix in any case
        {"act", "", ""},                                                 // nothing after the prefix
        {"dirLctoFatur", "", ""},                                        // a right opens nothing
        {"actTnDMSelecao", "TKalvoDMSelecao", "TKalvoDMSelecao"},
    };
    for (const Case &c : cases) {
        TnAction a;
        a.SetName(QString::fromLatin1(c.name));
        // An empty `set` leaves SetNomeClasse uncalled, so those rows check the derived name. The
        // last row checks that a class set by hand wins over the "TnDMSelecao" its name would
        // give.
        if (*c.set)
            a.SetNomeClasse(QString::fromLatin1(c.set));
        EXPECT_EQ(a.NomeClasse(), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(ActionTest, ListOwnsItsActionsAndFindsThemWithoutRegardToCase)
{
    // QPointer turns null when its object is destroyed, so the test can watch for a deletion
    // without touching freed memory.
    QPointer<TnAction> kept, removed;
    {
        // The list lives in an inner block so that its destructor has run before the last check
        // looks at `kept`.
        TnActionList list;
        kept = list.NovaAction();
        kept->SetName(QStringLiteral("actTKalvoDMServicoContrato"));
        removed = list.NovaAction();
        removed->SetName(QStringLiteral("actTKalvoDCServicoContrato"));
        EXPECT_EQ(kept->ActionList(), &list);
        EXPECT_EQ(list.Find(QStringLiteral("ACTTKALVODMSERVICOCONTRATO")), kept.data());
        // Find ignores blanks around the name as well as letter case.
        EXPECT_EQ(list.Find(QStringLiteral(" actTKalvoDCServicoContrato ")), removed.data());
        EXPECT_EQ(list.Find(QStringLiteral("actOutra")), nullptr);
        EXPECT_EQ(list.Find(QString()), nullptr);

        EXPECT_TRUE(list.Remove(removed));
        EXPECT_TRUE(removed.isNull());
        // Remove destroyed the action and the QPointer is null by now, so this call passes a null
        // pointer: it answers false and the count stays at 1.
        EXPECT_FALSE(list.Remove(removed));
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.IndexOf(kept), 0);
    }
    EXPECT_TRUE(kept.isNull()); // the list took it along
}

TEST(ActionTest, ExecuteRunsTheHandlerOnlyWhenEnabled)
{
    TnActionList list;
    QList<TnAction *> runs;
    list.SetOnExecute([&](TnAction *a) { runs.append(a); });
    TnAction *a =
        nNovaActionClasse(list, QStringLiteral("TTeste"), QStringLiteral("01 Cadastros"), QStringLiteral("Teste"), 3);
    EXPECT_TRUE(a->Execute());
    a->SetEnabled(false);
    EXPECT_FALSE(a->Execute());
    a->SetEnabled(true);
    a->SetOnExecute(nullptr);
    // The action is enabled again and the list still has its handler, yet Execute answers false:
    // once the action's own handler is cleared, the list's does not stand in for it.
    EXPECT_FALSE(a->Execute());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], a);
}

TEST(ActionTest, NewClassActionTakesTheUsualFirstProperties)
{
    TnActionList list;
    int runs = 0;
    list.SetOnExecute([&](TnAction *) { ++runs; });
    TnAction *a = nNovaActionClasse(list, QStringLiteral("TKalvoDPCancelarExcluirNotaFiscal"),
                                    QStringLiteral("02 Movimentos\\02 Faturamento"),
                                    QStringLiteral("Cancelar/Excluir Nota Fiscal"), 15);
    // The helper puts "act" before the class name, so NomeClasse gets the same class back by
    // taking the prefix off.
    EXPECT_EQ(a->Name(), QStringLiteral("actTKalvoDPCancelarExcluirNotaFiscal"));
    EXPECT_EQ(a->Category(), QStringLiteral("02 Movimentos\\02 Faturamento"));
    EXPECT_EQ(a->Caption(), QStringLiteral("Cancelar/Excluir Nota Fiscal"));
    EXPECT_EQ(a->Index(), 15);
    EXPECT_EQ(a->NomeClasse(), QStringLiteral("TKalvoDPCancelarExcluirNotaFiscal"));
    a->Execute();
    EXPECT_EQ(runs, 1);
}

// The normal form is upper case without blanks, with modifiers in the order CTRL, SHIFT, ALT and
// the key last. "Control" becomes CTRL, and in "Ctrl++" the second plus is the key itself.
TEST(ActionTest, ShortcutsMatchWhateverTheOrderOfTheModifiers)
{
    struct Case {
        const char *text;
        const char *normal;
    } cases[] = {
        {"Shift+Ctrl+E", "CTRL+SHIFT+E"},
        {"ctrl + shift + e", "CTRL+SHIFT+E"},
        {"Alt+Shift+S", "SHIFT+ALT+S"},
        {"F8", "F8"},
        {"Ctrl++", "CTRL++"},
        {"Control+Enter", "CTRL+ENTER"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nNormalizarAtalho(QString::fromLatin1(c.text)), QString::fromLatin1(c.normal)) << c.text;

    TnActionList list;
    TnAction *a = list.NovaAction();
    a->SetShortCut(QStringLiteral("Shift+Ctrl+R"));
    a->AddSecondaryShortCut(QStringLiteral("F8"));
    a->AddSecondaryShortCut(QStringLiteral("f8")); // the same key once
    EXPECT_EQ(a->SecondaryShortCuts().size(), 1);
    // The shortcut was set as "Shift+Ctrl+R"; the search matches because the order of the
    // modifiers does not count.
    EXPECT_EQ(list.FindAtalho(QStringLiteral("Ctrl+Shift+R")), a);
    EXPECT_EQ(list.FindAtalho(QStringLiteral("F8")), a);
    // The modifiers must match in full: Ctrl+R does not find an action bound to Ctrl+Shift+R.
    EXPECT_EQ(list.FindAtalho(QStringLiteral("Ctrl+R")), nullptr);
    a->SetEnabled(false);
    EXPECT_EQ(list.FindAtalho(QStringLiteral("F8")), nullptr); // a disabled action takes no key
}

} // namespace
