// "Importar Plano Específico para Plano Despesa / Receita": fills an empty revenue/expense plan (FPRCONTA) from one
// company's specific chart (PLANOESPEC), whole or limited to some first-level groups, in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPImportarPlanoEspec : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    int ContasImportadas() const { return FImportadas; }

  private:
    int FImportadas = 0;
};
