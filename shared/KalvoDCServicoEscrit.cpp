// Browse of the office services: code, description and kind.
#include "shared/KalvoDCServicoEscrit.h"
#include "framework/core/Literal.h"

#include "shared/GarvetConsulta.h"

// Builds the resource for the list of office services: the shared query helper gives the base, and
// the statement, index, menu entry and three required fields are set on it.
TnRecursoDM TKalvoDCServicoEscrit::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Serviços"), L("KalvoDMServicoEscrit"));
    r.CommandText =
        Garvet::SelectDe(L("SERVICOESCRIT"), {L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"), L("TIPOSERVICO")},
                         L("CodigoServicoEscrit"));
    r.Indexs = {{L("Código / Serviço"), L("DescrServicoEscrit")}};
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Serviços"), 16);
    r.DefAdic.Menus.last().criarMenu = false;
    // The range ends at 9999, well inside the 32767 a SmallInt can hold.
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Código"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .AutoIncrementar()
        .Faixa(1, 9999)
        .ConstraintErrorMessage = L("Código do serviço inválido!");
    r.Campo(L("DESCRSERVICOESCRIT")).Tipagem(TnFieldType::String, 50).Label(L("Descrição")).Requerido();
    // Each entry is a label with its stored value after "=". The default 1 is therefore
    // Faturamento (Normal), while the discount and credit kinds are stored as negatives, -1 and
    // -2.
    r.Campo(L("TIPOSERVICO"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Tipo Serviço"))
        .Requerido()
        .Padrao(L("1"))
        .Combo({L("Faturamento (Normal)=1"), L("Ressarcimento=2"), L("Bonificação/Desconto=-1"),
                L("Troco/Crédito Mês Anterior=-2")});
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoEscrit);
