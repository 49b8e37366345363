// Qt dialogs for the desktop program.
#include "framework/ui/QtDialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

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
        // One spelling of the confirmation button, whichever the caller wrote ("Ok", "OK").
        const QString caption =
            captions[i].compare(QStringLiteral("ok"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OK") : captions[i];
        QPushButton *b = box->addButton(caption, QMessageBox::ActionRole);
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
    return InputQueryTitulo(QString(), caption, value);
}

bool TnQtDialogs::InputQueryTitulo(const QString &tituloDado, const QString &caption, QString &value)
{
    bool ok = false;
    const QString texto =
        QInputDialog::getText(QApplication::activeWindow(), tituloDado.isEmpty() ? titulo() : tituloDado, caption,
                              QLineEdit::Normal, value, &ok);
    if (!ok)
        return false;
    value = texto;
    return true;
}

QDialog *TnQtDialogs::CriarCampos(const QString &caption, const QList<TnCampoDialogo> &campos, const QString &nota,
                                  int largura, int altura)
{
    auto *dlg = new QDialog(QApplication::activeWindow(), Qt::Tool);
    dlg->setWindowTitle(caption);
    auto *v = new QVBoxLayout(dlg);
    auto *form = new QFormLayout;
    v->addLayout(form);
    QList<QLineEdit *> editores;
    for (int i = 0; i < campos.size(); ++i) {
        const TnCampoDialogo &c = campos[i];
        auto *ed = new QLineEdit(c.Valor, dlg);
        ed->setObjectName(QStringLiteral("edtCampo%1").arg(i));
        ed->setReadOnly(!c.Editavel);
        if (!c.Editavel)
            ed->setFocusPolicy(Qt::NoFocus);
        if (c.Casas >= 0) {
            // Digits with thousands dots and at most the field's decimals after the comma.
            ed->setValidator(new QRegularExpressionValidator(
                QRegularExpression(c.Casas > 0 ? QStringLiteral("-?[0-9.]*(,[0-9]{0,%1})?").arg(c.Casas)
                                               : QStringLiteral("-?[0-9.]*")),
                ed));
            ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        auto *rotulo = new QLabel(c.Label, dlg);
        rotulo->setBuddy(ed);
        form->addRow(rotulo, ed);
        editores << ed;
    }
    if (!nota.isEmpty()) {
        auto *n = new QLabel(nota, dlg);
        n->setObjectName(QStringLiteral("lblNota"));
        n->setAlignment(Qt::AlignCenter);
        n->setWordWrap(true);
        v->addWidget(n, 1);
    }
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    v->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    QObject::connect(botoes, &QDialogButtonBox::accepted, dlg, [dlg, editores, campos] {
        // A number field takes a number: empty or a lone sign is refused and keeps the dialog open.
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].Casas >= 0 && campos[i].Editavel) {
                const QString t = editores[i]->text().remove(QLatin1Char('.')).trimmed();
                bool ok = false;
                QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
                if (!ok) {
                    QMessageBox::warning(dlg, titulo(),
                                         QStringLiteral("Informe um valor em \"%1\".").arg(campos[i].Label));
                    editores[i]->setFocus();
                    return;
                }
            }
        dlg->accept();
    });
    if (largura > 0 && altura > 0)
        dlg->resize(largura, altura);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        dlg->move(tela->availableGeometry().center() - dlg->rect().center());
    return dlg;
}

bool TnQtDialogs::InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota,
                                   int largura, int altura)
{
    std::unique_ptr<QDialog> dlg(CriarCampos(caption, campos, nota, largura, altura));
    if (dlg->exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < campos.size(); ++i)
        if (auto *ed = dlg->findChild<QLineEdit *>(QStringLiteral("edtCampo%1").arg(i)))
            campos[i].Valor = ed->text();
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
