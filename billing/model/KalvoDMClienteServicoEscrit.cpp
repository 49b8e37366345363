// Blocked services: a row means the office service is not billed to the client (entity, browse and table).
#include "billing/model/KalvoDMClienteServicoEscrit.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// Declares the CLIENTESERVICOESCRIT table, whose two columns are also its key, so a pair is either
// present once or absent. An entity and a grid are described over it; both take their fields from
// Campos and refer to each other by class name in CadCons.
TnTableDeclarer gClienteServicoEscrit([] {
    return TnTableDef(L("CLIENTESERVICOESCRIT"))
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Key({L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT")});
});

void Campos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOCLIENTE")).Requerido().Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("CODIGOSERVICOESCRIT")).Requerido().Dicionario(L("CODIGOSERVICOESCRIT"));
}

} // namespace

TnRecursoDM TKalvoDMClienteServicoEscrit::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CLIENTESERVICOESCRIT");
    r.Caption = L("Bloquear Serviços");
    r.CadCons = L("KalvoDCClienteServicoEscrit");
    r.DefAdic.Ordem = L("CodigoCliente, CodigoServicoEscrit");
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), L("Bloquear Serviços"), 30);
    // Menus.last() is the entry that the Menu call just above added, so this line has to stay
    // directly after it.
    r.DefAdic.Menus.last().criarMenu = false;
    Campos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDMClienteServicoEscrit);

TnRecursoDM TKalvoDCClienteServicoEscrit::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CLIENTESERVICOESCRIT");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Bloquear Serviços");
    r.CadCons = L("KalvoDMClienteServicoEscrit");
    r.nLogChanges = false;
    r.Menu({7}, L("01 Cadastros\\20 Clientes\\00 Consultas"), L("Bloquear Serviços"), 15);
    // As in the entity, this changes the entry added last; another Menu call in between would
    // redirect the setting.
    r.DefAdic.Menus.last().criarMenu = false;
    Campos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCClienteServicoEscrit);
