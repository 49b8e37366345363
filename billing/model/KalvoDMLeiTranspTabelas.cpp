// Tax-transparency tables: the invoice text templates and the IBPT index of approximate tax rates per
// IBPT service code, state and validity period.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// A template is plain text, or text with bracketed macros ("[ValorFederal]") that
// invoice generation replaces with rates and values.
TnTableDeclarer gLeiTransparencia([] {
    return TnTableDef(L("LEITRANSPARENCIA"))
        .Integer(L("CODIGOLEITRANSP"), true)
        .String(L("DESCRLEITRANSP"), 300, true)
        .Key({L("CODIGOLEITRANSP")});
});

// IBPT service codes.
TnTableDeclarer gLeiTranspServico([] {
    return TnTableDef(L("LEITRANSPSERVICO"))
        .Integer(L("CODIGOSERVICOIBPT"), true)
        .String(L("DESCRSERVICOIBPT"), 500, true)
        .SmallInt(L("TIPOSERVICOIBPT"), true)
        .Key({L("CODIGOSERVICOIBPT")});
});

// The percentages of one IBPT service code in one state for one period
// (DATAINICIALALIQUOTA to DATAFINALALIQUOTA, both included).
TnTableDeclarer gLeiTranspServicoAliquota([] {
    return TnTableDef(L("LEITRANSPSERVICOALIQUOTA"))
        .Integer(L("CODIGOSERVICOIBPT"), true)
        .Char(L("SIGLAESTADO"), 2, true)
        .SmallInt(L("SEQALIQUOTA"), true)
        .Date(L("DATAINICIALALIQUOTA"), true)
        .Date(L("DATAFINALALIQUOTA"), true)
        .Numeric(L("PERCENTFEDERALALIQUOTA"), 18, 2, true)
        .Numeric(L("PERCENTEXPORTIMPORTALIQUOTA"), 18, 2, true)
        .Numeric(L("PERCENTESTADUALALIQUOTA"), 18, 2, true)
        .Numeric(L("PERCENTMUNICIPALALIQUOTA"), 18, 2, true)
        .String(L("CHAVEALIQUOTA"), 10)
        .String(L("FONTEALIQUOTA"), 20, true)
        .Key({L("CODIGOSERVICOIBPT"), L("SIGLAESTADO"), L("SEQALIQUOTA")})
        .Index(L("IXLEITRANSPSERVALIQPERIODO"),
               {L("CODIGOSERVICOIBPT"), L("SIGLAESTADO"), L("DATAINICIALALIQUOTA"), L("DATAFINALALIQUOTA")});
});

} // namespace
