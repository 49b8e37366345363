// The desktop's modal presenter: a process's grid form drawn as a declared grid, edits, buttons and closes routed
// back to it.
#include "framework/ui/ExibirModalQt.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FrmGradeGarvet.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QBrush>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A grid form of two accounts: the office is typed, the account's name is not; a row with an office is green;
// closing is refused while a row lacks its office; "Limpar" empties every office.
class TUiTesteGrade
{
  public:
    TUiTesteGrade()
    {
        form.Caption = QStringLiteral("Escritório por conta");
        TnClientDataSet &t = form.kbmMemTable();
        nFrmGrade::CriarColunas(t, {{"CODIGOESCRIT", TnFieldType::Integer, 0, "Escritório", 10},
                                    {"NOME", TnFieldType::String, 40, "Conta", 30}});
        // The first account starts with a null office, so closing is refused until one is typed;
        // the second has 3, so it alone starts green.
        t.CreateDataSet();
        t.AppendRow({QVariant(), QStringLiteral("Banco Um")});
        t.AppendRow({3, QStringLiteral("Banco Dois")});
        form.NaoEditaveis = {QStringLiteral("NOME")};
        form.CorLinha = nFrmGrade::CorVerdeSePositivo(&form, QStringLiteral("CODIGOESCRIT"));
        form.SetBotao(QStringLiteral("Limpar"), [this] {
            pressionados << QStringLiteral("Limpar");
            TnClientDataSet &t = form.kbmMemTable();
            // Record numbers run from 1 here, while the row numbers given to `Valor` in `OnClose`
            // run from 0.
            for (int r = 1; r <= t.RecordCount(); ++r) {
                t.SetRecNo(r);
                t.Edit();
                t.FieldByName(QStringLiteral("CODIGOESCRIT"))->Clear();
                t.Post();
            }
        });
        // Counts before it checks, so a refused close is counted too. Throwing is how the form
        // refuses to close, and the exception's text is what the person reads.
        form.OnClose = [this] {
            ++fechamentos;
            if (!exigirEscritorio)
                return;
            for (int r = 0; r < form.Linhas(); ++r)
                if (form.Valor(r, QStringLiteral("CODIGOESCRIT")).isNull())
                    throw EnException(QStringLiteral("Informe o escritório de todas as contas."));
        };
    }
    TnFrmGradeGarvet form;
    bool exigirEscritorio = true;
    int fechamentos = 0;
    QStringList pressionados;
};

// Runs `passo` on the modal window once it is up.
void QuandoAberta(std::function<void(QDialog &)> passo)
{
    // The timer must be set before `nExibirModal`, which does not return until the window closes:
    // the step then runs from the window's own event loop. A failed ASSERT leaves this callback,
    // not the test.
    QTimer::singleShot(0, [passo] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        passo(*dlg);
    });
}

// Finds a button by its caption, null when none has it.
QPushButton *Botao(QDialog &dlg, const QString &texto)
{
    // The "&" marking a keyboard mnemonic is dropped before comparing, so "&OK" matches "OK";
    // `text()` returns a copy, and the button keeps its caption.
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == texto)
            return b;
    return nullptr;
}

// Puts the Qt presenter and a scripted dialog service in place for each test. Both are
// process-wide, as is the test mode, so what was there before is kept and put back.
class ExibirModalQt : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Setting null hands back the presenter in use, which is kept for `TearDown` before the Qt
        // one is installed.
        FAntes = nSetExibirModal(nullptr);
        nInstalarExibirModalQt();
        // A refused cell is said through the dialogs service.
        auto dialogos = std::make_unique<TnScriptedDialogs>();
        // The plain pointer is taken before the move, since the service owns the object from the
        // next line on; it is good until `TearDown` puts the earlier service back.
        FDialogos = dialogos.get();
        FDialogosAntes = nSetDialogService(std::move(dialogos));
        FModoTesteAntes = ModoTeste();
        SetModoTeste(true);
    }
    void TearDown() override
    {
        SetModoTeste(FModoTesteAntes);
        nSetDialogService(std::move(FDialogosAntes));
        nSetExibirModal(std::move(FAntes));
    }
    TnExibirModal FAntes;
    TnScriptedDialogs *FDialogos = nullptr;
    std::unique_ptr<TnDialogService> FDialogosAntes;
    bool FModoTesteAntes = false;
};

