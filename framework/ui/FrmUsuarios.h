// Users and groups administration: the list, new users, passwords, the active and administrator flags, group
// membership.
#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class QTableWidget;

// Every change goes through the users service, which checks that the
// connected user is an administrator and stamps the change.
class TnFrmUsuarios : public QDialog
{
    Q_OBJECT
  public:
    // Throws EnException unless the connected user is an active administrator.
    explicit TnFrmUsuarios(QWidget *parent = nullptr);

    QTableWidget *Tabela() const { return FTabela; }
    // The groups, checked for those the selected user belongs to.
    QListWidget *Grupos() const { return FGrupos; }
    void Recarregar();
    // The code of the selected user; 0 for none.
    int UsuarioSelecionado() const;
    bool SelecionarUsuario(int codigo);

    // The buttons' operations, each on the selected user; a refusal of the service is shown.
    void NovoUsuario();
    void RedefinirSenha();
    void AlternarAtivo();
    void AlternarAdministrador();
    void NovoGrupo();

  private:
    void CarregarGrupos();
    void GrupoAlterado();
    bool Tentar(const std::function<void()> &f);

    QTableWidget *FTabela;
    QListWidget *FGrupos;
    bool FCarregando = false;
};
