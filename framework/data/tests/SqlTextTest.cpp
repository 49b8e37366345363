// SQL text reading: placeholders, the first-row macro, one statement per text, names written by code.
#include "framework/data/SQLText.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Dialect.h"

#include <gtest/gtest.h>

namespace
{

// Hands on the reference nDialeto returns, for the tests below that need one dialect; the macro
// test also asks for PostgreSQL.
const TnDialect &sqlite()
{
    return nDialeto(TnTipoCon::SQLite);
}

// A removed comment leaves one space so the words around it can't join: "T -- why?" becomes "T"
// and two spaces, and the line break stays. The "::" of a cast and the colon in '10:30' start no
// name. Names come back in upper case, one per placeholder, so :pA and :PA give PA twice and count
// is 3.
TEST(SqlText, PlaceholdersOutsideLiteralsAndCommentsOnly)
{
    struct Case {
        const char *in;
        const char *out;
        int count;
        QStringList names;
    } cases[] = {
        {"select * from T where A = ? and B = ?", "select * from T where A = ? and B = ?", 2, {}},
        {"select '?' , \"a?b\" from T where A = ?", "select '?' , \"a?b\" from T where A = ?", 1, {}},
        {"select 'it''s ?' from T -- why?\nwhere A = ?", "select 'it''s ?' from T  \nwhere A = ?", 1, {}},
        {"select /* :x ? */ 1 from T where A = :pA and B = :pb or C = :PA",
         "select   1 from T where A = ? and B = ? or C = ?",
         3,
         {QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PA")}},
        {"select x::numeric, '10:30' from T where A = :a",
         "select x::numeric, '10:30' from T where A = ?",
         1,
         {QStringLiteral("A")}},
        {"update T set A = 1;  ", "update T set A = 1", 0, {}},
    };
    for (const Case &c : cases) {
        const TnSQLTexto t = nTraduzirSQL(QString::fromUtf8(c.in), sqlite());
        EXPECT_EQ(t.sql, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(t.count, c.count) << c.in;
        EXPECT_EQ(t.names, c.names) << c.in;
    }
}

// X takes 1 and Y takes 2, so the three placeholders get 1, 2, 1. Expand wants one value per
// distinct name, not one per placeholder, and throws when given too few.
TEST(SqlText, NamedValuesFollowFirstAppearanceAndRepeat)
{
    const TnSQLTexto t = nTraduzirSQL(QStringLiteral("select * from T where A = :X or B = :Y or C = :x"), sqlite());
    EXPECT_EQ(t.DistinctNames(), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_EQ(t.Expand({1, 2}), (QVariantList{1, 2, 1}));
    EXPECT_THROW(t.Expand({1}), EnDatabase);
}

// Besides second statements, the refused texts mix "?" with a named placeholder, leave a literal
// or a comment open, or use an unknown macro.
TEST(SqlText, RefusesWhatCouldCarryASecondStatementOrIsAmbiguous)
{
    for (const char *bad : {"delete from T; drop table T", "select 1; -- x\n select 2", "select ? from T where A = :a",
                            "select 'open", "select 1 /* open", "select {ZAP(1)} 1"})
        EXPECT_THROW(nTraduzirSQL(QString::fromUtf8(bad), sqlite()), EnDatabase) << bad;
}

// The first argument is the rows to skip and the second the rows to take: (2,5) gives LIMIT 5
// OFFSET 2, while a skip of 0 writes no OFFSET. In a subselect the limit must land before its
// closing parenthesis, after the ORDER BY, or it would cut the outer select instead.
TEST(SqlText, FirstRowMacroBecomesALimitAtTheEndOfItsSelect)
{
    EXPECT_EQ(nTraduzirSQL(QStringLiteral("select a, (select {LIMIT(0, 1)} f.V from F f where f.K = t.K order by f.T) "
                                          "as V from T t where t.A = ?"),
                           sqlite())
                  .sql,
              QStringLiteral("select a, (select   f.V from F f where f.K = t.K order by f.T LIMIT 1 ) as V from T t "
                             "where t.A = ?"));
    EXPECT_EQ(
        nTraduzirSQL(QStringLiteral("select {limit(2,5)} X from T order by X"), nDialeto(TnTipoCon::PostgreSQL)).sql,
        QStringLiteral("select   X from T order by X LIMIT 5 OFFSET 2 "));
}

TEST(SqlText, NamesAndPiecesWrittenByCodeAreChecked)
{
    // One qualifier is accepted, as in cr.CODIGOESCRIT, but two are not, and neither is an empty
    // name.
    for (const char *ok : {"CLIENTE", "cr.CODIGOESCRIT", "_X1"})
        EXPECT_NO_THROW(nValidarIdentificador(QString::fromUtf8(ok), QStringLiteral("campo"))) << ok;
    for (const char *bad : {"", "1A", "A B", "A;", "A'--", "a.b.c", "A\"", "A/*"})
        EXPECT_THROW(nValidarIdentificador(QString::fromUtf8(bad), QStringLiteral("campo")), EnException) << bad;

    const QString join = QStringLiteral("CONTARECEBER cr join CLIENTE c on c.CODIGOCLIENTE = cr.CODIGOCLIENTE");
    EXPECT_NO_THROW(nValidarTrechoSQL(join, QStringLiteral("tabela"), false));
    // With true as the last argument quoted literals are let in, and a ";" or "--" inside one is
    // plain text. With false a literal is refused, as the last entry of the next list shows.
    EXPECT_NO_THROW(nValidarTrechoSQL(QStringLiteral("A = 'x;--' and B = ?"), QStringLiteral("condição"), true));
    for (const char *bad : {"T; drop table T", "T -- x", "T /* x */", "T where A = 'x'"})
        EXPECT_THROW(nValidarTrechoSQL(QString::fromUtf8(bad), QStringLiteral("tabela"), false), EnException) << bad;
    // Allowing literals does not allow a ";" outside them.
    EXPECT_THROW(nValidarTrechoSQL(QStringLiteral("A = 1; delete from T"), QStringLiteral("condição"), true),
                 EnException);
}

} // namespace
