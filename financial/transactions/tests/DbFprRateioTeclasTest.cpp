// Keys of the apportionment grid of a transaction line, pressed in its window: Del asks its own question before a
// share goes, Tab or Enter from a share's value goes on to the next share and appends one after the last.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Dialogs.h"
#include "framework/finance/RateioCentroCusto.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprRateioTeclasTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kReceitas, kReceita}, .Isolar = true});
        EstruturaCentros("9.9.99");
        Centro(100, "1", 1);
        for (int c : {101, 102, 103})
            Centro(c, qPrintable(S("1.%1").arg(c - 100)), 2);
        ModeloComOrigem(1, QDate(2026, 3, 10), 20, Decimal(300));
        TTransacao &t = TTransacao::GetInstance();
        t.ContaCurrent = t.OrigemCurrent;
    }
    // The dialog of the origin line in its window, `tarefa` typing into its grid.
    void Rateio(const std::function<void(QTableView *)> &tarefa)
    {
        MostrarProcessos([tarefa](TnFrmPowerParam &frm, TnDMPowerParam &, int, int) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frm));
            TnGradeProcesso *g = frm.Grade(S("grdRateio"));
            EXPECT_NE(g, nullptr);
            if (g)
                tarefa(g->Tabela());
            return true;
        });
        AbrirRateioCentroCusto(1);
    }
    static QStringList Centros(QTableView *t)
    {
        QStringList l;
        for (int r = 0; r < t->model()->rowCount(); ++r)
            l << t->model()->index(r, 0).data().toString() + S(":") + t->model()->index(r, 3).data().toString();
        return l;
    }
    // The first share typed: cost centre 101 for 100,00 of the line's 300,00 (the rest is proposed next).
    static void PrimeiraParcela(QTableView *grade)
    {
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(grade, 0, 0, S("101"));
        KalvoTeste::DigitarCelula(grade, 0, 3, S("100,00"));
        // The cell is handed over, then the cursor moves.
        QApplication::processEvents();
    }
    QString UltimaPergunta() { return Dialogs().Chamadas().isEmpty() ? QString() : Dialogs().Chamadas().last().texto; }
};

TEST_F(DbFprRateioTeclasTest, TabFromAShareValueGoesOnToTheNextShareAndAppendsAfterTheLast)
{
    TTransacao &t = TTransacao::GetInstance();
    Rateio([&](QTableView *grade) {
        PrimeiraParcela(grade);
        // The share proposed with the rest is taken away: the last row is a share of its own again.
        ASSERT_EQ(grade->model()->rowCount(), 2);
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(1, 0));
        Dialogs().Responder(S("Sim"));
        QTest::keyClick(grade, Qt::Key_Delete);
        ASSERT_EQ(Centros(grade), QStringList{S("101:100,00")});
        // Tab from the last share's value appends the next one with the rest, cursor on its cost centre.
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 3));
        QTest::keyClick(grade, Qt::Key_Tab);
        ASSERT_EQ(grade->model()->rowCount(), 2);
        EXPECT_EQ(grade->currentIndex().row(), 1);
        EXPECT_EQ(grade->currentIndex().column(), 0);
        KalvoTeste::DigitarCelula(grade, 1, 0, S("102"));
        EXPECT_EQ(Centros(grade), (QStringList{S("101:100,00"), S("102:200,00")}));
        // From a share that is not the last it goes down to the next one's cost centre and appends nothing.
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 3));
        QTest::keyClick(grade, Qt::Key_Tab);
        EXPECT_EQ(grade->model()->rowCount(), 2);
        EXPECT_EQ(grade->currentIndex().row(), 1);
        EXPECT_EQ(grade->currentIndex().column(), 0);
        // Enter taking a share's value that is not the last goes down to the next share's cost centre as well.
        KalvoTeste::DigitarCelula(grade, 0, 3, S("90,00"));
        QApplication::processEvents();
        EXPECT_EQ(grade->currentIndex().row(), 1);
        EXPECT_EQ(grade->currentIndex().column(), 0);
        // From the cost centre Tab only moves along the row.
        grade->setCurrentIndex(grade->model()->index(1, 0));
        QTest::keyClick(grade, Qt::Key_Tab);
        EXPECT_EQ(grade->model()->rowCount(), 2);
        EXPECT_EQ(grade->currentIndex().row(), 1);
        EXPECT_NE(grade->currentIndex().column(), 0);
    });
    ASSERT_EQ(t.Origem[0]->CentroCusto.size(), 2u);
    EXPECT_EQ(t.Origem[0]->TotalRateio(), Decimal(290));
}

