// The running host's menu, built from the registered classes' actions, and its rights tree.
#pragma once

#include "framework/core/Action.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TnComponent;

// One level of the menu (or of the rights tree). Levels are ordered by the number
// that leads them ("02 Movimentos" before "10 Configurações" before "110 Arquivos");
// levels without a number come after the numbered ones, in the order they first
// appear. Inside a level the entries follow their Index (entries without one last,
// in list order).
struct TnMenuNo {
    QString Texto;   // the level as written: "02 Movimentos"
    QString Titulo;  // without its order: "Movimentos"
    int Ordem = -1;  // the leading number; -1 when there is none
    QString Caminho; // the path down to this level: "02 Movimentos\02 Faturamento"
    QList<TnMenuNo> Filhos;
    QList<TnAction *> Acoes;

    // The sub-level at `caminho` (levels separated by a backslash, matched by
    // caption whatever their order numbers, letter case ignored); nullptr for none.
    const TnMenuNo *Find(const QString &caminho) const;
};

// Splits a category into its levels (blanks trimmed, empty levels dropped).
QStringList nNiveisCategoria(const QString &category);
// The number that leads a level ("02 Movimentos" -> 2); -1 when none. `titulo` gets the rest.
int nOrdemNivel(const QString &level, QString *titulo = nullptr);

// Whether the connected user may run the action: an action under rights control
// when the user holds the right named as the action (PegarDireito; an action
// without a name is refused); any other action that opens a class as that class
// without a right of its own (below).
bool nTemDireitoAction(const TnAction &action);
// Whether the connected user may open the class. Its action for the running host
// decides (nTemDireitoAction); a class with no action for the host, or whose action
// is not under rights control, needs the right of its module (nDireitoModulo; an
// administrator holds every right), except a read-only list (browse), which is
// free. With nobody signed in (installation, conversion) no person acts and the
// class opens. The menu, the command line and creation by name use this one rule.
bool nPodeExecutar(const QString &className);
// The same; EnException when the user may not.
void nVerificarPodeExecutar(const QString &className);
// While one lives (on this thread), a class without a right of its own opens for the user: what a window the
// user was allowed to open builds for itself (its detail pages, the entities it reads) comes with it. A class
// with a right of its own still needs that right.
class TnDependenciasConcedidas
{
  public:
    TnDependenciasConcedidas();
    ~TnDependenciasConcedidas();
    TnDependenciasConcedidas(const TnDependenciasConcedidas &) = delete;
    TnDependenciasConcedidas &operator=(const TnDependenciasConcedidas &) = delete;
};
// While one lives (on this thread), a read-only list opens even under a right of its own: the list a field of a
// window the user was allowed to open offers its codes from. What the list opens further (its "Cadastro") is
// checked as ever.
class TnListaDeEscolhaConcedida
{
  public:
    TnListaDeEscolhaConcedida();
    ~TnListaDeEscolhaConcedida();
    TnListaDeEscolhaConcedida(const TnListaDeEscolhaConcedida &) = delete;
    TnListaDeEscolhaConcedida &operator=(const TnListaDeEscolhaConcedida &) = delete;
};
// The right that opens a module's classes that have no right of their own: "dirModulo" + module.
QString nDireitoModulo(const QString &module);

class TnMenuModel
{
  public:
    // For the running host; nothing is asked of the classes until Construir.
    explicit TnMenuModel(int host = -1);
    ~TnMenuModel();
    TnMenuModel(const TnMenuModel &) = delete;
    TnMenuModel &operator=(const TnMenuModel &) = delete;

    int Host() const { return FHost; }

    // Asks every registered class for its actions for the host, applies the
    // rights and builds the menu tree. A class whose GerarPrincAction fails is
    // left out (logged, and listed in Erros); the others are built.
    void Construir();
    QStringList Erros() const { return FErros; }

    // Every action the classes made, in their order (with those that have no menu entry).
    TnActionList &Actions() { return FActions; }
    TnAction *Action(const QString &name) const { return FActions.Find(name); }
    TnAction *ActionDaClasse(const QString &className) const;
    TnAction *ActionDoAtalho(const QString &shortCut) const { return FActions.FindAtalho(shortCut); }

    // The menu: actions with a category, CriarMenu and Visible; levels without entries are left out.
    const TnMenuNo &Raiz() const { return FRaiz; }

    // Hides and disables the actions the connected user may not run (nTemDireitoAction)
    // and shows the others again (after a sign-in); rebuilds the tree.
    void AplicarDireitos();
    // Enables or disables the action of that name or class (the menu form's EdEnabledAction).
    bool EdEnabledAction(const QString &nameOrClass, bool enabled);

    // The handler the classes attach to their actions (set before Construir); the menu form routes its own
    // names and leaves the rest to Executar (the default handler).
    void SetOnExecute(TnAction::TnExecute handler);

    // Runs a menu action: the right again, then the selection parameters it needs
    // (the dialog is shown when some are unset), then CriarDM of its class with the action.
    // Answers the object opened; nullptr when the action is disabled or the user cancelled
    // the selection. EnException when the user lacks the right, the selection stays
    // incomplete or the class is not registered.
    TnComponent *Executar(TnAction *action);

    // The host's rights catalogue (FOnGerarPrincActionMods of the host): rights with Tag 3 and
    // any other action it adds, in its order. Empty for a host without catalogue.
    void ConstruirDireitos();
    TnActionList &Direitos() { return FDireitos; }
    // The tree a rights administration shows: the catalogue's rights, the menu actions under
    // rights control (by their names) and the rights of the modules (ConstruirDireitos adds
    // one for each module with classes that have no right of their own), by category; a
    // name met twice is shown once.
    TnMenuNo ArvoreDireitos() const;

  private:
    void MontarArvore();
    int FHost;
    TnActionList FActions;
    TnActionList FDireitos;
    TnActionList FDireitosModulos;
    TnMenuNo FRaiz;
    QStringList FErros;
};

// The rights the suite's modules share; a host's catalogue adds them first.
// The framework's own units add theirs at load (plain data: nothing to withdraw at unload).
struct TnRuvPermissoes {
    struct TnDireitoDef {
        QString nome;
        int numero = -1;
        QString categoria;
        QString caption;
    };
    static void Adicionar(const TnDireitoDef &direito);
    static QList<TnDireitoDef> Direitos();
    static void LimparParaTestes();
    // Appends the shared rights to the list, each an action with Tag 3.
    static void nRuvDoGerarPrincAction(TnActionList &list);
};

// Name of the framework right that lets a user schedule appointments for other users.
QString actDireitoAgendaCompromisso();

// The main menu form's refresh of its status bar and entries, set by the form while it is shown.
std::function<void()> &FOnConfigurarVisualMenu();
// Runs it when the program shows a main form; answers whether it ran.
bool nConfigurarVisualMenu();
