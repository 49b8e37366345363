// The financial module's cost centres: the columns the billing splits read (kind 2 is an analytic cost centre).
#include "framework/data/Schema.h"

namespace
{

// clang-format off
TnTableDeclarer gFprCentroCusto([] {
    return TnTableDef(QStringLiteral("FPRCENTROCUSTO"))
        .BigInt(QStringLiteral("CODIGOCENTROCUSTO"), true)
        .SmallInt(QStringLiteral("TIPOCENTROCUSTO"), true)
        .String(QStringLiteral("CLASSIFCENTROCUSTO"), 50, true)
        .String(QStringLiteral("DESCRCENTROCUSTO"), 100, true)
        .Key({QStringLiteral("CODIGOCENTROCUSTO")});
});
// clang-format on

} // namespace
