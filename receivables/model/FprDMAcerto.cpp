// Resources of the transaction tables' entity modules, as the framework and the financial classes read them.
#include "receivables/model/FprDMAcerto.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"

namespace
{

// A module of host 51 with no menu item and no rights control.
TnRecursoDM Entidade(const char *tabela, const char *caption, const char *categoria, int index = -1,
                     const char *selecao = nullptr)
{
    // Builds the part the resources here have in common; each Recurso then adds its own fields to
    // the returned value. The selection check is set only when the caller names a column, and
    // index must be given, as -1 if need be, to reach that last parameter.
    TnRecursoDM r;
    r.Tabela = L(tabela);
    r.Caption = L(caption);
    if (selecao)
        r.DefAdic.VerificaSelecao = L(selecao);
    r.Menu({51}, L(categoria), L(caption), index);
    // Refers to the entry that the Menu call just above added, so the two lines must stay in this
    // order. The module keeps its place under host 51, but no item is created for it.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

// Sets the columns that together identify the linked row, separated by semicolons. The list has to
// hold the linked table's whole key: a code numbered within an office needs CODIGOESCRIT in front,
// while an account is found by CODIGOCONTA alone.
void Lookup(TnRecursoDM &r, const char *campo, const char *chaves)
{
    r.Campo(L(campo)).Definicao.LinkKeyFields = L(chaves);
}

} // namespace

TnRecursoDM TnFprDMFprExtrato::Recurso()
{
    // The literal holds an escaped backslash followed by the digits 040, not an octal character
    // escape.
    TnRecursoDM r = Entidade("FPREXTRATO", "Extrato", "01 Cadastros\\040 Tabelas", 100);
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFprExtrato);

TnRecursoDM TnFprDMChequeDetalhe::Recurso()
{
    TnRecursoDM r = Entidade("CHEQUEDETALHE", "Cheque - detalhe", "01 Cadastros");
    // The office column takes its dictionary entry from the person code, not from an entry of its
    // own name.
    r.Campo(L("CODIGOESCRIT")).Dicionario(L("CODIGOPESSOAFIN"));
    Lookup(r, "CODIGOCHEQUE", "CODIGOESCRIT;CODIGOCHEQUE");
    // Each entry is the text shown and the number stored: a row with 2 in STATUSCHEQUE reads as
    // Compensado. The numbers are data in existing rows, so a text may change but its number may
    // not.
    r.Campo(L("STATUSCHEQUE"))
        .Combo({L("Recebido=1"), L("Compensado=2"), L("Devolvido=3"), L("Reapresentado=4"), L("Repassado=5"),
                L("Emitido=6")});
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMChequeDetalhe);

TnRecursoDM TnFprDMFPRCONTASALDO::Recurso()
{
    TnRecursoDM r = Entidade("FPRCONTASALDO", "Gerais da Empresa", "01 Cadastros");
    // The key has no office, so the account is looked up the same way whichever office the row
    // belongs to.
    Lookup(r, "CODIGOCONTA", "CODIGOCONTA");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRCONTASALDO);

TnRecursoDM TnFprDMFprAcerto::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTO", "Transação", "01 Cadastros", -1, "CODIGOESCRIT");
    r.CadCons = L("nFprDCFPRACERTO");
    Lookup(r, "CODIGOESCRIT", "CODIGOESCRIT");
    r.Campo(L("DATAACERTO")).Label(L("Data")).Dicionario(L("DICDATA"));
    // Kind 2 is the one that a row of FPRACERTONEGOCIACAO completes under the same office and
    // transaction code. Renumbering an entry would change the meaning of stored transactions.
    r.Campo(L("TIPOACERTO"))
        .Label(L("Tipo"))
        .Dicionario(L("TIPOACERTO"))
        .Combo({L("Nenhum=0"), L("Transação=1"), L("Negociação=2"), L("Desconto Bancário=3"),
                L("Conciliação Bancária=4"), L("Integração Locação=5"), L("Integração Venda=6"),
                L("Integração Faturamento=7"), L("Integração Incorporação=8")});
    // Purpose is a separate choice from the kind above, with its own numbering from 1 to 3.
    r.Campo(L("FINALIDADEACERTO"))
        .Label(L("Finalidade"))
        .Dicionario(L("FINALIDADEACERTO"))
        .Combo({L("Recebimento=1"), L("Pagamento=2"), L("Movimentação=3")});
    r.Campo(L("VALORACERTO")).Label(L("Valor")).Dicionario(L("DICVALOR"));
    r.Campo(L("TEMEXTORNO")).Oculto();
    r.Campo(L("CODIGOUSUARIO")).Label(L("Usuário")).Dicionario(L("CODIGOUSUARIO"));
    r.Campo(L("DATAHORAALTERACAO")).Label(L("Última Alteração"));
    r.Campo(L("ORIGEMDADO"))
        .Label(L("Origem"))
        .Dicionario(L("ORIGEMDADO"))
        .Combo({L("Automático=1"), L("Digitado=2"), L("Importado=3")});
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFprAcerto);

