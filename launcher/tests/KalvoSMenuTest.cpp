// The finance program's menu form: status texts, panel widths, toolbar buttons, routing; its splash and hook.
#include "launcher/KalvoSMenu.h"
#include "launcher/KalvoJobCadastro.h"
#include "launcher/KalvoSSplash.h"

#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"
#include "tests/support/DbTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// The program's folder is a test folder; dialogs are recorded instead of opened.
class MenuTeste : public TKalvoSMenu
{
  public:
    // Empty until assigned from outside, after the constructor has run; it must be set before
    // Inicializar builds the toolbar.
    QString pasta;
    QStringList modais;
    // The answer given to each dialog request; false plays a user who cancels.
    bool confirmar = true;
    // Counts the refreshes of the visual menu. The override still runs the real method, so the
    // panel texts stay genuine.
    int configuracoes = 0;
    QString PastaPrograma() const override { return pasta; }
    bool ShowFormModal(QObject *, const QString &className) override
    {
        modais.append(className);
        return confirmar;
    }
    void ConfigurarVisualMenu() override
    {
        ++configuracoes;
        TKalvoSMenu::ConfigurarVisualMenu();
    }
};

class DbKalvoSMenuTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // The selection and the data model's values are shared, not owned by the fixture, so they
        // are emptied before and after each test.
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
        TnParams &p = nSelecaoAtual().GetParams();
        // The parameters start without a value, which the period test relies on. Tests later spell
        // the name CodigoEscrit, so the lookup ignores case.
        p.CreateParam(TnFieldType::Integer, L("CODIGOESCRIT"));
        p.CreateParam(TnFieldType::Date, L("DataMovFin_MAIORIGUAL"));
        p.CreateParam(TnFieldType::Date, L("DataMovFin_MENORIGUAL"));
        frm = std::make_unique<MenuTeste>();
        frm->pasta = pasta.path();
    }
    void TearDown() override
    {
        // The form goes first, while the selection, the data model and the database are still
        // there; left to the member's destructor, it would outlive all three.
        frm.reset();
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
        KalvoDbTest::TearDown();
    }
    void pessoa(int codigo, const char *nome)
    {
        // The code doubles as the federal registration, so persons with different codes also
        // differ there.
        Nutildb::ExecutarSQLDireto(
            L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) "
              "values (?, ?, 1, ?)"),
            {codigo, L(nome), QString::number(codigo)});
    }
    // Button captions in toolbar order; the tests compare them by position.
    QStringList botoes() const
    {
        QStringList out;
        for (QToolButton *b : frm->BotoesMain())
            out.append(b->text());
        return out;
    }
    QTemporaryDir pasta;
    std::unique_ptr<MenuTeste> frm;
};

TEST_F(DbKalvoSMenuTest, OfficePanelTextFollowsTheActiveOffice)
{
    pessoa(12, "X");
    pessoa(12345, "X");
    struct Caso {
        QVariant ativo;
        const char *texto;
        bool limpa; // the office's global values are cleared
        int param;  // the office parameter afterwards; -1 cleared
    };
    // The parameter is 12 before each case. A found office leaves it alone, so 12345 still expects
    // 12, while a missing or unusable one clears it. The code is padded to four digits: "12" gives
    // 0012, and 12345 stays whole.
    const Caso casos[] = {
        {QVariant(), "Escritório não selecionado", true, -1},
        {L("abc"), "Escritório não selecionado", true, -1},
        {L("12"), "0012 X", false, 12},
        {12345, "12345 X", false, 12},
        {L("7"), "Escritório não selecionado", true, -1}, // no person row: cleared, not left as office 0
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ativo.toString().toStdString());
        // All three values are set again in each pass, because an earlier case may have cleared
        // them. "velho" is a stale value that must vanish when no office is found.
        nDMDBXDataModel().Values.SetValue(L("gCodigoEscritAtiva"), c.ativo);
        nDMDBXDataModel().Values.SetValue(L("pCODIGOESCRIT"), L("velho"));
        nSelecaoAtual().GetParams().SetValue(L("CodigoEscrit"), 12);
        frm->ConfigurarVisualMenu();
        EXPECT_EQ(frm->TextoPainel(2), L(c.texto));
        EXPECT_EQ(nDMDBXDataModel().Values.Text(L("pCODIGOESCRIT")).isEmpty(), c.limpa);
        const TnParam *p = nSelecaoAtual().GetParams().FindParam(L("CodigoEscrit"));
        // A null parameter is mapped to -1, so that a cleared office cannot be mistaken for office
        // 0.
        EXPECT_EQ(p->IsNull() ? -1 : p->AsInteger(), c.param);
    }
}

