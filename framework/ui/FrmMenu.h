// The main menu form: the menu bar from the registered classes' actions, the toolbar, the status bar and the office
// selection.
#pragma once

#include "framework/modules/MenuModel.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TnComponent;

// What shows a created object that is neither a process nor the selection
// (records and browses): answers the window, or nullptr when it has none.
// The window is shown by the menu form; it must not own the object.
using TnFabricaForm = std::function<QWidget *(TnComponent *obj, QWidget *parent)>;
// Installs the factory; answers the one it replaces.
TnFabricaForm nSetFabricaForm(TnFabricaForm fabrica);

// Built in two steps: the constructor makes the widgets and the form's own
// actions; Inicializar (the project runner calls it, so that the overrides
// take part) builds the menu from the registered classes, runs CriarBtnToolBar,
// FormCreate and ConfigurarVisualMenu, and keeps the status bar refreshed
// through FOnConfigurarVisualMenu while the form lives.
//
// Every menu action runs actShowForm with the action as sender. The toolbar
// buttons of CriarToolButtonMain open their class through its menu action
// when there is one (so the same routing applies), else through an action of
// the form's own for that class.
class TnFrmMenu : public QMainWindow
{
    Q_OBJECT
  public:
    explicit TnFrmMenu(QWidget *parent = nullptr);
    ~TnFrmMenu() override;

    void Inicializar();
    bool Inicializado() const { return FInicializado; }

    TnMenuModel &MenuModel() { return FMenu; }
    // After a sign-in: the rights again, the menus rebuilt, the status bar refreshed.
    void AtualizarDireitos();
    // After a setting that shapes the menu changed (the edition): the classes make their actions again and the
    // menus, buttons and status bar follow. Call it once the action that ran is finished (it is deleted).
    void ReconstruirMenus();
    // The main buttons shown for the user's rights.
    void AtualizarBotoesMain();

    // Virtual operations.
    // Default: the model runs the action (right, selection, creation); a process opens in its window.
    virtual void actShowForm(QObject *sender);
    // Opens the registered class modally; true when the user confirmed it (a process: a run ended without error).
    virtual bool ShowFormModal(QObject *sender, const QString &className);
    // Refreshes the status bar: the base writes the signed-in user in panel 0 and today's date in panel 1.
    virtual void ConfigurarVisualMenu();
    // The base adds the office-selection button.
    virtual void CriarBtnToolBar();
    virtual void FormCreate(QObject *sender);
    // Run whenever the form is resized; the base leaves the panels as they are.
    virtual void nStatusBarResize(QObject *sender);

    // A button that opens a registered class. `separado`: a separator goes before it.
    // An empty caption shows the class's menu caption (or the class name).
    // A class that is not registered gives a button that says so when pressed.
    QToolButton *CriarToolButtonMain(const QString &className, const QString &hint, bool separado,
                                     const QString &caption);
    // What a main button does when pressed.
    void AbrirClasse(const QString &className);
    const QList<QToolButton *> &BotoesMain() const { return FBotoesMain; }
    QToolBar *ToolBar() const { return FToolBar; }

    // Enables or disables an action by name or class (menu actions and the form's own).
    bool EdEnabledAction(const QString &nameOrClass, bool enabled);
    // Enables or disables the menu entry `item` (its caption) found under the top menu `menu`
    // (its title, with or without the leading order number); letter case ignored.
    bool EdEnabledMenu(const QString &menu, const QString &item, bool enabled);

    // The status bar's panels, left to right, each a label of a fixed width.
    void SetPaineis(const QList<int> &larguras);
    int PainelCount() const { return int(FPaineis.size()); }
    QLabel *Painel(int index) const { return FPaineis.value(index); }
    int LarguraPainel(int index) const;
    void SetLarguraPainel(int index, int largura);
    QString TextoPainel(int index) const;
    void SetTextoPainel(int index, const QString &texto);
    QStatusBar *nStatusBar() const;
    int LarguraStatusBar() const;

    // The office selection: the action (its toolbar button is ToolBtnnDMSelecao).
    TnAction *actTnDMSelecao() const { return FActSelecao; }
    QToolButton *ToolBtnnDMSelecao() const { return FBtnSelecao; }
    // The form's own actions (the selection, and those made for toolbar classes without a menu action).
    TnActionList &AcoesForm() { return FAcoesForm; }
    // The Qt action drawn for a menu or form action; nullptr when it has none.
    QAction *QActionDe(const TnAction *action) const { return FQActions.value(action); }
    // The top menu of that title; nullptr for none.
    QMenu *MenuPrincipal(const QString &titulo) const;
    // The windows the menu opened and that are still open, in the order they opened.
    QList<QWidget *> JanelasAbertas() const;
    // Closes them (each asks about what is not saved); false, with the rest left open, when one refuses.
    bool FecharJanelas();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    // Shows an object made for the menu: a process in its window (modal or not), others through the
    // installed factory. Answers, when modal, whether the user confirmed it. The form frees what it made.
    virtual bool MostrarObjeto(TnComponent *obj, bool modal);
    // Runs the office selection and, once confirmed, ConfigurarVisualMenu.
    void SelecionarEscritorio();

  private:
    void ConstruirMenus();
    void PreencherMenu(QMenu *menu, const TnMenuNo &no);
    QAction *CriarQAction(TnAction *action, QWidget *dono);
    void AtualizarQAction(const TnAction *action);
    TnAction *AcaoDaClasse(const QString &className);
    void PosicionarPaineis();

    TnMenuModel FMenu;
    TnActionList FAcoesForm;
    TnAction *FActSelecao = nullptr;
    QToolBar *FToolBar;
    QToolButton *FBtnSelecao = nullptr;
    QList<QToolButton *> FBotoesMain;
    QWidget *FPaineisHost;
    QList<QLabel *> FPaineis;
    QList<int> FLarguras;
    QHash<const TnAction *, QAction *> FQActions;
    QList<QObject *> FMenusConstruidos; // top menus and top-level entries of the last build
    QHash<TnComponent *, QPointer<QWidget>> FFormsAbertos;
    QList<QPointer<QWidget>> FOrdemAbertas; // FFormsAbertos' windows in the order they opened
    QMenu *FMenuJanelas = nullptr;
    bool FInicializado = false;
};

// The suite's menu form: the four status panels every program of the suite shows.
class TnFrmMenuVarnesk : public TnFrmMenu
{
    Q_OBJECT
  public:
    explicit TnFrmMenuVarnesk(QWidget *parent = nullptr);

  protected:
    // Closing the program first closes its windows: one with a record not saved may keep it open.
    void closeEvent(QCloseEvent *event) override;
};
