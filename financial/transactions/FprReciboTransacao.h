// The printed receipt of a stored receipt or payment.
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

class TTransacao;

namespace nFprReciboTransacao
{
// The receipt of the transaction as it stands in the model (office, number, date, the titles or accounts of its
// origin with their charges, the accounts that received or paid, and the total).
TnDocumentoRelatorio Documento(const TTransacao &transacao);
// The receipt of one payment of a payable instalment (office, supplier with its CNPJ/CPF, payable and instalment,
// the value paid with its charges, the date and the transaction that paid it). Throws EnException when the payment
// is not found.
TnDocumentoRelatorio DocumentoPagamento(int escrit, int codigoPagarCab, int codigoPagar, int codigoPagBaixa);
} // namespace nFprReciboTransacao
