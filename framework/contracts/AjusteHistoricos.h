// The history adjustment of a stored financial transaction.
#pragma once

#include <QString>

// Implemented by the financial transaction editor ("TnFprDPTransacao"), whose parameters (pCodigoEscrit,
// pCodigoAcerto, pDataOper, pTipoOper) the caller fills first.
class IKalvoAjusteHistoricos
{
  public:
    virtual ~IKalvoAjusteHistoricos();

    // Opens the transaction `acerto`, generates its entries again and/or gives them one complement (`texto`),
    // and saves it; answers whether anything changed.
    virtual bool RecriarContabilizacoes(int acerto, bool regenerar, bool ajustarComplemento, const QString &texto) = 0;
};
