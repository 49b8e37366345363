// The lot consultation of NFS-e system 30 (SP0032): Nfse.Execute with operation 3 asks what became of a lot; the
// answer's NFSE lists the inconsistencies of a refused lot, an IMPORTACAO while the lot is still being imported, or
// one entry per NFS-e issued (SITCOD, COD, RPS, DATA), which are stored on the invoices' RPS complements.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

class TKalvoDPConsultarLoteRPSSP0032 : public TKalvoDPConsultarLoteRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    // The request of the lot for the office's municipal registration.
    static QString MontarRequisicao(const QString &inscricaoMunicipal, int lote);

  private:
    void LerRetorno(const QString &resposta);
};
