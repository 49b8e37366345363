// Client dataset: rows held in memory with a cursor, typed fields, editing states and a change log.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/Fields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class EnException;
class TnDMConexao;
class TnDataSetProvider;
class TnDelta;

enum TnDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum TnUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// The kinds a provider hands to its update handlers (numbers as the handlers compare them).
enum TnUpdateKind { ukModify = 0, ukInsert = 1, ukDelete = 2 };
// What OnReconcileError decides for a row the apply could not write:
// raSkip leaves the row's change pending, raCancel discards it from the
// dataset, raAbort stops the apply (all rolled back, the error goes on).
enum TnReconcileAction { raSkip, raAbort, raCancel };

struct TnLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text fields: the value is a prefix
    constexpr TnLocateOptions operator|(TnLocateOptions o) const
    {
        return {caseInsensitive || o.caseInsensitive, partialKey || o.partialKey};
    }
};
inline constexpr TnLocateOptions loCaseInsensitive{true, false};
inline constexpr TnLocateOptions loPartialKey{false, true};

using TnDataSetNotifyEvent = std::function<void(TnClientDataSet *dataSet)>;

// Rows in memory with a cursor over a view: the live rows in the order of the
// index (IndexFieldNames) or, without one, in the order they were added,
// narrowed by the range (SetRange) and the filter (SetFilter).
//
// Editing: Insert/Append/Edit put the dataset in insert or edit state with an
// edit buffer that the fields read and write; Post checks the Required fields
// and stores the row, Cancel drops the buffer. Moving the cursor, or starting
// another edit, posts the buffer first.
//
// Change log (while LogChanges, the default): each row keeps the values it was
// read with (OldValue) next to its current ones, and rows removed stay known
// until applied, so that ApplyUpdates can send inserts, updates (where the key
// equals the old key) and deletes through the provider. After a successful
// apply the applied rows' changes are merged; rows whose change failed stay
// pending. CancelUpdates puts every row back as read; SavePoint/SetSavePoint
// undo the changes made after a point (points taken before an apply or
// MergeChangeLog are no longer valid).
//
// Field objects live as long as the dataset's structure; reopening with the
// same columns keeps them (RefreshSQL, Refresh), so pointers to fields stay valid.
class TnClientDataSet
{
  public:
    enum class TnRowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };

    TnClientDataSet();
    virtual ~TnClientDataSet();
    TnClientDataSet(const TnClientDataSet &) = delete;
    TnClientDataSet &operator=(const TnClientDataSet &) = delete;

    // ---- structure. Fields are added while the dataset holds no rows; fields
    // added in code are the dataset's declared fields: opening a select maps its
    // columns to them by name (extra columns are dropped, a missing one is an error).
    TnField *AddField(const TnFieldDef &def);
    TnField *AddField(const QString &name, TnFieldType type, int size = 0, int precision = 0, int scale = -1);
    // A typed field declared in code: ds.AddField<TnStringField>("NOME", 60),
    // ds.AddField<TnFMTBCDField>("VALOR", 2, 18) (decimals: size is the scale).
    template <class F> F *AddField(const QString &name, int size = 0, int precision = 0);
    void ClearFields();                               // fields and rows
    void CopyStructure(const TnClientDataSet &other); // same field definitions, no rows
    int FieldCount() const { return int(FFields.size()); }
    TnField *Fields(int index) const;
    TnField *FieldByName(const QString &name) const; // throws EnException when absent
    TnField *FindField(const QString &name) const;   // nullptr when absent; ignores letter case
    int FieldIndex(const QString &name) const;       // -1 when absent
    QStringList FieldNames() const;
    // Changes whenever the field objects are replaced (cached field pointers must be looked up again).
    int StructureVersion() const { return FStructureVersion; }

    // ---- opening and content
    void CreateDataSet(); // opens with the defined fields, no rows
    void EmptyDataSet();  // no rows, no pending changes, fields kept
    // Through the provider when there is one (BeforeOpen, AfterOpen, AfterScroll).
    void Open();
    void Close(); // no rows, fields kept (BeforeClose, AfterClose)
    // Rereads the rows (provider, or the select the rows came from), keeping
    // the current row when its key (the provider's key fields) is still there.
    // Refused while changes are pending.
    void Refresh();
    bool Active() const { return FActive; }
    TnDataSetState State() const { return FActive ? FState : dsInactive; }
    // Appends a row as read (values converted to the field types, in field
    // order, missing ones null; no events, nothing logged) and makes it current.
    void AppendRow(const QVariantList &values);
    // Append, the values set through the fields (converted, checked, field
    // events), Post. On a refusal the insert is cancelled and the error goes on.
    void AppendRecord(const QVariantList &values); // in field order
    void AppendRecord(const QVariantMap &values);  // names ignore letter case
    void InsertRecord(const QVariantList &values);
    int RecordCount() const { return int(FView.size()); } // rows in the view
    bool IsEmpty() const { return FView.isEmpty(); }

    // ---- cursor. Eof becomes true when Next is called on the last row (or on
    // an empty dataset); Bof when Prior is called on the first row, and after First.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    int RecNo() const { return FView.isEmpty() ? 0 : FCurrent + 1; } // 1-based
    void SetRecNo(int recNo);
    // Moves to the first row of the view whose fields (names joined by ';')
    // equal the values; false leaves the cursor where it was.
    bool Locate(const QString &fields, const QVariantList &values, bool caseInsensitive = false);
    bool Locate(const QString &field, const QVariant &value, bool caseInsensitive = false);
    bool Locate(const QString &fields, const QVariantList &values, TnLocateOptions options);
    // A row of the view: valid until it is removed.
    int Bookmark() const;
    bool GotoBookmark(int bookmark);
    // Keeps the current row and goes back to it later (when it still exists).
    void SetSavePoint();
    void RestoreSavePoint();

    // ---- index, range, filter
    // Sorts the view by fields joined by ';' (null first, text by code points);
    // empty: the order the rows were added. Cancels the range.
    void SetIndexFieldNames(const QString &fields);
    const QString &IndexFieldNames() const { return FIndexFieldNames; }
    // The first row whose first index fields equal `values`; false leaves the cursor.
    bool FindKey(const QVariantList &values);
    // The first row whose first index fields are >= `values` (the last row when none is).
    void FindNearest(const QVariantList &values);
    // Narrows the view to the rows whose first index fields lie between the
    // values, both included (fewer values than index fields compare a prefix).
    void SetRange(const QVariantList &start, const QVariantList &end);
    void CancelRange();
    // Rows for which `accept` answers true; it reads the row through the
    // fields. Null: no filter.
    void SetFilter(std::function<bool(TnClientDataSet *dataSet)> accept);
    bool Filtered() const { return bool(FFilter); }

    // ---- editing
    void Insert(); // before the current row (by the index, when there is one)
    void Append();
    void Edit(); // on an empty dataset: Insert
    void Post(); // BeforePost, Required checks (EnField: the buffer stays), store, AfterPost; in browse: nothing
    void Cancel();
    void Delete(); // the current row (a pending edit is dropped first); in insert state: Cancel

    // ---- change log
    bool LogChanges() const { return FLogChanges; }
    void SetLogChanges(bool v);          // false merges what is pending and logs nothing more
    int ChangeCount() const;             // rows with a pending insert, change or removal
    TnUpdateStatus UpdateStatus() const; // of the current row
    void CancelUpdates();
    // The current row back to how it was read (an inserted row goes); save
    // points taken before no longer count this row's changes.
    void RevertRecord();
    void MergeChangeLog();
    int SavePoint() const;        // the point the change log has reached
    void SetSavePoint(int point); // undoes every change made after `point`

    // ---- provider
    void SetProvider(TnDataSetProvider *provider) { FProvider = provider; }
    TnDataSetProvider *Provider() const { return FProvider; }
    // Posts the edit buffer and sends the pending changes through the provider;
    // answers the number of rows refused (see TnDataSetProvider::ApplyUpdates).
    int ApplyUpdates(int maxErrors = -1);

    // ---- values
    const QVariant &CurrentValue(int column) const; // null when empty
    QVariant ValueAt(int row, int column) const;    // row of the view, 0-based
    TnRowStatus RowStatus(int row) const;

    // Where the rows came from, for RefreshSQL.
    void SetSource(TnDMConexao *con, const QString &sql, const QVariantList &params);
    bool HasSource() const { return !FSourceSql.isEmpty(); }
    TnDMConexao *SourceConnection() const { return FSourceCon; }
    const QString &SourceSql() const { return FSourceSql; }
    const QVariantList &SourceParams() const { return FSourceParams; }

    // Filled by the statement layer: replaces the rows (`cells` holds the
    // values row after row) and forgets pending changes; cursor on the first
    // row. Declared fields are kept and the columns mapped to them by name;
    // otherwise the fields are kept when the columns are the same (names and
    // types) and replaced when not.
    void Load(const QList<TnFieldDef> &defs, QVector<QVariant> &&cells);

    // Objects kept with the dataset, one per class (field mappers cache themselves here).
    template <class T> T *Objeto() const;
    template <class T> T &GuardarObjeto(std::unique_ptr<T> object);

    // ---- events (each may throw to stop the operation)
    TnDataSetNotifyEvent OnNewRecord;
    TnDataSetNotifyEvent BeforeInsert, AfterInsert;
    TnDataSetNotifyEvent BeforeEdit, AfterEdit;
    TnDataSetNotifyEvent BeforePost, AfterPost;
    TnDataSetNotifyEvent BeforeCancel, AfterCancel;
    TnDataSetNotifyEvent BeforeDelete, AfterDelete;
    TnDataSetNotifyEvent BeforeOpen, AfterOpen;
    TnDataSetNotifyEvent BeforeClose, AfterClose;
    TnDataSetNotifyEvent BeforeScroll, AfterScroll;
    TnDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TnDataSetNotifyEvent BeforeApplyUpdates, AfterApplyUpdates;
    // After any field's own OnChange.
    std::function<void(TnField *field)> OnFieldChange;
    // A row the provider could not write; without a handler the error ends the apply.
    std::function<TnReconcileAction(TnClientDataSet *dataSet, const EnException &error, TnUpdateKind kind,
                                    TnDelta &delta)>
        OnReconcileError;

  protected:
    // The field object for a column read from the database or added by its definition.
    virtual TnField *MakeField(int index, const TnFieldDef &def);

  private:
    void NovoRegistro(bool noFim);
    void NovoRegistroCom(bool noFim, const std::function<void()> &preencher);
    void PreencherEmOrdem(const QVariantList &values);
    void ChecarQuantidade(const QVariantList &values) const;
    friend class TnField;
    friend class TnDataSetProvider;
    friend class TnDelta;

    struct TnRec {
        qsizetype cell = 0;   // current values
        qsizetype orig = -1;  // values as read or last applied; -1: inserted since
        double ord = 0;       // place in the order rows were added
        bool live = true;     // false: removed (pending while orig >= 0)
        qint64 changeSeq = 0; // when its pending change began, for the order of the apply
    };
    struct TnLogEntry {
        enum Kind : quint8 { Posted, Inserted, Deleted } kind;
        int rec;
        qsizetype prevCell;
        qint64 prevSeq;
    };

    TnField *Register(TnField *field);
    void CheckActive() const;
    void CheckBrowseMode(); // posts a pending edit
    bool Move(int index);   // to a row of the view, with the scroll events
    void SetFieldValue(TnField *field, const QVariant &value);
    QVariant OldValueOf(int column) const;
    qsizetype StoreRow(const QVector<QVariant> &values);
    const QVariant &Cell(int rec, int column) const { return FCells[FRecs[size_t(rec)].cell + column]; }
    bool Visible(int rec);
    int CompareRecs(int a, int b) const;
    int CompareKey(int rec, const QVariantList &key) const; // key already converted
    QVariantList IndexKey(const QVariantList &values) const;
    int ViewPosition(int rec) const; // where `rec` goes in the sorted view
    void RebuildView(int keepRec = -1);
    void PlaceInView(int rec);
    void RemoveFromView(int rec);
    int ViewIndexOf(int rec) const;
    double OrdBefore(int rec);
    void ClearRows();
    void FireFieldChange(TnField *field);
    void ApplyDefaults();
    void UndoEntry(const TnLogEntry &e);
    TnRowStatus StatusOf(int rec) const;
    // For the provider: rows with pending changes, deletes first, then the rest
    // in the order their changes began.
    struct TnPending {
        int rec;
        TnUpdateKind kind;
    };
    QList<TnPending> PendingChanges() const;
    QVariant OldValueAt(int rec, int column) const;
    QVariant NewValueAt(int rec, int column) const;
    // The rows applied become unchanged (with the values the apply stored);
    // the cancelled ones go back to how they were read.
    void MergeApplied(const QList<QPair<int, QVector<QVariant>>> &applied, const QList<int> &cancelled);
    // MergeApplied for an apply inside a caller's transaction: answers what puts
    // the rows and their pending changes back as they were before the merge, for
    // when that transaction is rolled back. It does nothing once the dataset is
    // gone, or its fields or rows were rebuilt since.
    std::function<void()> MergeAppliedRestoravel(const QList<QPair<int, QVector<QVariant>>> &applied,
                                                 const QList<int> &cancelled);
    void RevertRec(int rec);
    void Compact();
    void LiberarCopiasRestauraveis();

    std::vector<std::unique_ptr<TnField>> FFields;
    bool FDeclaredFields = false;
    int FStructureVersion = 0;
    // Field positions by name as declared and upper-cased, rebuilt when the structure changes (FieldIndex).
    mutable QHash<QString, int> FPosicaoCampo;
    mutable int FPosicaoCampoVersao = -1;
    std::vector<TnRec> FRecs; // by record number; never shrinks until the rows are cleared
    QVector<QVariant> FCells; // values of every version of every row, only grows
    QVector<int> FView;       // record numbers in view order
    int FCurrent = 0;
    bool FEof = true;
    bool FBof = true;
    bool FActive = false;
    TnDataSetState FState = dsBrowse;
    QVector<QVariant> FBuffer; // edit buffer
    int FEditRec = -1;         // record being edited
    int FInsertBefore = -1;    // record the insert goes before (-1: at the end)
    int FProbe = -1;           // record the fields read while the filter or a sort looks at it
    double FMaxOrd = 0;
    qint64 FSeq = 0;
    bool FLogChanges = true;
    std::vector<TnLogEntry> FLog;
    QString FIndexFieldNames;
    QList<int> FIndexCols;
    bool FRangeActive = false;
    QVariantList FRangeStart, FRangeEnd;
    std::function<bool(TnClientDataSet *)> FFilter;
    int FSavedBookmark = -1;
    TnDataSetProvider *FProvider = nullptr;
    TnDMConexao *FSourceCon = nullptr;
    QString FSourceSql;
    QVariantList FSourceParams;
    std::map<std::type_index, std::shared_ptr<void>> FObjetos;
    // Changes when the rows are cleared or the fields rebuilt; watched by a pending restore.
    std::shared_ptr<qint64> FGeracao = std::make_shared<qint64>(0);
    // What the rollbacks of applies inside a caller's transaction would put back, for the rows of this generation.
    // Once the rows are cleared those copies could restore nothing: they are emptied then, so a long transaction
    // that applies and clears many times keeps only what it still could undo.
    struct TnCopiaRestauravel;
    std::vector<std::weak_ptr<TnCopiaRestauravel>> FCopiasRestauraveis;
    size_t FCopiasPodar = 64; // prune the expired entries when the list reaches this size
};

template <class F> F *TnClientDataSet::AddField(const QString &name, int size, int precision)
{
    TnFieldDef def;
    def.name = name;
    def.type = F::Kind;
    if (def.type == TnFieldType::Decimal) {
        def.precision = precision;
        def.scale = size;
        def.size = size;
    } else {
        def.size = size;
        def.precision = precision;
    }
    // Checked before the field object exists, as AddField(def) does.
    TnField *probe = AddField(def);
    F *typed = dynamic_cast<F *>(probe);
    if (!typed) {
        const int i = probe->Index();
        FFields[size_t(i)].reset(new F(this, i, def));
        typed = static_cast<F *>(FFields[size_t(i)].get());
    }
    return typed;
}

template <class T> T *TnClientDataSet::Objeto() const
{
    const auto it = FObjetos.find(std::type_index(typeid(T)));
    return it == FObjetos.end() ? nullptr : static_cast<T *>(it->second.get());
}

template <class T> T &TnClientDataSet::GuardarObjeto(std::unique_ptr<T> object)
{
    T *p = object.get();
    FObjetos[std::type_index(typeid(T))] = std::shared_ptr<T>(std::move(object));
    return *p;
}
