// Santander's CNAB 240 collection (banks 8, 33, 351, 353): the remittance file (segments P, Q and R) and the
// return file; the file trailer ends the file without a line end.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestSANTANDER240 : public TKalvoRemDestDireto
{
  public:
    int FDiaCobrancaMulta = 0; // days after the due date from which the fine applies

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // The bank codes a Santander return header may carry.
    static const QStringList &BancosRetorno();

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
