// Grids and buttons a process declares, drawn in its window: cells typed as in record forms reach the process's
// handler, refusals keep the cell, Ins/Del add and remove rows, a tree hangs rows under their parents.
#include "framework/ui/GradeProcesso.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <utility>

namespace
{

// Runs processes that declare grids, a tree and a button, and checks how their window draws them
// and reports back. A typed cell goes from the table to OnAlterarCelula, which rebuilds the data
// set, and the window then reads the rows again. The processes record each call in public fields,
// which the tests compare with what the tables show. The grids hold pointers to data sets that are
// members of the process, so the window must go before its process.
class TUiTesteGrades : public TnDMPowerParam
{
  public:
    TnClientDataSet parcelas, contas;
    QStringList recebidos; // "row:field=text" as the handler received them
    int cliques = 0;
    int escolhida = -1;
    QList<int> atuais;                             // the rows the grid said were current
    bool irAoValor = false;                        // a typed due date sends the cursor to its row's value
    std::pair<int, QString> pedida{-1, QString()}; // the cell asked for after the rows are read again

    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Parcelas"));
        npqPowerParam().Add({.Alias = "pCliente", .Caption = "Cliente", .Position = 1});
        parcelas.AddField("NUMERO", TnFieldType::Integer)->SetDisplayLabel(QStringLiteral("Parcela"));
        parcelas.AddField("VENCIMENTO", TnFieldType::Date)->SetDisplayLabel(QStringLiteral("Vencimento"));
        parcelas.AddField("VALOR", TnFieldType::Decimal, 0, 18, 2)->SetDisplayLabel(QStringLiteral("Valor"));
        // A hidden field takes no column: the table shows three of the four fields, so the first
        // three keep the same number in both.
        parcelas.AddField("INTERNO", TnFieldType::Integer)->SetVisible(false);
        parcelas.CreateDataSet();
        parcelas.AppendRow({1, QDate(2026, 3, 10), QVariant::fromValue(Decimal::Parse(u"100.00")), 7});
        parcelas.AppendRow({2, QDate(2026, 4, 10), QVariant::fromValue(Decimal::Parse(u"100.00")), 8});
        AdicionarGrade({.Nome = "grdParcelas",
                        .Caption = "Parcelas",
                        .DataSet = &parcelas,
                        .Pagina = "Lançamentos",
                        .Editaveis = {"VENCIMENTO", "VALOR"},
                        .Incluir = true,
                        .Excluir = true,
                        .OnAlterarCelula =
                            [this](int linha, const QString &campo, const QString &texto) {
                                // Recorded before the check below, so a refused text is in the
                                // list too.
                                recebidos << QStringLiteral("%1:%2=%3").arg(linha).arg(campo, texto);
                                // Thrown before any row is touched, so a refusal leaves the data
                                // set as it was.
                                if (texto.startsWith(QLatin1Char('-')))
                                    throw EnField(campo, QStringLiteral("O valor não pode ser negativo."));
                                // The process rebuilds its rows, as a model behind the grid does.
                                QList<QVariantList> linhas;
                                // All four columns are copied, the hidden one too, because the
                                // data set is emptied before the rows go back in.
                                for (int r = 0; r < parcelas.RecordCount(); ++r)
                                    linhas << QVariantList{parcelas.ValueAt(r, 0), parcelas.ValueAt(r, 1),
                                                           parcelas.ValueAt(r, 2), parcelas.ValueAt(r, 3)};
                                // Only VENCIMENTO, field 1, and VALOR take typing, so anything
                                // that is not field 1 is read as a decimal.
                                const int c = parcelas.FieldIndex(campo);
                                QVariantList &l = linhas[linha];
                                // A date arrives with its slashes. An amount has its comma turned
                                // into a point: "1250,5" is parsed as 1250.5.
                                l[c] = c == 1 ? QVariant(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")))
                                              : QVariant::fromValue(Decimal::Parse(QString(texto).replace(u',', u'.')));
                                // From here until the loop ends the data set has fewer rows than
                                // the table showed; the cursor has to survive that.
                                parcelas.EmptyDataSet();
                                for (const QVariantList &v : linhas)
                                    parcelas.AppendRow(v);
                                if (irAoValor && c == 1) {
                                    // The request is set before NotificarGrades, since reading the
                                    // rows again is what collects it.
                                    pedida = {linha, QStringLiteral("VALOR")};
                                    NotificarGrades();
                                }
                            },
                        .OnLinhaAtual = [this](int linha) { atuais << linha; },
                        .Rodape = [this] { return QStringLiteral("Parcelas: %1").arg(parcelas.RecordCount()); },
                        .CelulaAposLeitura =
                            [this] {
                                // Hands the request over once and resets it to row -1, so a later
                                // reading does not move the cursor again.
                                return std::exchange(pedida, {-1, QString()});
                            }});
        contas.AddField("CODIGO", TnFieldType::String, 10)->SetDisplayLabel(QStringLiteral("Classificação"));
        contas.AddField("PAI", TnFieldType::String, 10)->SetVisible(false);
        contas.AddField("DESCR", TnFieldType::String, 40)->SetDisplayLabel(QStringLiteral("Descrição"));
        contas.CreateDataSet();
        contas.AppendRow({"1", QVariant(), "Ativo"});
        contas.AppendRow({"1.1", "1", "Caixa"});
        contas.AppendRow({"1.1.1", "1.1", "Caixa Geral"});
        contas.AppendRow({"2", "9", "Passivo"}); // an unknown parent: a root
        // CampoChave and CampoPai make this grid a tree: "1.1.1" names "1.1" as its parent, which
        // in turn names "1".
        AdicionarGrade({.Nome = "arvContas",
                        .DataSet = &contas,
                        .Pagina = "Contas",
                        .CampoChave = "CODIGO",
                        .CampoPai = "PAI",
                        .OnEscolher = [this](int linha) { escolhida = linha; }});
        AdicionarBotao({.Nome = "btnContar", .Caption = "&Contar", .OnClick = [this] {
                            ++cliques;
                            // The first click succeeds and the second fails, which gives the
                            // button test both outcomes.
                            if (cliques > 1)
                                throw EnException(QStringLiteral("Só uma vez."));
                        }});
    }
};

// A grid of whole rows, several selectable at once.
class TUiTesteVariasLinhas : public TnDMPowerParam
{
  public:
    TnClientDataSet itens;
    // One entry for each time the grid reports a selection; the rows in it count from 0.
    QList<QList<int>> selecoes; // as the grid told them
    int focos = 0;

    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Itens"));
        itens.AddField("NUMERO", TnFieldType::Integer)->SetDisplayLabel(QStringLiteral("Item"));
        itens.AddField("DESCR", TnFieldType::String, 20)->SetDisplayLabel(QStringLiteral("Descrição"));
        itens.CreateDataSet();
        // Rows 0 to 3 hold the items 1 to 4, so the row numbers in the tests are one less than the
        // item numbers.
        for (int i = 1; i <= 4; ++i)
            itens.AppendRow({i, QStringLiteral("Item %1").arg(i)});
        AdicionarGrade({.Nome = "grdItens",
                        .DataSet = &itens,
                        .Pagina = "Itens",
                        .VariasLinhas = true,
                        .OnLinhasSelecionadas = [this](const QList<int> &linhas) { selecoes << linhas; },
                        .OnFoco = [this] { ++focos; }});
    }
};

class DbGradeProcessoTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        UsuarioAdministrador();
        nRegisterClass(nMakeClassInfo<TUiTesteGrades>(QStringLiteral("TUiTesteGrades")));
        processo = CriarDMNovoAs<TUiTesteGrades>(QStringLiteral("TUiTesteGrades"));
        ASSERT_NE(processo, nullptr);
        // The window takes the process by reference, so the process must be there first.
        frm = std::make_unique<TnFrmPowerParam>(*processo);
        frm->resize(1024, 768);
        frm->show();
        // Keys and focus go to the active window, and the tests type as a user would.
        QApplication::setActiveWindow(frm.get());
    }
    void TearDown() override
    {
        // The window goes first, as it still refers to the process.
        frm.reset();
        processo.reset();
        nUnRegisterClass(QStringLiteral("TUiTesteGrades"));
        KalvoDbTest::TearDown();
    }
    static void Digitar(QTableView *t, int linha, int coluna, const QString &texto)
    {
        KalvoTeste::DigitarCelula(t, linha, coluna, texto);
    }
    // Returns the text as displayed, not the stored value: 100.00 reads "100,00".
    QString Celula(QTableView *t, int linha, int coluna) const
    {
        return t->model()->index(linha, coluna).data().toString();
    }

    std::unique_ptr<TUiTesteGrades> processo;
    std::unique_ptr<TnFrmPowerParam> frm;
};

