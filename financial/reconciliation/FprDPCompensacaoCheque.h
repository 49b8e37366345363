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
    // "Detalhamento" (F6) on the current cheque: its new status, person, date and history in their dialog.
    Q_INVOKABLE void Detalhamento();
    TnClientDataSet &CdsDetalhe() { return *FCdsDetalhe; }
    TCompensacaoCheque &Compensacao() { return FCompensacao; }

  private:
    // Marks or unmarks a row; false with the reason when refused.
    bool Alternar(int linha, QString *motivo);
    // The cheque of a row queued with the new status `troca` (0: none yet); its identity goes into the row.
    TnCheque &Enfileirar(int linha, int troca);
    // An open transaction editor holding these cheques of the office takes their new status.
    static void AvisarEditorAberto(int codigoEscrit, const QList<int> &cheques);
    int FLinhaCheque = -1;
    void CarregarDetalhes();
    std::unique_ptr<TnClientDataSet> FCdsDetalhe;
    TCompensacaoCheque FCompensacao; // this tab's queue of cheques
};
