// Stored values: their order, the kinds kept as they come, and lookups and appends that convert on the way in.
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"

#include <gtest/gtest.h>

namespace
{

// Gives the decimal as a QVariant, the form in which datasets and nValor take it.
QVariant dec(const char *texto)
{
    return Decimal::Parse(QString::fromLatin1(texto)).ToVariant();
}

// Reduces a comparison to -1, 0 or 1, because the tests rely on the sign of what Comparar returns
// and not on its size.
int sinal(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(ValorComparacao, OrdersValuesOfOneKindAndAcrossNumberKinds)
{
    const QDateTime manha(QDate(2024, 3, 1), QTime(8, 0));
    // The sign expected for a against b. 10.01 and 10.1 need their scales lined up: compared as
    // bare digits, 1001 would come out above 101 and the order would be reversed.
    const struct {
        QVariant a, b;
        int esperado;
    } casos[] = {
        {dec("1.5"), dec("1.50"), 0},    // by value, whatever the scale
        {dec("-2.00"), dec("1.5"), -1},  // signs differ
        {dec("10.01"), dec("10.1"), -1}, // scales differ
        {dec("123456789.123456"), dec("123456789.12345"), 1},
        {QDate(2024, 1, 31), QDate(2024, 2, 1), -1},
        {manha.addSecs(1), manha, 1},
        {manha, manha, 0},
        {3, dec("3.00"), 0}, // an integer beside a decimal
        {qlonglong(4), 3, 1},
        {QVariant(), dec("0"), -1}, // null first
        {QString::fromLatin1("b"), QString::fromLatin1("a"), 1},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(sinal(nValor::Comparar(c.a, c.b)), c.esperado)
            << c.a.toString().toStdString() << " ? " << c.b.toString().toStdString();
        // Swapping the sides must turn the sign round; a sort or an index can't rely on a
        // comparison that fails this.
        EXPECT_EQ(sinal(nValor::Comparar(c.b, c.a)), -c.esperado);
    }
}

// Trailing blanks are dropped for FixedChar only: a String keeps "x ", and a leading blank stays
// in both. Values of another kind are converted, so 12 becomes "12" and "S" becomes true.
TEST(ValorComparacao, ValuesOfTheFieldsKindAreKeptAndOthersConverted)
{
    // Sets only a name and a type; size and scale keep their defaults, so the cases shouldn't
    // depend on them.
    const auto def = [](TnFieldType tipo) {
        TnFieldDef d;
        d.name = QStringLiteral("C");
        d.type = tipo;
        return d;
    };
    const struct {
        TnFieldType tipo;
        QVariant entrada, esperado;
    } casos[] = {
        {TnFieldType::FixedChar, QStringLiteral("AB  "), QStringLiteral("AB")}, // CHAR keeps no trailing blanks
        {TnFieldType::FixedChar, QStringLiteral(" AB"), QStringLiteral(" AB")},
        {TnFieldType::String, 12, QStringLiteral("12")},
        {TnFieldType::String, QStringLiteral("x "), QStringLiteral("x ")},
        {TnFieldType::Date, QDate(), QVariant()}, // an invalid date is null
        {TnFieldType::DateTime, QDateTime(), QVariant()},
        {TnFieldType::Time, QTime(), QVariant()},
        {TnFieldType::Time, QTime(7, 30), QTime(7, 30)},
        {TnFieldType::Boolean, true, true},
        {TnFieldType::Boolean, QStringLiteral("S"), true},
    };
    for (const auto &c : casos) {
        const QVariant v = nValor::Normalizar(c.entrada, def(c.tipo));
        // Nulls are compared first, since an invalid date must count as null. For such a case
        // neither the type nor the value is checked further.
        EXPECT_EQ(nValor::IsNull(v), nValor::IsNull(c.esperado)) << c.entrada.toString().toStdString();
        if (!nValor::IsNull(c.esperado)) {
            EXPECT_EQ(v.metaType(), c.esperado.metaType()) << c.entrada.toString().toStdString();
            EXPECT_EQ(v, c.esperado);
        }
    }
}

TEST(ValorComparacao, FindKeyConvertsTheKeyAndAppendRowRefusesWithoutLeavingARow)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("CODIGO"), TnFieldType::Integer);
    ds.AddField(QStringLiteral("VALOR"), TnFieldType::Decimal, 0, 18, 2);
    ds.AddField(QStringLiteral("NOME"), TnFieldType::String, 20);
    ds.CreateDataSet();
    // FindKey searches by the index fields, so without an index it throws instead of answering
    // false.
    EXPECT_THROW(ds.FindKey({1}), EnException); // no index yet
    ds.SetIndexFieldNames(QStringLiteral("CODIGO;VALOR"));
    ds.AppendRow({3, dec("1.5"), QStringLiteral("c")});
    // The text "2.25" is converted to the decimal type of VALOR on the way in; the last check of
    // this test reads it back as a decimal.
    ds.AppendRow({1, QStringLiteral("2.25"), QStringLiteral("a")});
    // "dois" is no number. The append fails on its second value, after the 2 was accepted, and
    // must take the half-filled row away again.
    EXPECT_THROW(ds.AppendRow({2, QStringLiteral("dois"), QStringLiteral("b")}), EnException);
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.AppendRow({2}); // the missing values are null, not those of the refused row
    EXPECT_EQ(ds.RecordCount(), 3);

