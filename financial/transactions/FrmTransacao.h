// The transaction editor's own window: the process window, the destination rows the editor proposed (ContaSugerida
// 1) written in grey (RGB 81, 81, 81); the selected row of the focused grid keeps the highlight's white.
#pragma once

#include "framework/ui/FrmProcesso.h"

class TnFrmTransacao : public TnFrmPowerParam
{
    Q_OBJECT
  public:
    explicit TnFrmTransacao(TnDMPowerParam &processo, QWidget *parent = nullptr);
};
