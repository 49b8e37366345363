// Values as SQL literals: exact forms per database, hostile text that must stay a value.
#include "framework/data/ValorParaSQL.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

namespace
{

using Nutil::ValorParaSQL;

// Quotes are doubled and backslashes left as they are: C:\dados\' becomes 'C:\dados\'''. SQLite
// gets dates as plain text in ISO form, while PostgreSQL gets them with DATE, TIME or TIMESTAMP in
// front. Milliseconds are padded to three digits, so 5 is written .005, and an invalid date
// becomes NULL.
TEST(ValorParaSQL, LiteralsOfEachDatabase)
{
    const TnDialect &lite = nDialeto(TnTipoCon::SQLite), &pg = nDialeto(TnTipoCon::PostgreSQL);
    struct Case {
        QVariant value;
        const char *sqlite;
        const char *postgres;
    } cases[] = {
        {QVariant(), "NULL", "NULL"},
        {QDate(), "NULL", "NULL"},
        {42, "42", "42"},
        {qint64(-9000000000LL), "-9000000000", "-9000000000"},
        {true, "1", "1"},
        {QVariant::fromValue(Decimal::Parse(u"-1234.50")), "-1234.50", "-1234.50"},
        // 15 significant digits: what SQLite keeps exactly.
        {QVariant::fromValue(Decimal::Parse(u"12345678901234.5")), "12345678901234.5", "12345678901234.5"},
        {QStringLiteral("O'Brien"), "'O''Brien'", "'O''Brien'"},
        {QStringLiteral("C:\\dados\\'"), "'C:\\dados\\'''", "'C:\\dados\\'''"},
        {QDate(2024, 1, 31), "'2024-01-31'", "DATE '2024-01-31'"},
        {QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30, 5)), "'2024-01-31 10:20:30.005'",
         "TIMESTAMP '2024-01-31 10:20:30.005'"},
        {QTime(7, 8, 9), "'07:08:09'", "TIME '07:08:09'"},
        {QByteArray("\x01\xab", 2), "X'01ab'", "decode('01ab', 'hex')"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ValorParaSQL(c.value, lite), QString::fromUtf8(c.sqlite)) << c.sqlite;
        EXPECT_EQ(ValorParaSQL(c.value, pg), QString::fromUtf8(c.postgres)) << c.postgres;
    }
    // With a column type given, the value is converted to that type first: " 15 " loses its blanks
    // and quotes for an integer column, while the number 15 gains quotes for a text one.
    EXPECT_EQ(ValorParaSQL(QStringLiteral(" 15 "), TnColType::Integer, lite), QStringLiteral("15"));
    EXPECT_EQ(ValorParaSQL(QStringLiteral("2024-02-29"), TnColType::Date, pg), QStringLiteral("DATE '2024-02-29'"));
    EXPECT_EQ(ValorParaSQL(15, TnColType::String, pg), QStringLiteral("'15'"));
    // Text that isn't wholly an integer is refused instead of being pasted into the SQL.
    EXPECT_THROW(ValorParaSQL(QStringLiteral("15 or 1=1"), TnColType::Integer, lite), EnException);
    // No silent cut to 1 either.
    EXPECT_THROW(ValorParaSQL(QStringLiteral("1.5"), TnColType::Integer, lite), EnException);
}

TEST(ValorParaSQL, RefusesWhatCannotBeALiteral)
{
    const TnDialect &lite = nDialeto(TnTipoCon::SQLite);
    // A driver that stops at the zero character would keep only the text before it, which leaves
    // the literal without its closing quote.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("'; DROP TABLE X; --");
    const QString lone(1, QChar(char16_t(0xDC00)));
    // Infinity and a list have no literal form, and the two decimals have 17 and 16 significant
    // digits, more than the 15 SQLite keeps exactly.
    for (const QVariant &v : {QVariant(nul), QVariant(lone), QVariant(std::numeric_limits<double>::infinity()),
                              QVariant(QVariantList{1}), QVariant::fromValue(Decimal::Parse(u"1234567890123456.7")),
                              QVariant::fromValue(Decimal::Parse(u"123456789012345.6"))}) // 16 digits
        EXPECT_THROW(ValorParaSQL(v, lite), EnException) << v.typeName();
    // The limit belongs to the dialect, not to the value: PostgreSQL takes the same 17 digits as
    // they stand.
    EXPECT_EQ(ValorParaSQL(QVariant::fromValue(Decimal::Parse(u"1234567890123456.7")), nDialeto(TnTipoCon::PostgreSQL)),
              QStringLiteral("1234567890123456.7"));
}

