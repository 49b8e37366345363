// Unibanco's CNAB 400 collection (bank 409): the remittance with its protest codes, and the return, whose nosso
// número takes more columns in unregistered collection.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestUNIBANCO400 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    void Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &tipoCobranca,
             const QDate &dataBaixa) override;

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;

  private:
    QString FTipoCobranca;
};
