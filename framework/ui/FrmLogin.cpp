// The sign-in and first-administrator dialogs.
#include "framework/ui/FrmLogin.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/ProjectRunner.h"
#include "framework/users/Users.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Holds the one replaceable ask. The static starts as an empty function, which tests false, and
// nPedirEntrada takes that as the order to show its own dialogs.
TnPedirEntrada &pedirEntrada()
{
    static TnPedirEntrada f;
    return f;
}

// With a project title "Vendas" the text "Entrar" becomes "Vendas - Entrar"; without one the text
// stands alone.
QString tituloJanela(const QString &texto)
{
    const QString projeto = nTituloProjeto();
    return projeto.isEmpty() ? texto : projeto + QStringLiteral(" - ") + texto;
}

QLineEdit *campoSenha(QWidget *parent, const QString &nome)
{
    auto *ed = new QLineEdit(parent);
    ed->setObjectName(nome);
    ed->setEchoMode(QLineEdit::Password);
    // No copying the hidden text out, no input-method history of it.
    ed->setContextMenuPolicy(Qt::NoContextMenu);
    ed->setAttribute(Qt::WA_InputMethodEnabled, false);
    return ed;
}

QLabel *rotuloMensagem(QWidget *parent)
{
    auto *lb = new QLabel(parent);
    lb->setObjectName(QStringLiteral("lbMensagem"));
    lb->setStyleSheet(QStringLiteral("color: #b00020"));
    lb->setWordWrap(true);
    // The hidden state also means "no refusal yet": Mensagem() answers an empty text until
    // accept() shows the label.
    lb->hide();
    return lb;
}

// The password is taken out of the editor, which then holds nothing.
QString tirarSenha(QLineEdit *ed)
{
    // The text has to be read before clear() empties the editor. The callers hand their copy to
    // nSenha::Apagar when done with it.
    QString senha = ed->text();
    ed->clear();
    return senha;
}

QPushButton *botoes(QDialog *dlg, QVBoxLayout *layout)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QPushButton *ok = box->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // QDialog::accept is a virtual slot, so OK runs the override of the dialog, which closes the
    // window only by calling the base method.
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    layout->addWidget(box);
    return ok;
}

