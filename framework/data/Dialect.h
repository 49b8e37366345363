// What differs between the databases Kalvo runs on, so that module SQL is written once.
#pragma once

#include "framework/data/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

class QSqlError;
class TnDMConexao;

// Database kinds, as PegarTipoCon answers them. The values are our own and
// deliberately differ from the kinds other systems used (0, 1, 2), so that a
// test written for one of those never matches by accident.
enum class TnTipoCon : int {
    SQLite = 10,
    PostgreSQL = 11,
};

class TnDialect
{
  public:
    virtual ~TnDialect() = default;

    virtual TnTipoCon Kind() const = 0;
    virtual QString Name() const = 0;

    // Row limit appended at the end of a select: " LIMIT n" (" OFFSET m" when m > 0).
    virtual QString SelectLimit(qint64 count, qint64 offset = 0) const;
    // a || b || c; every part is an SQL expression.
    virtual QString Concat(const QStringList &parts) const;
    // Today and now in the local time of the program (timestamp without time zone).
    virtual QString CurrentDate() const = 0;
    virtual QString CurrentTimestamp() const = 0;
    // Literals; an invalid value gives NULL.
    virtual QString DateLiteral(const QDate &d) const = 0;
    virtual QString TimestampLiteral(const QDateTime &dt) const = 0;
    virtual QString TimeLiteral(const QTime &t) const = 0;
    virtual QString BlobLiteral(const QByteArray &bytes) const = 0;
    // substr(expr, start, length), start counted from 1.
    virtual QString Substring(const QString &expr, const QString &start, const QString &length) const;
    // Upper case of a text expression, for every letter (not only ASCII).
    virtual QString Upper(const QString &expr) const;
    // "expr LIKE ?" ignoring letter case, with '\' as escape character; pair
    // with EscapeLike for the pattern's fixed parts. On SQLite every letter
    // folds (upper() is replaced on each connection); on PostgreSQL the
    // server's locale decides whether accented letters fold.
    virtual QString LikeInsensitive(const QString &expr, const QString &pattern = QStringLiteral("?")) const = 0;
    static QString EscapeLike(const QString &text);

    // DDL
    QString ColumnTypeDDL(const TnColumnDef &col) const;
    virtual QString BlobTypeDDL() const = 0;
    QString ColumnDDL(const TnColumnDef &col, bool forAdd = false) const;
    QString CreateTableDDL(const TnTableDef &table) const;
    QString AddColumnDDL(const QString &table, const TnColumnDef &col) const;
    QString CreateIndexDDL(const QString &table, const TnIndexDef &index) const;

    // First statement of a transaction.
    virtual QString BeginTransactionSQL() const = 0;

    // A unique or primary-key violation. `nativeCode` is the driver's code
    // (SQLite extended result code, PostgreSQL SQLSTATE).
    virtual bool IsUniqueViolation(const QString &nativeCode, const QString &text) const = 0;
    // The statement gave up waiting for a lock another connection holds (SQLite busy, PostgreSQL lock_timeout).
    virtual bool IsLockWait(const QString &nativeCode, const QString &text) const = 0;

    // Catalog, in the connection's current schema. Names are answered in upper case.
    virtual bool TableExists(TnDMConexao &con, const QString &table) const = 0;
    virtual QStringList TableNames(TnDMConexao &con) const = 0;
    virtual QStringList ViewNames(TnDMConexao &con) const = 0; // upper case
    // Drops a view if it exists (on PostgreSQL with the views built on it, which the conversion makes again).
    virtual QString DropViewDDL(const QString &view) const = 0;
    virtual QStringList ColumnNames(TnDMConexao &con, const QString &table) const = 0;
    virtual bool IndexExists(TnDMConexao &con, const QString &index) const = 0;
    // Every table's columns in order, and every index name: the conversion reads them once.
    virtual QMap<QString, QStringList> AllColumns(TnDMConexao &con) const = 0;
    virtual QStringList IndexNames(TnDMConexao &con) const = 0;
    // One line per table, column (with its type) and index, sorted: compares schemas.
    virtual QStringList DescribeSchema(TnDMConexao &con) const = 0;
};

const TnDialect &nDialeto(TnTipoCon kind);
