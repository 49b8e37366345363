// Banco do Nordeste's CNAB 400 collection (bank 4) on the CNAB 400 template.
#pragma once

#include "billing/collection/layouts/KalvoRemDestPadraoCNAB400.h"

class TKalvoRemDestNORDESTE400 : public TKalvoRemDestCNAB400
{
  public:
    // Street type, street and number (or "SN"); the complement has its own field.
    QString PegarEnderecoClienteRemessa() const;

  protected:
    QString MontarRegistroHeader() override;
    QString MontarRegistroDetalhe() override;
    int PegarCodigoBanco() const override { return 4; }
    void PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
    qint64 PegarNossoNumeroRetorno(TnLeitor &d) override;
    void ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
};
