// The transaction editor's own window: the process window, the destination rows the editor proposed (ContaSugerida
// 1) written in grey (RGB 81, 81, 81); the selected row of the focused grid keeps the highlight's white. Under the
// destinations a panel of its own, right-aligned, shows the balance in the editor's colours while the totals keep the
// window's. A status strip at the foot shows, for a stored transaction, who altered it last and when (380 pixels
// wide), and the transaction's header (office, operation, date, origin of data).
#pragma once

#include "framework/ui/FrmProcesso.h"

class QLabel;

class TnFrmTransacao : public TnFrmPowerParam
{
    Q_OBJECT
  public:
    explicit TnFrmTransacao(TnDMPowerParam &processo, QWidget *parent = nullptr);

  private:
    void AtualizarSaldo();
    void AtualizarStatus();

    QLabel *FSaldo = nullptr;     // "pnlSaldo"
    QLabel *FAlteracao = nullptr; // "pnlUltimaAlteracao"
    QLabel *FCabecalho = nullptr; // "pnlTransacao"
};
