// The dialogs service of the desktop program: Qt message boxes and a list chooser.
#pragma once

#include "framework/core/Dialogs.h"

class QWidget;

class TnQtDialogs : public TnDialogService
{
  public:
    bool Interactive() const override { return true; }
    int MessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons) override;
    void ShowMessage(const QString &text) override;
    bool InputQueryListBox(const QString &caption, const QStringList &list, int &chosen) override;
    bool InputQuery(const QString &caption, QString &value) override;
    bool InputQueryTitulo(const QString &titulo, const QString &caption, QString &value) override;
    bool InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota, int largura,
                          int altura) override;

    // The boxes are built here so tests can look at them without showing them.
    static QWidget *CriarMensagem(const QString &text, TnMsgDlgType kind, const QStringList &buttons);
    // A tool window with one line editor per field (named "edtCampo<n>"), the note below and OK/Cancelar; OK is
    // refused while a number field holds no number of its decimals.
    static class QDialog *CriarCampos(const QString &caption, const QList<TnCampoDialogo> &campos, const QString &nota,
                                      int largura, int altura);
};

// Installs the Qt service (the program does this when it has a display).
void nInstalarDialogosQt();

// Qt's own dialogs and buttons (file chooser, "Cancel", context menus) in Brazilian Portuguese, from the Qt
// translations of the system (Debian qt6-translations-l10n). Answers whether they were found; once per program.
bool nCarregarTraducoesQt();
