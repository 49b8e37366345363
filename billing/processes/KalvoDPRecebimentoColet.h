// Collective receipt: the receivables of a due-date range that are still open, listed marked to be received, and
// one receipt written per marked receivable, all in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

class TKalvoDPRecebimentoColet : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void actGravarExecute() override;
    void actCancelarExecute() override;

    // Keys on the grid (Qt key code and modifiers): S marks, N unmarks, Enter toggles; true when the process acted.
    Q_INVOKABLE bool nDBGridKeyDown(int key, int shift, const QString &coluna);
    Q_INVOKABLE void nDBGridDblClick() { Marcar(-1); }
    Q_INVOKABLE void actMarcarTodasSimExecuteClick() { MarcarTodas(1); }
    Q_INVOKABLE void actMarcarTodasNaoExecuteClick() { MarcarTodas(0); }
    // 0xBBGGRR of the current row's text: green when its mark was changed and not saved, white when selected.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

    // Writes one receipt per marked row in one transaction; on any refusal nothing is written and the reason,
    // with the receivable, is an error line. Answers whether the receipts were written.
    bool GravarRecebimentos();

  private:
    void Listar();
    void MarcarTodas(int valor);
    void Marcar(int valor); // -1 toggles

    QDate FDataRecebimento;
    QString FObservacao;
    int FContaCaixa = 0;
    int FCaixaPlano = 0;
};
