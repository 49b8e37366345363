// Mercantil's CNAB 400 collection (bank 389) on the CNAB 400 template.
#pragma once

#include "billing/collection/layouts/KalvoRemDestPadraoCNAB400.h"

class TKalvoRemDestMERCANTIL400 : public TKalvoRemDestCNAB400
{
  protected:
    QString MontarRegistroHeader() override;
    QString MontarRegistroDetalhe() override;
    int PegarCodigoBanco() const override { return 389; }
    void PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
    qint64 PegarNossoNumeroRetorno(TnLeitor &d) override;
    void ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
};
