// NFS-e system 66 (RS0326): the Belo Horizonte MG lot (GerarNfseEnvio in blocks, every RPS and the lot signed, the
// city's GerarNfse operation, TKalvoDPConsultarLoteRPSMG0066 for the lot) with the taker's registration for every
// client and the RPS it replaces named in RpsSubstituido.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSMG0066.h"

class TKalvoDPGerarArqRPSRS0326 : public TKalvoDPGerarArqRPSMG0066
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void CriarTagsLoteRps() override;
    QString PegarConteudoArqXMLLote() override;
};
