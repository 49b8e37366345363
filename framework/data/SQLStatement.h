// Prepared statement on a framework connection: prepared once, run many times with new values.
#pragma once

#include "framework/data/ClientDataSet.h"

#include <QString>
#include <QVariantList>
#include <memory>

class TnDMConexao;
class TnDialect;

// Throws the error a driver reported, as the statements below do: EnKeyClash for a unique or
// primary-key violation, EnDatabase saying so when a lock wait ran out, else EnDatabase with the
// driver's text. `nativeCode`: SQLite extended result code, PostgreSQL SQLSTATE.
[[noreturn]] void nErroDoDriver(const TnDialect &dialect, const QString &nativeCode, const QString &text);

// Values are bound, never pasted into the text. How they reach each database:
// - Decimal: PostgreSQL gets its canonical text (NUMERIC keeps it exactly);
//   SQLite stores NUMERIC as binary floating point, which keeps 15
//   significant digits, so a Decimal with more is refused (EnDatabase naming
//   the value) instead of being stored rounded.
// - QDate "YYYY-MM-DD", QDateTime "YYYY-MM-DD HH:MM:SS.zzz", QTime "HH:MM:SS"
//   (local time, no zone), bool as 1/0.
// - Text with a NUL character or broken UTF-16 is refused.
// Errors: as nErroDoDriver (never the values).
class TnSQLDataSet
{
  public:
    explicit TnSQLDataSet(TnDMConexao *con = nullptr); // nullptr: nDMConexao()
    explicit TnSQLDataSet(const QString &sql, TnDMConexao *con = nullptr);
    ~TnSQLDataSet();
    TnSQLDataSet(const TnSQLDataSet &) = delete;
    TnSQLDataSet &operator=(const TnSQLDataSet &) = delete;

    void SetCommandText(const QString &sql); // drops the prepared form and the values
    const QString &CommandText() const;
    void Prepare(); // also done by the first run
    bool Prepared() const;
    void Unprepare();

    // Parameters (see SQLText.h for the two styles). Indexes are 0-based:
    // the n-th '?' or the n-th distinct name.
    int ParamCount();
    QStringList ParamNames();
    void SetParam(int index, const QVariant &value);
    void SetParams(const QVariantList &values);
    void ParamByName(const QString &name, const QVariant &value);
    void ClearParams();

    // Runs a statement without result; answers the rows affected.
    int ExecSQL();
    int ExecSQL(const QVariantList &values);

    // Runs a select into a new read-only client dataset that the caller owns.
    TnClientDataSet *Open();
    TnClientDataSet *Open(const QVariantList &values);
    // Runs a select into `ds`, replacing its fields and rows.
    void OpenInto(TnClientDataSet &ds);

    // Forward cursor, row by row without a copy in memory.
    void OpenCursor();
    bool Next(); // false after the last row
    int FieldCount() const;
    const TnFieldDef &FieldDef(int index) const;
    QVariant Value(int index) const; // converted as in a client dataset
    void CloseCursor();

    TnDMConexao &Connection() const;
    // Internal: the connection is closing (or going away: `gone`); the statement
    // forgets its prepared form (and, when gone, the connection: it then refuses to run).
    void Detach(bool gone = false);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
