// Banco do Brasil's 250-position remittance: the header, per title the message records with the services of its
// invoice, the taxes withheld and the payer message, then the title record, and the trailer. Its return is read
// with the 240 layout.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBB250 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
