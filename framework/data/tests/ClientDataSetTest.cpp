// Client dataset: cursor rules, locating rows, field conversions.
#include "framework/data/ClientDataSet.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

namespace
{

// Checks how a client dataset moves its cursor, finds rows and converts values, without a
// database. Most tests start from a fresh set of four columns and three rows made here, so one
// test's changes do not reach another. The rows mix text with native values on purpose: "10.5" and
// 3 both go into the decimal column, and a date is given once as ISO text and once as a QDate. The
// third row has nulls, and its name differs from the first only by a capital, which the searches
// rely on.
std::unique_ptr<TnClientDataSet> sample()
{
    auto ds = std::make_unique<TnClientDataSet>();
    ds->AddField(QStringLiteral("CODIGO"), TnFieldType::Integer);
    ds->AddField(QStringLiteral("NOME"), TnFieldType::String, 20);
    ds->AddField(QStringLiteral("VALOR"), TnFieldType::Decimal, 0, 18, 2);
    ds->AddField(QStringLiteral("DATA"), TnFieldType::Date);
    ds->CreateDataSet();
    ds->AppendRow({1, QStringLiteral("Ana"), QStringLiteral("10.5"), QStringLiteral("2024-01-31")});
    ds->AppendRow({2, QStringLiteral("Bruno"), 3, QDate(2024, 2, 1)});
    ds->AppendRow({3, QStringLiteral("ana"), QVariant(), QVariant()});
    return ds;
}

TEST(ClientDataSet, CursorWalksLikeTheLoopsOfTheModules)
{
    auto ds = sample();
    QList<int> seen;
    // Eof turns true only when Next is tried past the last row, so row 3 is still visited. The
    // column is found although its name is in lower case.
    for (ds->First(); !ds->Eof(); ds->Next())
        seen << ds->FieldByName(QStringLiteral("codigo"))->AsInteger();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(ds->RecNo(), 3); // Eof stays on the last row
    seen.clear();
    // The same rule backwards: standing on the first row is not yet Bof, so 1 is seen before the
    // loop ends.
    for (ds->Last(); !ds->Bof(); ds->Prior())
        seen << ds->Fields(0)->AsInteger();
    EXPECT_EQ(seen, (QList<int>{3, 2, 1}));

    TnClientDataSet empty;
    empty.AddField(QStringLiteral("A"), TnFieldType::Integer);
    empty.CreateDataSet();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.Fields(0)->IsNull());
    // With no row to read, a field is null, and null reads as 0 instead of failing.
    EXPECT_EQ(empty.Fields(0)->AsInteger(), 0);
}

TEST(ClientDataSet, TextFieldsRefuseControlCharacters)
{
    auto ds = sample();
    ds->First();
    ds->Edit();
    TnField *nome = ds->FieldByName(QStringLiteral("NOME"));
    // A tab is the control character this test expects to be accepted; the value also serves to
    // show that the refusals below change nothing.
    nome->SetAsString(QStringLiteral("Ana\tMaria"));
    // Covers both control ranges: 0x01 and the escape 0x1B below the space, and 0x9B in the block
    // from 0x80 to 0x9F.
    for (const QString &ruim : {QStringLiteral("A\x01"), QStringLiteral("\x1b[31mAna"), QString(QChar(0x9B))}) {
        try {
            nome->SetAsString(ruim);
            // Records the failure and goes on, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), QStringLiteral("NOME"));
            EXPECT_TRUE(e.Message().contains(QStringLiteral("caractere de controle"))) << e.what();
        }
    }
    ds->Post();
    EXPECT_EQ(nome->AsString(), QStringLiteral("Ana\tMaria"));
}

