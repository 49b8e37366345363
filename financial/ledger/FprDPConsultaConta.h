// "Razão de Contas Contábeis": per analytic account a heading line, the balance before the period and every cash
// entry of the period with the running balance in the account's nature; a line of a transaction opens it in the
// work area, and the consultation prints as a report.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Registry.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnActionList;

class TnFprDPConsultaConta : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    QStringList PegarRelatorios() const override { return {QStringLiteral("nFprRRRazaoGrafico")}; }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // An amount as "1.234,56C" above 0, else "1.234,56D".
    static QString FormatarValor(const Decimal &valor);
    // Opens the transaction of grid line `linha` (0-based); false for a line without one.
    Q_INVOKABLE bool AbrirTransacao(int linha);
    // The consultation as a report, shown in the viewer; the document is kept for those who write it to PDF.
    Q_INVOKABLE void ImprimirRelatorio();
    TnDocumentoRelatorio Documento() const;

  private:
    TnDMPosse<TnDMPowerParamGrid> FDMSaldoConta;
    QDate FDataInicial, FDataFinal;
    QString FOrigemDados, FCodigoEscrit, FCodigoConta;
};
