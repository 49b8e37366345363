/*
 * Gives the statement its own window, with heading rows drawn as a bold green band and columns
 * that fill the grid's width. The window finds the grid, installs the delegate and runs Ajustar
 * when the viewport is resized or the grid asks for it. Ajustar sets the table spans from the
 * delegate's FaixaCabecalho, and the delegate later reads those spans back to decide where to draw
 * a band. Both ask the process's LinhaCabecalho which rows are headings.
 */
#include "receivables/statements/FrmConsultaExtrato.h"

#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/GradeProcesso.h"
#include "receivables/statements/FprDPConsultaExtrato.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScopeGuard>
#include <QTableView>

namespace
{
// The same green as the 0xC0DCC0 that the process gives the grid in CorLinha; change them
// together.
const QColor kVerdeCabecalho(0xC0, 0xDC, 0xC0);
constexpr int kInicioFaixa = 12; // where a heading's history starts, from the Data column's left edge
constexpr int kMargemFaixa = 2;
} // namespace

// ---- TnDelegadoExtrato

TnDelegadoExtrato::TnDelegadoExtrato(const TnFprDPConsultaExtrato &processo, QTableView &tabela)
    : QStyledItemDelegate(&tabela), FProcesso(processo), FTabela(tabela)
{
}

// Gives -1 when the model is of another type or absent; no valid index has that column, so the
// comparisons in the delegate simply fail.
int TnDelegadoExtrato::Coluna(const QString &campo) const
{
    const auto *m = qobject_cast<const TnModeloDataSet *>(FTabela.model());
    return m ? m->ColunaDoCampo(campo) : -1;
}

// Returns the first column and the number of columns to span. The four fields must be neighbours
// in this order: at columns 3 to 6 the result is {3, 4}, but with another column between them the
// count is 0 and Ajustar sets no span.
QPair<int, int> TnDelegadoExtrato::FaixaCabecalho() const
{
    const int data = Coluna(L("DATA"));
    if (data < 0)
        return {-1, 0};
    int n = 0;
    for (const char *campo : {"DATA", "HISTORICO", "DOCUMENTO", "DEBITO"})
        if (Coluna(L(campo)) != data + n++)
            return {data, 0};
    return {data, n};
}

// Reads the span actually set in the table, so a heading is drawn as a band only after Ajustar has
// run over its row.
bool TnDelegadoExtrato::Faixa(const QModelIndex &index) const
{
    return index.column() == Coluna(L("DATA")) && FTabela.columnSpan(index.row(), index.column()) > 1;
}

// Shared by paint and Aparencia, so the rectangle reported is the one drawn in. A cell 200 wide
// and 20 high at 0,0 gives text from x = 14, 184 wide and 18 high.
QRect TnDelegadoExtrato::RetanguloTexto(const QRect &celula)
{
    return QRect(celula.left() + kInicioFaixa, celula.top() + 1, celula.width() - kInicioFaixa, celula.height() - 2)
        .adjusted(kMargemFaixa, 0, -kMargemFaixa, 0);
}

// Runs for ordinary cells too, because the base paint calls it. The selection state has to be
// settled before the background, since the green is set only on a heading that is not shown as
// selected.
void TnDelegadoExtrato::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int coluna = index.column();
    if (coluna == Coluna(L("DATA")))
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    else if (coluna == Coluna(L("DEBITO")) || coluna == Coluna(L("CREDITO")) || coluna == Coluna(L("SALDO")))
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (!FProcesso.LinhaCabecalho(index.row()))
        return;
    option->font.setBold(true);
    // Bold text is wider, so the metrics must follow the font or the text would be measured with
    // the old one.
    option->fontMetrics = QFontMetrics(option->font);
    // A heading shows the highlight only while the grid has the focus; otherwise its green.
    if (!FTabela.hasFocus())
        option->state &= ~QStyle::State_Selected;
    if (!(option->state & QStyle::State_Selected))
        option->backgroundBrush = kVerdeCabecalho;
}

