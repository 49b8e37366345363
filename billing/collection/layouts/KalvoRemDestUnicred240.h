// Unicred's CNAB 240 collection (banks 91 and 136, files of bank 136): the remittance (segments P, Q and R with
// fixed record numbers and the chosen movement) and the return.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestUnicred240 : public TKalvoRemDestDireto
{
  public:
    QString FIdentificacaoOcorrencia = QStringLiteral("01"); // movement of every segment
    bool FImportarTarifa = false;

    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