TEST_F(DbGradeProcessoTest, TypedCellsReachTheProcessInBrazilianFormAndARefusalKeepsTheCell)
{
    TnGradeProcesso *g = frm->Grade(QStringLiteral("grdParcelas"));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(frm->PaginasGrades(), nullptr);
    EXPECT_EQ(frm->PaginasGrades()->tabText(0), QStringLiteral("Lançamentos"));
    QTableView *t = g->Tabela();
    ASSERT_EQ(t->model()->columnCount(), 3); // the hidden field stays out
    EXPECT_EQ(t->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vencimento"));
    EXPECT_EQ(Celula(t, 0, 2), QStringLiteral("100,00"));
    // NUMERO is not among the Editaveis, so its cells refuse typing.
    EXPECT_FALSE(t->model()->flags(t->model()->index(0, 0)) & Qt::ItemIsEditable);

    Digitar(t, 1, 2, QStringLiteral("1250,5"));
    Digitar(t, 0, 1, QStringLiteral("15032026"));
    // The date typed as digits is completed before the handler gets it, while the amount arrives
    // as typed; its thousands point and second decimal appear only in the display.
    EXPECT_EQ(processo->recebidos,
              (QStringList{QStringLiteral("1:VALOR=1250,5"), QStringLiteral("0:VENCIMENTO=15/03/2026")}));
    EXPECT_EQ(Celula(t, 1, 2), QStringLiteral("1.250,50"));
    EXPECT_EQ(Celula(t, 0, 1), QStringLiteral("15/03/2026"));
    // The rows were rebuilt under the cell: the cursor stays where it was.
    EXPECT_EQ(t->currentIndex().row(), 0);
    EXPECT_EQ(t->currentIndex().column(), 1);

    // A refusal is said and the cell keeps the cursor; the value stays as it was.
    const qsizetype antes = Dialogs().Chamadas().size();
    // The handler throws for the leading minus, and the window turns that into one dialog carrying
    // the exception's text.
    Digitar(t, 1, 2, QStringLiteral("-3"));
    ASSERT_EQ(Dialogs().Chamadas().size(), antes + 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, QStringLiteral("O valor não pode ser negativo."));
    EXPECT_EQ(Celula(t, 1, 2), QStringLiteral("1.250,50"));
    EXPECT_EQ(t->currentIndex().row(), 1);
    EXPECT_EQ(t->currentIndex().column(), 2);

    // Leaving a cell untouched does not call the process.
    const qsizetype chamadas = processo->recebidos.size();
    Digitar(t, 0, 2, QStringLiteral("100,00"));
    // The count is compared with the one just taken because the refused "-3" is already in the
    // list.
    EXPECT_EQ(processo->recebidos.size(), chamadas);
}

TEST_F(DbGradeProcessoTest, InsAddsARowAndDelRemovesItAfterAQuestionThatDefaultsToNo)
{
    QTableView *t = frm->Grade(QStringLiteral("grdParcelas"))->Tabela();
    t->setFocus();
    // The process gives no handler for new rows; the grid adds the row to the data set itself.
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(processo->parcelas.RecordCount(), 3);
    EXPECT_EQ(t->currentIndex().row(), 2);
    EXPECT_EQ(t->currentIndex().column(), 1); // the first cell that takes typing

    Dialogs().Responder(QStringLiteral("Não"));
    // The cursor is still on the new row; answering no keeps all three.
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(processo->parcelas.RecordCount(), 3);
    Dialogs().Responder(QStringLiteral("Sim"));
    t->setCurrentIndex(t->model()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Delete);
    ASSERT_EQ(processo->parcelas.RecordCount(), 2);
    // Row 0 held parcel 1. With it gone, parcel 2 moves up into its place.
    EXPECT_EQ(processo->parcelas.ValueAt(0, 0).toInt(), 2);
}

// The cell a process asks for after a typed one is moved to once the cell's editor has closed; keys typed at once
// (Enter, then Ins and the next cell) come after that move, never under it.
TEST_F(DbGradeProcessoTest, KeysTypedRightAfterACellComeAfterTheMoveTheProcessAskedFor)
{
    QTableView *t = frm->Grade(QStringLiteral("grdParcelas"))->Tabela();
    processo->irAoValor = true;
    // The handler asks for VALOR of the same row, so the cursor should end on row 0, column 2.
    Digitar(t, 0, 1, QStringLiteral("15032026"));
    // The move waits in the event queue, so the queue must run before the cursor is checked.
    QApplication::processEvents();
    EXPECT_EQ(t->currentIndex(), t->model()->index(0, 2));

    Digitar(t, 1, 1, QStringLiteral("15042026"));
    t->setFocus();
    // No events are processed by the test between the typed date and this key, so the move to row
    // 1, column 2 may still be pending when Ins arrives.
    QTest::keyClick(t, Qt::Key_Insert);
    QApplication::processEvents();
    ASSERT_EQ(processo->parcelas.RecordCount(), 3);
    // The new row's first editable cell. A move carried out too late would have left the cursor on
    // row 1, column 2.
    EXPECT_EQ(t->currentIndex(), t->model()->index(2, 1));
    Digitar(t, 2, 1, QStringLiteral("15052026"));
    // The text reaches the new row 2, so the earlier request did not divert the typing.
    EXPECT_EQ(processo->recebidos.last(), QStringLiteral("2:VENCIMENTO=15/05/2026"));
    QApplication::processEvents();
    EXPECT_EQ(t->currentIndex(), t->model()->index(2, 2));
}

TEST_F(DbGradeProcessoTest, ATreeHangsRowsUnderTheirParentsAndEnterChoosesOne)
{
    TnGradeProcesso *g = frm->Grade(QStringLiteral("arvContas"));
    ASSERT_NE(g, nullptr);
    QTreeWidget *a = g->Arvore();
    ASSERT_NE(a, nullptr);
    // PAI is hidden and takes no column, so the description is column 1 of the tree although it is
    // field 2 of the data set.
    EXPECT_EQ(a->headerItem()->text(1), QStringLiteral("Descrição"));
    // The roots are "1" and "2"; the parent "9" named by "2" does not exist.
    ASSERT_EQ(a->topLevelItemCount(), 2);
    EXPECT_EQ(a->topLevelItem(0)->text(1), QStringLiteral("Ativo"));
    // These checks must stop the test on failure, because the lines after them go down through
    // child(0).
    ASSERT_EQ(a->topLevelItem(0)->childCount(), 1);
    ASSERT_EQ(a->topLevelItem(0)->child(0)->childCount(), 1);
    EXPECT_EQ(a->topLevelItem(0)->child(0)->child(0)->text(1), QStringLiteral("Caixa Geral"));
    EXPECT_EQ(a->topLevelItem(1)->text(1), QStringLiteral("Passivo"));

    // The tree is on the second page, and a widget on a hidden page cannot take the keyboard.
    frm->PaginasGrades()->setCurrentIndex(1);
    a->setFocus();
    a->setCurrentItem(a->topLevelItem(0)->child(0)->child(0));
    QTest::keyClick(a, Qt::Key_Return);
    // The handler gets the row in the data set, not the place in the tree: "1.1.1" was the third
    // row added, so row 2.
    EXPECT_EQ(processo->escolhida, 2);
    // The process changes its rows: the window follows when told.
    processo->contas.AppendRow({"1.2", "1", "Bancos"});
    processo->NotificarGrades();
    // "1.2" joins "1.1" under "1", so the first root goes from one child to two.
    EXPECT_EQ(a->topLevelItem(0)->childCount(), 2);
}

TEST_F(DbGradeProcessoTest, DeclaredButtonsRunWithTheProtectionsOfARunAndFollowTheirState)
{
    QPushButton *b = frm->BotaoProcesso(QStringLiteral("btnContar"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("&Contar"));
    b->click();
    EXPECT_EQ(processo->cliques, 1);
    const qsizetype antes = Dialogs().Chamadas().size();
    // The answer is queued before the click, since the failure's message box waits for one.
    Dialogs().Responder(QStringLiteral("OK"));
    b->click(); // its failure is shown, not thrown at the window
    ASSERT_EQ(Dialogs().Chamadas().size(), antes + 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, QStringLiteral("Só uma vez."));
    processo->SetBotaoHabilitado(QStringLiteral("btnContar"), false);
    EXPECT_FALSE(b->isEnabled());
    processo->SetBotaoVisivel(QStringLiteral("btnContar"), false);
    EXPECT_FALSE(b->isVisible());
    // A button name the process never declared is refused with an exception instead of being
    // ignored.
    EXPECT_THROW(processo->SetBotaoVisivel(QStringLiteral("btnOutro"), true), EnException);
    // A grid name must be unique within its process; this one was declared in DataModuleCreate.
    EXPECT_THROW(processo->AdicionarGrade({.Nome = "grdParcelas", .DataSet = &processo->parcelas}), EnException);
    // Saves a picture of the window only when the environment variable names a folder for it.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QStringLiteral("/grades.png"));
}

// The grid tells the process the row under its cursor when it takes the focus and when the cursor moves, and
// its footer follows the rows.
TEST_F(DbGradeProcessoTest, TheCurrentRowAndTheFooterFollowTheGrid)
{
    TnGradeProcesso *g = frm->Grade(QStringLiteral("grdParcelas"));
    QTableView *t = g->Tabela();
    ASSERT_NE(g->Rodape(), nullptr);
    EXPECT_EQ(g->Rodape()->text(), QStringLiteral("Parcelas: 2"));
    t->setCurrentIndex(t->model()->index(0, 1));
    t->setFocus();
    // Drops the rows reported while the cursor was being placed, so the next check sees only what
    // the key caused.
    processo->atuais.clear();
    QTest::keyClick(t, Qt::Key_Down);
    // The default -2 comes back when nothing was reported, so an empty list fails the check as a
    // wrong row would.
    EXPECT_EQ(processo->atuais.value(processo->atuais.size() - 1, -2), 1);
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(processo->atuais.value(processo->atuais.size() - 1, -2), 2);
    // The footer text is worked out again from RecordCount, which the new row raised from 2 to 3.
    EXPECT_EQ(g->Rodape()->text(), QStringLiteral("Parcelas: 3"));
    // The tree declares no Rodape, so it has no footer label at all.
    EXPECT_EQ(frm->Grade(QStringLiteral("arvContas"))->Rodape(), nullptr);
}

// Shift with the arrows widens the selection by whole rows, Ctrl+Space takes the current row out; the process hears
// each change and the focus; reading the grid again leaves the current row alone selected.
TEST_F(DbGradeProcessoTest, SeveralWholeRowsAreSelectedByKeyboardAndReadingAgainLeavesTheCurrentOne)
{
    nRegisterClass(nMakeClassInfo<TUiTesteVariasLinhas>(QStringLiteral("TUiTesteVariasLinhas")));
    auto p = CriarDMNovoAs<TUiTesteVariasLinhas>(QStringLiteral("TUiTesteVariasLinhas"));
    ASSERT_NE(p, nullptr);
    {
        // The inner block destroys this window before p is reset below.
        TnFrmPowerParam janela(*p);
        janela.resize(1024, 768);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QTableView *t = janela.Grade(QStringLiteral("grdItens"))->Tabela();
        t->setFocus();
        QApplication::processEvents();
        EXPECT_GE(p->focos, 1);
        t->setCurrentIndex(t->model()->index(1, 1));
        EXPECT_EQ(p->selecoes.value(p->selecoes.size() - 1), QList<int>({1}));
        QTest::keyClick(t, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(t, Qt::Key_Down, Qt::ShiftModifier);
        // Starting from row 1, two steps with Shift reach row 3, and the last report holds the
        // whole range, not just the row added.
        EXPECT_EQ(p->selecoes.value(p->selecoes.size() - 1), QList<int>({1, 2, 3}));
        EXPECT_EQ(t->selectionModel()->selectedRows().size(), 3) << "whole rows";
        // The current row is 3. It leaves the selection but stays current, which the next reading
        // depends on.
        QTest::keyClick(t, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(p->selecoes.value(p->selecoes.size() - 1), QList<int>({1, 2}));
        p->NotificarGrades();
        // Row 3 was not selected a moment ago; it comes back alone because the cursor is still on
        // it.
        EXPECT_EQ(p->selecoes.value(p->selecoes.size() - 1), QList<int>({3}));
        EXPECT_EQ(t->selectionModel()->selectedRows().size(), 1);
    }
    p.reset();
    // The fixture knows only its own class, so this one is unregistered here, after its instance
    // is gone.
    nUnRegisterClass(QStringLiteral("TUiTesteVariasLinhas"));
}

} // namespace
