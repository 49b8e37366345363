// The framework's dataset routines: open a select, rerun it, run a statement, write a dataset into a table.
#pragma once

#include "framework/data/ClientDataSet.h"

#include <QString>
#include <QVariantList>
#include <memory>

class TnDMConexao;

// Parameters: '?' in order, or ':name' with the values in the order of the
// names' first appearance (SQLText.h). `con` null means nDMConexao().
namespace Nutildb
{

// An open, read-only dataset of the select; the caller releases it with DestruirSQL.
TnClientDataSet *ExecutarSQL(const QString &select, const QVariantList &params = {}, TnDMConexao *con = nullptr);
// Deletes the dataset and clears the pointer (null is fine).
void DestruirSQL(TnClientDataSet *&ds);
// Reruns the dataset's select (on the connection it was opened on) with new
// values; the rows are replaced and the cursor goes to the first row.
void RefreshSQL(TnClientDataSet *ds, const QVariantList &params = {});
// Runs a statement at once; answers the rows affected.
int ExecutarSQLDireto(const QString &statement, const QVariantList &params = {}, TnDMConexao *con = nullptr);

// The same select as ExecutarSQL, owned by the caller's scope.
using TnSQLResult = std::unique_ptr<TnClientDataSet>;
TnSQLResult AbrirSQL(const QString &select, const QVariantList &params = {}, TnDMConexao *con = nullptr);

// Writes every row of `ds` into `table`, in the caller's transaction (one is
// opened when none is): the row whose key columns (names joined by ',' or ';')
// hold the row's key values is updated, else the row is inserted. Only the
// dataset's fields that are columns of the table are written; key values
// must not be null. Answers the number of rows written.
int GravarCDS(const QString &table, TnClientDataSet *ds, const QString &keyColumns, TnDMConexao *con = nullptr);

// Removes every row (the fields stay).
void EmptyDataSetCDS(TnClientDataSet *ds);

} // namespace Nutildb
