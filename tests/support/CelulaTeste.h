// Typing into a grid cell as a person does: the cell chosen, F2, the keys, Enter, and the hand-over the view
// makes after the key.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace KalvoTeste
{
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
} // namespace KalvoTeste
