// Billing receipts booked as transactions of the financial module.
#pragma once

#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/core/Registry.h"

#include <memory>

class TTransacao;

// A receipt becomes a receipt transaction of kind 7: its origin is the receivable (a title line, or the value's
// chart account when the receipt names one) with its interest, fine and discount; its destination the cash
// account's chart account for the money received.
class TKalvoIntegracaoFprRecebCR : public TnComponent, public IKalvoIntegracaoRecebimentoCR
{
    Q_OBJECT
  public:
    TKalvoIntegracaoFprRecebCR();
    ~TKalvoIntegracaoFprRecebCR() override;
    void Importar(const TnRecebimentoCR &recebimento) override;
    int SalvarTransacao() override;
    void DeletarTransacao(int codigoEscrit, int codigoAcerto) override;
    int TransacaoDoRecebimento(int codigoEscrit, const QString &numeroDctoCR, int seqCR) const override;

  private:
    std::unique_ptr<TTransacao> FTransacao;
    TnRecebimentoCR FRecebimento;
};
