// Sicoob's 240-position collection: the remittance "SICOOB - Padrão 240 - PR" (one batch, no file header or
// trailer: segments P and Q per title) and the standard CNAB 240 return, also when it comes through Banco do
// Brasil as correspondent.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestSICOOB240 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
    // The banks a return header may carry.
    virtual QStringList BancosRetorno() const { return {QStringLiteral("756")}; }
};

class TKalvoRemDestSICOOBBB240 : public TKalvoRemDestSICOOB240
{
  protected:
    QStringList BancosRetorno() const override { return {QStringLiteral("756"), QStringLiteral("001")}; }
};
