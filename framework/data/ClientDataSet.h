// Client dataset: rows held in memory with a cursor and typed fields.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <memory>

class TnClientDataSet;
class TnDMConexao;

// Values are stored already converted to their field's type: integers as int
// or qint64, NUMERIC as Decimal (rounded to the column's scale when it is
// known), dates as QDate/QDateTime/QTime, text as QString, blobs as
// QByteArray; null as an invalid QVariant. Each row carries a status slot and
// the field objects are one class per dataset column, so that editing (states,
// change log, applying through a provider) can be added on top.
enum class TnFieldType {
    Unknown,
    Integer, // 32-bit
    SmallInt,
    LargeInt, // 64-bit
    String,
    FixedChar, // CHAR(n): trailing blanks are not kept
    Memo,
    Decimal, // exact NUMERIC
    Float,   // binary floating point: results of SQL expressions only
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

struct TnFieldDef {
    QString name;
    TnFieldType type = TnFieldType::Unknown;
    int size = 0;      // text length when known
    int precision = 0; // NUMERIC precision when known
    int scale = -1;    // NUMERIC scale, -1 when unknown
    QString table;     // origin table and column when the database tells them
    QString column;
};

// Conversions used by fields and by the SQL routines. `what` names the value
// in the error message (a field name, usually).
namespace nValor
{
QVariant Normalizar(const QVariant &v, const TnFieldDef &def); // to the stored form of `def`
QString AsString(const QVariant &v);
qint64 AsInt64(const QVariant &v, const QString &what);
int AsInteger(const QVariant &v, const QString &what);
Decimal AsDecimal(const QVariant &v, const QString &what);
double AsFloat(const QVariant &v, const QString &what);
QDate AsDate(const QVariant &v, const QString &what);
QDateTime AsDateTime(const QVariant &v, const QString &what);
QTime AsTime(const QVariant &v, const QString &what);
bool AsBoolean(const QVariant &v, const QString &what);
bool IsNull(const QVariant &v);
// Equality after conversion of `b` to the kind of `a` (case-sensitive text unless told).
bool Iguais(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
} // namespace nValor

// A column of a client dataset; reads the value of the dataset's current row.
class TnField
{
  public:
    TnField(TnClientDataSet *ds, int index, TnFieldDef def) : FDataSet(ds), FIndex(index), FDef(std::move(def)) {}
    virtual ~TnField() = default;

    const QString &FieldName() const { return FDef.name; }
    TnFieldType DataType() const { return FDef.type; }
    int Size() const { return FDef.size; }
    int Precision() const { return FDef.precision; }
    int Scale() const { return FDef.scale; }
    int Index() const { return FIndex; }
    const TnFieldDef &Def() const { return FDef; }
    TnClientDataSet *DataSet() const { return FDataSet; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    Decimal AsDecimal() const;
    double AsFloat() const; // for display and charts only
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    bool AsBoolean() const;

  private:
    friend class TnClientDataSet;
    TnClientDataSet *FDataSet;
    int FIndex;
    TnFieldDef FDef;
};

class TnClientDataSet
{
  public:
    // Rows in order; each points at its values in the cell store, which only
    // grows (a row inserted or removed in the middle moves no values).
    enum class TnRowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };
    struct TnRow {
        qsizetype cell = 0; // index of the row's first value in the cell store
        TnRowStatus status = TnRowStatus::Unchanged;
    };

    TnClientDataSet();
    virtual ~TnClientDataSet();
    TnClientDataSet(const TnClientDataSet &) = delete;
    TnClientDataSet &operator=(const TnClientDataSet &) = delete;

    // Structure. Fields are added while the dataset holds no rows.
    TnField *AddField(const TnFieldDef &def);
    TnField *AddField(const QString &name, TnFieldType type, int size = 0, int precision = 0, int scale = -1);
    void ClearFields();                               // fields and rows
    void CopyStructure(const TnClientDataSet &other); // same field definitions, no rows
    int FieldCount() const { return int(FFields.size()); }
    TnField *Fields(int index) const;
    TnField *FieldByName(const QString &name) const; // throws EnException when absent
    TnField *FindField(const QString &name) const;   // nullptr when absent; ignores letter case
    int FieldIndex(const QString &name) const;       // -1 when absent
    QStringList FieldNames() const;

    // Content
    void CreateDataSet(); // opens with the defined fields, no rows
    void EmptyDataSet();
    void Close(); // no rows, fields kept
    bool Active() const { return FActive; }
    // Appends a row (values converted to the field types, in field order,
    // missing ones null) and makes it current.
    void AppendRow(const QVariantList &values);
    // Appends a row from name=value pairs (names ignore letter case).
    void AppendRecord(const QVariantMap &values);
    int RecordCount() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.isEmpty(); }

    // Cursor. Eof becomes true when Next is called on the last row (or on an
    // empty dataset); Bof when Prior is called on the first row, and after First.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    int RecNo() const { return FRows.isEmpty() ? 0 : FCurrent + 1; } // 1-based
    void SetRecNo(int recNo);
    // Moves to the first row whose fields (names joined by ';') equal the values.
    bool Locate(const QString &fields, const QVariantList &values, bool caseInsensitive = false);
    bool Locate(const QString &field, const QVariant &value, bool caseInsensitive = false);

    const QVariant &CurrentValue(int column) const; // null when empty
    QVariant ValueAt(int row, int column) const;    // row 0-based
    TnRowStatus RowStatus(int row) const { return FRows.at(row).status; }

    // Where the rows came from, for RefreshSQL.
    void SetSource(TnDMConexao *con, const QString &sql, const QVariantList &params);
    bool HasSource() const { return !FSourceSql.isEmpty(); }
    TnDMConexao *SourceConnection() const { return FSourceCon; }
    const QString &SourceSql() const { return FSourceSql; }
    const QVariantList &SourceParams() const { return FSourceParams; }

    // Filled by the statement layer: replaces fields and rows (`cells` holds
    // the values row after row); cursor on the first row.
    void Load(const QList<TnFieldDef> &defs, QVector<QVariant> &&cells);

  protected:
    virtual TnField *MakeField(int index, const TnFieldDef &def);

  private:
    std::vector<std::unique_ptr<TnField>> FFields;
    QVector<TnRow> FRows;
    QVector<QVariant> FCells;
    int FCurrent = 0;
    bool FEof = true;
    bool FBof = true;
    bool FActive = false;
    TnDMConexao *FSourceCon = nullptr;
    QString FSourceSql;
    QVariantList FSourceParams;
};
