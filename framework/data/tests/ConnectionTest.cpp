// Connection: nested transactions, savepoints, statements refused while a rolled-back transaction unwinds.
#include "framework/data/Connection.h"
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "tests/support/DbTest.h"

#include <QTemporaryDir>

namespace
{

using DbConnectionTest = KalvoDbTest;

void makeTable()
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_TR (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
}

void insert(int id, TnDMConexao *con = nullptr)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_TR (ID, NOME) VALUES (?, ?)"), {id, QStringLiteral("x")},
                               con);
}

int count(TnDMConexao *con = nullptr)
{
    return nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_TR"), QString(), QString(), {}, con);
}

TEST_F(DbConnectionTest, InnerRollBackMakesOuterCommitFailAndKeepsNothing)
{
    makeTable();
    TnDMConexao &con = Con();
    con.StartTransaction();
    insert(1);
    con.StartTransaction();
    insert(2);
    con.RollBack(); // inner failure
    EXPECT_TRUE(con.TransactionFailed());
    EXPECT_EQ(con.TransactionDepth(), 1);
    // While the levels unwind, nothing can be written outside the lost transaction.
    EXPECT_THROW(insert(3), EnDatabase);
    EXPECT_THROW(con.Commit(), EnDatabase);
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ(count(), 0);
    // The connection is usable again.
    insert(4);
    EXPECT_EQ(count(), 1);
}

TEST_F(DbConnectionTest, InnerCommitIsKeptOnlyWhenTheOuterCommits)
{
    makeTable();
    TnDMConexao &con = Con();
    TnDMConexao &other = OpenSecondConnection();

    // A process around an apply that commits at depth 2: the outer RollBack removes both.
    con.StartTransaction();
    insert(1);
    con.StartTransaction();
    insert(2);
    con.Commit();
    EXPECT_EQ(con.TransactionDepth(), 1);
    con.RollBack();
    EXPECT_EQ(count(), 0);

    con.StartTransaction();
    insert(1);
    con.StartTransaction();
    insert(2);
    con.Commit();
    EXPECT_EQ(count(&other), 0) << "an inner Commit must not commit";
    con.Commit();
    EXPECT_EQ(count(&other), 2);
}

TEST_F(DbConnectionTest, CommitWithoutTransactionThrowsAndRollBackWithoutOneDoesNothing)
{
    EXPECT_THROW(Con().Commit(), EnDatabase);
    EXPECT_NO_THROW(Con().RollBack());
    EXPECT_EQ(Con().TransactionDepth(), 0);
}

TEST_F(DbConnectionTest, RaiiTransactionRollsBackOnException)
{
    makeTable();
    try {
        TnTransacao tr(Con());
        insert(1);
        insert(1); // duplicate key
        tr.Commit();
    } catch (const EnKeyClash &) {
    }
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(DbConnectionTest, SavepointUndoesAFailedWriteAndKeepsTheTransaction)
{
    makeTable();
    TnDMConexao &con = Con();
    con.StartTransaction();
    insert(1);
    {
        TnSavepoint sp(con);
        EXPECT_THROW(insert(1), EnKeyClash);
        sp.RollbackTo();
        insert(2);
        sp.Release();
    }
    {
        TnSavepoint sp(con);
        insert(3);
    } // left without Release: undone
    con.Commit();
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(nDMSQLDataSet::PegarTemRegistro(QStringLiteral("T_TR"), QStringLiteral("ID = ?"), {2}));
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(QStringLiteral("T_TR"), QStringLiteral("ID = ?"), {3}));
}

TEST_F(DbConnectionTest, FailedStatementNeverLetsCommitReportLostWorkAsSaved)
{
    makeTable();
    TnDMConexao &con = Con();
    con.StartTransaction();
    insert(1);
    EXPECT_THROW(insert(1), EnKeyClash);
    if (Kind() == TnTipoCon::PostgreSQL) {
        // The server dropped the transaction's work: Commit must say so.
        EXPECT_TRUE(con.TransactionFailed());
        EXPECT_THROW(con.Commit(), EnDatabase);
        EXPECT_EQ(count(), 0);
    } else {
        // SQLite keeps the transaction and the earlier write.
        con.Commit();
        EXPECT_EQ(count(), 1);
    }
    EXPECT_FALSE(con.InTransaction());
}

