// Replication of a single-instalment payable (a monthly bill) into one new payable per month of a period.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

class TnFprDPReplicarContaPagar : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;

    // The date with `d`'s day in the month `meses` after its month, or that month's last day.
    static QDate DeslocarMes(const QDate &d, int meses);
    // Whole months from the month of `inicio` to the month of `fim`.
    static int MesesEntre(const QDate &inicio, const QDate &fim);
    static constexpr int kMaximoPeriodos = 12;
};