// Field and operator go into the SQL without quotes, so both are checked: "= 1 OR" is no operator
// and "A=1 OR B" no field name. A known operator is accepted in small letters and written in
// capitals.
TEST(ValorParaSQL, ConditionFromFieldOperatorAndValue)
{
    EXPECT_EQ(ValorParaSQL(QStringLiteral("CODIGOESCRIT"), QStringLiteral("="), 5), QStringLiteral("CODIGOESCRIT = 5"));
    EXPECT_EQ(ValorParaSQL(QStringLiteral("NOME"), QStringLiteral("like"), QStringLiteral("A%")),
              QStringLiteral("NOME LIKE 'A%'"));
    // In SQL a comparison with NULL is never true, so "<>" with a null value has to become IS NOT
    // NULL.
    EXPECT_EQ(ValorParaSQL(QStringLiteral("D"), QStringLiteral("<>"), QVariant()), QStringLiteral("D IS NOT NULL"));
    EXPECT_THROW(ValorParaSQL(QStringLiteral("A"), QStringLiteral("= 1 OR"), 1), EnException);
    EXPECT_THROW(ValorParaSQL(QStringLiteral("A=1 OR B"), QStringLiteral("="), 1), EnException);
}

using DbValorParaSQLTest = KalvoDbTest;

TEST_F(DbValorParaSQLTest, HostileTextStoredThroughALiteralComesBackUnchanged)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_V (ID INTEGER, TXT VARCHAR(200))"));
    // Each text would change the statement or its own content if a quote, backslash, curly quote
    // or placeholder sign in it were read as SQL.
    const QStringList texts{
        QStringLiteral("O'Brien"),
        QStringLiteral("'; DROP TABLE T_V; --"),
        QStringLiteral("\\'; DROP TABLE T_V; --"),
        QStringLiteral("barra \\ no fim\\"),
        QStringLiteral("\\x41\\n\\047"),
        QStringLiteral("aspas ’curvas‘ e ʼmodificadorʼ e “duplas” ＇largas＇"),
        QStringLiteral("''''"),
        QStringLiteral("?:nome$1"),
    };
    // The literal goes in with the last arg call, so a "%1" inside a text would not be replaced as
    // a place marker.
    for (int i = 0; i < texts.size(); ++i)
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO T_V (ID, TXT) VALUES (%1, %2)").arg(i).arg(ValorParaSQL(texts[i])));
    // Two separate checks: the value read by ID equals the original, and a condition built from
    // the same literal finds it.
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_V"), QStringLiteral("TXT"),
                                                 QStringLiteral("ID = ") + ValorParaSQL(i))
                      .toString(),
                  texts[i]);
        // The literal also finds the row it wrote.
        EXPECT_TRUE(
            nDMSQLDataSet::PegarTemRegistro(QStringLiteral("T_V"), QStringLiteral("TXT = ") + ValorParaSQL(texts[i])))
            << texts[i].toStdString();
    }
    // All eight rows are there, so no DROP TABLE inside the texts ran.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_V"), QStringLiteral("ID"), QString()), texts.size());
}

// Values are stored through parameters but searched for through literals, so both ways must give
// forms that the database compares alike.
TEST_F(DbValorParaSQLTest, DateAndDecimalLiteralsCompareAsValues)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_VD (D DATE, DT TIMESTAMP, N NUMERIC(18,2))"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_VD (D, DT, N) VALUES (?, ?, ?)"),
                               {QDate(2024, 3, 10), QDateTime(QDate(2024, 3, 10), QTime(9, 0)),
                                QVariant::fromValue(Decimal::Parse(u"10.50"))});
    // The row sits on the edges on purpose: its date equals the upper limit, which BETWEEN
    // includes, its time is one second below the third limit, and 10.50 must equal 10.5. In SQLite
    // the dates compare as text, which follows date order only because of their fixed-width ISO
    // form.
    const QString cond = QStringLiteral("D BETWEEN %1 AND %2 AND DT < %3 AND N = %4")
                             .arg(ValorParaSQL(QDate(2024, 3, 1)), ValorParaSQL(QDate(2024, 3, 10)),
                                  ValorParaSQL(QDateTime(QDate(2024, 3, 10), QTime(9, 0, 1))),
                                  ValorParaSQL(QVariant::fromValue(Decimal::Parse(u"10.5"))));
    EXPECT_TRUE(nDMSQLDataSet::PegarTemRegistro(QStringLiteral("T_VD"), cond));
}

} // namespace