    // A key may give only the leading index fields. The text "2" is converted to the integer type
    // of CODIGO before the search.
    ASSERT_TRUE(ds.FindKey({QStringLiteral("2")}));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME"))->IsNull());
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("VALOR"))->IsNull());
    // Matches the stored 1.5, because decimals compare by value and not by their digits.
    ASSERT_TRUE(ds.FindKey({3, QStringLiteral("1.50")}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("c"));
    EXPECT_FALSE(ds.FindKey({QStringLiteral("três")})); // a key the field cannot hold: not found, cursor kept
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("c"));
    // A key that is merely absent gives false; only the wrong use in the next line throws.
    EXPECT_FALSE(ds.FindKey({4}));
    EXPECT_THROW(ds.FindKey({1, 2, 3}), EnException); // more values than index fields
    ASSERT_TRUE(ds.FindKey({1}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR"))->AsDecimal(), Decimal::Parse(u"2.25"));
}

// Names are found whatever their case and with blanks around them. What is remembered, hits and
// misses alike, must be dropped when fields are added or cleared.
TEST(ValorComparacao, FieldLookupByAnySpellingFollowsTheStructure)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("Nome"), TnFieldType::String, 20);
    for (int vez = 0; vez < 2; ++vez) { // the second time from what the first remembered
        EXPECT_EQ(ds.FieldIndex(QStringLiteral(" nOME ")), 0);
        EXPECT_EQ(ds.FieldIndex(QStringLiteral("VALOR")), -1);
        EXPECT_EQ(ds.FindField(QStringLiteral("valor")), nullptr);
    }
    ds.AddField(QStringLiteral("Valor"), TnFieldType::Decimal, 0, 18, 2);
    EXPECT_EQ(ds.FieldIndex(QStringLiteral("VALOR")), 1); // a name missed before is found once the field exists
    EXPECT_EQ(ds.FindField(QStringLiteral("valor")), ds.Fields(1));
    // After the clear, Valor moves from index 1 to 0 and Nome is gone, so an index kept from
    // before would point at the wrong field or past the end.
    ds.ClearFields();
    ds.AddField(QStringLiteral("Valor"), TnFieldType::Integer);
    EXPECT_EQ(ds.FieldIndex(QStringLiteral(" nOME ")), -1);
    EXPECT_EQ(ds.FieldIndex(QStringLiteral("valor")), 0);
}

} // namespace
