// "Bloquear Serviços": the grid of every office service with whether it is blocked for one client.
#pragma once

#include "billing/processes/KalvoDPClienteServicoEscritGrade.h"

class TnActionList;

class TKalvoDPClienteServicoEscrit : public TKalvoDPClienteServicoEscritGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;

    // Enter toggles Não and Sim, S sets Sim and N sets Não (either case).
    Q_INVOKABLE bool nDBGridKeyDown(int key, int shift) override;
    Q_INVOKABLE void nDBGridDblClick() override;

    // The menu of the tool button "Alterar bloqueio do serviço" (Ctrl+Ins).
    Q_INVOKABLE QStringList actAcoesExecute() const;
    Q_INVOKABLE void actMarcarTodasExecuteClick();    // "Inverter Seleção"
    Q_INVOKABLE void actMarcarTodasSimExecuteClick(); // "Marcar todas para Sim"
    Q_INVOKABLE void actMarcarTodasNaoExecuteClick(); // "Marcar todas para Não"

  protected:
    void CriarParametros() override;
    void CriarCamposValor(TnClientDataSet &ds) override;
    QString CampoValor() const override { return QStringLiteral("BLOQUEAR"); }
    QString SelectArmazenados() const override;
    void Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir, const QList<TnAlterar> &alterar) override;

  private:
    // 0 every row to Não, 1 to Sim, -1 inverted.
    void MarcarTodas(int modo);
};
