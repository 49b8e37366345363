// Dataset routines: reopening a select, writing a dataset into a table, command batches.
#include "framework/data/Nutildb.h"
#include "framework/core/Exceptions.h"
#include "framework/data/BlockCommand.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/ValorParaSQL.h"
#include "tests/support/DbTest.h"

namespace
{

using namespace Nutildb;
using DbNutildbTest = KalvoDbTest;

// The three key columns are required and have no default, which the failing inserts below depend
// on; VALOR and OBS may be left out.
void makeTable()
{
    ExecutarSQLDireto(
        QStringLiteral("CREATE TABLE T_G (ESC INTEGER NOT NULL, DATA DATE NOT NULL, SEQ INTEGER NOT NULL, "
                       "VALOR NUMERIC(18,2), OBS VARCHAR(30), PRIMARY KEY (ESC, DATA, SEQ))"));
}

TEST_F(DbNutildbTest, RefreshRerunsTheSelectWithNewValues)
{
    makeTable();
    // ESC is i % 2, so ESC 1 gets SEQ 1 and 3 and ESC 0 gets SEQ 2 and 4.
    for (int i = 1; i <= 4; ++i)
        ExecutarSQLDireto(QStringLiteral("INSERT INTO T_G (ESC, DATA, SEQ) VALUES (?, ?, ?)"),
                          {i % 2, QDate(2024, 1, i), i});
    TnClientDataSet *ds = ExecutarSQL(QStringLiteral("SELECT SEQ FROM T_G WHERE ESC = ? ORDER BY SEQ"), {1});
    ASSERT_EQ(ds->RecordCount(), 2);
    // Leaves the first row on purpose: RecNo 1 after the refresh then shows that the cursor went
    // back to the start.
    ds->Last();
    // Only the parameter values are given; the dataset keeps its own select. ESC 0 brings SEQ 2
    // and 4.
    RefreshSQL(ds, {0});
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("seq"))->AsInteger(), 2);
    // A select that finds nothing leaves an open, empty dataset at its end and is not an error.
    RefreshSQL(ds, {7});
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Eof());
    // The caller's own pointer is set to null, which is what makes the second call below possible.
    DestruirSQL(ds);
    EXPECT_EQ(ds, nullptr);
    DestruirSQL(ds); // twice is harmless

    // Never filled from a select, so there is nothing to run again and the refresh throws.
    TnClientDataSet built;
    EXPECT_THROW(RefreshSQL(&built), EnException);
}

TEST_F(DbNutildbTest, GravarCDSInsertsNewRowsUpdatesExistingAndIgnoresExtraFields)
{
    makeTable();
    ExecutarSQLDireto(QStringLiteral("INSERT INTO T_G (ESC, DATA, SEQ, VALOR, OBS) VALUES (1, ?, 1, 5, 'antigo')"),
                      {QDate(2024, 2, 1)});
    TnClientDataSet ds;
    // Written in another case than the table's column, as are the key names passed to GravarCDS:
    // names match whatever their case.
    ds.AddField(QStringLiteral("Esc"), TnFieldType::Integer);
    ds.AddField(QStringLiteral("DATA"), TnFieldType::Date);
    ds.AddField(QStringLiteral("SEQ"), TnFieldType::Integer);
    ds.AddField(QStringLiteral("VALOR"), TnFieldType::Decimal, 0, 18, 2);
    ds.AddField(QStringLiteral("OBS"), TnFieldType::String, 30);
    ds.AddField(QStringLiteral("CENTRALIZADO"), TnFieldType::Integer); // not a column of the table
    ds.CreateDataSet();
    // Has the key of the stored row, so it becomes an update; the next two rows have new keys and
    // are inserted.
    ds.AppendRow({1, QDate(2024, 2, 1), 1, QStringLiteral("7.25"), QStringLiteral("novo"), 1});
    ds.AppendRow({1, QDate(2024, 2, 1), 2, QStringLiteral("0.10"), QVariant(), 0});
    // VALOR and OBS are not given here and do not prevent the insert.
    ds.AppendRecord(
        {{QStringLiteral("esc"), 2}, {QStringLiteral("data"), QDate(2024, 2, 2)}, {QStringLiteral("seq"), 1}});
    // One row updated and two inserted count alike. Spaces around the names in the key list are
    // accepted.
    EXPECT_EQ(GravarCDS(QStringLiteral("T_G"), &ds, QStringLiteral("esc , DATA, SEQ")), 3);

    TnSQLResult r = AbrirSQL(QStringLiteral("SELECT ESC, SEQ, VALOR, OBS FROM T_G ORDER BY ESC, DATA, SEQ"));
    // Sorted by key the rows are (1, Feb 1, 1), (1, Feb 1, 2) and (2, Feb 2, 1), the order in
    // which they are read below.
    ASSERT_EQ(r->RecordCount(), 3);
    EXPECT_EQ(r->Fields(2)->AsString(), QStringLiteral("7.25"));
    EXPECT_EQ(r->Fields(3)->AsString(), QStringLiteral("novo"));
    r->Next();
    EXPECT_EQ(r->Fields(2)->AsString(), QStringLiteral("0.10"));
    EXPECT_TRUE(r->Fields(3)->IsNull());
    r->Next();
    EXPECT_EQ(r->Fields(0)->AsInteger(), 2);

    // Writing again changes nothing; keys may be given with ';'.
    EXPECT_EQ(GravarCDS(QStringLiteral("T_G"), &ds, QStringLiteral("ESC;DATA;SEQ")), 3);
    // With no field and no condition this counts the whole table. Still 3, so the second write
    // found its rows by key and did not add them again.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_G"), QString(), QString()), 3);
}

