// "Contas a Pagar" query: the payable instalments falling due in a period, with their header, office, supplier and
// expense account, for the chosen offices and suppliers. Read-only.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPConsultaContaPagar : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
};