TnRecursoDM TnFprDMFPRACERTOCH::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCH", "Acerto - Cheque", "01 Cadastros");
    // Sorting by office and transaction first keeps the cheques of one transaction together.
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOACERTO, CODIGOCHEQUE");
    r.Campo(L("CODIGOESCRIT")).Dicionario(L("CODIGOPESSOAFIN"));
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    Lookup(r, "CODIGOCAIXA", "CODIGOESCRIT;CODIGOCAIXA");
    Lookup(r, "CODIGOCHEQUE", "CODIGOESCRIT;CODIGOCHEQUE");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTOCH);

TnRecursoDM TnFprDMFPRACERTOCP::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCP", "Acerto - Cp", "01 Cadastros");
    Lookup(r, "CODIGOPAGARCAB", "CODIGOESCRIT;CODIGOPAGARCAB");
    // An instalment is reached through its document, so the key grows by one column from the
    // header lookup above: office, header, instalment.
    Lookup(r, "CODIGOPAGAR", "CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR");
    r.Campo(L("OPERACAOACERTO")).Dicionario(L("OPERACAOACERTO"));
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTOCP);

TnRecursoDM TnFprDMFPRACERTOCR::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCR", "Acerto - CR", "01 Cadastros");
    r.Campo(L("CODIGOESCRIT")).Dicionario(L("CODIGOPESSOAFIN"));
    Lookup(r, "CODIGORECEBERCAB", "CODIGOESCRIT;CODIGORECEBERCAB");
    // These are the three columns of the FPRCONTARECEBER primary key, in the same order.
    Lookup(r, "CODIGORECEBER", "CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER");
    r.Campo(L("OPERACAOACERTO")).Dicionario(L("OPERACAOACERTO"));
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTOCR);

TnRecursoDM TnFprDMFPRACERTOCX::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCX", "Acerto - CX", "01 Cadastros");
    // A cash line can point to a receivable and to a payable, so it carries both pairs of header
    // and instalment keys, beside the transaction, the cash entry and the account.
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    Lookup(r, "CODIGOCAIXA", "CODIGOESCRIT;CODIGOCAIXA");
    Lookup(r, "CODIGOCONTA", "CODIGOCONTA");
    Lookup(r, "CODIGORECEBERCAB", "CODIGOESCRIT;CODIGORECEBERCAB");
    Lookup(r, "CODIGORECEBER", "CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER");
    Lookup(r, "CODIGOPAGARCAB", "CODIGOESCRIT;CODIGOPAGARCAB");
    Lookup(r, "CODIGOPAGAR", "CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR");
    // The stored code is a sign and not a sequence number: 1 for a debit, -1 for a credit. The
    // cash and cost modules below use the same pair, and the three must agree.
    r.Campo(L("TIPOMOVCAIXA")).Dicionario(L("TIPOMOVCAIXA")).Combo({L("Débito=1"), L("Crédito=-1")});
    r.Campo(L("ORIGEMCAIXA")).Dicionario(L("ORIGEMCAIXA"));
    // A calculated line's origin line and charge (written by the transaction model).
    r.Campo(L("CODIGOCAIXAORIGEM")).Label(L("Caixa Origem"));
    // Tells which charge a calculated line stands for; the line it was calculated from is given by
    // CODIGOCAIXAORIGEM.
    r.Campo(L("TIPOCALCULO")).Label(L("Encargo")).Combo({L("Juros=1"), L("Multa=2"), L("Desconto=3"), L("Tarifa=4")});
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTOCX);

