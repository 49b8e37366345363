// NFS-e system 152: one RPS per call. The ABRASF 2.01 "GerarNfseEnvio", signed on its declaration, travels as a
// string of an RPC call "GerarNfseEnvio" with the municipality's code, and the answer brings the NFS-e; the
// cancellation is a signed ABRASF "CancelarNfseEnvio" the same way. The service answers its XML as escaped text in
// "return". Configuration keys: "Url", "CodigoPrefeitura".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLotePublicSoft : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    int PegarQtdeMaximaRps() override { return 1; }
};

class TnTransmitidorLotePublicSoft : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnCanceladorNfsePublicSoft : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};
