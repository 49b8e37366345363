// "Conferência Lançamentos Contábeis": the debit and credit totals of each document's entries in a period, per
// kind of generation, as the divergence check of "Gerar Contabilização" offers it.
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

#include <QDate>
#include <QList>

namespace nConferenciaLctoContabil
{
// The report's name as the generation asks for it.
QString NomeRelatorio();
// `tipos` in the order given; with `somenteDiferenca` only the documents whose totals differ or lack a side.
TnDocumentoRelatorio Documento(int escrit, const QDate &inicio, const QDate &fim, const QList<int> &tipos,
                               bool somenteDiferenca);
} // namespace nConferenciaLctoContabil
