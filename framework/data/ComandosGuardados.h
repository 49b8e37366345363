// Internal to the data layer: the prepared SQLite statements kept for the next statement of the same text.
#pragma once

#include <QStringList>

#include <functional>

// Finalizes every statement kept for the SQLite connection `sqlite` (a sqlite3*): called before it closes.
void nLiberarComandosGuardados(void *sqlite);

// The columns of `table` on the SQLite connection `sqlite`, read by `ler` once per `versaoEsquema` (the database's
// schema version, which every change of a table's columns moves on) while the connection is open.
QStringList nColunasGuardadas(void *sqlite, const QString &table, int versaoEsquema,
                              const std::function<QStringList()> &ler);
