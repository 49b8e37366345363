// The statements' own window: the process window with its grid drawn as a statement reads (a heading row per person
// in bold on light green with its label across the first columns, dates centred and amounts to the right), whole
// rows selected and the columns sharing the grid's width.
#pragma once

#include "framework/ui/FrmProcesso.h"

#include <QStyledItemDelegate>
#include <QVariantMap>

class QTableView;
class TnFprDPConsultaExtrato;

// How a statement cell is drawn. A heading row (no date) is bold on light green, or in the highlight colours when
// it is the selected row of the focused grid; its Data to Débito cells are one cell showing the row's history from
// 12 pixels in, 1 pixel inside its top and bottom, with a 2-pixel margin.
class TnDelegadoExtrato : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    TnDelegadoExtrato(const TnFprDPConsultaExtrato &processo, QTableView &tabela);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // What paint decides for a cell as the grid stands: "negrito" (bool), "fundo" and "texto" (colours as "#rrggbb";
    // "fundo" empty for the view's own), "alinhamento" (Qt::Alignment as an int) and, for a heading's spanning cell,
    // "faixa" (its text) and "retanguloFaixa" (the QRect the text is written in, in the viewport).
    Q_INVOKABLE QVariantMap Aparencia(int linha, int coluna) const;
    // The columns a heading's history is written across: the Data column and how many after it (0 when the grid
    // does not show them side by side).
    QPair<int, int> FaixaCabecalho() const;

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

  private:
    int Coluna(const QString &campo) const;
    bool Faixa(const QModelIndex &index) const; // the spanning cell of a heading row
    static QRect RetanguloTexto(const QRect &celula);

    const TnFprDPConsultaExtrato &FProcesso;
    QTableView &FTabela;
};

class TnFrmConsultaExtrato : public TnFrmPowerParam
{
    Q_OBJECT
  public:
    // `titulo`: the window's caption.
    TnFrmConsultaExtrato(TnDMPowerParam &processo, QWidget *parent, const QString &titulo);

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    // After each reading of the rows and each change of the grid's width: the headings' spans, the columns'
    // widths by their shares of the viewport (the date and the amounts never narrower than what they show; the
    // history takes what is left, so the columns fill the viewport exactly) and the titles' height.
    void Ajustar();

    QTableView *FTabela = nullptr;
    TnDelegadoExtrato *FDelegado = nullptr;
    bool FAjustando = false;
};

class TnFrmConsultaExtratoCliente : public TnFrmConsultaExtrato
{
    Q_OBJECT
  public:
    explicit TnFrmConsultaExtratoCliente(TnDMPowerParam &processo, QWidget *parent = nullptr)
        : TnFrmConsultaExtrato(processo, parent, QStringLiteral("Extrato Cliente"))
    {
    }
};

class TnFrmConsultaExtratoFornecedor : public TnFrmConsultaExtrato
{
    Q_OBJECT
  public:
    explicit TnFrmConsultaExtratoFornecedor(TnDMPowerParam &processo, QWidget *parent = nullptr)
        : TnFrmConsultaExtrato(processo, parent, QStringLiteral("Extrato Fornecedor"))
    {
    }
};
