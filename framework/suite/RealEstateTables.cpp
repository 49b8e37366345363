// Tables of the suite's rental, sales and incorporation modules whose titles the financial module negotiates and lists.
#include "framework/data/Schema.h"

// Declarations are laid out one column per line, like the tables they describe.
// clang-format off
namespace {

// Date and amounts of one settlement of an instalment.
TnTableDef &Baixa(TnTableDef &t, const QString &juros)
{
    return t.Date("DATABAIXA")
        .Numeric("VALORBAIXA", 18, 2)
        .Numeric(juros, 18, 2)
        .Numeric("VALORMULTA", 18, 2)
        .Numeric("VALORDESCONTO", 18, 2);
}

// ---- Rental -------------------------------------------------------------

// A rental title of a person. OPERACAO 1 marks a title to receive; SITUACAO
// 0 open rental, 2 partly paid (the financial module's title situations).
TnTableDeclarer declTitulos([] {
    return TnTableDef("TITULOS")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOTITULO", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("OPERACAO", true)
        .SmallInt("SITUACAO", true)
        .Date("DATAREFERENCIA")
        .Date("DTVENCTO")
        .Numeric("VLR", 18, 2)
        .Key({"CODIGOESCRIT", "CODIGOTITULO"});
});

TnTableDeclarer declTitulosBaixa([] {
    return TnTableDef("TITULOSBAIXA")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOTITULO", true)
        .Integer("CODIGOTITULOBAIXA", true)
        .Date("DTPAGAMENTO")
        .Numeric("VLRNOMINAL", 18, 2)
        .Numeric("VLRBONIFICADO", 18, 2)
        .Numeric("VLRDESCONTO", 18, 2)
        .Numeric("VLRMULTA", 18, 2)
        .Numeric("VLRJUROS", 18, 2)
        .Numeric("VLRTARIFAS", 18, 2)
        .Numeric("VLRPAGO", 18, 2)
        .Key({"CODIGOESCRIT", "CODIGOTITULO", "CODIGOTITULOBAIXA"});
});

// A rent receipt of a property; its events name the persons involved
// (TIPOPESSOA 2: the one who pays) and RECIBOTITULOS the titles generated from it.
TnTableDeclarer declRecibo([] {
    return TnTableDef("RECIBO")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGORECIBO", true)
        .Integer("CODIGOIMOVEL")
        .Date("DTLANCAMENTO")
        .Date("DTVENCIMENTO")
        .Numeric("VLRALUGUEL", 18, 2)
        .Numeric("VLRMULTA", 18, 2)
        .Key({"CODIGOESCRIT", "CODIGORECIBO"});
});

TnTableDeclarer declReciboEvento([] {
    return TnTableDef("RECIBOEVENTO")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGORECIBO", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("TIPOPESSOA", true)
        .Key({"CODIGOESCRIT", "CODIGORECIBO", "CODIGOPESSOAFIN", "TIPOPESSOA"});
});

TnTableDeclarer declReciboTitulos([] {
    return TnTableDef("RECIBOTITULOS")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGORECIBO", true)
        .Integer("CODIGOIMOVEL", true)
        .Integer("CODIGOPESSOAFIN", true)
        .Integer("CODIGOTITULO", true)
        .Key({"CODIGOESCRIT", "CODIGORECIBO", "CODIGOIMOVEL", "CODIGOPESSOAFIN", "CODIGOTITULO"});
});

// ---- Sales --------------------------------------------------------------
// A sale (CODIGOVENDA) has commissions to receive, instalments to receive,
// instalment transfers to the owners and commissions to pay, each with its
// settlements (CODIGOBAIXA). SITUACAODOC 1: open.

// The sale itself as the financial accounting reads it: its date, buyer,
// value and the financial account whose accounting table gives its entries.
TnTableDeclarer declVenda([] {
    return TnTableDef("VENDA")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .Integer("CODIGOPESSOAFIN")
        .Date("DATAVENDA", true)
        .Numeric("VALORVENDA", 18, 2, true)
        .Integer("CODIGOCONTA")
        .String("HISTORICO", 100)
        .Key({"CODIGOESCRIT", "CODIGOVENDA"});
});

TnTableDeclarer declVendaComissaoReceberCab([] {
    return TnTableDef("VENDACOMISSAORECEBERCAB")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("QTDPARCELA")
        .String("DOCUMENTO", 20)
        .Key({"CODIGOESCRIT", "CODIGOVENDA"});
});

TnTableDeclarer declVendaComissaoReceber([] {
    return TnTableDef("VENDACOMISSAORECEBER")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOREC", true)
        .SmallInt("SITUACAODOC", true).Default("1")
        .Date("DATAEMISSAO")
        .Date("DATAVENCIMENTO")
        .Integer("CODIGOBOLETO")
        .Numeric("VALOR", 18, 2)
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOREC"});
});

TnTableDeclarer declVendaComissaoReceberBaixa([] {
    TnTableDef t("VENDACOMISSAORECEBERBAIXA");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOREC", true)
        .SmallInt("CODIGOBAIXA", true);
    return Baixa(t, "VALORJURO").Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOREC", "CODIGOBAIXA"});
});

TnTableDeclarer declVendaParcelaReceberCab([] {
    return TnTableDef("VENDAPARCELARECEBERCAB")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .Integer("CODIGOPESSOAFIN", true)
        .Key({"CODIGOESCRIT", "CODIGOVENDA"});
});

TnTableDeclarer declVendaParcelaReceber([] {
    return TnTableDef("VENDAPARCELARECEBER")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true)
        .SmallInt("SITUACAO", true).Default("1")
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA"});
});

