// A value written into SQL text as a literal of the connected database.
#pragma once

#include "framework/data/Dialect.h"

#include <QString>
#include <QVariant>

class TnDMConexao;

// Prefer bound parameters; this is for statement texts that are built whole
// (command batches, conditions handed to other routines). Rules: null and
// invalid dates give NULL; integers and Decimal plain digits with '.';
// QDate/QDateTime/QTime the dialect's literal; text quoted with every '
// doubled (backslashes are plain characters on both databases). Text with a
// NUL character or broken UTF-16, non-finite numbers and unknown types are
// refused (EnException), as is a Decimal SQLite cannot keep exactly.
namespace Nutil
{

QString ValorParaSQL(const QVariant &value, TnDMConexao *con = nullptr);
// The value converted to `type` first: an integer type refuses anything but a
// whole number, Date/DateTime/Time take dates, times and ISO text.
QString ValorParaSQL(const QVariant &value, TnColType type, TnDMConexao *con = nullptr);
// "FIELD op literal"; `op` one of = <> != < <= > >= LIKE; a null value with =
// or <> gives "FIELD IS [NOT] NULL".
QString ValorParaSQL(const QString &field, const QString &op, const QVariant &value, TnDMConexao *con = nullptr);

// The same for a given database kind (command batches built for one kind).
QString ValorParaSQL(const QVariant &value, const TnDialect &dialect);
QString ValorParaSQL(const QVariant &value, TnColType type, const TnDialect &dialect);

} // namespace Nutil
