// NFS-e system 36: the ABRASF 2.01 lot sent as a synchronous lot ("RecepcionarLoteRpsSincrono") and the
// cancellation ("CancelarNfse"), each call authenticated by a WS-Security UsernameToken (the configured "CPF" and
// the configuration's web-service password) over HTTPS; nothing is signed. The answer of a send brings the NFS-e.
// Configuration keys: "Url", "CPF".
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

#include <QStringList>

class TnGeradorLoteADM : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteADM : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;
};

class TnCanceladorNfseADM : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};

class TnNfseADMUtils
{
  public:
    // The message of a SOAP fault answer (a hint at the configuration when the service refuses the login); empty
    // when the answer is no fault.
    static QStringList GetErrorsFault(const QString &xml);
};
