// The projected cash flow's own window: the process window with the day grid taking the height it has, so a screen
// of 1024x768 shows a page of days; the detail of the current row below it shows a few rows (it scrolls), and the
// message list shows only while it holds messages.
#pragma once

#include "framework/ui/FrmProcesso.h"

class TnFrmConsultaFluxoCaixa : public TnFrmPowerParam
{
    Q_OBJECT
  public:
    explicit TnFrmConsultaFluxoCaixa(TnDMPowerParam &processo, QWidget *parent = nullptr);

    // The rows of the detail grid in view.
    static constexpr int LinhasDetalhe = 3;
};
