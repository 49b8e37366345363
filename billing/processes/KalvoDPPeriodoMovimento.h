// The working-period process: the period chosen within the office's billing limits, written to the selection and the
// global values.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPPeriodoMovimento : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // Writes the period into the selection's date pairs, the active period date and the
    // global values, and tells the open modules filtered by the period to reread.
    static void PublicarPeriodo(const QDate &inicio, const QDate &fim);
};
