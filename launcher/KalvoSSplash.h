// The finance program's splash: its own picture and the suite's other modules.
#pragma once

#include "framework/ui/FrmSplash.h"

class TKalvoSSplash : public TnFrmSplashVarnesk
{
    Q_OBJECT
  public:
    explicit TKalvoSSplash(QWidget *parent = nullptr);
    QStringList GetListaSplashItens() override;
    // Drawn in code: no picture file ships with the program.
    QPixmap ImagemFundo() override;
};
