// NFS-e system 137: the ABRASF 1.0 lot with digit-only service items and lower-case "id" attributes. Every call is
// an operation "<Name>.Execute" of one SOAP 1.1 service whose two parameters, a header and the data, travel as
// escaped text; the answer carries the service's own document as escaped text in "Outputxml".
// Configuration keys: "NamespaceServico" (the service's namespace URI), "UrlEnvio", "UrlConsultaSituacao",
// "UrlConsultaLote", "UrlCancelarNfse".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteManausAM : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteManausAM : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnConsultadorNfseManausAM : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseManausAM : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
