// The ABRASF 1.0 lot of NFS-e system 15 (Natal RN): identifiers in the attribute "Id", the root declaring the XML
// Schema namespaces beside the ABRASF one, accents removed from the discrimination, the taker's first e-mail, every
// InfRps and the LoteRps signed; sent through Natal's CDATA envelope. Its lots are consulted by
// TKalvoDPConsultarLoteRpsRN0089.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSRN0089 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarEmailTomador() override;
    void GravarLoteEmArquivo() override;
    QString PegarValorIssStr() override;
    QString PegarDiscriminacao() override;
    QString PegarAliquotaStr() override;
};
