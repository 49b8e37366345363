// Reading of the framework's SQL text: placeholders, the first-row macro, checks of text written by code.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class TnDialect;

// Module SQL takes parameters either positionally ('?') or by name (':name'),
// never both in one statement. Named values are given in the order of the
// names' first appearance; a name used twice takes the same value.
//
// Macro "{LIMIT(skip, count)}" (written right after SELECT, as some module SQL
// does) keeps `count` rows after skipping `skip`: it becomes the dialect's row
// limit at the end of the select (or sub-select) it stands in.
// Comments are removed. A text holds one statement: anything but blanks after
// a ';' is refused (EnDatabase), so that no second statement can ride along.
struct TnSQLTexto {
    QString sql;       // placeholders all '?'
    QStringList names; // named style: the name of each placeholder in order; empty when positional
    int count = 0;     // placeholders in `sql`

    QStringList distinct; // named style: each name once, in order of first appearance
    QList<int> slot;      // named style: for each placeholder, its name's index in `distinct`

    bool Named() const { return !names.isEmpty(); }
    const QStringList &DistinctNames() const { return distinct; } // upper case
    int ValueCount() const { return Named() ? int(distinct.size()) : count; }
    // The value of each placeholder in order, from the caller's values
    // (positional: one per '?'; named: one per distinct name). Throws EnDatabase on a count mismatch.
    QVariantList Expand(const QVariantList &values) const;
};

TnSQLTexto nTraduzirSQL(const QString &text, const TnDialect &dialect);

// A table or column name written by code: letters, digits and '_', optionally
// qualified once ("t.CAMPO"). Throws EnException naming `what`.
void nValidarIdentificador(const QString &name, const QString &what);

// A piece of SQL written by code (table list with joins, column list,
// expression, condition): refuses ';' and comment markers outside literals
// and, when !allowLiterals, any quote at all. Throws EnException naming `what`.
void nValidarTrechoSQL(const QString &text, const QString &what, bool allowLiterals);

// An amount that SQL adds, subtracts or sums (`expr` over NUMERIC columns and bound amounts: "VALORDEB + ?",
// "sum(VALORCAIXA)"), rounded in the statement to the column's `casas` places. SQLite stores NUMERIC as REAL and
// does such arithmetic in binary floating point (0.1 + 0.2 - 0.3 gives 5.6e-17 there), so a balance written or
// compared without this drifts away from the exact amount; on PostgreSQL the rounding changes nothing, NUMERIC
// being exact. Every stored balance and every compared total goes through here.
QString nSQLValor(const QString &expr, int casas = 2);
