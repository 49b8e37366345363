// The receipts of receivables (CONTARECEBIDA): one row per payment of a receivable, numbered by SEQCR. The
// receipt selections and the invoice print data read it. Non-key columns without a default stay nullable in the
// database: the receipts entity requires what a person must type.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

TnTableDeclarer gContaRecebida([] {
    return TnTableDef(L("CONTARECEBIDA"))
        .Integer(L("CODIGOESCRIT"), true)
        .String(L("NUMERODCTOCR"), 15, true)
        .SmallInt(L("SEQCR"), true)
        .Date(L("DATARCTOCR"))
        .Numeric(L("VALORRCTOCR"), 18, 2, true)
        .Default(L("0"))
        .Numeric(L("MULTARCTOCR"), 18, 2, true)
        .Default(L("0"))
        .Numeric(L("JURORCTOCR"), 18, 2, true)
        .Default(L("0"))
        .Numeric(L("DESCONTORCTOCR"), 18, 2, true)
        .Default(L("0"))
        .Numeric(L("VALORTARIFA"), 18, 2, true)
        .Default(L("0"))
        .String(L("OBSERVRCTO"), 50)
        .SmallInt(L("CODIGOCAIXACONTA"))
        .Integer(L("CODIGOCAIXAPLANOCR"))
        .Integer(L("CODIGOCAIXAPLANOCRMULTA"))
        .Integer(L("CODIGOCAIXAPLANOCRJURO"))
        .Integer(L("CODIGOCAIXAPLANOCRDCTO"))
        .Integer(L("CODIGOCAIXAPLANOTARIFA"))
        .Numeric(L("VALORDEVOLVER"), 18, 2, true)
        .Default(L("0"))
        .SmallInt(L("CODIGOSERVICOESCRITDEV"))
        .Date(L("DATADEVVALOR"))
        .String(L("CHAVERELACCAIXA"), 31)
        .SmallInt(L("CODIGOUSUARIO"))
        .DateTime(L("DATAHORALCTO"))
        .SmallInt(L("ORIGEMDADO"))
        .Key({L("CODIGOESCRIT"), L("NUMERODCTOCR"), L("SEQCR")})
        .Index(L("IXCONTARECEBIDADATA"), {L("CODIGOESCRIT"), L("DATARCTOCR")});
});

} // namespace
