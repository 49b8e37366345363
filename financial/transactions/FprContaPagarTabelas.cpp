// Payables: the header an office enters for a supplier's document, its instalments, and the payments the
// transaction model writes against them.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"
#include "framework/finance/TitulosLado.h"

namespace
{

// clang-format off
// TIPOVENCTOCAB 0 fixed date, 1 variable day, 2 cash; SITUACAOPAG 1 open, 2 partly paid, 3 paid; ORIGEMPAG 1 typed.
TnTableDeclarer gFprContaPagarCab([] {
    TnTableDef t = nFprTitulosLado::CabecalhoDocumento(nFprLadoPagar());
    return nFprTitulosLado::CabecalhoPlano(t, nFprLadoPagar())
        .SmallInt(L("SITUACAOPAG"))
        .Integer(L("CODIGOHISTCTB"))
        .Key({L("CODIGOESCRIT"), L("CODIGOPAGARCAB")});
});

// CODIGOPAGAR is numbered within the office, across its payables.
TnTableDeclarer gFprContaPagar([] {
    return nFprTitulosLado::Parcela(nFprLadoPagar(), {L("PARCELA"), L("DATALANCAMENTO"), L("DATAVENCIMENTO"),
                                                      L("VALOR"), L("SALDO"), L("SITUACAO"), L("CONTA"), L("PESSOA"),
                                                      L("DOCUMENTO"), L("HISTORICO"), L("BAIXA")})
        .String(L("CODIGOBARRAS"), 60)
        .Key({L("CODIGOESCRIT"), L("CODIGOPAGARCAB"), L("CODIGOPAGAR")})
        .Index(L("IXFPRCONTAPAGARCODIGO"), {L("CODIGOESCRIT"), L("CODIGOPAGAR")}, true);
});

TnTableDeclarer gFprContaPagarBaixa([] {
    return TnTableDef(L("FPRCONTAPAGARBAIXA"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPAGARCAB"), true)
        .Integer(L("CODIGOPAGAR"), true)
        .Integer(L("CODIGOPAGBAIXA"), true)
        .Date(L("DATALANCAMENTOBAIXA"), true)
        .Numeric(L("VALORBAIXA"), 18, 2, true)
        .Numeric(L("VALORJUROBAIXA"), 18, 2)
        .Numeric(L("VALORMULTABAIXA"), 18, 2)
        .Numeric(L("VALORDESCBAIXA"), 18, 2)
        .Integer(L("CODIGOACERTO"))
        .String(L("HISTORICOBAIXA"), 100)
        .Key({L("CODIGOESCRIT"), L("CODIGOPAGARCAB"), L("CODIGOPAGAR"), L("CODIGOPAGBAIXA")});
});
// clang-format on

} // namespace
