// Links between receivables or service invoices and the accounting entries generated for them.
#include "billing/model/KalvoDMContaReceberCTB.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// The key takes in every column, so one receivable can be linked to several accounting entries,
// while the same receivable and entry can be stored together just once.
TnTableDeclarer gContaReceberCTB([] {
    return TnTableDef("CONTARECEBERCTB")
        .SmallInt("CODIGOESCRIT", true)
        .String("NUMERODCTOCR", 15, true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "NUMERODCTOCR", "FPRCHAVELCTOCTB"});
});

// A receipt of a receivable that was never booked as a financial transaction is known by its document and
// sequence (one booked as a transaction is linked through FPRACERTOCTB).
TnTableDeclarer gContaRecebidaCTB([] {
    // SEQCR is part of the key, so two receipts of the same document, say sequences 1 and 2, keep
    // their links apart even when both point to the same entry.
    return TnTableDef("CONTARECEBIDACTB")
        .Integer("CODIGOESCRIT", true)
        .String("NUMERODCTOCR", 15, true)
        .SmallInt("SEQCR", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "NUMERODCTOCR", "SEQCR", "FPRCHAVELCTOCTB"});
});

// The key puts the number before the series, the same order as ChavePrimaria of
// TKalvoDMSERVICONOTACTB; a change to one has to be made in the other.
TnTableDeclarer gServicoNotaCTB([] {
    return TnTableDef("SERVICONOTACTB")
        .SmallInt("CODIGOESCRIT", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "NUMERONS", "SERIENS", "FPRCHAVELCTOCTB"});
});

} // namespace

// Describes the link table to the framework: a menu entry is defined but not created, rights
// control is off and the three key columns are required.
TnRecursoDM TKalvoDMCONTARECEBERCTB::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CONTARECEBERCTB");
    r.Caption = L("Prévia Lançamento Contábil");
    r.Menu({7}, L("02 Movimentos\\"), L("Prévia Lançamento Contábil"));
    // last() is the entry the Menu call just above has added, so this line has to stay directly
    // after it.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Requerido().Dicionario(L("CODIGOESCRIT"));
    // The lookup matches office and document together, because a document number identifies a
    // receivable only within its office; LinkKeyFields repeats the pair for the same reason.
    TnCampoRecurso &doc = r.Campo(L("NUMERODCTOCR"))
                              .Requerido()
                              .Dicionario(L("NUMERODCTOCR"))
                              .Lookup(L("KalvoDCContaReceber"), L("CODIGOESCRIT;NUMERODCTOCR"), L("NUMERODCTOCR"));
    doc.Definicao.LinkKeyFields = L("CODIGOESCRIT;NUMERODCTOCR");
    r.Campo(L("FPRCHAVELCTOCTB")).Requerido().Dicionario(L("FPRCHAVELCTOCTB")).Definicao.LinkKeyFields =
        L("CODIGOESCRIT;FPRCHAVELCTOCTB");
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMCONTARECEBERCTB);

TnRecursoDM TKalvoDMSERVICONOTACTB::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTACTB");
    r.Caption = L("Prévia Lançamento Contábil");
    r.Menu({7}, L("02 Movimentos\\"), L("Prévia Lançamento Contábil"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Requerido().Dicionario(L("CODIGOESCRIT"));
    TnCampoRecurso &serie = r.Campo(L("SERIENS"))
                                .Requerido()
                                .Dicionario(L("SERIENS"))
                                .Lookup(L("KalvoDCServicoNotaSerie"), L("CODIGOESCRIT;SERIENS"), L("SERIENS"));
    serie.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    // The invoice is looked up by office, series and number, since the table's key allows the same
    // number under another series. The series field above needs just the office.
    TnCampoRecurso &nota = r.Campo(L("NUMERONS"))
                               .Requerido()
                               .Dicionario(L("NUMERONS"))
                               .Lookup(L("KalvoDCServicoNota"), L("CODIGOESCRIT;SERIENS;NUMERONS"), L("NUMERONS"));
    nota.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS;NUMERONS");
    r.Campo(L("FPRCHAVELCTOCTB")).Requerido().Dicionario(L("FPRCHAVELCTOCTB")).Definicao.LinkKeyFields =
        L("CODIGOESCRIT;FPRCHAVELCTOCTB");
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMSERVICONOTACTB);
