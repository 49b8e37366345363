// The report viewer shows the document and saves it as PDF.
#include "framework/ui/FrmVisualizarRelatorio.h"
#include "tests/support/TextoPdf.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace
{

// Opens the viewer on a small HTML document, checks its text, buttons and size, then saves it as
// PDF and reads the text back from the file.
TEST(FrmVisualizarRelatorio, ShowsTheDocumentAndSavesItAsPdf)
{
    const TnDocumentoRelatorio doc(QStringLiteral("Relatório"),
                                   QStringLiteral("<h1>Título</h1><p>") +
                                       TnDocumentoRelatorio::Texto(QStringLiteral("Valor: R$ 10,00")) +
                                       QStringLiteral("</p>"));
    TnFrmVisualizarRelatorio frm(doc);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Relatório"));
    EXPECT_TRUE(frm.Texto()->toPlainText().contains(QStringLiteral("Valor: R$ 10,00")));
    // The buttons are found by object name, so renaming one in the window breaks this loop.
    for (const char *nome : {"btnImprimir", "btnSalvar", "btnFechar"})
        EXPECT_NE(frm.findChild<QPushButton *>(QString::fromLatin1(nome)), nullptr) << nome;
    // The window must fit a screen of 1024 by 768.
    EXPECT_LE(frm.width(), 1024);
    EXPECT_LE(frm.height(), 768);

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    // The file is read next, so a failed save ends the test here.
    ASSERT_TRUE(frm.SalvarComo(arquivo));
    EXPECT_TRUE(nTextoPdf(arquivo).contains(QStringLiteral("Valor: R$ 10,00")));
}

} // namespace
