/*
 * Prints the whole menu tree of the main window to standard output, one entry per line, then shows
 * the window at 1024x768 and saves its picture.
 */
#include "launcher/tests/caminho/ModulosCarregados.h"
#include "launcher/KalvoSMenu.h"
#include "framework/core/Hooks.h"
#include "tests/support/DbAdminTest.h"
#include <QMenuBar>
#include <QMenu>
#include <QAction>
#include <gtest/gtest.h>
namespace {
using DbExplorarTest = KalvoDbAdminTest;
void dump(QMenu *m, int d) {
    for (QAction *a : m->actions()) {
        // The empty string padded to d*2 characters is the indent: two spaces at depth 1, four at
        // depth 2.
        printf("%*s%s %s\n", d*2, "", qPrintable(a->text()), a->isEnabled() ? "" : "(off)");
        if (a->menu()) dump(a->menu(), d+1);
    }
}
TEST_F(DbExplorarTest, Menu)
{
    nSetHostModule(7);
    TKalvoSMenu frm;
    frm.Inicializar();
    for (QAction *a : frm.menuBar()->actions()) { printf("%s\n", qPrintable(a->text())); if (a->menu()) dump(a->menu(), 1); }
    frm.resize(1024, 768);
    frm.show();
    frm.grab().save("/tmp/h5-menu.png");
}
}
