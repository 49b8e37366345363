// The instalment-withholding viewer: the receivables of one invoice with their withheld CSLL, PIS and COFINS.
#pragma once

#include "framework/modules/PowerParam.h"

#include "framework/core/Decimal.h"

#include <QStringList>

class TnActionList;

class TKalvoDPExibirParcelaNotaFiscal : public TnDMPowerParamGrid
{
    Q_OBJECT
    Q_PROPERTY(QStringList ColunasAusentes READ ColunasAusentes)
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Its own window class: "TKalvoFPExibirParcelaNotaFiscal".
    QString GetFormClass() const override;
    // Fills the grid with the receivables of pCodigoEscrit, pSerieNS and pNumeroNS; writes nothing.
    void Executar() override;

    // Columns of the list that the receivables table does not hold (left out, and told in the message tree).
    const QStringList &ColunasAusentes() const { return FAusentes; }
    // The grid's footer: the sums of the instalments' values and of their withheld CSLL, PIS and COFINS.
    struct TnTotais {
        Decimal Valor, Csll, Pis, Cofins;
    };
    const TnTotais &Totais() const { return FTotais; }

  private:
    QStringList FAusentes;
    TnTotais FTotais;
};
