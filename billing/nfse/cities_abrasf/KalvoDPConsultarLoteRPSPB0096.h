// The lot consultation of NFS-e system 41 (João Pessoa PB): the lot asked directly (no situation request), its
// answer read from ListaMensagemRetornoLote or ListaMensagemRetorno, or its ListaNfse stored.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"

class TKalvoDPConsultarLoteRPSPB0096 : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;
};
