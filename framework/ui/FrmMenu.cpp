// The main menu form of the suite's programs.
#include "framework/ui/FrmMenu.h"

#include "framework/core/Settings.h"

#include <QCloseEvent>
#include <QSet>

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/query/FrmConsultaPersonalizada.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmProcesso.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Holds the function that makes the window for an object. While it is empty, MostrarObjeto can
// open only the kinds it handles itself and reports the form as unavailable for the others.
TnFabricaForm &fabricaForm()
{
    static TnFabricaForm f;
    return f;
}

// Holds the status panels without a layout, so that fixed panel widths never
// push the window's minimum size (which would resize the form again).
class PaineisHost : public QWidget
{
  public:
    // Set by the menu's constructor to PosicionarPaineis; the labels have no layout, so nothing
    // else would place them when the host changes size.
    std::function<void()> aoRedimensionar;
    using QWidget::QWidget;

  protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (aoRedimensionar)
            aoRedimensionar();
    }
};

// Works on its own copy and removes each "&", so "&Arquivo" compares equal to "Arquivo".
QString semAtalhoMnemonico(QString t)
{
    return t.remove(QLatin1Char('&'));
}

// The main shortcut goes first because QAction takes the first of its list as the primary one, the
// key a menu prints beside the entry. An empty main shortcut adds nothing.
QList<QKeySequence> atalhos(const TnAction &a)
{
    QList<QKeySequence> out;
    if (!a.ShortCut().isEmpty())
        out.append(QKeySequence::fromString(a.ShortCut()));
    for (const QString &s : a.SecondaryShortCuts())
        out.append(QKeySequence::fromString(s));
    return out;
}

} // namespace

TnFabricaForm nSetFabricaForm(TnFabricaForm fabrica)
{
    // The old factory is moved out and the new one assigned at once, as a moved-from function has
    // no defined content. The caller can put the answer back later.
    TnFabricaForm antes = std::move(fabricaForm());
    fabricaForm() = std::move(fabrica);
    return antes;
}

TnFrmMenu::TnFrmMenu(QWidget *parent)
    : QMainWindow(parent), FToolBar(new QToolBar(QStringLiteral("Principal"), this)),
      FPaineisHost(new PaineisHost(this))
{
    setObjectName(QStringLiteral("TnFrmMenu"));
    FToolBar->setObjectName(QStringLiteral("nToolBarMain"));
    FToolBar->setMovable(false);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, FToolBar);

    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("nStatusBar"));
    sb->setSizeGripEnabled(false);
    FPaineisHost->setMinimumSize(0, 0);
    // Ignored makes the status bar disregard the host's width hint; the stretch of 1 below then
    // gives it the free width.
    FPaineisHost->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The cast holds because the initializer list created this very widget as a PaineisHost.
    static_cast<PaineisHost *>(FPaineisHost)->aoRedimensionar = [this] { PosicionarPaineis(); };
    sb->addWidget(FPaineisHost, 1);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("nPanelFundo"));
    setCentralWidget(central);

    // Menu actions and the form's own actions end in the same actShowForm, so both kinds open
    // classes by one path.
    FMenu.SetOnExecute([this](TnAction *a) { actShowForm(a); });
    FAcoesForm.SetOnExecute([this](TnAction *a) { actShowForm(a); });

    FActSelecao = FAcoesForm.NovaAction();
    FActSelecao->SetName(QStringLiteral("actTnDMSelecao"));
    FActSelecao->SetCaption(QStringLiteral("Seleção"));
    FActSelecao->SetHint(QStringLiteral("Seleção"));
    FActSelecao->SetControlaDireito(false);
    FActSelecao->SetCriarMenu(false);
    FActSelecao->SetOnExecute([this](TnAction *) { SelecionarEscritorio(); });
    // A QAction's shortcut works only once the action belongs to a widget. This one is no menu
    // entry, so the window itself takes it.
    addAction(CriarQAction(FActSelecao, this));
}

TnFrmMenu::~TnFrmMenu()
{
    // The hook holds a lambda over this form, so it must not outlive it. A form that was never
    // initialized did not set it and leaves it alone.
    if (FInicializado)
        FOnConfigurarVisualMenu() = nullptr;
    // Windows still open for objects the form made go first, then the objects.
    const QList<QPointer<QWidget>> janelas = FFormsAbertos.values();
    // The loop runs over a copy because each deleted window removes its own entry from
    // FFormsAbertos. The QPointer turns null if a window went along with an earlier one, and
    // deleting null does nothing.
    for (const QPointer<QWidget> &j : janelas)
        delete j.data();
    // The actions go while the form's maps they report to are still alive.
    FMenu.Actions().Clear();
    FAcoesForm.Clear();
}