TEST_F(DbNutildbTest, GravarCDSWithOnlyKeyColumnsInsertsTheMissingRows)
{
    makeTable();
    ExecutarSQLDireto(QStringLiteral("INSERT INTO T_G (ESC, DATA, SEQ, VALOR, OBS) VALUES (1, ?, 1, 5, 'antigo')"),
                      {QDate(2024, 2, 1)});
    // With key columns alone there is nothing to set on a row that exists, so the write can only
    // insert what is missing.
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("ESC"), TnFieldType::Integer);
    ds.AddField(QStringLiteral("DATA"), TnFieldType::Date);
    ds.AddField(QStringLiteral("SEQ"), TnFieldType::Integer);
    ds.CreateDataSet();
    ds.AppendRow({1, QDate(2024, 2, 1), 1}); // there already: left as it is
    ds.AppendRow({1, QDate(2024, 2, 1), 2});
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // The result is 2 on both passes, although the first inserts one row and the second none:
        // a row already there is counted too.
        EXPECT_EQ(GravarCDS(QStringLiteral("T_G"), &ds, QStringLiteral("ESC,DATA,SEQ")), 2);
        TnSQLResult r = AbrirSQL(QStringLiteral("SELECT SEQ, OBS FROM T_G ORDER BY SEQ"));
        ASSERT_EQ(r->RecordCount(), 2);
        // The stored text is still there, so the row was neither replaced nor cleared.
        EXPECT_EQ(r->Fields(1)->AsString(), QStringLiteral("antigo"));
        r->Next();
        EXPECT_EQ(r->Fields(0)->AsInteger(), 2);
        EXPECT_TRUE(r->Fields(1)->IsNull());
    }
}

TEST_F(DbNutildbTest, GravarCDSWritesAllOrNothing)
{
    makeTable();
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("ESC"), TnFieldType::Integer);
    ds.AddField(QStringLiteral("DATA"), TnFieldType::Date);
    ds.AddField(QStringLiteral("SEQ"), TnFieldType::Integer);
    ds.CreateDataSet();
    // A good row placed before the bad one: it would stay in the table if the write were not
    // undone as a whole.
    ds.AppendRow({1, QDate(2024, 2, 1), 1});
    ds.AppendRow({1, QDate(2024, 2, 1), QVariant()}); // key value missing
    EXPECT_THROW(GravarCDS(QStringLiteral("T_G"), &ds, QStringLiteral("ESC,DATA,SEQ")), EnException);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_G"), QString(), QString()), 0);
    // The transaction used for the write is closed on failure too, so the connection is free for
    // the caller.
    EXPECT_FALSE(Con().InTransaction());
    // Keys the table or the dataset lack are refused before anything is written.
    EXPECT_THROW(GravarCDS(QStringLiteral("T_G"), &ds, QStringLiteral("ESC,NADA")), EnException);
    EXPECT_THROW(GravarCDS(QStringLiteral("T_NAO_EXISTE"), &ds, QStringLiteral("ESC")), EnException);
    EXPECT_THROW(GravarCDS(QStringLiteral("T_G; DROP TABLE T_G"), &ds, QStringLiteral("ESC")), EnException);
}

TEST_F(DbNutildbTest, BlockCommandRunsInOrderInOneTransaction)
{
    makeTable();
    // A block is tied to one kind of database when it is built, here the kind of the test
    // connection.
    TBlockCommand block(Con().PegarTipoCon());
    // Both values are written into the text as literals, and the quote in it's is doubled to
    // 'it''s'. Passing them in a single arg call keeps a percent sign inside a value from being
    // taken for a placeholder.
    block.Add(QStringLiteral("INSERT INTO T_G (ESC, DATA, SEQ, OBS) VALUES (1, %1, 1, %2)")
                  .arg(Nutil::ValorParaSQL(QDate(2024, 3, 1)), Nutil::ValorParaSQL(QStringLiteral("it's"))));
    // Finds a row only if the insert ran first; SEQ then goes from 1 to 11, which is the value
    // read back below. Commands with parameters and commands with literals can share a block.
    block.Add(QStringLiteral("UPDATE T_G SET SEQ = SEQ + 10 WHERE ESC = ?"), {1});
    EXPECT_EQ(block.Count(), 2);
    EXPECT_TRUE(block.ToCommandList().at(0).contains(QStringLiteral("'it''s'")));
    EXPECT_EQ(block.Executar(), 2);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_G"), QStringLiteral("SEQ"), QString()).toInt(), 11);

    // Empties the block so that the same object can take a new batch.
    block.Clear();
    // Succeeds when run alone, so the row still counted below shows that the failure of the next
    // command undid it.
    block.Add(QStringLiteral("DELETE FROM T_G"));
    block.Add(QStringLiteral("INSERT INTO T_G (ESC) VALUES (1)")); // fails: DATA and SEQ are required
    EXPECT_THROW(block.Executar(), EnDatabase);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_G"), QString(), QString()), 1)
        << "the delete was undone";

    // Picks whichever kind the test is not running on. The DELETE itself is valid on both, so the
    // exception comes from the mismatch of kinds and not from the SQL.
    const TnTipoCon other = Kind() == TnTipoCon::SQLite ? TnTipoCon::PostgreSQL : TnTipoCon::SQLite;
    TBlockCommand foreign(other);
    foreign.Add(QStringLiteral("DELETE FROM T_G"));
    EXPECT_THROW(foreign.Executar(), EnDatabase);
}

} // namespace
