// What the consultations print of their grids: the cells' text, the period line and the parameters every printed
// consultation is shown with.
#include "framework/reports/RelatorioTabela.h"
#include "framework/modules/Relatorios.h"

#include <QDate>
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
    const Caso casos[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType(QMetaType::QDate)), QString()},
        {QVariant(QMetaType(QMetaType::QString)), QString()},
        {QDate(2026, 3, 5), QStringLiteral("05/03/2026")},
        {QStringLiteral("NF 1"), QStringLiteral("NF 1")},
        {12, QStringLiteral("12")},
    };
    for (const Caso &c : casos) {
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
    std::optional<QString> visto;
    r.SetVisualizador([&](const TnDocumentoRelatorio &d) { visto = d.Titulo(); });
    const TnDocumentoRelatorio doc = nRelatorioTabela(QStringLiteral("Razão"), {}, {{QStringLiteral("Data")}}, {});
    nMostrarConsulta(doc, QStringLiteral("nRazao"), QDate(2026, 3, 1), QDate(2026, 3, 31), 7,
                     {{QStringLiteral("pConta"), QStringLiteral("10")}});
    r.SetVisualizador(nullptr);
    EXPECT_EQ(visto, QStringLiteral("Razão"));
    ASSERT_NE(r.Ultimo(), nullptr);
    EXPECT_EQ(r.Ultimo()->origem, QStringLiteral("nRazao"));
    const QVariantMap esperado{{QStringLiteral("ReportFor"), QStringLiteral("1")},
                               {QStringLiteral("pDataInicial"), QStringLiteral("01/03/2026")},
                               {QStringLiteral("pDataFinal"), QStringLiteral("31/03/2026")},
                               {QStringLiteral("pCODIGOESCRIT"), 7},
                               {QStringLiteral("pConta"), QStringLiteral("10")}};
    EXPECT_EQ(r.Ultimo()->parametros, esperado);
    r.Limpar();
}

} // namespace
