// The host's menu and rights tree, built from the registered classes and the host's rights catalogue.
#include "framework/modules/MenuModel.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace
{

constexpr int SemOrdem = std::numeric_limits<int>::max();

// Sort key of an order number: a negative one, meaning no number, becomes the largest int and
// sorts after the numbered entries.
int chaveOrdem(int ordem)
{
    return ordem < 0 ? SemOrdem : ordem;
}

// Levels are one menu when their captions agree whatever their order numbers
// ("01 Cadastros" and "02 Cadastros"); the smallest number orders it.
TnMenuNo *filho(TnMenuNo &no, const QString &level)
{
    QString titulo;
    const int ordem = nOrdemNivel(level, &titulo);
    for (TnMenuNo &f : no.Filhos)
        if (f.Titulo.compare(titulo, Qt::CaseInsensitive) == 0) {
            // An unnumbered node takes the first number it meets, then smaller ones: "Cadastros",
            // "02 Cadastros", "01 Cadastros" leave -1, then 2, then 1. Texto and Caminho stay
            // those of the first level seen.
            if (ordem >= 0 && (f.Ordem < 0 || ordem < f.Ordem))
                f.Ordem = ordem;
            return &f;
        }
    TnMenuNo novo;
    novo.Texto = level;
    novo.Ordem = ordem;
    novo.Titulo = titulo;
    novo.Caminho = no.Caminho.isEmpty() ? level : no.Caminho + QLatin1Char('\\') + level;
    no.Filhos.append(novo);
    // The pointer goes into the list itself, so a later append to the same list may invalidate it;
    // arvore moves down through it before adding anything else there.
    return &no.Filhos.last();
}

void ordenar(TnMenuNo &no)
{
    // The sort is stable, so entries with equal numbers, or with none, keep the order in which
    // they were added.
    std::stable_sort(no.Filhos.begin(), no.Filhos.end(),
                     [](const TnMenuNo &a, const TnMenuNo &b) { return chaveOrdem(a.Ordem) < chaveOrdem(b.Ordem); });
    std::stable_sort(no.Acoes.begin(), no.Acoes.end(), [](const TnAction *a, const TnAction *b) {
        return chaveOrdem(a->Index()) < chaveOrdem(b->Index());
    });
    for (TnMenuNo &f : no.Filhos)
        ordenar(f);
}

// Actions without a category go to the root when `semCategoriaNaRaiz`, else nowhere.
TnMenuNo arvore(const QList<TnAction *> &actions, bool semCategoriaNaRaiz)
{
    TnMenuNo raiz;
    for (TnAction *a : actions) {
        const QStringList levels = nNiveisCategoria(a->Category());
        if (levels.isEmpty() && !semCategoriaNaRaiz)
            continue;
        TnMenuNo *no = &raiz;
        for (const QString &level : levels)
            no = filho(*no, level);
        no->Acoes.append(a);
    }
    // Sorted once all actions are placed, because sorting moves the nodes that `no` points at
    // during the loop.
    ordenar(raiz);
    return raiz;
}

QString nomeParaUsuario(const TnAction &a)
{
    return a.Caption().isEmpty() ? a.Name() : a.Caption();
}

QString semDireito(const TnAction &a)
{
    return QStringLiteral("Usuário sem direito de acesso a \"%1\".").arg(nomeParaUsuario(a));
}

bool temDireitoNome(const QString &nome, int host)
{
    if (nome.trimmed().isEmpty())
        return false; // a right without a name is held by nobody
    // For the running host (-1 or its own number) the right comes from the current user's
    // PegarDireito; for another host it is looked up by user code and host. A level that is not
    // empty counts as holding the right, whatever the level is.
    const QString nivel = host < 0 || host == nHostModule()
                              ? PegarDireito(nome)
                              : nDMDireitoUsuario().PegarDireito(nDMConexao().CodigoUsuario(), host, nome);
    return !nivel.isEmpty();
}

// Object type 2 is what the rights rules here treat as a read-only list; a class that gives no
// type is not one.
bool listaSomenteLeitura(const TnClassInfo &info)
{
    return info.pegarTipoObjeto && info.pegarTipoObjeto() == 2;
}

// A class that no right of its own guards: read-only lists are free; anything else
// needs its module's right (an administrator holds every right). With nobody signed
// in the program is doing its own work (installation, conversion): no person acts.
thread_local int gDependenciasConcedidas = 0;
// Both counters hold the depth of live grant objects on this thread, so nested grants work and the
// permission ends when the outermost one is destroyed.
thread_local int gListasDeEscolha = 0;

bool temDireitoSemAcao(const TnClassInfo *info, int host)
{
    if (!info || listaSomenteLeitura(*info) || gDependenciasConcedidas > 0)
        return true;
    if (nDMConexao().CodigoUsuario() <= 0)
        return true;
    return temDireitoNome(nDireitoModulo(info->module), host);
}

// An action under rights control needs the right of its name; any other that opens a
// class falls under the rule of a class without a right of its own.
bool temDireito(const TnAction &action, int host)
{
    if (action.ControlaDireito())
        return temDireitoNome(action.Name(), host);
    // An action outside rights control that names no class is free. An unregistered class also
    // passes here; Executar refuses it later with its own message.
    const QString classe = action.NomeClasse();
    return classe.isEmpty() || temDireitoSemAcao(nFindClass(classe), host);
}

// The class's action for the running host, built on its own; nullptr when it makes none.
std::unique_ptr<TnAction> actionDaClasse(const TnClassInfo &info)
{
    if (!info.gerarPrincAction)
        return nullptr;
    TnActionList list;
    info.gerarPrincAction(list, nHostModule());
    for (int i = 0; i < list.Count(); ++i) {
        TnAction *a = list.At(i);
        if (a->NomeClasse().compare(info.name, Qt::CaseInsensitive) == 0) {
            // The local list ends with this function, so the answer is a separate action carrying
            // just what the rights check and the refusal text read: name, caption, control flag
            // and class.
            auto copy = std::make_unique<TnAction>();
            copy->SetName(a->Name());
            copy->SetCaption(a->Caption());
            copy->SetControlaDireito(a->ControlaDireito());
            copy->SetNomeClasse(info.name);
            return copy;
        }
    }
    return nullptr;
}

// Empty when the connected user may open the class, else the refusal.
QString recusa(const QString &className)
{
    const TnClassInfo *info = nFindClass(className);
    if (!info)
        return QString(); // nothing would be created
    // Tested before the class's own action, so during a choice-list grant a read-only list opens
    // even when its action is under rights control.
    if (gListasDeEscolha > 0 && listaSomenteLeitura(*info))
        return QString();
    // An action made for the class decides alone; the module rule below is reached directly when
    // the class makes none.
    if (const std::unique_ptr<TnAction> a = actionDaClasse(*info))
        return nTemDireitoAction(*a) ? QString() : semDireito(*a);
    if (temDireitoSemAcao(info, -1))
        return QString();
    return QStringLiteral("Usuário sem direito de acesso ao módulo %1 (\"%2\").").arg(info->module, info->name);
}

struct MenuState {
    QList<TnRuvPermissoes::TnDireitoDef> compartilhados;
    std::function<void()> configurarVisualMenu;
};

MenuState &menuState()
{
    // Allocated once and not deleted, so the state stays reachable while static objects are
    // destroyed at exit.
    static MenuState *s = new MenuState;
    return *s;
}

} // namespace

