// A day's work in the program's windows at 1024x768: rights that hold in the toolbar and say why, record forms
// inside the screen, a list that hands its row back, the program that asks before dropping a record being typed,
// and Qt's own dialogs in Portuguese.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/ui/QtDialogs.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoJanelasDoDiaTest : public KalvoCaminhoJanelasTest<TKalvoSMenu>, protected DadosCaminho
{
  protected:
    QToolButton *BotaoMain(const QString &texto) const
    {
        for (QToolButton *b : menu->BotoesMain())
            if (b->text() == texto)
                return b;
        return nullptr;
    }
    // Shown in the toolbar (a widget's own visibility follows its toolbar action).
    bool NaBarra(QToolButton *b) const
    {
        for (QAction *a : menu->ToolBar()->actions())
            if (menu->ToolBar()->widgetForAction(a) == b)
                return a->isVisible();
        return false;
    }
};

// A clerk given only Cadastros > Pessoas: the form opens with its address page, the toolbar shows only what the
// clerk may open, and a denied class says why.
TEST_F(DbCaminhoJanelasDoDiaTest, ARightToOneWindowBringsWhatItNeedsAndTheToolbarFollowsTheRights)
{
    Con().SetUsuario(5, S("ana"));
    UsuarioComDireitos({S("actTnMobDMPESSOA")});
    Escriturario clerk(AbrirMenu());

    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(pessoas) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_FALSE(Dialogs().Textos().join(u'|').contains(S("sem direito")))
        << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_FALSE(pessoas->PageControls().isEmpty());
    EXPECT_TRUE(pessoas->Detalhe(0)) << "a página de endereços";
    pessoas->close();

    QToolButton *contas = BotaoMain(S("Contas"));
    ASSERT_TRUE(contas);
    EXPECT_FALSE(NaBarra(contas));
    QToolButton *pessoa = nullptr;
    for (QToolButton *b : menu->BotoesMain())
        if (b->objectName().compare(S("ToolBtnTnMobDMPESSOA"), Qt::CaseInsensitive) == 0)
            pessoa = b;
    ASSERT_TRUE(pessoa);
    EXPECT_TRUE(NaBarra(pessoa));
    menu->AbrirClasse(S("TKalvoDMCaixaConta"));
    ASSERT_FALSE(Dialogs().Textos().isEmpty());
    EXPECT_TRUE(Dialogs().Textos().last().startsWith(S("Usuário sem direito de acesso a \"Contas Caixa\"")))
        << Dialogs().Textos().last().toStdString();
}

