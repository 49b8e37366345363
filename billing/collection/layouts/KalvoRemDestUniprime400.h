// Uniprime's CNAB 400 remittance (bank 84). Uniprime's return files are not read.
#pragma once

#include "billing/collection/layouts/KalvoRemDestComRecord.h"

class TKalvoRemDestUniprime400 : public TnDestinoRemComRecord
{
  public:
    bool FAceite = false;

  protected:
    void GravarComRecord() override;
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