TnTableDeclarer declVendaParcelaReceberBaixa([] {
    TnTableDef t("VENDAPARCELARECEBERBAIXA");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true)
        .SmallInt("CODIGOBAIXA", true);
    return Baixa(t, "VALORJURO")
        .Numeric("VALORACRESCIMOCONTRATUAL", 18, 2)
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA", "CODIGOBAIXA"});
});

TnTableDeclarer declVendaParcelaRepasse([] {
    return TnTableDef("VENDAPARCELAREPASSE")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("SITUACAODOC", true).Default("1")
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA", "CODIGOPESSOAFIN"});
});

TnTableDeclarer declVendaParcelaRepasseBaixa([] {
    TnTableDef t("VENDAPARCELAREPASSEBAIXA");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("CODIGOBAIXA", true);
    return Baixa(t, "VALORJURO").Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA", "CODIGOPESSOAFIN", "CODIGOBAIXA"});
});

TnTableDeclarer declVendaComissaoPagar([] {
    return TnTableDef("VENDACOMISSAOPAGAR")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOPAG", true)
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("SITUACAODOC", true).Default("1")
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOPAG"});
});

TnTableDeclarer declVendaComissaoPagarBaixa([] {
    TnTableDef t("VENDACOMISSAOPAGARBAIXA");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOPAG", true)
        .SmallInt("CODIGOBAIXA", true);
    return Baixa(t, "VALORJURO").Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOPAG", "CODIGOBAIXA"});
});

// ---- Incorporation --------------------------------------------------------

// The budget of a construction work on a date, accounted through the
// financial account given.
TnTableDeclarer declObraOrcamento([] {
    return TnTableDef("OBRAORCAMENTO")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOOBRA", true)
        .Date("DATAORCAMENTO", true)
        .Numeric("VALORORCAMENTO", 18, 2, true)
        .Integer("CODIGOCONTA")
        .String("DESCRICAO", 100)
        .Key({"CODIGOESCRIT", "CODIGOOBRA", "DATAORCAMENTO"});
});

// Incoming invoices of the incorporation module (the supplier, the entry
// date, the value and the financial account it is accounted through), their
// instalments and the instalments' settlements.
TnTableDeclarer declNotaEntrada([] {
    return TnTableDef("NOTAENTRADA")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGONOTAENT", true)
        .Integer("CODIGOPESSOAFIN", true)
        .Date("DATAENTRADA")
        .Numeric("VALORNOTA", 18, 2)
        .Integer("CODIGOCONTA")
        .String("HISTORICO", 100)
        .Key({"CODIGOESCRIT", "CODIGONOTAENT"});
});

