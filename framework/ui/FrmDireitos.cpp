// The rights administration form and the framework's administration entries of the menu.
#include "framework/ui/FrmDireitos.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/modules/MenuModel.h"
#include "framework/ui/FrmUsuarios.h"
#include "framework/ui/ProjectRunner.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Shows a module's rights as a tree of check boxes and writes each tick at once to the rights
// store, for the user or group chosen in a combo box. The constructor builds the menu model and
// the tree, then Recarregar fills the combo and CarregarMarcas sets the checks; later a change in
// the combo reloads the checks and a tick goes to Alterado. These steps share the right's name
// kept in each tree item and FCarregando, which tells the program's own changes from a person's.
// Two menu entries open this dialog and the users dialog through nAbrirAdministracao.
const QString MensagemSoAdministrador =
    QStringLiteral("Somente um administrador pode administrar usuários e direitos.");

// Only items that stand for a right carry this role; an item without it is a menu heading, which
// CarregarMarcas and Alterado pass over.
enum Papel { PapelDireito = Qt::UserRole + 1 };
// First half of the combo's data, {kind, code}. The kinds start at 1 because an empty combo reads
// back as 0, which means no target.
enum TipoAlvo { AlvoUsuario = 1, AlvoGrupo = 2 };

// A right without a caption of its own is named from its class: "actTKalvoDCServicoEscrit" reads
// "Servico Escrit (consulta)".
QString textoAcao(const TnAction &a)
{
    if (!a.Caption().isEmpty())
        return a.Caption();
    // The shortest run of letters up to a D, then C, M or P, then a capital:
    // "actTKalvoDCServicoEscrit" gives "C" and "ServicoEscrit". A name of another shape is shown
    // as it is.
    static const QRegularExpression classe(QStringLiteral("^(?:act)?T[A-Za-z]*?D([CMP])([A-Z].*)$"));
    const QRegularExpressionMatch m = classe.match(a.Name());
    if (!m.hasMatch())
        return a.Name();
    QString nome = m.captured(2);
    static const QRegularExpression palavra(QStringLiteral("([a-z0-9])([A-Z])"));
    // A space goes only between a lower-case letter or digit and a capital, so a run of capitals
    // stays whole: "NFSeAbrasf" becomes "NFSe Abrasf".
    nome.replace(palavra, QStringLiteral("\\1 \\2"));
    const QChar tipo = m.captured(1).at(0);
    return QStringLiteral("%1 (%2)").arg(nome, tipo == u'C'   ? QStringLiteral("consulta")
                                               : tipo == u'M' ? QStringLiteral("cadastro")
                                                              : QStringLiteral("processo"));
}

// What kind of window a right opens, as the person knows it.
QString tipoAcao(const TnAction &a)
{
    // Decided by the name alone, before the class lookup, so a module's right needs no registered
    // class.
    if (a.Name().startsWith(QLatin1String("dirModulo"), Qt::CaseInsensitive))
        return QStringLiteral("Módulo");
    const TnClassInfo *info = a.NomeClasse().isEmpty() ? nullptr : nFindClass(a.NomeClasse());
    // An action with no class, or with one not registered, leaves the kind column blank.
    if (!info)
        return QString();
    // A class without pegarTipoObjeto counts as 0 and so shows as "Processo", like every value
    // other than 1 and 2.
    const int tipo = info->pegarTipoObjeto ? info->pegarTipoObjeto() : 0;
    return tipo == 1 ? QStringLiteral("Cadastro") : tipo == 2 ? QStringLiteral("Consulta") : QStringLiteral("Processo");
}

// Entries of one menu level that share a caption are told apart by what their classes' names differ in
// ("Gerar RPS NFSe Abrasf (IssWeb)", "... (Pronim)").
QHash<const TnAction *, QString> captionsDistintos(const QList<TnAction *> &acoes)
{
    // Grouped by the text the person will see, including names made up by textoAcao, with letter
    // case ignored.
    QHash<QString, QList<const TnAction *>> porCaption;
    for (const TnAction *a : acoes)
        porCaption[textoAcao(*a).toLower()].append(a);
    QHash<const TnAction *, QString> out;
    for (auto it = porCaption.cbegin(); it != porCaption.cend(); ++it) {
        const QList<const TnAction *> &iguais = it.value();
        // A caption that stands alone gets no entry; MontarArvore then falls back on textoAcao.
        if (iguais.size() < 2)
            continue;
        // Shrinks to the start all the class names share, letter case ignored: "TRpsIssWeb" and
        // "TRpsPronim" leave "TRps", so the entries are told apart by "IssWeb" and "Pronim".
        QString prefixo = iguais.first()->NomeClasse();
        for (const TnAction *a : iguais) {
            int n = 0;
            const QString nome = a->NomeClasse();
            while (n < prefixo.size() && n < nome.size() && prefixo[n].toLower() == nome[n].toLower())
                ++n;
            prefixo.truncate(n);
        }
        for (const TnAction *a : iguais) {
            // A class whose whole name is the shared start has nothing left to show: "TRps" beside
            // "TRpsPronim" gives "padrão" and "Pronim".
            QString resto = a->NomeClasse().mid(prefixo.size());
            if (resto.isEmpty())
                resto = QStringLiteral("padrão");
            out.insert(a, QStringLiteral("%1 (%2)").arg(textoAcao(*a), resto));
        }
    }
    return out;
}

