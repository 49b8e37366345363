// NFS-e system 76: the ABRASF 2.01 lot in the provider's own namespace, sent signed in CDATA with the ABRASF 2.01
// header; the consultation asks for the lot's situation and, once processed, for the NFS-e of each RPS; the
// cancellation is a signed ABRASF request.
//
// Configuration keys: "Url" (the service), "HostNamespaces" (the host of the provider's namespaces: the schema is
// host + "/nfse.xsd", the service host + "/NFSeWS"), optionally "UrlSite" / "UrlSiteHomologacao" (the portal whose
// "/Login" page the consultation names for a lot processed with errors; default: the namespaces' host).
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteAbase : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteAbase : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfseAbase : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseAbase : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
