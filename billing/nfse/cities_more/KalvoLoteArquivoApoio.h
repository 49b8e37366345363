// What the file layouts built on their own bindings share: the opening of a run and the taker checks, each problem
// reported and marking the lot as failed (every invoice is still examined, so that all problems are listed).
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"

namespace nLoteArquivo
{
// After the base's Executar: parameters, default ISS rate, the lot number typed ("007" stays as typed), the invoices
// and the office's options; false (with the message) when the range holds no invoice.
bool Iniciar(TKalvoGerarArqRPS &g);

struct TnTomadorVerificado {
    QString Documento, Cep; // letters and digits
    bool NumeroInteiro = false;
    int Numero = 0;
};
// The checks of the taker of the current invoice row.
TnTomadorVerificado VerificarTomador(TKalvoGerarArqRPS &g);
} // namespace nLoteArquivo
