// The rights administration form: grants and revokes per user and group through the tree, only for administrators.
#include "framework/ui/FrmDireitos.h"
#include "framework/core/Literal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/modules/MenuModel.h"
#include "framework/ui/FrmUsuarios.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// A class whose menu action is under rights control.
class TTesteDireitoContrato : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        // The action's name is the class name with "act" in front, and the backslash separates
        // menu levels. The first test expects this entry under a branch shown as "Faturamento", so
        // the ordering number "02 " is not part of the tree's text.
        nNovaActionClasse(list, L("TTesteDireitoContrato"), L("02 Movimentos\\02 Faturamento"), L("Contrato de teste"));
    }
};
KALVO_REGISTER_CLASS(TTesteDireitoContrato);

// The form, the rights service and the menu model all look the right up by this action name, while
// nPodeExecutar takes the bare class name.
const QString Direito = QStringLiteral("actTTesteDireitoContrato");

// Two processes of one menu entry's caption, and an entity whose action has no caption of its own.
class TTesteDPGerarLoteCuritiba : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        // Path and caption are the same as in the Joinville class below, so only the class names
        // can tell the two entries apart.
        nNovaActionClasse(list, L("TTesteDPGerarLoteCuritiba"), L("110 Arquivos"), L("Gerar Lote"));
    }
};
class TTesteDPGerarLoteJoinville : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        nNovaActionClasse(list, L("TTesteDPGerarLoteJoinville"), L("110 Arquivos"), L("Gerar Lote"));
    }
};
class TTesteDMContaBancaria : public TnComponent
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        // With no caption given, the tree has to build a text from the class name; the test
        // expects "Conta Bancaria (cadastro)".
        nNovaActionClasse(list, L("TTesteDMContaBancaria"), L("110 Arquivos"), QString());
    }
};
KALVO_REGISTER_CLASS(TTesteDPGerarLoteCuritiba);
KALVO_REGISTER_CLASS(TTesteDPGerarLoteJoinville);
KALVO_REGISTER_CLASS(TTesteDMContaBancaria);

class DbFrmDireitosTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // A skipped or failed base SetUp returns here with pronto still false, so TearDown leaves
        // the user service alone.
        if (IsSkipped() || HasFatalFailure())
            return;
        Con().SetUsuario(0, QString());
        // The cheap hash parameters must be in place before the first user is created, because
        // each creation below takes a password.
        nSenha::SetParametrosParaTestes({1, 64, 1});
        // The tests address this administrator as user 1. The first test opens the form without a
        // sign-in of its own, so it depends on the session that SetUp leaves behind.
        nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-admin"));
        maria = nUsuarios().CriarUsuario(L("Maria"), L("maria"), L("senha-da-maria"));
        grupo = nUsuarios().CriarGrupo(L("Faturamento"));
        // Set last, so that TearDown signs out and restores the hash parameters only after a
        // complete SetUp.
        pronto = true;
    }
    void TearDown() override
    {
        if (pronto) {
            nUsuarios().Sair();
            nSenha::SetParametrosParaTestes({});
        }
        KalvoDbTest::TearDown();
    }
    // Asks the service, not the form, so a check in the tree counts only once it is stored. The
    // result covers rights held through groups, and is an empty string when there is no right.
    QString nivel(int user) const { return nDMDireitoUsuario().PegarDireito(user, nHostModule(), Direito); }
    int maria = 0;
    int grupo = 0;
    bool pronto = false;
};

