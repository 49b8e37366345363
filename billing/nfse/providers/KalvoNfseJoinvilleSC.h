// NFS-e system 11 sending to the web service: an ABRASF 2.0-style lot, version "1.00", in the city's namespace,
// each declaration and the lot signed, sent by SOAP 1.1; consulted later by protocol; the cancellation is signed.
// Configuration keys: "NamespaceProducao" and "NamespaceHomologacao" (the city's namespaces, also the "nfem" prefix
// of the envelopes and the base of the SOAP actions; the homologation one with environment "2"), "Url".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteJoinvilleSC : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteJoinvilleSC : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfseJoinvilleSC : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseJoinvilleSC : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
