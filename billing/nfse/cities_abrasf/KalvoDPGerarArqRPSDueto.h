// The ABRASF 1.0 lot file of NFS-e system 8 (Dueto), handed to the provider's portal by the office: the ABRASF
// writer's lot with no namespace anywhere and the taker's first e-mail address.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

class TKalvoDPGerarArqRPSDueto : public TKalvoDPGerarArqRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString PegarEmailTomador() override;
    void CriarTagRaiz() override;
};
