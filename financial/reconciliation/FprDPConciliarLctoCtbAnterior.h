// "Conciliar Lançamentos Contábeis Anteriores": cash entries up to a date, from before the bank reconciliation
// was used, marked as reconciled so that they stop appearing as open.
#pragma once

#include "framework/modules/PowerParam.h"

class TnFprDPConciliarLctoCtbAnterior : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    // The panel, the grid (nClientDataSet(): CodigoEscrit, CodigoCaixa, DataCaixa, TipoMovCaixa, Historico,
    // Valor, Conciliar) and its buttons.
    void DataModuleCreate() override;
    void ValidarDado() override;
    // The open entries (mark 0 or never written) of the selected offices up to the date.
    void Executar() override;
    // Marks the marked rows' entries reconciled, in one transaction; they leave the grid. A failure is reported
    // and keeps every row.
    void actGravarExecute() override;
    void actCancelarExecute() override;

    // "Selecionar" (Ctrl+Enter, double click): flips the row; "Selecionar Todos" (Ctrl+Ins): flips every row.
    Q_INVOKABLE void Selecionar(int linha);
    Q_INVOKABLE void SelecionarTodos();
    int QtdeMarcados() const;

  private:
    void Inverter(int linha);
    int FLinhaAtual = -1;
};
