// The lot file of system 8.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSDueto.h"

#include "framework/core/Literal.h"

void TKalvoDPGerarArqRPSDueto::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSDueto"));
}

QString TKalvoDPGerarArqRPSDueto::PegarEmailTomador()
{
    return PegarEmailTomadorUnico();
}

void TKalvoDPGerarArqRPSDueto::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), QString());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSDueto);
