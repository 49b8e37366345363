// Banco Real's CNAB 240 collection (banks 275 and 356, files of bank 356): the remittance (segments P, Q and R)
// and the return; the file trailer ends the file without a line end.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestREAL240 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // The file names bank 356 for the accounts of either bank.
    bool VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &cedente) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
