// INSS withholding exceptions: the exception, its base treatment per office service and its link to contracts.
#include "billing/model/KalvoDMExcecaoINSS.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
TnTableDeclarer gExcecaoINSS([] {
    return TnTableDef(L("EXCECAOINSS"))
        .SmallInt(L("CODIGOEXCECAOINSS"), true)
        .Integer(L("CODIGOIMPOSTO"), true)
        .SmallInt(L("VARIACAOIMPOSTO"), true)
        .String(L("DESCREXCECAOINSS"), 50, true)
        .Numeric(L("ALIQINSS"), 18, 2, true)
        .Key({L("CODIGOEXCECAOINSS")});
});

// BASEINSS: 1 the service's value adds to the base, -1 subtracts from it, 0 leaves it out.
TnTableDeclarer gExcecaoINSSServicoEscrit([] {
    return TnTableDef(L("EXCECAOINSSSERVICOESCRIT"))
        .SmallInt(L("CODIGOEXCECAOINSS"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .SmallInt(L("BASEINSS"), true)
        .Key({L("CODIGOEXCECAOINSS"), L("CODIGOSERVICOESCRIT")});
});

TnTableDeclarer gServicoContratoExcecaoINSS([] {
    return TnTableDef(L("SERVICOCONTRATOEXCECAOINSS"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOEXCECAOINSS"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOEXCECAOINSS")});
});
// clang-format on

} // namespace

// ---------------------------------------------------------------- registration

KALVO_REGISTER_CLASS(TKalvoDMExcecaoINSS);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoINSS);
KALVO_REGISTER_CLASS(TKalvoDMExcecaoINSSServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoINSSServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDMServicoContratoExcecaoINSS);
KALVO_REGISTER_CLASS(TKalvoDCServicoContratoExcecaoINSS);
