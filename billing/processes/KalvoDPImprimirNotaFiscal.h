// "Imprimir Nota Fiscal": the service invoices of a range laid out for printing (office header, client, items,
// taxes and withholdings, net value, due dates, the tax-transparency text, the NFS-e number and verification
// code), shown in the report viewer or written to a PDF file.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnActionList;
class TKalvoDPDadosImpNotaFiscal;

class TKalvoDPImprimirNotaFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // The document of the last run (empty before one).
    const TnDocumentoRelatorio &Documento() const { return FDocumento; }

  private:
    TnDocumentoRelatorio FDocumento;
};

// The invoices of the print data laid out one per page; `quantidade` receives how many.
TnDocumentoRelatorio KalvoMontarNotasFiscais(TKalvoDPDadosImpNotaFiscal &dados, int *quantidade = nullptr);
