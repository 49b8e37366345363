// The ABRASF 1.0 lot of NFS-e system 16 (PR0119): written and declared as ISO-8859-1, the ISS rate a fraction with
// four decimals, the signed lot sent unchanged through the city's service; and its lot consultation, the ABRASF one
// through the city's situation and lot services.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPR0119 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void GravarLoteEmArquivo() override;
};

class TKalvoConsultarLoteRPSPR0119 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
};
