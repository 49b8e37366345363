// NFS-e system 136: the ABRASF 1.0 lot rewritten into the vendor's prefixed namespaces ("p" for messages, "p1" for
// types), sent unsigned with the vendor header to an ABRASF 1.0 service ("header" and "parameters" in CDATA). The
// lot consultation (TnConsultadorNfseConam) also serves system 47. In homologation the consultation and the
// cancellation carry the test registration "555".
// Configuration keys: "HostNamespaces" (the vendor's host), "UrlEnvio" (sending and consultation),
// "UrlCancelamento".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteIntersol : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteIntersol : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfseConam : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseIntersol : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
