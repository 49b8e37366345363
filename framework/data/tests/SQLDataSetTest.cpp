// Single-value reads and next numbers, and numbers taken by two users at once.
#include "framework/data/SQLDataSet.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "tests/support/DbTest.h"

#include <QMutex>
#include <QThread>
#include <atomic>
#include <set>

namespace
{

using namespace nDMSQLDataSet;
using DbSQLDataSetTest = KalvoDbTest;

// ESC 1 has COD 1, 2, 5, 6 and 9, with gaps at 3 to 4 and 7 to 8; ESC 2 has only COD 100. The
// expected numbers in the tests below all come from these gaps and largest values, so a change
// here changes them too.
void fill()
{
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("CREATE TABLE T_S (ESC INTEGER NOT NULL, COD INTEGER NOT NULL, "
                       "DOC VARCHAR(10), VALOR NUMERIC(18,2), DATA DATE, PRIMARY KEY (ESC, COD))"));
    // DOC is text: as text "9" sorts after "15", and "A1" is not a number at all. The next-code
    // test needs both cases.
    const struct {
        int esc, cod;
        const char *doc;
        const char *valor;
    } rows[] = {{1, 1, "7", "10.50"}, {1, 2, "15", "0.01"}, {1, 5, "A1", "3"},
                {1, 6, "9", "1"},     {1, 9, "12", "2"},    {2, 100, "3", "5"}};
    // VALOR goes through Decimal, so 0.01 is stored exactly. The day is cod % 28 + 1, which stays
    // between 1 and 28: COD 9 gives May 10.
    for (const auto &r : rows)
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO T_S (ESC, COD, DOC, VALOR, DATA) VALUES (?, ?, ?, ?, ?)"),
            {r.esc, r.cod, QString::fromLatin1(r.doc),
             QVariant::fromValue(Decimal::Parse(QString::fromLatin1(r.valor))), QDate(2024, 5, r.cod % 28 + 1)});
}

