// The cancellation client of NFS-e system 16 (PR0119): operation "CancelamentoNFSE" of the city's service, the
// request as XML content.
#pragma once

#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"

class TWsdlServicoFozIguacuPRCancelarNfse : public TWsdlServicoFozIguacu
{
  public:
    using TWsdlServicoFozIguacu::TWsdlServicoFozIguacu;
    QString Chamar(const QString &xml) override { return ChamarOperacao(3, Url(), xml); }
};
