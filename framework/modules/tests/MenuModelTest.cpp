// The host's menu: host branches, order of categories and entries, rights, running an action, the rights tree.
#include "framework/modules/MenuModel.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleContext.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "tests/support/DbTest.h"
#include "tests/support/TestMain.h"

#include <gtest/gtest.h>

namespace
{

// Bits for Ramo::flags, combined with |. With 0 an action keeps its menu entry and stays under
// rights control; SemDireito makes it a free action, and SemMenu leaves it reachable only by name,
// class or shortcut.
enum : unsigned { SemMenu = 1, SemDireito = 2, ComSeparador = 4 };

// One host branch of a test class. A host outside `hosts` gets nothing from it, and an index of -1
// stands for an entry without a position, which sorts after the numbered ones.
struct Ramo {
    TnPerModulos hosts;
    const char *categoria;
    const char *caption;
    int index;
    unsigned flags;
    const char *atalho = "";
};

// What a class's GerarPrincAction does, branch by branch.
void gerar(TnActionList &list, int host, const char *cls, std::initializer_list<Ramo> ramos,
           const QString &verifica = QString())
{
    for (const Ramo &r : ramos) {
        // A class may carry several branches, and those for other hosts are skipped. For
        // TMenuTesteNota on host 51 the {7} branch falls out and the {51} one gives the category
        // "20 Movimentos"; on host 53 no branch matches and the list stays as it was.
        if (!nRamoAtende(r.hosts, host))
            continue;
        TnAction *a = nNovaActionClasse(list, L(cls), L(r.categoria), L(r.caption), r.index);
        // `atalho` is "" unless the branch gives one, so the test on its first character keeps
        // SetShortCut from being called with an empty text.
        if (*r.atalho)
            a->SetShortCut(L(r.atalho));
        if (r.flags & ComSeparador)
            a->SetSeparador(true);
        // Set on each action, empty or not. Only TMenuTestePeriodo passes a name here, so running
        // the other classes asks for no selection parameter.
        a->SetVerificaSelecao(verifica);
        if (r.flags & SemMenu)
            a->SetCriarMenu(false);
        if (r.flags & SemDireito)
            a->SetControlaDireito(false);
    }
}

// The branches come in as __VA_ARGS__ because braces don't protect commas from the preprocessor:
// {7}, "..." would be split into separate macro arguments and is joined again here. #Name gives
// the class name as text, from which the action gets its name, such as actTMenuTesteNota.
#define MENU_CLASS(Name, Verifica, ...)                                                                                \
    class Name : public TnComponent                                                                                    \
    {                                                                                                                  \
      public:                                                                                                          \
        static QString PegarVerificaSelecao() { return QStringLiteral(Verifica); }                                     \
        static void GerarPrincAction(TnActionList &l, int h)                                                           \
        {                                                                                                              \
            gerar(l, h, #Name, {__VA_ARGS__}, PegarVerificaSelecao());                                                 \
        }                                                                                                              \
    };

// The indexes differ from the order of registration on purpose of the sort checks: under "02
// Faturamento", Contrato has 10, Nota 5 and Período 1, so the menu shows them as Periodo, Nota,
// Contrato. Contrato, Receber and So51 have flags 0 and are thus the ones that depend on a right
// of their own.
MENU_CLASS(TMenuTesteContrato, "", {{7}, "02 Movimentos\\02 Faturamento", "Contratos", 10, 0})
MENU_CLASS(TMenuTesteReceber, "", {{7}, "02 Movimentos\\03 Financeiro", "Contas a Receber", 35, 0})
MENU_CLASS(TMenuTesteNota, "",
           {{7}, "02 Movimentos\\02 Faturamento", "Notas", 5, SemDireito | ComSeparador, "Shift+Ctrl+N"},
           {{51}, "20 Movimentos", "Notas", 1, SemDireito})
MENU_CLASS(TMenuTestePeriodo, "CodigoEscrit", {{7}, "02 Movimentos\\02 Faturamento", "Período", 1, SemDireito})
MENU_CLASS(TMenuTesteCadastro, "", {{7}, "01 Cadastros\\", "Clientes", -1, SemDireito})
MENU_CLASS(TMenuTesteEscritorio, "", {{7}, "00 Cadastros", "Escritórios", 3, SemDireito})
MENU_CLASS(TMenuTesteBrowse, "", {{0, 7}, "01 Cadastros", "Consulta Clientes", 1, SemMenu | SemDireito, "Shift+Ctrl+C"})
MENU_CLASS(TMenuTesteRelatorio, "", {{7}, "20 Relatórios", "Relatório", 1, SemDireito})
MENU_CLASS(TMenuTesteArquivo, "", {{7}, "110 Arquivos", "Gerar Arquivo", 15, SemDireito})
MENU_CLASS(TMenuTesteConsulta, "", {{7}, "Consultas\\001 Consultas Personalizadas", "Gerador", 0, SemDireito})
MENU_CLASS(TMenuTesteSo51, "", {{51}, "04 Consultas", "Plano de Contas", 10, 0})

class TMenuTesteFalha : public TnComponent
{
  public:
    // The action is added to the list before the throw, so the model has to take back what this
    // class already created as well as record the error.
    static void GerarPrincAction(TnActionList &l, int h)
    {
        gerar(l, h, "TMenuTesteFalha", {{{7}, "01 Cadastros", "Falha", 1, SemDireito}});
        throw EnException(L("sem configuração"));
    }
};

// "act" plus the common start of the test class names. Whatever follows it is the short name the
// expectations use: actTMenuTesteNota becomes Nota.
const QString Prefixo = QStringLiteral("actTMenuTeste");
// The owner under which the rights hook is registered; ~MenuClasses clears that hook by the same
// name.
const QString Modulo = QStringLiteral("MenuTeste");

// Registers T under the given name and records the name, since `names` is what ~MenuClasses walks
// to unregister.
template <class T> void reg(QStringList &names, const char *name)
{
    nRegisterClass(nMakeClassInfo<T>(L(name)));
    names.append(L(name));
}

// Names of this file's actions among `actions`, in their order.
QStringList meus(const QList<TnAction *> &actions)
{
    // Other classes linked into the test program may add actions of their own, so only names with
    // Prefixo or "dir" are kept. The prefix is cut from the former, while a right such as
    // dirLctoFatur stays whole.
    QStringList out;
    for (const TnAction *a : actions)
        if (a->Name().startsWith(Prefixo) || a->Name().startsWith(QLatin1String("dir")))
            out.append(a->Name().startsWith(Prefixo) ? a->Name().mid(Prefixo.size()) : a->Name());
    return out;
}

// The labels of the direct children only, in their order; deeper levels need a Find first.
QStringList textos(const TnMenuNo &no)
{
    QStringList out;
    for (const TnMenuNo &f : no.Filhos)
        out.append(f.Texto);
    return out;
}

// Registers the test classes for the lifetime of one test and afterwards undoes the global state
// the tests touch. Both fixtures use it, one as a plain member and one through a pointer.
class MenuClasses
{
  public:
    MenuClasses()
    {
        // The order of these calls is the order of model.Actions(), which the host table in the
        // first test expects. The menu tree is sorted separately, so moving a line here breaks
        // that table and not the tree checks.
        reg<TMenuTesteContrato>(FNames, "TMenuTesteContrato");
        reg<TMenuTesteReceber>(FNames, "TMenuTesteReceber");
        reg<TMenuTesteNota>(FNames, "TMenuTesteNota");
        reg<TMenuTestePeriodo>(FNames, "TMenuTestePeriodo");
        reg<TMenuTesteCadastro>(FNames, "TMenuTesteCadastro");
        reg<TMenuTesteEscritorio>(FNames, "TMenuTesteEscritorio");
        reg<TMenuTesteBrowse>(FNames, "TMenuTesteBrowse");
        reg<TMenuTesteRelatorio>(FNames, "TMenuTesteRelatorio");
        reg<TMenuTesteArquivo>(FNames, "TMenuTesteArquivo");
        reg<TMenuTesteConsulta>(FNames, "TMenuTesteConsulta");
        reg<TMenuTesteSo51>(FNames, "TMenuTesteSo51");
    }
    // Instances opened by Executar are deleted before their class is unregistered. The shared
    // selection, the rights hook, the shared rights and the running host are global too; without
    // the reset a test that switched to host 51 would change the ones after it.
    ~MenuClasses()
    {
        for (const QString &n : FNames) {
            for (TnComponent *c : nInstancias(n))
                delete c;
            nUnRegisterClass(n);
        }
        nLiberarSelecao();
        FOnGerarPrincActionMods().ClearModule(Modulo);
        TnRuvPermissoes::LimparParaTestes();
        nSetHostModule(7);
    }
    // Public because a test that registers one more class appends its name here to have it
    // unregistered with the rest.
    QStringList FNames;
};

class MenuModelTest : public ::testing::Test
{
  protected:
    // googletest builds a new fixture object for each test, so the classes are registered before
    // the body runs and removed after it.
    MenuClasses FClasses;
};

TEST_F(MenuModelTest, AClassGetsAnActionOnlyForItsHostBranches)
{
    // The expected names stand in order of registration, not of the menu. Browse appears although
    // it has SemMenu, as Actions() also holds actions without an entry.
    struct Case {
        int host;
        QStringList expected;
    } cases[] = {
        {7,
         {L("Contrato"), L("Receber"), L("Nota"), L("Periodo"), L("Cadastro"), L("Escritorio"), L("Browse"),
          L("Relatorio"), L("Arquivo"), L("Consulta")}},
        {51, {L("Nota"), L("So51")}},
        {0, {L("Browse")}},
        {53, {}},
    };
    for (const Case &c : cases) {
        TnMenuModel model(c.host);
        model.Construir();
        EXPECT_EQ(meus(model.Actions().Actions()), c.expected) << c.host;
        // A host without a matching branch, like 53, is no error: the class just adds nothing.
        EXPECT_TRUE(model.Erros().isEmpty());
    }
    // The branch for 51 gives its own entry, not the one for 7.
    TnMenuModel financeiro(51);
    financeiro.Construir();
    EXPECT_EQ(financeiro.Action(L("actTMenuTesteNota"))->Category(), L("20 Movimentos"));
    // This changes the running host for the whole process; ~MenuClasses sets it back to 7.
    nSetHostModule(51);
    EXPECT_EQ(TnMenuModel().Host(), 51); // by default, the running host
}

TEST_F(MenuModelTest, CategoriesFollowTheirNumbersAndEntriesTheirIndex)
{
    TnMenuModel model(7);
    model.Construir();
    const TnMenuNo &raiz = model.Raiz();
    QStringList nossos;
    // The root may also hold categories of other classes, so the loop picks out the five under
    // test and keeps their relative order.
    for (const QString &t : textos(raiz))
        if (QStringList({L("01 Cadastros"), L("02 Movimentos"), L("20 Relatórios"), L("110 Arquivos"), L("Consultas")})
                .contains(t))
            nossos.append(t);
    // By number, not by text ("110" after "20"); levels without a number last.
    EXPECT_EQ(nossos, QStringList({L("01 Cadastros"), L("02 Movimentos"), L("20 Relatórios"), L("110 Arquivos"),
                                   L("Consultas")}));

    // "00 Cadastros" (the offices) and "01 Cadastros" are one menu, ordered by the smaller number.
    ASSERT_NE(raiz.Find(L("00 Cadastros")), nullptr);
    // The same node comes back for both spellings: levels are matched by their title, without the
    // number in front.
    EXPECT_EQ(raiz.Find(L("00 Cadastros")), raiz.Find(L("01 Cadastros")));
    // The merged node is still listed as "01 Cadastros" in the check above, yet it sorts by 0, the
    // lower of 0 and 1.
    EXPECT_EQ(raiz.Find(L("01 Cadastros"))->Ordem, 0);

    // Find ignores case, here "movimentos" for "Movimentos".
    const TnMenuNo *mov = raiz.Find(L("02 movimentos"));
    ASSERT_NE(mov, nullptr);
    EXPECT_EQ(mov->Titulo, L("Movimentos"));
    EXPECT_EQ(mov->Ordem, 2);
    // A backslash separates the levels, and Caminho gives the full path with the numbers, unlike
    // Titulo.
    const TnMenuNo *fat = raiz.Find(L("02 Movimentos\\02 Faturamento"));
    ASSERT_NE(fat, nullptr);
    EXPECT_EQ(fat->Caminho, L("02 Movimentos\\02 Faturamento"));
    // Contracts are under rights control and nobody is signed in: not in the menu.
    EXPECT_EQ(meus(fat->Acoes), QStringList({L("Periodo"), L("Nota")}));
    // Position 1 is Nota: Periodo has index 1 and Nota 5, and Contrato is left out. Nota is the
    // branch with ComSeparador.
    EXPECT_TRUE(fat->Acoes.value(1)->Separador());
    EXPECT_EQ(raiz.Find(L("02 Movimentos\\03 Financeiro")), nullptr); // nothing left to show there

    // Index first, entries without one after; the browse has no menu entry; a trailing backslash adds no level.
    const TnMenuNo *cad = raiz.Find(L("01 Cadastros"));
    ASSERT_NE(cad, nullptr);
    // Cadastro's category is "01 Cadastros\\"; if the empty part after the backslash counted as a
    // level, a child would show up here.
    EXPECT_TRUE(cad->Filhos.isEmpty());
    // Escritorio has index 3 and comes first; Cadastro has -1 and goes to the end, so -1 isn't
    // sorted as a number below 3.
    EXPECT_EQ(meus(cad->Acoes), QStringList({L("Escritorio"), L("Cadastro")}));

    const TnMenuNo *pers = raiz.Find(L("Consultas\\001 Consultas Personalizadas"));
    ASSERT_NE(pers, nullptr);
    // The number is read as an integer, so "001" gives 1.
    EXPECT_EQ(pers->Ordem, 1);
    EXPECT_EQ(pers->Titulo, L("Consultas Personalizadas"));
    // -1 marks a level without a number. It sorts last, so Ordem can't be compared as a plain
    // integer.
    EXPECT_EQ(raiz.Find(L("Consultas"))->Ordem, -1);

    // An action without menu entry still exists: by name, class and shortcut.
    TnAction *browse = model.Action(L("ACTTMENUTESTEBROWSE"));
    ASSERT_NE(browse, nullptr);
    // The lookups by name and by class both ignore case.
    EXPECT_EQ(model.ActionDaClasse(L("tmenutestebrowse")), browse);
    // The shortcut was set as "Shift+Ctrl+C": the order of the modifier keys makes no difference
    // to the lookup.
    EXPECT_EQ(model.ActionDoAtalho(L("Ctrl+Shift+C")), browse);
    TnAction *contrato = model.Action(L("actTMenuTesteContrato"));
    ASSERT_NE(contrato, nullptr);
    // With nobody signed in the right is missing. The action stays in the list, hidden and
    // disabled, so that a later AplicarDireitos can show it.
    EXPECT_FALSE(contrato->Visible());
    EXPECT_FALSE(contrato->Enabled());
}

TEST_F(MenuModelTest, AClassThatFailsIsLeftOutAndTheOthersAreBuilt)
{
    nRegisterClass(nMakeClassInfo<TMenuTesteFalha>(L("TMenuTesteFalha")));
    // Registered outside the MenuClasses constructor, so the name must be added by hand or the
    // failing class would stay registered for later tests.
    FClasses.FNames.append(L("TMenuTesteFalha"));
    // Comes before Construir, as that call is where the failing class is run and reported.
    ExpectQtWarning(L("TMenuTesteFalha"));
    TnMenuModel model(7);
    model.Construir();
    // ASSERT and not EXPECT, because the next line reads element 0.
    ASSERT_EQ(model.Erros().size(), 1);
    EXPECT_TRUE(model.Erros()[0].contains(L("sem configuração")));
    EXPECT_EQ(model.Action(L("actTMenuTesteFalha")), nullptr); // its half-made action is gone
    EXPECT_NE(model.Action(L("actTMenuTesteNota")), nullptr);
}

TEST_F(MenuModelTest, RunningAnActionChecksTheSelectionThenOpensItsClass)
{
    // The parameter exists but has no value yet, which is what makes the first runs of Periodo ask
    // for it.
    nSelecaoAtual().GetParams().CreateParam(TnFieldType::Integer, L("CodigoEscrit"));
    // One answer is taken per dialog, Cancel first and then Ok. There is none for a third dialog,
    // so the later run must not open one.
    QList<int> respostas = {TnSelecaoForm::mrCancel, TnSelecaoForm::mrOk};
    int mostrado = 0;
    // Replaces the dialog with a function that types 3 and closes at once. The 3 is typed on
    // Cancel as well, yet the next run asks again: a cancelled dialog leaves the selection unset.
    const TnSelecaoDialogo antes = nSetSelecaoDialogo([&](TnSelecaoForm &f) {
        ++mostrado;
        f.SetTexto(L("CodigoEscrit"), L("3"));
        f.Fechar(respostas.takeFirst());
    });

    TnMenuModel model(7);
    model.Construir();
    TnAction *periodo = model.Action(L("actTMenuTestePeriodo"));
    ASSERT_NE(periodo, nullptr);
    EXPECT_EQ(periodo->VerificaSelecao(), L("CodigoEscrit"));

    EXPECT_EQ(model.Executar(periodo), nullptr); // selection cancelled: nothing opens
    EXPECT_TRUE(nInstancias(L("TMenuTestePeriodo")).isEmpty());

    EXPECT_TRUE(periodo->Execute()); // the handler the classes got is the model's
    ASSERT_EQ(nInstancias(L("TMenuTestePeriodo")).size(), 1);
    TnComponent *aberto = nInstancias(L("TMenuTestePeriodo"))[0];
    // The opened component keeps the action it was started from.
    EXPECT_EQ(aberto->Action(), periodo);
    // The text "3" arrives as the integer 3, since the parameter was created with the type
    // Integer.
    EXPECT_EQ(nSelecaoAtual().GetParams().Value(L("CodigoEscrit")), QVariant(3));

    EXPECT_EQ(model.Executar(periodo), aberto); // selection set now: no dialog, the open instance
    // Three runs, two dialogs: one cancelled, one confirmed, and none once CodigoEscrit had its
    // value.
    EXPECT_EQ(mostrado, 2);

    // The result tells whether the class has an action here, not the new state: true for Periodo
    // although it is being disabled, false for the unknown TNenhuma.
    EXPECT_TRUE(model.EdEnabledAction(L("TMenuTestePeriodo"), false));
    // A disabled action gives null without an exception, even with its instance still open.
    EXPECT_EQ(model.Executar(periodo), nullptr);
    EXPECT_FALSE(model.EdEnabledAction(L("TNenhuma"), false));

    TnAction *orfa = model.Actions().NovaAction();
    orfa->SetName(L("actTMenuTesteNaoRegistrada"));
    // Taken out of rights control so that the exception comes from the unregistered class and not
    // from a missing right.
    orfa->SetControlaDireito(false);
    EXPECT_THROW(model.Executar(orfa), EnException);
    nSetSelecaoDialogo(antes);
}

TEST_F(MenuModelTest, RightsTreeJoinsTheCatalogueAndTheMenuActionsUnderRightsControl)
{
    // Only this test's shared right: the framework's own stand-ins add theirs at load.
    TnRuvPermissoes::LimparParaTestes();
    TnRuvPermissoes::Adicionar({L("dirCompartilhado"), 2, L("01 Cadastros"), L("Compartilhado")});
    {
        // Makes Modulo the owner of the hook set inside this block, which lets ClearModule(Modulo)
        // find it later.
        TnModuleScope scope(Modulo);
        // The hook is set for host 7 only; the model for 51 at the end of the test therefore gets
        // an empty list.
        FOnGerarPrincActionMods().Set(7, [](TnActionList &list, int) {
            // Called before the others are added, which puts dirCompartilhado at the head of the
            // list.
            TnRuvPermissoes::nRuvDoGerarPrincAction(list);
            const auto add = [&](const char *nome, int numero, const char *categoria, const char *caption) {
                TnAction *a = list.NovaAction();
                a->SetCategory(L(categoria));
                a->SetCaption(L(caption));
                a->SetName(L(nome));
                a->SetIndex(numero);
                a->SetTag(TnAction::TagDireito);
            };
            add("dirValorServVariavel", 1, "800 Outros", "Mostrar Valor Unitário e Valor Total no Serviço Variável");
            add("dirLctoFatur", 999, "03 Lançamento Faturamento", "Usuário pode Lançar Faturamento fora do Período");
            add("dirRecebimentoInclusao", 6, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Inclusão");
            add("dirRecebimentoLeitura", 5, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Leitura");
        });
    }
    TnMenuModel model(7);
    model.Construir();
    // Fills Direitos(), a list apart from Actions(). It doesn't need Construir first, as the model
    // for host 51 below shows.
    model.ConstruirDireitos();
    // The list keeps the catalogue's order: the shared rights first.
    EXPECT_EQ(meus(model.Direitos().Actions()),
              QStringList({L("dirCompartilhado"), L("dirValorServVariavel"), L("dirLctoFatur"),
                           L("dirRecebimentoInclusao"), L("dirRecebimentoLeitura")}));
    // This covers dirCompartilhado too, whose tag is set by nRuvDoGerarPrincAction and not by
    // `add`.
    for (TnAction *a : model.Direitos().Actions())
        EXPECT_EQ(a->Tag(), TnAction::TagDireito) << a->Name().toStdString();

    // Kept in a local object because the pointers Find returns below point into it.
    const TnMenuNo arvore = model.ArvoreDireitos();
    QStringList nossos;
    for (const QString &t : textos(arvore))
        if (QStringList({L("01 Cadastros"), L("02 Movimentos"), L("03 Lançamento Faturamento"), L("800 Outros")})
                .contains(t))
            nossos.append(t);
    EXPECT_EQ(nossos,
              QStringList({L("01 Cadastros"), L("02 Movimentos"), L("03 Lançamento Faturamento"), L("800 Outros")}));
    // Menu rights stand beside the catalogue's, whatever the connected user holds.
    EXPECT_EQ(meus(arvore.Find(L("02 Movimentos\\02 Faturamento"))->Acoes), QStringList({L("Contrato")}));
    // This branch is missing from Raiz() when nobody is signed in, but the rights tree has to list
    // it so that the right can be granted.
    EXPECT_EQ(meus(arvore.Find(L("02 Movimentos\\03 Financeiro"))->Acoes), QStringList({L("Receber")}));
    const TnMenuNo *mov = arvore.Find(L("02 Movimentos"));
    // Numbered levels come before those without a number at inner levels as well, not just at the
    // root.
    EXPECT_EQ(textos(*mov).indexOf(L("02 Faturamento")) < textos(*mov).indexOf(L("Área de Trabalho")), true);
    // Sorted by index, Leitura 5 before Inclusao 6, while the flat list above keeps them in the
    // order they were added.
    EXPECT_EQ(meus(arvore.Find(L("02 Movimentos\\Área de Trabalho\\Transação\\Recebimento"))->Acoes),
              QStringList({L("dirRecebimentoLeitura"), L("dirRecebimentoInclusao")}));
    EXPECT_EQ(meus(arvore.Find(L("01 Cadastros"))->Acoes), QStringList({L("dirCompartilhado")})); // no free actions

    TnMenuModel financeiro(51);
    financeiro.ConstruirDireitos();
    EXPECT_EQ(financeiro.Direitos().Count(), 0); // no catalogue for that host
}

TEST_F(MenuModelTest, MainFormRefreshRunsOnlyWhenAFormIsShown)
{
    // With no hook set the call does nothing and says so by returning false.
    EXPECT_FALSE(nConfigurarVisualMenu());
    int runs = 0;
    FOnConfigurarVisualMenu() = [&] { ++runs; };
    EXPECT_TRUE(nConfigurarVisualMenu());
    EXPECT_EQ(runs, 1);
    // The hook is global and refers to the local `runs`, so it is emptied before the test returns.
    FOnConfigurarVisualMenu() = nullptr;
}

// Rights of the connected user, through the real user store.
class DbMenuModelTest : public KalvoDbTest
{
  protected:
    enum : int { Comum = 201, Admin = 202 };
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it is checked here
        // before the database is used. FClasses then stays null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure())
            return;
        FClasses = std::make_unique<MenuClasses>();
        for (auto [code, login, admin] : {std::tuple{int(Comum), "comum", 0}, std::tuple{int(Admin), "admin", 1}})
            Nutildb::ExecutarSQLDireto(L("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, ADMINISTRADOR) "
                                         "values (?, ?, ?, 1, ?)"),
                                       {code, L(login).toUpper(), L(login), admin});
        // The connection outlives the test, so its user is saved before the switch and put back in
        // TearDown.
        FUsuarioAntes = Con().CodigoUsuario();
        FLoginAntes = Con().LoginUsuario();
        Con().SetUsuario(Admin, L("admin")); // who may grant the rights the cases need
    }
    void TearDown() override
    {
        // Null when SetUp stopped early; the saved user was never read then and must not be
        // written back. The classes and their open instances go before the base class takes the
        // database fixture down.
        if (FClasses) {
            Con().SetUsuario(FUsuarioAntes, FLoginAntes);
            FClasses.reset();
        }
        KalvoDbTest::TearDown();
    }
    // A pointer, unlike in MenuModelTest, because the classes are registered only once the base
    // SetUp has succeeded.
    std::unique_ptr<MenuClasses> FClasses;
    int FUsuarioAntes = 0;
    QString FLoginAntes;
};

TEST_F(DbMenuModelTest, ActionsUnderRightsControlFollowTheConnectedUsersRights)
{
    // A grant is made up of user, host and action name. It is given while Admin is connected, and
    // the test changes to Comum only afterwards.
    nDMDireitoUsuario().ConcederDireito(Comum, 7, L("actTMenuTesteContrato"));
    nDMDireitoUsuario().ConcederDireito(Comum, 51, L("actTMenuTesteReceber")); // another host's grant
    Con().SetUsuario(Comum, L("comum"));

    TnMenuModel model(7);
    model.Construir();
    TnAction *contrato = model.Action(L("actTMenuTesteContrato"));
    TnAction *receber = model.Action(L("actTMenuTesteReceber"));
    // Both actions exist whatever the rights are; a missing right only hides and disables them.
    ASSERT_TRUE(contrato && receber);
    EXPECT_TRUE(contrato->Visible() && contrato->Enabled());
    EXPECT_FALSE(receber->Visible() || receber->Enabled());
    // Entries without a right of their own need their module's right.
    EXPECT_EQ(meus(model.Raiz().Find(L("02 Movimentos\\02 Faturamento"))->Acoes), QStringList({L("Contrato")}));
    // Nota is a free action, but Comum doesn't hold the module's right yet.
    EXPECT_FALSE(nPodeExecutar(L("TMenuTesteNota")));
    EXPECT_FALSE(nPodeExecutar(L("TMenuTesteSo51"))) << "no action for this host";
    // Back to Admin just for the grant, then to Comum again, whose rights are the ones under test.
    Con().SetUsuario(Admin, L("admin"));
    nDMDireitoUsuario().ConcederDireito(Comum, 7, nDireitoModulo(L("framework")));
    Con().SetUsuario(Comum, L("comum"));
    // A new grant reaches the menu only through this call. The actions are kept and not rebuilt,
    // so `contrato` and `receber` remain usable below.
    model.AplicarDireitos();
    EXPECT_EQ(meus(model.Raiz().Find(L("02 Movimentos\\02 Faturamento"))->Acoes),
              QStringList({L("Periodo"), L("Nota"), L("Contrato")}));

    // Running it anyway (a stale menu, a shortcut) is refused and opens nothing.
    receber->SetEnabled(true);
    // Executar checks the right itself and doesn't rely on Enabled. A missing right throws,
    // whereas a disabled action just gives null.
    EXPECT_THROW(model.Executar(receber), EnException);
    EXPECT_TRUE(nInstancias(L("TMenuTesteReceber")).isEmpty());
    TnComponent *aberto = model.Executar(contrato);
    ASSERT_NE(aberto, nullptr);
    EXPECT_EQ(aberto->ClassName(), L("TMenuTesteContrato"));

    // The same rule for a class opened by name.
    struct Case {
        // The lower-case "tmenutestereceber" also checks that case is ignored: if the class
        // weren't found, the rule for classes without an action would apply and the module's right
        // would give true.
        const char *cls;
        bool pode;
    } cases[] = {
        {"TMenuTesteContrato", true}, {"tmenutestereceber", false}, {"TMenuTesteNota", true}, // free action
        {"TMenuTesteSo51", true}, // no action here: the module's right
        {"TNaoRegistrada", true},
    };
    for (const Case &c : cases) {
        // The two functions must agree for each class: one answers with a bool, the other throws
        // on a refusal.
        EXPECT_EQ(nPodeExecutar(L(c.cls)), c.pode) << c.cls;
        if (c.pode)
            EXPECT_NO_THROW(nVerificarPodeExecutar(L(c.cls))) << c.cls;
        else
            EXPECT_THROW(nVerificarPodeExecutar(L(c.cls)), EnException) << c.cls;
    }

    // An action under rights control that names no right is refused, whoever asks.
    for (const int usuario : {int(Comum), int(Admin)}) {
        // The loop includes Admin because an administrator otherwise passes without any grant.
        Con().SetUsuario(usuario, QString());
        for (const char *nome : {"", "  "}) {
            TnAction semNome;
            semNome.SetName(L(nome));
            // Comum may run this class, so a check that fell back on the class name would wrongly
            // let the action through.
            semNome.SetNomeClasse(L("TMenuTesteContrato"));
            EXPECT_FALSE(nTemDireitoAction(semNome)) << usuario << " \"" << nome << "\"";
        }
    }

    // Another user signs in: the rights are applied again.
    Con().SetUsuario(Admin, L("admin"));
    model.AplicarDireitos();
    // Admin was never granted Receber; the administrator flag is enough.
    EXPECT_TRUE(receber->Visible() && receber->Enabled());
    // The branch was dropped while it had nothing to show and is back now that Receber is visible.
    EXPECT_NE(model.Raiz().Find(L("02 Movimentos\\03 Financeiro")), nullptr);
    EXPECT_TRUE(nPodeExecutar(L("TMenuTesteReceber")));
}

} // namespace
