// "Gerar Impostos NF Importadas": writes the tax lines (SERVICONOTAIMPOSTO) of imported service invoices that have
// none, from the bases and values of the invoice header and the tax codes of the office's configuration; makes sure
// an ISS tax exists and fills the ISS code of the configurations that lack it. All in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPGerarImpostoNFImportadas : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    void Gerar();
    int FJaGravados = 0; // invoices whose tax lines an earlier run made
};
