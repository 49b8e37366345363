// The office and working-period selection dialog: one editor per field of the framework's selection form.
#pragma once

#include "framework/modules/Selecao.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;

// Shows a TnSelecaoForm. OK writes the texts into the form and asks it to close
// (the selection's FormCloseQuery decides); a refusal keeps the dialog open with
// the reason shown and the focus on the field it names.
class TnFrmSelecao : public QDialog
{
    Q_OBJECT
  public:
    explicit TnFrmSelecao(TnSelecaoForm &form, QWidget *parent = nullptr);

    QLineEdit *Editor(const QString &nome) const; // nullptr for none
    QLineEdit *Editor(int index) const { return FEditores.value(index); }
    QString MensagemRecusa() const;
    // The name of the office typed, beside its code (nullptr without an office field).
    QLabel *NomeEscritorio() const { return FNomeEscritorio; }
    // The offices' list (F2 or F3 in the office field): the one chosen goes into the field.
    void EscolherEscritorio();

    // What the buttons do: answers whether the dialog closed.
    bool Confirmar();
    void Cancelar();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    TnSelecaoForm &FForm;
    QList<QLineEdit *> FEditores;
    QLabel *FRecusa;
    QLineEdit *FEscritorio = nullptr;
    QLabel *FNomeEscritorio = nullptr;
};

// Installs the Qt dialog as the one TnDMSelecao::ShowSelecionar shows.
void nInstalarSelecaoQt();
