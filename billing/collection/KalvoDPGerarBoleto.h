// "Gerar Boleto Bancário Pré-Impresso": numbers the office's receivables for one cash account, writes number
// and account back to each title in the run's transaction, and prints the payer data of each title for the
// bank's pre-printed forms (a PDF file, or the report viewer).
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <memory>

class TnActionList;
class TnClientDataSet;

class TKalvoDPGerarBoleto : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPGerarBoleto();
    ~TKalvoDPGerarBoleto() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    TnClientDataSet &cdsInformBoleto() { return *FInformBoleto; }

  private:
    std::unique_ptr<TnClientDataSet> FInformBoleto;
};
