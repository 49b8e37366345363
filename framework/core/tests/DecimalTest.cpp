// Decimal: exact text round trips, arithmetic, rounding, limits and conversions from what drivers hand over.
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>
#include <random>

// GoogleTest finds this by argument-dependent lookup, so it must stay in Decimal's own namespace,
// the global one, and not move into the unnamed namespace below. Without it a failed comparison
// would not print the number as text.
void PrintTo(const Decimal &d, std::ostream *os)
{
    *os << d.ToString().toStdString();
}

namespace
{

// Goes through Parse, so a mistyped literal throws and fails the test instead of quietly becoming
// some other number.
Decimal D(const char *text)
{
    return Decimal::Parse(QString::fromLatin1(text));
}
// Comparing this text checks the scale as well as the value; operator== takes 1.50 and 1.5 as
// equal.
std::string S(const Decimal &d)
{
    return d.ToString().toStdString();
}

TEST(Decimal, ParsesCanonicalTextAndKeepsScale)
{
    // scale is the number of decimals kept: "007.50" loses its leading zeros but keeps 2 decimals,
    // and "-0.00" loses only its sign.
    struct Case {
        const char *text;
        const char *canonical;
        int scale;
    } cases[] = {
        {"0", "0", 0},
        {"12", "12", 0},
        {"-0.05", "-0.05", 2},
        {"+3.10", "3.10", 2},
        {"007.50", "7.50", 2},
        {"-0.00", "0.00", 2},
        {"0.000000000000000001", "0.000000000000000001", 18},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999", 0},
        {"-99999999999999999999.999999999999999999", "-99999999999999999999.999999999999999999", 18},
        // zeros beyond 18 decimals carry no value and are dropped
        {"1.500000000000000000000000", "1.500000000000000000", 18},
        {"0.0000000000000000000000", "0.000000000000000000", 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Decimal::TryParse(QString::fromLatin1(c.text));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(S(*d), c.canonical);
        EXPECT_EQ(d->Scale(), c.scale);
        // The canonical text must parse back to the same value.
        EXPECT_EQ(Decimal::Parse(d->ToString()), *d);
    }
}

TEST(Decimal, RefusesTextThatIsNotCanonical)
{
    // Nothing is guessed or rounded: blanks, decimal commas, thousands separators and a missing
    // digit on either side of the point are refused. Exponents are refused too, though FromVariant
    // takes them.
    const QString bad[] = {
        "",
        " 1",
        "1 ",
        "1,5",
        "1.234,56",
        "1e3",
        "1.5E+2",
        ".5",
        "1.",
        "-",
        "+",
        "--1",
        "+-1",
        "1.2.3",
        "abc",
        "0x10",
        "1_000",
        "\u0661",                                   // Arabic-Indic digit one
        "100000000000000000000000000000000000000",  // 39 digits
        "0.0000000000000000001",                    // 19th decimal is not zero
        "99999999999999999999999999999999999999.9", // 39 digits
    };
    for (const auto &text : bad) {
        SCOPED_TRACE(text.toStdString());
        // TryParse reports a refusal with an empty optional, Parse with an exception; both must
        // refuse the same texts.
        EXPECT_FALSE(Decimal::TryParse(text).has_value());
        EXPECT_THROW(Decimal::Parse(text), EnException);
    }
}

TEST(Decimal, AdditionAndSubtractionAreExact)
{
    // In binary doubles this sum is not equal to 0.3.
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    // The result takes the larger scale of the two operands, even when it is zero: 1.005 - 1.005
    // gives 0.000.
    EXPECT_EQ(S(D("10.50") + D("1")), "11.50");
    EXPECT_EQ(S(D("1.005") - D("1.005")), "0.000");
    EXPECT_EQ(S(D("0.01") - D("0.02")), "-0.01");
    EXPECT_EQ(S(D("-5") - D("-7.25")), "2.25");
    // A default Decimal must be zero for this sum. The total gets its 2 decimals from the addends:
    // 1000 times 0.01 is 10.00.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += D("0.01");
    EXPECT_EQ(S(sum), "10.00");
    // Aligned to 18 decimals the first operand needs 39 digits, yet the result fits.
    EXPECT_EQ(S(D("170141183460469231732") + D("-99999999999999999999.999999999999999999")),
              "70141183460469231732.000000000000000001");
    // Exact trailing zeros give way when only they stand between the result and the limit.
    EXPECT_EQ(S(D("99999999999999999999999999999999999998") + D("1.00")), "99999999999999999999999999999999999999");
}

TEST(Decimal, MultiplicationIsExactWithSummedScale)
{
    // The scales add up: 1 decimal times 2 decimals gives 3, so 3.375. A zero product follows the
    // same rule, hence 0.00, and carries no minus sign.
    EXPECT_EQ(S(D("1.5") * D("2.25")), "3.375");
    EXPECT_EQ(S(D("-0.10") * D("3")), "-0.30");
    EXPECT_EQ(S(D("-0.10") * D("0")), "0.00");
    EXPECT_EQ(S(D("1234567890123.45") * D("0.000001")), "1234567.89012345");
    EXPECT_EQ(S(D("0.000000001") * D("0.000000001")), "0.000000000000000001");
    // Needs 20 decimals, but they are zeros.
    EXPECT_EQ(S(D("0.0000000010") * D("0.0000000010")), "0.000000000000000001");
    // The mantissa product passes 2^128 (2^63 * 5^54 * 10^-36), yet the value is a plain integer.
    EXPECT_EQ(D("9.223372036854775808") * D("55511151231257827021.181583404541015625"), D("512000000000000000000"));
    // The product of two 19-digit numbers can reach 38 digits, which is still within the limit.
    EXPECT_EQ(S(D("9999999999999999999") * D("9999999999999999999")), "99999999999999999980000000000000000001");
}

TEST(Decimal, OverflowAndLostDecimalsAreRefused)
{
    // 38 nines, the largest value. The negative limit is its mirror, so negating it can't
    // overflow.
    const Decimal max = D("99999999999999999999999999999999999999");
    EXPECT_THROW(max + D("1"), EnException);
    EXPECT_THROW(-max - D("1"), EnException);
    // Would need 39 digits. The lost decimal is refused, not rounded away.
    EXPECT_THROW(max + D("0.1"), EnException);
    EXPECT_THROW(D("100000000000000000000") * D("1000000000000000000"), EnException);
    EXPECT_THROW(D("0.0000000001") * D("0.0000000001"), EnException); // 20 decimals
    // FromRaw checks both of its arguments: a scale of 19 is one too many, and so is a mantissa
    // one below the negative limit, while the limit itself is accepted.
    EXPECT_THROW(Decimal::FromRaw(1, 19), EnException);
    EXPECT_THROW(Decimal::FromRaw(-max.Mantissa() - 1, 0), EnException);
    EXPECT_NO_THROW(Decimal::FromRaw(-max.Mantissa(), 0));
    // WithScale never rounds: going to 1 decimal would drop the 5. For max the added decimal would
    // need a 39th digit.
    EXPECT_THROW(D("1.25").WithScale(1), EnException);
    EXPECT_THROW(max.WithScale(1), EnException);
    // 2^63, one more than a signed 64-bit integer holds.
    EXPECT_THROW(D("9223372036854775808").ToInt64(), EnException);
    try {
        (void)(max * D("10"));
        FAIL() << "overflow not refused";
    } catch (const EnException &e) {
        // The message has to name the limit of 38 digits.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("38"))) << e.what();
    }
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The digit rounded
    // is the decimal one, so 1.005 gives 1.01, although the nearest double lies just below 1.005.
    // Negative decimals round left of the point: 125 at -1 gives 130, while 124.9 gives 120. The
    // last row carries through all of its nines and gains a digit.
    struct Case {
        const char *value;
        int decimals;
        const char *expected;
    } cases[] = {
        {"2.345", 2, "2.35"},
        {"-2.345", 2, "-2.35"},
        {"2.3449999", 2, "2.34"},
        {"-2.3449999", 2, "-2.34"},
        {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},
        {"1.5", 0, "2"},
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"0.49", 0, "0"},
        {"-0.49", 0, "0"},
        {"1.005", 2, "1.01"},
        {"0.0000005", 6, "0.000001"},
        {"-0.0000005", 6, "-0.000001"},
        {"9.995", 2, "10.00"},
        {"-9.995", 2, "-10.00"},
        {"1.20", 4, "1.20"}, // a smaller scale is kept
        {"125", -1, "130"},
        {"-125", -1, "-130"},
        {"124.9", -1, "120"},
        {"0.123456789012345678", 0, "0"},
        {"99999999999999999999999999999999999.99", 1, "100000000000000000000000000000000000.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " @ " + std::to_string(c.decimals));
        EXPECT_EQ(S(D(c.value).Round(c.decimals)), c.expected);
    }
    // Rounding a negative value down to nothing must give a plain zero: Sign() is 0 and the text
    // has no minus, but the 2 decimals stay.
    EXPECT_EQ(D("-0.004").Round(2).Sign(), 0);
    EXPECT_EQ(S(D("-0.004").Round(2)), "0.00");
}

TEST(Decimal, TruncatesTowardZeroAndFormatsWithFixedDecimals)
{
    // Cuts digits without looking at them, so both signs move toward zero. Like Round, it does not
    // pad: 1.2 cut to 4 decimals stays 1.2.
    EXPECT_EQ(S(D("2.349").Truncate(2)), "2.34");
    EXPECT_EQ(S(D("-2.349").Truncate(2)), "-2.34");
    EXPECT_EQ(S(D("-0.009").Truncate(2)), "0.00");
    EXPECT_EQ(S(D("1.2").Truncate(4)), "1.2");

    // ToString with a count rounds as Round does but also pads with zeros, so 7 becomes 7.00. As
    // the padding exists only in the text, 20 decimals are allowed here although a Decimal holds
    // at most 18.
    EXPECT_EQ(D("2.345").ToString(2).toStdString(), "2.35");
    EXPECT_EQ(D("-2.345").ToString(0).toStdString(), "-2");
    EXPECT_EQ(D("7").ToString(2).toStdString(), "7.00");
    EXPECT_EQ(D("7.5").ToString(3).toStdString(), "7.500");
    EXPECT_EQ(D("0.1").ToString(20).toStdString(), "0.10000000000000000000");
    // WithScale pads too, and drops decimals only when they are zeros.
    EXPECT_EQ(S(D("7.5").WithScale(3)), "7.500");
    EXPECT_EQ(S(D("7.500").WithScale(1)), "7.5");
    EXPECT_EQ(S(D("10.500").Normalized()), "10.5");
    EXPECT_EQ(S(D("-0.000").Normalized()), "0");
    // Zeros at the end count only left of the point: 10.500 has 3 digits (105) and 100 has 3 as
    // well. Leading zeros don't count, so -0.05 has 1.
    EXPECT_EQ(D("10.500").SignificantDigits(), 3);
    EXPECT_EQ(D("100").SignificantDigits(), 3);
    EXPECT_EQ(D("-0.05").SignificantDigits(), 1);
    // Decimals are cut toward zero, not rounded, and the lowest 64-bit integer is still in range.
    EXPECT_EQ(D("-12.99").ToInt64(), -12);
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), std::numeric_limits<long long>::min());
}

