// Report documents: the PDF holds the text as laid out, files that cannot be written are refused, and the
// registry shows a document through the viewer when there is one.
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/modules/Relatorios.h"
#include "tests/support/TextoPdf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TnDocumentoRelatorio Exemplo()
{
    // Only the client's name is escaped; the rest is meant as markup. The amount has three
    // decimals on purpose: 1234567.891 has to print as 1.234.567,89.
    return TnDocumentoRelatorio(S("Nota Fiscal 1"),
                                S("<h2>Escritório Ômega</h2><table border='1'><tr><td>Cliente</td><td>") +
                                    TnDocumentoRelatorio::Texto(S("Ação & Cia <Ltda>")) +
                                    S("</td></tr><tr><td>Valor Líquido</td><td>") +
                                    nFormatarNumero(Decimal::Parse(u"1234567.891")) + S("</td></tr></table>"));
}

TEST(DocumentoRelatorio, PdfHoldsTheTextAsWritten)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(S("nota.pdf"));
    Exemplo().SalvarPDF(arquivo);
    ASSERT_TRUE(QFile::exists(arquivo));
    const QString texto = nTextoPdfCompacto(arquivo);
    EXPECT_TRUE(texto.contains(S("Escritório Ômega"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Ação & Cia <Ltda>"))) << "escaped markup reads as plain text";
    // Label and amount sit in neighbouring cells, so this also checks that they come out side by
    // side, in reading order.
    EXPECT_TRUE(texto.contains(S("Valor Líquido 1.234.567,89")));
    EXPECT_TRUE(Exemplo().GerarPDF().startsWith("%PDF-"));
}

TEST(DocumentoRelatorio, FileThatCannotBeWrittenIsRefusedByName)
{
    QTemporaryDir dir;
    // The subfolder is never created, so the write fails although the temporary folder itself
    // exists.
    const QString arquivo = dir.filePath(S("nao-existe/nota.pdf"));
    try {
        Exemplo().SalvarPDF(arquivo);
        FAIL() << "written";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(arquivo)) << e.Message().toStdString();
    }
}

TEST(DocumentoRelatorio, BrazilianNumbers)
{
    // The less obvious cases: 999.999 carries into a new thousands group, -1234567.005 rounds its
    // half away from zero to ,01, and -0.004 rounds to zero and must lose its minus sign.
    const struct {
        const char *valor;
        int decimais;
        const char *texto;
    } casos[] = {{"0", 2, "0,00"},           {"1234.5", 2, "1.234,50"},  {"-1234567.005", 2, "-1.234.567,01"},
                 {"999.999", 2, "1.000,00"}, {"-0.004", 2, "0,00"},      {"12.3456", 4, "12,3456"},
                 {"100", 0, "100"},          {"1000000", 0, "1.000.000"}};
    for (const auto &c : casos)
        EXPECT_EQ(nFormatarNumero(Decimal::Parse(QString::fromUtf8(c.valor)), c.decimais), S(c.texto)) << c.valor;
}

TEST(DocumentoRelatorio, RegistryShowsThroughTheViewerAndRecordsTheRequest)
{
    TnRelatorios &r = TnRelatorios::Instance();
    // The registry is a singleton shared by the tests of the process, so it is emptied before and
    // after use.
    r.Limpar();
    r.SetVisualizador(nullptr);
    // Without a viewer Mostrar returns false, yet the request must still be recorded, as the next
    // two checks show.
    EXPECT_FALSE(r.Mostrar(Exemplo(), {{S("pNota"), 1}}));
    ASSERT_NE(r.Ultimo(S("Nota Fiscal 1")), nullptr);
    EXPECT_EQ(r.Ultimo()->parametros.value(S("pNota")).toInt(), 1);

    QString visto;
    r.SetVisualizador([&](const TnDocumentoRelatorio &d) { visto = d.Titulo(); });
    EXPECT_TRUE(r.Mostrar(Exemplo()));
    EXPECT_EQ(visto, S("Nota Fiscal 1"));
    // The viewer holds a reference to the local visto, so it must be removed before the test ends.
    r.SetVisualizador(nullptr);
    r.Limpar();
}

} // namespace
