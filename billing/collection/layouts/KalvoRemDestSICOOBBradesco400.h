// Sicoob titles collected through Bradesco: the CNAB 400 files carry Sicoob's bank code (756), the cash
// account that receives them is a Bradesco (237) account.
#pragma once

#include "billing/collection/layouts/KalvoRemDestPadraoCNAB400.h"

class TKalvoRemDestSICOOBBradesco400 : public TKalvoRemDestCNAB400
{
  public:
    // The 11-digit number of the file: emission year (2), prefix (3) and the title's number (6).
    QString NossoNumeroArquivo() const;

  protected:
    QString MontarRegistroHeader() override;
    QString MontarRegistroDetalhe() override;
    int PegarCodigoBanco() const override { return 756; }
    int PegarCodigoBancoConta() const override { return 237; }
    void LerHeaderRetorno(TnLeitor &h, TnPagamentoRetorno &p) override;
    void PegarContaRetorno(TnLeitor &, TnPagamentoRetorno &) override {} // the header's serve every line
    qint64 PegarNossoNumeroRetorno(TnLeitor &d) override;
    void ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
};