TEST_F(DbSQLDataSetTest, ValueOfFirstRowListForSeveralNullForNone)
{
    fill();
    // A single field comes back as a plain value, not as a list of one.
    const QVariant one =
        PegarValorCampo(QStringLiteral("T_S"), QStringLiteral("VALOR"), QStringLiteral("ESC = ? AND COD = ?"), {1, 1});
    EXPECT_EQ(one.value<Decimal>().ToString(), QStringLiteral("10.50"));
    // The ORDER BY passed with the condition decides which row is the first: COD 9, hence DOC 12,
    // May 10 and 9 + 1 = 10. The comma inside COALESCE does not split the field.
    const QVariantList several =
        PegarValorCampo(QStringLiteral("T_S s"), QStringLiteral("s.DOC, s.DATA, COALESCE((s.COD + 1), 1)"),
                        QStringLiteral("s.ESC = :esc ORDER BY s.COD DESC"), {1})
            .toList();
    ASSERT_EQ(several.size(), 3);
    EXPECT_EQ(several[0].toString(), QStringLiteral("12"));
    EXPECT_EQ(several[1].toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(several[2].toLongLong(), 10);
    // No row gives a null value and not an exception, so a caller has to check for it.
    EXPECT_TRUE(
        PegarValorCampo(QStringLiteral("T_S"), QStringLiteral("VALOR"), QStringLiteral("ESC = ?"), {99}).isNull());

    EXPECT_TRUE(PegarTemRegistro(QStringLiteral("T_S"), QStringLiteral("ESC = ?"), {2}));
    EXPECT_FALSE(PegarTemRegistro(QStringLiteral("T_S"), QStringLiteral("ESC = ?"), {3}));
    EXPECT_EQ(PegarQtdRegistro(QStringLiteral("T_S"), QStringLiteral("COD"), QStringLiteral("ESC = ?"), {1}), 5);
    // An empty field and an empty condition count the whole table.
    EXPECT_EQ(PegarQtdRegistro(QStringLiteral("T_S"), QString(), QString()), 6);
}

TEST_F(DbSQLDataSetTest, NextCodeWithinBounds)
{
    fill();
    // The rows with 0 for low and high run without bounds. Otherwise the result is one more than
    // the largest number within them, or the lower bound if there is none.
    struct Case {
        const char *field;
        const char *condition;
        qint64 low, high, want;
    } cases[] = {
        {"COD", "ESC = 1", 0, 0, 10},
        {"COD", "ESC = 7", 0, 0, 1},   // none: 1
        {"COD", "ESC = 7", 50, 0, 50}, // none: the lower bound
        {"COD", "ESC = 1", 1, 7, 7},   // largest within [1,7] is 6
        {"COD", "ESC = 1", 3, 4, 3},   // nothing within [3,4]: the lower bound
        {"COD", "", 0, 99, 10},        // 100 lies beyond the bound
        {"cast(DOC as Numeric(18,2))", "ESC = 1 AND DOC < 'A'", 1, 99999, 16},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PegarProximoCodigo(QStringLiteral("T_S"), QString::fromLatin1(c.field),
                                     QString::fromLatin1(c.condition), c.low, c.high),
                  c.want)
            << c.field << " " << c.condition << " " << c.low << ".." << c.high;
    // The largest number within 1 to 9 is 9 itself. The next one would pass the upper bound, so
    // the call throws and does not return 10.
    EXPECT_THROW(PegarProximoCodigo(QStringLiteral("T_S"), QStringLiteral("COD"), QStringLiteral("ESC = 1"), 1, 9),
                 EnException);
    EXPECT_EQ(PegarProximoCodigoInt(QStringLiteral("T_S"), QStringLiteral("COD"), QStringLiteral("ESC = ?"), {2}), 101);
    // Takes no condition, so it looks at the whole table, where 100 is the largest.
    EXPECT_EQ(PegarProximoCodigoSomente(QStringLiteral("T_S"), QStringLiteral("COD")), 101);
    // One more than the largest only makes sense for numbers, so a date column is refused.
    EXPECT_THROW(PegarProximoCodigo(QStringLiteral("T_S"), QStringLiteral("DATA"), QString()), EnException);
}

TEST_F(DbSQLDataSetTest, FirstFreeCodeFromAStart)
{
    fill();
    // Here gaps are filled, unlike in the next-code routines. From 1, the codes 1 and 2 are taken
    // and 3 is free; from 5, both 5 and 6 are taken and the answer is 7. For ESC 2 the start
    // itself is free.
    struct Case {
        qint64 start;
        const char *condition;
        QVariantList params;
        qint64 want;
    } cases[] = {
        {1, "ESC = ?", {1}, 3},   {3, "ESC = ?", {1}, 3}, {5, "ESC = ?", {1}, 7},
        {9, "ESC = :e", {1}, 10}, {1, "ESC = ?", {2}, 1}, {100, "", {}, 101},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PegarCodigoVago(QStringLiteral("T_S"), QStringLiteral("COD"), c.start,
                                  QString::fromLatin1(c.condition), c.params),
                  c.want)
            << c.start << " " << c.condition;
}

TEST_F(DbSQLDataSetTest, TableAndFieldTextsCannotCarryStatements)
{
    fill();
    // Table and field names cannot be bound as parameters and end up in the text of the statement,
    // so their form is checked first.
    EXPECT_THROW(PegarValorCampo(QStringLiteral("T_S; DROP TABLE T_S"), QStringLiteral("COD"), QString()), EnException);
    EXPECT_THROW(PegarValorCampo(QStringLiteral("T_S"), QStringLiteral("COD FROM T_S --"), QString()), EnException);
    // Even a harmless literal is refused as a field.
    EXPECT_THROW(PegarValorCampo(QStringLiteral("T_S"), QStringLiteral("'x'"), QString()), EnException);
    EXPECT_THROW(
        PegarProximoCodigo(QStringLiteral("T_S"), QStringLiteral("COD"), QStringLiteral("1=1; DELETE FROM T_S")),
        EnException);
    EXPECT_THROW(PegarCodigoVago(QStringLiteral("T_S"), QStringLiteral("COD) OR (1=1"), 1), EnException);
    // The table is still there with its six rows, so none of the texts above had an effect.
    EXPECT_EQ(PegarQtdRegistro(QStringLiteral("T_S"), QString(), QString()), 6);
}

TEST_F(DbSQLDataSetTest, CaseInsensitiveSearchCoversAccentedLetters)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_N (NOME VARCHAR(40))"));
    for (const QString &n :
         {QStringLiteral("JOSÉ DA CONCEIÇÃO"), QStringLiteral("maria_silva"), QStringLiteral("Mario%")})
        Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_N (NOME) VALUES (?)"), {n});
    const TnDialect &d = Con().Dialect();
    // The dialect supplies the comparison with a parameter marker in it, and the pattern is bound
    // to that marker.
    const auto count = [&](const QString &pattern) {
        return PegarQtdRegistro(QStringLiteral("T_N"), QString(), d.LikeInsensitive(QStringLiteral("NOME")), {pattern});
    };
    if (Kind() == TnTipoCon::SQLite) { // the test server runs without a locale: its ILIKE folds ASCII only
        EXPECT_EQ(count(QStringLiteral("%josé da conceição%")), 1);
    }
    EXPECT_EQ(count(QStringLiteral("%DA CONC%")), 1);
    // Escaped, the underscore stands for itself, so only a name that starts with "maria_" matches.
    EXPECT_EQ(count(QStringLiteral("maria") + TnDialect::EscapeLike(QStringLiteral("_")) + QStringLiteral("%")), 1);
    // Unescaped, it matches any one character: the a of maria_silva and the o of Mario%.
    EXPECT_EQ(count(QStringLiteral("mari_%")), 2);
    // Here the percent sign is part of the text searched for, so the pattern has no wildcard left
    // and must match the whole name.
    EXPECT_EQ(count(TnDialect::EscapeLike(QStringLiteral("MARIO%"))), 1);
}