TEST(Decimal, DividesWithRequestedDecimals)
{
    // The quotient is rounded once, half away from zero, and carries exactly the decimals asked
    // for: 1/8 is 0.125 and gives 0.13, 10/4 is 2.5 and gives 3. At the edge of the scale,
    // 0.000000000000000005 / 10 is half of the last decimal and rounds up to it. Dividing by the
    // smallest unit turns 20 integer digits and 18 decimals into a 38-digit integer, which just
    // fits.
    struct Case {
        const char *a;
        const char *b;
        int decimals;
        const char *expected;
    } cases[] = {
        {"1", "3", 2, "0.33"},
        {"2", "3", 2, "0.67"},
        {"-2", "3", 2, "-0.67"},
        {"2", "-3", 2, "-0.67"},
        {"-2", "-3", 2, "0.67"},
        {"1", "8", 2, "0.13"}, // exactly half
        {"-1", "8", 2, "-0.13"},
        {"10", "4", 0, "3"},
        {"-10", "4", 0, "-3"},
        {"1", "3", 18, "0.333333333333333333"},
        {"100.00", "0.03", 2, "3333.33"},
        {"0.000000000000000001", "1000000000000000000", 18, "0.000000000000000000"},
        {"0.000000000000000005", "10", 18, "0.000000000000000001"},
        {"99999999999999999999.999999999999999999", "0.000000000000000001", 0,
         "99999999999999999999999999999999999999"},
        {"123456789012345678901234567890.12345678", "7", 8, "17636684144620811271604938270.01763668"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(S(D(c.a).Div(D(c.b), c.decimals)), c.expected);
    }
    // A zero divisor is refused whatever its scale.
    EXPECT_THROW(D("1").Div(D("0.00"), 2), EnException);
    // Dividing by 0.1 multiplies by ten, which takes 39 digits.
    EXPECT_THROW(D("99999999999999999999999999999999999999").Div(D("0.1"), 0), EnException);
}

TEST(Decimal, ComparesByValueAcrossScales)
{
    // Equality ignores the scale and the sign of a zero.
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("0"), D("-0.000"));
    EXPECT_NE(D("1.5"), D("1.51"));
    EXPECT_LT(D("1.5"), D("1.51"));
    EXPECT_LT(D("-1.51"), D("-1.5"));
    EXPECT_LT(D("-0.000000000000000001"), D("0"));
    // Bringing the left side to 18 decimals would take 38 + 18 = 56 digits, more than 128 bits
    // hold, so comparing has to work without that alignment overflowing.
    EXPECT_GT(D("99999999999999999999999999999999999999"), D("99999999999999999999.999999999999999999"));
    EXPECT_LT(D("-99999999999999999999999999999999999999"), D("-99999999999999999999.999999999999999999"));
    EXPECT_GT(D("2"), D("1.999999999999999999"));
    EXPECT_TRUE(D("3.0") >= D("3"));
    EXPECT_TRUE(D("3.0") <= D("3"));
}

