// "Gerar Recibo das Contas Recebidas": the receipts of an office in a receipt-date range, optionally of some
// documents, with the receivable's value and the client's name, for the receipt report.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

class TnActionList;
class TKalvoRRReciboDuplicata;

class TKalvoDPGerarReciboDuplicata : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPGerarReciboDuplicata();
    ~TKalvoDPGerarReciboDuplicata() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // The condition on CRA.NUMERODCTOCR for the documents of pNumeroDcto (separated by ";", each bound as typed,
    // blanks around it dropped), its values appended to `params`; empty when no document is given.
    QString GerarNumeroDcto(QVariantList &params) const;

    // The selection of the last run.
    TnClientDataSet &nSQLReciboDuplicata() { return *FRecibos; }
    // The report that runs the selection (nullptr: none): it shows the run's two steps and may cancel it.
    void SetRelatorio(TKalvoRRReciboDuplicata *relatorio) { FRelatorio = relatorio; }

  private:
    void Passo();

    std::unique_ptr<TnClientDataSet> FRecibos;
    TKalvoRRReciboDuplicata *FRelatorio = nullptr;
    int FPasso = 0;
};
