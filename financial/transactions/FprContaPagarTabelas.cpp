// Payables: the header an office enters for a supplier's document, its instalments, and the payments the
// transaction model writes against them.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// TIPOVENCTOCAB 0 fixed date, 1 variable day, 2 cash; SITUACAOPAG 1 open, 2 partly paid, 3 paid; ORIGEMPAG 1 typed.
TnTableDeclarer gFprContaPagarCab([] {
    return TnTableDef(L("FPRCONTAPAGARCAB"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPAGARCAB"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Date(L("DATALANCAMENTOPAGCAB"), true)
        .Date(L("DATAENTRADAPAGCAB"))
        .Integer(L("NUMERONF"))
        .String(L("SERIENF"), 3)
        .String(L("ESPECIENF"), 4)
        .String(L("CHAVENFECAB"), 50)
        .SmallInt(L("TIPODOCCAB"))
        .String(L("DESCRTIPODOCCAB"), 100)
        .Integer(L("CODIGOCONTA"), true)
        .String(L("HISTORICOCAIXACAB"), 300)
        .SmallInt(L("ORIGEMPAG"))
        .Integer(L("TIPOVENCTOCAB"), true)
        .SmallInt(L("DIASVENCTOCAB"))
        .SmallInt(L("PARCELASCAB"), true)
        .Date(L("DATAVENCTOPAGCAB"), true)
        .Numeric(L("VALORPAGCAB"), 18, 2, true)
        .SmallInt(L("SITUACAOPAG"))
        .Integer(L("CODIGOHISTCTB"))
        .Key({L("CODIGOESCRIT"), L("CODIGOPAGARCAB")});
});

// CODIGOPAGAR is numbered within the office, across its payables.
TnTableDeclarer gFprContaPagar([] {
    return TnTableDef(L("FPRCONTAPAGAR"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOPAGARCAB"), true)
        .Integer(L("CODIGOPAGAR"), true)
        .SmallInt(L("PARCELAPAG"))
        .Date(L("DATALANCAMENTOPAG"), true)
        .Date(L("DATAVENCIMENTOPAG"), true)
        .Numeric(L("VALORPAG"), 18, 2, true)
        .Numeric(L("SALDOPAG"), 18, 2, true)
        .SmallInt(L("SITUACAOPAG"), true)
        .Integer(L("CODIGOCONTA"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .String(L("DOCUMENTOPAG"), 20)
        .String(L("HISTORICOPAG"), 100)
        .Numeric(L("NOMINALPAG"), 18, 2)
        .Numeric(L("JUROPAG"), 18, 2)
        .Numeric(L("MULTAPAG"), 18, 2)
        .Numeric(L("DESCONTOPAG"), 18, 2)
        .Numeric(L("TARIFAPAG"), 18, 2)
        .SmallInt(L("ORIGEMPAG"))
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
