// Sicredi's CNAB 400 collection (bank 748): the remittance, with the negative-listing options, and the return,
// whose cash account is the one of the beneficiary code in its header.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestSICREDI400 : public TKalvoRemDestDireto
{
  public:
    bool FImportarTarifa = false;
    int FNumeroDiasNegativacaoAutomatica = 0;
    int FFormaNegativacao = 0; // 0 not included, 1 do not list automatically, 2 list automatically

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // The account found for the header's beneficiary code, for every line of the file.
    bool VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &cedente) override;

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;

  private:
    int FContaArquivo = 0;
};
