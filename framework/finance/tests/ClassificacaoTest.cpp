// Masks of the chart structures: which masks a structure accepts, the group's mask of a classification, its parent.
#include "framework/finance/Classificacao.h"

#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(Classificacao, MasksOfAStructureAreNineDotsLevelsLedByTheGroupDigit)
{
    for (const char *boa : {"9.9", "9.9.99.999", "9.999", "9.9.9.9.9.9.9.9.9.9.9.9.9.9.9"})
        EXPECT_TRUE(Nutilmascara::ValidarMascaraPlanoContas(S(boa))) << boa;
    for (const char *ma :
         {"", "9", "9.", "99.9", "8.9", "9..9", "9.9.", "9.x9", "9.9 ", ".9.9", "9.9.9.9.9.9.9.9.9.9.9.9.9.9.9.9"})
        EXPECT_FALSE(Nutilmascara::ValidarMascaraPlanoContas(S(ma))) << ma;
}

TEST(Classificacao, ParentAndGroupMaskOfAClassification)
{
    EXPECT_EQ(Nmobsfuncoes_u::TiraNivel(S("1.1.01.001")), S("1.1.01"));
    EXPECT_EQ(Nmobsfuncoes_u::TiraNivel(S("1")), QString());

    const QStringList mascaras = {S("9.9.99"), S("9.99"), S(""),    S("9.9"), S("9.9"),
                                  S("9.9"),    S("9.9"),  S("9.9"), S("9.9")};
    EXPECT_EQ(nClassificacao::MascaraDoGrupo(mascaras, S("2.01")), S("9.99"));
    EXPECT_EQ(nClassificacao::MascaraDoGrupo(mascaras, S("x")), S("9.9.99")); // no digit: group 1
    EXPECT_EQ(nClassificacao::MascaraDoGrupo(mascaras, S("0.1")), QString());
    // Typed without separators, a classification takes its group's mask; a group without one keeps it as typed.
    EXPECT_EQ(nClassificacao::Formatar(mascaras, S("1101")), S("1.1.01"));
    EXPECT_EQ(nClassificacao::Formatar(mascaras, S("3.1.1")), S("3.1.1"));
    EXPECT_THROW(nClassificacao::Formatar(mascaras, S("1.1.001.1")), EnException);
}
