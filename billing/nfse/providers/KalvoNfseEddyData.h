// NFS-e system 154: one RPS per lot as a flat JSON object posted to the integrator; the RPS number stands for the
// NFS-e number, and the verification code kept carries the service code a later cancellation sends back.
// Configuration keys: "Url", "token" (required; put into the request only as it is sent, never into a file).
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteEddyData : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    int PegarQtdeMaximaRps() override { return 1; }
};

class TnTransmitidorLoteEddyData : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnCanceladorNfseEddyData : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
