// The database connection: opening, nested transactions, savepoints and the connected user.
#pragma once

#include "framework/data/Dialect.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnSQLDataSet;

struct TnConnectionParams {
    TnTipoCon kind = TnTipoCon::SQLite;
    QString file; // SQLite database file
    QString host; // PostgreSQL host name, or the folder of its Unix socket
    int port = 5432;
    QString database;
    QString user;
    QString password; // never logged, never part of a message
    QString schema;   // optional PostgreSQL schema put first in search_path
};

// One connection to the database. The program uses one (nDMConexao()); more
// can be opened, each used by one thread at a time.
//
// Transactions nest: StartTransaction inside a transaction only counts a
// level, and only the outermost Commit commits. A RollBack at any level undoes
// the real transaction at once; the outer levels then unwind: their RollBack
// just counts down and their Commit throws EnDatabase, so work that failed
// inside is never reported as saved. While the levels unwind, statements are
// refused. On PostgreSQL a failed statement spoils the transaction in the
// server; it is marked the same way (unless a savepoint taken before it is
// rolled back to).
class TnDMConexao
{
  public:
    using Params = TnConnectionParams;
    // How long a statement waits for a lock another connection holds (PostgreSQL lock_timeout, SQLite busy wait).
    static constexpr int EsperaBloqueioSegundos = 10;

    TnDMConexao();
    ~TnDMConexao();
    TnDMConexao(const TnDMConexao &) = delete;
    TnDMConexao &operator=(const TnDMConexao &) = delete;

    // Settings "<grupo>/driver" (sqlite | postgresql), "<grupo>/file",
    // "<grupo>/host", "<grupo>/port", "<grupo>/name", "<grupo>/user",
    // "<grupo>/schema" and the secret "<grupo>/password". The program's own
    // database (group "database") defaults to SQLite in the data folder and
    // the name "kalvo"; another group must name its driver and file.
    static Params ParamsFromSettings(const QString &grupo = QStringLiteral("database"));

    // Throws EnDatabase; an open connection is closed first.
    void Open(const Params &params);
    // A further connection to the database `other` is open on.
    void OpenLike(const TnDMConexao &other);
    void Close();
    bool IsOpen() const;

    TnTipoCon PegarTipoCon() const { return FParams.kind; }
    const TnDialect &Dialect() const { return nDialeto(FParams.kind); }
    // The parameters of the last Open, without the password.
    const Params &CurrentParams() const { return FParams; }
    QString ConnectionName() const { return FName; }
    // The Qt connection, for Qt classes that need one (read only use).
    QSqlDatabase Database() const;

    void StartTransaction();
    void Commit();
    void RollBack(); // without a transaction: does nothing
    bool InTransaction() const { return FDepth > 0; }
    int TransactionDepth() const { return FDepth; }
    // Rolled back (or spoilt) inside, waiting for the outer levels to unwind.
    bool TransactionFailed() const { return FDepth > 0 && FDoomed; }

    // Work bound to the outcome of the transaction in progress: `confirmada` runs
    // once the outermost Commit has committed, `desfeita` once the work is undone
    // (the transaction rolled back, or a savepoint taken before this call rolled
    // back to). Without a transaction `confirmada` runs at once. Each runs at
    // most once; an exception from either is logged and dropped.
    void AoTerminarTransacao(std::function<void()> confirmada, std::function<void()> desfeita);

    // Savepoints, inside a transaction. Prefer TnSavepoint.
    QString Savepoint();
    void ReleaseSavepoint(const QString &name);
    void RollbackToSavepoint(const QString &name);

    // The connected user (the user store signs in and sets it).
    int CodigoUsuario() const { return FCodigoUsuario; }
    QString LoginUsuario() const { return FLoginUsuario; }
    void SetUsuario(int codigo, const QString &login);

    // Statements on this connection; see Nutildb for the parameter styles.
    TnClientDataSet *ExecuteQuery(const QString &select, const QVariantList &params = {});
    int ExecuteDirect(const QString &statement, const QVariantList &params = {});

    // Internal: statement objects register so that Close can release them first.
    void RegisterStatement(TnSQLDataSet *st);
    void UnregisterStatement(TnSQLDataSet *st);
    // Internal: called by the statement layer before and after each statement.
    void CheckCanExecute() const;
    void NoteStatementFailed();
    void *SqliteHandle() const { return FSqlite; }
    // PostgreSQL refuses to release a prepared statement inside a failed
    // transaction: statements dropped then are kept until it is rolled back.
    bool ServerTransactionSpoilt() const;
    void KeepUntilRollback(QSqlQuery &&query);

  private:
    void Setup();
    void CheckExactness();
    void Exec(const QString &sql);
    void ReleaseStatements();
    void ServerRolledBack();
    void TransacaoTerminou(bool confirmada);
    void DesfazerDesde(qsizetype nivel);

    QString FName;
    Params FParams;
    QString FPassword;
    bool FOpen = false;
    bool FRealOpen = false; // a transaction is open in the server
    void *FSqlite = nullptr;
    int FDepth = 0;
    bool FDoomed = false;
    struct SavepointLevel {
        QString name;
        bool spoilt;
    };
    QList<SavepointLevel> FSavepoints;
    int FSavepointSeq = 0;
    int FCodigoUsuario = 0;
    QString FLoginUsuario;
    QSet<TnSQLDataSet *> FStatements;
    QList<QSqlQuery> FKept;
    struct TnAoTerminar {
        std::function<void()> confirmada, desfeita;
        qsizetype nivel; // savepoints open when it was added
    };
    std::vector<TnAoTerminar> FAoTerminar;
};

// A further connection, owned by the caller, for a module that reads through one
// of its own: from the settings group `grupo` when it names a driver
// ("<grupo>/driver"), else to the database the program's connection is open on.
// It carries the program's connected user. Failures to open go on to the caller
// (EnDatabase, or EnException for settings that name no known database).
std::unique_ptr<TnDMConexao> nSQLConnectionNew(const QString &grupo = QStringLiteral("database"));

// The program's connection. Not opened by itself: the program (or a test) opens and closes it.
TnDMConexao &nDMConexao();

// Rolls back to its savepoint unless released.
class TnSavepoint
{
  public:
    explicit TnSavepoint(TnDMConexao &con) : FCon(con), FName(con.Savepoint()) {}
    ~TnSavepoint();
    TnSavepoint(const TnSavepoint &) = delete;
    TnSavepoint &operator=(const TnSavepoint &) = delete;
    void Release();
    void RollbackTo();

  private:
    TnDMConexao &FCon;
    QString FName;
    bool FDone = false;
};

// StartTransaction now; RollBack when left by an exception before Commit.
class TnTransacao
{
  public:
    explicit TnTransacao(TnDMConexao &con) : FCon(con) { FCon.StartTransaction(); }
    ~TnTransacao();
    TnTransacao(const TnTransacao &) = delete;
    TnTransacao &operator=(const TnTransacao &) = delete;
    void Commit();

  private:
    TnDMConexao &FCon;
    bool FDone = false;
};