// Levels are matched by title, without number or letter case: "02 cadastros\Clientes" finds "01
// Cadastros\Clientes". An empty path answers this node, and a missing level answers nullptr.
const TnMenuNo *TnMenuNo::Find(const QString &caminho) const
{
    const TnMenuNo *no = this;
    for (const QString &level : nNiveisCategoria(caminho)) {
        const TnMenuNo *next = nullptr;
        QString titulo;
        nOrdemNivel(level, &titulo);
        for (const TnMenuNo &f : no->Filhos)
            if (f.Titulo.compare(titulo, Qt::CaseInsensitive) == 0) {
                next = &f;
                break;
            }
        if (!next)
            return nullptr;
        no = next;
    }
    return no;
}

QStringList nNiveisCategoria(const QString &category)
{
    QStringList out;
    for (const QString &level : category.split(QLatin1Char('\\'))) {
        const QString t = level.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

int nOrdemNivel(const QString &level, QString *titulo)
{
    // At most nine digits, so toInt cannot overflow an int. Text must follow the number after a
    // space: "45 -Contas" gives 45 and "Contas", while "10" alone is a title without a number and
    // answers -1.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})\\s+(.*)$"));
    // A leading dash of a level ("45 -Contas / Centro de Custos") marks its place, it is no part of its title.
    const auto semTraco = [](QString texto) {
        while (texto.startsWith(QLatin1Char('-')))
            texto = texto.mid(1).trimmed();
        return texto;
    };
    const QString t = level.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch()) {
        if (titulo)
            *titulo = semTraco(t);
        return -1;
    }
    if (titulo)
        *titulo = semTraco(m.captured(2).trimmed());
    return m.captured(1).toInt();
}

bool nTemDireitoAction(const TnAction &action)
{
    return temDireito(action, -1);
}

// While this object lives, classes without a right of their own pass the module check. A class
// whose action is under rights control still needs that right.
TnDependenciasConcedidas::TnDependenciasConcedidas()
{
    ++gDependenciasConcedidas;
}

TnDependenciasConcedidas::~TnDependenciasConcedidas()
{
    --gDependenciasConcedidas;
}

TnListaDeEscolhaConcedida::TnListaDeEscolhaConcedida()
{
    ++gListasDeEscolha;
}

TnListaDeEscolhaConcedida::~TnListaDeEscolhaConcedida()
{
    --gListasDeEscolha;
}

// The name is both checked in temDireitoSemAcao and offered for granting in ConstruirDireitos;
// changing its form would detach rights already granted under it.
QString nDireitoModulo(const QString &module)
{
    return QStringLiteral("dirModulo") + module;
}

bool nPodeExecutar(const QString &className)
{
    return recusa(className).isEmpty();
}

void nVerificarPodeExecutar(const QString &className)
{
    const QString motivo = recusa(className);
    if (!motivo.isEmpty())
        throw EnException(motivo);
}

// ---------------------------------------------------------------- TnMenuModel

TnMenuModel::TnMenuModel(int host) : FHost(host < 0 ? nHostModule() : host)
{
    SetOnExecute(nullptr);
}

TnMenuModel::~TnMenuModel() = default;

// An empty handler restores the default, which opens the action's class through Executar.
void TnMenuModel::SetOnExecute(TnAction::TnExecute handler)
{
    if (!handler)
        handler = [this](TnAction *a) { Executar(a); };
    FActions.SetOnExecute(std::move(handler));
}

// Rebuilds the actions from the registered classes. A class that throws is logged in FErros and
// the others still get their actions; rights and the tree follow at the end, since both depend on
// the finished list.
void TnMenuModel::Construir()
{
    FActions.Clear();
    FErros.clear();
    for (const TnClassInfo *info : nRegisteredClasses()) {
        if (!info->gerarPrincAction)
            continue;
        const int before = FActions.Count();
        QString erro;
        try {
            info->gerarPrincAction(FActions, FHost);
        } catch (const EnException &e) {
            erro = e.Message();
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        if (erro.isNull())
            continue;
        // New actions are at the end of the list, so removing from there down to the earlier count
        // leaves the other classes' actions alone.
        while (FActions.Count() > before) // what the class made before it failed
            FActions.Remove(FActions.At(FActions.Count() - 1));
        const QString line = QStringLiteral("%1: %2").arg(info->name, erro);
        FErros.append(line);
        qWarning("Menu: a classe %s não gerou suas ações: %s", qPrintable(info->name), qPrintable(erro));
    }
    AplicarDireitos();
}

TnAction *TnMenuModel::ActionDaClasse(const QString &className) const
{
    const QString n = className.trimmed();
    if (n.isEmpty())
        return nullptr;
    for (int i = 0; i < FActions.Count(); ++i)
        if (FActions.At(i)->NomeClasse().compare(n, Qt::CaseInsensitive) == 0)
            return FActions.At(i);
    return nullptr;
}

// Rights are those of the user connected at this moment, so this must run again after another
// sign-in. It also overwrites what EdEnabledAction set.
void TnMenuModel::AplicarDireitos()
{
    for (int i = 0; i < FActions.Count(); ++i) {
        TnAction *a = FActions.At(i);
        const bool ok = temDireito(*a, FHost);
        a->SetVisible(ok);
        a->SetEnabled(ok);
    }
    MontarArvore();
}

// The tree points at the actions in FActions, so it must be rebuilt when that list changes.
// Actions without a category stay out of the menu but can still be found in the list.
void TnMenuModel::MontarArvore()
{
    QList<TnAction *> menu;
    for (int i = 0; i < FActions.Count(); ++i) {
        TnAction *a = FActions.At(i);
        if (a->CriarMenu() && a->Visible())
            menu.append(a);
    }
    FRaiz = arvore(menu, false);
}

// Looks for an action name first, then a class name. Enabling grants nothing: Executar checks the
// right again.
bool TnMenuModel::EdEnabledAction(const QString &nameOrClass, bool enabled)
{
    TnAction *a = Action(nameOrClass);
    if (!a)
        a = ActionDaClasse(nameOrClass);
    if (!a)
        return false;
    a->SetEnabled(enabled);
    return true;
}

// Answers nullptr without an exception for a null or disabled action or when the selection check
// fails; a missing right, an unregistered class or a failed creation throws.
TnComponent *TnMenuModel::Executar(TnAction *action)
{
    if (!action || !action->Enabled())
        return nullptr;
    // Checked again at the moment of opening, because the enabled flag may be older than the
    // user's present rights or set through EdEnabledAction.
    if (!temDireito(*action, FHost))
        throw EnException(semDireito(*action));
    if (!nVerificarSelecao(action->VerificaSelecao()))
        return nullptr;
    const QString className = action->NomeClasse();
    if (className.isEmpty() || !nFindClass(className))
        throw EnException(
            QStringLiteral("A classe \"%1\" de \"%2\" não está registrada.").arg(className, nomeParaUsuario(*action)));
    TnComponent *obj = CriarDM(className, action);
    if (!obj)
        throw EnException(QStringLiteral("A classe \"%1\" não pode ser aberta.").arg(className));
    return obj;
}

void TnMenuModel::ConstruirDireitos()
{
    FDireitos.Clear();
    if (const TnGerarPrincActionMods catalogo = FOnGerarPrincActionMods().Get(FHost))
        catalogo(FDireitos, FHost);
    // One right per module whose classes are not all under rights of their own.
    FDireitosModulos.Clear();
    QStringList modulos;
    for (const TnClassInfo *info : nRegisteredClasses()) {
        // A module already listed is skipped: one class without a guarding action is enough to
        // give it a right.
        if (!info->factory || listaSomenteLeitura(*info) || modulos.contains(info->module, Qt::CaseInsensitive))
            continue;
        bool guardada = false;
        if (info->gerarPrincAction) {
            TnActionList list;
            try {
                info->gerarPrincAction(list, FHost);
            } catch (const std::exception &) {
                // Construir reports a class that fails to make its actions
            }
            // An action guards the class when it is under rights control and names that class; one
            // that opens another class does not count.
            for (int i = 0; i < list.Count() && !guardada; ++i)
                guardada = list.At(i)->ControlaDireito() &&
                           list.At(i)->NomeClasse().compare(info->name, Qt::CaseInsensitive) == 0;
        }
        if (!guardada)
            modulos.append(info->module);
    }
    modulos.sort(Qt::CaseInsensitive);
    for (const QString &m : modulos) {
        TnAction *a = FDireitosModulos.NovaAction();
        a->SetCategory(QStringLiteral("00 Módulos"));
        a->SetCaption(QStringLiteral("Módulo %1: janelas e processos sem direito próprio").arg(m));
        a->SetName(nDireitoModulo(m));
        a->SetTag(TnAction::TagDireito);
    }
}

TnMenuNo TnMenuModel::ArvoreDireitos() const
{
    QList<TnAction *> rights;
    QStringList seen;
    // The first right of a name wins, ignoring case and outer spaces: menu actions come before the
    // host's catalogue, and that before the module rights.
    const auto take = [&](TnAction *a) {
        const QString n = a->Name().trimmed().toUpper();
        if (n.isEmpty() || seen.contains(n))
            return;
        seen.append(n);
        rights.append(a);
    };
    for (int i = 0; i < FActions.Count(); ++i)
        if (FActions.At(i)->ControlaDireito())
            take(FActions.At(i));
    for (int i = 0; i < FDireitos.Count(); ++i)
        take(FDireitos.At(i));
    for (int i = 0; i < FDireitosModulos.Count(); ++i)
        take(FDireitosModulos.At(i));
    // Rights without a category go to the root, so they still appear in the tree. Its nodes point
    // into the three lists and must not be used after those are rebuilt.
    return arvore(rights, true);
}

// ---------------------------------------------------------------- shared rights, main form

void TnRuvPermissoes::Adicionar(const TnDireitoDef &direito)
{
    // Taken by reference so the append reaches the shared list. A name already there, in any
    // letter case, keeps its first definition.
    auto &list = menuState().compartilhados;
    for (const TnDireitoDef &d : list)
        if (d.nome.compare(direito.nome, Qt::CaseInsensitive) == 0)
            return;
    list.append(direito);
}

QList<TnRuvPermissoes::TnDireitoDef> TnRuvPermissoes::Direitos()
{
    return menuState().compartilhados;
}

void TnRuvPermissoes::LimparParaTestes()
{
    menuState().compartilhados.clear();
}

// Adds the shared rights to the caller's list as new actions; calling it twice on one list adds
// them twice, though ArvoreDireitos shows a repeated name once.
void TnRuvPermissoes::nRuvDoGerarPrincAction(TnActionList &list)
{
    for (const TnDireitoDef &d : menuState().compartilhados) {
        TnAction *a = list.NovaAction();
        a->SetCategory(d.categoria);
        a->SetCaption(d.caption);
        a->SetName(d.nome);
        a->SetIndex(d.numero);
        a->SetTag(TnAction::TagDireito);
    }
}

QString actDireitoAgendaCompromisso()
{
    return QStringLiteral("dirAgendaCompromissoOutrosUsuarios");
}

std::function<void()> &FOnConfigurarVisualMenu()
{
    // A reference to the stored hook, so assigning to the result installs or clears it.
    return menuState().configurarVisualMenu;
}

bool nConfigurarVisualMenu()
{
    // A copy: the refresh may replace the hook (a form closing itself).
    const std::function<void()> f = menuState().configurarVisualMenu;
    if (!f)
        return false;
    f();
    return true;
}
