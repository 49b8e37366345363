/*
 * Gives the primary screen's size, or 1280 by 1024 without a GUI application or screen.
 */
#include "framework/modules/TamanhoTela.h"

#include <QGuiApplication>
#include <QScreen>

QSize nTamanhoTela()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            return tela->size();
    return QSize(1280, 1024);
}