// Two connections take numbers at the same time; each number is written once.
TEST_F(DbSQLDataSetTest, TwoUsersTakingNextCodesNeverGetTheSameNumber)
{
    // The key on ESC and NUM turns a number taken twice into a clash instead of a second row.
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_NUM (ESC INTEGER NOT NULL, NUM INTEGER NOT NULL, "
                                              "QUEM VARCHAR(10), PRIMARY KEY (ESC, NUM))"));
    constexpr int perThread = 40;
    const TnDMConexao::Params params = TestParams();
    std::atomic<int> failures{0};
    QStringList errors;
    QMutex errorsLock;
    // Holds both workers until each has its connection open; otherwise one could finish its
    // numbers before the other begins.
    std::atomic<int> ready{0};
    const auto worker = [&](const QString &who) {
        // Nothing may escape from the worker, because an exception that leaves a thread function
        // ends the whole program. Failures are collected and checked on the main thread.
        try {
            TnDMConexao con;
            con.Open(params);
            ++ready;
            while (ready < 2)
                QThread::yieldCurrentThread();
            for (int i = 0; i < perThread; ++i) {
                // The routine works out the number and hands it to the callback, which must write
                // it through the same connection. That is why &con is passed both to the insert
                // and to the call itself.
                nProximoCodigoSeguro(
                    QStringLiteral("T_NUM"), QStringLiteral("NUM"), QStringLiteral("ESC = ?"), {1},
                    [&](qint64 code) {
                        Nutildb::ExecutarSQLDireto(
                            QStringLiteral("INSERT INTO T_NUM (ESC, NUM, QUEM) VALUES (?, ?, ?)"), {1, code, who},
                            &con);
                        QThread::usleep(200); // widen the window between reading the largest and committing
                    },
                    {0, 0, 50}, &con);
            }
        } catch (const EnException &e) {
            ++failures;
            // The counter is atomic, but the list is shared by both threads and needs the lock.
            QMutexLocker l(&errorsLock);
            errors << e.Message();
        }
    };
    std::unique_ptr<QThread> a(QThread::create(worker, QStringLiteral("A")));
    std::unique_ptr<QThread> b(QThread::create(worker, QStringLiteral("B")));
    a->start();
    b->start();
    // The limit of two minutes turns two workers blocking each other into a failed test instead of
    // one that never ends.
    ASSERT_TRUE(a->wait(120000));
    ASSERT_TRUE(b->wait(120000));
    EXPECT_EQ(failures, 0) << errors.join(QStringLiteral(" | ")).toStdString();

    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(QStringLiteral("SELECT NUM, QUEM FROM T_NUM ORDER BY NUM"));
    ASSERT_EQ(r->RecordCount(), 2 * perThread);
    std::set<int> seen;
    QSet<QString> who;
    for (r->First(); !r->Eof(); r->Next()) {
        seen.insert(r->Fields(0)->AsInteger());
        who.insert(r->Fields(1)->AsString());
    }
    EXPECT_EQ(int(seen.size()), 2 * perThread);
    // Eighty different numbers, starting from 1 in an empty table, with 80 as the largest leave no
    // room for a gap.
    EXPECT_EQ(*seen.rbegin(), 2 * perThread) << "numbers are consecutive";
    // Both workers did write; otherwise the test would prove nothing about sharing.
    EXPECT_EQ(who.size(), 2);
}

