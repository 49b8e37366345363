// The instalment-withholding viewer: the receivables of one invoice with their withheld CSLL, PIS and COFINS.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QStringList>

class TKalvoDPExibirParcelaNotaFiscal : public TnDMPowerParamGrid
{
    Q_OBJECT
    Q_PROPERTY(QStringList ColunasAusentes READ ColunasAusentes)
  public:
    void DataModuleCreate() override;
    // Fills the grid with the receivables of pCodigoEscrit, pSerieNS and pNumeroNS; writes nothing.
    void Executar() override;

    // Columns of the list that the receivables table does not hold (left out, and told in the message tree).
    const QStringList &ColunasAusentes() const { return FAusentes; }

  private:
    QStringList FAusentes;
};