TnTableDeclarer declNotaEntradaParcela([] {
    return TnTableDef("NOTAENTRADAPARCELA")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGONOTAENT", true)
        .SmallInt("CODIGONOTAENTPARCELA", true)
        .SmallInt("SITUACAOPGTOPARC", true).Default("1")
        .Key({"CODIGOESCRIT", "CODIGONOTAENT", "CODIGONOTAENTPARCELA"});
});

TnTableDeclarer declNotaEntradaParcelaBaixa([] {
    TnTableDef t("NOTAENTRADAPARCELABAIXA");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGONOTAENT", true)
        .SmallInt("CODIGONOTAENTPARCELA", true)
        .SmallInt("CODIGONOTAENTPARCELABAIXA", true);
    return Baixa(t, "VALORJUROS")
        .Key({"CODIGOESCRIT", "CODIGONOTAENT", "CODIGONOTAENTPARCELA", "CODIGONOTAENTPARCELABAIXA"});
});

// ---- Settlements made by financial transactions ---------------------------
// The cash line of a financial transaction (CODIGOACERTO, CODIGOCAIXA, its
// account) that settled an item of the sales or incorporation modules, written
// by those modules when they book a settlement through the financial module.
TnTableDef &LinhaCaixa(TnTableDef &t)
{
    return t.SmallInt("CODIGOBAIXA", true)
        .Integer("CODIGOACERTO", true)
        .Integer("CODIGOCAIXA", true)
        .Integer("CODIGOCONTA", true);
}

// Receipts of sale instalments.
TnTableDeclarer declFprAcertoCxVcrParc([] {
    TnTableDef t("FPRACERTOCXVCRPARC");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true);
    return LinhaCaixa(t).Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA", "CODIGOBAIXA", "CODIGOACERTO",
                              "CODIGOCAIXA", "CODIGOCONTA"});
});

// Transfers of sale instalments to an owner.
TnTableDeclarer declFprAcertoCxVcpRep([] {
    TnTableDef t("FPRACERTOCXVCPREP");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOPARCELA", true)
        .Integer("CODIGOPESSOAFIN", true);
    return LinhaCaixa(t).Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOPARCELA", "CODIGOPESSOAFIN", "CODIGOBAIXA",
                              "CODIGOACERTO", "CODIGOCAIXA", "CODIGOCONTA"});
});

// Receipts of sale commissions.
TnTableDeclarer declFprAcertoCxVcr([] {
    TnTableDef t("FPRACERTOCXVCR");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOREC", true);
    return LinhaCaixa(t).Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOREC", "CODIGOBAIXA", "CODIGOACERTO",
                              "CODIGOCAIXA", "CODIGOCONTA"});
});

// Payments of sale commissions.
TnTableDeclarer declFprAcertoCxVcp([] {
    TnTableDef t("FPRACERTOCXVCP");
    t.Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .SmallInt("CODIGOCOMISSAOPAG", true);
    return LinhaCaixa(t).Key({"CODIGOESCRIT", "CODIGOVENDA", "CODIGOCOMISSAOPAG", "CODIGOBAIXA", "CODIGOACERTO",
                              "CODIGOCAIXA", "CODIGOCONTA"});
});

// Payments of instalments of incoming invoices of the incorporation module.
TnTableDeclarer declFprAcertoCxNe([] {
    return TnTableDef("FPRACERTOCXNE")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGONOTAENT", true)
        .SmallInt("CODIGONOTAENTPARCELA", true)
        .SmallInt("CODIGONOTAENTPARCELABAIXA", true)
        .Integer("CODIGOACERTO", true)
        .Integer("CODIGOCAIXA", true)
        .Integer("CODIGOCONTA", true)
        .Key({"CODIGOESCRIT", "CODIGONOTAENT", "CODIGONOTAENTPARCELA", "CODIGONOTAENTPARCELABAIXA", "CODIGOACERTO",
              "CODIGOCAIXA", "CODIGOCONTA"});
});

} // namespace
// clang-format on
