// "Consulta de Fluxo de Caixa Previsto": for an office and a period the current accounts with balance and limit,
// the opening position, then per day what is to receive, received, to pay and paid with the running balance
// without and with the accounts' limits; a detail grid shows what makes up the current row; F6 prints.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnActionList;

class TnFprDPConsultaFluxoCaixa : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    QStringList PegarRelatorios() const override { return {QStringLiteral("nFprRRFluxoCaixaPrevisto")}; }
    // Its own window: the day grid takes the height.
    QString GetFormClass() const override { return QStringLiteral("TnFrmConsultaFluxoCaixa"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // The detail grid shows the rows behind day-grid row `linha` (0-based).
    Q_INVOKABLE void MostrarDetalhe(int linha);
    TnClientDataSet &nClientDataSetDet() { return FDet; }
    Q_INVOKABLE void ImprimirRelatorio();
    TnDocumentoRelatorio Documento() const;

  private:
    struct TnDetalhe {
        QDate Vencimento;
        QString Descricao;
        QVariant Receber, Recebido, Pagar, Pago, Limite, SaldoSemLimite, SaldoComLimite;
    };
    TnClientDataSet FDet;
    QList<TnDetalhe> FDetalhes;
    int FCodigoEscrit = 0;
    QDate FDataInicial, FDataFinal;
    QString FCodigoConta, FOrigemLcto;
    Decimal FLimite, FSaldoInicial, FSaldoInicialComLimite, FSaldo, FSaldoLimite;
};
