// NFS-e system 40: every RPS goes as one JSON request to the NFS-e integration REST service, which issues it with
// the city and answers with its protocol; each accepted RPS is recorded as a lot of its own (the run's lot number,
// then the following ones). The consultation asks for one RPS, the cancellation for one NFS-e.
// The service's base address is the installation setting "nfse/sigissUrlBase"; the credentials are the office's
// NFS-e configuration (web-service password, certificate and its password), never written to a log.
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TCfgNfse;

class TnGeradorLoteSIGISS : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    // The access token of the service (empty when the answer is not JSON: the next request then fails there).
    QString PegarToken(const TCfgNfse *cfg, const QString &pastaLog);
};

class TnConsultadorNfseSIGISS : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;

  private:
    TnGeradorLoteSIGISS FGeradorLote;
};

class TnCanceladorNfseSIGISS : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;

  private:
    TnGeradorLoteSIGISS FGeradorLote;
};
