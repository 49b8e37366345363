// Tables of the bank reconciliation's configuration: the bank descriptions met in statement files and the rules
// that say what a statement item with one of them stands for.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"
#include "framework/finance/ConciliacaoBancaria.h"

namespace
{

// clang-format off
// A description as the bank writes it in its statements ("TARIFA PACOTE SERVICOS").
TnTableDeclarer declFprCbExtrato([] {
    return TnTableDef(L("FPRCBEXTRATO"))
        .SmallInt(L("CODIGOEXTRATO"), true)
        .String(L("DESCREXTRATO"), TnConciliacaoBancaria::TamanhoDescricao, true)
        .Key({L("CODIGOEXTRATO")});
});

// A rule. TIPOCONCILIACAO 1: the statement item is matched with cash entries of the linked histories;
// 2: a cash entry is made from the statement item (fees, interest) with the history, complement and
// counterpart account given here. TIPOCHEQUE "1": the item concerns a cheque of status STATUSCHEQUE.
TnTableDeclarer declFprCbComplemento([] {
    return TnTableDef(L("FPRCBCOMPLEMENTO"))
        .SmallInt(L("CODIGOCOMPLEMENTO"), true)
        .SmallInt(L("TIPOCONCILIACAO"), true)
        .SmallInt(L("CODIGOHISTCTB"))
        .String(L("COMPLHISTCTB"), 300)
        .Integer(L("CODIGOCONTACPART"))
        .Char(L("TIPOCHEQUE"), 1, true).Default(L("'1'"))
        .SmallInt(L("STATUSCHEQUE"))
        .Key({L("CODIGOCOMPLEMENTO")});
});

// The cash-entry histories a rule covers.
TnTableDeclarer declFprCbComplementoCx([] {
    return TnTableDef(L("FPRCBCOMPLEMENTOCX"))
        .SmallInt(L("CODIGOCOMPLEMENTO"), true)
        .SmallInt(L("CODIGOHISTCTB"), true)
        .Key({L("CODIGOCOMPLEMENTO"), L("CODIGOHISTCTB")});
});

// The statement descriptions a rule covers; AVALIARDESCR 1 equal, 2 starts with, 3 contains.
TnTableDeclarer declFprCbComplementoEx([] {
    return TnTableDef(L("FPRCBCOMPLEMENTOEX"))
        .SmallInt(L("CODIGOCOMPLEMENTO"), true)
        .SmallInt(L("CODIGOEXTRATO"), true)
        .SmallInt(L("AVALIARDESCR"), true).Default(L("1"))
        .Key({L("CODIGOCOMPLEMENTO"), L("CODIGOEXTRATO")});
});
// clang-format on

} // namespace
