// The finance program's main menu form: its status bar texts, toolbar buttons and the routing of two dialogs.
#pragma once

#include "framework/ui/FrmMenu.h"

class QMenu;

class TKalvoSMenu : public TnFrmMenuVarnesk
{
    Q_OBJECT
  public:
    explicit TKalvoSMenu(QWidget *parent = nullptr);

    void actShowForm(QObject *sender) override;
    void ConfigurarVisualMenu() override;
    void CriarBtnToolBar() override;
    void FormCreate(QObject *sender) override;
    void nStatusBarResize(QObject *sender) override;

    // The receipts button depends on this module file being beside the program.
    static QString ArquivoHoskel() { return QStringLiteral("libHoskel.so"); }
    // The folder of the running program (tests point it elsewhere).
    virtual QString PastaPrograma() const;

    QMenu *nPopupMenuCh() const { return FPopupMenuCh; }

  private:
    QMenu *FPopupMenuCh;
};
