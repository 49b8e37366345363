// Caixa's SIGCB CNAB 400 return: Caixa's 400 return with the longer nosso número of the SIGCB titles.
#pragma once

#include "billing/collection/layouts/KalvoRemDestCEF400.h"

class TKalvoRemDestCEFSIGCB400 : public TKalvoRemDestCEF400
{
  public:
    qint64 PegarNossoNumeroRetorno(const QString &linha) const override;
};
