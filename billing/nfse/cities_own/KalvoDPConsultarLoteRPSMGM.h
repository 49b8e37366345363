// The lot consultation of NFS-e system 97 (MGM): the provider's ConsultaNfe answers a link to the NFS-e page on its
// site; the page is downloaded into the destination folder and its number, control number, issue date and status
// are read from its HTML and stored on the invoice's RPS complement. The consult requests go with the layout's own
// credentials, settings of the installation (never the office's).
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

class TKalvoDPConsultarLoteRPSMGM : public TKalvoDPConsultarLoteRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;

  private:
    QString ChamarConsultaNfe();
    void LerRetornoConsulta(const QString &resposta, TRetornoWS &r);
};
