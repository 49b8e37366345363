// The lot consultation of NFS-e system 41 (João Pessoa PB): the lot asked directly (no situation request), its
// answer read from ListaMensagemRetornoLote or ListaMensagemRetorno, or its ListaNfse stored.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRPSPB0096 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void MontarRetornoConsultaLote(const QString &xml, TRetornoWS &r);
};
