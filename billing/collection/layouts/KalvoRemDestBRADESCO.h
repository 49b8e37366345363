// Bradesco's CNAB 400 collection (bank 237): the remittance of its three forms (own titles, Unicred titles,
// Unicred SC) and the return.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBRADESCO : public TKalvoRemDestDireto
{
  public:
    QString FIdentificacaoOcorrencia = QStringLiteral("01"); // detail 109-110

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    static QString PegarInscrFederalPessoaFin(const QString &codigo);
    static QString PegarDescrCaixaConta(int codigo);

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
