// The financial module's chart of accounts and its configuration, cheques and cash entries, and the old cheque tables
// kept for its conversion.
#include "framework/data/Schema.h"

namespace
{

QString Q(const char *s)
{
    return QString::fromUtf8(s);
}

// clang-format off
// TIPOCONTA 1 synthetic, 2 analytic; the first digit of CLASSIFCONTA is the
// account's group in FPRCFGCONTA. MODALIDADECONTA: 0 none, 1 cash, 2 pre-dated
// cheque, 3 cheque, 4 bank account (of CODIGOPESSOACONTA, CODIGOCONTABANC), 5 currency. EHPLANOESPEC 1: the
// account belongs to the specific plan of office CODIGOESCRITORIO (null: the default plan of every office).
TnTableDeclarer gFprConta([] {
    return TnTableDef(Q("FPRCONTA"))
        .Integer(Q("CODIGOCONTA"), true)
        .SmallInt(Q("TIPOCONTA"), true)
        .String(Q("CLASSIFCONTA"), 60, true)
        .String(Q("DESCRCONTA"), 100, true)
        .SmallInt(Q("NATURSALDO"), true).Default(Q("1"))
        .SmallInt(Q("MODALIDADECONTA"), true).Default(Q("0"))
        .Char(Q("BALANCOFINANCEIRO"), 1, true).Default(Q("'0'"))
        .SmallInt(Q("CODIGOMOEDA"))
        .Integer(Q("CODIGOPESSOACONTA"))
        .Integer(Q("CODIGOCONTABANC"))
        .Char(Q("EHPLANOESPEC"), 1)
        .Integer(Q("CODIGOESCRITORIO"))
        .Key({Q("CODIGOCONTA")})
        .Index(Q("IXFPRCONTACLASSIF"), {Q("CLASSIFCONTA")});
});

// One row: per group n (the first digit of a classification) its mask, nature (1 debit, -1 credit) and kind (1 assets, 2 liabilities, 3 income statement).
TnTableDeclarer gFprCfgConta([] {
    TnTableDef t(Q("FPRCFGCONTA"));
    t.Char(Q("CODIGOCFGCONTA"), 1, true);
    for (int n = 1; n <= 9; ++n) {
        t.String(Q("MASCGRUPO") + QString::number(n), 30);
        t.SmallInt(Q("NATURGRUPO") + QString::number(n));
        t.SmallInt(Q("TIPOGRUPO") + QString::number(n));
    }
    return t.Key({Q("CODIGOCFGCONTA")});
});

// TIPOCHEQUE 1 issued, 2 received. STATUSCHEQUE 1 received, 2 cleared, 3 returned, 4 re-presented, 5 passed on, 6 issued.
// The column order is the one the change of an office's person code copies rows in.
TnTableDeclarer gFprCheque([] {
    return TnTableDef(Q("FPRCHEQUE"))
        .Integer(Q("CODIGOESCRIT"), true)
        .Integer(Q("CODIGOCHEQUE"), true)
        .SmallInt(Q("CODIGOBANCO"))
        .Integer(Q("CODIGOAGENCIABANC"))
        .Integer(Q("CODIGOCONTABANC"))
        .String(Q("NUMEROCHEQUE"), 20)
        .Date(Q("DATAEMISSAO"))
        .String(Q("NOMINAL"), 100)
        .Numeric(Q("VALOR"), 18, 2)
        .SmallInt(Q("SITUACAO"))
        .SmallInt(Q("TIPOCHEQUE"), true)
        .String(Q("NRCONTABANC"), 20)
        .String(Q("DGCONTABANC"), 2)
        .Date(Q("DATAPREVISAO"))
        .SmallInt(Q("STATUSCHEQUE"))
        .SmallInt(Q("CODIGOCAIXACONTA"))
        .Key({Q("CODIGOESCRIT"), Q("CODIGOCHEQUE")});
});

// A cash entry of the financial module; CODIGOCAIXA numbers the office's entries.
// ORIGEMLCTOCAIXA 2: an opening balance brought over by the conversion; 8 an accounting zeroing; 9 an opening
// balance, dated the day before the office's DATAINICIOUTILFPR. LCTOCONCICAIXA 1: reconciled.
TnTableDeclarer gFprCaixa([] {
    return TnTableDef(Q("FPRCAIXA"))
        .Integer(Q("CODIGOESCRIT"), true)
        .Integer(Q("CODIGOCAIXA"), true)
        .Date(Q("DATACAIXA"), true)
        .SmallInt(Q("TIPOMOVCAIXA"), true)
        .Integer(Q("CODIGOCONTA"), true)
        .SmallInt(Q("ORIGEMLCTOCAIXA"), true)
        .Integer(Q("CODIGOHISTCTB"))
        .String(Q("HISTORICOCAIXA"), 300)
        .Numeric(Q("VALORCAIXA"), 18, 2, true).Default(Q("0"))
        .SmallInt(Q("LCTOCONCICAIXA"))
        .Integer(Q("CODIGOUSUARIO"))
        .DateTime(Q("DATAHORALCTO"))
        .Key({Q("CODIGOESCRIT"), Q("CODIGOCAIXA")});
});

// The cheques of the old cash module, kept under these names until the
// conversion brings them into FPRCHEQUE. Issued: SITUACAOCHEMIT; received: SITUACAOCHREC.
TnTableDeclarer gChequeEmitidoBackup([] {
    return TnTableDef(Q("CHEQUEEMITIDOBACKUP"))
        .Integer(Q("CODIGOESCRIT"), true)
        .SmallInt(Q("CODIGOCAIXACONTA"), true)
        .String(Q("NUMEROCHEQUEEMITIDO"), 20, true)
        .Date(Q("DATACHEQUEEMITIDO"))
        .String(Q("NOMINALEMITIDO"), 100)
        .Numeric(Q("VALORCHEQUEEMITIDO"), 18, 2)
        .Date(Q("PREDATADOEMITIDO"))
        .SmallInt(Q("SITUACAOCHEMIT"))
        .Key({Q("CODIGOESCRIT"), Q("CODIGOCAIXACONTA"), Q("NUMEROCHEQUEEMITIDO")});
});

TnTableDeclarer gChequeRecebidoBackup([] {
    return TnTableDef(Q("CHEQUERECEBIDOBACKUP"))
        .Integer(Q("CODIGOESCRIT"), true)
        .Integer(Q("SEQCHEQUERECEBIDO"), true)
        .SmallInt(Q("CODIGOBANCO"))
        .Integer(Q("NUMEROAGENCIA"))
        .String(Q("NUMEROCONTA"), 20)
        .String(Q("NUMEROCHEQUERECEBIDO"), 20)
        .Date(Q("DATACHEQUERECEBIDO"))
        .String(Q("NOMESAIDACHEQUE"), 100)
        .Numeric(Q("VALORCHEQUERECEBIDO"), 18, 2)
        .Date(Q("PREDATADORECEBIDO"))
        .SmallInt(Q("SITUACAOCHREC"))
        .Key({Q("CODIGOESCRIT"), Q("SEQCHEQUERECEBIDO")});
});
// clang-format on

} // namespace
