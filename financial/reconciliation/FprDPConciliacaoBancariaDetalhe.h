// "Incluir Item do Extrato": the cash entry a statement line without one stands for (a fee, interest, a transfer),
// with its office, counterpart account, history and complement; confirming links it to the line.
#pragma once

#include "framework/modules/PowerParam.h"

struct TnCaixaExtrato;
class TnConciliacaoBancaria;

class TnFprDPConciliacaoBancariaDetalhe : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // The reconciliation and the link (holding the one statement line) the entry is made for; before the form.
    void DeterminarExtrato(TnConciliacaoBancaria &conciliacao, TnCaixaExtrato &ligacao);
    void ValidarDado() override;
    // Creates the link's cash item, or changes the one it has (an entry the save makes).
    void Executar() override;

  private:
    TnConciliacaoBancaria *FConciliacao = nullptr;
    TnCaixaExtrato *FCaixaExtrato = nullptr;
};
