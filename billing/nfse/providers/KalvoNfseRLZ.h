// NFS-e system 134: one invoice per call in the service's own "nota" document, unsigned, as the string parameter
// of the SOAP-encoded operation gravaNotaXML; the answer carries the NFS-e number at once.
// Configuration keys: "Chave" (required; the office's key at the service, written into the document as it is
// sent, never into the lot file), "Url".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteRLZ : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    int PegarQtdeMaximaRps() override { return 1; }
};

class TnTransmitidorLoteRLZ : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};
