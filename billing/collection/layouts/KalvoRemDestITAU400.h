// Itaú's CNAB 400 collection (bank 341): the remittance, with a fine record after a title when a fine is asked,
// and the return.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestITAU400 : public TKalvoRemDestDireto
{
  public:
    bool FImportarTarifa = false;
    int FDiaCobrancaMulta = 0; // days after the due date from which the fine applies

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // Occurrences that are not payments: entry confirmed, entry refused, write-off.
    static bool IgnorarOcorrencia(const QString &linha);

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
