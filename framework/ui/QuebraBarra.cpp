/*
 * Rebuilds a button bar in two passes. The first drains the horizontal rows into one list of
 * widgets, keeping their order; the second deals that list into rows from the first one down. The
 * layout items are destroyed on the way, the widgets are not.
 */
#include "QuebraBarra.h"

#include <QHBoxLayout>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>

namespace nEditores
{
void QuebrarBarra(QVBoxLayout &linhas, int limite, bool contarOcultos)
{
    QList<QWidget *> botoes;
    QHBoxLayout *primeira = nullptr;
    int espaco = -1;
    // The first row stays (callers may hold it); the others are emptied and dropped.
    for (int i = 0; i < linhas.count();) {
        auto *linha = qobject_cast<QHBoxLayout *>(linhas.itemAt(i)->layout());
        if (!linha) {
            ++i;
            continue;
        }
        while (QLayoutItem *item = linha->takeAt(0)) {
            if (item->widget())
                botoes << item->widget();
            delete item;
        }
        if (!primeira) {
            primeira = linha;
            espaco = linha->spacing();
            ++i;
        } else {
            // `i` stays put, as the next item slides into the freed place.
            delete linhas.takeAt(i);
        }
    }
    if (!primeira) {
        primeira = new QHBoxLayout;
        linhas.addLayout(primeira);
    }
    if (espaco < 0)
        espaco = 6;
    QHBoxLayout *linha = primeira;
    int ocupado = 0;
    for (QWidget *b : std::as_const(botoes)) {
        const bool conta = contarOcultos || !b->isHidden();
        const int largura = conta ? b->sizeHint().width() : 0;
        // With a limit of 200, 150 taken and a gap of 6, a button 50 wide reaches 206 and opens a
        // row; an empty row takes any width.
        if (conta && ocupado > 0 && ocupado + espaco + largura > limite) {
            linha->addStretch(1);
            linha = new QHBoxLayout;
            linha->setSpacing(espaco);
            linhas.addLayout(linha);
            ocupado = 0;
        }
        linha->addWidget(b);
        if (conta)
            ocupado += (ocupado > 0 ? espaco : 0) + largura;
    }
    linha->addStretch(1);
}
} // namespace nEditores
