// The RPS of NFS-e systems 4 and 5 (the IPM provider): one "nfse" document per invoice, written as a file of its
// own in the lot folder and handed to the provider's desktop sender through its exchange folders (see
// KalvoEmissorIpm.h); the answers it leaves within the bounded wait store the NFS-e, and the lot is recorded with
// the protocol "sp" so that the lot consultation reads the answers still missing later. System 5 adds the unit
// elements to each service item. Offices in Rio do Sul (SC) sign each document (id "nota", no "numero", UTF-8);
// in Araquari and São Bento do Sul (SC) the document starts with its "rps".
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"

struct TIpmRPS {
    QString Numero;  // the invoice's NUMERONS
    QString Arquivo; // the RPS file in the lot folder
};
using TIpmRPSArray = QList<TIpmRPS>;

class TKalvoDPGerarArqRPSIpm : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    // The exchange with the desktop sender: copies, bounded wait, answers read, lot recorded.
    void GerarNFSe(const TIpmRPSArray &rps);
    bool EhSaoBentoSulSC() const;

    bool FEhAraquariSC = false;
    bool FEhRioDoSulSC = false;
};