TEST(ClientDataSet, LocateConvertsTheWantedValuesToTheFieldTypes)
{
    auto ds = sample();
    EXPECT_TRUE(ds->Locate(QStringLiteral("VALOR"), QStringLiteral("3.00")));
    EXPECT_EQ(ds->RecNo(), 2);
    // "ANA" matches the first row too when case is ignored; CODIGO 3 settles it. Both the column
    // names and the text for the number are converted before comparing.
    EXPECT_TRUE(ds->Locate(QStringLiteral("nome;CODIGO"), {QStringLiteral("ANA"), QStringLiteral("3")}, true));
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_FALSE(ds->Locate(QStringLiteral("NOME"), QStringLiteral("ANA")));
    EXPECT_EQ(ds->RecNo(), 3) << "a failed search leaves the cursor";
    EXPECT_TRUE(ds->Locate(QStringLiteral("DATA"), QDate(2024, 1, 31)));
    // A value that cannot become the column's type simply matches no row, while a column that does
    // not exist, as below, is an error.
    EXPECT_FALSE(ds->Locate(QStringLiteral("CODIGO"), QStringLiteral("x")));
    EXPECT_THROW(ds->Locate(QStringLiteral("NADA"), 1), EnException);
}

TEST(ClientDataSet, FieldsConvertAndRefuseWithTheFieldName)
{
    auto ds = sample();
    ds->First();
    const TnField *valor = ds->FieldByName(QStringLiteral("Valor"));
    EXPECT_EQ(valor->Value().value<Decimal>().ToString(), QStringLiteral("10.50")) << "rounded to the field's scale";
    EXPECT_EQ(valor->AsString(), QStringLiteral("10.50"));
    EXPECT_DOUBLE_EQ(valor->AsFloat(), 10.5);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DATA"))->AsDate(), QDate(2024, 1, 31));
    // A date read as date and time is midnight of that day.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DATA"))->AsDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ana"));
    try {
        ds->FieldByName(QStringLiteral("NOME"))->AsInteger();
        FAIL() << "text read as a number";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NOME"))) << e.what();
    }
    EXPECT_THROW(ds->FieldByName(QStringLiteral("INEXISTENTE")), EnException);
    // FindField answers null for an unknown name, where FieldByName throws.
    EXPECT_EQ(ds->FindField(QStringLiteral("INEXISTENTE")), nullptr);
    EXPECT_THROW(ds->AddField(QStringLiteral("OUTRO"), TnFieldType::Integer), EnException)
        << "fields only without rows";
    EXPECT_THROW(ds->AppendRow({QStringLiteral("dez")}), EnException);

    // Conversions shared with the SQL routines.
    EXPECT_EQ(nValor::AsInt64(QVariant::fromValue(Decimal::Parse(u"12.00")), QStringLiteral("X")), 12);
    EXPECT_THROW(nValor::AsInt64(QVariant::fromValue(Decimal::Parse(u"12.5")), QStringLiteral("X")), EnException);
    // 2 to the power 40 is 1099511627776, beyond a 32-bit integer, and is refused instead of cut.
    EXPECT_THROW(nValor::AsInteger(qint64(1) << 40, QStringLiteral("X")), EnException);
    // The double sum is 0.30000000000000004; the conversion drops that binary noise.
    EXPECT_EQ(nValor::AsDecimal(0.1 + 0.2, QStringLiteral("X")).ToString(), QStringLiteral("0.3"));
    EXPECT_THROW(nValor::AsDate(QStringLiteral("31/01/2024"), QStringLiteral("X")), EnException);
    // The part after the point is a fraction of a second, so .5 is 500 milliseconds.
    EXPECT_EQ(nValor::AsDateTime(QStringLiteral("2024-01-31 10:20:30.5"), QStringLiteral("X")),
              QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30, 500)));
}

TEST(ClientDataSet, EmptyingKeepsTheFieldsAndCopyingKeepsTheStructure)
{
    auto ds = sample();
    TnClientDataSet copy;
    copy.CopyStructure(*ds);
    EXPECT_EQ(copy.FieldNames(), ds->FieldNames());
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.FieldByName(QStringLiteral("VALOR"))->Scale(), 2);
    ds->EmptyDataSet();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(ds->FieldCount(), 4);
    // The set stays open after being emptied, and a row may give fewer values than there are
    // columns.
    ds->AppendRow({9});
    EXPECT_EQ(ds->RecordCount(), 1);
}

} // namespace
