// Fixed services to variable services: every fixed service of an office still valid on an emission date becomes a
// variable service of that date, its value converted by the currency's quote.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPGerarFixoVariavel : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void npqPowerParamParamEnter(TnpqPowerParam &sender, TnpqParamItem &item);
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    int FJaGravados = 0; // services an earlier run converted for the same date
};