// The order matters: FMenu.Construir() makes the tree that ConstruirMenus() walks, and the toolbar
// exists before FormCreate() runs. A second call does nothing.
void TnFrmMenu::Inicializar()
{
    if (FInicializado)
        return;
    // Set before the work, so a call made from inside it returns at once. From here on resizeEvent
    // also passes resizes on to nStatusBarResize.
    FInicializado = true;
    FMenu.Construir();
    ConstruirMenus();
    CriarBtnToolBar();
    AtualizarBotoesMain();
    FormCreate(this);
    // FormCreate() may have changed the form's own actions, so their state is copied again.
    // Actions without a QAction are passed over.
    for (int i = 0; i < FAcoesForm.Count(); ++i)
        AtualizarQAction(FAcoesForm.At(i));
    // From now on whoever calls the hook refreshes the status texts of this form; the destructor
    // takes it out again.
    FOnConfigurarVisualMenu() = [this] { ConfigurarVisualMenu(); };
    ConfigurarVisualMenu();
    nStatusBarResize(this);
}

// ---------------------------------------------------------------- actions and menus

QAction *TnFrmMenu::CriarQAction(TnAction *action, QWidget *dono)
{
    auto *qa = new QAction(action->Caption(), dono);
    qa->setObjectName(action->Name());
    // The QAction can outlive the TnAction, so the click checks a guarded pointer.
    QPointer<TnAction> alvo(action);
    connect(qa, &QAction::triggered, this, [alvo] {
        if (alvo)
            alvo->Execute();
    });
    connect(action, &TnAction::Alterada, this, [this](TnAction *a) { AtualizarQAction(a); });
    // The pointer serves only as a key here; the object is already being destroyed and must not be
    // read.
    connect(action, &QObject::destroyed, this, [this, action] { FQActions.remove(action); });
    // Must come before AtualizarQAction, which finds the QAction through this map.
    FQActions.insert(action, qa);
    AtualizarQAction(action);
    return qa;
}

void TnFrmMenu::AtualizarQAction(const TnAction *action)
{
    QAction *qa = FQActions.value(action);
    // Without a QAction there is nothing to show, as for an action never placed in a menu or on
    // the window.
    if (!qa)
        return;
    qa->setText(action->Caption());
    // An action without a hint shows its caption as tooltip, while its status tip stays empty.
    qa->setToolTip(action->Hint().isEmpty() ? action->Caption() : action->Hint());
    qa->setStatusTip(action->Hint());
    qa->setShortcuts(atalhos(*action));
    qa->setEnabled(action->Enabled());
    qa->setVisible(action->Visible());
}

// Builds the action tree anew and then everything drawn from it. When only the rights changed,
// AtualizarDireitos does with the tree as it stands.
void TnFrmMenu::ReconstruirMenus()
{
    FMenu.Construir();
    ConstruirMenus();
    AtualizarBotoesMain();
    ConfigurarVisualMenu();
}

// The menus are made again after the rights are applied, since the messages for denied keys and
// the keys already taken depend on which actions are visible.
void TnFrmMenu::AtualizarDireitos()
{
    FMenu.AplicarDireitos();
    ConstruirMenus();
    AtualizarBotoesMain();
    ConfigurarVisualMenu();
}

// A main button shows only when the signed-in user may open its class (a class not installed stays, greyed,
// saying why).
void TnFrmMenu::AtualizarBotoesMain()
{
    for (QToolButton *btn : std::as_const(FBotoesMain)) {
        const QString classe = btn->property("nClasse").toString();
        // Passes over buttons that carry no class and those of a class not registered, whose
        // greyed look CriarToolButtonMain set.
        if (classe.isEmpty() || !nFindClass(classe))
            continue;
        const bool pode = nPodeExecutar(classe);
        // A widget in a QToolBar is shown and hidden through the action the toolbar made for it,
        // not through the widget, so that action is looked up first.
        for (QAction *qa : FToolBar->actions())
            if (FToolBar->widgetForAction(qa) == btn)
                qa->setVisible(pode);
    }
}

