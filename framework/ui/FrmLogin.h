// Who is at the keyboard: the sign-in dialog, the first administrator's dialog on a new database, and the program's
// ask.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Login and password (echo off). OK signs in through the users service; any
// refusal shows the service's one message and keeps the dialog open with the
// password emptied. The service's slow-down of repeated failures applies.
class TnFrmLogin : public QDialog
{
    Q_OBJECT
  public:
    explicit TnFrmLogin(QWidget *parent = nullptr);

    QLineEdit *EdLogin() const { return FLogin; }
    QLineEdit *EdSenha() const { return FSenha; }
    QPushButton *BtnOk() const { return FOk; }
    // The refusal shown, empty before any.
    QString Mensagem() const;

  public slots:
    void accept() override;

  private:
    QLineEdit *FLogin;
    QLineEdit *FSenha;
    QLabel *FMensagem;
    QPushButton *FOk;
};

// The first administrator of a new database: login, name and the password
// twice (at least TnUsuarios::TamanhoMinimoSenha characters). OK creates it and
// signs it in; a refusal is shown and keeps the dialog open with both password fields emptied.
class TnFrmPrimeiroAdministrador : public QDialog
{
    Q_OBJECT
  public:
    explicit TnFrmPrimeiroAdministrador(QWidget *parent = nullptr);

    QLineEdit *EdLogin() const { return FLogin; }
    QLineEdit *EdNome() const { return FNome; }
    QLineEdit *EdSenha() const { return FSenha; }
    QLineEdit *EdConfirmacao() const { return FConfirmacao; }
    QPushButton *BtnOk() const { return FOk; }
    QString Mensagem() const;

  public slots:
    void accept() override;

  private:
    void Recusar(const QString &texto);
    QLineEdit *FLogin;
    QLineEdit *FNome;
    QLineEdit *FSenha;
    QLineEdit *FConfirmacao;
    QLabel *FMensagem;
    QPushButton *FOk;
};

// The program's ask before the main menu: on a database without users the
// first administrator's dialog (when another instance made one meanwhile, the
// sign-in follows), else the sign-in dialog. False: the person cancelled, and
// nobody is signed in.
bool nPedirEntrada(QWidget *parent = nullptr);

// Replaces what nPedirEntrada does (tests); an empty function brings the dialogs back. Answers the one replaced.
using TnPedirEntrada = std::function<bool(QWidget *parent)>;
TnPedirEntrada nSetPedirEntrada(TnPedirEntrada pedir);
