// The framework's dataset routines.
#include "framework/data/Nutildb.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"

#include <QRegularExpression>

namespace Nutildb
{

TnClientDataSet *ExecutarSQL(const QString &select, const QVariantList &params, TnDMConexao *con)
{
    // The statement object lives only for this call, while the dataset that Open returns lives on
    // and belongs to the caller.
    TnSQLDataSet q(select, con);
    return q.Open(params);
}

void DestruirSQL(TnClientDataSet *&ds)
{
    delete ds;
    // The pointer is taken by reference, so the caller's own variable becomes null and a second
    // call with it deletes null, which does nothing.
    ds = nullptr;
}

void RefreshSQL(TnClientDataSet *ds, const QVariantList &params)
{
    if (!ds)
        throw EnException(QStringLiteral("RefreshSQL sem conjunto de dados."));
    // The rerun builds a new statement from the recorded text and connection, so both must be
    // present.
    if (!ds->HasSource() || !ds->SourceConnection())
        throw EnException(QStringLiteral("O conjunto de dados não veio de um comando SQL; não há o que atualizar."));
    TnSQLDataSet q(ds->SourceSql(), ds->SourceConnection());
    q.SetParams(params);
    q.OpenInto(*ds);
    // Reached only when OpenInto did not throw, so a failed rerun leaves the recorded parameters
    // as they were.
    ds->SetSource(ds->SourceConnection(), ds->SourceSql(), params);
}

int ExecutarSQLDireto(const QString &statement, const QVariantList &params, TnDMConexao *con)
{
    TnSQLDataSet q(statement, con);
    return q.ExecSQL(params);
}

TnSQLResult AbrirSQL(const QString &select, const QVariantList &params, TnDMConexao *con)
{
    // The unique_ptr takes over the raw pointer and deletes the dataset, which therefore must not
    // also be passed to DestruirSQL.
    return TnSQLResult(ExecutarSQL(select, params, con));
}

int GravarCDS(const QString &table, TnClientDataSet *ds, const QString &keyColumns, TnDMConexao *con)
{
    if (!ds)
        throw EnException(QStringLiteral("GravarCDS sem conjunto de dados."));
    TnDMConexao &c = con ? *con : nDMConexao();
    const QString t = table.trimmed();
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so it is
    // validated first; the key names below are checked for the same reason.
    nValidarIdentificador(t, QStringLiteral("tabela"));
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    QStringList keys;
    // For example, "codigo; filial," gives CODIGO and FILIAL; a piece holding only blanks is
    // skipped.
    for (const QString &k : keyColumns.split(sep, Qt::SkipEmptyParts)) {
        const QString name = k.trimmed().toUpper();
        if (name.isEmpty())
            continue;
        nValidarIdentificador(name, QStringLiteral("chave"));
        keys.append(name);
    }
    if (keys.isEmpty())
        throw EnException(QStringLiteral("GravarCDS: informe as colunas da chave de %1.").arg(t));

    const QStringList tableColumns = c.Dialect().ColumnNames(c, t);
    if (tableColumns.isEmpty())
        throw EnException(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(t));
    // Both lists hold field indexes of the dataset. keyFields runs parallel to keys and dataFields
    // to dataNames, which is what lets values be bound by position later.
    QList<int> keyFields, dataFields;
    QStringList dataNames;
    for (const QString &k : keys) {
        if (!tableColumns.contains(k))
            throw EnException(QStringLiteral("A coluna de chave %1 não existe na tabela %2.").arg(k, t));
        const TnField *f = ds->FindField(k);
        if (!f)
            throw EnException(QStringLiteral("O conjunto de dados não tem a coluna de chave %1.").arg(k));
        keyFields.append(f->Index());
    }
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const QString name = ds->Fields(i)->FieldName().toUpper();
        // Fields unknown to the table are dropped without an error, and key columns are kept out
        // so that the UPDATE does not set them.
        if (tableColumns.contains(name) && !keys.contains(name)) {
            dataFields.append(i);
            dataNames.append(name);
        }
    }

    // With key ID and data NOME, VALOR the texts become "UPDATE T SET NOME = ?, VALOR = ? WHERE ID
    // = ?" and "INSERT INTO T (ID, NOME, VALOR) VALUES (?, ?, ?)".
    QStringList keyConds, sets, insertCols, marks;
    for (const QString &k : keys)
        keyConds.append(k + QStringLiteral(" = ?"));
    for (const QString &n : dataNames)
        sets.append(n + QStringLiteral(" = ?"));
    insertCols = keys + dataNames;
    for (int i = 0; i < insertCols.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString keyWhere = keyConds.join(QStringLiteral(" AND "));
    TnSQLDataSet update(&c), exists(&c);
    // When the dataset has only key columns there is nothing to SET, so a SELECT tells whether the
    // row exists, and an existing row is left untouched.
    if (!sets.isEmpty())
        update.SetCommandText(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, sets.join(QStringLiteral(", ")), keyWhere));
    else
        exists.SetCommandText(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t, keyWhere));
    TnSQLDataSet insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(t, insertCols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        &c);

    // An exception in the loop leaves before Commit, so the rows already written are rolled back
    // when tr is destroyed.
    TnTransacao tr(c);
    int written = 0;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        // A row marked deleted is neither written nor counted, and its row in the table is not
        // removed.
        if (ds->RowStatus(r) == TnClientDataSet::TnRowStatus::Deleted)
            continue;
        QVariantList keyValues, dataValues;
        for (int i = 0; i < keyFields.size(); ++i) {
            const QVariant v = ds->ValueAt(r, keyFields[i]);
            // In SQL a comparison with null matches no row, so a null key would miss the UPDATE
            // and end up as an insert.
            if (nValor::IsNull(v))
                throw EnException(QStringLiteral("A chave %1 está vazia no registro %2; nada foi gravado em %3.")
                                      .arg(keys[i])
                                      .arg(r + 1)
                                      .arg(t));
            keyValues.append(v);
        }
        for (int i : dataFields)
            dataValues.append(ds->ValueAt(r, i));
        bool found;
        if (!sets.isEmpty()) {
            // Data values come before key values because SET precedes WHERE; the INSERT lists its
            // columns the other way round.
            found = update.ExecSQL(dataValues + keyValues) > 0;
        } else {
            exists.SetParams(keyValues);
            exists.OpenCursor();
            found = exists.Next();
            // The same statement is opened again with the next row's keys, so its cursor is closed
            // in each round.
            exists.CloseCursor();
        }
        if (!found)
            insert.ExecSQL(keyValues + dataValues);
        ++written;
    }
    tr.Commit();
    return written;
}

void EmptyDataSetCDS(TnClientDataSet *ds)
{
    if (ds)
        ds->EmptyDataSet();
}

} // namespace Nutildb
