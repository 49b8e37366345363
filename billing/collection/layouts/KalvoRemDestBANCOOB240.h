// Sicoob's CNAB 240 collection (bank 756), layouts "BANCOOB - Padrão 240" and "SICOOB - Padrão 240": the
// remittance (segments P, Q, R and S) and the return, whose titles are found by their document numbers.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBANCOOB240 : public TKalvoRemDestDireto
{
  public:
    int FDiaCobrancaMulta = 0; // days after the due date on which interest and fine start
    int FFormaNegativacao = 0; // layout 29: 2 lists the title with the credit bureaus automatically
    int FNumeroDiasNegativacaoAutomatica = 0;

    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