// Record forms fit the screen; a list opened from a form hands its row back with Enter, Esc closes another;
// "Janelas" brings a window forward; closing the program asks about a record being typed.
TEST_F(DbCaminhoJanelasDoDiaTest, FormsFitTheScreenListsHandTheRowBackAndTheProgramAsksBeforeDroppingARecord)
{
    EntrarComoPrimeiroAdministrador(S("maria"), S("uma-senha-boa"));
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO) values (1, 'Banco do Brasil', 1), "
        "(2, 'Caixa do escritório', null), (3, 'Sicredi', 85)");
    Escriturario clerk(AbrirMenu());

    auto *contas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")}));
    ASSERT_TRUE(contas);
    EXPECT_LE(contas->y() + contas->height(), 728);
    EXPECT_LE(contas->x() + contas->width(), 1016);

    // The list: found by typing, Enter shows the row in the form and closes the list.
    const QWidgetList antes = QApplication::topLevelWidgets();
    QTest::mouseClick(contas->Botao(S("Consulta")), Qt::LeftButton);
    auto *lista = qobject_cast<TnFrmGrid *>(Escriturario::NovaJanela(antes));
    ASSERT_TRUE(lista);
    QApplication::setActiveWindow(lista);
    ASSERT_TRUE(lista->Pesquisa());
    lista->Pesquisa()->setFocus();
    Escriturario::Teclar(lista->Pesquisa(), S("Sicr"));
    QTest::keyClick(lista->Pesquisa(), Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(qobject_cast<QLineEdit *>(contas->Editor(S("DESCRCAIXACONTA"))->Editor())->text(), S("Sicredi"));
    // Its bank by the three digits it is known by.
    EXPECT_EQ(qobject_cast<QLineEdit *>(contas->Editor(S("CODIGOBANCO"))->Editor())->text(), S("085"));
    int formularios = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        formularios += qobject_cast<TnFrmCadastro *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(formularios, 1) << "Enter não abre um segundo formulário";

    // Esc closes a list of its own.
    const QWidgetList antes2 = QApplication::topLevelWidgets();
    QTest::mouseClick(contas->Botao(S("Consulta")), Qt::LeftButton);
    lista = qobject_cast<TnFrmGrid *>(Escriturario::NovaJanela(antes2));
    ASSERT_TRUE(lista);
    QApplication::setActiveWindow(lista);
    lista->Tabela()->setFocus();
    QTest::keyClick(lista->Tabela(), Qt::Key_Escape);
    EXPECT_FALSE(lista->isVisible());

    // Menu titles read as captions: no leading dash.
    QStringList cadastros;
    for (QAction *a : menu->MenuPrincipal(S("Cadastros"))->actions())
        cadastros << a->text().remove(u'&');
    EXPECT_TRUE(cadastros.contains(S("Contas / Centro de Custos"))) << cadastros.join(S(" | ")).toStdString();

    // "Janelas" lists the form.
    QMenu *janelas = menu->MenuPrincipal(S("Janelas"));
    ASSERT_TRUE(janelas);
    emit janelas->aboutToShow();
    QStringList titulos;
    for (QAction *a : janelas->actions())
        titulos << a->text();
    EXPECT_TRUE(titulos.contains(S("&1 Contas Caixa"))) << titulos.join(S(" | ")).toStdString();

    // A new account typed and not saved: closing the program asks; "Não" keeps both windows.
    ASSERT_TRUE(contas->Incluir());
    Escriturario::Digitar(*contas, "DESCRCAIXACONTA", S("Nova conta"));
    Dialogs().Responder(S("Não"));
    EXPECT_FALSE(menu->close());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(contas->isVisible());
    EXPECT_TRUE(Dialogs().Textos().last().contains(S("não gravadas"))) << Dialogs().Textos().last().toStdString();
    QApplication::processEvents();
    contas->grab().save(QStringLiteral("/tmp/h39-contas.png"));
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(contas->close());
}

// The office selection refuses an office that does not exist and, in the next session, proposes the last one.
TEST_F(DbCaminhoJanelasDoDiaTest, TheOfficeSelectionRefusesAMissingOfficeAndRemembersTheLastOne)
{
    EntrarComoPrimeiroAdministrador(S("maria"), S("uma-senha-boa"));
    EscritorioCentral();
    AbrirMenu();
    QString recusa;
    Escriturario::QuandoModal<TnFrmSelecao>([&recusa](TnFrmSelecao &d) {
        TnFrmSelecao *dlg = &d;
        QLineEdit *escritorio = dlg->Editor(S("CodigoEscrit"));
        ASSERT_TRUE(escritorio);
        Escriturario::Teclar(escritorio, S("9"));
        EXPECT_FALSE(dlg->Confirmar());
        recusa = dlg->MensagemRecusa();
        escritorio->clear();
        Escriturario::Teclar(escritorio, S("1"));
        EXPECT_TRUE(dlg->Confirmar()) << dlg->MensagemRecusa().toStdString();
    });
    menu->ToolBtnnDMSelecao()->click();
    EXPECT_EQ(recusa, S("Escritório 9 não cadastrado (Cadastros > Empresas > Escritórios)."));

    // The next session starts with nothing chosen: the dialog proposes office 1.
    menu.reset();
    nLiberarSelecao();
    AbrirMenu();
    QString proposto;
    Escriturario::QuandoModal<TnFrmSelecao>([&proposto](TnFrmSelecao &d) {
        TnFrmSelecao *dlg = &d;
        proposto = dlg->Editor(S("CodigoEscrit"))->text();
        dlg->Confirmar();
    });
    menu->ToolBtnnDMSelecao()->click();
    EXPECT_EQ(proposto, S("1"));
}

