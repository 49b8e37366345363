// The menu form: menus in the categories' order, rights, main buttons, the office selection and opening a process.
#include "framework/ui/FrmMenu.h"
#include "framework/core/Literal.h"

#include "framework/core/Registry.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/DbTest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Registers five small module classes, builds the menu form over them and checks the menus,
// buttons and windows that result. Four of the classes share one template whose number only gives
// each its own copy of the static fields. SetUp must fill those fields before the form is
// initialised, because GerarPrincAction reads them at the moment it is called. The tests then
// trigger the form's actions and buttons, and read the outcome from the form, the recorded dialogs
// and the class registry. TearDown drops the form before the classes it was built from.
template <int N> class TUiMenuClasse : public TnComponent
{
  public:
    static inline const char *nome = "";
    static inline const char *categoria = "";
    static inline const char *caption = "";
    static inline int indice = -1;
    static inline bool controla = false;
    static void GerarPrincAction(TnActionList &l, int)
    {
        TnAction *a = nNovaActionClasse(l, L(nome), L(categoria), L(caption), indice);
        a->SetControlaDireito(controla);
    }
};

class TUiMenuProcesso : public TnDMPowerParam
{
  public:
    static void GerarPrincAction(TnActionList &l, int)
    {
        // Rights control is off, so the entry shows although the test user has no right to this
        // class.
        nNovaActionClasse(l, QStringLiteral("TUiMenuProcesso"), QStringLiteral("02 Movimentos"),
                          QStringLiteral("Processar"), 1)
            ->SetControlaDireito(false);
    }
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Processar"));
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        // The one line the process leaves behind; the window test looks for it to know that this
        // method ran.
        MsgTree(tmSucesso, QStringLiteral("Feito"));
    }
};

using C1 = TUiMenuClasse<1>;
using C2 = TUiMenuClasse<2>;
using C3 = TUiMenuClasse<3>;
using C4 = TUiMenuClasse<4>;

class DbFrmMenuTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // The module right alone: entries under rights control stay hidden, the others show.
        UsuarioComDireitos({nDireitoModulo(L("framework"))});
        // Clientes has index 2 and Bancos index 1, so the menu must list Bancos first although
        // Clientes is registered before it.
        C1::nome = "TUiMenuCliente", C1::categoria = "01 Cadastros", C1::caption = "Clientes", C1::indice = 2;
        C2::nome = "TUiMenuBanco", C2::categoria = "01 Cadastros", C2::caption = "Bancos", C2::indice = 1;
        C3::nome = "TUiMenuRelatorio", C3::categoria = "10 Relatórios", C3::caption = "Posição", C3::indice = 1;
        // Under rights control: the test user holds no right, so it is hidden.
        C4::nome = "TUiMenuSigiloso", C4::categoria = "01 Cadastros", C4::caption = "Sigiloso", C4::indice = 3;
        C4::controla = true;
        // The categories are registered in the order 10, 02, 01, so the menu order the tests
        // expect cannot come from registration.
        reg<C3>("TUiMenuRelatorio");
        reg<TUiMenuProcesso>("TUiMenuProcesso");
        reg<C1>("TUiMenuCliente");
        reg<C2>("TUiMenuBanco");
        reg<C4>("TUiMenuSigiloso");
        frm = std::make_unique<TnFrmMenuVarnesk>();
        frm->Inicializar();
    }
    void TearDown() override
    {
        frm.reset();
        for (const QString &n : nomes)
            nUnRegisterClass(n);
        nLiberarSelecao();
        KalvoDbTest::TearDown();
    }
    // Keeps each name it registers, so that TearDown can unregister exactly those classes.
    template <class T> void reg(const char *name)
    {
        nRegisterClass(nMakeClassInfo<T>(L(name)));
        nomes.append(L(name));
    }
    // Leaves out separators and hidden actions, so a comparison covers just what the user sees.
    static QStringList textos(const QList<QAction *> &acoes)
    {
        QStringList out;
        for (QAction *a : acoes)
            if (a->isVisible() && !a->isSeparator())
                out.append(a->text());
        return out;
    }

    QStringList nomes;
    std::unique_ptr<TnFrmMenuVarnesk> frm;
};

TEST_F(DbFrmMenuTest, MenusFollowTheCategoriesOrderAndHideWhatTheUserMayNotRun)
{
    // Each menu has its Alt letter, the first one its siblings left free; the open windows' menu comes last.
    QStringList topo = textos(frm->menuBar()->actions());
    // The number in front of a category orders the menus and is not shown: "01 Cadastros" becomes
    // Cadastros and comes before "02 Movimentos".
    EXPECT_EQ(topo, (QStringList{L("&Cadastros"), L("&Movimentos"), L("&Relatórios"), L("&Janelas")}));
    QMenu *cad = frm->MenuPrincipal(L("Cadastros"));
    ASSERT_NE(cad, nullptr);
    EXPECT_EQ(textos(cad->actions()), (QStringList{L("Bancos"), L("Clientes")}));
    // The model keeps the action of a forbidden class, marked not visible; only its QAction is
    // absent from the form.
    TnAction *sigiloso = frm->MenuModel().Action(L("actTUiMenuSigiloso"));
    ASSERT_NE(sigiloso, nullptr);
    EXPECT_FALSE(sigiloso->Visible());
    EXPECT_EQ(frm->QActionDe(sigiloso), nullptr);

    // Entries are enabled and disabled by action name or class, and by menu caption.
    EXPECT_TRUE(frm->EdEnabledAction(L("TUiMenuCliente"), false));
    EXPECT_FALSE(frm->QActionDe(frm->MenuModel().Action(L("actTUiMenuCliente")))->isEnabled());
    // The caption matches without regard to case, and with the category's number or without it.
    EXPECT_TRUE(frm->EdEnabledMenu(L("01 cadastros"), L("bancos"), false));
    // Bancos stands at position 0 because of its index 1.
    EXPECT_FALSE(cad->actions()[0]->isEnabled());
    EXPECT_FALSE(frm->EdEnabledMenu(L("Cadastros"), L("Inexistente"), false));
}

TEST_F(DbFrmMenuTest, AButtonOfAClassNotRegisteredIsDisabledWithItsReason)
{
    QToolButton *b = frm->CriarToolButtonMain(L("TUiMenuNaoExiste"), L("Nada"), false, L("Nada"));
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(b->toolTip().contains(L("não registrada"))) << b->toolTip().toStdString();
    // Qt ignores a click on a disabled button, so no dialog may appear.
    b->click();
    EXPECT_TRUE(Dialogs().Textos().isEmpty());
    // An empty caption shows the class's menu caption.
    EXPECT_EQ(frm->CriarToolButtonMain(L("TUiMenuBanco"), QString(), true, QString())->text(), L("Bancos"));
    // The disabled button counts as well as the working one.
    EXPECT_EQ(frm->BotoesMain().size(), 2);
}

TEST_F(DbFrmMenuTest, AMenuActionOpensAProcessInItsWindowAndAnEntityGetsAPlaceholder)
{
    frm->QActionDe(frm->MenuModel().Action(L("actTUiMenuProcesso")))->trigger();
    // The window is looked up as a child of the menu form, which is also how a second one would be
    // noticed below.
    TnFrmPowerParam *janela = frm->findChild<TnFrmPowerParam *>();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->Executar().Ok());
    EXPECT_EQ(janela->LinhasMensagens(), QStringList{L("Feito")});
    // The same action again brings the open window forward instead of a second one.
    frm->QActionDe(frm->MenuModel().Action(L("actTUiMenuProcesso")))->trigger();
    EXPECT_EQ(frm->findChildren<TnFrmPowerParam *>().size(), 1);
    janela->close(); // the window and its process go together
    // Deferred deletions wait for the event loop. Without this line the process would still be
    // counted as an instance.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nInstancias(L("TUiMenuProcesso")).isEmpty());

    frm->QActionDe(frm->MenuModel().Action(L("actTUiMenuBanco")))->trigger();
    // A class that is not a process gets one message naming it, and no instance of it stays
    // behind.
    ASSERT_EQ(Dialogs().Textos().size(), 1);
    EXPECT_TRUE(Dialogs().Textos()[0].contains(L("TUiMenuBanco")));
    EXPECT_TRUE(nInstancias(L("TUiMenuBanco")).isEmpty());
}

TEST_F(DbFrmMenuTest, TheOfficeButtonShowsTheSelectionAndRefreshesTheMenuOnConfirmation)
{
    nDMSelecao().GetParams().CreateParam(TnFieldType::Integer, L("CodigoEscrit"));
    int mostrado = 0;
    const TnSelecaoDialogo antes = nSetSelecaoDialogo([&](TnSelecaoForm &f) {
        ++mostrado;
        f.SetTexto(L("CodigoEscrit"), L("12"));
        // The first showing confirms with office 12, the second cancels.
        f.Fechar(mostrado == 1 ? TnSelecaoForm::mrOk : TnSelecaoForm::mrCancel);
    });
    ASSERT_NE(frm->ToolBtnnDMSelecao(), nullptr);
    // Panel 1 is emptied first, so any text found after the click comes from the refresh.
    frm->SetTextoPainel(1, QString());
    frm->ToolBtnnDMSelecao()->click();
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(nSelecaoAtual().GetParams().Value(L("CodigoEscrit")).toInt(), 12);
    EXPECT_FALSE(frm->TextoPainel(1).isEmpty()); // ConfigurarVisualMenu ran
    frm->SetTextoPainel(1, QString());
    frm->QActionDe(frm->actTnDMSelecao())->trigger();
    EXPECT_EQ(mostrado, 2);
    EXPECT_TRUE(frm->TextoPainel(1).isEmpty()); // cancelled: nothing refreshed
    // The lambda refers to the local counter, so it must not stay installed after the test.
    nSetSelecaoDialogo(antes);
}

} // namespace
