// "Gerar Boleto Bancário Gráfico": numbers the office's open receivables for one cash account, builds each
// one's bar code and digitable line, writes number, account and bar code back to the title in the run's
// transaction, and prints the boletos (a PDF file, or the report viewer).
#pragma once

#include "framework/contracts/BoletoGrafico.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <memory>

class TnActionList;
class TnClientDataSet;

class TKalvoDPGerarBoletoGrafico : public TnDMPowerParam, public IKalvoBoletoGrafico
{
    Q_OBJECT
  public:
    TKalvoDPGerarBoletoGrafico();
    ~TKalvoDPGerarBoletoGrafico() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The boletos of the last run, one row per title.
    TnClientDataSet &cdsInformBoleto() { return *FInformBoleto; }
    const TnDocumentoRelatorio &Documento() const { return FDocumento; }
    // The boletos of cdsInformBoleto as a printable document.
    TnDocumentoRelatorio MontarDocumento() const;
    // Boletos of other titles (the financial receivables'), in the same layout.
    TnDocumentoRelatorio MontarBoletos(const QList<TnBoletoImpresso> &boletos, const QStringList &instrucoes) override;

  private:
    void CriarInformBoleto();
    std::unique_ptr<TnClientDataSet> FInformBoleto;
    TnDocumentoRelatorio FDocumento;
    QStringList FInstrucoes; // the account's fine and interest, as the boleto's instructions print them
};
