// "Consulta Negociações": the stored negotiations of an office in a period, with client, value, instalments, first
// and last due date of the new instalments, the new receivable and its account. Read-only; Enter (or a double
// click) on a row opens the negotiation.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPConsultaNegociacao : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    // Opens the negotiation of the row in its own process, shown from its code.
    Q_INVOKABLE void AbrirNegociacao(int linha);
};
