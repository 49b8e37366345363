// The provider of a client dataset: fills it from a select and writes its pending changes to one table.
#pragma once

#include "framework/data/ClientDataSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class TnDMConexao;
class TnDataSetProvider;

// One field of a change being applied. OldValue is the value read from the
// database (null for an insert); NewValue the value being applied, meaningful
// only when Changed() (an unchanged field of an update has no new value).
class TnDeltaField
{
  public:
    const QString &FieldName() const;
    TnField *Field() const { return FField; } // the source dataset's field
    const QVariant &OldValue() const { return FOld; }
    const QVariant &NewValue() const { return FNew; }
    // Update: the value differs from the old one; insert: it is not null; delete: never.
    bool Changed() const { return FChanged; }
    // The new value when changed, else the old one (what PegarValorDelta answers).
    QVariant Value() const { return FChanged ? FNew : FOld; }
    // In BeforeUpdateRecord: the value the default write stores instead, and
    // that the dataset's row holds after a successful apply. Converted and
    // checked by the field (EnField); refused for a delete.
    void SetNewValue(const QVariant &value);

    bool IsNull() const { return nValor::IsNull(Value()); }
    QString AsString() const { return nValor::AsString(Value()); }
    int AsInteger() const;
    qint64 AsInt64() const;
    Decimal AsDecimal() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;

  private:
    friend class TnDelta;
    TnField *FField = nullptr;
    TnUpdateKind FKind = ukModify;
    QVariant FOld;
    QVariant FNew;
    bool FChanged = false;
    bool FSetByHandler = false;
};

// The change of one row as the update handlers see it.
class TnDelta
{
  public:
    TnDelta(TnClientDataSet &source, int rec, TnUpdateKind kind);

    TnUpdateKind UpdateKind() const { return FKind; }
    TnUpdateStatus UpdateStatus() const;
    TnClientDataSet *Source() const { return FSource; }
    int FieldCount() const { return int(FFields.size()); }
    TnDeltaField &Fields(int index);
    const TnDeltaField &Fields(int index) const;
    TnDeltaField *FindField(const QString &name); // nullptr when absent; ignores letter case
    const TnDeltaField *FindField(const QString &name) const;
    TnDeltaField &FieldByName(const QString &name); // throws EnException when absent
    const TnDeltaField &FieldByName(const QString &name) const;

    // Internal: the row's values for the dataset when a handler set any, else empty.
    QVector<QVariant> ValuesSetByHandlers() const;

  private:
    TnClientDataSet *FSource;
    TnUpdateKind FKind;
    QVector<TnDeltaField> FFields;
};

namespace Nutildb
{
// The new value of `field` being applied, else its old value; throws EnException for a field the delta lacks.
QVariant PegarValorDelta(const TnDelta &delta, const QString &field);
QVariant PegarValorDelta(const TnDelta *delta, const QString &field);
} // namespace Nutildb
using Nutildb::PegarValorDelta;

// Reads a client dataset from a select and writes its pending changes into
// one table (TableName) on one connection (nDMConexao() when none is given).
//
// Open: CommandText (default "SELECT * FROM table ORDER BY key") with its
// parameters, bound. Columns of the table declared in the schema take the
// declared type, size, precision and scale (NUMERIC values are rounded to the
// scale; SQLite hands expressions over without a type); fields made from the
// result are Required where the column is NOT NULL without a default.
//
// ApplyUpdates: the pending rows are written in one transaction of the
// connection (a level of the caller's transaction when one is open: it is then
// committed only with it): deletes first, then updates and inserts in the
// order they were made. Per row, BeforeUpdateRecord runs (it may write the row
// itself and set `applied`), then the default write, then AfterUpdateRecord:
// - INSERT of the fields that are columns of the table and not null (a null
//   column takes its database default);
// - UPDATE of the changed columns WHERE the key columns equal the OLD key;
// - DELETE WHERE the key columns equal the OLD key.
// An update or delete that finds no row (changed or removed by another user)
// is an error. Handlers write other tables through their own statements on
// the same connection, so those writes commit or roll back with the apply.
//
// Errors: without the dataset's OnReconcileError, any exception rolls the whole
// apply back, leaves every change pending in the dataset (fix and apply again)
// and goes on to the caller. With it, the row's own writes are undone (a
// savepoint per row) and the handler decides: raSkip keeps the row pending,
// raCancel drops its change from the dataset, raAbort rolls back everything
// and rethrows. Each skipped or cancelled row counts as one error; when the
// errors pass maxErrors (-1: no limit) the whole apply is rolled back and
// nothing is merged. Answers the number of errors; the rows written are
// merged into the dataset after the commit.
//
//   TnDataSetProvider prov;                 // an entity's table, key from the schema
//   prov.SetTableName("SERVICOCONTRATO");
//   prov.SetCommandText("select t_t.CODIGOESCRIT, ... from SERVICOCONTRATO t_t order by ...");
//   prov.AfterUpdateRecord = [](TnDataSetProvider *, TnClientDataSet *, TnDelta &d, TnUpdateKind k) {
//       if (k == ukInsert) closeFixedServices(PegarValorDelta(d, "CODIGOCLIENTE"));   // same transaction
//   };
//   ds.SetProvider(&prov);
//   ds.Open(); ds.Edit(); ds.FieldByName("DIAVCTO")->SetValue(10); ds.Post();
//   ds.ApplyUpdates(0);
class TnDataSetProvider
{
  public:
    explicit TnDataSetProvider(TnDMConexao *con = nullptr);
    ~TnDataSetProvider();
    TnDataSetProvider(const TnDataSetProvider &) = delete;
    TnDataSetProvider &operator=(const TnDataSetProvider &) = delete;

    void SetConnection(TnDMConexao *con) { FCon = con; }
    TnDMConexao &Connection() const;
    void SetTableName(const QString &table); // a name written by code: letters, digits, '_'
    const QString &TableName() const { return FTableName; }
    // Key fields joined by ';' (or ','); empty: the table's declared primary key.
    void SetKeyFields(const QString &fields);
    QStringList KeyFieldList() const;
    void SetCommandText(const QString &sql) { FCommandText = sql; }
    const QString &CommandText() const { return FCommandText; }
    void SetParams(const QVariantList &params) { FParams = params; }
    const QVariantList &Params() const { return FParams; }

    // Fills `ds` (TnClientDataSet::Open calls it between its open events).
    void Open(TnClientDataSet &ds);
    // Sends the pending changes of `ds` (TnClientDataSet::ApplyUpdates calls it).
    int ApplyUpdates(TnClientDataSet &ds, int maxErrors);

    using TnBeforeUpdateRecord = std::function<void(TnDataSetProvider *sender, TnClientDataSet *sourceDS,
                                                    TnDelta &deltaDS, TnUpdateKind updateKind, bool &applied)>;
    using TnAfterUpdateRecord = std::function<void(TnDataSetProvider *sender, TnClientDataSet *sourceDS,
                                                   TnDelta &deltaDS, TnUpdateKind updateKind)>;
    TnBeforeUpdateRecord BeforeUpdateRecord;
    TnAfterUpdateRecord AfterUpdateRecord;

  private:
    struct Statements;
    void Write(TnDelta &delta, const QList<int> &writable, const QList<int> &keys, Statements &st);

    TnDMConexao *FCon = nullptr;
    QString FTableName;
    QStringList FKeyFields;
    QString FCommandText;
    QVariantList FParams;
};
