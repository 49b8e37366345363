// Two-level column headers: group bands over the columns that share a group, drawn with the style's header sections.
#include "framework/ui/CabecalhoGrade.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace
{
// Captions are measured bold, as a highlighted section draws them and as the sections' size hints count them.
QFontMetrics MetricasNegrito(const QFont &fonte)
{
    QFont negrito = fonte;
    negrito.setBold(true);
    return QFontMetrics(negrito);
}
} // namespace

// Only the first bar counts: "A|B|C" gives the group "A" and the caption "B|C". Both halves are
// trimmed, while a caption without a bar comes back as it is.
QPair<QString, QString> TnCabecalhoDoisNiveis::Dividir(const QString &caption)
{
    const int barra = caption.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return {QString(), caption};
    return {caption.left(barra).trimmed(), caption.mid(barra + 1).trimmed()};
}

TnCabecalhoDoisNiveis::TnCabecalhoDoisNiveis(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("nCabecalhoDoisNiveis"));
    // As a table's own header is.
    setSectionsClickable(true);
    setHighlightSections(true);
    setDefaultAlignment(Qt::AlignCenter);
}

QString TnCabecalhoDoisNiveis::Grupo(int logicalIndex) const
{
    if (!model())
        return QString();
    return model()->headerData(logicalIndex, orientation(), GrupoRole).toString();
}

// Hidden columns do not count, so a header whose grouped columns are all hidden goes back to one
// level.
bool TnCabecalhoDoisNiveis::TemGrupos() const
{
    if (!model())
        return false;
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i) && !Grupo(i).isEmpty())
            return true;
    return false;
}

QPair<int, int> TnCabecalhoDoisNiveis::Faixa(int secao) const
{
    const QString grupo = Grupo(secao);
    int primeira = visualIndex(secao), ultima = primeira;
    if (grupo.isEmpty() || primeira < 0)
        return {primeira, ultima};
    // A hidden section never breaks the run: with A, a hidden column and A again, the span is
    // visual 0 to 2 and one band covers both. Hidden sections at the ends may be taken in too, but
    // they have no width.
    const auto mesmo = [&](int visual) {
        const int l = logicalIndex(visual);
        return l >= 0 && (isSectionHidden(l) || Grupo(l) == grupo);
    };
    while (primeira > 0 && mesmo(primeira - 1))
        --primeira;
    while (ultima + 1 < count() && mesmo(ultima + 1))
        ++ultima;
    return {primeira, ultima};
}

int TnCabecalhoDoisNiveis::Espaco(int largura) const
{
    return largura - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

QStringList TnCabecalhoDoisNiveis::Linhas(int secao) const
{
    const QString caption = model() ? model()->headerData(secao, orientation(), Qt::DisplayRole).toString() : QString();
    const QFontMetrics fm = MetricasNegrito(font());
    const int espaco = Espaco(sectionSize(secao));
    if (orientation() != Qt::Horizontal || fm.horizontalAdvance(caption) <= espaco || TemGrupos())
        return {caption};
    QStringList melhor{caption};
    // Starting at one pixel over the room, only a split whose wider half fits is taken. With 60
    // pixels, halves of 70 and 30 are refused, and halves of 50 and 55 are kept and lower the
    // limit to 55. On a tie the earlier space wins.
    int maisLarga = espaco + 1;
    for (int i = caption.indexOf(QLatin1Char(' ')); i > 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const QString primeira = caption.left(i).trimmed(), segunda = caption.mid(i + 1).trimmed();
        const int largura = qMax(fm.horizontalAdvance(primeira), fm.horizontalAdvance(segunda));
        if (!primeira.isEmpty() && !segunda.isEmpty() && largura < maisLarga) {
            maisLarga = largura;
            melhor = {primeira, segunda};
        }
    }
    return melhor;
}

QSize TnCabecalhoDoisNiveis::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (TemGrupos()) {
        // Each level gets the plain header's height, or the text's height plus 8 if that is more:
        // 24 becomes 48.
        s.setHeight(2 * qMax(s.height(), fontMetrics().height() + 8));
    } else {
        for (int i = 0; i < count(); ++i)
            if (!isSectionHidden(i) && Linhas(i).size() > 1) {
                // A wrapped caption: room for its second line.
                s.setHeight(s.height() + fontMetrics().lineSpacing());
                // One wrapped caption is enough, since all sections share the height.
                break;
            }
    }
    return s;
}

void TnCabecalhoDoisNiveis::paintSection(QPainter *painter, const QRect &rect, int secao) const
{
    const QString grupo = Grupo(secao);
    if (grupo.isEmpty()) {
        const QStringList linhas = Linhas(secao);
        if (linhas.size() < 2) {
            QHeaderView::paintSection(painter, rect, secao);
            return;
        }
        // The section as the style draws it, its caption then on two lines (the style's label would cut it).
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, secao);
        opt.rect = rect;
        // Cleared only after initStyleOptionForIndex, which fills it in; the style then draws the
        // section without a label under the two lines.
        opt.text.clear();
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
        painter->save();
        QFont fonte = font();
        // Linhas measured in bold, so the lines fit whether or not the section is highlighted.
        fonte.setBold(opt.state & QStyle::State_On);
        painter->setFont(fonte);
        const int margem = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        style()->drawItemText(painter, rect.adjusted(margem, 0, -margem, 0),
                              int((opt.textAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), opt.palette,
                              opt.state & QStyle::State_Enabled, linhas.join(QLatin1Char('\n')), QPalette::ButtonText);
        painter->restore();
        return;
    }
    // Only the general option is initialised here, not the section's own, so the section, text,
    // alignment and state are set by hand.
    const auto desenhar = [&](const QRect &r, const QString &texto, int secao) {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = r;
        opt.section = secao;
        opt.text = texto;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Raised;
        if (isEnabled())
            opt.state |= QStyle::State_Enabled;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    };
    // Rounded down for the band, with the rest for the caption: a height of 49 gives 24 and 25,
    // leaving no uncovered row of pixels.
    const int metade = rect.height() / 2;
    // The column's own caption below.
    desenhar(QRect(rect.left(), rect.top() + metade, rect.width(), rect.height() - metade),
             model()->headerData(secao, orientation(), Qt::DisplayRole).toString(), secao);
    // The group's band over every column of the group (drawn whole again by each of them).
    const auto [primeira, ultima] = Faixa(secao);
    // Faixa answers visual indexes, while positions and sizes are asked by logical index. The band
    // may reach outside `rect`: columns of 100 and 80 pixels starting at 50 give a band from 50 to
    // 230, whichever of them is being painted.
    const int esquerda = sectionViewportPosition(logicalIndex(primeira));
    const int direita = sectionViewportPosition(logicalIndex(ultima)) + sectionSize(logicalIndex(ultima));
    desenhar(QRect(esquerda, rect.top(), direita - esquerda, metade), grupo, secao);
}
