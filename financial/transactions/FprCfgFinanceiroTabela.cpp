// The financial module's configuration per office: cash-control start, accounting mode, cost-centre use and the
// accounts, histories and history complements of fines, interest, discounts and fees on receipts, payments and
// movements.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// CONTABILIZA: 0 no accounting, 1 accrual basis, 2 cash basis; the office finance
// configuration of the billing module keeps it equal to its own switch.
TnTableDeclarer gFprCfgFinanceiro([] {
    return TnTableDef(L("FPRCFGFINANCEIRO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Date(L("DATAINICIOUTILFPR"))
        .SmallInt(L("CONTABILIZA"))
        .Char(L("UTILCENTROCUSTO"), 1)
        .Date(L("INICIOUTILCENTROCUSTO"))
        .Char(L("UTILCENTROCUSTOCTB"), 1)
        .Date(L("INICIOUTILCENTROCUSTOCTB"))
        .Integer(L("CONTAMULTACRED"))
        .SmallInt(L("CODIGOHISTMULTACRED"))
        .Integer(L("CONTAJUROSCRED"))
        .SmallInt(L("CODIGOHISTJUROCRED"))
        .Integer(L("CONTADESCONTOCRED"))
        .SmallInt(L("CODIGOHISTDESCONTOCRED"))
        .Integer(L("CONTATARIFACRED"))
        .SmallInt(L("CODIGOHISTTARIFACRED"))
        .SmallInt(L("CODIGOHISTCRED"))
        .String(L("COMPLHISTCRED"), 100)
        .SmallInt(L("CODIGOHISTCONTCRED"))
        .String(L("COMPLHISTCONTCRED"), 100)
        .Integer(L("CONTAMULTADEB"))
        .SmallInt(L("CODIGOHISTMULTADEB"))
        .Integer(L("CONTAJUROSDEB"))
        .SmallInt(L("CODIGOHISTJURODEB"))
        .Integer(L("CONTADESCONTODEB"))
        .SmallInt(L("CODIGOHISTDESCONTODEB"))
        .Integer(L("CONTATARIFADEB"))
        .SmallInt(L("CODIGOHISTTARIFADEB"))
        .SmallInt(L("CODIGOHISTDEB"))
        .String(L("COMPLHISTDEB"), 100)
        .SmallInt(L("CODIGOHISTCONTDEB"))
        .String(L("COMPLHISTCONTDEB"), 100)
        .SmallInt(L("CODIGOHISTMOVIMENTACAO"))
        .SmallInt(L("CODIGOHISTMVTOCONTRP"))
        .Key({L("CODIGOESCRIT")});
});

} // namespace