// The waits of the slow-down and the hashing take a moment: the cursor says so.
struct CursorEspera {
    // Qt stacks override cursors, so each set needs one restore. Doing it in the destructor keeps
    // the pair even when an exception leaves the block.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---------------------------------------------------------------- sign-in

TnFrmLogin::TnFrmLogin(QWidget *parent)
    : QDialog(parent), FLogin(new QLineEdit(this)), FSenha(campoSenha(this, QStringLiteral("edSenha"))),
      FMensagem(rotuloMensagem(this))
{
    setObjectName(QStringLiteral("TnFrmLogin"));
    setWindowTitle(tituloJanela(QStringLiteral("Entrar")));
    FLogin->setObjectName(QStringLiteral("edLogin"));
    FLogin->setMaxLength(40);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Usuário:"), FLogin);
    form->addRow(QStringLiteral("&Senha:"), FSenha);
    layout->addLayout(form);
    layout->addWidget(FMensagem);
    FOk = botoes(this, layout);
    FLogin->setFocus();
}

QString TnFrmLogin::Mensagem() const
{
    // isHidden() looks at the label's own flag, so the answer does not depend on the dialog itself
    // being on screen.
    return FMensagem->isHidden() ? QString() : FMensagem->text();
}

void TnFrmLogin::accept()
{
    // Taken out before the attempt, so the editor is already empty whatever the outcome.
    QString senha = tirarSenha(FSenha);
    QString erro;
    try {
        // Lives inside the try block: the normal cursor is back before a handler runs or a message
        // appears.
        CursorEspera espera;
        nUsuarios().Entrar(FLogin->text(), senha);
    } catch (const EnDatabase &e) {
        erro = e.Message(); // the database failed: not a matter of the credentials
    } catch (const EnException &) {
        erro = TnUsuarios::MensagemFalha();
    }
    // Reached after success and after both handlers, as neither returns early.
    nSenha::Apagar(senha);
    // An empty erro means Entrar() came back without an exception. Without the base accept() the
    // dialog's exec() goes on running.
    if (erro.isEmpty()) {
        QDialog::accept();
        return;
    }
    FMensagem->setText(erro);
    FMensagem->show();
    FSenha->setFocus();
}

// ---------------------------------------------------------------- first administrator

TnFrmPrimeiroAdministrador::TnFrmPrimeiroAdministrador(QWidget *parent)
    : QDialog(parent), FLogin(new QLineEdit(this)), FNome(new QLineEdit(this)),
      FSenha(campoSenha(this, QStringLiteral("edSenha"))),
      FConfirmacao(campoSenha(this, QStringLiteral("edConfirmacao"))), FMensagem(rotuloMensagem(this))
{
    setObjectName(QStringLiteral("TnFrmPrimeiroAdministrador"));
    setWindowTitle(tituloJanela(QStringLiteral("Primeiro administrador")));
    FLogin->setObjectName(QStringLiteral("edLogin"));
    FLogin->setMaxLength(40);
    FNome->setObjectName(QStringLiteral("edNome"));

    auto *layout = new QVBoxLayout(this);
    auto *aviso = new QLabel(QStringLiteral("Banco de dados sem usuários. Cadastre o administrador, que poderá "
                                            "cadastrar os demais usuários e seus direitos."),
                             this);
    aviso->setWordWrap(true);
    layout->addWidget(aviso);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Usuário:"), FLogin);
    form->addRow(QStringLiteral("&Nome:"), FNome);
    form->addRow(QStringLiteral("&Senha:"), FSenha);
    form->addRow(QStringLiteral("&Confirmação:"), FConfirmacao);
    // The same constant feeds this hint, the length check and its message, so the three agree when
    // it changes.
    FSenha->setPlaceholderText(QStringLiteral("ao menos %1 caracteres").arg(TnUsuarios::TamanhoMinimoSenha));
    layout->addLayout(form);
    layout->addWidget(FMensagem);
    FOk = botoes(this, layout);
    FLogin->setFocus();
}

QString TnFrmPrimeiroAdministrador::Mensagem() const
{
    return FMensagem->isHidden() ? QString() : FMensagem->text();
}

void TnFrmPrimeiroAdministrador::Recusar(const QString &texto)
{
    FMensagem->setText(texto);
    FMensagem->show();
}

// The two checks that need no database come first; the service is called only when both pass. Each
// failure leaves its text in erro, and the common end clears the copies and then closes or
// refuses.
void TnFrmPrimeiroAdministrador::accept()
{
    QString senha = tirarSenha(FSenha);
    QString confirmacao = tirarSenha(FConfirmacao);
    QString erro;
    // Tested before the length, so two different short passwords are reported as different, not as
    // short.
    if (senha != confirmacao)
        erro = QStringLiteral("A senha e a confirmação não são iguais.");
    else if (senha.size() < TnUsuarios::TamanhoMinimoSenha)
        erro = QStringLiteral("A senha deve ter ao menos %1 caracteres.").arg(TnUsuarios::TamanhoMinimoSenha);
    else
        try {
            CursorEspera espera;
            // The name loses its outer blanks here, while the login goes to the service as typed.
            nUsuarios().CriarPrimeiroAdministrador(FLogin->text(), senha, FNome->text().trimmed());
        } catch (const EnException &e) {
            // Unlike the sign-in, the service's own message is shown, whatever kind of EnException
            // it is.
            erro = e.Message();
        }
    nSenha::Apagar(senha);
    nSenha::Apagar(confirmacao);
    if (erro.isEmpty()) {
        QDialog::accept();
        return;
    }
    Recusar(erro);
    FSenha->setFocus();
}

// ---------------------------------------------------------------- the program's ask

TnPedirEntrada nSetPedirEntrada(TnPedirEntrada pedir)
{
    // A moved-from function has no defined content, so the next line must assign the new one
    // before anyone calls pedirEntrada() again.
    TnPedirEntrada antes = std::move(pedirEntrada());
    pedirEntrada() = std::move(pedir);
    return antes;
}

bool nPedirEntrada(QWidget *parent)
{
    // A replacement decides alone: its answer is returned as it is, and neither the users service
    // nor a dialog is touched.
    if (pedirEntrada())
        return pedirEntrada()(parent);
    if (nUsuarios().PrecisaPrimeiroAdministrador()) {
        TnFrmPrimeiroAdministrador dlg(parent);
        if (dlg.exec() == QDialog::Accepted)
            return true;
        // Asked a second time because the answer can change while the dialog is open. Still no
        // users means the person gave up; otherwise control falls through to the sign-in.
        if (nUsuarios().PrecisaPrimeiroAdministrador())
            return false;
        // Another instance made the first administrator meanwhile: that one signs in.
    }
    TnFrmLogin dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}
