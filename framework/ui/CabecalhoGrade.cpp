// Two-level column headers: group bands over the columns that share a group, drawn with the style's header sections.
#include "framework/ui/CabecalhoGrade.h"

#include <QPainter>
#include <QStyleOptionHeader>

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

QSize TnCabecalhoDoisNiveis::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (TemGrupos())
        s.setHeight(2 * qMax(s.height(), fontMetrics().height() + 8));
    return s;
}

void TnCabecalhoDoisNiveis::paintSection(QPainter *painter, const QRect &rect, int secao) const
{
    const QString grupo = Grupo(secao);
    if (grupo.isEmpty()) {
        QHeaderView::paintSection(painter, rect, secao);
        return;
    }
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
    const int metade = rect.height() / 2;
    // The column's own caption below.
    desenhar(QRect(rect.left(), rect.top() + metade, rect.width(), rect.height() - metade),
             model()->headerData(secao, orientation(), Qt::DisplayRole).toString(), secao);
    // The group's band over every column of the group (drawn whole again by each of them).
    const auto [primeira, ultima] = Faixa(secao);
    const int esquerda = sectionViewportPosition(logicalIndex(primeira));
    const int direita = sectionViewportPosition(logicalIndex(ultima)) + sectionSize(logicalIndex(ultima));
    desenhar(QRect(esquerda, rect.top(), direita - esquerda, metade), grupo, secao);
}
