// The RPS lot file of NFS-e system 79 (Equiplano): the ABRASF writer's run with the provider's own
// enviarLoteRpsEnvio document, written as UTF-8 with the root prefixed "es", for the office to hand to the
// provider; nothing is sent.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

class TKalvoDPGerarArqRPSEquiplano : public TKalvoDPGerarArqRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    void GravarLoteEmArquivo() override;
    void GerarLote() override;
    void SetarValorTagQtdeRps() override;

    // The total of the current invoice (reimbursements and discounts as the office counts them).
    Decimal FValorTotalNota;
    // The provider's lot namespace and the schema location the root names.
    static constexpr const char *kNamespace = "http://www.equiplano.com.br/esnfs";
    static constexpr const char *kLocalEsquema = "http://www.equiplano.com.br/enfs esRecepcionarLoteRpsEnvio_v01.xsd";
};
