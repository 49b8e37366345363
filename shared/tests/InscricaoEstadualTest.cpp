// State registration check digits, state by state: numbers the state finance departments publish as
// examples, and each with one check digit changed or a start the state does not give.
#include "shared/InscricaoEstadual.h"

#include <gtest/gtest.h>

namespace
{

// Gives nInscrEstadual::Valida pairs of numbers under the same state, the first to be accepted and
// the second refused. The two are nearly alike, so a refusal can be traced to the one thing that
// differs. The second test covers input without check digits, namely empty and exempt
// registrations, and the letter prefix. The second argument of Valida is empty in all calls here,
// so the results hold for that case only.
struct Caso {
    const char *uf;
    const char *valida;
    const char *invalida;
};

// A valid number is repeated where it can fail in several ways: for AC, -13 alters the last check
// digit, -02 the one before it, and 02 the start. States with several formats have rows for each,
// such as BA with 8 and 9 digits. MT gives one number with and without its leading zeros. The last
// SP row drops a digit before the dot.
const Caso kCasos[] = {
    {"AC", "01.004.823/001-12", "01.004.823/001-13"},
    {"AC", "01.004.823/001-12", "01.004.823/001-02"},
    {"AC", "01.004.823/001-12", "02.004.823/001-12"},
    {"AL", "24000004-8", "24000004-9"},
    {"AL", "24000004-8", "24100004-8"},
    {"AP", "03.012.345-9", "03.012.345-8"},
    {"AP", "03.012.345-9", "04.012.345-9"},
    {"AM", "99.999.999-0", "99.999.999-1"},
    {"BA", "123456-63", "123456-64"},
    {"BA", "123456-63", "123456-73"},
    {"BA", "612345-57", "612345-58"},
    {"BA", "1234567-48", "1234567-49"},
    {"BA", "1623456-51", "1623456-52"},
    {"DF", "07.300001.001-09", "07.300001.001-08"},
    {"DF", "07.300001.001-09", "07.300001.001-19"},
    {"GO", "10.987.654-7", "10.987.654-8"},
    {"GO", "10.987.654-7", "12.987.654-7"},
    {"MG", "062.307.904/0081", "062.307.904/0082"},
    {"MG", "062.307.904/0081", "062.307.904/0071"},
    {"MT", "0013000001-9", "0013000001-8"},
    {"MT", "13000001-9", "13000001-8"},
    {"PE", "0321418-40", "0321418-41"},
    {"PE", "0321418-40", "0321418-50"},
    {"PE", "18.1.001.0000004-9", "18.1.001.0000004-8"},
    {"PR", "123.45678-50", "123.45678-51"},
    {"PR", "123.45678-50", "123.45678-40"},
    {"RJ", "99.999.99-3", "99.999.99-4"},
    {"RN", "20.040.040-1", "20.040.040-2"},
    {"RN", "20.0.040.040-0", "20.0.040.040-1"},
    {"RO", "0000000062521-3", "0000000062521-4"},
    {"RO", "101.62521-3", "101.62521-4"},
    {"RR", "24006628-1", "24006628-2"},
    {"RR", "24006628-1", "25006628-1"},
    {"RS", "224/3658792", "224/3658793"},
    {"TO", "29.01.022783-6", "29.01.022783-7"},
    {"TO", "29.01.022783-6", "29.04.022783-6"},
    {"TO", "29.022783-6", "29.022783-5"},
    {"SP", "110.042.490.114", "110.042.490.115"},
    {"SP", "P-01100424.3/002", "P-01100424.4/002"},
    {"SP", "P-01100424.3/002", "P-0110042.3/002"},
};

} // namespace

TEST(InscricaoEstadual, CheckDigitsOfEachState)
{
    for (const Caso &c : kCasos) {
        // Both numbers are shown because the valid one alone can belong to several rows.
        SCOPED_TRACE(testing::Message() << c.uf << " " << c.valida << " / " << c.invalida);
        // The numbers go in with their dots, hyphens and slashes, so Valida has to cope with
        // punctuation.
        EXPECT_TRUE(nInscrEstadual::Valida(QString::fromUtf8(c.valida), QString(), QString::fromLatin1(c.uf)));
        EXPECT_FALSE(nInscrEstadual::Valida(QString::fromUtf8(c.invalida), QString(), QString::fromLatin1(c.uf)));
    }
}

TEST(InscricaoEstadual, EmptyAndExemptPassEverywhereAndLettersOnlyAsARuralProducerInSaoPaulo)
{
    // The empty string stands for a registration without a state.
    for (const char *uf : {"AC", "BA", "MG", "SP", "TO", ""}) {
        SCOPED_TRACE(uf);
        EXPECT_TRUE(nInscrEstadual::Valida(QString(), QString(), QString::fromLatin1(uf)));
        // Lower case on purpose: the word must be recognised however it is written here.
        EXPECT_TRUE(nInscrEstadual::Valida(QStringLiteral("isento"), QString(), QString::fromLatin1(uf)));
    }
    // The table accepts this same number for SP, so only the state can cause the refusal.
    EXPECT_FALSE(nInscrEstadual::Valida(QStringLiteral("P-01100424.3/002"), QString(), QStringLiteral("MG")));
    // Same digits as the accepted SP number, so only the letter X can cause the refusal.
    EXPECT_FALSE(nInscrEstadual::Valida(QStringLiteral("X-01100424.3/002"), QString(), QStringLiteral("SP")));
}
