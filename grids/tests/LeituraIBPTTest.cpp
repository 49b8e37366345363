// The values of the IBPT tables read without the machine's locale: state from the file name, rates, dates, codes.
#include "grids/KalvoLeituraIBPT.h"

#include <gtest/gtest.h>

namespace
{

// The state is the two letters right after TabelaIBPTax, in either case. Only the file name
// counts: a folder called TabelaIBPTaxSP gives nothing to the nome.csv inside it.
TEST(LeituraIBPTTest, StateFromTheFileName)
{
    const std::pair<const char *, const char *> casos[] = {
        {"/tmp/x/TabelaIBPTaxSP24.1.A.csv", "SP"},
        {"TabelaIBPTaxrs24.1.A.csv", "RS"},
        {"C:/ibpt/TabelaIBPTaxDF.csv", "DF"},
        {"TabelaIBPTaxXX24.1.A.csv", ""}, // not a state
        {"ibpt.csv", ""},                 // too short
        {"TabelaIBPTax.csv", ""},         // ".c" is not a state
        {"/pasta/TabelaIBPTaxSP/nome.csv", ""},
    };
    for (const auto &[arquivo, sigla] : casos)
        EXPECT_EQ(nLeituraIBPT::SiglaEstadoDoArquivo(QString::fromUtf8(arquivo)), QString::fromUtf8(sigla)) << arquivo;
}

TEST(LeituraIBPTTest, RatesWithEitherSeparator)
{
    // Empty or blank text is a rate of 0, not a failure.
    const std::pair<const char *, const char *> bons[] = {
        {"1.5", "1.5"}, {"1,5", "1.5"}, {"", "0"}, {"  ", "0"}, {"13,45", "13.45"}, {" 7 ", "7"}, {"0.00", "0"},
    };
    for (const auto &[texto, valor] : bons) {
        const std::optional<Decimal> d = nLeituraIBPT::LerAliquota(QString::fromUtf8(texto));
        // Stops here when there is no value, since the next line dereferences it.
        ASSERT_TRUE(d.has_value()) << texto;
        EXPECT_EQ(*d, Decimal::Parse(QString::fromUtf8(valor))) << texto;
    }
    // With a single separator allowed, 1.234,5 is refused and not read as thousands. Exponents,
    // percent signs and currency are refused too.
    for (const char *ruim : {"abc", "1.234,5", "1,2,3", "1e3", "12%", "R$ 1"})
        EXPECT_FALSE(nLeituraIBPT::LerAliquota(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(LeituraIBPTTest, DatesDayMonthYear)
{
    // Day and month may have one digit, and a time after the date is ignored. The year needs four
    // digits, and the day must exist: 29/02/2024 passes, 31/02/2024 does not.
    EXPECT_EQ(nLeituraIBPT::LerData(QStringLiteral("20/11/2023")), QDate(2023, 11, 20));
    EXPECT_EQ(nLeituraIBPT::LerData(QStringLiteral("1/2/2024")), QDate(2024, 2, 1));
    EXPECT_EQ(nLeituraIBPT::LerData(QStringLiteral("29/02/2024 00:00:00")), QDate(2024, 2, 29));
    for (const char *ruim : {"", "2024-01-01", "31/02/2024", "01/13/2024", "1/1/24", "amanhã", "01.01.2024"})
        EXPECT_FALSE(nLeituraIBPT::LerData(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(LeituraIBPTTest, WholeNumbers)
{
    EXPECT_EQ(nLeituraIBPT::LerInteiro(QStringLiteral(" 101 ")), 101);
    EXPECT_EQ(nLeituraIBPT::LerInteiro(QStringLiteral("0")), 0);
    // The last text is too large for a 32-bit integer and must give no value, not a wrapped one.
    for (const char *ruim : {"", "1.5", "x1", "99999999999"})
        EXPECT_FALSE(nLeituraIBPT::LerInteiro(QString::fromUtf8(ruim)).has_value()) << ruim;
}

} // namespace