// In a detail grid, a value picked from a cell's list with the mouse is saved by the bar's Gravar (a button that
// takes no focus), and so is a change to a row already stored.
TEST_F(DbCaminhoJanelasDoDiaTest, AValuePickedInAGridListAndAnEditedStoredRowAreSaved)
{
    EntrarComoPrimeiroAdministrador(S("maria"), S("uma-senha-boa"));
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (1, 'Padaria', 1)");
    Sql("insert into ENDERECO (CODIGOENDERECO, SIGLAESTADO, CEP) values (1, 'SP', '01001000')");
    Escriturario clerk(AbrirMenu());
    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(pessoas);
    TnFrmGrid *enderecos = pessoas->Detalhe(0);
    ASSERT_TRUE(enderecos);
    QApplication::setActiveWindow(pessoas);
    const auto escolher = [enderecos](int linha, const QString &caption) {
        TnModeloDataSet *m = enderecos->Modelo();
        const QModelIndex celula = m->index(linha, m->ColunaDoCampo(S("PADRAO")));
        enderecos->Tabela()->setCurrentIndex(celula);
        enderecos->Tabela()->edit(celula);
        auto *lista = enderecos->Tabela()->findChild<QComboBox *>();
        ASSERT_TRUE(lista) << "a lista da célula";
        const int i = lista->findText(caption);
        ASSERT_GE(i, 0);
        lista->setCurrentIndex(i);
        emit lista->activated(i); // the mouse's pick
        QTest::mouseClick(enderecos->Botao(S("Gravar")), Qt::LeftButton);
    };
    enderecos->Incluir();
    TnModeloDataSet *m = enderecos->Modelo();
    ASSERT_TRUE(m->setData(m->index(m->rowCount() - 1, m->ColunaDoCampo(S("CODIGOENDERECO"))), S("1")));
    escolher(m->rowCount() - 1, S("Sim"));
    const auto padrao = [] {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S("select PADRAO from PESSOAENDERECO"));
        r->First();
        return r->Eof() ? QString() : r->Fields(0)->AsString();
    };
    EXPECT_EQ(padrao(), S("1")) << Dialogs().Textos().join(S(" | ")).toStdString();
    // The stored row changed: Gravar is there to save it. (The clerk first leaves the cell.)
    enderecos->Tabela()->setCurrentIndex(m->index(0, m->ColunaDoCampo(S("NRENDERECO"))));
    enderecos->Tabela()->setFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex celula = m->index(0, m->ColunaDoCampo(S("PADRAO")));
    enderecos->Tabela()->setCurrentIndex(celula);
    enderecos->Tabela()->edit(celula);
    auto *lista = enderecos->Tabela()->findChild<QComboBox *>();
    ASSERT_TRUE(lista);
    lista->setCurrentIndex(lista->findText(S("Não")));
    emit lista->activated(lista->currentIndex());
    EXPECT_TRUE(enderecos->Botao(S("Gravar"))->isEnabled());
    QTest::mouseClick(enderecos->Botao(S("Gravar")), Qt::LeftButton);
    EXPECT_EQ(padrao(), S("0")) << Dialogs().Textos().join(S(" | ")).toStdString();

    // Tab from cell to cell passes over the read-only ones (the address's CEP beside its code).
    enderecos->Incluir();
    const int nova = m->rowCount() - 1;
    QModelIndex cursor = m->index(nova, m->ColunaDoCampo(S("CODIGOENDERECO")));
    enderecos->Tabela()->setCurrentIndex(cursor);
    enderecos->Tabela()->edit(cursor);
    QStringList visitadas;
    for (int i = 0; i < 3; ++i) {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key_Tab);
        QApplication::processEvents();
        cursor = enderecos->Tabela()->currentIndex();
        visitadas << m->headerData(cursor.column(), Qt::Horizontal).toString();
        EXPECT_TRUE(m->flags(cursor) & Qt::ItemIsEditable) << visitadas.join(S(" > ")).toStdString();
    }
}