namespace
{
// A caption with an Alt mnemonic on its first letter no sibling took yet.
QString comMnemonico(const QString &texto, QSet<QChar> &usadas)
{
    // A caption that brings its own mnemonic is left as written.
    if (texto.contains(QLatin1Char('&')))
        return texto;
    for (int i = 0; i < texto.size(); ++i) {
        // Compared in lower case. With "Arquivo", "Ajuda" and "Janelas" in this order the result
        // is "&Arquivo", "A&juda" and "Ja&nelas", as a and j are taken by then.
        const QChar c = texto[i].toLower();
        if (c.isLetter() && !usadas.contains(c)) {
            usadas.insert(c);
            QString out = texto;
            out.insert(i, QLatin1Char('&'));
            return out;
        }
    }
    // With no free letter left the caption goes without a mnemonic.
    return texto;
}
} // namespace

void TnFrmMenu::ConstruirMenus()
{
    // A rebuild drops the entries of the last one (the form's own actions stay).
    for (auto it = FQActions.begin(); it != FQActions.end();) {
        // An action that survives the rebuild would otherwise keep its old connections and gain a
        // second set from CriarQAction.
        if (FAcoesForm.IndexOf(it.key()) < 0) {
            disconnect(it.key(), nullptr, this, nullptr);
            // erase() answers the next position, so the iterator advances by itself only for an
            // entry that is kept.
            it = FQActions.erase(it);
        } else {
            ++it;
        }
    }
    // Clearing the bar only takes the actions off it. The next line deletes the menus, the
    // top-level entries and the denied keys; the entries inside a menu go with it as its children.
    menuBar()->clear();
    qDeleteAll(FMenusConstruidos);
    FMenusConstruidos.clear();
    QSet<QChar> usadas;
    for (const TnMenuNo &no : FMenu.Raiz().Filhos) {
        QMenu *m = menuBar()->addMenu(comMnemonico(no.Titulo.isEmpty() ? no.Texto : no.Titulo, usadas));
        // The object name keeps the raw Texto, while the title may be Titulo with a mnemonic
        // added; MenuPrincipal can find the menu by either.
        m->setObjectName(no.Texto);
        FMenusConstruidos.append(m);
        PreencherMenu(m, no);
    }
    // "Janelas": the windows open, to bring one forward by keyboard (Alt+J).
    FMenuJanelas = menuBar()->addMenu(comMnemonico(QStringLiteral("Janelas"), usadas));
    FMenuJanelas->setObjectName(QStringLiteral("nMenuJanelas"));
    FMenusConstruidos.append(FMenuJanelas);
    // Filled each time it opens, so it needs no update when windows come and go.
    connect(FMenuJanelas, &QMenu::aboutToShow, this, [this] {
        FMenuJanelas->clear();
        const QList<QWidget *> janelas = JanelasAbertas();
        if (janelas.isEmpty()) {
            FMenuJanelas->addAction(QStringLiteral("(nenhuma janela aberta)"))->setEnabled(false);
            return;
        }
        int n = 0;
        for (QWidget *w : janelas) {
            ++n;
            // The first nine windows get a digit as mnemonic: the third, "Pedidos", reads "&3
            // Pedidos". From the tenth on the title stands alone.
            const QString texto = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()) : w->windowTitle();
            // The entry stays in the menu until the next opening, and its window may close before
            // that.
            QPointer<QWidget> alvo(w);
            connect(FMenuJanelas->addAction(texto), &QAction::triggered, this, [alvo] {
                if (!alvo)
                    return;
                alvo->showNormal();
                alvo->raise();
                alvo->activateWindow();
                QApplication::setActiveWindow(alvo);
            });
        }
    });
    // Actions placed at the top level, without a category.
    for (TnAction *a : FMenu.Raiz().Acoes) {
        QAction *qa = CriarQAction(a, menuBar());
        menuBar()->addAction(qa);
        // Listed for deletion by the next rebuild, since clearing the menu bar does not delete it.
        FMenusConstruidos.append(qa);
    }
    // The keys of menu entries the user may not run say so instead of doing nothing. An action that is no menu
    // entry (a class created by processes under another's caption) offers no key, and each key is taken once:
    // two actions on one key make Qt run neither.
    QSet<QString> tomadas;
    // A first pass claims the keys of all visible entries, so that a denied entry earlier in the
    // list cannot take one from a visible entry after it.
    for (int i = 0; i < FMenu.Actions().Count(); ++i) {
        TnAction *a = FMenu.Actions().At(i);
        if (a->Visible() && a->CriarMenu())
            for (const QKeySequence &k : atalhos(*a))
                tomadas.insert(k.toString());
    }
    for (int i = 0; i < FMenu.Actions().Count(); ++i) {
        TnAction *a = FMenu.Actions().At(i);
        QList<QKeySequence> teclas;
        // If a visible entry has Ctrl+P and a denied one has Ctrl+P and Ctrl+L, the denied one
        // keeps only Ctrl+L for its message.
        for (const QKeySequence &k : atalhos(*a))
            if (!tomadas.contains(k.toString()))
                teclas.append(k);
        if (a->Visible() || !a->CriarMenu() || teclas.isEmpty())
            continue;
        // Claimed at once, so a later denied entry with the same key does not create a second
        // action on it.
        for (const QKeySequence &k : teclas)
            tomadas.insert(k.toString());
        // Added to the window and to no menu: the person reaches it by key alone.
        auto *qa = new QAction(a->Caption(), this);
        qa->setObjectName(QStringLiteral("negado_") + a->Name());
        qa->setShortcuts(teclas);
        // Copies of the texts, so the handler does not depend on the TnAction still existing when
        // the key is pressed.
        const QString classe = a->NomeClasse(), caption = a->Caption();
        connect(qa, &QAction::triggered, this, [classe, caption] {
            try {
                // For a denied class this throws, and the handler below shows its reason. The
                // general text appears when the check passes or there is no class to check.
                if (!classe.isEmpty())
                    nVerificarPodeExecutar(classe);
                Ndialogs::nShowMessage(QStringLiteral("Usuário sem direito de acesso a \"%1\".").arg(caption));
            } catch (const EnException &e) {
                Ndialogs::nShowMessage(e.Message());
            }
        });
        addAction(qa);
        FMenusConstruidos.append(qa);
    }
}

