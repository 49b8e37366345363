// Rights administration: an administrator grants or revokes each right of the running host per user or group.
#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TnMenuModel;

// The rights tree of the host (its catalogue and the menu actions under
// rights control) with a check per right. Checking grants the full right,
// unchecking revokes it, each at once through the rights service (which
// stamps who and when). Rights held through a group are named in the item's
// tooltip. An administrator holds every right: the tree is then shown but not editable.
class TnFrmDireitos : public QDialog
{
    Q_OBJECT
  public:
    // Throws EnException unless the connected user is an active administrator.
    // `host`: -1 the running host module.
    explicit TnFrmDireitos(QWidget *parent = nullptr, int host = -1);
    ~TnFrmDireitos() override;

    // The entries of the chooser: users first ("Usuário: ..."), then groups ("Grupo: ...").
    QComboBox *CbAlvo() const { return FAlvo; }
    QTreeWidget *Arvore() const { return FArvore; }
    // Picks the user or group shown; false when it is not in the chooser.
    bool SelecionarUsuario(int codigo);
    bool SelecionarGrupo(int codigo);
    // The tree item of a right (by its name, letter case ignored); nullptr for none.
    QTreeWidgetItem *ItemDireito(const QString &direito) const;
    // Reloads the chooser and the checks from the store.
    void Recarregar();

    // Names of the framework's administration entries, which are not rights one grants.
    static bool SoAdministrador(const QString &nomeAcao);

  private:
    void MontarArvore();
    void CarregarMarcas();
    void Alterado(QTreeWidgetItem *item, int coluna);

    int FHost;
    std::unique_ptr<TnMenuModel> FModelo;
    QComboBox *FAlvo;
    QLabel *FAviso;
    QTreeWidget *FArvore;
    bool FCarregando = false;
};

// Opens a framework administration form modally when the connected user is an
// administrator, else tells why not (through the dialogs service).
void nAbrirAdministracao(const QString &classe, QWidget *parent);
