// The lot consultation of NFS-e systems 69 and 98 (Caxias do Sul-RS): one signed pedidoStatusLote inside an
// obterCriticaLote call; the answer lists per RPS either the NFS-e access key or the reasons it was rejected. The
// NFS-e found are stored on the RPS complements; rejections are reported, and both can come in one answer.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRpsRS0096 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    TRetornoWS MontarRetornoWSSituacao(const QString &xmlRetorno) override;
};