void TnFrmMenu::PreencherMenu(QMenu *menu, const TnMenuNo &no)
{
    // Each level starts with an empty set, as a mnemonic needs to be unique only among the
    // submenus beside it.
    QSet<QChar> usadas;
    for (const TnMenuNo &f : no.Filhos) {
        QMenu *sub = menu->addMenu(comMnemonico(f.Titulo.isEmpty() ? f.Texto : f.Titulo, usadas));
        sub->setObjectName(f.Texto);
        PreencherMenu(sub, f);
    }
    for (TnAction *a : no.Acoes) {
        // No separator is put at the head of a menu, where it would divide nothing.
        if (a->Separador() && !menu->isEmpty())
            menu->addSeparator();
        // The menu owns the QAction, so deleting the menu in a rebuild takes its entries too.
        menu->addAction(CriarQAction(a, menu));
    }
}

// Finds a top-level menu by its object name, by that name as nOrdemNivel hands it back in
// semOrdem, or by its visible title without mnemonic. Letter case is ignored, the first match from
// the left wins, and nullptr means none.
QMenu *TnFrmMenu::MenuPrincipal(const QString &titulo) const
{
    for (QAction *qa : menuBar()->actions()) {
        QMenu *m = qa->menu();
        if (!m)
            continue;
        QString semOrdem;
        nOrdemNivel(m->objectName(), &semOrdem);
        if (m->objectName().compare(titulo, Qt::CaseInsensitive) == 0 ||
            semOrdem.compare(titulo, Qt::CaseInsensitive) == 0 ||
            semAtalhoMnemonico(m->title()).compare(titulo, Qt::CaseInsensitive) == 0)
            return m;
    }
    return nullptr;
}

// Goes through both the menu's actions and the form's own, without stopping at the first match,
// and answers whether either list had one.
bool TnFrmMenu::EdEnabledAction(const QString &nameOrClass, bool enabled)
{
    bool achou = FMenu.EdEnabledAction(nameOrClass, enabled);
    for (int i = 0; i < FAcoesForm.Count(); ++i) {
        TnAction *a = FAcoesForm.At(i);
        if (a->Name().compare(nameOrClass, Qt::CaseInsensitive) == 0 ||
            a->NomeClasse().compare(nameOrClass, Qt::CaseInsensitive) == 0) {
            a->SetEnabled(enabled);
            achou = true;
        }
    }
    return achou;
}