// A client's cash account is shown with its name beside its code.
TEST_F(DbCaminhoJanelasDoDiaTest, TheClientsCashAccountShowsItsName)
{
    EntrarComoPrimeiroAdministrador(S("maria"), S("uma-senha-boa"));
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
    Cliente(100, "Padaria");
    Escriturario clerk(AbrirMenu());
    auto *clientes = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Clientes")}));
    ASSERT_TRUE(clientes);
    TnEditorCampo *conta = clientes->Editor(S("CODIGOCAIXACONTA"));
    ASSERT_TRUE(conta && conta->Resultado());
    EXPECT_EQ(conta->Resultado()->text(), S("Banco do Brasil"));

    // The client's last field, below the fold of a 1024x768 screen, comes into sight when it takes the focus.
    QApplication::setActiveWindow(clientes);
    QApplication::processEvents();
    const QList<TnEditorCampo *> campos = clientes->findChildren<TnEditorCampo *>();
    ASSERT_FALSE(campos.isEmpty());
    QWidget *ultimo = nullptr;
    for (TnEditorCampo *c : campos)
        if (c->isVisibleTo(clientes) && c->Editor()->isEnabled() && c->Editor()->focusPolicy() != Qt::NoFocus)
            ultimo = c->Editor();
    ASSERT_TRUE(ultimo);
    QWidget *rolagem = ultimo->parentWidget();
    while (rolagem && !qobject_cast<QScrollArea *>(rolagem))
        rolagem = rolagem->parentWidget();
    ASSERT_TRUE(rolagem);
    QWidget *vista = static_cast<QScrollArea *>(rolagem)->viewport();
    const auto visivel = [&] {
        return vista->rect().contains(QRect(ultimo->mapTo(vista, QPoint(0, 0)), ultimo->size()));
    };
    ASSERT_FALSE(visivel()) << "o formulário cabe inteiro: o teste não vê a rolagem";
    ultimo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(visivel());
}

// Qt's own dialogs and buttons speak Portuguese once the program loads Qt's translations.
TEST_F(DbCaminhoJanelasDoDiaTest, QtsOwnButtonsAndDialogsAreInPortuguese)
{
    ASSERT_TRUE(nCarregarTraducoesQt()) << "qt6-translations-l10n (scripts/install-deps.sh)";
    QDialogButtonBox caixa(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text().remove(u'&'), S("Cancelar"));
    EXPECT_EQ(caixa.button(QDialogButtonBox::Save)->text().remove(u'&'), S("Salvar"));
    EXPECT_EQ(caixa.button(QDialogButtonBox::Open)->text().remove(u'&'), S("Abrir"));
}

} // namespace

namespace
{

class DbCaminhoConsultasTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (2, 'Filial "
            "Campinas', 1, 1)");
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
        Cliente(100, "Padaria");
    }
};

// A code taken from a list shows its name beside it in a grid: the person's address by its street, the contract's
// ISS exception by its description; the name column takes no typing and Tab passes over it.
TEST_F(DbCaminhoConsultasTest, GridsShowTheNamesOfTheCodesTheyHold)
{
    Sql("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (7, 'Rua das Flores')");
    Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, SIGLAESTADO, CEP) values (1, 7, 'SP', '01001000')");
    Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (100, 1, 1, 12)");
    Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
        "DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (1, 100, '0', '0', '0', '0', '0', '0', 10, 0, 0)");
    Sql("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
        "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO) values (5, 'Retido na fonte', 'SP', 100, 1, 0, 2, '2')");
    Sql("insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 5)");
    Escriturario clerk(AbrirMenu());

    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(pessoas);
    TnFrmGrid *enderecos = Escriturario::Pagina(*pessoas, "TnMobDMPessoaEndereco");
    ASSERT_TRUE(enderecos);
    EXPECT_EQ(Escriturario::Coluna(*enderecos, S("Logradouro")), QStringList{S("Rua das Flores")});
    const TnModeloDataSet *m = enderecos->Modelo();
    const int nome = m->ColunaDoCampo(S("CODIGOENDERECO")) + 1;
    EXPECT_EQ(m->headerData(nome, Qt::Horizontal).toString(), S("Logradouro"));
    EXPECT_FALSE(m->flags(m->index(0, nome)) & Qt::ItemIsEditable);
    QApplication::processEvents();
    pessoas->grab().save(QStringLiteral("/tmp/h39-pessoas.png"));
    pessoas->close();

    auto *contratos =
        qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Contratos Clientes")}));
    ASSERT_TRUE(contratos);
    TnFrmGrid *excecoes = Escriturario::Pagina(*contratos, "TKalvoDMServicoContratoExcecaoISS");
    ASSERT_TRUE(excecoes);
    EXPECT_EQ(Escriturario::Coluna(*excecoes, S("Descrição Exceção ISS")), QStringList{S("Retido na fonte")});
    QApplication::processEvents();
    contratos->grab().save(QStringLiteral("/tmp/h39-contratos.png"));
}