// The step stores what it sees in locals and the checks come after the window has closed; the
// captures by reference hold because `nExibirModal` returns before the locals go.
TEST_F(ExibirModalQt, AGridFormIsDrawnAsADeclaredGridAndEditsGoBackToIt)
{
    TUiTesteGrade g;
    QString titulo, cabecalho, nome, recusa, aoFechar;
    bool nomeEditavel = true, aindaAberta = false;
    QVariant corLinha2;
    QuandoAberta([&](QDialog &dlg) {
        QApplication::setActiveWindow(&dlg);
        titulo = dlg.windowTitle();
        auto *grade = dlg.findChild<TnGradeProcesso *>();
        ASSERT_NE(grade, nullptr);
        QTableView *t = grade->Tabela();
        ASSERT_EQ(t->model()->rowCount(), 2);
        cabecalho = t->model()->headerData(1, Qt::Horizontal).toString();
        nome = t->model()->index(0, 1).data().toString();
        nomeEditavel = t->model()->flags(t->model()->index(0, 1)) & Qt::ItemIsEditable;
        corLinha2 = t->model()->index(1, 0).data(Qt::BackgroundRole);
        KalvoTeste::DigitarCelula(t, 0, 0, QStringLiteral("x")); // an office is typed in digits only
        recusa = t->model()->index(0, 0).data().toString();
        // `OnClose` throws here as row 0 is still empty; the text lands in the window's
        // `nMensagem` label and the window stays up.
        Botao(dlg, QStringLiteral("OK"))->click(); // refused: a row has no office
        aindaAberta = dlg.isVisible();
        aoFechar = dlg.findChild<QLabel *>(QStringLiteral("nMensagem"))->text();
        KalvoTeste::DigitarCelula(t, 0, 0, QStringLiteral("7"));
        Botao(dlg, QStringLiteral("OK"))->click();
        if (dlg.isVisible())
            dlg.done(QDialog::Rejected); // never left hanging
    });
    EXPECT_TRUE(nExibirModal(g.form));
    EXPECT_EQ(titulo, QStringLiteral("Escritório por conta"));
    EXPECT_EQ(cabecalho, QStringLiteral("Conta"));
    EXPECT_EQ(nome, QStringLiteral("Banco Um"));
    EXPECT_FALSE(nomeEditavel);
    // Row 1 holds office 3, which is positive, hence the green.
    EXPECT_EQ(corLinha2.value<QBrush>().color().name(), QStringLiteral("#008000"));
    EXPECT_EQ(recusa, QString());
    EXPECT_TRUE(aindaAberta);
    EXPECT_EQ(aoFechar, QStringLiteral("Informe o escritório de todas as contas."));
    // One refused OK and one accepted.
    EXPECT_EQ(g.fechamentos, 2);
    EXPECT_EQ(g.form.Valor(0, QStringLiteral("CODIGOESCRIT")).toInt(), 7);
    EXPECT_EQ(g.form.ModalResult(), TnFrmGradeGarvet::mrOk);
}

// The office check is off, because "Limpar" leaves both rows without one and cancelling goes
// through `OnClose` as well.
TEST_F(ExibirModalQt, ButtonsAndCancelReachTheForm)
{
    TUiTesteGrade g;
    g.exigirEscritorio = false;
    // Starts at -1 so that a step that never ran cannot pass for zero green rows.
    int linhasVerdes = -1;
    QuandoAberta([&](QDialog &dlg) {
        Botao(dlg, QStringLiteral("Limpar"))->click();
        QTableView *t = dlg.findChild<TnGradeProcesso *>()->Tabela();
        linhasVerdes = 0;
        for (int l = 0; l < t->model()->rowCount(); ++l)
            linhasVerdes += t->model()->index(l, 0).data(Qt::BackgroundRole).isValid();
        dlg.reject();
    });
    EXPECT_FALSE(nExibirModal(g.form));
    EXPECT_EQ(g.pressionados, QStringList{QStringLiteral("Limpar")});
    EXPECT_EQ(linhasVerdes, 0); // redrawn after the button
    EXPECT_EQ(g.fechamentos, 1);
    EXPECT_EQ(g.form.ModalResult(), TnFrmGradeGarvet::mrCancel);
}

// Stands outside the fixture, which would install a presenter. The one in place is taken out for
// the call and put back for the tests that follow.
TEST(ExibirModalSemJanela, AskingWithoutAPresenterIsAnError)
{
    TnExibirModal antes = nSetExibirModal(nullptr);
    TUiTesteGrade g;
    EXPECT_THROW(nExibirModal(g.form), EnException);
    nSetExibirModal(std::move(antes));
}

} // namespace
