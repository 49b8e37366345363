// NFS-e system 35: the ABRASF 1.00 lot in the service's schema namespace with "id" attributes, the CNAE left out
// and, in homologation, the nature codes the test service knows; only the lot is signed. The consultations sign
// the provider element; every call takes one "XML" parameter in CDATA and answers in "return".
// Configuration keys: "NamespaceSchema", "NamespaceServico" (bound to "ser" on the envelopes), "Url".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLotePublica : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLotePublica : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfsePublica : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfsePublica : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
