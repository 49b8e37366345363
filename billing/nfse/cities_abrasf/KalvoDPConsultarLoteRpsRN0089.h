// The lot consultation of NFS-e system 15 (Natal RN): the ABRASF requests and readers through Natal's clients; the
// lot is asked only once the situation says it was processed.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRpsRN0089 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
};
