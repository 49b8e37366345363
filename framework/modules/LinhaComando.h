// The command-line runner: every process runs without a window.
//
//   Kalvo [--database FILE]                       the desktop program
//   Kalvo [--database FILE] --convert [--user LOGIN]
//   Kalvo [--database FILE] --user LOGIN --run CLASS [--set NAME=VALUE]... [--param ALIAS=VALUE]... [--answer
//   CAPTION]...
//   Kalvo --help | --version                      the usage or the version, exit 0
//
// --database names an SQLite file, or a settings file (INI) whose [database]
// group names a PostgreSQL server (its password from KALVO_DATABASE_PASSWORD or
// the installation's secrets.ini); without it the installation's settings
// decide. Only --convert creates a new SQLite file: --run on a file that does
// not exist is a usage error. The modules are loaded and the database converted first. The
// password of --user comes from the environment variable KALVO_PASSWORD or one
// line of standard input, never from the arguments. --convert on a database
// without users creates --user as the first administrator (without --user it
// only converts and says that no user exists yet); on a database in use it
// checks the sign-in when --user is given. --run signs --user in first and
// refuses a class the user has no right to; on a database without users it is
// refused (create the first administrator with --convert --user first).
// --set sets a global value, and the selection parameter of that name when
// there is one. The process's panel is set up as its window sets it up, and
// each --param is typed into its parameter and the field left, in the order
// given, so the panel's rules run as in the window (nExecutarProcessoSemJanela);
// then the checks of the window's Execute run. --answer queues the
// button pressed at the next question, in order (a question with no answer
// left ends the run as an error). Dates are written dd/mm/yyyy, numbers with a
// decimal point. Each message-tree line is printed as KIND<TAB>DEPTH<TAB>TEXT,
// one line whatever the text holds: a backslash, TAB, line feed or carriage
// return in TEXT is written \\, \t, \n, \r, any other control character
// \xHH (ESC is \x1B), U+2028/U+2029 \u2028/\u2029.
// --run needs a database that holds the system's tables: only --convert creates them.
// The run does not use the framework's test mode.
// Exit codes (TnResultadoExecucao::CodigoSaida): 0 the run did what was asked
// (warnings allowed), 1 it failed or wrote nothing of what was asked (an
// exception, its text on standard error; nothing written of the items the run
// tallies, whatever kinds of line it wrote; error lines with nothing kept; a
// question left without an answer, while a value was typed as much as during
// the run), 2 a usage error or a refusal before anything ran (unknown option,
// class or alias; a parameter given twice, not typable in the window, or
// refused by its field or the run's checks; --run without --user or on a
// database without the system's tables; a refused sign-in, which says only
// "Usuário ou senha inválidos."; no right to the class), 3 it completed with
// items refused and listed on error lines. A run that tallies its items ends
// its tree with the tally ("Concluído: 3 gravados, 2 recusados."), also on
// standard error when the code is not 0.
#pragma once

#include "framework/data/Connection.h"

#include <QStringList>
#include <QTextStream>

namespace TnLinhaComando
{
enum Saida { Sucesso = 0, Falha = 1, Uso = 2, Parcial = 3 };

// True when the arguments (without the program name) ask for a run without a
// window: anything but none at all or just --database FILE.
bool PedeExecucaoSemJanela(const QStringList &args);

// The connection --database names (empty: the installation's settings). EnException when
// the settings file is missing or names no database.
TnDMConexao::Params ParametrosBanco(const QString &database);

// A message-tree text as one output line (see above).
QString TextoLinha(const QString &texto);

// Runs what the arguments ask; opens and closes the program's connection and
// loads and unloads the modules (from `pastaModulos`, empty: the program's folder).
int Executar(const QStringList &args, QTextStream &out, QTextStream &err, const QString &pastaModulos = QString());
} // namespace TnLinhaComando
