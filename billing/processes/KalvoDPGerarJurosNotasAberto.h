// Interest on open receivables: per contract client of an office, the sum of the interest of its open receivables,
// shown in a grid where it may be changed and chosen, and written as one variable service per chosen client.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPGerarJurosNotasAberto : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void actGravarExecute() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    // Keys on the grid (Qt key code and modifiers) while `coluna` is selected; true when the process acted.
    Q_INVOKABLE bool nDBGridKeyDown(int key, int shift, const QString &coluna);
    // "Inverter Seleção", "Marcar todas para Sim", "Marcar todas para Não".
    Q_INVOKABLE void actMarcarTodasExecuteClick();
    Q_INVOKABLE void actMarcarTodasSimExecuteClick() { MarcarTodas(1); }
    Q_INVOKABLE void actMarcarTodasNaoExecuteClick() { MarcarTodas(0); }
    // 0xBBGGRR of the current row's text background: green when it will be generated.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

    // Writes the chosen sums; the rows written are unmarked, so saving again charges nothing twice.
    void GerarServicosVariaveis();

  private:
    void MarcarTodas(int valor);
    void Marcar(int valor); // -1 toggles
};
