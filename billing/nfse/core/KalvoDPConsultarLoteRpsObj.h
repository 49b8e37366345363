// The lot consultation of the object-model providers: the classic consultation flow (menu, automatic consultation
// after sending) runs the provider's TnConsultadorNfse, stores the NFS-e it reports on the invoices' RPS
// complements, reports errors, status and links, and writes the answer to a file.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"

#include <memory>

class TKalvoDPConsultarLoteRpsObj : public TKalvoDPConsultarLoteRPS, public IKalvoPonteConsultaLote
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void SetConsultador(std::unique_ptr<TnConsultadorNfse> consultador) override
    {
        FConsultador = std::move(consultador);
    }
    TnConsultadorNfse *Consultador() const { return FConsultador.get(); }
    void Consultar() override;
    // Writes the answer's XML and answers the file's name.
    QString GravarArquivoRetornoConsulta(const TnConsultadorNfseResponse &resposta);

  private:
    std::unique_ptr<TnConsultadorNfse> FConsultador;
};
