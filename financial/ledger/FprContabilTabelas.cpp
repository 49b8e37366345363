// Tables of the financial module's accounting: tables and rules, account links and restrictions, and the links
// between documents and their accounting entries (FPRLCTOCTB, declared with the accounting engine).
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// A named set of rules; CODIGOMODULO is the host module that made it, plus one.
TnTableDeclarer declTabelaCtb([] {
    return TnTableDef(L("TABELACTB"))
        .Integer(L("CODIGOTABELACTB"), true)
        .String(L("DESCRTABELACTB"), 50, true)
        .SmallInt(L("CODIGOMODULO"), true)
        .Key({L("CODIGOTABELACTB")});
});

// ORIGEMCONTACTB: 0 typed, 1 client, 2 supplier, 3 broker, 4 tenant, 5 owner, 6 the account itself;
// NATUREZAREGRA 1 debit, -1 credit; REGRAVALOR the value's formula, without blanks.
TnTableDeclarer declTabelaCtbRegra([] {
    return TnTableDef(L("TABELACTBREGRA"))
        .Integer(L("CODIGOTABELACTB"), true)
        .SmallInt(L("CODIGOREGRA"), true)
        .SmallInt(L("ORIGEMCONTACTB"), true)
        .SmallInt(L("NATUREZAREGRA"), true)
        .SmallInt(L("CODIGOEMPRESA"))
        .BigInt(L("CONTACTB"))
        .SmallInt(L("CODIGOHISTORICO"), true).Default(L("0"))
        .String(L("COMPLEMENTOHIST"), 100, true)
        .String(L("REGRAVALOR"), 100, true)
        .SmallInt(L("CODIGOUSUARIO"))
        .DateTime(L("DATAHORAALTERACAO"))
        .Key({L("CODIGOTABELACTB"), L("CODIGOREGRA")});
});

// The accounting table of an account per kind of link.
TnTableDeclarer declFprContaTabelaCtb([] {
    return TnTableDef(L("FPRCONTATABELACTB"))
        .Integer(L("CODIGOCONTA"), true)
        .SmallInt(L("TIPOCONTACTB"), true)
        .Integer(L("CODIGOTABELACTB"), true)
        .Key({L("CODIGOCONTA"), L("TIPOCONTACTB")});
});

// The cost centres an account may be apportioned to.
TnTableDeclarer declFprContaRateioRestr([] {
    return TnTableDef(L("FPRCONTARATEIORESTR"))
        .Integer(L("CODIGOCONTA"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Key({L("CODIGOCONTA"), L("CODIGOCENTROCUSTO")});
});

// Which accounting entries a transaction, a payable header and a financial receivable header produced.
TnTableDeclarer declFprAcertoCtb([] {
    return TnTableDef(L("FPRACERTOCTB"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("FPRCHAVELCTOCTB"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("FPRCHAVELCTOCTB")});
});

TnTableDeclarer declFprContaPagarCabCtb([] {
    return TnTableDef(L("FPRCONTAPAGARCABCTB"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPAGARCAB"), true)
        .Integer(L("FPRCHAVELCTOCTB"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOPAGARCAB"), L("FPRCHAVELCTOCTB")});
});

TnTableDeclarer declFprContaReceberCabCtb([] {
    return TnTableDef(L("FPRCONTARECEBERCABCTB"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGORECEBERCAB"), true)
        .Integer(L("FPRCHAVELCTOCTB"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGORECEBERCAB"), L("FPRCHAVELCTOCTB")});
});
// The one configuration of the balance zeroings (no office: it serves every office). ZERAGRUPOn '1': group n of the
// chart is zeroed; GERALCTOAUTO '1': the profit or loss entry is written.
TnTableDeclarer declCfgZeramento([] {
    TnTableDef t(L("FPRCFGZERAMENTO"));
    t.SmallInt(L("CODIGOZERAMENTO"), true)
        .Integer(L("CODIGOCONTACONPART"), true)
        .SmallInt(L("CODIGOHISTCONPART"), true)
        .String(L("COMPLHISTCONPART"), 300)
        .SmallInt(L("CODIGOHISTCONREST"), true)
        .String(L("COMPLHISTCONREST"), 300);
    for (int n = 1; n <= 9; ++n)
        t.Char(L("ZERAGRUPO%1").arg(n), 1, true).Default(L("'0'"));
    return t.Char(L("GERALCTOAUTO"), 1, true).Default(L("'0'"))
        .Integer(L("CODIGOCONTALUCRO"))
        .SmallInt(L("CODIGOHISTCONLUCRO"))
        .Integer(L("CODIGOCONTAPREJU"))
        .SmallInt(L("CODIGOHISTCONPREJU"))
        .Key({L("CODIGOZERAMENTO")});
});
// The managerial zeroing entries of an office at a base date: per cost centre and account the value that brings its
// balance to zero, NATUREZA 1 debit, -1 credit.
TnTableDeclarer declZeramentoGer([] {
    return TnTableDef(L("FPRZERAMENTOGER"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOZERAGER"), true)
        .Date(L("DATAZERAGER"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Integer(L("CODIGOCONTA"), true)
        .SmallInt(L("NATUREZA"), true)
        .Numeric(L("VALOR"), 18, 2, true)
        .Key({L("CODIGOESCRIT"), L("CODIGOZERAGER")})
        .Index(L("IXFPRZERAMENTOGERDATA"), {L("CODIGOESCRIT"), L("DATAZERAGER")});
});
// clang-format on

} // namespace
