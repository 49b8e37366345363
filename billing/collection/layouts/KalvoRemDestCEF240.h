// Caixa's CNAB 240 collection in its two variants (SICOB, and SIGCB when Sigcb is set): the remittance file
// (segments P, Q and R) and the return file, whose header tells the variant.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestCEF240 : public TKalvoRemDestDireto
{
  public:
    bool FImportarTarifa = false;

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // By bank, agency and account; else by the beneficiary code the file carries.
    bool VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &cedente) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
