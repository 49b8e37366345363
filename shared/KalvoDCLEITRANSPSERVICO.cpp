// Browse of the IBPT service codes.
#include "shared/KalvoDCLEITRANSPSERVICO.h"
#include "framework/core/Literal.h"

#include "shared/GarvetConsulta.h"

// Starts from the shared query resource and adds a statement over LEITRANSPSERVICO, its index, a
// menu entry and the three required fields.
TnRecursoDM TKalvoDCLEITRANSPSERVICO::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Índices (%) IBPT-Lei Transparência"), L("KalvoDMLEITRANSPSERVICO"));
    // The columns here and the fields below go together: a column added to one needs its
    // counterpart in the other. CODIGOSERVICOIBPT must stay among them, as it is also the index
    // and the key.
    r.CommandText =
        Garvet::SelectDe(L("LEITRANSPSERVICO"), {L("CODIGOSERVICOIBPT"), L("DESCRSERVICOIBPT"), L("TIPOSERVICOIBPT")},
                         L("CODIGOSERVICOIBPT"));
    r.Indexs = {{L("Serviço IBPT"), L("CODIGOSERVICOIBPT")}};
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Índices (%) IBPT-Lei Transparência"), 10);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOSERVICOIBPT"))
        .Tipagem(TnFieldType::Integer)
        .Label(L("Serviço IBPT"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOIBPT"));
    r.Campo(L("DESCRSERVICOIBPT")).Tipagem(TnFieldType::String, 500).Label(L("Descrição")).Requerido();
    r.Campo(L("TIPOSERVICOIBPT"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Tipo"))
        .Requerido()
        .Dicionario(L("TIPOSERVICOIBPT"));
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCLEITRANSPSERVICO);
