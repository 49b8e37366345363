// The selection dialog: a refused confirmation keeps it open on the field; the installed dialog serves ShowSelecionar.
#include "framework/ui/FrmSelecao.h"
#include "framework/core/Literal.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Checks the selection dialog twice: filled in directly over a hand-made form, then opened by
// ShowSelecionar through the installed Qt dialog. The fixture takes out the current dialog while
// it is being constructed, and SetUp points the data folder to an empty temporary one. TearDown
// puts both back, so neither a dialog nor a remembered selection passes from one test to the next.
class FrmSelecaoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The last selection a dialog confirmed is proposed by the next one: each test starts without one.
        ASSERT_TRUE(FDados.isValid());
        qputenv("KALVO_DATA_DIR", FDados.path().toLocal8Bit());
        sel.GetParams().CreateParam(TnFieldType::Integer, L("CodigoEscrit")).SetCaption(L("Escritório"));
        sel.GetParams().CreateParam(TnFieldType::Date, L("DataMovFin_MAIORIGUAL")).SetCaption(L("Início"));
    }
    void TearDown() override
    {
        nSetSelecaoDialogo(antes);
        RestaurarPastaDadosDaExecucao();
    }
    QTemporaryDir FDados;
    TnDMSelecao sel;
    TnSelecaoDialogo antes = nSetSelecaoDialogo({});
};

TEST_F(FrmSelecaoTest, ARefusedConfirmationKeepsTheDialogOpenOnTheField)
{
    TnSelecaoForm form(&sel);
    // The office is required and the start date is not, which is why only the empty office can
    // refuse the confirmation.
    form.Campos().append({L("CodigoEscrit"), L("Escritório"), TnFieldType::Integer, QString(), true, true});
    form.Campos().append({L("DataMovFin_MAIORIGUAL"), L("Início"), TnFieldType::Date, QString(), false, true});
    TnFrmSelecao dlg(form);
    dlg.show();
    EXPECT_EQ(dlg.Editor(L("DataMovFin_MAIORIGUAL"))->placeholderText(), L("dd/mm/aaaa"));

    // Required and empty: refused with the reason shown and the focus on it.
    dlg.Editor(L("DataMovFin_MAIORIGUAL"))->setText(L("01/03/2026"));
    dlg.Editor(L("DataMovFin_MAIORIGUAL"))->setFocus();
    EXPECT_FALSE(dlg.Confirmar());
    EXPECT_FALSE(form.Fechado());
    EXPECT_FALSE(dlg.MensagemRecusa().isEmpty());
    // The focus was on the date, field 1, and the refusal moved it to the office, field 0.
    EXPECT_EQ(form.CampoFocado(), 0);

    // The blanks around the number are dropped on confirmation: " 12 " arrives as "12".
    dlg.Editor(L("CodigoEscrit"))->setText(L(" 12 "));
    EXPECT_TRUE(dlg.Confirmar());
    EXPECT_TRUE(form.Fechado());
    EXPECT_EQ(form.ModalResult(), TnSelecaoForm::mrOk);
    EXPECT_EQ(form.Texto(L("CodigoEscrit")), L("12"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(FrmSelecaoTest, TheInstalledDialogServesShowSelecionar)
{
    nInstalarSelecaoQt();
    auto responder = [](const char *codigo, bool ok) {
        // ShowSelecionar blocks until the dialog closes, so the answer is queued beforehand and
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, [codigo, ok] {
            auto *dlg = qobject_cast<TnFrmSelecao *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->Editor(L("CodigoEscrit"))->setText(L(codigo));
            if (ok)
                dlg->Confirmar();
            else
                dlg->Cancelar();
        });
    };
    responder("7", true);
    EXPECT_TRUE(sel.ShowSelecionar(L("CodigoEscrit")));
    EXPECT_EQ(sel.GetParams().Value(L("CodigoEscrit")).toInt(), 7);

    responder("9", false);
    EXPECT_FALSE(sel.ShowSelecionar(L("CodigoEscrit")));
    // The 9 typed before the cancel is dropped and the 7 confirmed earlier remains.
    EXPECT_EQ(sel.GetParams().Value(L("CodigoEscrit")).toInt(), 7); // a cancel changes nothing
}

} // namespace
