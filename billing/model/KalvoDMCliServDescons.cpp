// Quantities to disregard: a quantity of an office service that is not charged to the client (entity, browse and
// table).
#include "billing/model/KalvoDMCliServDescons.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// Declares the CLISERVDESCONS table and describes it to the framework twice, once as an entity and
// once as a grid. Both descriptions end in the same Campos helper, so they share field labels and
// required marks, and each names the other class in CadCons, as text without the leading T. The
// table key allows one quantity per client and service pair.
TnTableDeclarer gCliServDescons([] {
    return TnTableDef(L("CLISERVDESCONS"))
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Integer(L("QUANTIDADEDESCONSIDERAR"), true)
        .Key({L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT")});
});

// A column added here reaches both Recurso methods, but the table definition and the grid's
// Atributos list name their columns separately and must be extended too.
void Campos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOCLIENTE")).Requerido().Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("CODIGOSERVICOESCRIT")).Requerido().Dicionario(L("CODIGOSERVICOESCRIT"));
    r.Campo(L("QUANTIDADEDESCONSIDERAR")).Label(L("Quantidade Desconsiderar")).Requerido();
}

} // namespace

TnRecursoDM TKalvoDMCliServDescons::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CLISERVDESCONS");
    r.Caption = L("Quantidades Serviços Desconsiderar");
    r.CadCons = L("KalvoDCCliServDescons");
    r.DefAdic.Ordem = L("CODIGOCLIENTE,CODIGOSERVICOESCRIT");
    Campos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDMCliServDescons);

TnRecursoDM TKalvoDCCliServDescons::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CLISERVDESCONS");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Quantidades Serviços Desconsiderar");
    r.CadCons = L("KalvoDMCliServDescons");
    r.nLogChanges = false;
    r.DefAdic.Atributos = L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;QUANTIDADEDESCONSIDERAR");
    r.Indexs = {{L("CODIGOTIPODOCUMENTO"), L("CodigoCliente;CodigoServicoEscrit")}};
    Campos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCCliServDescons);
