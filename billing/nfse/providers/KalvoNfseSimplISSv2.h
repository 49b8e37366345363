// NFS-e system 148: one RPS per call, issued at once. The ABRASF 2.01 "GerarNfseEnvio" is written with the element
// prefixes of the service's schema ("sis" root, "nfse" elements), wrapped in the "GerarNfse" envelope that declares
// them, signed on its declaration where it stands; the cancellation is a signed ABRASF request.
// Configuration keys: "NamespaceServico" (the "sis" namespace, path "/Sistema.Ws.Nfse"), "UrlServico" (the
// service's address for issuing), "URLCancelamento".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorSimplISSv2 : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    int PegarQtdeMaximaRps() override { return 1; }
};

class TnTransmitidorSimplISSv2 : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnCanceladorSimplISSV2 : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