TnRecursoDM TnFprDMFPRCAIXA::Recurso()
{
    TnRecursoDM r = Entidade("FPRCAIXA", "Caixa", "01 Cadastros", -1, "CODIGOESCRIT");
    r.TipoForm = ntfCadGrid;
    // The code is numbered by the framework, so the person entering a cash line does not supply
    // it.
    r.Campo(L("CODIGOCAIXA")).AutoIncrementar();
    r.Campo(L("TIPOMOVCAIXA")).Dicionario(L("TIPOMOVCAIXA")).Combo({L("Débito=1"), L("Crédito=-1")});
    Lookup(r, "CODIGOCONTA", "CODIGOCONTA");
    r.Campo(L("ORIGEMLCTOCAIXA")).Dicionario(L("ORIGEMLCTOCAIXA"));
    // The history, the user and the time of entry are marked as required here, so a row without
    // one of them is incomplete for this module.
    r.Campo(L("CODIGOHISTCTB")).Requerido().Dicionario(L("CODIGOHISTCTBFPR"));
    r.Campo(L("CODIGOUSUARIO")).Requerido();
    r.Campo(L("DATAHORALCTO")).Requerido().Dicionario(L("DICDATAHORA"));
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRCAIXA);

TnRecursoDM TnFprDMFPRCAIXACUSTO::Recurso()
{
    TnRecursoDM r = Entidade("FPRCAIXACUSTO", "Caixa - Custo", "01 Cadastros");
    Lookup(r, "CODIGOCAIXA", "CODIGOESCRIT;CODIGOCAIXA");
    // The dictionary entry has a different name from the column, so it is given explicitly, and
    // the link key is assigned at the end of the same chain instead of through Lookup.
    r.Campo(L("CODIGOCENTROCUSTO")).Dicionario(L("FPRCODIGOCENTROCUSTO")).Definicao.LinkKeyFields =
        L("CODIGOCENTROCUSTO");
    r.Campo(L("NATURLCTOCUSTO")).Dicionario(L("NATURCUSTO")).Combo({L("Débito=1"), L("Crédito=-1")});
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRCAIXACUSTO);

TnRecursoDM TnFprDMFprAcertoCxTT::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCXTT", "Acerto/Titulos", "01 Cadastros\\", 40);
    Lookup(r, "CODIGOTITULO", "CODIGOESCRIT;CODIGOTITULO");
    // A settlement is identified inside its title, so the title code must come between the office
    // and the settlement code.
    Lookup(r, "CODIGOTITULOBAIXA", "CODIGOESCRIT;CODIGOTITULO;CODIGOTITULOBAIXA");
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    Lookup(r, "CODIGOCAIXA", "CODIGOESCRIT;CODIGOCAIXA");
    Lookup(r, "CODIGOCONTA", "CODIGOCONTA");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFprAcertoCxTT);

TnRecursoDM TnFprDMFprAcertoRemessa::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOREMESSA", "Acerto/Remessa", "01 Cadastros\\", 40);
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOACERTO, CODIGOCONTABANC, CODIGOREMESSA");
    Lookup(r, "CODIGOCONTABANC", "CODIGOESCRIT;CODIGOCONTABANC");
    // A remittance is identified within its bank account: the same remittance code under two
    // accounts means two different rows.
    Lookup(r, "CODIGOREMESSA", "CODIGOESCRIT;CODIGOCONTABANC;CODIGOREMESSA");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFprAcertoRemessa);

TnRecursoDM TnFprDMFPRACERTOTT::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOTT", "Negociação - Titulos (ARRUMAR)", "01 Cadastros");
    // Names the browse that belongs to this module by its registered class name; the link is a
    // string, so renaming that class means changing it here too.
    r.CadCons = L("nFprDCFPRACERTOTT");
    r.Campo(L("CODIGOESCRIT")).Dicionario(L("CODIGOPESSOAFIN"));
    Lookup(r, "CODIGOTITULO", "CODIGOESCRIT;CODIGOTITULO");
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRACERTOTT);