// A lookup's "Cadastro": the account added there is in the list when the clerk comes back, and chosen with Enter.
TEST_F(DbCaminhoConsultasTest, ALookupReadsItsRowsAgainAfterItsRegisterAddsOne)
{
    Escriturario clerk(AbrirMenu());
    auto *clientes = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Clientes")}));
    ASSERT_TRUE(clientes);
    ASSERT_TRUE(clientes->Alterar());

    int antes = -1, depois = -1;
    QString atual;
    TnEditorCampo *conta = clientes->Editor(S("CODIGOCAIXACONTA"));
    ASSERT_TRUE(conta);
    Escriturario::AbrirLista(*clientes, *conta, [&](QDialog &d) {
        QDialog *dlg = &d;
        auto *lista = dlg->findChild<TnFrmGrid *>();
        if (!lista) {
            dlg->reject();
            return;
        }
        antes = lista->Modelo()->rowCount();
        const QWidgetList abertas = QApplication::topLevelWidgets();
        QTest::mouseClick(lista->Botao(S("Cadastro")), Qt::LeftButton);
        auto *cadastro = qobject_cast<TnFrmCadastro *>(Escriturario::NovaJanela(abertas));
        if (!cadastro) {
            ADD_FAILURE() << "o cadastro não abriu";
            dlg->reject();
            return;
        }
        cadastro->Incluir();
        Escriturario::Digitar(*cadastro, "DESCRCAIXACONTA", S("Caixa novo"));
        EXPECT_TRUE(Escriturario::Gravar(*cadastro)) << cadastro->TextoStatus().toStdString();
        cadastro->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        depois = lista->Modelo()->rowCount();
        const QModelIndex i = lista->Tabela()->currentIndex();
        atual = lista->Modelo()->data(lista->Modelo()->index(i.row(), 1)).toString();
        lista->Tabela()->setFocus();
        QTest::keyClick(lista->Tabela(), Qt::Key_Return);
    });
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 2);
    EXPECT_EQ(atual, S("Caixa novo"));
    EXPECT_EQ(conta->Resultado()->text(), S("Caixa novo"));
}

// The office selection: F2 lists the offices, the one chosen goes into the field and its name shows beside it.
TEST_F(DbCaminhoConsultasTest, TheOfficeSelectionOffersTheOfficesListAndNamesTheOfficeChosen)
{
    Escriturario clerk(AbrirMenu());
    QString codigo, nome, semOffice;
    Escriturario::QuandoModal<TnFrmSelecao>([&](TnFrmSelecao &d) {
        TnFrmSelecao *dlg = &d;
        QLineEdit *escritorio = dlg->Editor(S("CodigoEscrit"));
        ASSERT_TRUE(escritorio && dlg->NomeEscritorio());
        escritorio->clear();
        Escriturario::Teclar(escritorio, S("9"));
        semOffice = dlg->NomeEscritorio()->text();
        clerk.Escolher(escritorio, S("Filial"));
        codigo = escritorio->text();
        nome = dlg->NomeEscritorio()->text();
        dlg->grab().save(QStringLiteral("/tmp/h39-selecao.png"));
        EXPECT_TRUE(dlg->Confirmar()) << dlg->MensagemRecusa().toStdString();
    });
    menu->ToolBtnnDMSelecao()->click();
    EXPECT_EQ(semOffice, S("(não cadastrado)"));
    EXPECT_EQ(codigo, S("2"));
    EXPECT_EQ(nome, S("Filial Campinas"));
}