TEST_F(DbConnectionTest, WritersOnTwoConnectionsQueueInsteadOfFailing)
{
    makeTable();
    TnDMConexao &other = OpenSecondConnection();
    Con().StartTransaction();
    insert(1);
    // A reader on the other connection sees the last committed state meanwhile.
    EXPECT_EQ(count(&other), 0);
    Con().Commit();
    other.StartTransaction();
    insert(2, &other);
    other.Commit();
    EXPECT_EQ(count(), 2);
}

// A writer blocked by another's open write gives up after the connection's wait, with a message a person reads.
TEST_F(DbConnectionTest, AWriterWaitingForAnothersLockGivesUpWithAClearMessage)
{
    makeTable();
    insert(1);
    TnDMConexao &other = OpenSecondConnection();
    const bool pg = Kind() == TnTipoCon::PostgreSQL;
    const QString espera = pg ? QStringLiteral("SHOW lock_timeout") : QStringLiteral("PRAGMA busy_timeout");
    {
        std::unique_ptr<TnClientDataSet> r(TnSQLDataSet(espera, &other).Open());
        EXPECT_EQ(r->Fields(0)->AsString(), pg ? QStringLiteral("10s") : QStringLiteral("10000"));
    }
    TnSQLDataSet(pg ? QStringLiteral("SET lock_timeout = '200ms'") : QStringLiteral("PRAGMA busy_timeout = 200"),
                 &other)
        .ExecSQL();
    Con().StartTransaction();
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE T_TR SET NOME = 'a' WHERE ID = 1"));
    try {
        // SQLite waits already for the write lock the transaction takes; PostgreSQL for the row.
        other.StartTransaction();
        Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE T_TR SET NOME = 'b' WHERE ID = 1"), {}, &other);
        ADD_FAILURE() << "the second writer did not wait";
    } catch (const EnDatabase &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Outro usuário está gravando os mesmos dados")))
            << e.Message().toStdString();
    }
    if (other.InTransaction())
        other.RollBack();
    Con().Commit();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_TR"), QStringLiteral("NOME"), QStringLiteral("ID = 1")),
              QVariant(QStringLiteral("a")));
}

// Opening a connection checks the server keeps decimals exactly without writing to its catalog: on PostgreSQL the new
// session has made no temporary table (it would own a temporary schema from then on).
TEST_F(DbConnectionTest, OpeningAConnectionMakesNoTemporaryTable)
{
    if (Kind() != TnTipoCon::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps its check table in the connection's own memory";
    TnDMConexao &other = OpenSecondConnection();
    std::unique_ptr<TnClientDataSet> r(
        TnSQLDataSet(QStringLiteral("SELECT CAST(pg_my_temp_schema() AS BIGINT)"), &other).Open());
    EXPECT_EQ(r->Fields(0)->AsInt64(), 0);
}

TEST_F(DbConnectionTest, KnowsItsUserAndKind)
{
    EXPECT_EQ(Con().CodigoUsuario(), 1);
    EXPECT_EQ(Con().LoginUsuario(), QStringLiteral("teste"));
    EXPECT_EQ(Con().PegarTipoCon(), Kind());
    EXPECT_EQ(Con().Dialect().Kind(), Kind());
}

TEST(ConnectionOpen, FailureNamesTheDatabaseButNeverThePassword)
{
    QTemporaryDir dir;
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::PostgreSQL;
    p.host = dir.path() + QStringLiteral("/no-server");
    p.port = 1;
    p.database = QStringLiteral("kalvo_nada");
    p.user = QStringLiteral("ninguem");
    p.password = QStringLiteral("Segredo-Muito-123");
    try {
        con.Open(p);
        FAIL() << "opened a database that does not exist";
    } catch (const EnDatabase &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("kalvo_nada"))) << e.what();
        EXPECT_FALSE(e.Message().contains(p.password)) << e.what();
    }
    EXPECT_FALSE(con.IsOpen());
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(QStringLiteral("SELECT 1"), {}, &con), EnDatabase);
}

TEST(ConnectionOpen, StatementsSurviveTheirConnectionClosingOrGoingAway)
{
    QTemporaryDir dir;
    TnDMConexao::Params p;
    p.file = dir.path() + QStringLiteral("/st.sqlite");
    auto con = std::make_unique<TnDMConexao>();
    con->Open(p);
    TnSQLDataSet q(QStringLiteral("SELECT 1"), con.get());
    q.Prepare();
    con->Close(); // the prepared statement is released first, without a Qt warning
    EXPECT_THROW(q.ExecSQL(), EnDatabase);
    con->Open(p);
    EXPECT_EQ(std::unique_ptr<TnClientDataSet>(q.Open())->Fields(0)->AsInteger(), 1)
        << "prepared again after reopening";
    con.reset();
    EXPECT_THROW(q.ExecSQL(), EnDatabase);
}