TEST_F(DbKalvoSMenuTest, PeriodPanelShowsTheBoundsOrNaoDefinido)
{
    frm->ConfigurarVisualMenu();
    EXPECT_EQ(frm->TextoPainel(3), L("Período: Não Definido a Não Definido"));
    // Only the lower bound gets a value, which shows that each end of the period is written
    // independently of the other.
    nSelecaoAtual().GetParams().SetValue(L("DataMovFin_MAIORIGUAL"), QDate(2026, 3, 1));
    frm->ConfigurarVisualMenu();
    EXPECT_EQ(frm->TextoPainel(3), L("Período: 01/03/2026 a Não Definido"));
}

TEST_F(DbKalvoSMenuTest, PanelTwoTakesWhatTheOtherPanelsLeave)
{
    EXPECT_EQ(frm->windowTitle(), L("Financeiro - Varnesk"));
    ASSERT_EQ(frm->PainelCount(), 4);
    EXPECT_EQ(frm->LarguraPainel(0), 70);
    frm->nStatusBar()->resize(800, 22);
    frm->nStatusBarResize(frm.get());
    // The other panels take 70, 100 and 230, and 2 more pixels are held back: 800 - 402 = 398.
    EXPECT_EQ(frm->LarguraPainel(2), 398);
    // The computed width must also have reached the panel's widget.
    EXPECT_EQ(frm->Painel(2)->width(), 398);
}