// The administration entries of the menu, under "09 Sistema". They are under
// rights control, so that only administrators (who hold every right) see them;
// opening them checks again.
class TnAdmDireitos : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        TnAction *a = nNovaActionClasse(list, QStringLiteral("TnAdmDireitos"), QStringLiteral("09 Sistema"),
                                        QStringLiteral("Direitos de usuários"), 2);
        // No parent is passed, so the window active at the time of the click becomes the dialog's
        // parent.
        a->SetOnExecute([](TnAction *) { nAbrirAdministracao(QStringLiteral("TnAdmDireitos"), nullptr); });
    }
};

class TnAdmUsuarios : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        TnAction *a = nNovaActionClasse(list, QStringLiteral("TnAdmUsuarios"), QStringLiteral("09 Sistema"),
                                        QStringLiteral("Usuários e grupos"), 1);
        a->SetOnExecute([](TnAction *) { nAbrirAdministracao(QStringLiteral("TnAdmUsuarios"), nullptr); });
    }
};

KALVO_REGISTER_CLASS(TnAdmDireitos);
KALVO_REGISTER_CLASS(TnAdmUsuarios);

} // namespace

// MontarArvore leaves these two names out of the tree, so they are never offered for granting.
bool TnFrmDireitos::SoAdministrador(const QString &nomeAcao)
{
    return nomeAcao.compare(QLatin1String("actTnAdmDireitos"), Qt::CaseInsensitive) == 0 ||
           nomeAcao.compare(QLatin1String("actTnAdmUsuarios"), Qt::CaseInsensitive) == 0;
}

