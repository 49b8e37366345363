// HSBC's CNAB 240 collection (bank 399): the remittance (segments P, Q and R), whose registered titles carry the
// bank's registered nosso número, and the return; the file trailer ends the file without a line end.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestHSBC240 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
