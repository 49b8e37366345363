// "Cancelar Reajustes de Serviços Fixos": undoes the last readjustment of each fixed service made in a date range,
// from the readjustment history.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPCancelaReajusteServFixo : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
};
