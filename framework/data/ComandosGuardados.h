// Internal to the data layer: the prepared SQLite statements kept for the next statement of the same text.
#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>

// Finalizes every statement kept for the SQLite connection `sqlite` (a sqlite3*): called before it closes.
void nLiberarComandosGuardados(void *sqlite);

// The columns of `table` on the SQLite connection `sqlite`, read by `ler` once per `versaoEsquema` (the database's
// schema version, which every change of a table's columns moves on) while the connection is open.
QStringList nColunasGuardadas(void *sqlite, const QString &table, int versaoEsquema,
                              const std::function<QStringList()> &ler);

class TnDMConexao;

// The first row of the select `sql` run with `params` on `con`: null when no row matches, the value when the select
// names one column, a QVariantList of the values otherwise (typed as in a client dataset). On SQLite the statement
// kept for the text is bound and stepped directly, with no dataset around it.
QVariant nPrimeiraLinha(TnDMConexao &con, const QString &sql, const QVariantList &params);
