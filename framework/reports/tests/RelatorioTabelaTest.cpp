// What the consultations print of their grids: the cells' text, the period line and the parameters every printed
// consultation is shown with.
#include "framework/reports/RelatorioTabela.h"
#include "framework/modules/Relatorios.h"
#include "tests/support/TextoPdf.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace
{

TEST(RelatorioTabela, ACellPrintsEmptyForNullADateInBrazilianFormAndAnythingElseAsItsText)
{
    struct Caso {
        QVariant valor;
        QString texto;
    };
    // Both kinds of null are covered: an invalid QVariant without a type, and typed nulls such as
    // a database column without a value would give.
    const Caso casos[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType(QMetaType::QDate)), QString()},
        {QVariant(QMetaType(QMetaType::QString)), QString()},
        {QDate(2026, 3, 5), QStringLiteral("05/03/2026")},
        {QStringLiteral("NF 1"), QStringLiteral("NF 1")},
        {12, QStringLiteral("12")},
    };
    for (const Caso &c : casos) {
        // typeName() returns a null pointer for an invalid variant, hence the fallback text for
        // the trace.
        SCOPED_TRACE(c.valor.typeName() ? c.valor.typeName() : "invalid");
        EXPECT_EQ(nTextoRelatorio(c.valor), c.texto);
    }
    EXPECT_EQ(nPeriodoRelatorio(QDate(2026, 3, 1), QDate(2026, 3, 31)),
              QString::fromUtf8("Período: 01/03/2026 a 31/03/2026"));
}

TEST(RelatorioTabela, AConsultationIsShownWithItsPeriodItsOfficeAndItsOwnParameters)
{
    TnRelatorios &r = TnRelatorios::Instance();
    r.Limpar();
    // An empty optional tells "the viewer was never called" apart from "called with an empty
    // title".
    std::optional<QString> visto;
    r.SetVisualizador([&](const TnDocumentoRelatorio &d) { visto = d.Titulo(); });
    // One column and no rows are enough here, since only the title and the parameters are checked.
    const TnDocumentoRelatorio doc = nRelatorioTabela(QStringLiteral("Razão"), {}, {{QStringLiteral("Data")}}, {});
    nMostrarConsulta(doc, QStringLiteral("nRazao"), QDate(2026, 3, 1), QDate(2026, 3, 31), 7,
                     {{QStringLiteral("pConta"), QStringLiteral("10")}});
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the
    // viewer would keep a reference to the dead local visto.
    r.SetVisualizador(nullptr);
    EXPECT_EQ(visto, QStringLiteral("Razão"));
    ASSERT_NE(r.Ultimo(), nullptr);
    // The name passed as `relatorio` is what the registry stores as the origin of the request.
    EXPECT_EQ(r.Ultimo()->origem, QStringLiteral("nRazao"));
    // The whole map is compared, so a missing, extra or differently typed parameter fails: the
    // dates are expected as text and the office as the integer 7.
    const QVariantMap esperado{{QStringLiteral("ReportFor"), QStringLiteral("1")},
                               {QStringLiteral("pDataInicial"), QStringLiteral("01/03/2026")},
                               {QStringLiteral("pDataFinal"), QStringLiteral("31/03/2026")},
                               {QStringLiteral("pCODIGOESCRIT"), 7},
                               {QStringLiteral("pConta"), QStringLiteral("10")}};
    EXPECT_EQ(r.Ultimo()->parametros, esperado);
    r.Limpar();
}

// Narrow columns of a printed table widen to their longest word: a date, a caption or a word of a status is never
// split across two lines of its cell ("28/12/20" over "26", "Transa" over "ção").
TEST(RelatorioTabela, NarrowColumnsNeverSplitADateOrAWord)
{
    // The widths add up to 100 percent, so no spare room hides a problem: "Transação" and
    // "Situação" have to widen columns of only 5 percent.
    const QList<TnColunaRelatorio> colunas = {
        {QStringLiteral("Data"), false, 7},          {QString::fromUtf8("Transação"), true, 5},
        {QString::fromUtf8("Histórico"), false, 58}, {QString::fromUtf8("Situação"), false, 5},
        {QStringLiteral("Valor"), true, 12},         {QStringLiteral("Saldo"), true, 13}};
    // Each cell but the history is a single word without spaces, the case nRelatorioTabela marks
    // as "nowrap". The history has spaces and may wrap, so it is not among the texts searched
    // below.
    const QList<TnLinhaRelatorio> linhas = {
        {{QStringLiteral("28/12/2026"), QStringLiteral("123456"),
          QString::fromUtf8("Recebimento dos honorários de dezembro"), QStringLiteral("recebimento"),
          QStringLiteral("1.234.567,89"), QStringLiteral("9.876.543,21D")}}};
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("razao.pdf"));
    nRelatorioTabela(QStringLiteral("Razão"), {}, colunas, linhas).SalvarPDF(pdf);
    const QString texto = nTextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    // The list mixes captions and cell values, since header and body cells get their style in
    // separate places.
    for (const char *inteiro :
         {"28/12/2026", "Transação", "Situação", "123456", "recebimento", "1.234.567,89", "9.876.543,21D"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(inteiro))) << inteiro << "\n" << texto.toStdString();
}

} // namespace
