// Windows as a person has them: shown and active at 1024x768; typing into a grid cell (the cell chosen, F2, the
// keys, Enter, and the hand-over the view makes after the key).
#pragma once

#include "framework/ui/CabecalhoGrade.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace KalvoTeste
{
inline void Mostrar(QWidget &janela)
{
    janela.resize(1024, 768);
    janela.show();
    QApplication::setActiveWindow(&janela);
}

// Leaves the cursor on the cell; `substituir` types over what the cell holds.
inline void DigitarCelula(QTableView *t, int linha, int coluna, const QString &texto, bool substituir = true)
{
    t->setFocus();
    t->setCurrentIndex(t->model()->index(linha, coluna));
    QTest::keyClick(t, Qt::Key_F2);
    auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(ed, nullptr) << "no cell editor at " << linha << "," << coluna;
    if (substituir)
        ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}

// The cells whose text the view cuts ("250,…"), as "row,column: text"; empty when every value shows whole.
inline QStringList CelulasCortadas(const QTableView *t)
{
    QStringList cortadas;
    const QAbstractItemModel *m = t->model();
    const int margem = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (t->isColumnHidden(c) || (c == m->columnCount() - 1 && t->horizontalHeader()->stretchLastSection()))
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString texto = m->index(r, c).data(Qt::DisplayRole).toString();
            if (t->fontMetrics().horizontalAdvance(texto) > t->columnWidth(c) - 2 * margem)
                cortadas << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(texto);
        }
    }
    return cortadas;
}

// The column captions the header cuts, as "column: caption"; empty when each shows whole: on one line within its
// section's margins, or on the lines the header draws it on (every word kept, each line within the margins, the
// header tall enough for them). Measured bold, as a highlighted section draws it.
inline QStringList CabecalhosCortados(const QTableView *t)
{
    QStringList cortados;
    const QHeaderView *cab = t->horizontalHeader();
    const auto *quebra = qobject_cast<const TnCabecalhoDoisNiveis *>(cab);
    QFont negrito = cab->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    const int margem = cab->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab);
    for (int c = 0; c < cab->count(); ++c) {
        if (cab->isSectionHidden(c))
            continue;
        const QString caption = t->model()->headerData(c, Qt::Horizontal).toString();
        const QStringList linhas = quebra ? quebra->Linhas(c) : QStringList{caption};
        bool inteiro = linhas.join(u' ') == caption && fm.lineSpacing() * linhas.size() <= cab->height();
        for (const QString &l : linhas)
            inteiro = inteiro && fm.horizontalAdvance(l) <= cab->sectionSize(c) - 2 * margem;
        if (!inteiro)
            cortados << QStringLiteral("%1: %2").arg(c).arg(caption);
    }
    return cortados;
}
} // namespace KalvoTeste
