// The tables of a financial transaction (FPRACERTO and its lines), of the cash entries it produces with their
// cost-centre shares, of cheque events, daily account totals, statement hashes, receivable settlements and
// guarantors. The transaction model writes them.
#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// FINALIDADEACERTO 1 receipt, 2 payment, 3 movement; TIPOACERTO 0 none, 1 transaction, 2 negotiation, 3 bank
// discount, 4 reconciliation, 5..8 rental, sale, billing, incorporation integration; ORIGEMDADO 1 automatic,
// 2 typed, 3 imported.
TnTableDeclarer gFprAcerto([] {
    // The number of a transaction counts within its office: offices 1 and 2 may both have a
    // transaction 5, so every reference needs CODIGOESCRIT together with CODIGOACERTO, as the line
    // and link tables below carry them. Besides the key only the date and the kind are required;
    // code reading the amount, purpose or origin must expect null. The declarer object is built
    // during static initialization and nothing here refers to it by name.
    return TnTableDef(L("FPRACERTO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Date(L("DATAACERTO"), true)
        .SmallInt(L("TIPOACERTO"), true)
        .SmallInt(L("FINALIDADEACERTO"))
        .Numeric(L("VALORACERTO"), 18, 2)
        .SmallInt(L("TEMEXTORNO"))
        .SmallInt(L("CODIGOUSUARIO"))
        .DateTime(L("DATAHORAALTERACAO"))
        .SmallInt(L("ORIGEMDADO"))
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO")});
});

// The lines of a transaction. The receivable, payable and title codes are optional, as a line need
// not settle any of them, and the charges are kept beside VALORCAIXA in their own columns. For
// example, a fee calculated for the line with CODIGOCAIXA 1 has ORIGEMCAIXA 3, CODIGOCAIXAORIGEM 1
// and TIPOCALCULO 4.
TnTableDeclarer gFprAcertoCx([] {
    return TnTableDef(L("FPRACERTOCX"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOCAIXA"), true)
        .Integer(L("CODIGOCONTA"), true)
        .SmallInt(L("TIPOMOVCAIXA"), true)
        .Numeric(L("VALORCAIXA"), 18, 2, true)
        .Numeric(L("VALORJURO"), 18, 2)
        .Numeric(L("VALORMULTA"), 18, 2)
        .Numeric(L("VALORDESCONTO"), 18, 2)
        .Numeric(L("VALORTARIFA"), 18, 2)
        .SmallInt(L("ORIGEMCAIXA"), true)
        .Integer(L("CODIGORECEBERCAB"))
        .Integer(L("CODIGORECEBER"))
        .Integer(L("CODIGOPAGARCAB"))
        .Integer(L("CODIGOPAGAR"))
        .Integer(L("CODIGOTITULO"))
        .Integer(L("CODIGOTITULOBAIXA"))
        // A calculated line (ORIGEMCAIXA 3): the cash line of the origin line whose charge it carries and which
        // charge (1 interest, 2 fine, 3 discount, 4 fee).
        .Integer(L("CODIGOCAIXAORIGEM"))
        .SmallInt(L("TIPOCALCULO"))
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOCAIXA")});
});

// Keyed by office and cash entry without the transaction, so CODIGOCAIXA has to identify an entry
// within the office by itself. A cost centre appears once per entry; a further share for it must
// be added to the existing row. Shares are amounts, not percentages: 100.00 split 60/40 is held as
// 60.00 and 40.00. The centre's code is a BigInt, as in FPRCENTROCUSTO, and must stay as wide.
TnTableDeclarer gFprCaixaCusto([] {
    return TnTableDef(L("FPRCAIXACUSTO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCAIXA"), true)
        .BigInt(L("CODIGOCENTROCUSTO"), true)
        .Numeric(L("VALORCUSTO"), 18, 2, true)
        .SmallInt(L("NATURLCTOCUSTO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCAIXA"), L("CODIGOCENTROCUSTO")});
});

// All columns form the key, so one line may carry several cheques and a cheque may return in
// another transaction; only the identical link cannot repeat.
TnTableDeclarer gFprAcertoCh([] {
    return TnTableDef(L("FPRACERTOCH"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOCAIXA"), true)
        .Integer(L("CODIGOCHEQUE"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOCAIXA"), L("CODIGOCHEQUE")});
});

// OPERACAOACERTO is outside the key: a transaction holds one operation per receivable instalment,
// and a second one for the same instalment would collide even with another value.
TnTableDeclarer gFprAcertoCr([] {
    return TnTableDef(L("FPRACERTOCR"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGORECEBERCAB"), true)
        .Integer(L("CODIGORECEBER"), true)
        .SmallInt(L("OPERACAOACERTO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGORECEBERCAB"), L("CODIGORECEBER")});
});

// The payable counterpart of FPRACERTOCR. CODIGOPAGAR is already unique within the office, yet the
// header code is kept so that the reference matches the full key of the instalment.
TnTableDeclarer gFprAcertoCp([] {
    return TnTableDef(L("FPRACERTOCP"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOPAGARCAB"), true)
        .Integer(L("CODIGOPAGAR"), true)
        .SmallInt(L("OPERACAOACERTO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOPAGARCAB"), L("CODIGOPAGAR")});
});

// Ties a title's settlement to the cash line that books it. The account is part of the key, so the
// same settlement and line may appear once for each account.
TnTableDeclarer gFprAcertoCxTt([] {
    return TnTableDef(L("FPRACERTOCXTT"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOTITULO"), true)
        .Integer(L("CODIGOTITULOBAIXA"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOCAIXA"), true)
        .Integer(L("CODIGOCONTA"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOTITULO"), L("CODIGOTITULOBAIXA"), L("CODIGOACERTO"), L("CODIGOCAIXA"),
              L("CODIGOCONTA")});
});

// The bank account is part of the key, so the same remittance number under two accounts gives two
// separate links.
TnTableDeclarer gFprAcertoRemessa([] {
    return TnTableDef(L("FPRACERTOREMESSA"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCONTABANC"), true)
        .Integer(L("CODIGOREMESSA"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOCONTABANC"), L("CODIGOREMESSA")});
});

// Links a title to a transaction as a whole, once, without the settlement or cash line that
// FPRACERTOCXTT records.
TnTableDeclarer gFprAcertoTt([] {
    return TnTableDef(L("FPRACERTOTT"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .Integer(L("CODIGOTITULO"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("CODIGOTITULO")});
});

// STATUSCHEQUE 1 received, 2 cleared, 3 returned, 4 re-presented, 5 passed on, 6 issued.
TnTableDeclarer gChequeDetalhe([] {
    // A cheque's history, one row per event. The status is not in the key, so it may recur:
    // received, returned, re-presented and returned again are sequences 1 to 4 with statuses 1, 3,
    // 4, 3. Transaction and cash line are optional, while person, date and history text are
    // required for each event.
    return TnTableDef(L("CHEQUEDETALHE"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCHEQUE"), true)
        .Integer(L("SEQCHEQUEDET"), true)
        .Integer(L("CODIGOACERTO"))
        .Integer(L("CODIGOCAIXA"))
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Date(L("DATADETALHE"), true)
        .SmallInt(L("STATUSCHEQUE"), true)
        .String(L("HISTORICODETALHE"), 100, true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCHEQUE"), L("SEQCHEQUEDET")});
});

// The transaction that books a receipt of a billing receivable (CONTARECEBIDA: document and sequence).
TnTableDeclarer gFprAcertoCxFinCr([] {
    // The key includes the transaction, so a receipt is unique within its transaction and not
    // across the table.
    return TnTableDef(L("FPRACERTOCXFINCR"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .String(L("NUMERODCTOCR"), 15, true)
        .Integer(L("SEQCR"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("NUMERODCTOCR"), L("SEQCR")});
});

// The cash receipt of a cash-sale invoice of billing (a transaction of kind 7).
TnTableDeclarer gFprAcertoCxFinServicoNota([] {
    // The series is part of the invoice's identity: number 10 of two series means two invoices, so
    // a lookup needs both columns.
    return TnTableDef(L("FPRACERTOCXFINSERVICONOTA"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOACERTO"), true)
        .String(L("SERIENS"), 4, true)
        .Integer(L("NUMERONS"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOACERTO"), L("SERIENS"), L("NUMERONS")});
});

// One row per account and day, holding that day's movement and not a running balance. Debits of
// 100.00 and 50.00 on one day share a row with VALORDEB 150.00; VALORCRED is required too, so it
// takes 0.00 when there were no credits.
TnTableDeclarer gFprContaSaldo([] {
    return TnTableDef(L("FPRCONTASALDO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCONTA"), true)
        .Date(L("DATACAIXA"), true)
        .Numeric(L("VALORDEB"), 18, 2, true)
        .Numeric(L("VALORCRED"), 18, 2, true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCONTA"), L("DATACAIXA")});
});

// The hash alone is the key, so one already recorded cannot be stored again, not even for another
// office. It must fit in 30 characters. Office and transaction are optional and play no part in
// uniqueness.
TnTableDeclarer gFprExtrato([] {
    return TnTableDef(L("FPREXTRATO"))
        .Integer(L("CODIGOESCRIT"))
        .Integer(L("CODIGOACERTO"))
        .String(L("HASHCODE"), 30, true)
        .Key({L("HASHCODE")});
});

// CODIGORECBAIXA lets an instalment be settled in parts: 100.00 received as 60.00 and 40.00 makes
// two rows. Interest, fine and discount have their own optional columns, and the transaction may
// be null, so a query joining on it must allow for settlements without one. The columns match
// those of FPRCONTAPAGARBAIXA on the payable side.
TnTableDeclarer gFprContaReceberBaixa([] {
    return TnTableDef(L("FPRCONTARECEBERBAIXA"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGORECEBERCAB"), true)
        .Integer(L("CODIGORECEBER"), true)
        .Integer(L("CODIGORECBAIXA"), true)
        .Date(L("DATALANCAMENTOBAIXA"), true)
        .Numeric(L("VALORBAIXA"), 18, 2, true)
        .Numeric(L("VALORJUROBAIXA"), 18, 2)
        .Numeric(L("VALORMULTABAIXA"), 18, 2)
        .Numeric(L("VALORDESCBAIXA"), 18, 2)
        .Integer(L("CODIGOACERTO"))
        .String(L("HISTORICOBAIXA"), 100)
        .Key({L("CODIGOESCRIT"), L("CODIGORECEBERCAB"), L("CODIGORECEBER"), L("CODIGORECBAIXA")});
});

// Guarantors belong to the receivable's header, not to an instalment, so one row covers the whole
// document. A document may have several guarantors, each person once.
TnTableDeclarer gFprContaReceberFiador([] {
    return TnTableDef(L("FPRCONTARECEBERFIADOR"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGORECEBERCAB"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGORECEBERCAB"), L("CODIGOPESSOAFIN")});
});
// clang-format on

} // namespace
