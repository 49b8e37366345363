// The printed promissory notes of a receivable: one page per instalment's note, with the client as issuer, the
// office as the one to be paid and the receivable's guarantors.
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

class TnDMConexao;

namespace nFprNotaPromissoria
{
// The notes of the receivable, by instalment number; an empty document when it has none.
TnDocumentoRelatorio Documento(TnDMConexao &con, int escrit, int codigoReceberCab);
} // namespace nFprNotaPromissoria
