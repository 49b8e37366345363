// The Joinville lot file (NFS-e system 11 when the office does not send the lot to the web service): the city's
// own "lote" document written as "LOTE_RPS_JOINVILLE_<lot>_<time>.xml"; nothing is signed or sent.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoDPGerarArqRPSSC0137 : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    // The city's lot namespace, declared on the file's root.
    static constexpr const char *kNamespace = "http://nfemws.joinville.sc.gov.br";
};
