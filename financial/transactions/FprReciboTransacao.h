// The printed receipt of a stored receipt or payment.
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

class TTransacao;

namespace nFprReciboTransacao
{
// The receipt of the transaction as it stands in the model (office, number, date, the titles or accounts of its
// origin with their charges, the accounts that received or paid, and the total).
TnDocumentoRelatorio Documento(const TTransacao &transacao);
} // namespace nFprReciboTransacao
