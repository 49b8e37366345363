// The process that sets, per office, the billing-date limits of users without the billing right.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPDefLctoUsu : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
};