// Statements and table columns are kept between the statements of the same text: what is kept must follow a
// schema changed meanwhile (by this connection or another) and must not outlive the connection.
TEST(ConnectionOpen, WhatIsKeptBetweenStatementsFollowsTheSchemaAndTheFile)
{
    QTemporaryDir dir;
    TnDMConexao con;
    TnDMConexao::Params p;
    p.file = dir.path() + QStringLiteral("/a.sqlite");
    con.Open(p);
    const auto exec = [&](const QString &sql, TnDMConexao &c) { Nutildb::ExecutarSQLDireto(sql, {}, &c); };
    const QString select = QStringLiteral("SELECT * FROM T_GUARDA ORDER BY ID");
    const auto colunas = [&] {
        std::unique_ptr<TnClientDataSet> r(TnSQLDataSet(select, &con).Open());
        QStringList nomes;
        for (int i = 0; i < r->FieldCount(); ++i)
            nomes << r->Fields(i)->FieldName().toUpper();
        return nomes;
    };
    // One row written through a provider, the way a window's dataset writes it.
    const auto gravar = [&](int id, const QString &campo, const QVariant &valor) {
        TnDataSetProvider provider(&con);
        provider.SetTableName(QStringLiteral("T_GUARDA"));
        provider.SetCommandText(select);
        TnClientDataSet ds;
        ds.SetProvider(&provider);
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("ID"))->SetValue(id);
        ds.FieldByName(campo)->SetValue(valor);
        ds.Post();
        ds.ApplyUpdates(0);
    };
    const auto valor = [&](int id, const QString &campo) {
        return nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_GUARDA"), campo, QStringLiteral("ID = %1").arg(id), {},
                                              &con)
            .toString();
    };

    exec(QStringLiteral("CREATE TABLE T_GUARDA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"), con);
    gravar(1, QStringLiteral("NOME"), QStringLiteral("Ana"));
    EXPECT_EQ(colunas(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));

    // Another connection adds a column: the statement of the same text reads it, the provider writes it.
    TnDMConexao outra;
    outra.Open(p);
    exec(QStringLiteral("ALTER TABLE T_GUARDA ADD COLUMN VALOR NUMERIC(18,2)"), outra);
    outra.Close();
    EXPECT_EQ(colunas(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("VALOR")}));
    gravar(2, QStringLiteral("VALOR"), Decimal::Parse(u"12.30").ToVariant());
    EXPECT_EQ(valor(2, QStringLiteral("VALOR")), QStringLiteral("12.30"));

    // The same connection opened on another file whose table of that name has other columns (and whose schema has
    // changed as many times).
    const auto versao = [&] {
        return nDMSQLDataSet::PegarValorCampo(QStringLiteral("pragma_schema_version"), QStringLiteral("schema_version"),
                                              QString(), {}, &con)
            .toInt();
    };
    const int versaoA = versao();
    con.Close();
    p.file = dir.path() + QStringLiteral("/b.sqlite");
    con.Open(p);
    exec(QStringLiteral("CREATE TABLE T_OUTRA (ID INTEGER)"), con);
    exec(QStringLiteral("CREATE TABLE T_GUARDA (ID INTEGER NOT NULL PRIMARY KEY, OBS VARCHAR(30))"), con);
    ASSERT_EQ(versao(), versaoA);
    EXPECT_EQ(colunas(), (QStringList{QStringLiteral("ID"), QStringLiteral("OBS")}));
    gravar(1, QStringLiteral("OBS"), QStringLiteral("outro arquivo"));
    EXPECT_EQ(valor(1, QStringLiteral("OBS")), QStringLiteral("outro arquivo"));
    con.Close();
}

TEST(ConnectionOpen, SqliteConnectionHasForeignKeysOnAndRefusesBrokenReferences)
{
    QTemporaryDir dir;
    TnDMConexao con;
    TnDMConexao::Params p;
    p.file = dir.path() + QStringLiteral("/fk.sqlite");
    con.Open(p);
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE PAI (ID INTEGER PRIMARY KEY)"), {}, &con);
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE FILHO (ID INTEGER, PAI INTEGER REFERENCES PAI (ID))"), {},
                               &con);
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO FILHO VALUES (1, 99)"), {}, &con), EnDatabase);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("pragma_journal_mode"), QStringLiteral("journal_mode"),
                                             QString(), {}, &con)
                  .toString(),
              QStringLiteral("wal"));
}

} // namespace
