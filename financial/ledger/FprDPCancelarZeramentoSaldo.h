// "Cancelar Zeramento dos Saldos Contábeis": removes the zeroing entries (origin 8) of an office at a base date,
// with the daily balances they moved, so the date can be zeroed again.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPCancelarZeramentoSaldo : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Asks before anything is removed; "Não" ends the run with nothing done.
    void ValidarDado() override;
    void Executar() override;

  private:
    bool FConfirmado = false;
};
