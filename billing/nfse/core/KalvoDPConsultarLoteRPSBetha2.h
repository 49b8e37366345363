// The reader of ABRASF 2.0x lot answers: each NFS-e read by element names, its RPS from the declaration it carries
// (DeclaracaoPrestacaoServico / InfDeclaracaoPrestacaoServico / Rps / IdentificacaoRps). The version-2 lot
// consultation of system 82 reads its answers with it.
#pragma once

#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"

class TConsultadorLoteRPSBetha2 : public TConsultadorLoteRPSPR0094
{
  protected:
    void LerNfse(const TnXmlNode &infNfse, TRetornoWS &r) override;
};
