// The Qt dialogs: the box offers the caller's buttons, in order, and answers their index.
#include "framework/ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

TEST(QtDialogs, OffersTheButtonsInOrderAndAnswersTheIndexClicked)
{
    std::unique_ptr<QWidget> w(TnQtDialogs::CriarMensagem(QStringLiteral("Confirma?"), mtConfirmation,
                                                          {QStringLiteral("Sim"), QStringLiteral("Não")}));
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