bool TnFrmMenu::EdEnabledMenu(const QString &menu, const QString &item, bool enabled)
{
    QMenu *m = MenuPrincipal(menu);
    if (!m)
        return false;
    // A std::function, not a plain lambda, because the search calls itself for each submenu. It
    // goes depth first and stops at the first entry found; a submenu's own title is not compared.
    std::function<bool(QMenu *)> procurar = [&](QMenu *nivel) {
        for (QAction *qa : nivel->actions()) {
            if (QMenu *sub = qa->menu()) {
                if (procurar(sub))
                    return true;
            } else if (semAtalhoMnemonico(qa->text()).compare(item, Qt::CaseInsensitive) == 0) {
                // Changes the QAction and not the TnAction behind it, so the state lasts until
                // AtualizarQAction copies the action's own state or the menus are rebuilt.
                qa->setEnabled(enabled);
                return true;
            }
        }
        return false;
    };
    return procurar(m);
}

// ---------------------------------------------------------------- opening classes

void TnFrmMenu::actShowForm(QObject *sender)
{
    auto *action = qobject_cast<TnAction *>(sender);
    if (!action)
        return;
    // An EnAbort ends the opening without a word, while any other EnException is shown. Executar()
    // may also answer nullptr, and then no window opens.
    try {
        if (TnComponent *obj = FMenu.Executar(action))
            MostrarObjeto(obj, false);
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}

bool TnFrmMenu::ShowFormModal(QObject *sender, const QString &className)
{
    const TnClassInfo *info = nFindClass(className);
    if (!info) {
        Ndialogs::nShowMessage(QStringLiteral("Classe não registrada: %1").arg(className));
        return false;
    }
    try {
        // The right is checked first, then the selection, and only then is the object created, so
        // a refusal leaves nothing to free.
        nVerificarPodeExecutar(className);
        const TnAction *menuAction = FMenu.ActionDaClasse(className);
        // What the menu action asks for comes first; the class's own requirement counts only when
        // the action has none.
        QString verifica = menuAction ? menuAction->VerificaSelecao() : QString();
        if (verifica.isEmpty() && info->pegarVerificaSelecao)
            verifica = info->pegarVerificaSelecao();
        if (!nVerificarSelecao(verifica))
            return false;
        // Modal: a new object of this window's own, freed when the dialog ends.
        TnComponent *obj = CriarDMNovo(className, qobject_cast<TnAction *>(sender)).release();
        // release() gave up the smart pointer's ownership; from here MostrarObjeto, called as
        // modal, deletes the object.
        if (!obj) {
            Ndialogs::nShowMessage(QStringLiteral("A classe %1 não pode ser aberta.").arg(className));
            return false;
        }
        return MostrarObjeto(obj, true);
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
    return false;
}

// Shows an object in the window of its kind. Modal, it waits, frees window and object and answers
// whether the person confirmed; not modal, it shows the window, ties both lifetimes together and
// answers false.
bool TnFrmMenu::MostrarObjeto(TnComponent *obj, bool modal)
{
    // Not modal, `obj` is a handle from CriarDM (given back with DestruirDM); modal, a new object of ours.
    const auto liberar = [modal](TnComponent *c) {
        if (modal)
            delete c;
        else
            DestruirDM(c);
    };
    // CriarDM hands back an instance already open: its window comes forward.
    if (QWidget *aberto = FFormsAbertos.value(obj).data()) {
        liberar(obj); // the window holds the first handle
        aberto->show();
        // The offscreen platform of the tests has no window stacking.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            aberto->raise();
            aberto->activateWindow();
        }
        return false;
    }
    // Guards against the object being destroyed while its window runs: the later deletes then act
    // on null and do nothing.
    QPointer<TnComponent> guardado(obj);
    QWidget *janela = nullptr;
    // What the window of an object the user could open builds for itself comes with it.
    const TnDependenciasConcedidas concedidas;
    // The two kinds with windows of their own are tried before the general factory, so the factory
    // does not get to see them.
    if (auto *configurador = qobject_cast<TnDPConfiguradorConsultaPersonalizada *>(obj)) {
        // The custom-query builder has a window of its own.
        auto *frm = new TnFrmConsultaPersonalizada(*configurador, this);
        frm->setWindowFlag(Qt::Window);
        janela = frm;
        if (modal) {
            frm->exec();
            // The window goes before the object, because it was built over a reference to it. The
            // answer is true however the window was closed.
            delete frm;
            delete guardado.data();
            return true;
        }
    } else if (auto *processo = qobject_cast<TnDMPowerParam *>(obj)) {
        TnFrmPowerParam *frm = nCriarJanelaProcesso(*processo, this);
        frm->setWindowFlag(Qt::Window);
        janela = frm;
        // Opened from the menu (a modal one too: the period), it proposes the user's last run.
        frm->LembrarUltimosValores();
        nEditores::LembrarTamanho(*frm, obj->ClassName());
        if (modal) {
            frm->exec();
            // Read before the window is deleted. A successful run counts as confirmed even when
            // the dialog was then closed by other means.
            const bool confirmado = frm->ExecutouComSucesso() || frm->result() == QDialog::Accepted;
            delete frm;
            delete guardado.data();
            return confirmado;
        }
    } else if (fabricaForm()) {
        janela = fabricaForm()(obj, this);
        if (janela)
            nEditores::LembrarTamanho(*janela, obj->ClassName());
    }
    if (!janela) {
        // The name is copied first, as the object may be gone once liberar() returns.
        const QString nome = obj->ClassName();
        liberar(obj);
        Ndialogs::nShowMessage(QStringLiteral("O formulário de %1 ainda não está disponível.").arg(nome));
        return false;
    }
    if (modal) {
        bool confirmado = false;
        // A window with WA_DeleteOnClose is already gone when the wait ends; the guarded pointer
        // keeps the delete below from freeing it twice.
        QPointer<QWidget> aberta(janela);
        if (auto *dlg = qobject_cast<QDialog *>(janela)) {
            confirmado = dlg->exec() == QDialog::Accepted;
        } else {
            // A record form shown modally: the menu waits until the person closes it (it asks about what is not
            // stored, as it does as a window of its own).
            janela->setWindowFlag(Qt::Window);
            janela->setWindowModality(Qt::ApplicationModal);
            janela->setAttribute(Qt::WA_DeleteOnClose);
            // Waits in a local event loop until the window is destroyed. The connection is made
            // before show(), so an early close cannot be missed. Such a window has no dialog
            // result, so the answer stays false.
            QEventLoop espera;
            connect(janela, &QObject::destroyed, &espera, &QEventLoop::quit);
            janela->show();
            espera.exec();
        }
        delete aberta.data();
        delete guardado.data();
        return confirmado;
    }
    janela->setWindowFlag(Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The map finds the window when the same object is opened again; the list beside it keeps the
    // order of opening for the "Janelas" menu.
    FFormsAbertos.insert(obj, janela);
    // A QPointer whose window was destroyed equals a null one, so this drops the dead entries
    // before adding the new one.
    FOrdemAbertas.removeAll(QPointer<QWidget>());
    FOrdemAbertas.append(janela);
    connect(janela, &QObject::destroyed, this, [this, obj, janela, guardado] {
        // The window is already being destroyed, so the object's own destroyed signal must no
        // longer reach it when the handle is given back below.
        if (guardado)
            QObject::disconnect(guardado.data(), nullptr, janela, nullptr);
        FFormsAbertos.remove(obj);
        // Null when the object went first; otherwise this gives back the handle the window held
        // since it opened.
        TnComponent *handle = guardado.data();
        DestruirDM(handle);
    });
    // The other direction: the object goes while its window is open. The window is deleted later,
    // from the event loop, as one of its own handlers may be running now.
    connect(obj, &QObject::destroyed, janela, [this, obj, janela] {
        FFormsAbertos.remove(obj);
        janela->deleteLater();
    });
    janela->show();
    return false;
}

// Looks in the menu, then among the form's own actions, and creates one as a last resort. The
// created action stays in FAcoesForm, so opening the same class again finds it there.
TnAction *TnFrmMenu::AcaoDaClasse(const QString &className)
{
    if (TnAction *a = FMenu.ActionDaClasse(className))
        return a;
    for (int i = 0; i < FAcoesForm.Count(); ++i)
        if (FAcoesForm.At(i)->NomeClasse().compare(className, Qt::CaseInsensitive) == 0)
            return FAcoesForm.At(i);
    // A class that makes no action for this host opens under its module's right (nPodeExecutar).
    TnAction *a = FAcoesForm.NovaAction();
    a->SetName(QStringLiteral("act") + className);
    a->SetNomeClasse(className);
    a->SetCaption(className);
    a->SetControlaDireito(false);
    a->SetCriarMenu(false);
    // Carries over the class's selection requirement, which a menu action would otherwise have
    // brought.
    if (const TnClassInfo *info = nFindClass(className); info && info->pegarVerificaSelecao)
        a->SetVerificaSelecao(info->pegarVerificaSelecao());
    return a;
}

void TnFrmMenu::AbrirClasse(const QString &className)
{
    if (!nFindClass(className)) {
        Ndialogs::nShowMessage(QStringLiteral("Classe não registrada: %1").arg(className));
        return;
    }
    TnAction *a = AcaoDaClasse(className);
    // An enabled action takes the same path as a click in the menu.
    if (a->Enabled()) {
        actShowForm(a);
        return;
    }
    // A denied class says so (a button, a key); a class disabled for another reason says that much.
    try {
        // Throws when the user lacks the right, and that message is shown. If it returns, the
        // class is disabled for another reason.
        nVerificarPodeExecutar(className);
        Ndialogs::nShowMessage(QStringLiteral("\"%1\" não está disponível agora.").arg(a->Caption()));
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}

void TnFrmMenu::SelecionarEscritorio()
{
    try {
        // The status texts are refreshed only when the selection answers true; otherwise they stay
        // as they were.
        if (nDMSelecao().ShowSelecionar(FActSelecao->VerificaSelecao()))
            ConfigurarVisualMenu();
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}

// ---------------------------------------------------------------- toolbar

void TnFrmMenu::CriarBtnToolBar()
{
    FBtnSelecao = new QToolButton(FToolBar);
    FBtnSelecao->setObjectName(QStringLiteral("ToolBtnnDMSelecao"));
    FBtnSelecao->setText(FActSelecao->Caption());
    FBtnSelecao->setToolTip(FActSelecao->Hint());
    // Goes through the action, so the button and the shortcut do the same thing.
    connect(FBtnSelecao, &QToolButton::clicked, this, [this] { FActSelecao->Execute(); });
    FToolBar->addWidget(FBtnSelecao);
}

QToolButton *TnFrmMenu::CriarToolButtonMain(const QString &className, const QString &hint, bool separado,
                                            const QString &caption)
{
    if (separado)
        FToolBar->addSeparator();
    auto *btn = new QToolButton(FToolBar);
    btn->setObjectName(QStringLiteral("ToolBtn") + className);
    // AtualizarBotoesMain reads this property to know whose right decides if the button shows.
    btn->setProperty("nClasse", className);
    QString texto = caption;
    // The text falls back in steps: the caption given, the menu action's caption, then the class
    // name without a leading T, as "TnDMCliente" gives "nDMCliente".
    if (texto.isEmpty())
        if (const TnAction *a = FMenu.ActionDaClasse(className))
            texto = a->Caption();
    if (texto.isEmpty())
        texto = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    btn->setText(texto);
    btn->setToolTip(hint.isEmpty() ? texto : hint);
    // A module not installed yet: the button stays, greyed, saying why.
    if (!nFindClass(className)) {
        btn->setEnabled(false);
        btn->setToolTip(QStringLiteral("%1 (módulo não instalado: classe %2 não registrada)")
                            .arg(hint.isEmpty() ? texto : hint, className));
    }
    connect(btn, &QToolButton::clicked, this, [this, className] { AbrirClasse(className); });
    // This also creates the toolbar action through which AtualizarBotoesMain shows or hides the
    // button.
    FToolBar->addWidget(btn);
    FBotoesMain.append(btn);
    return btn;
}

// ---------------------------------------------------------------- status bar

void TnFrmMenu::SetPaineis(const QList<int> &larguras)
{
    // Replaces all panels; their texts go with the old labels. FPaineis and FLarguras must keep
    // the same length, as PosicionarPaineis indexes both with one counter.
    qDeleteAll(FPaineis);
    FPaineis.clear();
    FLarguras = larguras;
    for (int i = 0; i < larguras.size(); ++i) {
        auto *l = new QLabel(FPaineisHost);
        l->setObjectName(QStringLiteral("nStatusBarPanel%1").arg(i));
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        FPaineis.append(l);
    }
    PosicionarPaineis();
}

int TnFrmMenu::LarguraPainel(int index) const
{
    // An index out of range answers 0.
    return FLarguras.value(index, 0);
}

void TnFrmMenu::SetLarguraPainel(int index, int largura)
{
    // An unknown panel is ignored, and below a negative width becomes 0, which makes the panel
    // vanish without shifting the indexes.
    if (index < 0 || index >= FLarguras.size())
        return;
    FLarguras[index] = qMax(0, largura);
    PosicionarPaineis();
}

QString TnFrmMenu::TextoPainel(int index) const
{
    const QLabel *l = Painel(index);
    return l ? l->text() : QString();
}

void TnFrmMenu::SetTextoPainel(int index, const QString &texto)
{
    if (QLabel *l = Painel(index))
        l->setText(texto);
}

QStatusBar *TnFrmMenu::nStatusBar() const
{
    // QMainWindow::statusBar() is not const because it creates the bar when missing. The
    // constructor already made it, so the cast changes nothing here.
    return const_cast<TnFrmMenu *>(this)->statusBar();
}

int TnFrmMenu::LarguraStatusBar() const
{
    return nStatusBar()->width();
}

void TnFrmMenu::PosicionarPaineis()
{
    // Panels are set side by side from the left: widths 100, 100, 250 and 250 start at 0, 100, 200
    // and 450. Nothing shrinks them, so what passes the host's right edge is cut off.
    int x = 0;
    const int h = qMax(FPaineisHost->height(), 18);
    for (int i = 0; i < FPaineis.size(); ++i) {
        FPaineis[i]->setGeometry(x, 0, FLarguras[i], h);
        x += FLarguras[i];
    }
}

void TnFrmMenu::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Resizes before Inicializar() are not passed on; it makes the first call itself at its end.
    if (FInicializado)
        nStatusBarResize(this);
}

// Does nothing in this class; it is called after each resize of an initialized form and once at
// the end of Inicializar().
void TnFrmMenu::nStatusBarResize(QObject *) {}

// Does nothing in this class. Inicializar() calls it when menus and toolbar exist, and refreshes
// the form's own actions after it.
void TnFrmMenu::FormCreate(QObject *) {}

void TnFrmMenu::ConfigurarVisualMenu()
{
    const TnDMConexao &con = nDMConexao();
    SetTextoPainel(0, con.LoginUsuario());
    // The date is that of the call: the panel keeps it until something runs this method again.
    SetTextoPainel(1, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// ---------------------------------------------------------------- the suite's menu form

TnFrmMenuVarnesk::TnFrmMenuVarnesk(QWidget *parent) : TnFrmMenu(parent)
{
    setObjectName(QStringLiteral("TnFrmMenuVarnesk"));
    // The panels have to exist before Inicializar() writes the user and the date into the first
    // two.
    SetPaineis({100, 100, 250, 250});
    // The size for a first start; a stored geometry replaces it below.
    resize(1000, 640);
    // The size and place the person left the window in.
    const QByteArray geometria = TnSettings::Instance().Value(QStringLiteral("janela/menu")).toByteArray();
    if (!geometria.isEmpty())
        restoreGeometry(geometria);
}

QList<QWidget *> TnFrmMenu::JanelasAbertas() const
{
    QList<QWidget *> out;
    // Keeps the order of opening and leaves out windows destroyed or hidden. Modal windows are not
    // in FOrdemAbertas, so they do not appear.
    for (const QPointer<QWidget> &w : FOrdemAbertas)
        if (w && w->isVisible())
            out.append(w.data());
    return out;
}

bool TnFrmMenu::FecharJanelas()
{
    // close() answers false when a window refuses, for instance over unsaved data. The loop stops
    // there and brings that window forward; those closed before it stay closed.
    for (QWidget *w : JanelasAbertas())
        if (!w->close()) {
            w->showNormal();
            w->raise();
            w->activateWindow();
            return false;
        }
    return true;
}

void TnFrmMenuVarnesk::closeEvent(QCloseEvent *event)
{
    // One window that refuses to close keeps the whole program open, and then no geometry is
    // stored.
    if (!FecharJanelas()) {
        event->ignore();
        return;
    }
    // On the offscreen platform the geometry is not stored, so a run without a screen leaves the
    // person's saved window place alone.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        TnSettings::Instance().SetValue(QStringLiteral("janela/menu"), saveGeometry());
    TnFrmMenu::closeEvent(event);
}
