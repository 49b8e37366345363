// Receivables: the header an office enters for a client's document, its instalments (the titles the client pays)
// and the promissory notes of its instalments. Settlements and guarantors are declared with the transaction tables.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"
#include "framework/finance/TitulosLado.h"

namespace
{

// clang-format off
// TIPOVENCTOCAB 0 fixed date, 1 variable day, 2 cash; TIPODOCCAB 1 duplicata, 2 cheque, 3 promissory note, 4 receipt,
// 99 other; ORIGEMREC 0 none, 1 typed, 2 negotiated.
TnTableDeclarer gFprContaReceberCab([] {
    TnTableDef t = nFprTitulosLado::CabecalhoDocumento(nFprLadoReceber());
    t.Integer(L("CODIGOEMPRESACFGBOLETO"));
    return nFprTitulosLado::CabecalhoPlano(t, nFprLadoReceber()).Key({L("CODIGOESCRIT"), L("CODIGORECEBERCAB")});
});

// CODIGORECEBER is numbered within the office, across its receivables. SITUACAOREC 0 open rental title, 1 open,
// 2 partly received, 3 received, 4 negotiated, 5 cancelled.
TnTableDeclarer gFprContaReceber([] {
    return nFprTitulosLado::Parcela(nFprLadoReceber(), {L("DOCUMENTO"), L("PESSOA"), L("PARCELA"), L("DATALANCAMENTO"),
                                                        L("DATAVENCIMENTO"), L("VALOR"), L("SALDO"), L("CONTA"),
                                                        L("SITUACAO"), L("HISTORICO"), L("BAIXA")})
        .Integer(L("CODIGOBOLETO"))
        .Integer(L("CODIGONOTAPROMISSORIA"))
        .Key({L("CODIGOESCRIT"), L("CODIGORECEBERCAB"), L("CODIGORECEBER")})
        .Index(L("IXFPRCONTARECEBERCODIGO"), {L("CODIGOESCRIT"), L("CODIGORECEBER")}, true);
});
// The promissory note of an instalment of a receivable of document type 3, numbered by the instalment.
TnTableDeclarer gNotaPromissoria([] {
    return TnTableDef(L("NOTAPROMISSORIA"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGONOTAPROMISSORIA"), true)
        .Numeric(L("VALORPROMISSORIA"), 18, 2, true)
        .Date(L("DATAEMISSAO"), true)
        .Date(L("DATAVENCIMENTO"), true)
        .SmallInt(L("NUMERONOTAPROMISSORIA"))
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGONOTAPROMISSORIA")});
});

// The sale commissions a negotiation took as origins (the rental titles are in FPRACERTOTT).
TnTableDeclarer gFprAcertoCor([] {
    return TnTableDef(L("FPRACERTOCOR"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOVENDA"), true)
        .SmallInt(L("CODIGOCOMISSAOREC"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOVENDA"), L("CODIGOCOMISSAOREC")});
});

// The rent receipts without titles a negotiation took as origins, with the rent and fine they were taken at; a
// receipt linked here is not offered again.
TnTableDeclarer gFprAcertoRecibo([] {
    return TnTableDef(L("FPRACERTORECIBO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGORECIBO"), true)
        .Integer(L("CODIGOIMOVEL"))
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Numeric(L("VALORRECIBO"), 18, 2, true)
        .Numeric(L("MULTARECIBO"), 18, 2)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGORECIBO")})
        .Index(L("IXFPRACERTORECIBO"), {L("CODIGOESCRIT"), L("CODIGORECIBO")}, true);
});

// A negotiation (the FPRACERTO row of kind 2 with the same key): the new receivable holding its instalments and
// the plan it was made with. Its settled and created instalments are linked in FPRACERTOCR (operations 1 and 2).
TnTableDeclarer gFprAcertoNegociacao([] {
    return TnTableDef(L("FPRACERTONEGOCIACAO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGORECEBERCAB"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Integer(L("CODIGOCONTA"), true)
        .Integer(L("CODIGOHISTCTB"))
        .String(L("COMPLEMENTO"), 300)
        .SmallInt(L("PARCELAS"), true)
        .Numeric(L("VALORNEGOCIACAO"), 18, 2, true)
        .Date(L("DATAVENCTO"), true)
        .SmallInt(L("TIPOVENCTO"))
        .SmallInt(L("DIASVENCTO"))
        .Numeric(L("TAXAJURO"), 18, 6)
        .Numeric(L("TARIFA"), 18, 2)
        .Integer(L("CODIGOEMPRESACFGBOLETO"))
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO")});
});
// clang-format on

} // namespace
