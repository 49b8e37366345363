// "Detalhamento": one cheque of the clearing, with the new status, the person, the date and the history its change
// is recorded with.
#pragma once

#include "framework/modules/PowerParam.h"

class TnCheque;

class TnFprDPCompensacaoChequeDetalhamento : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    void DataModuleCreate() override;
    // The queued cheque the dialog works on (the clearing's current cheque); before the form.
    void DeterminarCheque(TnCheque &cheque);
    void ValidarDado() override;
    // The cheque takes the new status, person, date and history.
    void Executar() override;

  private:
    TnCheque *FCheque = nullptr;
};
