// The lot generator of system 66.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSRS0326.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

using nAbrasf2::Campo;
using nAbrasf2::Texto;

void TKalvoDPGerarArqRPSRS0326::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0326"));
}

void TKalvoDPGerarArqRPSRS0326::CriarTagsLoteRps()
{
    // The RPS is always identified by its own invoice number, so the city's NFS-e comes back to this invoice; a
    // substituting RPS names the stored one it replaces.
    TKalvoDPGerarArqRPSMG0066::CriarTagsLoteRps();
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    if (Campo(co, "RPSSUBSTITUIDO") != L("1"))
        return;
    const QString tipo = Campo(co, "TIPORPSSUBSTITUIDO").left(1);
    TnXmlNode s = FNodeInfRps.Filho(L("RpsSubstituido"));
    Texto(s, "Numero", Campo(co, "NUMERORPSSUBSTITUIDO"));
    Texto(s, "Serie", Campo(co, "SERIERPSSUBSTITUIDO"));
    Texto(s, "Tipo", tipo.isEmpty() ? L("1") : tipo);
}

QString TKalvoDPGerarArqRPSRS0326::PegarConteudoArqXMLLote()
{
    return L("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
           nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSMG0066::PegarConteudoArqXMLLote());
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0326);
