// Qt dialogs for the desktop program.
#include "framework/ui/QtDialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace
{

QMessageBox::Icon icone(TnMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titulo()
{
    const QString nome = QApplication::applicationDisplayName();
    return nome.isEmpty() ? QStringLiteral("Kalvo") : nome;
}

} // namespace

QWidget *TnQtDialogs::CriarMensagem(const QString &text, TnMsgDlgType kind, const QStringList &buttons)
{
    auto *box = new QMessageBox(icone(kind), titulo(), text, QMessageBox::NoButton, QApplication::activeWindow());
    const QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *b = box->addButton(captions[i], QMessageBox::ActionRole);
        b->setProperty("kalvoIndice", i);
        if (i == 0)
            box->setDefaultButton(b);
    }
    return box;
}

int TnQtDialogs::MessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons)
{
    std::unique_ptr<QWidget> w(CriarMensagem(text, kind, buttons));
    auto *box = static_cast<QMessageBox *>(w.get());
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    // Closing the box with Esc or its title bar counts as the last button
    // (by habit "Não" or "Cancelar").
    if (!clicked)
        return int(box->buttons().size()) - 1;
    return clicked->property("kalvoIndice").toInt();
}

void TnQtDialogs::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Information, titulo(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool TnQtDialogs::InputQueryListBox(const QString &caption, const QStringList &list, int &chosen)
{
    if (list.isEmpty())
        return false;
    bool ok = false;
    const int atual = chosen >= 0 && chosen < list.size() ? chosen : 0;
    const QString item =
        QInputDialog::getItem(QApplication::activeWindow(), titulo(), caption, list, atual, false, &ok);
    if (!ok)
        return false;
    chosen = int(list.indexOf(item));
    return chosen >= 0;
}

bool TnQtDialogs::InputQuery(const QString &caption, QString &value)
{
    bool ok = false;
    const QString texto =
        QInputDialog::getText(QApplication::activeWindow(), titulo(), caption, QLineEdit::Normal, value, &ok);
    if (!ok)
        return false;
    value = texto;
    return true;
}

void nInstalarDialogosQt()
{
    nSetDialogService(std::make_unique<TnQtDialogs>());
}

bool nCarregarTraducoesQt()
{
    static bool carregadas = false;
    if (carregadas)
        return true;
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    auto *tradutor = new QTranslator(QCoreApplication::instance());
    if (!tradutor->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    carregadas = true;
    return true;
}