TEST(Decimal, FromVariantTakesWhatDriversHandOver)
{
    // An invalid variant, a typed null and empty or blank text all mean "no value" and give an
    // empty optional. That differs from a value which can't be converted, which throws.
    EXPECT_FALSE(Decimal::FromVariant(QVariant()).has_value());
    EXPECT_FALSE(Decimal::FromVariant(QVariant(QMetaType::fromType<double>())).has_value()); // SQL null
    EXPECT_FALSE(Decimal::FromVariant(QVariant(QString())).has_value());
    EXPECT_FALSE(Decimal::FromVariant(QVariant(QStringLiteral("  "))).has_value());

    // Doubles come out with at most 15 significant digits, which hides binary noise: 0.1 + 0.2
    // gives 0.3 and 1/3 gives fifteen threes. A float is read at its own precision, so 0.1f gives
    // 0.1 and not 0.100000001490116. Text is taken more freely than by Parse: exponents are
    // accepted, and decimals beyond 18 are rounded, so a long 0.666... ends in 7. A Decimal
    // already in the variant keeps its scale.
    struct Case {
        QVariant value;
        const char *expected;
    } cases[] = {
        {QVariant(0.1), "0.1"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(-1234567890123.45), "-1234567890123.45"},
        {QVariant(123456789.123456), "123456789.123456"},
        {QVariant(1e20), "100000000000000000000"},
        {QVariant(4.254295731242575e+20), "425429573124258000000"}, // shortest digits, not the binary value
        {QVariant(1.5e-7), "0.00000015"},
        {QVariant(5e-19), "0.000000000000000001"},
        {QVariant(-0.0), "0"},
        {QVariant(2.675), "2.675"},
        {QVariant(1.0 / 3.0), "0.333333333333333"},
        {QVariant(0.1f), "0.1"},
        {QVariant(42), "42"},
        {QVariant(-7LL), "-7"},
        {QVariant(18446744073709551615ULL), "18446744073709551615"},
        {QVariant(QStringLiteral("123")), "123"},
        {QVariant(QStringLiteral("-0.50")), "-0.50"},
        {QVariant(QStringLiteral("1.5E+2")), "150"},
        {QVariant(QStringLiteral("1.0e+20")), "100000000000000000000"},
        {QVariant(QStringLiteral("2.5e-3")), "0.0025"},
        {QVariant(QByteArray("12.34")), "12.34"},
        {QVariant(QStringLiteral("0.33333333333333333333")), "0.333333333333333333"},
        {QVariant(QStringLiteral("0.66666666666666666666")), "0.666666666666666667"},
        {Decimal::Parse(u"1.50").ToVariant(), "1.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " " + c.value.typeName());
        auto d = Decimal::FromVariant(c.value);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(S(*d), c.expected);
    }

    // These hold a value that is no usable number, so they must throw and not pass for null. A
    // bool is refused rather than read as 1, and 1e40 is beyond 38 digits.
    const QVariant refused[] = {QVariant(QStringLiteral("abc")),
                                QVariant(QStringLiteral("1,5")),
                                QVariant(std::numeric_limits<double>::quiet_NaN()),
                                QVariant(std::numeric_limits<double>::infinity()),
                                QVariant(1e40),
                                QVariant(true),
                                QVariant(QDate(2024, 1, 1))};
    for (const auto &v : refused) {
        SCOPED_TRACE(v.typeName());
        EXPECT_THROW(Decimal::FromVariant(v), EnException);
    }
}

TEST(Decimal, LivesInQVariant)
{
    // The variant holds a real Decimal and not its text, so value and scale both survive.
    const QVariant v = Decimal::Parse(u"-1234.50").ToVariant();
    EXPECT_EQ(v.metaType(), QMetaType::fromType<Decimal>());
    // The type must be registered under this name to be found by it at run time.
    EXPECT_EQ(QMetaType::fromName("Decimal"), QMetaType::fromType<Decimal>());
    EXPECT_EQ(v.value<Decimal>(), D("-1234.5"));
    // Works only with a conversion to QString registered for the type; the text keeps the trailing
    // zero.
    EXPECT_EQ(v.toString().toStdString(), "-1234.50");
    EXPECT_EQ(v, QVariant::fromValue(D("-1234.50")));
}

TEST(Decimal, MoneyAndRatesRoundTripThroughTextAndDouble)
{
    // The widths SQLite's REAL keeps exactly: 13 integer digits with 2 decimals, 9 with 6.
    std::mt19937_64 rng(20240601);
    // bound is the raw mantissa, before the scale applies: fifteen nines are 13 integer digits
    // with 2 decimals, or 9 with 6. Fifteen significant digits are what a double is sure to give
    // back.
    struct Shape {
        long long bound;
        int scale;
    } shapes[] = {{999999999999999LL, 2}, {999999999999999LL, 6}};
    for (const auto &shape : shapes) {
        // Both signs are drawn. The generator's fixed seed repeats the same sequence of raw
        // numbers on each run.
        std::uniform_int_distribution<long long> dist(-shape.bound, shape.bound);
        for (int i = 0; i < 1000; ++i) {
            // A raw 12345 with scale 2 is 123.45.
            const Decimal d = Decimal::FromRaw(dist(rng), shape.scale);
            const auto back = Decimal::TryParse(d.ToString());
            // ASSERT stops at the first bad value instead of reporting up to 2000 of them.
            ASSERT_TRUE(back.has_value()) << S(d);
            ASSERT_EQ(*back, d);
            ASSERT_EQ(back->Scale(), shape.scale);
            // The double does not carry the scale, so the result is rounded back to it and
            // compared by value.
            ASSERT_EQ(Decimal::FromVariant(QVariant(d.ToDouble()))->Round(shape.scale), d);
        }
    }
}

TEST(Decimal, IgnoresTheLocale)
{
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale previous;
    // Brazilian Portuguese writes 1234,5, so code that follows the locale would show a comma or
    // fail to read the point.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(D("1234.5").ToString().toStdString(), "1234.5");
    EXPECT_EQ(D("1234.5").ToDouble(), 1234.5);
    EXPECT_EQ(S(*Decimal::FromVariant(QVariant(1234.5))), "1234.5");
    EXPECT_FALSE(Decimal::TryParse(u"1234,5").has_value());
    // The default locale is process-wide. The checks above are EXPECT and not ASSERT, so a failed
    // one still reaches this line.
    QLocale::setDefault(previous);
}

} // namespace
