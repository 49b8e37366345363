// IRRF withholding exceptions: the exception, its base treatment per office service and its link to contracts.
#include "billing/model/KalvoDMExcecaoIRRF.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
TnTableDeclarer gExcecaoIRRF([] {
    return TnTableDef(L("EXCECAOIRRF"))
        .SmallInt(L("CODIGOEXCECAOIRRF"), true)
        .Integer(L("CODIGOIMPOSTO"), true)
        .SmallInt(L("VARIACAOIMPOSTO"), true)
        .String(L("DESCREXCECAOIRRF"), 50, true)
        .Numeric(L("ALIQIRRF"), 18, 2, true)
        .Key({L("CODIGOEXCECAOIRRF")});
});

// BASEIRRF: 1 the service's value adds to the base, -1 subtracts from it, 0 leaves it out.
TnTableDeclarer gExcecaoIRRFServicoEscrit([] {
    return TnTableDef(L("EXCECAOIRRFSERVICOESCRIT"))
        .SmallInt(L("CODIGOEXCECAOIRRF"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .SmallInt(L("BASEIRRF"), true)
        .Key({L("CODIGOEXCECAOIRRF"), L("CODIGOSERVICOESCRIT")});
});

TnTableDeclarer gServicoContratoExcecaoIRRF([] {
    return TnTableDef(L("SERVICOCONTRATOEXCECAOIRRF"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOEXCECAOIRRF"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOEXCECAOIRRF")});
});
// clang-format on

} // namespace

// ---------------------------------------------------------------- registration

KALVO_REGISTER_CLASS(TKalvoDMExcecaoIRRF);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoIRRF);
KALVO_REGISTER_CLASS(TKalvoDMExcecaoIRRFServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoIRRFServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDMServicoContratoExcecaoIRRF);
KALVO_REGISTER_CLASS(TKalvoDCServicoContratoExcecaoIRRF);