// A window keeps the size the clerk left it at, for the next time it opens.
TEST_F(DbCaminhoConsultasTest, AWindowOpensAtTheSizeItWasLeftAt)
{
    Escriturario clerk(AbrirMenu());
    QWidget *contas = clerk.Abrir({S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")});
    ASSERT_TRUE(contas);
    // (Narrower than its buttons need the form does not get: it is left wider and lower.)
    const QSize proposto = contas->size();
    const QSize deixado(qMin(proposto.width() + 40, 1000), proposto.height() - 80);
    contas->resize(deixado);
    contas->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    contas = clerk.Abrir({S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")});
    ASSERT_TRUE(contas);
    EXPECT_EQ(contas->size(), deixado);
}

// The tax register's Grupo is chosen from the groups the billing checks the codes against; one stored before
// outside them still shows.
TEST_F(DbCaminhoConsultasTest, TheTaxGroupIsAList)
{
    Sql("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values (1, 0, 'ISS', "
        "'3.01'), (2, 0, 'ISS antigo', '3.01.02')");
    Escriturario clerk(AbrirMenu());
    auto *impostos = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Fiscal"), S("Impostos")}));
    ASSERT_TRUE(impostos);
    auto *grupo = qobject_cast<QComboBox *>(impostos->Editor(S("CODIGOGRUPOIMPOSTO"))->Editor());
    ASSERT_TRUE(grupo) << "o Grupo é uma lista";
    EXPECT_EQ(grupo->currentText(), S("3.01 - ISS"));
    for (const char *g : {"1.02 - IRRF", "4.02 - INSS"})
        EXPECT_GE(grupo->findText(S(g)), 0) << g;
    ASSERT_TRUE(impostos->Proximo());
    EXPECT_EQ(grupo->currentText(), S("3.01.02"));
    impostos->grab().save(QStringLiteral("/tmp/h39-impostos.png"));
}

// The work area's payments: one row of Executar and Fechar (the editor's), the desk's own hidden; its Fechar
// closes the desk.
TEST_F(DbCaminhoConsultasTest, ThePaymentEditorInTheWorkAreaHasOneRowOfActions)
{
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR) values (1, ?)", {QDate(2026, 1, 1)});
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *area =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
    ASSERT_TRUE(area);
    const auto visiveis = [area](const QString &caption) {
        int n = 0;
        for (QPushButton *b : area->findChildren<QPushButton *>())
            n += b->isVisibleTo(area) && b->text().remove(u'&') == caption ? 1 : 0;
        return n;
    };
    // Before a page opens, the desk can be closed by its own Fechar; it has nothing to run.
    EXPECT_EQ(visiveis(S("Executar")), 0);
    EXPECT_EQ(visiveis(S("Fechar")), 1);
    // (The edition of the installation shows either the payments or the transaction button: the same editor.)
    QPushButton *pagamentos = area->BotaoProcesso(S("btnExPagamento"));
    if (!pagamentos || !pagamentos->isVisibleTo(area))
        pagamentos = area->BotaoProcesso(S("btnExTransacao"));
    ASSERT_TRUE(pagamentos);
    QTest::mouseClick(pagamentos, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(visiveis(S("Executar")), 1) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(visiveis(S("Fechar")), 1);
    EXPECT_LE(area->y() + area->height(), 728);
    area->grab().save(QStringLiteral("/tmp/h39-pagamentos.png"));
    QPushButton *fechar = nullptr;
    for (QPushButton *b : area->findChildren<QPushButton *>())
        if (b->isVisibleTo(area) && b->text() == S("Fechar"))
            fechar = b;
    ASSERT_TRUE(fechar);
    QTest::mouseClick(fechar, Qt::LeftButton);
    EXPECT_FALSE(area->isVisible());
}

// "Opções do Sistema" opens as a modal record form and stays until the clerk closes it (it used to vanish at once).
TEST_F(DbCaminhoConsultasTest, TheSystemOptionsStayOpenUntilClosed)
{
    Escriturario clerk(AbrirMenu());
    QString titulo;
    bool visivel = false;
    Escriturario::QuandoModal<TnFrmCadastro>([&](TnFrmCadastro &frm) {
        titulo = frm.windowTitle();
        visivel = frm.isVisible();
        QApplication::processEvents();
        frm.grab().save(QStringLiteral("/tmp/h39-opcoes.png"));
        frm.close();
    });
    clerk.Abrir({S("Cadastros"), S("Configurações"), S("Opções do Sistema")});
    EXPECT_TRUE(visivel);
    EXPECT_EQ(titulo, S("Opções do Sistema"));
}

// The NFS-e system's set-up: the office's system proposes its keys in "Configurações", one per line, in a box wide
// and tall enough to read them whole at 1024x768, its caption beside its top line and its hint under it.
TEST_F(DbCaminhoConsultasTest, TheNfseSettingsBoxShowsItsKeysWhole)
{
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (1, 2)");
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *cfg =
        qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("NFSe"), S("Configuração de Sistema NFSe")}));
    ASSERT_TRUE(cfg) << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_TRUE(cfg->Incluir());
    QApplication::processEvents();
    auto *caixa = qobject_cast<QPlainTextEdit *>(cfg->Editor(S("CONFIGURACOES"))->Editor());
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->toPlainText().split(u'\n').size(), 4) << caixa->toPlainText().toStdString();
    const int topoCaixa = caixa->mapTo(cfg, QPoint(0, 0)).y();
    const int topoRotulo = cfg->Rotulo(S("CONFIGURACOES"))->mapTo(cfg, QPoint(0, 0)).y();
    EXPECT_LE(std::abs(topoCaixa - topoRotulo), 8) << "a caixa ao lado do seu rótulo";
    // Its four keys fit without scrolling, and the next field follows it closely.
    EXPECT_FALSE(caixa->verticalScrollBar()->isVisible());
    const int depois = cfg->Rotulo(S("CERTCONTEUDO"))->mapTo(cfg, QPoint(0, 0)).y();
    EXPECT_LE(depois - (topoCaixa + caixa->height()), 60);
    EXPECT_LE(cfg->y() + cfg->height(), 728);

    // By keyboard: a key added on a line of its own, Tab on to the next field, F10 stores it.
    Escriturario::Digitar(*cfg, "CODIGOCFGNFSE", S("1"));
    Escriturario::Digitar(*cfg, "DESCRICAO", S("Betha produção"));
    caixa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(caixa, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Return);
    Escriturario::Teclar(caixa, S("Timeout=30"));
    QTest::keyClick(caixa, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), caixa) << "Tab sai da caixa";
    EXPECT_FALSE(caixa->toPlainText().contains(u'\t'));
    ASSERT_TRUE(Escriturario::Gravar(*cfg)) << Dialogs().Textos().join(S(" | ")).toStdString();
    const QStringList linhas = nDMSQLDataSet::PegarValorCampo(S("CFGNFSE"), S("CONFIGURACOES"), S("CODIGOCFGNFSE = 1"))
                                   .toString()
                                   .remove(u'\r')
                                   .split(u'\n');
    ASSERT_EQ(linhas.size(), 5) << linhas.join(u'|').toStdString();
    EXPECT_EQ(linhas.first(), S("EnvioLote=<urlEnvioLote>"));
    EXPECT_EQ(linhas.last(), S("Timeout=30"));

    // Emptied, the box says how it is written.
    caixa->clear();
    EXPECT_EQ(caixa->placeholderText(), S("Uma chave por linha, no formato Chave=Valor"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        cfg->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/cfgnfse.png"));
}

// A process's code from a register comes from its list, as in the record forms: F2 in the boleto's Conta Caixa
// finds the account by its name and leaves its code; a file to write is chosen with the button beside it.
TEST_F(DbCaminhoConsultasTest, AProcessTakesACodeFromItsList)
{
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (2, 'Sicredi')");
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *boletos = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse("TKalvoDPGerarBoletoGrafico"));
    ASSERT_TRUE(boletos) << Dialogs().Textos().join(S(" | ")).toStdString();
    auto *conta = boletos->findChild<QLineEdit *>(S("pCodigoCaixaConta"));
    ASSERT_TRUE(conta);
    EXPECT_TRUE(boletos->findChild<QToolButton *>(S("pCodigoCaixaConta_Consultar")));
    clerk.Escolher(conta, S("Sicr"));
    EXPECT_EQ(conta->text(), S("2"));
    TnpqParamItem *item = boletos->Processo()->npqPowerParam().ParamUnCheck(S("pCodigoCaixaConta"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetAsIntegerDef(0), 2);

    // The invoice's PDF is chosen where it is saved, as the other reports' files are.
    auto *impressao = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse("TKalvoDPImprimirNotaFiscal"));
    ASSERT_TRUE(impressao);
    EXPECT_TRUE(impressao->findChild<QToolButton *>(S("pArquivo_Escolher")));
}

} // namespace