// Any class name other than TnAdmDireitos opens the users dialog.
void nAbrirAdministracao(const QString &classe, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    // The dialogs are constructed inside the try because a constructor can refuse: an EnException
    // becomes a message, while an EnAbort ends without one. exec() blocks, so the dialog on the
    // stack lives until it is closed.
    try {
        if (classe.compare(QLatin1String("TnAdmDireitos"), Qt::CaseInsensitive) == 0) {
            TnFrmDireitos frm(parent);
            frm.exec();
        } else {
            TnFrmUsuarios frm(parent);
            frm.exec();
        }
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}

// A negative host selects the module given by nHostModule(); 0 is taken as it is. FHost then goes
// into every read and write of rights.
TnFrmDireitos::TnFrmDireitos(QWidget *parent, int host) : QDialog(parent), FHost(host < 0 ? nHostModule() : host)
{
    // Comes before any widget or model is built; an exception from it leaves the constructor, and
    // no dialog appears.
    nDMDireitoUsuario().VerificarAdministradorConectado(MensagemSoAdministrador);

    setObjectName(QStringLiteral("TnFrmDireitos"));
    const QString projeto = nTituloProjeto();
    setWindowTitle(projeto.isEmpty() ? QStringLiteral("Direitos de usuários")
                                     : projeto + QStringLiteral(" - Direitos de usuários"));
    resize(560, 520);

    auto *layout = new QVBoxLayout(this);
    FAlvo = new QComboBox(this);
    FAlvo->setObjectName(QStringLiteral("cbAlvo"));
    layout->addWidget(FAlvo);
    FAviso = new QLabel(this);
    FAviso->setObjectName(QStringLiteral("lbAviso"));
    FAviso->setWordWrap(true);
    FAviso->hide();
    layout->addWidget(FAviso);
    FArvore = new QTreeWidget(this);
    FArvore->setObjectName(QStringLiteral("tvDireitos"));
    FArvore->setColumnCount(2);
    FArvore->setHeaderLabels({QStringLiteral("Direito"), QStringLiteral("Tipo")});
    FArvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(FArvore, 1);
    // Close is the only button since ticks are stored as they are made, leaving nothing to confirm
    // or undo here. Its role is reject, hence the rejected signal.
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // Both build steps must precede MontarArvore, which reads the model's ArvoreDireitos().
    FModelo = std::make_unique<TnMenuModel>(FHost);
    FModelo->Construir();
    FModelo->ConstruirDireitos();
    MontarArvore();

    connect(FAlvo, &QComboBox::currentIndexChanged, this, [this] { CarregarMarcas(); });
    connect(FArvore, &QTreeWidget::itemChanged, this, &TnFrmDireitos::Alterado);
    // Runs last, as it needs the combo and the finished tree to set the checks on.
    Recarregar();
}

TnFrmDireitos::~TnFrmDireitos() = default;

void TnFrmDireitos::MontarArvore()
{
    FCarregando = true;
    FArvore->clear();
    // A std::function rather than auto, because the lambda calls itself by name for the submenus.
    const std::function<void(QTreeWidgetItem *, const TnMenuNo &)> encher = [&](QTreeWidgetItem *pai,
                                                                                const TnMenuNo &no) {
        for (const TnMenuNo &f : no.Filhos) {
            auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(FArvore);
            item->setText(0, f.Titulo.isEmpty() ? f.Texto : f.Titulo);
            // Enabled without being checkable: a heading groups rights and cannot be ticked.
            item->setFlags(Qt::ItemIsEnabled);
            encher(item, f);
            // Tested after the recursion, so empty menus vanish from the bottom up: a menu holding
            // only an empty submenu goes too. Deleting the item also takes it out of the tree.
            if (item->childCount() == 0)
                delete item;
        }
        // Captions are told apart within one menu level only; equal ones under different headings
        // stay equal.
        const QHash<const TnAction *, QString> distintos = captionsDistintos(no.Acoes);
        for (const TnAction *a : no.Acoes) {
            if (SoAdministrador(a->Name()))
                continue;
            auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(FArvore);
            item->setText(0, distintos.value(a, textoAcao(*a)));
            item->setText(1, tipoAcao(*a));
            item->setData(0, PapelDireito, a->Name());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // Qt draws a check box only once the item has a check state; the real one comes from
            // CarregarMarcas.
            item->setCheckState(0, Qt::Unchecked);
        }
    };
    encher(nullptr, FModelo->ArvoreDireitos());
    FArvore->expandAll();
    FCarregando = false;
}

void TnFrmDireitos::Recarregar()
{
    // The target is remembered by its {kind, code} and not by its index, which shifts when users
    // or groups are added or removed.
    const QVariant antes = FAlvo->currentData();
    {
        // Clearing and filling move the current index, and each move would start CarregarMarcas on
        // a half-filled list.
        const QSignalBlocker bloqueio(FAlvo);
        FAlvo->clear();
        for (const TnUsuario &u : nUsuarios().Listar())
            FAlvo->addItem(QStringLiteral("Usuário: %1 - %2 (%3)%4")
                               .arg(u.codigo)
                               .arg(u.nome, u.login, u.ativo ? QString() : QStringLiteral(" - inativo")),
                           QVariantList{AlvoUsuario, u.codigo});
        for (const TnGrupoUsuario &g : nUsuarios().ListarGrupos())
            FAlvo->addItem(QStringLiteral("Grupo: %1 - %2").arg(g.codigo).arg(g.nome),
                           QVariantList{AlvoGrupo, g.codigo});
        // When the former target is gone the first entry is taken, or -1 when the list is empty.
        const int i = FAlvo->findData(antes);
        FAlvo->setCurrentIndex(i >= 0 ? i : (FAlvo->count() > 0 ? 0 : -1));
    }
    // Called directly because the combo's signals were blocked above.
    CarregarMarcas();
}

// Looks for kind and code together, so user 3 and group 3 are not confused. When the code is not
// listed the selection stays and the answer is false.
bool TnFrmDireitos::SelecionarUsuario(int codigo)
{
    const int i = FAlvo->findData(QVariantList{AlvoUsuario, codigo});
    if (i >= 0)
        FAlvo->setCurrentIndex(i);
    return i >= 0;
}

bool TnFrmDireitos::SelecionarGrupo(int codigo)
{
    const int i = FAlvo->findData(QVariantList{AlvoGrupo, codigo});
    if (i >= 0)
        FAlvo->setCurrentIndex(i);
    return i >= 0;
}

// Letter case is ignored, and the first match from the top of the tree wins.
QTreeWidgetItem *TnFrmDireitos::ItemDireito(const QString &direito) const
{
    for (QTreeWidgetItemIterator it(FArvore); *it; ++it)
        if ((*it)->data(0, PapelDireito).toString().compare(direito, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

void TnFrmDireitos::CarregarMarcas()
{
    // With no current entry the list is empty and both values read as 0, so no rights are loaded
    // and the items end up disabled.
    const QVariantList alvo = FAlvo->currentData().toList();
    const int tipo = alvo.value(0).toInt();
    const int codigo = alvo.value(1).toInt();

    // Keys compared without regard to letter case, as the store does.
    const auto emMaiusculas = [](const QMap<QString, QString> &m) {
        QMap<QString, QString> out;
        for (auto it = m.begin(); it != m.end(); ++it)
            out.insert(it.key().toUpper(), it.value());
        return out;
    };
    QMap<QString, QString> diretos;
    // Upper-case right name to the names of the user's groups that grant it.
    QMap<QString, QStringList> viaGrupo;
    bool administrador = false;
    if (tipo == AlvoUsuario) {
        diretos = emMaiusculas(nDMDireitoUsuario().DireitosUsuario(codigo, FHost));
        administrador = nDMDireitoUsuario().Administrador(codigo);
        const QList<TnGrupoUsuario> grupos = nUsuarios().ListarGrupos();
        for (int g : nUsuarios().GruposDoUsuario(codigo)) {
            // The group's number stands in when ListarGrupos does not return that group.
            QString nome = QString::number(g);
            for (const TnGrupoUsuario &gu : grupos)
                if (gu.codigo == g)
                    nome = gu.nome;
            const QMap<QString, QString> dg = emMaiusculas(nDMDireitoUsuario().DireitosGrupo(g, FHost));
            for (auto it = dg.begin(); it != dg.end(); ++it)
                viaGrupo[it.key()].append(nome);
        }
    } else if (tipo == AlvoGrupo) {
        diretos = emMaiusculas(nDMDireitoUsuario().DireitosGrupo(codigo, FHost));
    }

    // setCheckState emits itemChanged; without this flag Alterado would write every loaded mark
    // back to the store.
    FCarregando = true;
    for (QTreeWidgetItemIterator it(FArvore); *it; ++it) {
        QTreeWidgetItem *item = *it;
        const QString nome = item->data(0, PapelDireito).toString().toUpper();
        if (nome.isEmpty())
            continue;
        // A right held only through a group stays unticked and is told in the tooltip, since the
        // box stands for the direct grant that Alterado gives or revokes.
        item->setCheckState(0, administrador || diretos.contains(nome) ? Qt::Checked : Qt::Unchecked);
        // An administrator's boxes are all ticked and disabled, whatever is granted directly; with
        // no target they are disabled too.
        item->setFlags(tipo == 0 || administrador ? Qt::ItemFlags() : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const QStringList grupos = viaGrupo.value(nome);
        item->setToolTip(0, grupos.isEmpty()
                                ? QString()
                                : QStringLiteral("Também pelo grupo: %1").arg(grupos.join(QStringLiteral(", "))));
    }
    FCarregando = false;
    FAviso->setText(QStringLiteral("Administrador: tem todos os direitos."));
    FAviso->setVisible(administrador);
}

void TnFrmDireitos::Alterado(QTreeWidgetItem *item, int coluna)
{
    if (FCarregando || coluna != 0)
        return;
    const QString direito = item->data(0, PapelDireito).toString();
    if (direito.isEmpty())
        return;
    const QVariantList alvo = FAlvo->currentData().toList();
    const int tipo = alvo.value(0).toInt();
    const int codigo = alvo.value(1).toInt();
    // Qt has already changed the box when the signal arrives, so its state is the one wanted.
    const bool conceder = item->checkState(0) == Qt::Checked;
    try {
        TnDMDireitoUsuario &d = nDMDireitoUsuario();
        if (tipo == AlvoUsuario && conceder)
            d.ConcederDireito(codigo, FHost, direito);
        else if (tipo == AlvoUsuario)
            d.RevogarDireito(codigo, FHost, direito);
        else if (tipo == AlvoGrupo && conceder)
            d.ConcederDireitoGrupo(codigo, FHost, direito);
        else if (tipo == AlvoGrupo)
            d.RevogarDireitoGrupo(codigo, FHost, direito);
    } catch (const EnException &e) {
        // The store is as it was: the check goes back to it.
        CarregarMarcas();
        // Shown after the reload, so the tree behind the message already has the stored marks.
        Ndialogs::nShowMessage(e.Message());
    }
}