TnRecursoDM TnVenDMFprAcertoCXVCR::Recurso()
{
    TnRecursoDM r = Entidade("FPRACERTOCXVCR", "", "");
    // Goes from the sale down to the settlement of its commission, and only then to the
    // transaction and cash line that paid it.
    r.DefAdic.Ordem = L("CodigoEscrit,CodigoVenda,CodigoComissaoRec,CodigoBaixa,CodigoAcerto,CodigoCaixa,CodigoConta");
    r.Campo(L("CODIGOESCRIT")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOVENDA")).Requerido().Dicionario(L("CODIGOVENDA")).Label(L("Venda"));
    // Campo is asked again for a column configured just above; Lookup writes only the link key, so
    // the required mark, dictionary and label remain.
    Lookup(r, "CODIGOVENDA", "CODIGOESCRIT;CODIGOVENDA");
    r.Campo(L("CODIGOCOMISSAOREC")).Requerido().Dicionario(L("CODIGOCOMISSAOREC")).Label(L("Comissão"));
    Lookup(r, "CODIGOCOMISSAOREC", "CODIGOESCRIT;CODIGOVENDA;CODIGOCOMISSAOREC");
    r.Campo(L("CODIGOBAIXA")).Requerido().Dicionario(L("SEQSMALL")).Label(L("Baixa"));
    // The longest key here: sale, commission of the sale and settlement of the commission, all
    // within the office. Leaving out one level could match a settlement of another commission.
    Lookup(r, "CODIGOBAIXA", "CODIGOESCRIT;CODIGOVENDA;CODIGOCOMISSAOREC;CODIGOBAIXA");
    r.Campo(L("CODIGOACERTO")).Requerido().Dicionario(L("CODIGOACERTO"));
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    r.Campo(L("CODIGOCAIXA")).Requerido().Dicionario(L("CODIGOCAIXA"));
    Lookup(r, "CODIGOCAIXA", "CODIGOESCRIT;CODIGOCAIXA");
    r.Campo(L("CODIGOCONTA")).Requerido().Dicionario(L("CODIGOCONTA"));
    Lookup(r, "CODIGOCONTA", "CODIGOCONTA");
    return r;
}
KALVO_REGISTER_CLASS(TnVenDMFprAcertoCXVCR);

// ---------------------------------------------------------------- receivable settlements

TnRecursoDM TnFprDMFPRContaReceberBaixa::Recurso()
{
    TnRecursoDM r = Entidade("FPRCONTARECEBERBAIXA", "Recebimentos", "02 Movimentos", 10, "CODIGOESCRIT");
    r.TipoForm = ntfCadGrid;
    // These columns only tie the row to its office, instalment and transaction. Hidden, they still
    // hold the values that the lookups below and the link to the receivable's page depend on.
    for (const char *c : {"CODIGOESCRIT", "CODIGORECEBERCAB", "CODIGORECEBER", "CODIGORECBAIXA", "CODIGOACERTO"})
        r.Campo(L(c)).Oculto();
    Lookup(r, "CODIGORECEBERCAB", "CODIGOESCRIT;CODIGORECEBERCAB");
    Lookup(r, "CODIGORECEBER", "CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER");
    Lookup(r, "CODIGOACERTO", "CODIGOESCRIT;CODIGOACERTO");
    r.Campo(L("DATALANCAMENTOBAIXA")).Label(L("Emissão")).Dicionario(L("DICDATA"));
    r.Campo(L("VALORBAIXA")).Label(L("Valor Baixa")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORJUROBAIXA")).Label(L("Valor Juros")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORMULTABAIXA")).Label(L("Valor Multa")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORDESCBAIXA")).Label(L("Valor Desconto")).Dicionario(L("DICVALOR"));
    r.Campo(L("HISTORICOBAIXA")).Label(L("Observação"));
    return r;
}

void TnFprDMFPRContaReceberBaixa::DepoisConfigurar(TnFormModel &form)
{
    // The base class finishes the form first, so that the loop then finds every control the form
    // has at that point and locks it.
    TnDMClientDataSet::DepoisConfigurar(form);
    for (const auto &c : form.Controles())
        c->readOnly = true;
}

// Settlements are written by the transactions that make them; here they are only shown.
void TnFprDMFPRContaReceberBaixa::nClientDataSetBeforePost()
{
    // Stops a change that gets past the read-only controls. Transaction code runs with
    // Interativo() false and goes on to the base handler; the test stands first so that a refused
    // post does none of the base work.
    if (Interativo())
        throw EnException(L("Os recebimentos são gravados pelas transações e não podem ser alterados aqui."));
    TnDMClientDataSet::nClientDataSetBeforePost();
}

// Read-only controls do not prevent a row from being deleted, so deletion needs its own refusal,
// again for interactive use only.
void TnFprDMFPRContaReceberBaixa::nClientDataSetBeforeDelete()
{
    if (Interativo())
        throw EnException(L("Os recebimentos são gravados pelas transações e não podem ser excluídos aqui."));
    TnDMClientDataSet::nClientDataSetBeforeDelete();
}

KALVO_REGISTER_CLASS(TnFprDMFPRContaReceberBaixa);
