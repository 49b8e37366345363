// The GovDigital emission file: the ABRASF writer's run, but a document of its own (root GovDigital, one nf-e per
// invoice) written in ISO-8859-1 for the office to hand to the provider. No system number leads the factory here
// (system 17 is GovDigital's web service): it runs through its own menu action.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

class TKalvoDPGerarArqRPSGovDigital : public TKalvoDPGerarArqRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    void SetarValorTagQtdeRps() override;
    void GravarLoteEmArquivo() override;
};
