// The check-list panel an editable grid form draws beside its grid (TnListaMarcacaoDef).
#pragma once

#include "framework/modules/FormModel.h"

#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;

// Top to bottom: the caption bar naming its key, the title (bold, centred), the column heading, the check list and
// the totals (a status line, then one row per total, caption on the left and value on the right). Checking an entry
// runs Marcar; a refusal is shown and the entry stays unchecked; the list is read again afterwards either way.
class TnPainelListaMarcacao : public QWidget
{
    Q_OBJECT
  public:
    TnPainelListaMarcacao(const TnListaMarcacaoDef &def, QWidget *parent = nullptr);

    QListWidget *Lista() const { return FLista; }
    QLabel *Titulo() const { return FTitulo; }
    QLabel *Cabecalho() const { return FCabecalho; }
    QLabel *Status() const { return FStatus; }
    // The value label of a total by its caption ("Valor: "); nullptr when none.
    QLabel *Total(const QString &caption) const;
    // Reads the title, heading, entries, state and totals again.
    void Recarregar();
    // Checks (books) the entry as a person's click would; false when it was refused.
    bool Marcar(int linha);
    void Abrir(int linha);

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void AtualizarStatus();

    TnListaMarcacaoDef FDef;
    QLabel *FTitulo, *FCabecalho, *FStatus;
    QListWidget *FLista;
    QWidget *FTotais;
    QList<QPair<QLabel *, QLabel *>> FLinhasTotais;
    bool FCarregando = false;
};

// A caption bar of a panel: bold text on a sunken bevel, 20 pixels high.
QLabel *nBarraCaption(const QString &texto, QWidget *parent);