TEST_F(DbSQLDataSetTest, SafeNextCodeRetriesOnlyOnKeyClashesAndKeepsTheCallersTransaction)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_R (NUM INTEGER NOT NULL PRIMARY KEY, OBS VARCHAR(5))"));
    Con().StartTransaction();
    // Written inside the open transaction, so this row also shows whether the caller's work
    // survives the clash and the failure below.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_R (NUM) VALUES (1)"));
    // The first attempt clashes (another user's number), the second one succeeds.
    int calls = 0;
    const qint64 got =
        nProximoCodigoSeguro(QStringLiteral("T_R"), QStringLiteral("NUM"), QString(), {}, [&](qint64 code) {
            ++calls;
            // The number offered is 2, but the first call writes 1 on purpose to force a clash.
            // The second call writes the offered number.
            Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_R (NUM) VALUES (?)"), {calls == 1 ? 1 : code});
        });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, 2);
    // Any other failure goes to the caller at once, its own write undone, the caller's transaction intact.
    EXPECT_THROW(nProximoCodigoSeguro(QStringLiteral("T_R"), QStringLiteral("NUM"), QString(), {},
                                      [&](qint64 code) {
                                          // The text has 12 characters for a column of 5, which
                                          // PostgreSQL refuses with an error that is not a key
                                          // clash.
                                          Nutildb::ExecutarSQLDireto(
                                              QStringLiteral("INSERT INTO T_R (NUM, OBS) VALUES (?, ?)"),
                                              {code, QStringLiteral("longo demais")});
                                          if (Kind() == TnTipoCon::SQLite) // SQLite does not enforce VARCHAR sizes
                                              throw EnDatabase(QStringLiteral("falha"));
                                      }),
                 EnDatabase);
    // PostgreSQL rejects everything after an error until there is a rollback, so false here means
    // the failed write was undone without ending the transaction.
    EXPECT_FALSE(Con().TransactionFailed());
    Con().Commit();
    // Numbers 1 and 2: the row of the failed attempt is not among them.
    EXPECT_EQ(PegarQtdRegistro(QStringLiteral("T_R"), QString(), QString()), 2);
}

} // namespace