TEST_F(DbFrmDireitosTest, ChecksInTheTreeGrantAndRevokeForUsersAndGroups)
{
    TnFrmDireitos frm;
    // The same item pointer is read after each later selection, so the form must refresh its tree
    // items in place and not rebuild them.
    QTreeWidgetItem *item = frm.ItemDireito(Direito);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent()->text(0), L("Faturamento"));
    EXPECT_EQ(frm.ItemDireito(L("actTnAdmDireitos")), nullptr) << "administration is not a right one grants";

    // A check applies to whoever is selected, so the selection has to come before setCheckState.
    ASSERT_TRUE(frm.SelecionarUsuario(maria));
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    // Changing the state makes the tree emit its change signal, and the grant is stored from
    // there. There is no save step, so the next line can already read the level.
    item->setCheckState(0, Qt::Checked);
    EXPECT_EQ(nivel(maria), TnDMDireitoUsuario::NivelTotal());
    EXPECT_EQ(nDMDireitoUsuario().DireitosUsuario(maria, nHostModule()).value(Direito), L("8"));
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(nivel(maria), QString());

    // Through the group: the member holds it and the user's own check stays empty, with the group named.
    nUsuarios().IncluirNoGrupo(maria, grupo);
    ASSERT_TRUE(frm.SelecionarGrupo(grupo));
    item->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(nDMDireitoUsuario().DireitosGrupo(grupo, nHostModule()).contains(Direito));
    // Maria's own grant was revoked above, so this "8" can only come from the group.
    EXPECT_EQ(nivel(maria), L("8"));
    frm.SelecionarUsuario(maria);
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(item->toolTip(0).contains(L("Faturamento")));
    // Selecting the group again shows its stored check, which proves that showing Maria's empty
    // check did not revoke the group's right.
    frm.SelecionarGrupo(grupo);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(nivel(maria), QString());

    // An administrator holds everything: shown checked, not editable.
    frm.SelecionarUsuario(1);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_FALSE(item->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(DbFrmDireitosTest, AGrantTakesEffectAtTheNextSignIn)
{
    nUsuarios().Entrar(L("maria"), L("senha-da-maria"));
    EXPECT_FALSE(nPodeExecutar(L("TTesteDireitoContrato")));
    // The form's constructor throws for anyone who is not an administrator, so the session changes
    // before it is opened.
    nUsuarios().Entrar(L("admin"), L("senha-do-admin"));
    {
        // The inner block destroys the form before Maria signs in again.
        TnFrmDireitos frm;
        frm.SelecionarUsuario(maria);
        frm.ItemDireito(Direito)->setCheckState(0, Qt::Checked);
    }
    nUsuarios().Entrar(L("maria"), L("senha-da-maria"));
    EXPECT_TRUE(nPodeExecutar(L("TTesteDireitoContrato")));
    TnMenuModel menu;
    menu.Construir();
    EXPECT_TRUE(menu.Action(Direito)->Visible());
}

TEST_F(DbFrmDireitosTest, ANonAdministratorCannotOpenTheAdministration)
{
    nUsuarios().Entrar(L("maria"), L("senha-da-maria"));
    EXPECT_THROW(TnFrmDireitos{}, EnException);
    EXPECT_THROW(TnFrmUsuarios{}, EnException);
    // Not in the menu, not by name; the menu entry says why when reached anyway.
    TnMenuModel menu;
    menu.Construir();
    // The action still exists in the model and is only hidden, so the pointer is checked first and
    // Visible() after it.
    ASSERT_NE(menu.Action(L("actTnAdmDireitos")), nullptr);
    EXPECT_FALSE(menu.Action(L("actTnAdmDireitos"))->Visible());
    EXPECT_FALSE(menu.Action(L("actTnAdmUsuarios"))->Visible());
    EXPECT_EQ(menu.Raiz().Find(L("09 Sistema")), nullptr);
    EXPECT_FALSE(nPodeExecutar(L("TnAdmDireitos")));
    // Goes past the menu and calls the opener directly. It must not throw; the refusal arrives as
    // one message in the scripted dialogs.
    nAbrirAdministracao(L("TnAdmDireitos"), nullptr);
    ASSERT_EQ(Dialogs().Textos().size(), 1);
    EXPECT_TRUE(Dialogs().Textos()[0].contains(L("administrador")));

    nUsuarios().Entrar(L("admin"), L("senha-do-admin"));
    // The same model is used again after the change of user: applying the rights is enough to
    // bring the branch back, without another Construir.
    menu.AplicarDireitos();
    EXPECT_NE(menu.Raiz().Find(L("09 Sistema")), nullptr);
    EXPECT_TRUE(nPodeExecutar(L("TnAdmDireitos")));
}

TEST_F(DbFrmDireitosTest, TheUsersFormChangesFlagsAndMembershipAndShowsRefusals)
{
    TnFrmUsuarios frm;
    ASSERT_EQ(frm.Tabela()->rowCount(), 2);
    ASSERT_TRUE(frm.SelecionarUsuario(maria));
    ASSERT_EQ(frm.Grupos()->count(), 1);
    // Membership follows the check at once, as grants do in the rights tree.
    frm.Grupos()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(nUsuarios().GruposDoUsuario(maria), QList<int>{grupo});
    frm.Grupos()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(nUsuarios().GruposDoUsuario(maria).isEmpty());

    frm.AlternarAtivo();
    EXPECT_FALSE(nUsuarios().PegarUsuario(maria)->ativo);
    // The selection must survive the table's update, because the next toggle acts on the selected
    // user.
    EXPECT_EQ(frm.UsuarioSelecionado(), maria);
    frm.AlternarAdministrador();
    EXPECT_TRUE(nUsuarios().PegarUsuario(maria)->administrador);
    EXPECT_TRUE(Dialogs().Textos().isEmpty());

    // The last active administrator keeps the flag: the service's refusal is shown, nothing changes.
    ASSERT_TRUE(frm.SelecionarUsuario(1));
    // Maria now has the administrator flag but is inactive, so of two administrators only user 1
    // is active, and deactivating that one is refused.
    frm.AlternarAtivo();
    EXPECT_TRUE(nUsuarios().PegarUsuario(1)->ativo);
    EXPECT_EQ(Dialogs().Textos().size(), 1);
}

// The rights tree names what the clerk sees: entries of one caption told apart, none by an internal name.
TEST_F(DbFrmDireitosTest, TheRightsTreeTellsEntriesApartAndShowsNoInternalNames)
{
    TnFrmDireitos frm;
    // A missing entry gives an empty text, so the comparison fails with a readable message instead
    // of a null dereference.
    const auto texto = [&frm](const char *direito) {
        const QTreeWidgetItem *i = frm.ItemDireito(L(direito));
        return i ? i->text(0) : QString();
    };
    // The caption's words "Gerar Lote" also occur in the class name, and what follows them there,
    // "Curitiba", is the part shown in parentheses.
    EXPECT_EQ(texto("actTTesteDPGerarLoteCuritiba"), L("Gerar Lote (Curitiba)"));
    EXPECT_EQ(texto("actTTesteDPGerarLoteJoinville"), L("Gerar Lote (Joinville)"));
    EXPECT_EQ(texto("actTTesteDMContaBancaria"), L("Conta Bancaria (cadastro)"));
    // Walks the whole tree, branches included, and checks both columns of each item.
    for (QTreeWidgetItemIterator it(frm.findChild<QTreeWidget *>()); *it; ++it)
        for (int c = 0; c < 2; ++c)
            EXPECT_FALSE((*it)->text(c).startsWith(L("act")) || (*it)->text(c).startsWith(L("dirModulo")))
                << (*it)->text(c).toStdString();
}

// "Novo usuário" with a confirmation that differs says so and stays open with the name and login typed; the
// passwords are typed again and the user is made.
TEST_F(DbFrmDireitosTest, ANewUsersDialogKeepsWhatWasTypedWhenThePasswordsDiffer)
{
    TnFrmUsuarios frm;
    bool continuouAberto = false;
    QString nomeMantido;
    const auto campos = [](QDialog *d) { return d->findChildren<QLineEdit *>(); };
    // Queued before NovoUsuario is called, because that call blocks in the dialog's own event
    // loop; the timer fires inside it.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        // The fields are picked by position, so adding or reordering line edits in the dialog
        // breaks this test.
        const QList<QLineEdit *> eds = campos(d); // name, login, password, confirmation
        ASSERT_EQ(eds.size(), 4);
        eds[0]->setText(L("Ana Souza"));
        eds[1]->setText(L("ana"));
        eds[2]->setText(L("uma-senha-longa"));
        eds[3]->setText(L("outra-senha-longa"));
        // click() runs the handler before it returns, so the visibility read next already tells
        // whether the dialog refused to close.
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        continuouAberto = d->isVisible();
        nomeMantido = eds[0]->text();
        // Only the passwords are typed again. The user can be created only if the name and login
        // were kept.
        eds[2]->setText(L("uma-senha-longa"));
        eds[3]->setText(L("uma-senha-longa"));
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    frm.NovoUsuario();
    EXPECT_TRUE(continuouAberto);
    EXPECT_EQ(nomeMantido, L("Ana Souza"));
    // Exactly one message: the mismatch was reported and the second OK raised nothing.
    EXPECT_EQ(Dialogs().Textos(), QStringList{L("A senha e a confirmação não são iguais.")});
    EXPECT_EQ(frm.Tabela()->rowCount(), 3);
}

} // namespace
