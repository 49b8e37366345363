// Single-value reads and next numbers.
#include "framework/data/SQLDataSet.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/ComandosGuardados.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"

#include <limits>
#include <memory>
#include <unordered_map>

namespace
{

// Builds short SELECTs from table, field and condition texts, runs them on one connection and
// answers a value, a yes or no, a count or a code. The texts pass the check helpers before they
// are joined into the SQL, while the values travel apart as bound parameters. Reads go through
// open(), which yields a client dataset, except in PegarValorCampo, which uses nPrimeiraLinha.
// Largest-plus-one codes come from PegarProximoCodigo, and nProximoCodigoSeguro wraps it in a
// transaction with savepoints so that a key clash can be tried again.
TnDMConexao &connection(TnDMConexao *con)
{
    return con ? *con : nDMConexao();
}

void checkTable(const QString &table)
{
    if (table.trimmed().isEmpty())
        throw EnException(QStringLiteral("Tabela não informada."));
    nValidarTrechoSQL(table, QStringLiteral("tabela"), false);
}

void checkFields(const QString &fields)
{
    if (fields.trimmed().isEmpty())
        throw EnException(QStringLiteral("Campos não informados."));
    nValidarTrechoSQL(fields, QStringLiteral("campos"), false);
}

void checkCondition(const QString &condition)
{
    nValidarTrechoSQL(condition, QStringLiteral("condição"), true);
}

// Each condition gets its own parentheses, so an OR inside one cannot swallow the AND that joins
// it to the next: "A = 1 OR B = 2" and "C >= 5" give "(A = 1 OR B = 2) AND (C >= 5)". Blank ones
// are skipped, and with none left there is no WHERE at all.
QString where(const QStringList &conditions)
{
    QStringList parts;
    for (const QString &c : conditions)
        if (!c.trimmed().isEmpty())
            parts.append(QLatin1Char('(') + c + QLatin1Char(')'));
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The dataset Open answers belongs to the caller, hence the unique_ptr. The statement itself ends
// with this call, and the rows are already loaded by then.
std::unique_ptr<TnClientDataSet> open(TnDMConexao &con, const QString &sql, const QVariantList &params)
{
    TnSQLDataSet q(sql, &con);
    return std::unique_ptr<TnClientDataSet>(q.Open(params));
}

} // namespace

namespace nDMSQLDataSet
{

QVariant PegarValorCampo(const QString &tableOrJoin, const QString &fields, const QString &condition,
                         const QVariantList &params, TnDMConexao *con)
{
    TnDMConexao &c = connection(con);
    // The checked text of each lookup, by its pieces: code asks the same few lookups over and over (once per
    // line of a file), and pieces that passed their checks once pass them again.
    struct Chave {
        TnTipoCon kind;
        QString table, fields, condition;
        bool operator==(const Chave &o) const
        {
            return kind == o.kind && table == o.table && fields == o.fields && condition == o.condition;
        }
    };
    struct Hash {
        size_t operator()(const Chave &k) const { return qHashMulti(0, int(k.kind), k.table, k.fields, k.condition); }
    };
    // One map per thread, so no lock is needed. The connection kind is part of the key because the
    // row limit is written by the dialect; the parameter values are not, since they do not change
    // the text.
    thread_local std::unordered_map<Chave, QString, Hash> textos;
    Chave chave{c.PegarTipoCon(), tableOrJoin, fields, condition};
    auto it = textos.find(chave);
    // The checks run before anything is stored, so a text that fails them throws here and is
    // checked again on the next call.
    if (it == textos.end()) {
        checkTable(tableOrJoin);
        checkFields(fields);
        checkCondition(condition);
        // The condition goes in as written: it may end with an ORDER BY that picks the row.
        QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + tableOrJoin;
        if (!condition.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        sql += c.Dialect().SelectLimit(1);
        if (textos.size() >= 1024)
            textos.clear();
        it = textos.emplace(std::move(chave), std::move(sql)).first;
    }
    // One row at most: read from the kept statement, without a dataset.
    return nPrimeiraLinha(c, it->second, params);
}

// Selects the constant 1 with a limit of one row: the answer depends on whether a row comes back,
// not on what it holds.
bool PegarTemRegistro(const QString &table, const QString &condition, const QVariantList &params, TnDMConexao *con)
{
    checkTable(table);
    checkCondition(condition);
    TnDMConexao &c = connection(con);
    auto r =
        open(c, QStringLiteral("SELECT 1 FROM ") + table + where({condition}) + c.Dialect().SelectLimit(1), params);
    return !r->IsEmpty();
}

int PegarQtdRegistro(const QString &table, const QString &keyField, const QString &condition,
                     const QVariantList &params, TnDMConexao *con)
{
    checkTable(table);
    checkCondition(condition);
    QString counted = QStringLiteral("*");
    // count(field) leaves out the rows where the field is null, count(*) counts them too. An
    // aggregate without GROUP BY gives one row even for an empty table, so the result is read
    // below without a test for emptiness.
    if (!keyField.trimmed().isEmpty()) {
        nValidarIdentificador(keyField.trimmed(), QStringLiteral("campo"));
        counted = keyField.trimmed();
    }
    auto r = open(connection(con), QStringLiteral("SELECT count(%1) FROM ").arg(counted) + table + where({condition}),
                  params);
    return r->Fields(0)->AsInteger();
}

// With low 100 and high 199, a largest value of 150 gives 151, no value gives 100, and a largest
// value of 199 gives 200, which passes the range and throws. Values outside the bounds are
// filtered out in the query, so they do not count.
qint64 PegarProximoCodigo(const QString &table, const QString &field, const QString &condition, qint64 low, qint64 high,
                          const QVariantList &params, TnDMConexao *con)
{
    checkTable(table);
    checkFields(field);
    checkCondition(condition);
    if (low < 0 || high < 0 || (high > 0 && high < low))
        throw EnException(QStringLiteral("Faixa de códigos inválida (%1 a %2).").arg(low).arg(high));
    // Bounds are integers: written as literals, so that the caller's placeholders keep their style.
    QStringList conds{condition};
    if (low > 0)
        conds.append(QStringLiteral("%1 >= %2").arg(field).arg(low));
    if (high > 0)
        conds.append(QStringLiteral("%1 <= %2").arg(field).arg(high));
    auto r = open(connection(con), QStringLiteral("SELECT max(%1) FROM ").arg(field) + table + where(conds), params);
    const QVariant v = r->IsEmpty() ? QVariant() : r->Fields(0)->Value();
    qint64 next;
    // max() over no rows still answers a row, holding null, so the null value is what tells that
    // no code exists yet.
    if (nValor::IsNull(v)) {
        next = low > 0 ? low : 1;
    } else {
        const Decimal largest = nValor::AsDecimal(v, QStringLiteral("maior valor de %1").arg(field));
        // A fraction is cut before adding one: 12.75 becomes 12 and the next code is 13.
        next = largest.Truncate(0).ToInt64() + 1;
    }
    if (high > 0 && next > high)
        throw EnException(QStringLiteral("Não há mais códigos livres em %1 (%2) entre %3 e %4.")
                              .arg(table.trimmed(), field.trimmed())
                              .arg(low)
                              .arg(high));
    return next;
}

int PegarProximoCodigoInt(const QString &table, const QString &field, const QString &condition,
                          const QVariantList &params, TnDMConexao *con)
{
    const qint64 next = PegarProximoCodigo(table, field, condition, 0, 0, params, con);
    // The sum is made in 64 bits and tested before it is narrowed: 2147483647 gives 2147483648,
    // which throws instead of wrapping to a negative code.
    if (next > std::numeric_limits<int>::max())
        throw EnException(
            QStringLiteral("O próximo código de %1 (%2) passa do limite de um inteiro.").arg(table, field));
    return int(next);
}

qint64 PegarProximoCodigoSomente(const QString &table, const QString &field, TnDMConexao *con)
{
    return PegarProximoCodigo(table, field, QString(), 0, 0, {}, con);
}

// Two steps: answer `start` if it is free, else look for the first gap after it. With 1, 2, 3 and
// 5 taken and start 1, the successors are 2, 3, 4 and 6, of which 4 and 6 are free, so the answer
// is 4. The largest taken code has a free successor, so the second query finds a value.
qint64 PegarCodigoVago(const QString &table, const QString &field, qint64 start, const QString &condition,
                       const QVariantList &params, TnDMConexao *con)
{
    nValidarIdentificador(table.trimmed(), QStringLiteral("tabela"));
    nValidarIdentificador(field.trimmed(), QStringLiteral("campo"));
    checkCondition(condition);
    if (start < 1)
        start = 1;
    TnDMConexao &c = connection(con);
    const QString t = table.trimmed(), f = field.trimmed();
    if (!PegarTemRegistro(
            t,
            QStringLiteral("%1 = %2").arg(f).arg(start) +
                (condition.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + condition + QLatin1Char(')')),
            params, &c))
        return start;
    // The smallest taken code from `start` whose successor is free. The inner
    // select reads the same table, so the condition's columns resolve to it.
    const QString sql = QStringLiteral("SELECT min(%1 + 1) FROM %2").arg(f, t) +
                        where({QStringLiteral("%1 >= %2").arg(f).arg(start), condition,
                               QStringLiteral("%1 + 1 NOT IN (SELECT %1 FROM %2").arg(f, t) +
                                   where({QStringLiteral("%1 IS NOT NULL").arg(f), condition}) + QLatin1Char(')')});
    // With '?' placeholders a condition such as "EMPRESA = ?" with the value 7 needs the list 7,
    // 7.
    QVariantList all = params;
    if (!condition.trimmed().isEmpty() && !nTraduzirSQL(condition, c.Dialect()).Named())
        all += params; // the condition stands twice; named values follow their names
    auto r = open(c, sql, all);
    return r->Fields(0)->AsInt64();
}

qint64 nProximoCodigoSeguro(const QString &table, const QString &field, const QString &condition,
                            const QVariantList &params, const std::function<void(qint64)> &write,
                            const TnFaixaCodigo &range, TnDMConexao *con)
{
    TnDMConexao &c = connection(con);
    // Must be read before StartTransaction, which would make the answer true for every call.
    const bool own = !c.InTransaction();
    const int tries = range.tries < 1 ? 1 : range.tries;
    c.StartTransaction();
    try {
        for (int attempt = 1;; ++attempt) {
            // A new savepoint for each attempt, taken before the code is computed, so a clash
            // undoes what write() did in this attempt and leaves the caller's earlier work in
            // place.
            TnSavepoint sp(c);
            const qint64 code = PegarProximoCodigo(table, field, condition, range.low, range.high, params, &c);
            try {
                // Only the write is inside the inner try: an exhausted range thrown by
                // PegarProximoCodigo is not retried.
                write(code);
            } catch (const EnKeyClash &) {
                sp.RollbackTo();
                sp.Release();
                if (attempt >= tries)
                    throw EnKeyClash(QStringLiteral("Não foi possível reservar um código livre em %1 (%2) após %3 "
                                                    "tentativas: outros usuários gravam ao mesmo tempo.")
                                         .arg(table.trimmed(), field.trimmed())
                                         .arg(tries));
                continue;
            }
            sp.Release();
            c.Commit();
            return code;
        }
    } catch (...) {
        // Our writes are undone (savepoint); our level of the transaction ends here.
        if (own || c.TransactionFailed()) {
            c.RollBack();
        } else {
            // An error from this commit is dropped so that the one being handled reaches the
            // caller.
            try {
                c.Commit();
            } catch (const EnException &) {
            }
        }
        throw;
    }
}

} // namespace nDMSQLDataSet
