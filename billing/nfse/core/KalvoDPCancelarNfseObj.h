// The canceller that hands an NFS-e to the cancelling provider of the object model (TnCanceladorNfse), so that the
// invoice cancellation sees a provider system like a classic one.
#pragma once

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"

class TKalvoDPCancelarNfseObj : public TKalvoCancelarNfseAbrasfGenerico
{
  public:
    using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;
    void SetCancelador(std::unique_ptr<TnCanceladorNfse> c) override { FCancelador = std::move(c); }
    TRetornoWS Cancelar(const TNFSeGerada &nfse) override;

  protected:
    void CarregarCfgNfse() override {} // the provider reads its own configuration

  private:
    QString PegarCodigoMunicipioEscrit() const;
    std::unique_ptr<TnCanceladorNfse> FCancelador;
};