TEST_F(DbKalvoSMenuTest, SevenButtonsWithoutTheReceiptsModuleEightWithIt)
{
    frm->Inicializar();
    EXPECT_EQ(frm->ToolBtnnDMSelecao()->text(), L("Escritório"));
    EXPECT_EQ(frm->actTnDMSelecao()->Caption(), L("Selecionar Escritório"));
    EXPECT_TRUE(frm->QActionDe(frm->actTnDMSelecao())->shortcuts().contains(QKeySequence(Qt::Key_F8)));
    // Buttons without a caption show their class's menu caption or name.
    const QStringList b = botoes();
    ASSERT_EQ(b.size(), 7);
    // Positions 1 and 5 are left out of this comparison.
    EXPECT_EQ((QStringList{b[0], b[2], b[3], b[4], b[6]}),
              (QStringList{L("Período"), L("Contas"), L("Cta Receber"), L("Cta Pagar"), L("Agenda Tributária")}));

    // An empty file is enough, because only its presence counts. A second menu is built, as the
    // first already has its toolbar.
    QFile f(QDir(pasta.path()).filePath(TKalvoSMenu::ArquivoHoskel()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    MenuTeste outro;
    outro.pasta = pasta.path();
    outro.Inicializar();
    ASSERT_EQ(outro.BotoesMain().size(), 8);
    // The receipts button takes position 4, which Cta Pagar holds when the module is absent.
    EXPECT_EQ(outro.BotoesMain()[4]->text(), L("Recebimentos"));
}

TEST_F(DbKalvoSMenuTest, RoutesThePeriodAndOptionActionsWithoutRegardToCase)
{
    TnActionList lista;
    // Builds an action with nothing but a name, since the name alone decides the routing.
    auto acao = [&](const char *nome) {
        TnAction *a = lista.NovaAction();
        a->SetName(L(nome));
        return a;
    };
    const int antes = frm->configuracoes;
    frm->actShowForm(acao("ACTtkalvodpperiodomovimento"));
    frm->actShowForm(acao("actTDrunvelDMOpcaoSistema"));
    // The dialog is asked for by its class name in the proper spelling, whatever the case of the
    // action's name.
    EXPECT_EQ(frm->modais, (QStringList{L("TKalvoDPPeriodoMovimento"), L("TDrunvelDMOpcaoSistema")}));
    // One refresh for each confirmed dialog, hence two more.
    EXPECT_EQ(frm->configuracoes, antes + 2);

    frm->confirmar = false; // cancelled: the status bar stays as it was
    frm->actShowForm(acao("actTKalvoDPPeriodoMovimento"));
    EXPECT_EQ(frm->configuracoes, antes + 2);

    // Any other action goes to the framework, which says the class is not registered.
    frm->actShowForm(acao("actTKalvoNaoRegistrado"));
    // Three entries, counting the cancelled dialog: the unknown action never reached
    // ShowFormModal. The single message names the class without the "act" prefix.
    EXPECT_EQ(frm->modais.size(), 3);
    ASSERT_EQ(Dialogs().Textos().size(), 1);
    EXPECT_TRUE(Dialogs().Textos()[0].contains(L("TKalvoNaoRegistrado")));
}

TEST_F(DbKalvoSMenuTest, AfterConversionTheStandardJobsAreRegistered)
{
    ASSERT_TRUE(bool(FDepoisConverter()));
    // The first parentheses fetch the hook and the second run it; the assertion above stops the
    // test if none is set.
    FDepoisConverter()();
    EXPECT_GT(nDMSQLDataSet::PegarQtdRegistro(L("JOBCADASTRO"), QString(), QString()), 0);
}

// A plain TEST without the database fixture: the splash is prepared without being shown.
TEST(KalvoSSplash, ShowsItsPictureAndNineModules)
{
    TKalvoSSplash s;
    s.Preparar();
    EXPECT_EQ(s.ItensMostrados().size(), 9);
    EXPECT_EQ(s.nImageFundo()->pixmap().size(), QSize(700, 467));
    EXPECT_EQ(s.windowTitle(), L("KalvoSSplash"));
}

} // namespace

namespace
{

// N serves only to make distinct types. Each instantiation has its own static texts, so four menu
// classes come from one body.
template <int N> class TKalvoTelaClasse : public TnComponent
{
  public:
    static inline const char *classe = "";
    static inline const char *categoria = "";
    static inline const char *caption = "";
    static inline int indice = 0;
    static void GerarPrincAction(TnActionList &l, int)
    {
        // The statics are read when this runs, not at registration, so they must keep their values
        // until the menu has been built.
        nNovaActionClasse(l, QString::fromUtf8(classe), QString::fromUtf8(categoria), QString::fromUtf8(caption),
                          indice)
            ->SetControlaDireito(false);
    }
};

// The main window with its menu open, saved beside the test programs for a person to look at.
TEST_F(DbKalvoSMenuTest, ScreenshotOfTheMainWindow)
{
    using A = TKalvoTelaClasse<1>;
    using B = TKalvoTelaClasse<2>;
    using C = TKalvoTelaClasse<3>;
    using D = TKalvoTelaClasse<4>;
    // The texts come before the registration below, which takes the class name from them.
    A::classe = "TKalvoTelaCliente", A::categoria = "01 Cadastros", A::caption = "Clientes", A::indice = 1;
    B::classe = "TKalvoTelaServico", B::categoria = "01 Cadastros", B::caption = "Serviços do Escritório",
    B::indice = 2;
    C::classe = "TKalvoDPImportarPlanoEspec", C::categoria = "02 Movimentos",
    C::caption = "Importação do Plano Específico para Caixa Plano", C::indice = 5;
    // The backslash separates menu levels: Financeiro becomes a submenu of Movimentos.
    D::classe = "TKalvoTelaReceber", D::categoria = "02 Movimentos\\03 Financeiro", D::caption = "Contas a Receber",
    D::indice = 1;
    nRegisterClass(nMakeClassInfo<A>(L(A::classe)));
    nRegisterClass(nMakeClassInfo<B>(L(B::classe)));
    nRegisterClass(nMakeClassInfo<C>(L(C::classe)));
    nRegisterClass(nMakeClassInfo<D>(L(D::classe)));
    UsuarioComDireitos({nDireitoModulo(L("framework"))});
    pessoa(12, "ESCRITÓRIO MODELO LTDA");
    nDMDBXDataModel().Values.SetValue(L("gCodigoEscritAtiva"), 12);
    nSelecaoAtual().GetParams().SetValue(L("CodigoEscrit"), 12);
    nSelecaoAtual().GetParams().SetValue(L("DataMovFin_MAIORIGUAL"), QDate(2026, 3, 1));
    nSelecaoAtual().GetParams().SetValue(L("DataMovFin_MENORIGUAL"), QDate(2026, 3, 31));

    frm->Inicializar();
    frm->resize(1000, 600);
    frm->show();
    // Lets the pending show, resize and layout events run, so the widths read below are the final
    // ones.
    QApplication::processEvents();
    EXPECT_EQ(frm->TextoPainel(2), L("0012 ESCRITÓRIO MODELO LTDA"));
    // The same sum as in the 800 pixel test, but taken from the real status bar width, which
    // depends on the window's layout.
    EXPECT_EQ(frm->LarguraPainel(2), frm->LarguraStatusBar() - 70 - 100 - 230 - 2);

    QPixmap tela = frm->grab();
    // The menu is found by its title without the category's "02" prefix.
    QMenu *cad = frm->MenuPrincipal(L("Movimentos"));
    ASSERT_NE(cad, nullptr);
    // The menu is never popped up, so it has to be styled and sized by hand before it is grabbed.
    cad->ensurePolished();
    cad->adjustSize();
    const QPixmap menu = cad->grab();
    {
        // The block ends the painter before the picture is saved. The title's lower left corner is
        // mapped from the menu bar to the window, so the menu lands right under its title.
        QPainter p(&tela);
        const QRect titulo = frm->menuBar()->actionGeometry(cad->menuAction());
        p.drawPixmap(frm->menuBar()->mapTo(frm.get(), titulo.bottomLeft()), menu);
    }
    const QString arquivo = QStringLiteral(KALVO_BIN_DIR "/../kalvo-menu.png");
    EXPECT_TRUE(tela.save(arquivo)) << arquivo.toStdString();
    // The form is destroyed before the classes its actions came from are unregistered. The later
    // reset in TearDown then finds an empty pointer and does nothing.
    frm.reset();
    for (const char *c : {A::classe, B::classe, C::classe, D::classe})
        nUnRegisterClass(L(c));
}

} // namespace
