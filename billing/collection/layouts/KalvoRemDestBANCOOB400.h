// Sicoob's CNAB 400 collection (bank 756), layouts "BANCOOB - Padrão 400" and "SICOOB - Padrão 400": the
// remittance and the return, read in the column set its header chooses.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBANCOOB400 : public TKalvoRemDestDireto
{
  public:
    QString FIdentificacaoOcorrencia = QStringLiteral("01"); // sent for every title

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // Occurrences that are not payments: protest and its withdrawal.
    static bool IgnorarOcorrencia(const QString &codigo);

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
