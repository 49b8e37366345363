// Safra's CNAB 400 collection (bank 422): the remittance and the return.
#pragma once

#include "billing/collection/layouts/KalvoRemDestComRecord.h"

class TKalvoRemDestSAFRA400 : public TnDestinoRemComRecord
{
  public:
    bool FImportarTarifa = false; // the return process sets it; Safra's return carries no fee this reader takes
    bool FAceite = false;

  protected:
    void GravarComRecord() override;
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
