// Differentiated services: the client's own price of an office service, with the price before the last readjustment
// (entity, browse and table).
#include "billing/model/KalvoDMServicoDiferenciado.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

TnTableDeclarer gServicoDiferenciado([] {
    return TnTableDef(L("SERVICODIFERENCIADO"))
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Numeric(L("VALORSERVICODIFEREN"), 18, 6, true)
        .Default(L("0"))
        .Numeric(L("VALORANTERIORDIFEREN"), 18, 6)
        .Default(L("0"))
        .Key({L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT")});
});

void Campos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOCLIENTE")).Requerido().Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("CODIGOSERVICOESCRIT")).Requerido().Dicionario(L("CODIGOSERVICOESCRIT"));
    r.Campo(L("VALORSERVICODIFEREN")).Label(L("Valor")).Requerido().Padrao(L("0")).Formato(L("#,##0.00"));
    TnCampoRecurso &anterior =
        r.Campo(L("VALORANTERIORDIFEREN")).Label(L("Valor anterior")).Padrao(L("0")).Formato(L("#,##0.00"));
    anterior.Definicao.Enabled = false;
}

} // namespace

TnRecursoDM TKalvoDMServicoDiferenciado::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICODIFERENCIADO");
    r.Caption = L("Serviços Diferenciados");
    r.CadCons = L("KalvoDCServicoDiferenciado");
    r.Relatorios = {L("KalvoRRServicoDiferenciado")};
    r.DefAdic.Ordem = L("CODIGOCLIENTE, CODIGOSERVICOESCRIT");
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), L("Serviços Diferenciados"), 31);
    r.DefAdic.Menus.last().criarMenu = false;
    Campos(r);
    return r;
}

void TKalvoDMServicoDiferenciado::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    EdEnabledField(L("VALORANTERIORDIFEREN"), false);
}

KALVO_REGISTER_CLASS(TKalvoDMServicoDiferenciado);

TnRecursoDM TKalvoDCServicoDiferenciado::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICODIFERENCIADO");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Serviços Diferenciados");
    r.CadCons = L("KalvoDMServicoDiferenciado");
    r.nLogChanges = false;
    r.Indexs = {{L("CodigoCliente"), L("CodigoCliente;CodigoServicoEscrit")}};
    r.Menu({7}, L("03 Consultas\\02 Movimentos"), L("Serviços Diferenciados"));
    r.DefAdic.Menus.last().criarMenu = false;
    Campos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoDiferenciado);
