// Account links to accounting tables and account restrictions to cost centres.
#include "financial/ledger/FprDMFprContaTabelaCtb.h"
#include "framework/finance/ListaCds.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"

namespace
{
// Describes and guards the links between accounts and accounting tables, and keeps the cost
// centres an account is restricted to. This function builds the description common to the link
// editor and its query grid, and each Recurso then changes only what differs, so a column added
// here reaches both. The editor blocks synthetic accounts twice, by disabling the fields in the
// form and by refusing the row in ValidarDado. The restriction module has no checks of its own and
// notifies its list subject after a post or a delete.
TnRecursoDM RecursoVinculo()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTATABELACTB");
    r.Caption = L("Tabelas Contábeis");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CodigoConta, TipoContaCtb");
    r.Campo(L("CODIGOCONTA")).Label(L("Conta")).Requerido().Oculto();
    r.Campo(L("TIPOCONTACTB")).Label(L("Tipo")).Requerido().Combo({L("Movimentação Financeira=1")});
    r.Campo(L("CODIGOTABELACTB"))
        .Label(L("Tabela Contábil"))
        .Requerido()
        .Lookup(L("nFprDCTabelaCtb"), L("CODIGOTABELACTB"), L("DESCRTABELACTB"));
    r.Menu({7, 51, 53, 54}, QString(), L("Tabelas Contábeis"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

// True only for an account found with type 1. A row without an account, or an account without a
// type, counts as not synthetic, so its fields stay enabled and ValidarDado does not refuse it for
// this reason.
bool ContaSintetica(const TnField *conta, TnDMConexao &con)
{
    if (conta->IsNull())
        return false;
    const QVariant tipo =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"), {conta->AsInteger()}, &con);
    return !tipo.isNull() && tipo.toInt() == 1;
}
} // namespace

TnRecursoDM TnFprDMFprContaTabelaCtb::Recurso()
{
    TnRecursoDM r = RecursoVinculo();
    r.CadCons = L("nFprDCFprContaTabelaCtb");
    return r;
}

// Links of a synthetic account can be seen, not changed.
void TnFprDMFprContaTabelaCtb::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Works only on the call that names no field, and only with a form present: changes of single
    // fields do not repeat the query for the account's type.
    if (sender || !Form())
        return;
    const bool analitica = !ContaSintetica(Campo(L("CODIGOCONTA")), Conexao());
    // The account itself is hidden in this form, so these two are the fields left to lock.
    for (const char *c : {"TIPOCONTACTB", "CODIGOTABELACTB"})
        EdEnabledField(L(c), analitica);
}

void TnFprDMFprContaTabelaCtb::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Repeats the rule of the form, because a row can also be posted without one, and then no
    // field was ever disabled.
    if (ContaSintetica(Campo(L("CODIGOCONTA")), Conexao()))
        throw EnField(L("CODIGOTABELACTB"), L("Somente contas analíticas recebem tabelas contábeis."));
}
KALVO_REGISTER_CLASS(TnFprDMFprContaTabelaCtb);

TnRecursoDM TnFprDCFprContaTabelaCtb::Recurso()
{
    TnRecursoDM r = RecursoVinculo();
    // Overrides the editor's grid type set by RecursoVinculo; the columns and the default order
    // stay shared.
    r.TipoForm = ntfConGrid;
    r.CadCons = L("nFprDMFprContaTabelaCtb");
    r.OrdemCaption = L("Tipo Conta");
    r.nLogChanges = false;
    // The index uses the same two columns as the primary key, so the rows of one account stay
    // together, ordered by kind of link.
    r.Indexs = {{L("Tipo Conta"), L("CodigoConta;TipoContaCtb")}};
    return r;
}
KALVO_REGISTER_CLASS(TnFprDCFprContaTabelaCtb);

TnRecursoDM TnFprDMFPRCONTARATEIORESTR::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARATEIORESTR");
    r.Caption = L("Restrição de Contas");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOCONTA, CODIGOCENTROCUSTO");
    r.Campo(L("CODIGOCONTA")).Label(L("Conta")).Requerido().Oculto();
    r.Campo(L("CODIGOCENTROCUSTO"))
        .Label(L("Centro de Custo"))
        .Requerido()
        .Lookup(L("nFprDCFprCentroCusto"), L("CODIGOCENTROCUSTO"), L("DESCRCENTROCUSTO"));
    r.Menu({7, 51, 53, 54}, L("01 Cadastros\\30 Contas / Centro de Custos"), L("Restrição de Contas"), 99);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
void TnFprDMFPRCONTARATEIORESTR::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // Restrictions have their own subject, so listeners to the splits or to the list of accounts
    // are not notified by this change.
    nFprNotificarListaCds<TnSujeitoContaRateioRest>();
}

void TnFprDMFPRCONTARATEIORESTR::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoContaRateioRest>();
}

KALVO_REGISTER_CLASS(TnFprDMFPRCONTARATEIORESTR);
