// Interval filter: strict parsing of codes and ranges into a condition with bound values.
#include "framework/data/FilterInterval.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "tests/support/DbTest.h"

namespace
{

using Nutilinclusao::FilterInterval;

// Checks how a typed list of codes and ranges becomes an SQL condition with separate bound values,
// first as text and then by running it. A comma or semicolon separates pieces; blanks around them
// are dropped, repeated codes are kept once, and a range with equal ends becomes a single code.
// Anything else is refused with the offending piece quoted in the message.
TEST(FilterInterval, BuildsConditionsWithBoundValues)
{
    // The values follow the markers in the condition, not the typed order: "1; 5 - 9, 12" puts the
    // single codes 1 and 12 first, then the range 5 to 9. Blank text gives a condition that is
    // true for every row, so it can still be joined with AND.
    struct Case {
        const char *text;
        const char *sql;
        QVariantList params;
    } cases[] = {
        {"5", "(C = ?)", {qint64(5)}},
        {" 1, 3 ;7 ", "(C IN (?,?,?))", {qint64(1), qint64(3), qint64(7)}},
        {"1,1,2", "(C IN (?,?))", {qint64(1), qint64(2)}},
        {"2-4", "(C BETWEEN ? AND ?)", {qint64(2), qint64(4)}},
        {"1; 5 - 9, 12", "(C IN (?,?) OR C BETWEEN ? AND ?)", {qint64(1), qint64(12), qint64(5), qint64(9)}},
        {"6-6", "(C = ?)", {qint64(6)}},
        {"", "(1=1)", {}},
        {"   ", "(1=1)", {}},
    };
    for (const Case &c : cases) {
        const auto f = FilterInterval(QStringLiteral("C"), QString::fromUtf8(c.text));
        EXPECT_EQ(f.sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(f.params, c.params) << c.text;
    }
    // Literal() writes the values into the text in place of the markers.
    EXPECT_EQ(FilterInterval(QStringLiteral("cr.CODIGOESCRIT"), QStringLiteral("1;3-4")).Literal(),
              QStringLiteral("(cr.CODIGOESCRIT = 1 OR cr.CODIGOESCRIT BETWEEN 3 AND 4)"));
}

TEST(FilterInterval, RefusesAnythingButCodesAndRangesNamingThePiece)
{
    // The semicolon separates pieces here too, so the DROP TABLE case is refused at its first
    // piece, 1'. The 19-digit number would fit in a qint64, so its refusal comes from a stricter
    // limit than overflow.
    struct Case {
        const char *text;
        const char *piece;
    } cases[] = {
        {"1,,2", "\"\""},
        {"1,2,", "\"\""},
        {"5-", "\"5-\""},
        {"-5", "\"-5\""},
        {"9-3", "\"9-3\""},
        {"1-2-3", "\"1-2-3\""},
        {"abc", "\"abc\""},
        {"1 OR 1=1", "\"1 OR 1=1\""},
        {"1'; DROP TABLE X; --", "\"1'\""},
        {"1.5", "\"1.5\""},
        {"+3", "\"+3\""},
        {"1234567890123456789", "\"1234567890123456789\""},
    };
    for (const Case &c : cases) {
        try {
            FilterInterval(QStringLiteral("C"), QString::fromUtf8(c.text));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.piece))) << c.text << ": " << e.what();
        }
    }
    // A field name cannot be a bound value and goes into the SQL as text, so it is checked as
    // well.
    EXPECT_THROW(FilterInterval(QStringLiteral("C; DROP TABLE X"), QStringLiteral("1")), EnException);
}

using DbFilterIntervalTest = KalvoDbTest;

TEST_F(DbFilterIntervalTest, SelectsExactlyTheListedCodes)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_F (COD INTEGER, OUTRO INTEGER)"));
    for (int i = 1; i <= 20; ++i)
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_F (COD, OUTRO) VALUES (?, ?)"), {i, i % 2});
    const auto f = FilterInterval(QStringLiteral("COD"), QStringLiteral("2;5-7, 19-25"));
    // The marker for OUTRO comes first in the SQL, so its value goes ahead of the filter's. The
    // parentheses in f.sql keep its ORs together; without them the AND would bind only to the
    // first part and 6 would be selected too.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(QStringLiteral("SELECT COD FROM T_F WHERE OUTRO = ? AND ") + f.sql +
                                                   QStringLiteral(" ORDER BY COD"),
                                               QVariantList{1} + f.params);
    QList<int> got;
    for (r->First(); !r->Eof(); r->Next())
        got << r->Fields(0)->AsInteger();
    // The filter matches 2, 5, 6, 7, 19 and 20, as the rows end at 20; OUTRO = 1 leaves the odd
    // ones.
    EXPECT_EQ(got, (QList<int>{5, 7, 19}));
}

} // namespace
