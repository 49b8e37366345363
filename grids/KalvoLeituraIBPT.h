// The values of the IBPT tax-transparency tables as their CSV files write them: the state in the file name, rates with
// either decimal separator, dates as dd/mm/yyyy. Independent of the machine's locale.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace nLeituraIBPT
{

// The state of a table file: the 13th and 14th characters of its name without the folder ("TabelaIBPTaxSP24.1.A.csv"
// gives "SP"), upper-cased; empty when they are not one of the 27 states.
QString SiglaEstadoDoArquivo(const QString &caminho);

// A rate: empty text is 0; "1.5" and "1,5" are both one and a half; no grouping. nullopt for anything else.
std::optional<Decimal> LerAliquota(const QString &texto);

// A date written d/m/yyyy (one or two digits for day and month), optionally followed by a time that is ignored.
// nullopt for anything else.
std::optional<QDate> LerData(const QString &texto);

// A whole number that fits 32 bits; nullopt for anything else (empty text included).
std::optional<int> LerInteiro(const QString &texto);

} // namespace nLeituraIBPT
