// NFS-e system 153: the ABRASF 1.0 lot in the service's namespace. Sent, the unsigned lot goes inside the SOAP body
// and is signed there; generated only (the front end's choice), the lot file itself is signed. The consultation
// asks for the lot by protocol; the cancellation is signed.
// Configuration keys: "NamespaceProducao" and "NamespaceHomologacao" (the service bases, which are also the
// namespaces and the prefix of the SOAP actions), "UrlEnvio", "UrlConsultaLote", "UrlCancelarNfse".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteTinus : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteTinus : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfseTinus : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseTinus : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
