// "Compensação de Cheques": an office's cheques filtered by kind, current status and expected date, marked with
// their new status (cleared, returned, presented again ...) and recorded with their history.
#pragma once

#include "framework/finance/Cheque.h"
#include "framework/modules/PowerParam.h"

class TnFprDPCompensacaoCheque : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    TnFprDPCompensacaoCheque();
    ~TnFprDPCompensacaoCheque() override;
    static void GerarPrincAction(TnActionList &list, int host);
    // The panel, the cheque grid (nClientDataSet()) and the history grid.
    void DataModuleCreate() override;
    void Executar() override;
    void actGravarExecute() override;
    void actCancelarExecute() override;

    // Enter on a cheque: it takes the new status, or gives it back; a cheque already in that status is refused.
    Q_INVOKABLE void Marcar(int linha);
    // "Selecionar todos." (Ctrl+Ins): every row as by Enter; refusals are listed, the others go on.
    Q_INVOKABLE void SelecionarTodos();
    TnClientDataSet &CdsDetalhe() { return *FCdsDetalhe; }
    TCompensacaoCheque &Compensacao() { return FCompensacao; }

  private:
    // Marks or unmarks a row; false with the reason when refused.
    bool Alternar(int linha, QString *motivo);
    void CarregarDetalhes();
    std::unique_ptr<TnClientDataSet> FCdsDetalhe;
    TCompensacaoCheque FCompensacao; // this tab's queue of cheques
};