TEST_F(DbFprRateioTeclasTest, TabOrEnterOnAShareValueGoesOnAndTheLastOneAppendsAlsoWhenTheLineIsCovered)
{
    TTransacao &t = TTransacao::GetInstance();
    Rateio([&](QTableView *grade) {
        PrimeiraParcela(grade);
        KalvoTeste::DigitarCelula(grade, 1, 0, S("102"));
        // The shares cover the line: nothing more is proposed by itself.
        ASSERT_EQ(Centros(grade), (QStringList{S("101:100,00"), S("102:200,00")}));
        const auto tirarProposta = [&] {
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(2, 0));
            Dialogs().Responder(S("Sim"));
            QTest::keyClick(grade, Qt::Key_Delete);
            ASSERT_EQ(grade->model()->rowCount(), 2);
        };
        // On a share's value with no cell open, Tab and Enter (also the keypad's) go on without opening the cell:
        // down to the next share's cost centre, and after the last share a new one, proposed with nothing left.
        const struct {
            Qt::Key tecla;
            Qt::KeyboardModifiers modificadores;
        } fechada[] = {
            {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Enter, Qt::KeypadModifier},
        };
        for (const auto &c : fechada) {
            SCOPED_TRACE(int(c.tecla));
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(0, 3));
            QTest::keyClick(grade, c.tecla, c.modificadores);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), grade) << "the value was opened for typing";
            EXPECT_EQ(grade->model()->rowCount(), 2);
            EXPECT_EQ(grade->currentIndex().row(), 1);
            EXPECT_EQ(grade->currentIndex().column(), 0);
            grade->setCurrentIndex(grade->model()->index(1, 3));
            QTest::keyClick(grade, c.tecla, c.modificadores);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), grade) << "the value was opened for typing";
            ASSERT_EQ(Centros(grade), (QStringList{S("101:100,00"), S("102:200,00"), S(":0,00")}));
            EXPECT_EQ(grade->currentIndex().row(), 2);
            EXPECT_EQ(grade->currentIndex().column(), 0);
            tirarProposta();
        }
        // Taking the last share's value in its cell with Tab or Enter appends the next share as well, though the
        // line stays covered.
        for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(int(tecla));
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(1, 3));
            QTest::keyClick(grade, Qt::Key_F2);
            auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(ed, nullptr);
            ed->selectAll();
            QTest::keyClicks(ed, S("200"));
            QTest::keyClick(ed, tecla);
            // The cell is handed over, then the cursor moves.
            QApplication::processEvents();
            QApplication::processEvents();
            ASSERT_EQ(Centros(grade), (QStringList{S("101:100,00"), S("102:200,00"), S(":0,00")}));
            EXPECT_EQ(grade->currentIndex().row(), 2);
            EXPECT_EQ(grade->currentIndex().column(), 0);
            if (QApplication::focusWidget() != grade)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            tirarProposta();
        }
    });
    // The proposals never reached the line.
    ASSERT_EQ(t.Origem[0]->CentroCusto.size(), 2u);
    EXPECT_EQ(t.Origem[0]->TotalRateio(), Decimal(300));
}

TEST_F(DbFprRateioTeclasTest, DelAsksBeforeAShareGoesAndIsTheGridsOwnKey)
{
    TTransacao &t = TTransacao::GetInstance();
    Rateio([&](QTableView *grade) {
        // Without shares there is nothing to ask about.
        grade->setFocus();
        const int antes = int(Dialogs().Chamadas().size());
        QTest::keyClick(grade, Qt::Key_Delete);
        EXPECT_EQ(int(Dialogs().Chamadas().size()), antes);
        QTest::keyClick(grade, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(grade, 0, 0, S("101"));
        KalvoTeste::DigitarCelula(grade, 0, 3, S("100,00"));
        // The rest is proposed as the next share: Ins goes to it.
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(grade, 1, 0, S("102"));
        ASSERT_EQ(Centros(grade), (QStringList{S("101:100,00"), S("102:200,00")}));
        const struct {
            Qt::KeyboardModifiers modificadores;
            const char *resposta;
            QStringList ficam;
        } casos[] = {
            {Qt::NoModifier, "Não", {S("101:100,00"), S("102:200,00")}},
            {Qt::ControlModifier, "Não", {S("101:100,00"), S("102:200,00")}},
            {Qt::ControlModifier, "Sim", {S("102:200,00")}},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.resposta);
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(0, 0));
            Dialogs().Responder(S(c.resposta));
            QTest::keyClick(grade, Qt::Key_Delete, c.modificadores);
            EXPECT_EQ(UltimaPergunta(), S("Deseja remover o rateio de centro de custo?"));
            EXPECT_EQ(Centros(grade), c.ficam);
        }
    });
    ASSERT_EQ(t.Origem[0]->CentroCusto.size(), 1u);
    EXPECT_EQ(t.Origem[0]->CentroCusto[0].CodigoCentroCusto, 102);
}

} // namespace
