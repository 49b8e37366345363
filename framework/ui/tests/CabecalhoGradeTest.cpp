// The grids' column header: a caption its column is too narrow for (the stretched last column of a wide grid on a
// small screen) is wrapped onto two lines and the header grows to hold them; captions that fit, or that no split
// makes fit, stay as they were.
#include "framework/ui/CabecalhoGrade.h"
#include "tests/support/CelulaTeste.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

struct Grade {
    QStandardItemModel modelo;
    QTableView tabela;
    TnCabecalhoDoisNiveis *cabecalho;

    explicit Grade(const QStringList &captions) : modelo(3, int(captions.size()))
    {
        modelo.setHorizontalHeaderLabels(captions);
        cabecalho = new TnCabecalhoDoisNiveis(&tabela);
        tabela.setHorizontalHeader(cabecalho);
        tabela.setModel(&modelo);
        cabecalho->setStretchLastSection(true);
    }
    // Shown with every column but the last at its caption's width and the last, stretched, `falta` pixels short
    // of its own.
    void Mostrar(int falta)
    {
        tabela.show();
        int soma = 0;
        for (int c = 0; c + 1 < modelo.columnCount(); ++c) {
            tabela.setColumnWidth(c, cabecalho->sectionSizeHint(c) + 8);
            soma += tabela.columnWidth(c);
        }
        const int resto = cabecalho->sectionSizeHint(modelo.columnCount() - 1) - falta;
        tabela.resize(tabela.verticalHeader()->sizeHint().width() + soma + resto + 2 * tabela.frameWidth(), 200);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

TEST(CabecalhoGrade, ACaptionItsColumnCutsWrapsOntoTwoLinesAndTheHeaderGrowsToHoldThem)
{
    const QStringList captions{QStringLiteral("Valor Receber R$"), QStringLiteral("Saldo Sem Limite R$"),
                               QStringLiteral("Saldo Com Limite R$")};
    int alturaInteira = 0;
    struct Caso {
        int falta; // pixels the last column lacks of its caption's width
        QStringList ultima;
    };
    const Caso casos[] = {
        {-40, {QStringLiteral("Saldo Com Limite R$")}},
        {12, {QStringLiteral("Saldo Com"), QStringLiteral("Limite R$")}},
        {40, {QStringLiteral("Saldo Com"), QStringLiteral("Limite R$")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.falta);
        Grade g(captions);
        g.Mostrar(c.falta);
        EXPECT_EQ(g.cabecalho->Linhas(2), c.ultima);
        // The columns sized to their captions keep them on one line.
        EXPECT_EQ(g.cabecalho->Linhas(0), QStringList{captions[0]});
        EXPECT_EQ(g.cabecalho->Linhas(1), QStringList{captions[1]});
        EXPECT_EQ(KalvoTeste::CabecalhosCortados(&g.tabela).join(QStringLiteral(" | ")).toStdString(), "");
        if (c.ultima.size() == 1)
            alturaInteira = g.cabecalho->height();
        else
            EXPECT_GE(g.cabecalho->height(), alturaInteira + g.cabecalho->fontMetrics().lineSpacing());
    }
}

TEST(CabecalhoGrade, ACaptionNoSplitMakesFitStaysOnOneLine)
{
    struct Caso {
        const char *nome;
        QString caption;
        int largura;
    };
    const Caso casos[] = {
        {"one word", QStringLiteral("Descontos"), 30},
        {"a word wider than the column", QStringLiteral("Valor Recebido R$"), 40},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Grade g({QStringLiteral("Data"), c.caption});
        g.cabecalho->setStretchLastSection(false);
        g.tabela.setColumnWidth(1, c.largura);
        EXPECT_EQ(g.cabecalho->Linhas(1), QStringList{c.caption});
    }
    // Grouped captions take the header's two levels as they are.
    Grade g({QStringLiteral("Data"), QStringLiteral("Saldo Com Limite R$")});
    g.modelo.setHeaderData(1, Qt::Horizontal, QStringLiteral("Saldos"), TnCabecalhoDoisNiveis::GrupoRole);
    g.cabecalho->setStretchLastSection(false);
    g.tabela.setColumnWidth(1, 60);
    EXPECT_EQ(g.cabecalho->Linhas(1), QStringList{QStringLiteral("Saldo Com Limite R$")});
}

} // namespace
