// NFS-e system 13 (Curitiba PR): the ABRASF 1.0 lot of the city (its own lot namespace and schema location, each
// RPS identified "rps" and its place, the service item without its first dot, a registration of at most fifteen
// digits), written as UTF-8; for sending, the lot goes into the service's RecepcionarLoteRps inside the SOAP
// envelope, every InfRps and the LoteRps are signed there with the namespaces of the envelope in scope, and the
// family's sender posts it to the address "Url". Its lots are consulted by the core's Curitiba consultation.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPR0094 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    QString PegarCodigoMunicipalValidar() override;
    void GravarLoteEmArquivo() override;
    void GerarNFSe() override;
    // The signed request: the envelope around RecepcionarLoteRps holding the lot, every InfRps and the LoteRps
    // signed in place.
    QString AssinarLoteRps(const QString &lote, const QString &certificado);
};
