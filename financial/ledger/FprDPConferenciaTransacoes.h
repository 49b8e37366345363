// "Conferência Transações": the transactions of a period that match the filters, each as a heading, its account
// lines in debit and credit, and its totals; Ctrl+Enter (or a double click) on a heading opens the transaction in
// the work area and F6 prints the list.
#pragma once

#include "framework/finance/ConferenciaTransacoes.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnActionList;

class TnFprDPConferenciaTransacoes : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    QStringList PegarRelatorios() const override { return {QStringLiteral("nFprRRConferenciaTransacoes")}; }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // Opens the transaction of grid row `linha` (0-based) when it is a heading; false otherwise.
    Q_INVOKABLE bool AbrirTransacao(int linha);
    Q_INVOKABLE void ImprimirRelatorio();
    TnDocumentoRelatorio Documento() const;

  private:
    TnConferenciaTransacoes FFiltro;
    std::vector<std::unique_ptr<TTransacao>> FTransacoes;
};
