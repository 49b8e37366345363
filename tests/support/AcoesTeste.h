// Checks of the menu action a registered class makes for a host: what the action is, and which hosts get none.
#pragma once

#include "framework/core/Action.h"
#include "framework/core/Registry.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

// The action a class should make: named "act" + class, with these category, caption, index and flags.
struct TnAcaoEsperada {
    const char *classe, *categoria, *caption;
    int index;
    bool criarMenu, controlaDireito;
};

// Compares the action's name, category, caption, index, CriarMenu and ControlaDireito with what is expected.
inline void VerificarAcao(const TnAction &a, const TnAcaoEsperada &e)
{
    EXPECT_EQ(a.Name(), QStringLiteral("act") + QString::fromUtf8(e.classe));
    EXPECT_EQ(a.Category(), QString::fromUtf8(e.categoria));
    EXPECT_EQ(a.Caption(), QString::fromUtf8(e.caption));
    EXPECT_EQ(a.Index(), e.index);
    EXPECT_EQ(a.CriarMenu(), e.criarMenu);
    EXPECT_EQ(a.ControlaDireito(), e.controlaDireito);
}

// The class makes no action for the hosts `semAcao` and exactly the expected one for `host`, left in `lista` for
// further checks. Call it as ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost(...)) so that a missing class or action ends
// the test.
inline void VerificarAcaoDoHost(const TnAcaoEsperada &e, TnActionList &lista,
                                std::initializer_list<int> semAcao = {0, 51}, int host = 7)
{
    const TnClassInfo *info = nFindClass(QString::fromUtf8(e.classe));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->gerarPrincAction);
    for (int outro : semAcao) {
        TnActionList nenhuma;
        info->gerarPrincAction(nenhuma, outro);
        EXPECT_EQ(nenhuma.Count(), 0) << "host " << outro;
    }
    info->gerarPrincAction(lista, host);
    ASSERT_EQ(lista.Count(), 1);
    VerificarAcao(*lista.At(0), e);
}
