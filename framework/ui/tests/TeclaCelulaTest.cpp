// Up and Down typed into an open grid cell: the cell is handed over with the arrow as its key (the process tells a
// move down from one by the mouse), also where there is no row to go to, and Ctrl+Up/Ctrl+Down reach the process's
// key handler after the cell, as they do with the cell closed; a refused cell keeps the key from it.
#include "framework/ui/TeclaCelula.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// "Down", "Ctrl+Up", … ; "-" for a hand-over without a key.
QString NomeTecla(int tecla, int modificadores)
{
    if (tecla == 0)
        return QStringLiteral("-");
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modificadores & ~Qt::KeypadModifier), Qt::Key(tecla)))
        .toString(QKeySequence::PortableText);
}

class TUiTesteTeclas : public TnDMPowerParam
{
  public:
    TnClientDataSet linhas;
    QStringList eventos; // "row:VALOR=text by key" for cells, "row:key" for the keys the handler took or passed

    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Teclas"));
        linhas.AddField("NUMERO", TnFieldType::Integer)->SetDisplayLabel(QStringLiteral("Linha"));
        linhas.AddField("VALOR", TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(QStringLiteral("Valor"));
        linhas.CreateDataSet();
        for (int i = 1; i <= 3; ++i)
            linhas.AppendRow({i, QVariant::fromValue(Decimal::Parse(u"1.00"))});
        AdicionarGrade({.Nome = "grdLinhas",
                        .DataSet = &linhas,
                        .Editaveis = {"VALOR"},
                        .OnAlterarCelula =
                            [this](int linha, const QString &campo, const QString &texto) {
                                eventos << QStringLiteral("%1:%2=%3 by %4")
                                               .arg(linha)
                                               .arg(campo, texto,
                                                    NomeTecla(nGradeTecla::TeclaConfirmacao(),
                                                              nGradeTecla::ModificadoresConfirmacao()));
                                if (texto.startsWith(QLatin1Char('-')))
                                    throw EnField(campo, QStringLiteral("O valor não pode ser negativo."));
                            },
                        // Ctrl+Down is the process's; Ctrl+Up is left to the grid.
                        .OnTecla =
                            [this](int linha, int tecla, int modificadores) {
                                if (!(modificadores & Qt::ControlModifier) ||
                                    (tecla != Qt::Key_Down && tecla != Qt::Key_Up))
                                    return false;
                                eventos << QStringLiteral("%1:%2").arg(linha).arg(NomeTecla(tecla, modificadores));
                                return tecla == Qt::Key_Down;
                            }});
    }
};

class DbTeclaCelulaTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        UsuarioAdministrador();
        nRegisterClass(nMakeClassInfo<TUiTesteTeclas>(QStringLiteral("TUiTesteTeclas")));
        processo = CriarDMNovoAs<TUiTesteTeclas>(QStringLiteral("TUiTesteTeclas"));
        ASSERT_NE(processo, nullptr);
        frm = std::make_unique<TnFrmPowerParam>(*processo);
        KalvoTeste::Mostrar(*frm);
        tabela = frm->Grade(QStringLiteral("grdLinhas"))->Tabela();
    }
    void TearDown() override
    {
        frm.reset();
        processo.reset();
        nUnRegisterClass(QStringLiteral("TUiTesteTeclas"));
        KalvoDbTest::TearDown();
    }
    // Opens row `linha`'s value and types `texto` over it, leaving the editor open.
    QLineEdit *Abrir(int linha, const QString &texto)
    {
        tabela->setFocus();
        tabela->setCurrentIndex(tabela->model()->index(linha, 1));
        QTest::keyClick(tabela, Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!ed)
            return nullptr;
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        return ed;
    }
    static void Assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::unique_ptr<TUiTesteTeclas> processo;
    std::unique_ptr<TnFrmPowerParam> frm;
    QTableView *tabela = nullptr;
};

TEST_F(DbTeclaCelulaTest, ArrowsHandTheOpenCellOverWithTheirKey)
{
    const struct {
        const char *caso;
        int linha;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        const char *texto;
        QStringList eventos;
        int linhaDepois;
    } casos[] = {
        // clang-format off
        {"Down moves to the row below",        0, Qt::Key_Down, Qt::NoModifier, "5", {"0:VALOR=5 by Down"}, 1},
        {"Up moves to the row above",          2, Qt::Key_Up,   Qt::NoModifier, "6", {"2:VALOR=6 by Up"},   1},
        {"Down on the last row hands the cell over where it is",
                                               2, Qt::Key_Down, Qt::NoModifier, "7", {"2:VALOR=7 by Down"}, 2},
        {"Up on the first row as well",        0, Qt::Key_Up,   Qt::NoModifier, "3", {"0:VALOR=3 by Up"},   0},
        {"Ctrl+Down reaches the process after the cell",
                                               0, Qt::Key_Down, Qt::ControlModifier, "8",
                                               {"0:VALOR=8 by Ctrl+Down", "0:Ctrl+Down"}, 0},
        {"Ctrl+Down on the last row as well",  2, Qt::Key_Down, Qt::ControlModifier, "9",
                                               {"2:VALOR=9 by Ctrl+Down", "2:Ctrl+Down"}, 2},
        {"Ctrl+Up left by the process moves the grid up",
                                               1, Qt::Key_Up,   Qt::ControlModifier, "4",
                                               {"1:VALOR=4 by Ctrl+Up", "1:Ctrl+Up"}, 0},
        {"a refused cell keeps Ctrl+Down from the process",
                                               1, Qt::Key_Down, Qt::ControlModifier, "-3",
                                               {"1:VALOR=-3 by Ctrl+Down"}, 1},
        // clang-format on
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        processo->eventos.clear();
        const qsizetype mensagens = Dialogs().Chamadas().size();
        QLineEdit *ed = Abrir(c.linha, QString::fromUtf8(c.texto));
        ASSERT_NE(ed, nullptr);
        QTest::keyClick(ed, c.tecla, c.mods);
        Assentar();
        EXPECT_EQ(processo->eventos.join(QStringLiteral(" | ")).toStdString(),
                  c.eventos.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(QApplication::focusWidget(), tabela) << "the cell's editor is still open";
        EXPECT_EQ(tabela->currentIndex().row(), c.linhaDepois);
        EXPECT_EQ(tabela->currentIndex().column(), 1);
        EXPECT_EQ(Dialogs().Chamadas().size(), mensagens + (c.texto[0] == '-' ? 1 : 0));
    }
}

// An arrow that handed nothing over is forgotten by the next key typed: the cell later left by the mouse goes over
// without a key, not with the arrow.
TEST_F(DbTeclaCelulaTest, AnArrowThatHandedNothingOverIsNotTheKeyOfALaterHandOver)
{
    QLineEdit *ed = Abrir(0, QStringLiteral("5"));
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Up, Qt::AltModifier); // the first row: nowhere to go
    Assentar();
    ASSERT_EQ(QApplication::focusWidget(), ed);
    QTest::keyClicks(ed, QStringLiteral("0"));
    tabela->setCurrentIndex(tabela->model()->index(2, 1));
    Assentar();
    EXPECT_EQ(processo->eventos.join(QStringLiteral(" | ")).toStdString(), "0:VALOR=50 by -");
}

} // namespace
