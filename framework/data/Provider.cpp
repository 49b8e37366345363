// The provider: opening a client dataset from a select and applying its change log to a table in one transaction.
#include "framework/data/Provider.h"

#include "framework/data/TipoCampo.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"
#include "framework/data/Schema.h"

#include <map>
#include <memory>
#include <optional>

namespace
{

// Two nulls are the same, and a null differs from a value. Otherwise the stored types must match
// too: an int 5 and a string "5" count as different even if Comparar finds them equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool na = nValor::IsNull(a), nb = nValor::IsNull(b);
    if (na || nb)
        return na == nb;
    return nValor::Comparar(a, b) == 0 && a.metaType() == b.metaType();
}

// The declared column's type, size, precision and scale; name and origin stay as the statement gave them.
void fromSchema(TnFieldDef &def, const TnColumnDef &col)
{
    const TnFieldDef declarada = nDefinicaoCampo(col);
    def.type = declarada.type;
    def.size = declarada.size;
    def.precision = declarada.precision;
    def.scale = declarada.scale;
}

// The declared column behind a result column: its origin when the driver
// tells it, else the column of the provider's table with the result's name.
const TnColumnDef *declaredColumn(const TnFieldDef &def, const QString &table)
{
    const TnTableDef *t = TnSchema::Instance().Find(def.table.isEmpty() ? table : def.table);
    if (!t)
        return nullptr;
    // A result column without a known origin is matched by its result name, so an expression named
    // VALOR takes the declaration of the table's VALOR column if there is one. Null makes Open
    // keep the definition the statement gave.
    return t->FindColumn(def.column.isEmpty() ? def.name : def.column);
}

// Fallback for Open, used on columns that neither the statement nor the schema gave a type. A
// stored type not listed here leaves the field Unknown.
TnFieldType typeOfValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return TnFieldType::LargeInt;
    case QMetaType::Int:
        return TnFieldType::Integer;
    case QMetaType::Double:
        return TnFieldType::Float;
    case QMetaType::QString:
        return TnFieldType::String;
    case QMetaType::QByteArray:
        return TnFieldType::Blob;
    default:
        return TnFieldType::Unknown;
    }
}

