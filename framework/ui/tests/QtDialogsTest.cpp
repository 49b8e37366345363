// The Qt dialogs: the box offers the caller's buttons, in order, and answers their index.
#include "framework/ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// Drives the Qt dialogs in two ways: by building a box or form and inspecting its widgets, and by
// running a modal call and answering it from inside. A modal call blocks the test, so a zero-delay
// timer is queued beforehand; it fires in the dialog's own event loop, finds the active modal
// widget and clicks, types or accepts. What the timer saw is kept in local variables and checked
// after the call returns.
TEST(QtDialogs, OffersTheButtonsInOrderAndAnswersTheIndexClicked)
{
    std::unique_ptr<QWidget> w(TnQtDialogs::CriarMensagem(QStringLiteral("Confirma?"), mtConfirmation,
                                                          {QStringLiteral("Sim"), QStringLiteral("Não")}));
    // The builder's result is held as a plain QWidget, so the cast also checks that it really is a
    // QMessageBox; on another type it gives null.
    auto *box = qobject_cast<QMessageBox *>(w.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Confirma?"));
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Sim"));

    // Through the service: the second button clicked answers 1.
    TnQtDialogs dlg;
    QTimer::singleShot(0, [] {
        auto *active = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(active, nullptr);
        for (QAbstractButton *b : active->buttons())
            if (b->text() == QStringLiteral("Não"))
                b->click();
    });
    // Indexes follow the order of the list passed in: "Sim" is 0 and "Não" is 1, so the queued
    // click on "Não" must return 1.
    EXPECT_EQ(
        dlg.MessageDlg(QStringLiteral("Confirma?"), mtConfirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}), 1);
}

TEST(QtDialogs, WithoutButtonsOffersOk)
{
    std::unique_ptr<QWidget> w(TnQtDialogs::CriarMensagem(QStringLiteral("Pronto"), mtInformation, {}));
    auto *box = qobject_cast<QMessageBox *>(w.get());
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
}

// A dialog of several values: one editor per field in order, the ones not to be typed read-only, the note below;
// OK refuses a number field that holds no number and takes one typed with its thousands dot.
TEST(QtDialogs, AskingSeveralValuesRefusesANumberFieldWithoutANumber)
{
    const QList<TnCampoDialogo> campos = {
        {.Label = QStringLiteral("Valor"), .Valor = QStringLiteral("800,00"), .Casas = 2},
        {.Label = QStringLiteral("Juro"), .Valor = QStringLiteral("0,00"), .Casas = 2},
        {.Label = QStringLiteral("Caixa Conta"), .Valor = QStringLiteral("1"), .Editavel = false}};
    std::unique_ptr<QDialog> dlg(TnQtDialogs::CriarCampos(QStringLiteral("Informações complementares"), campos,
                                                          QStringLiteral("Atenção!"), 735, 305));
    EXPECT_EQ(dlg->size(), QSize(735, 305));
    QList<QLineEdit *> eds;
    for (int i = 0; i < campos.size(); ++i)
        eds << dlg->findChild<QLineEdit *>(QStringLiteral("edtCampo%1").arg(i));
    // findChild gives null for a name it doesn't find, so this proves that edtCampo0 to edtCampo2
    // all exist before they are dereferenced.
    ASSERT_FALSE(eds.contains(nullptr));
    EXPECT_EQ(eds[0]->text(), QStringLiteral("800,00"));
    EXPECT_FALSE(eds[0]->isReadOnly());
    EXPECT_TRUE(eds[2]->isReadOnly());
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblNota"))->text(), QStringLiteral("Atenção!"));
    dlg->show();
    dlg->grab().save(QStringLiteral("/tmp/h57/informacoes.png"));

    QPushButton *ok = nullptr;
    for (QPushButton *b : dlg->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("OK"))
            ok = b;
    ASSERT_NE(ok, nullptr);
    bool aceito = false;
    QObject::connect(dlg.get(), &QDialog::accepted, [&] { aceito = true; });
    // "Juro" has two decimals and now holds no number, while "Valor" keeps its valid 800,00, so
    // the refusal can only concern this field.
    eds[1]->setText(QString());
    QString aviso;
    // Must be queued before the click, because the warning is modal and click() returns only after
    // it is closed. If no box appears, aviso stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            aviso = m->text();
            m->accept();
        }
    });
    ok->click();
    EXPECT_FALSE(aceito);
    EXPECT_EQ(aviso, QStringLiteral("Informe um valor em \"Juro\"."));
    // The dot groups thousands and the comma marks decimals, so this text is 1234.56. The dialog
    // stayed open after the refusal, so the same OK button can be clicked again.
    eds[1]->setText(QStringLiteral("1.234,56"));
    ok->click();
    EXPECT_TRUE(aceito);
}

// A text asked for shows the title given above its prompt (the program's name when none is given) and answers
// what was typed.
TEST(QtDialogs, AskingATextShowsItsTitleAboveThePrompt)
{
    TnQtDialogs dlg;
    QString titulo, prompt;
    QTimer::singleShot(0, [&] {
        auto *active = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(active, nullptr);
        titulo = active->windowTitle();
        // Joins the text of every label in the dialog, so the equality below also fails if another
        // label shows text besides the prompt.
        for (QLabel *l : active->findChildren<QLabel *>())
            prompt += l->text();
        auto *ed = active->findChild<QLineEdit *>();
        ASSERT_NE(ed, nullptr);
        ed->setText(QStringLiteral("banco"));
        active->accept();
    });
    // Passed in and out: it enters as "caixa", and after the dialog is accepted it must hold the
    // "banco" that the timer put in the editor.
    QString texto = QStringLiteral("caixa");
    ASSERT_TRUE(dlg.InputQueryTitulo(QStringLiteral("Pesquisar..."), QStringLiteral("Informe um texto:"), texto));
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar..."));
    EXPECT_EQ(prompt, QStringLiteral("Informe um texto:"));
    EXPECT_EQ(texto, QStringLiteral("banco"));
}