void TnDelegadoExtrato::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!FProcesso.LinhaCabecalho(index.row()) || !Faixa(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The band belongs to the DATA cell, whose own text is empty in a heading. The style draws
    // just background and selection here, and the history is fetched from its own column and drawn
    // over them, since the span covers that cell.
    opt.text.clear();
    const QWidget *w = opt.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    const QRect r = RetanguloTexto(opt.rect);
    const QString texto = index.siblingAtColumn(Coluna(L("HISTORICO"))).data(Qt::DisplayRole).toString();
    painter->save();
    painter->setFont(opt.font);
    const bool selecionada = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(QPalette::Active, selecionada ? QPalette::HighlightedText : QPalette::Text));
    // Keeps the text inside the band; save and restore stop the clip, font and pen from reaching
    // the next cells.
    painter->setClipRect(opt.rect);
    painter->drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                      QFontMetrics(opt.font).elidedText(texto, Qt::ElideRight, r.width()));
    painter->restore();
}

// Describes how a cell would be painted without painting it, by building the option as the view
// does and passing it through initStyleOption. An invalid cell gives an empty map.
QVariantMap TnDelegadoExtrato::Aparencia(int linha, int coluna) const
{
    QVariantMap out;
    const QModelIndex index = FTabela.model() ? FTabela.model()->index(linha, coluna) : QModelIndex();
    if (!index.isValid())
        return out;
    QStyleOptionViewItem opt;
    opt.initFrom(&FTabela);
    opt.widget = &FTabela;
    opt.font = FTabela.font();
    opt.rect = FTabela.visualRect(index);
    opt.state &= ~QStyle::State_Selected;
    if (FTabela.selectionModel() && FTabela.selectionModel()->isSelected(index))
        opt.state |= QStyle::State_Selected;
    initStyleOption(&opt, index);
    // Read again after initStyleOption, which removes the selection from a heading while the table
    // has no focus.
    const bool selecionada = opt.state & QStyle::State_Selected;
    out[L("negrito")] = opt.font.bold();
    out[L("alinhamento")] = int(opt.displayAlignment);
    out[L("fundo")] = selecionada ? opt.palette.color(QPalette::Active, QPalette::Highlight).name()
                      : opt.backgroundBrush.style() != Qt::NoBrush ? opt.backgroundBrush.color().name()
                                                                   : QString();
    out[L("texto")] =
        opt.palette.color(QPalette::Active, selecionada ? QPalette::HighlightedText : QPalette::Text).name();
    // These two keys exist only for the cell that carries a band.
    if (FProcesso.LinhaCabecalho(linha) && Faixa(index)) {
        out[L("faixa")] = index.siblingAtColumn(Coluna(L("HISTORICO"))).data(Qt::DisplayRole).toString();
        out[L("retanguloFaixa")] = RetanguloTexto(opt.rect);
    }
    return out;
}

// ---- TnFrmConsultaExtrato

TnFrmConsultaExtrato::TnFrmConsultaExtrato(TnDMPowerParam &processo, QWidget *parent, const QString &titulo)
    : TnFrmPowerParam(processo, parent)
{
    setWindowTitle(titulo);
    auto *extrato = qobject_cast<TnFprDPConsultaExtrato *>(&processo);
    TnGradeProcesso *grade = Grade(L("grdExtrato"));
    // Without the statement process or its grid the window stays a plain parameter window, with no
    // delegate and no column adjustment.
    if (!extrato || !grade || !grade->Tabela())
        return;
    FTabela = grade->Tabela();
    FTabela->setToolTip(L("Baixa de parcelas a receber"));
    FTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    FTabela->setWordWrap(false);
    QHeaderView *titulos = FTabela->horizontalHeader();
    titulos->setStretchLastSection(false);
    titulos->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | Qt::TextWordWrap));
    // The table is the delegate's parent and deletes it; setItemDelegate does not take ownership.
    FDelegado = new TnDelegadoExtrato(*extrato, *FTabela);
    FTabela->setItemDelegate(FDelegado);
    // The viewport is watched, not the window, because the shares are of its width, which also
    // changes when a scroll bar appears.
    FTabela->viewport()->installEventFilter(this);
    grade->SetAjusteColunas([this] { Ajustar(); });
}

bool TnFrmConsultaExtrato::eventFilter(QObject *obj, QEvent *event)
{
    if (FTabela && obj == FTabela->viewport() && event->type() == QEvent::Resize)
        Ajustar();
    return TnFrmPowerParam::eventFilter(obj, event);
}