// Builds the key part of the error messages, such as "ID = 7, FILIAL = 2". It uses the old values
// because the WHERE clause searched for those, even when the change alters the key.
QString keyText(const TnDelta &delta, const QList<int> &keys)
{
    QStringList parts;
    for (int k : keys) {
        const TnDeltaField &f = delta.Fields(k);
        parts.append(QStringLiteral("%1 = %2").arg(f.FieldName(), nValor::AsString(f.OldValue())));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// ---- delta

const QString &TnDeltaField::FieldName() const
{
    return FField->FieldName();
}

void TnDeltaField::SetNewValue(const QVariant &value)
{
    if (FKind == ukDelete)
        throw EnException(
            QStringLiteral("O campo \"%1\" de um registro excluído não recebe valor.").arg(FField->FieldName()));
    // Conversion comes first, so a value the field refuses by throwing leaves the delta field
    // unchanged.
    FNew = FField->Converter(value);
    // Changed is computed afresh because a handler may undo the user's edit: with old value 5 and
    // edited value 8, setting 5 makes the field unchanged and drops it from the UPDATE.
    // FSetByHandler still records that the row has to receive the 5.
    FChanged = FKind == ukInsert ? !nValor::IsNull(FNew) : !sameValue(FOld, FNew);
    FSetByHandler = true;
}

// Like the getters below, this reads Value(), so an unchanged field or a deleted row answers with
// its old value, and a null field of an insert answers as null.
int TnDeltaField::AsInteger() const
{
    return nValor::AsInteger(Value(), FieldName());
}

qint64 TnDeltaField::AsInt64() const
{
    return nValor::AsInt64(Value(), FieldName());
}

Decimal TnDeltaField::AsDecimal() const
{
    return nValor::AsDecimal(Value(), FieldName());
}

QDate TnDeltaField::AsDate() const
{
    return nValor::AsDate(Value(), FieldName());
}

QDateTime TnDeltaField::AsDateTime() const
{
    return nValor::AsDateTime(Value(), FieldName());
}

bool TnDeltaField::AsBoolean() const
{
    return nValor::AsBoolean(Value(), FieldName());
}

TnDelta::TnDelta(TnClientDataSet &source, int rec, TnUpdateKind kind) : FSource(&source), FKind(kind)
{
    const int n = source.FieldCount();
    // Delta fields stand in the order of the dataset's fields, so the index lists that
    // ApplyUpdates builds from the dataset also address the delta.
    FFields.resize(n);
    for (int i = 0; i < n; ++i) {
        TnDeltaField &f = FFields[i];
        f.FField = source.Fields(i);
        f.FKind = kind;
        // An insert keeps a null old value and a delete a null new one. A delete is also never
        // marked as changed, which makes Value() fall back to the old value.
        if (kind != ukInsert)
            f.FOld = source.OldValueAt(rec, i);
        if (kind != ukDelete)
            f.FNew = source.NewValueAt(rec, i);
        f.FChanged = kind == ukInsert ? !nValor::IsNull(f.FNew) : (kind == ukModify && !sameValue(f.FOld, f.FNew));
    }
}

TnUpdateStatus TnDelta::UpdateStatus() const
{
    switch (FKind) {
    case ukInsert:
        return usInserted;
    case ukDelete:
        return usDeleted;
    case ukModify:
        break;
    }
    return usModified;
}

TnDeltaField &TnDelta::Fields(int index)
{
    if (index < 0 || index >= FFields.size())
        throw EnException(QStringLiteral("Campo de índice %1 inexistente.").arg(index));
    return FFields[index];
}

const TnDeltaField &TnDelta::Fields(int index) const
{
    // The cast only lets the const overload share the range check and lookup; the result goes out
    // as const again.
    return const_cast<TnDelta *>(this)->Fields(index);
}

TnDeltaField *TnDelta::FindField(const QString &name)
{
    const QString n = name.trimmed();
    for (TnDeltaField &f : FFields)
        if (f.FieldName().compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TnDeltaField *TnDelta::FindField(const QString &name) const
{
    return const_cast<TnDelta *>(this)->FindField(name);
}

TnDeltaField &TnDelta::FieldByName(const QString &name)
{
    TnDeltaField *f = FindField(name);
    if (!f)
        throw EnException(QStringLiteral("Campo \"%1\" não encontrado na alteração.").arg(name));
    return *f;
}

const TnDeltaField &TnDelta::FieldByName(const QString &name) const
{
    return const_cast<TnDelta *>(this)->FieldByName(name);
}

QVector<QVariant> TnDelta::ValuesSetByHandlers() const
{
    bool any = false;
    for (const TnDeltaField &f : FFields)
        any = any || f.FSetByHandler;
    if (!any || FKind == ukDelete)
        return {};
    QVector<QVariant> values;
    values.reserve(FFields.size());
    for (const TnDeltaField &f : FFields)
        values.append(f.FKind == ukModify && !f.FChanged && !f.FSetByHandler ? f.FOld : f.FNew);
    return values;
}

namespace Nutildb
{

QVariant PegarValorDelta(const TnDelta &delta, const QString &field)
{
    return delta.FieldByName(field).Value();
}

QVariant PegarValorDelta(const TnDelta *delta, const QString &field)
{
    if (!delta)
        throw EnException(QStringLiteral("PegarValorDelta: alteração inexistente."));
    return PegarValorDelta(*delta, field);
}

} // namespace Nutildb

// ---- provider

// Statements prepared once per apply, by their text.
struct TnDataSetProvider::Statements {
    explicit Statements(TnDMConexao &c) : con(c) {}
    TnDMConexao &con;
    std::map<QString, std::unique_ptr<TnSQLDataSet>> byText;
    int Run(const QString &sql, const QVariantList &values)
    {
        // A text seen for the first time gets an empty slot, filled just below. Two updates that
        // change only NOME share one statement, while a third that changes NOME and VALOR has
        // another text and gets its own.
        auto &st = byText[sql];
        if (!st)
            st = std::make_unique<TnSQLDataSet>(sql, &con);
        return st->ExecSQL(values);
    }
};

// The connection is borrowed: the provider stores the pointer and does not delete it, so it must
// stay alive while the provider uses it.
TnDataSetProvider::TnDataSetProvider(TnDMConexao *con) : FCon(con) {}
TnDataSetProvider::~TnDataSetProvider() = default;

TnDMConexao &TnDataSetProvider::Connection() const
{
    // Resolved at each call, so a provider without its own connection uses whatever nDMConexao()
    // answers at that moment.
    return FCon ? *FCon : nDMConexao();
}

void TnDataSetProvider::SetTableName(const QString &table)
{
    const QString t = table.trimmed().toUpper();
    // An empty name is accepted and clears the table; any other is validated because it is pasted
    // into the SQL texts.
    if (!t.isEmpty())
        nValidarIdentificador(t, QStringLiteral("tabela"));
    FTableName = t;
}

void TnDataSetProvider::SetKeyFields(const QString &fields)
{
    QStringList keys;
    for (QString k : QString(fields).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';'))) {
        k = k.trimmed().toUpper();
        if (k.isEmpty())
            continue;
        nValidarIdentificador(k, QStringLiteral("chave"));
        keys.append(k);
    }
    // Assigned only after the whole list passed validation, so a refused name leaves the previous
    // keys in place.
    FKeyFields = keys;
}

QStringList TnDataSetProvider::KeyFieldList() const
{
    // Keys set by code win over the schema. The list can still be empty, for a table that is not
    // declared or has no primary key, so callers must handle that.
    if (!FKeyFields.isEmpty() || FTableName.isEmpty())
        return FKeyFields;
    const TnTableDef *t = TnSchema::Instance().Find(FTableName);
    return t ? t->PrimaryKey() : QStringList();
}

void TnDataSetProvider::Open(TnClientDataSet &ds)
{
    TnDMConexao &con = Connection();
    QString sql = FCommandText;
    if (sql.trimmed().isEmpty()) {
        if (FTableName.isEmpty())
            throw EnException(QStringLiteral("O provedor não tem comando nem tabela para abrir."));
        sql = QStringLiteral("SELECT * FROM ") + FTableName;
        const QStringList keys = KeyFieldList();
        if (!keys.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    }
    TnSQLDataSet st(sql, &con);
    st.SetParams(FParams);
    st.OpenCursor();
    QList<TnFieldDef> defs;
    // Runs parallel to defs, with null where a column has no declaration; it is kept for the
    // Required pass after the load.
    QList<const TnColumnDef *> declared;
    for (int i = 0; i < st.FieldCount(); ++i) {
        TnFieldDef def = st.FieldDef(i);
        const TnColumnDef *col = declaredColumn(def, FTableName);
        // The declared type must be in place before rows are read, because Normalizar converts
        // each value by this definition.
        if (col)
            fromSchema(def, *col);
        defs.append(def);
        declared.append(col);
    }
    const int n = int(defs.size());
    // Cells lie in one flat list, row after row: with 3 columns, column 1 of row 2 (both from
    // zero) is at 2 * 3 + 1 = 7.
    QVector<QVariant> cells;
    try {
        while (st.Next())
            for (int i = 0; i < n; ++i)
                cells.append(nValor::Normalizar(st.Value(i), defs[i]));
    } catch (...) {
        st.CloseCursor();
        throw;
    }
    st.CloseCursor();
    // The first value that is not null decides the type of a column still Unknown. With 3 columns,
    // column 1 is looked up at cells 1, 4, 7 and so on; a column with only nulls, or a result
    // without rows, stays Unknown.
    for (int i = 0; i < n; ++i)
        if (defs[i].type == TnFieldType::Unknown)
            for (qsizetype c = i; c < cells.size(); c += n)
                if (!nValor::IsNull(cells[c])) {
                    defs[i].type = typeOfValue(cells[c]);
                    break;
                }
    // Must be read before Load, which fills the dataset and can change its field count.
    const bool madeFromResult = !ds.FDeclaredFields || ds.FieldCount() == 0;
    ds.Load(defs, std::move(cells));
    // Index i fits defs, declared and the dataset's fields alike only when the fields were made
    // from this result; fields declared by code keep their own Required setting.
    if (madeFromResult)
        for (int i = 0; i < n; ++i)
            if (declared[i] && declared[i]->notNull && declared[i]->defaultSql.trimmed().isEmpty())
                ds.Fields(i)->SetRequired(true);
    // Records connection, text and parameters in the dataset, which is what RefreshSQL needs to
    // run the select again.
    ds.SetSource(&con, sql, FParams);
}

void TnDataSetProvider::Write(TnDelta &delta, const QList<int> &writable, const QList<int> &keys, Statements &st)
{
    // Builds the key condition and appends its values to the caller's list. A null old key becomes
    // IS NULL and adds no value, since "= ?" would not match it: EMP 1 with a null FILIAL gives
    // "EMP = ? AND FILIAL IS NULL" and one value.
    const auto where = [&](QVariantList &values) {
        QStringList conds;
        for (int k : keys) {
            const TnDeltaField &f = delta.Fields(k);
            if (nValor::IsNull(f.OldValue())) {
                conds.append(f.FieldName().toUpper() + QStringLiteral(" IS NULL"));
            } else {
                conds.append(f.FieldName().toUpper() + QStringLiteral(" = ?"));
                values.append(f.OldValue());
            }
        }
        return conds.join(QStringLiteral(" AND "));
    };
    QVariantList values;
    switch (delta.UpdateKind()) {
    case ukInsert: {
        QStringList cols, marks;
        for (int i : writable) {
            const TnDeltaField &f = delta.Fields(i);
            if (nValor::IsNull(f.NewValue()))
                continue;
            cols.append(f.FieldName().toUpper());
            marks.append(QStringLiteral("?"));
            values.append(f.NewValue());
        }
        // When no writable field has a value there are no columns to name, and an empty column
        // list would not be valid SQL.
        const QString sql =
            cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(FTableName)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(FTableName, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        st.Run(sql, values);
        break;
    }
    case ukModify: {
        QStringList sets;
        for (int i : writable) {
            const TnDeltaField &f = delta.Fields(i);
            if (!f.Changed())
                continue;
            sets.append(f.FieldName().toUpper() + QStringLiteral(" = ?"));
            values.append(f.NewValue());
        }
        // Returning normally still lets AfterUpdateRecord run, and the row counts as applied.
        if (sets.isEmpty())
            return; // only fields that are no columns of the table changed
        // Called after the SET values were collected, because parameters are bound in order.
        // Changing ID from 7 to 8 and NOME to "B" gives "SET ID = ?, NOME = ? WHERE ID = ?" with
        // 8, "B", 7.
        const QString cond = where(values);
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(FTableName, sets.join(QStringLiteral(", ")), cond);
        // Exactly one row must be hit. Zero means the old key is gone; more than one means the key
        // fields do not identify a single row, and that is refused as well.
        if (st.Run(sql, values) != 1)
            throw EnDatabase(QStringLiteral("O registro de %1 (%2) não foi gravado: foi alterado ou excluído "
                                            "por outro usuário. Atualize os dados e tente de novo.")
                                 .arg(FTableName, keyText(delta, keys)));
        break;
    }
    case ukDelete: {
        const QString cond = where(values);
        if (st.Run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(FTableName, cond), values) != 1)
            throw EnDatabase(QStringLiteral("O registro de %1 (%2) não foi excluído: foi alterado ou excluído "
                                            "por outro usuário. Atualize os dados e tente de novo.")
                                 .arg(FTableName, keyText(delta, keys)));
        break;
    }
    }
}

int TnDataSetProvider::ApplyUpdates(TnClientDataSet &ds, int maxErrors)
{
    const QList<TnClientDataSet::TnPending> pending = ds.PendingChanges();
    // Comes before the table check, so a provider without a table can be applied as long as
    // nothing is pending.
    if (pending.isEmpty())
        return 0;
    if (FTableName.isEmpty())
        throw EnException(QStringLiteral("O provedor não tem tabela onde gravar as alterações."));
    TnDMConexao &con = Connection();
    const QStringList columns = con.Dialect().ColumnNames(con, FTableName);
    if (columns.isEmpty())
        throw EnException(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(FTableName));
    QList<int> writable;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (columns.contains(ds.Fields(i)->FieldName().trimmed(), Qt::CaseInsensitive))
            writable.append(i);
    QList<int> keys;
    bool needKeys = false;
    // Inserts need no WHERE clause, so a table without a key accepts a change list made only of
    // them. Keys that are known are still checked below, even then.
    for (const auto &p : pending)
        needKeys = needKeys || p.kind != ukInsert;
    for (const QString &k : KeyFieldList()) {
        const TnField *f = ds.FindField(k);
        if (!f || !columns.contains(k, Qt::CaseInsensitive))
            throw EnException(
                QStringLiteral("A chave %1 de %2 não é um campo do conjunto de dados.").arg(k, FTableName));
        keys.append(f->Index());
    }
    if (needKeys && keys.isEmpty())
        throw EnException(
            QStringLiteral("A tabela %1 não tem chave: informe os campos da chave do provedor.").arg(FTableName));

    // Outcomes are collected here and the dataset is merged only after the commit, so leaving
    // early keeps its changes pending.
    QList<QPair<int, QVector<QVariant>>> applied;
    QList<int> cancelled;
    int errors = 0;
    {
        // The enclosing block ends tr before InTransaction() is asked below, so that the answer
        // concerns the caller's transaction and not this one.
        TnTransacao tr(con);
        Statements st(con);
        for (const auto &p : pending) {
            TnDelta delta(ds, p.rec, p.kind);
            std::optional<TnSavepoint> sp;
            // Opened before BeforeUpdateRecord, so that undoing a row also undoes what the
            // handlers wrote on this connection.
            if (ds.OnReconcileError)
                sp.emplace(con);
            try {
                bool done = false;
                if (BeforeUpdateRecord)
                    BeforeUpdateRecord(this, &ds, delta, p.kind, done);
                if (!done)
                    Write(delta, writable, keys, st);
                if (AfterUpdateRecord)
                    AfterUpdateRecord(this, &ds, delta, p.kind);
                if (sp)
                    sp->Release();
            } catch (const EnAbort &) {
                // This handler stands before the one for EnException, so an EnAbort ends the whole
                // apply without asking OnReconcileError.
                throw;
            } catch (const EnException &e) {
                if (!ds.OnReconcileError)
                    throw;
                // The row's writes are undone before the handler is asked, while those of earlier
                // rows stay in the transaction.
                sp->RollbackTo();
                sp->Release();
                const TnReconcileAction action = ds.OnReconcileError(&ds, e, p.kind, delta);
                if (action == raAbort)
                    throw;
                ++errors;
                // A skipped row enters neither list, which is what keeps it pending.
                if (action == raCancel)
                    cancelled.append(p.rec);
                // With maxErrors 2 the first two errors go on to the next row and the third
                // returns 3; with 0 the first error already ends the apply.
                if (maxErrors >= 0 && errors > maxErrors)
                    return errors; // rolled back as `tr` goes: nothing written, everything still pending
                continue;
            }
            // Also reached when BeforeUpdateRecord wrote the row itself. The second part is empty
            // unless a handler set a value.
            applied.append({p.rec, delta.ValuesSetByHandlers()});
        }
        tr.Commit();
    }
    if (con.InTransaction()) {
        // Inside the caller's transaction nothing is stored until it commits: the
        // rows count as applied, and come back pending if it is rolled back.
        con.AoTerminarTransacao(nullptr, ds.MergeAppliedRestoravel(applied, cancelled));
        return errors;
    }
    // With no outer transaction the commit above was final, so the merge needs no way back.
    ds.MergeApplied(applied, cancelled);
    return errors;
}
