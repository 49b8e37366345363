// The financial module's cost centres and their structure, and the automatic apportionment of accounts over them.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// TIPOCENTROCUSTO 1 synthetic, 2 analytic; the first digit of CLASSIFCENTROCUSTO is the group in FPRCFGCENTROCUSTO.
TnTableDeclarer gFprCentroCusto([] {
    return TnTableDef(L("FPRCENTROCUSTO"))
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .SmallInt(L("TIPOCENTROCUSTO"), true)
        .String(L("CLASSIFCENTROCUSTO"), 50, true)
        .String(L("DESCRCENTROCUSTO"), 100, true)
        .Key({L("CODIGOCENTROCUSTO")})
        .Index(L("IXFPRCENTROCUSTOCLASSIF"), {L("CLASSIFCENTROCUSTO")});
});

// One row: per group n its mask and nature (1 debit, -1 credit).
TnTableDeclarer gFprCfgCentroCusto([] {
    TnTableDef t(L("FPRCFGCENTROCUSTO"));
    t.Char(L("CODIGOCFGCUSTO"), 1, true);
    for (int n = 1; n <= 9; ++n) {
        t.String(L("MASCGRUPO") + QString::number(n), 30);
        t.SmallInt(L("NATURGRUPO") + QString::number(n));
    }
    return t.Key({L("CODIGOCFGCUSTO")});
});

// The fixed split of an account's amounts over analytic cost centres, in percent (at most 100 per account).
TnTableDeclarer gFprContaCusto([] {
    return TnTableDef(L("FPRCONTACUSTO"))
        .Integer(L("CODIGOCONTA"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Numeric(L("PERCENTUALCC"), 18, 2, true)
        .Key({L("CODIGOCONTA"), L("CODIGOCENTROCUSTO")});
});

// The synthetic accounts under which accounts may carry an automatic apportionment.
TnTableDeclarer gFprContaRateioAutor([] {
    return TnTableDef(L("FPRCONTARATEIOAUTOR"))
        .Integer(L("CODIGOCONTA"), true)
        .Key({L("CODIGOCONTA")});
});
// clang-format on

} // namespace