void TnFrmConsultaExtrato::Ajustar()
{
    const auto *modelo = qobject_cast<const TnModeloDataSet *>(FTabela->model());
    // Setting widths can resize the viewport and bring eventFilter back here; the flag stops that
    // recursion, and the guard clears it on the early return below as well.
    if (!modelo || FAjustando)
        return;
    FAjustando = true;
    const auto fim = qScopeGuard([this] { FAjustando = false; });
    // The headings' history across Data to Débito.
    FTabela->clearSpans();
    const auto [primeira, colunas] = FDelegado->FaixaCabecalho();
    const auto *extrato = qobject_cast<const TnFprDPConsultaExtrato *>(Processo());
    // Spans belong to row numbers, not to records, so they are rebuilt from nothing for the rows
    // now in the model.
    for (int r = 0; extrato && colunas > 1 && r < modelo->rowCount(); ++r)
        if (extrato->LinhaCabecalho(r))
            FTabela->setSpan(r, primeira, 1, colunas);

    // Shares of the viewport by the fields' display widths.
    const int total = FTabela->viewport()->width();
    QList<int> visiveis;
    int soma = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (!FTabela->isColumnHidden(c)) {
            visiveis << c;
            const TnField *f = modelo->CampoDaColuna(c);
            // Counting at least 1 keeps a column with no display width visible and the divisor
            // above zero.
            soma += f ? qMax(1, f->DisplayWidth()) : 1;
        }
    if (visiveis.isEmpty() || soma <= 0 || total <= 0)
        return;
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the base
    // pointer.
    const QAbstractItemView *vista = FTabela;
    const int historico = modelo->ColunaDoCampo(L("HISTORICO"));
    const QStringList inteiros{L("DATA"), L("DEBITO"), L("CREDITO"), L("SALDO")};
    QHash<int, int> larguras;
    int usadas = 0;
    for (const int c : std::as_const(visiveis)) {
        const TnField *f = modelo->CampoDaColuna(c);
        // With widths 10, 45, 18, 20, 20 and 20 (sum 133) and a viewport of 1000, the shares are
        // 75, 338, 135 and three times 150. The product is taken in 64 bits so it cannot overflow.
        int largura = int(qint64(total) * (f ? qMax(1, f->DisplayWidth()) : 1) / soma);
        if (f && inteiros.contains(f->FieldName(), Qt::CaseInsensitive))
            largura = qMax(largura, qMax(vista->sizeHintForColumn(c), FTabela->horizontalHeader()->sectionSizeHint(c)));
        larguras.insert(c, largura);
        usadas += largura;
    }
    // What the shares leave by rounding, or take to show a date or an amount whole, is the history's.
    const int resto = historico >= 0 && larguras.contains(historico) ? historico : visiveis.last();
    // Those shares use 998, so the history gets 340. If it is hidden, the last visible column
    // takes the difference. The floor of 40 can make the columns wider than the viewport.
    larguras[resto] = qMax(40, larguras.value(resto) + total - usadas);
    for (auto it = larguras.cbegin(); it != larguras.cend(); ++it)
        FTabela->setColumnWidth(it.key(), it.value());

    // Titles wrap onto further lines when their column is too narrow for them.
    QHeaderView *titulos = FTabela->horizontalHeader();
    const QFontMetrics fm(titulos->font());
    int altura = fm.height();
    for (const int c : std::as_const(visiveis)) {
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        // Measures the wrapped title in its final column width less 8 pixels; the height of 10000
        // is just room enough not to limit the lines.
        altura = qMax(altura, fm.boundingRect(QRect(0, 0, qMax(1, larguras.value(c) - 8), 10000),
                                              int(Qt::AlignCenter | Qt::TextWordWrap), titulo)
                                  .height());
    }
    // The tallest title decides the height for the whole header.
    titulos->setMinimumHeight(altura + 8);
}

// GetFormClass of the process returns these two names.
KALVO_REGISTER_JANELA_PROCESSO(TnFrmConsultaExtratoCliente);
KALVO_REGISTER_JANELA_PROCESSO(TnFrmConsultaExtratoFornecedor);
