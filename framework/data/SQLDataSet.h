// Single-value reads and next numbers: the framework's small SQL routines.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class TnDMConexao;

// Table, column and condition texts are code, never user input: tables and
// columns are checked (no quotes, ';' or comments), conditions may hold
// literals but no second statement. Values go in `params`, bound to the
// condition's placeholders ('?' in order, or ':name' by first appearance;
// see SQLText.h). Every routine runs on `con`, or on nDMConexao() when null.
namespace nDMSQLDataSet
{

// The first row's value of `fields` ("A" or "A, B, max(C)") from `tableOrJoin`
// under `condition` (may be empty): one value for one column, a QVariantList
// for several, a null QVariant when no row matches. Values come typed as in a
// client dataset (Decimal for NUMERIC, QDate for dates ...); on SQLite an
// expression over a column (max(DATA)) has no declared type and comes as
// stored (ISO text for dates: read it with nValor::AsDate).
QVariant PegarValorCampo(const QString &tableOrJoin, const QString &fields, const QString &condition,
                         const QVariantList &params = {}, TnDMConexao *con = nullptr);

bool PegarTemRegistro(const QString &table, const QString &condition, const QVariantList &params = {},
                      TnDMConexao *con = nullptr);

// count(keyField), count(*) when keyField is empty.
int PegarQtdRegistro(const QString &table, const QString &keyField, const QString &condition,
                     const QVariantList &params = {}, TnDMConexao *con = nullptr);

// The largest value of `field` (a column or an expression such as
// "cast(NUMERODCTOCR as Numeric(18,2))") under `condition`, within
// [low, high], plus 1. Bounds: high 0 means no upper bound, low 0 no lower
// bound. With no value in the bounds: `low` when low > 0, else 1. Throws
// EnException when the next value would pass `high`.
// Reading the largest value is not safe on its own when two users insert at
// once: write through nProximoCodigoSeguro.
qint64 PegarProximoCodigo(const QString &table, const QString &field, const QString &condition = QString(),
                          qint64 low = 0, qint64 high = 0, const QVariantList &params = {}, TnDMConexao *con = nullptr);
// The same for an INTEGER column (throws past 2^31-1).
int PegarProximoCodigoInt(const QString &table, const QString &field, const QString &condition = QString(),
                          const QVariantList &params = {}, TnDMConexao *con = nullptr);
// The largest stored value of the whole table plus 1.
qint64 PegarProximoCodigoSomente(const QString &table, const QString &field, TnDMConexao *con = nullptr);

// The first value >= start (start >= 1) that no row under `condition` holds in
// `field`. `condition` must name the columns without a table alias.
qint64 PegarCodigoVago(const QString &table, const QString &field, qint64 start, const QString &condition = QString(),
                       const QVariantList &params = {}, TnDMConexao *con = nullptr);

struct TnFaixaCodigo {
    qint64 low = 0;
    qint64 high = 0;
    int tries = 5;
};

// Takes the next code and writes with it, safely for two users: inside the
// caller's transaction (one is started when none is open), under a savepoint,
// computes the next code and calls write(code); when the write clashes on a
// unique key (EnKeyClash: another user took the number first) it rolls back to
// the savepoint and tries again with a fresh largest value, up to `tries`
// times. Other errors go on to the caller. Answers the code written.
// The table must hold a unique key (or primary key) that includes `field`.
qint64 nProximoCodigoSeguro(const QString &table, const QString &field, const QString &condition,
                            const QVariantList &params, const std::function<void(qint64 code)> &write,
                            const TnFaixaCodigo &range = {}, TnDMConexao *con = nullptr);

} // namespace nDMSQLDataSet
