// NFS-e system 122: the service issues the NFS-e at once from an ABRASF 2 "GerarNfseEnvio" (SOAP 1.2,
// "GerarNfseRequest"), so the answer brings the NFS-e and no protocol is kept. The message is the RPS of the 2.01
// lot without the lot's header, one RPS per call, signed on its declaration.
// Configuration key: "URLEnvio".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteAracajuSE2 : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    // "GerarNfseEnvio" holds one RPS: the bridge makes one call per RPS, so none is left out of an issue.
    int PegarQtdeMaximaRps() override { return 1; }
};

class TnTransmitidorLoteAracajuSE2 : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};
