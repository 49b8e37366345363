// The AILOS cooperative's CNAB 240 collection (bank 85): the remittance (segments P and Q, and R when a fine is
// asked) and the return.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestCECRED240 : public TKalvoRemDestDireto
{
  public:
    int FContCharConvenio = 8; // agreement digits at the start of the returned nosso-número field

    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    // The movements of a return that settle or charge a title.
    static bool EhOcorrenciaRetornoValida(const QString &codigo);

  protected:
    // The cooperative's own movements 76 and 77 beside the FEBRABAN ones.
    bool MovimentoConhecido(int codigo) const override;
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
