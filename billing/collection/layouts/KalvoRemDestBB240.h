// Banco do Brasil's CNAB 240 collection: the remittance file (segments P, Q and R) and the return file.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBB240 : public TKalvoRemDestDireto
{
  public:
    int FContCharConvenio = 7; // agreement digits at the start of the returned nosso-número field
    bool FImportarTarifa = false;
    int FCarteira = 0;
    int FVariacaoCarteira = 0;

    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
