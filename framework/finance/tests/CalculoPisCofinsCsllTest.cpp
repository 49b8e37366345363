// Withheld PIS, COFINS and CSLL: rounding, taxes left out and the limit; working days around weekends and holidays.
#include "framework/finance/CalculoPisCofinsCsll.h"

#include <gtest/gtest.h>

namespace
{

// Amounts go in as text and are parsed to Decimal, so the expected cents are exact and no binary
// floating point takes part in the comparison.
Decimal D(const char *s)
{
    return Decimal::Parse(QString::fromLatin1(s));
}

struct CasoRetencao {
    const char *nome;
    const char *base;
    bool pis, cofins, csll;
    const char *limite;
    const char *esperado[3]; // PIS, COFINS, CSLL
};

// googletest finds this overload through the argument's namespace and prints the case's name when
// a test fails, not the raw bytes of the struct.
void PrintTo(const CasoRetencao &c, std::ostream *os)
{
    *os << c.nome;
}

class Retencao : public ::testing::TestWithParam<CasoRetencao>
{
};

// The limit is compared with the sum of the three taxes. For 215.05 they round to 1.40, 6.45 and
// 2.15, which is exactly 10.00, and all three become zero; for 216 the sum is 10.04 and all three
// stay.
TEST_P(Retencao, AmountsAreRoundedHalfAwayFromZeroAndWaivedUpToTheLimit)
{
    const CasoRetencao &c = GetParam();
    TKalvoCalculoPisCofinsCsll calc;
    calc.BasePis = calc.BaseCofins = calc.BaseCsll = D(c.base);
    calc.AliquotaPis = D("0.65");
    calc.AliquotaCofins = D("3");
    calc.AliquotaCsll = D("1");
    calc.CalcularPis = c.pis;
    calc.CalcularCofins = c.cofins;
    calc.CalcularCsll = c.csll;
    calc.Limite = D(c.limite);
    calc.CalcularImpostosRetidos();
    EXPECT_EQ(calc.ValorPis, D(c.esperado[0]));
    EXPECT_EQ(calc.ValorCofins, D(c.esperado[1]));
    EXPECT_EQ(calc.ValorCsll, D(c.esperado[2]));
    // The calculation also clears the rate of a tax left out. The "only COFINS" case is the one
    // that gets here.
    if (!c.pis) {
        EXPECT_TRUE(calc.AliquotaPis.IsZero()) << "a tax left out has no rate";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Retencao,
    ::testing::Values(CasoRetencao{"all three", "1000", true, true, true, "0", {"6.50", "30.00", "10.00"}},
                      // 0.65% of 1.70 is 0.01105: rounds to 0.01; 3% of it 0.051 to 0.05.
                      CasoRetencao{"rounding", "1.70", true, true, true, "0", {"0.01", "0.05", "0.02"}},
                      // 0.65% of 10.00 = 0.065: half away from zero.
                      CasoRetencao{"half away from zero", "10", true, false, false, "0", {"0.07", "0", "0"}},
                      CasoRetencao{"only COFINS", "1000", false, true, false, "0", {"0", "30.00", "0"}},
                      CasoRetencao{"at the limit, waived", "215.05", true, true, true, "10", {"0", "0", "0"}},
                      CasoRetencao{"above the limit", "216", true, true, true, "10", {"1.40", "6.48", "2.16"}}),
    [](const ::testing::TestParamInfo<CasoRetencao> &i) {
        // googletest accepts only letters, digits and underscores in a test name, so "at the
        // limit, waived" becomes "at_the_limit__waived". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = i.param.nome;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(PegarDiaUtil, WeekendsAndHolidaysMoveTheDateForwardOrBack)
{
    // The holidays are the Friday before and the Monday after a weekend, which makes four days off
    // in a row. The search has to test again each day it lands on; one step over the weekend would
    // stop on a holiday.
    const QSet<QDate> feriados{QDate(2024, 11, 15), QDate(2024, 11, 18)};
    struct Caso {
        QDate data;
        bool antecipar;
        QDate esperado;
    } casos[] = {
        {QDate(2024, 11, 13), false, QDate(2024, 11, 13)}, // a Wednesday stays
        {QDate(2024, 11, 16), false, QDate(2024, 11, 19)}, // Saturday, Sunday, holiday Monday
        {QDate(2024, 11, 16), true, QDate(2024, 11, 14)},  // back over the Friday holiday
        {QDate(2024, 11, 15), true, QDate(2024, 11, 14)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PegarDiaUtil(c.data, feriados, c.antecipar), c.esperado) << c.data.toString().toStdString();
}

} // namespace
