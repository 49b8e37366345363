// The entity modules of a financial transaction's tables (written by the transaction model; these modules let the
// framework and other classes read them by registered name), of cheque events, account daily totals, statement
// hashes and receivable settlements.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#define KALVO_FPR_ENTIDADE(TClasse)                                                                                    \
    class TClasse : public TnDM<TClasse>                                                                               \
    {                                                                                                                  \
      public:                                                                                                          \
        static TnRecursoDM Recurso();                                                                                  \
    };

KALVO_FPR_ENTIDADE(TnFprDMFprExtrato)
KALVO_FPR_ENTIDADE(TnFprDMChequeDetalhe)
KALVO_FPR_ENTIDADE(TnFprDMFPRCONTASALDO)
KALVO_FPR_ENTIDADE(TnFprDMFprAcerto)
KALVO_FPR_ENTIDADE(TnFprDMFPRACERTOCH)
KALVO_FPR_ENTIDADE(TnFprDMFPRACERTOCP)
KALVO_FPR_ENTIDADE(TnFprDMFPRACERTOCR)
KALVO_FPR_ENTIDADE(TnFprDMFPRACERTOCX)
KALVO_FPR_ENTIDADE(TnFprDMFPRCAIXA)
KALVO_FPR_ENTIDADE(TnFprDMFPRCAIXACUSTO)
KALVO_FPR_ENTIDADE(TnFprDMFprAcertoCxTT)
KALVO_FPR_ENTIDADE(TnFprDMFprAcertoRemessa)
KALVO_FPR_ENTIDADE(TnFprDMFPRACERTOTT)
// A transaction's cash line that settled a sale commission to receive (FPRACERTOCXVCR).
KALVO_FPR_ENTIDADE(TnVenDMFprAcertoCXVCR)

// Settlements of receivable instalments: shown on the receivable, written only by transactions.
class TnFprDMFPRContaReceberBaixa : public TnDM<TnFprDMFPRContaReceberBaixa>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    void DepoisConfigurar(TnFormModel &form) override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetBeforeDelete() override;
};
