// Setting up an office by keyboard at 1024x768, through the windows only: the financial receivables and the
// negotiation found in the menus, the edition chosen in its own window, the office's NFS-e system found by its city,
// the histories of the configurations named and checked as they are typed, and a bank statement reconciled.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/Settings.h"
#include "framework/finance/FprDireitos.h"
#include "framework/ui/GradeProcesso.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoImplantacaoTest : public DbCaminhoTest
{
  protected:
    void TearDown() override
    {
        // The edition is the installation's: the next walk starts from the one a new installation has.
        TnSettings::Instance().SetValue(S("financeiro/produto"), QVariant());
        DbCaminhoTest::TearDown();
    }
    static QString TextoDe(QWidget *w)
    {
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            return p->toPlainText();
        if (auto *t = qobject_cast<QTextEdit *>(w))
            return t->toPlainText();
        if (auto *l = qobject_cast<QLineEdit *>(w))
            return l->text();
        return QString();
    }
};

// A new installation's menus reach the financial module's own receivables, the negotiation and its query; the
// edition is chosen in "Edição do Financeiro", which says what each one offers, and the menus follow at once.
TEST_F(DbCaminhoImplantacaoTest, ReceivablesAndNegotiationAreInTheMenusAndTheEditionIsChosenInItsWindow)
{
    ASSERT_EQ(PegarProduto(), 0);
    // The office's person: the status bar keeps the office chosen when the menus are built again.
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (1, 'Central', 1)");
    TKalvoSMenu &m = AbrirMenuDoMes();
    Escriturario clerk(m);
    struct Entrada {
        QStringList menu;
        bool cadastro; // a record form, else a process window
    };
    const Entrada entradas[] = {
        {{S("Movimentos"), S("Financeiro"), S("Contas a Receber do Financeiro")}, true},
        {{S("Movimentos"), S("Financeiro"), S("Negociação")}, false},
        {{S("Consultas"), S("Consulta Negociações")}, false},
    };
    for (const Entrada &e : entradas) {
        SCOPED_TRACE(e.menu.join(S(" > ")).toStdString());
        QWidget *w = clerk.Abrir(e.menu);
        ASSERT_TRUE(w);
        if (e.cadastro)
            EXPECT_TRUE(qobject_cast<TnFrmCadastro *>(w)) << w->metaObject()->className();
        else
            EXPECT_TRUE(qobject_cast<TnFrmPowerParam *>(w)) << w->metaObject()->className();
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), 1024);
        EXPECT_LE(w->frameGeometry().height(), 768);
        w->close();
    }

    QString oferece;
    bool tamanhoOk = false;
    Escriturario::QuandoModal<TnFrmPowerParam>([&](TnFrmPowerParam &dlg) {
        oferece = TextoDe(dlg.Editor(S("pEdicoes")));
        tamanhoOk = dlg.frameGeometry().width() <= 1024 && dlg.frameGeometry().height() <= 768;
        auto *edicao = qobject_cast<QComboBox *>(dlg.Editor(S("pProduto")));
        EXPECT_TRUE(edicao && edicao->currentText() == S("Edição 0 - Básica")) << "abre na edição em uso";
        Escriturario::Parametro(dlg, "pProduto", S("Edição 2 - Empresas"));
        Escriturario::Executar(dlg);
        dlg.accept();
    });
    clerk.Abrir({S("Configurações"), S("Edição do Financeiro")});
    QTest::qWait(50);
    EXPECT_TRUE(tamanhoOk);
    for (const char *t : {"Edição 0 - Básica: ", "Edição 1 - Financeiro: ", "Edição 2 - Empresas: ", "Edição 3 - Kzr: ",
                          "Negociação", "plano de contas"})
        EXPECT_TRUE(oferece.contains(S(t))) << t << "\n" << oferece.toStdString();
    EXPECT_EQ(PegarProduto(), 2);
    EXPECT_EQ(TnSettings::Instance().Value(S("financeiro/produto")).toString(), S("2"));

    // The menus were built again for the new edition: the company configuration takes its name.
    QWidget *gerais = clerk.Abrir({S("Configurações"), S("Gerais da Empresa")});
    ASSERT_TRUE(gerais);
    gerais->close();
}

// A new office configuration proposes the system of the office's city; typing a city into "Sistema NFSe", with or
// without its accents and capitals, takes the system that serves it; Tab with the list of matches open takes the
// entry highlighted and goes on to the next field; a text that names no system leaves the choice as it was.
TEST_F(DbCaminhoImplantacaoTest, TheOfficesCityProposesItsSystemAndACityTypedFindsIt)
{
    Sql("update MUNICIPIO set NOMEMUNIC = 'Campinas' where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    ASSERT_EQ(Valor("select NOMEMUNIC from MUNICIPIO where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100").toString(),
              S("Campinas"));
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *cfg = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Configurações"), S("Configuração Escritório")}));
    ASSERT_TRUE(cfg);
    struct Caso {
        const char *digitado; // nothing: the proposal as the office is typed
        int baixo;            // Down presses in the list of matches before Tab
        const char *escolhido;
        int valor;
    };
    const Caso casos[] = {
        {"", 0, "7 - DSF - Campinas SP", 7},
        {"Cidade sem sistema", 0, "7 - DSF - Campinas SP", 7},
        {"São Paulo", 0, "21 - SP0563 - São Paulo SP", 21},
        {"Sao Paulo", 0, "21 - SP0563 - São Paulo SP", 21},
        {"sao jose dos pinhais", 0, "74 - PR0350 - São José dos Pinhais PR", 74},
        {"joinville", 0, "11 - SC0137 - Joinville SC", 11},
        {"GOIANIA", 0, "56 - GO0095 - Goiânia GO", 56},
        // Two systems serve Caxias do Sul: typed alone it takes neither, the one highlighted is taken.
        {"caxias", 0, "7 - DSF - Campinas SP", 7},
        {"caxias", 1, "69 - RS0096 - Caxias do Sul RS", 69},
        {"caxias", 2, "98 - RS0096 - Caxias do Sul RS", 98},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + " baixo " + std::to_string(c.baixo));
        ASSERT_TRUE(cfg->Incluir()) << cfg->TextoStatus().toStdString();
        Escriturario::Digitar(*cfg, "CODIGOESCRIT", S("1"));
        TnEditorCampo *sistema = cfg->Editor(S("SISTEMANFSE"));
        ASSERT_TRUE(sistema);
        auto *lista = qobject_cast<QComboBox *>(sistema->Editor());
        ASSERT_TRUE(lista && lista->lineEdit());
        EXPECT_EQ(lista->findText(S("sem leiaute"), Qt::MatchContains), -1);
        if (*c.digitado) {
            QApplication::setActiveWindow(cfg);
            QLineEdit *linha = lista->lineEdit();
            linha->setFocus(Qt::TabFocusReason);
            linha->selectAll();
            QTest::keyClick(linha, Qt::Key_Backspace);
            Escriturario::Teclar(linha, S(c.digitado));
            QApplication::processEvents();
            // The keys go where the keyboard is: the list of matches while it shows, else the field.
            QWidget *popup = lista->completer() ? lista->completer()->popup() : nullptr;
            const auto alvo = [] {
                QWidget *aberto = QApplication::activePopupWidget();
                return aberto ? aberto : QApplication::focusWidget();
            };
            if (c.baixo > 0) {
                ASSERT_TRUE(popup && popup->isVisible()) << "a lista de correspondências abre ao digitar";
            }
            // The offscreen platform leaves the keyboard with a list of matches that closed for want of any; a
            // desktop gives it back to the window.
            if (QApplication::activeWindow() && !QApplication::activeWindow()->isVisible())
                QApplication::setActiveWindow(cfg);
            for (int i = 0; i < c.baixo; ++i)
                QTest::keyClick(alvo(), Qt::Key_Down);
            QTest::keyClick(alvo(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_FALSE(popup && popup->isVisible());
            // The keyboard went on to the next field, as a clerk expects of Tab.
            QWidget *foco = QApplication::focusWidget();
            EXPECT_TRUE(foco && foco != linha && foco != lista && cfg->isAncestorOf(foco))
                << (foco ? foco->objectName().toStdString() : std::string("nenhum"));
        }
        EXPECT_TRUE(lista->currentText().startsWith(S(c.escolhido))) << lista->currentText().toStdString();
        EXPECT_EQ(cfg->DM()->Campo(S("SISTEMANFSE"))->AsInteger(), c.valor);
        cfg->Cancelar();
    }
    cfg->close();
}

// Invoices issued before the office had an NFS-e system have no RPS complement: "Gerar RPS NFSe" says so and where
// to give it, never that they were cancelled; invoices left out for their data are not called a range without any.
TEST_F(DbCaminhoImplantacaoTest, ALotWithoutRpsSaysWhyAndNeverCallsThemCancelled)
{
    ASSERT_NO_FATAL_FAILURE(PadariaFaturadaEmMarco());
    ASSERT_EQ(Valor("select count(*) from SERVICONOTA").toInt(), 1);
    ASSERT_EQ(Valor("select count(*) from SERVICONOTACOMPLEM").toInt(), 0);
    // Then the office takes the city's text layout.
    Sql("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', 'x=1')");
    Sql("update CFGESCRITORIO set SISTEMANFSE = 21, CODIGOCFGNFSE = 1, NUMEROLOTE = 6 where CODIGOESCRIT = 1");
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Escriturario clerk(AbrirMenuDoMes());

    auto *frm = qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Arquivos"), S("Gerar RPS NFSe")}));
    ASSERT_TRUE(frm);
    struct Caso {
        const char *preparar;
        const char *dito;
        const char *naoDito;
    };
    const Caso casos[] = {
        // The client has no default address: the invoice is left out, and the range is not called empty.
        {"", "ficaram fora do lote pelos motivos acima", "Não existem notas fiscais"},
        // With its address the invoice is read, and it has no complement.
        {"address",
         "Nenhuma das notas fiscais informadas tem complemento do RPS: informe-o em Movimentos > "
         "Faturamento > Complemento Nota Fiscal - RPS",
         "já foram cancelados"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dito);
        if (*c.preparar) {
            Sql("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
            Sql("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRMUNIC = '12.345-6' where CODIGOEMPRESA = 1");
            Sql("insert into ENDERECO (CODIGOENDERECO, SIGLAESTADO, CEP, CODIGOMUNICIPIO) values (1, 'SP', "
                "'01001000', (select CODIGOMUNICIPIO from MUNICIPIO where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100))");
            Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
                "(100, 1, 1, 10)");
        }
        Escriturario::Digitar(*frm, "pCodigoEscrit", S("1"));
        Escriturario::Digitar(*frm, "pSerieNF", S("A"));
        Escriturario::Digitar(*frm, "pNumNotaInicio", S("1"));
        Escriturario::Digitar(*frm, "pNumNotaFinal", S("1"));
        Escriturario::Digitar(*frm, "pPath", pasta.path());
        Escriturario::Executar(*frm);
        QTest::qWait(50);
        const QString linhas = frm->LinhasMensagens().join(u'|');
        EXPECT_TRUE(linhas.contains(S(c.dito))) << linhas.toStdString();
        EXPECT_FALSE(linhas.contains(S(c.naoDito))) << linhas.toStdString();
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }
    frm->close();
}

// The histories of the financial configuration and of the office configuration open the histories' list, show the
// name beside the code and refuse a code no history has, as they are left.
TEST_F(DbCaminhoImplantacaoTest, AHistoryCodeNamesItsHistoryAndAnUnknownOneIsRefused)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    struct Caso {
        QStringList menu;
        const char *campo;
    };
    const Caso casos[] = {
        {{S("Configurações"), S("Configuração Escritório - Novo")}, "CODIGOHISTDEB"},
        {{S("Configurações"), S("Configuração Escritório")}, "CODIGOHISTCRED"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.menu.join(S(" > ")).toStdString());
        Sql("delete from HISTORICOCTB");
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Pagamento de fornecedor')");
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.menu));
        ASSERT_TRUE(frm);
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        TnEditorCampo *historico = frm->Editor(S(c.campo));
        ASSERT_TRUE(historico && historico->Botao() && historico->Resultado()) << "sem a lista dos históricos";
        Escriturario::Digitar(*frm, c.campo, S("2"));
        ASSERT_TRUE(historico->Aviso());
        EXPECT_TRUE(historico->Aviso()->text().contains(S("não está cadastrado")))
            << historico->Aviso()->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), historico->Editor());
        Escriturario::Digitar(*frm, c.campo, S("1"));
        EXPECT_TRUE(historico->Resultado()->text().contains(S("Pagamento de fornecedor")))
            << historico->Resultado()->text().toStdString();
        frm->Cancelar();
        frm->close();
    }
}

} // namespace

// The receipt of an invoice whose ISS is withheld asks "Plano Receita / Despesa ISS Recebimentos" and "Histórico ISS
// Recebimentos": the contract's page "Exceções ISS" refuses a withholding exception, as its row is saved with F10,
// until "Configuração Escritório" has both, and says where to give them; then the same row goes in.
TEST_F(DbCaminhoImplantacaoTest, AWithheldIssExceptionAsksTheOfficesIssAccountsBeforeAnyReceipt)
{
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento de cliente')");
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, CODIGOHISTCRED, CODIGOHISTCONTCRED) "
        "values (1, 1, 0, 1, 1)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (40, 2, '3.2', 'ISS retido')");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
    Cliente(100, "Padaria");
    Contrato(100);
    Sql("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
        "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO) values (5, 'Retido na fonte', 'SP', 100, 1, 0, 2, '2')");
    Escriturario clerk(AbrirMenuDoEscritorio());

    // The exception typed into a new row of the contract's page and saved with F10.
    const auto ligar = [&] {
        auto *contratos =
            qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Contratos Clientes")}));
        if (!contratos) {
            ADD_FAILURE() << "os contratos não abriram";
            return;
        }
        QApplication::processEvents();
        EXPECT_LE(contratos->frameGeometry().width(), 1024);
        EXPECT_LE(contratos->frameGeometry().height(), 768);
        TnFrmGrid *excecoes = Escriturario::Pagina(*contratos, "TKalvoDMServicoContratoExcecaoISS");
        if (!excecoes) {
            ADD_FAILURE() << "sem a página das exceções ISS";
            return;
        }
        QApplication::setActiveWindow(contratos);
        QTableView *tabela = excecoes->Tabela();
        tabela->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabela, Qt::Key_Insert);
        QApplication::processEvents();
        TnModeloDataSet *m = excecoes->Modelo();
        const QModelIndex celula = m->index(m->rowCount() - 1, m->ColunaDoCampo(S("CODIGOEXCECAOISS")));
        tabela->setCurrentIndex(celula);
        tabela->edit(celula);
        QWidget *editor = QApplication::focusWidget();
        if (!editor || !tabela->isAncestorOf(editor)) {
            ADD_FAILURE() << "a célula não entrou em edição";
            contratos->close();
            return;
        }
        Escriturario::Teclar(editor, S("5"));
        QTest::keyClick(editor, Qt::Key_F10);
        QApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != contratos && qobject_cast<TnFrmCadastro *>(w))
                w->close();
        contratos->Cancelar();
        contratos->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QString ambos = S("\"Plano Receita / Despesa ISS Recebimentos\" e \"Histórico ISS Recebimentos\"");
    int vistos = int(Dialogs().Textos().size());
    ligar();
    const QString dito = Dialogs().Textos().mid(vistos).join(S(" | "));
    EXPECT_TRUE(dito.contains(S("A exceção ISS 5 - Retido na fonte retém o ISS")) && dito.contains(ambos) &&
                dito.contains(S("Configurações > Configuração Escritório")))
        << dito.toStdString();
    EXPECT_EQ(Valor("select count(*) from SERVICOCONTRATOEXCECAOISS").toInt(), 0);

    // The office's configuration names the account and the history as they are typed, and keeps them.
    auto *cfg = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Configurações"), S("Configuração Escritório")}));
    ASSERT_TRUE(cfg);
    ASSERT_TRUE(cfg->Alterar()) << cfg->TextoStatus().toStdString();
    Escriturario::Digitar(*cfg, "CODIGOCONTAISS", S("40"));
    Escriturario::Digitar(*cfg, "CODIGOHISTISS", S("1"));
    TnEditorCampo *conta = cfg->Editor(S("CODIGOCONTAISS"));
    ASSERT_TRUE(conta && conta->Resultado());
    EXPECT_TRUE(conta->Resultado()->text().contains(S("ISS retido"))) << conta->Resultado()->text().toStdString();
    EXPECT_TRUE(Escriturario::Gravar(*cfg)) << cfg->TextoStatus().toStdString();
    cfg->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Valor("select CODIGOCONTAISS from CFGESCRITORIO where CODIGOESCRIT = 1").toInt(), 40);

    vistos = int(Dialogs().Textos().size());
    ligar();
    EXPECT_EQ(Valor("select count(*) from SERVICOCONTRATOEXCECAOISS where CODIGOESCRIT = 1 and CODIGOCLIENTE = 100 "
                    "and CODIGOEXCECAOISS = 5")
                  .toInt(),
              1)
        << Dialogs().Textos().mid(vistos).join(S(" | ")).toStdString();
}

// The office typed into a form that offers the offices' list shows the office's name and is taken, not refused as a
// code the register lacks.
TEST_F(DbCaminhoImplantacaoTest, AnOfficeTypedIsNamedAndTaken)
{
    Escriturario clerk(AbrirMenuDoMes());
    const QStringList menus[] = {
        {S("Movimentos"), S("Faturamento"), S("Serviços Fixos")},
        {S("Movimentos"), S("Faturamento"), S("Serviços Variáveis")},
        {S("Configurações"), S("Configuração Escritório - Novo")},
    };
    for (const QStringList &menu : menus) {
        SCOPED_TRACE(menu.join(S(" > ")).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(menu));
        ASSERT_TRUE(frm);
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        TnEditorCampo *escritorio = frm->Editor(S("CODIGOESCRIT"));
        ASSERT_TRUE(escritorio && escritorio->Botao() && escritorio->Resultado());
        Escriturario::Digitar(*frm, "CODIGOESCRIT", S("1"));
        EXPECT_TRUE(!escritorio->Aviso() || escritorio->Aviso()->text().isEmpty() || !escritorio->Aviso()->isVisible())
            << escritorio->Aviso()->text().toStdString();
        EXPECT_EQ(escritorio->Resultado()->text(), S("Central"));
        EXPECT_EQ(frm->DM()->Campo(S("CODIGOESCRIT"))->AsInteger(), 1);
        frm->Cancelar();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A code typed into a record form is named beside it when its register holds it and refused as the field is left
// when not; F2 offers the register. The establishment of a person is the company's beside it.
TEST_F(DbCaminhoImplantacaoTest, ACodeTypedIsNamedFromItsRegisterAndAnUnknownOneIsRefused)
{
    Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Outra')");
    Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (2, 1, "
        "'Filial da Outra', 'SP', 100)");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
    Sql("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) values (1701, "
        "'Assessoria contábil', 1)");
    Escriturario clerk(AbrirMenuDoEscritorio());
    struct Caso {
        QStringList menu;
        const char *antes; // a field typed first ("" none)
        const char *valorAntes;
        const char *campo;
        const char *desconhecido;
        const char *conhecido;
        const char *nome;
    };
    const Caso casos[] = {
        {{S("Cadastros"), S("Pessoas"), S("Pessoas")}, "CODIGOEMPRESA", "1", "CODIGOESTAB", "2", "1", "Matriz"},
        {{S("Cadastros"), S("Pessoas"), S("Pessoas")},
         "CODIGOEMPRESA",
         "2",
         "CODIGOESTAB",
         "2",
         "1",
         "Filial da Outra"},
        {{S("Cadastros"), S("Bancos"), S("Configurações de Boleto")},
         "",
         "",
         "CODIGOCAIXACONTA",
         "9",
         "1",
         "Banco do Brasil"},
        {{S("Cadastros"), S("Serviços"), S("Serviços")},
         "",
         "",
         "CODIGOSERVICOIBPT",
         "99",
         "1701",
         "Assessoria contábil"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString(c.menu.join(S(" > ")) + S(" ") + S(c.campo) + S(" ") + S(c.valorAntes)).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.menu));
        ASSERT_TRUE(frm);
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        if (*c.antes)
            Escriturario::Digitar(*frm, c.antes, S(c.valorAntes));
        TnEditorCampo *campo = frm->Editor(S(c.campo));
        ASSERT_TRUE(campo && campo->Botao() && campo->Resultado()) << "sem a lista do registro";
        Escriturario::Digitar(*frm, c.campo, S(c.desconhecido));
        ASSERT_TRUE(campo->Aviso());
        EXPECT_TRUE(campo->Aviso()->text().contains(S("não está cadastrado"))) << campo->Aviso()->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), campo->Editor());
        Escriturario::Digitar(*frm, c.campo, S(c.conhecido));
        EXPECT_TRUE(!campo->Aviso()->isVisible() || campo->Aviso()->text().isEmpty())
            << campo->Aviso()->text().toStdString();
        EXPECT_EQ(campo->Resultado()->text(), S(c.nome));
        EXPECT_NE(QApplication::focusWidget(), campo->Editor());
        frm->Cancelar();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The company of an accounting rule, typed into the rules' page of "Tabela Contábil", is named in the column beside
// it; a company the register lacks is refused as the cell is left, which keeps what it had.
TEST_F(DbCaminhoImplantacaoTest, ARulesCompanyIsNamedAndAnUnknownOneIsRefusedAsTheCellIsLeft)
{
    Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Honorários', 8)");
    Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CODIGOEMPRESA, "
        "CONTACTB, CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 1, 1, null, null, 0, 'Nota', "
        "'VALOR')");
    Escriturario clerk(AbrirMenuDoEscritorio());
    // (The financial program's own accounting tables have their menu entry in its own hosts, not in this one.)
    auto *frm = qobject_cast<TnFrmCadastro *>(clerk.AbrirClasse("TnFprDMTabelaCtb"));
    ASSERT_TRUE(frm);
    TnFrmGrid *regras = Escriturario::Pagina(*frm, "TnFprDMTabelaCtbRegra");
    ASSERT_TRUE(regras) << "sem a página das regras";
    TnModeloDataSet *m = regras->Modelo();
    ASSERT_EQ(m->rowCount(), 1);
    const int coluna = m->ColunaDoCampo(S("CODIGOEMPRESA"));
    ASSERT_GE(coluna, 0);
    ASSERT_TRUE(m->CampoDoNome(coluna + 1)) << "sem o nome da empresa ao lado";
    QTableView *tabela = regras->Tabela();
    const auto digitar = [&](const char *texto) {
        QApplication::setActiveWindow(frm);
        const QModelIndex celula = m->index(0, coluna);
        tabela->setFocus(Qt::TabFocusReason);
        tabela->setCurrentIndex(celula);
        tabela->edit(celula);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && tabela->isAncestorOf(editor)) << "a célula não entrou em edição";
        auto *linha = qobject_cast<QLineEdit *>(editor);
        ASSERT_TRUE(linha);
        linha->selectAll();
        QTest::keyClick(linha, Qt::Key_Backspace);
        Escriturario::Teclar(linha, S(texto));
        QTest::keyClick(linha, Qt::Key_Tab);
        QApplication::processEvents();
    };
    int vistos = int(Dialogs().Textos().size());
    ASSERT_NO_FATAL_FAILURE(digitar("9"));
    const QString dito = Dialogs().Textos().mid(vistos).join(S(" | "));
    EXPECT_TRUE(dito.contains(S("O código 9 informado em \"Empresa\" não está cadastrado."))) << dito.toStdString();
    EXPECT_TRUE(m->data(m->index(0, coluna)).toString().isEmpty())
        << m->data(m->index(0, coluna)).toString().toStdString();
    vistos = int(Dialogs().Textos().size());
    ASSERT_NO_FATAL_FAILURE(digitar("1"));
    EXPECT_EQ(Dialogs().Textos().mid(vistos).join(S(" | ")), QString());
    EXPECT_EQ(m->data(m->index(0, coluna + 1)).toString(), S("Empresa"));
    frm->Cancelar();
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A process parameter that takes one code of a register offers its list with F2 and names the code beside it as it
// is left, or marks it "não cadastrado" when the register lacks it (the run's own checks refuse it, on the command
// line alike); a value the list only proposes (the series) is not marked.
TEST_F(DbCaminhoImplantacaoTest, AProcessParameterNamesItsCodeAndMarksAnUnknownOne)
{
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
    ServicoHonorarios();
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *gerar =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}));
    ASSERT_TRUE(gerar);
    Escriturario::Parametro(*gerar, "pHonorarioBalanco", S("Sim"));
    struct Caso {
        const char *alias;
        const char *desconhecido;
        const char *conhecido;
        const char *nome;
    };
    const Caso casos[] = {
        {"pCodigoEscrit", "9", "1", "Central"},
        {"pHBCodigoServicoEscrit", "77", "10", "Honorários"},
    };
    const int vistos = int(Dialogs().Textos().size());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.alias);
        ASSERT_TRUE(gerar->findChild<QToolButton *>(S(c.alias) + S("_Consultar"))) << "sem a lista (F2)";
        auto *nome = gerar->findChild<QLabel *>(S(c.alias) + S("_Nome"));
        ASSERT_TRUE(nome) << "sem o nome ao lado";
        Escriturario::Parametro(*gerar, c.alias, S(c.desconhecido));
        EXPECT_EQ(nome->text(), S("não cadastrado"));
        Escriturario::Parametro(*gerar, c.alias, S(c.conhecido));
        EXPECT_EQ(nome->text(), S(c.nome));
    }
    // A new series is taken as it is: its list shows the series already used, it is no register.
    Escriturario::Parametro(*gerar, "pSerie", S("Z"));
    EXPECT_EQ(gerar->Processo()->npqPowerParam().Param(S("pSerie")).GetAsString(), S("Z"));
    EXPECT_FALSE(gerar->findChild<QLabel *>(S("pSerie_Nome")));
    EXPECT_EQ(Dialogs().Textos().mid(vistos).join(S(" | ")), QString());
    Dialogs().Responder(S("Sim")); // closed without running
    gerar->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reconciliation's holder and bank account, typed: each named from its register as it is left, an account of
// another holder marked "não cadastrado", and F2 on the account offers the holder's own accounts only.
TEST_F(DbCaminhoImplantacaoTest, TheReconciliationsAccountIsOneOfTheHolderTypedBesideIt)
{
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (71, 'Titular Um', 1), "
        "(72, 'Titular Dois', 1)");
    Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (71, 341, 1234)");
    Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, DSCONTABANC) "
        "values (71, 10, 71, '111', 'Conta movimento'), (71, 12, 71, '112', 'Conta aplicação'), "
        "(72, 11, 71, '221', 'Conta do outro')");
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *conciliacao = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse("TnFprDPConciliacaoBancaria"));
    ASSERT_TRUE(conciliacao) << Dialogs().Textos().join(S(" | ")).toStdString();
    const int vistos = int(Dialogs().Chamadas().size());
    const struct {
        const char *alias;
        const char *codigo;
        const char *nome;
    } passos[] = {
        {"pCodigoPessoaFin", "9", "não cadastrado"},
        {"pCodigoPessoaFin", "71", "Titular Um"},
        {"pContaBco", "11", "não cadastrado"}, // the other holder's
        {"pContaBco", "10", "Conta movimento"},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(std::string(p.alias) + " " + p.codigo);
        auto *nome = conciliacao->findChild<QLabel *>(S(p.alias) + S("_Nome"));
        ASSERT_TRUE(nome) << "sem o nome ao lado";
        Escriturario::Parametro(*conciliacao, p.alias, S(p.codigo));
        EXPECT_EQ(nome->text(), S(p.nome));
    }
    auto *conta = qobject_cast<QLineEdit *>(conciliacao->Editor(S("pContaBco")));
    ASSERT_TRUE(conta);
    int linhas = -1;
    Escriturario::AbrirLista(conta, [&linhas](QDialog &d) {
        auto *grade = d.findChild<QTableView *>();
        if (!grade) {
            d.reject();
            return;
        }
        linhas = grade->model()->rowCount();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClick(grade, Qt::Key_Return);
        if (d.isVisible())
            d.accept();
    });
    EXPECT_EQ(linhas, 2) << "the holder's two accounts";
    EXPECT_EQ(conta->text(), S("12"));
    EXPECT_EQ(conciliacao->findChild<QLabel *>(S("pContaBco_Nome"))->text(), S("Conta aplicação"));
    Dialogs().Responder(S("Sim")); // closed without running
    conciliacao->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reconciliation reached as a clerk reaches it: the work area's "Conciliação Banc." by Alt+B, the holder, the
// bank account, the statement's type, the period and the OFX file typed, "Executar" by keyboard; the statement's
// credit is linked to the cash entry of the bank account's chart account, and "Gravar" (Alt+G) reconciles it.
TEST_F(DbCaminhoImplantacaoTest, TheWorkAreaReconcilesAStatementWithTheBankAccountsCashByKeyboard)
{
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (71, 'Titular Um', 1)");
    Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (71, 341, 1234)");
    Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, "
        "DSCONTABANC) values (71, 10, 71, '56789', '0', 'Conta movimento')");
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, NATURGRUPO1, TIPOGRUPO1, MASCGRUPO2, NATURGRUPO2, "
        "TIPOGRUPO2) values ('1', '9.9', 1, 1, '9.9', -1, 2)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO, CODIGOPESSOACONTA, CODIGOCONTABANC) values (1, 1, '1', 'Disponível', 1, 0, '0', null, "
        "null), (11, 2, '1.1', 'Banco Itaú', 1, 4, '0', 71, 10)");
    Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
        "HISTORICOCAIXA, VALORCAIXA) values (1, 1, ?, 1, 11, 1, 'Depósito do cheque 123', '1500.00')",
        {QDate(2026, 3, 4)});
    QTemporaryDir dir;
    const QString ofx = dir.filePath(S("extrato.ofx"));
    {
        QFile f(ofx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
                "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
                "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20260401120000\r\n"
                "<LANGUAGE>POR\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n"
                "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</"
                "STATUS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n<BRANCHID>1234\r\n"
                "<ACCTID>0056789\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20260301\r\n"
                "<DTEND>20260331\r\n<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20260305\r\n<TRNAMT>1500.00\r\n"
                "<FITID>1\r\n<CHECKNUM>000123\r\n<MEMO>DEPOSITO EM CHEQUE\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n"
                "<LEDGERBAL>\r\n<BALAMT>1500.00\r\n<DTASOF>20260331\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</"
                "BANKMSGSRSV1>\r\n</OFX>\r\n");
    }
    Escriturario clerk(AbrirMenuDoMes());
    auto *area =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
    ASSERT_TRUE(area);
    ASSERT_TRUE(NaTela(*area));
    // "Conciliação &Banc."
    TnFrmPowerParam *pagina = Escriturario::PaginaPorAtalho(*area, Qt::Key_B);
    ASSERT_TRUE(pagina && pagina->Processo()->ClassName() == S("TnFprDPConciliacaoBancaria"))
        << Dialogs().Textos().join(S(" | ")).toStdString();
    for (const auto &[alias, valor] : {std::pair{"pDataInicial", "01/03/2026"}, std::pair{"pDataFinal", "31/03/2026"},
                                       std::pair{"pCodigoEscrit", "1"}, std::pair{"pCodigoPessoaFin", "71"},
                                       std::pair{"pContaBco", "10"}, std::pair{"pTipoArquivo", "OFX"}}) {
        SCOPED_TRACE(alias);
        Escriturario::Parametro(*pagina, alias, S(valor));
    }
    Escriturario::Parametro(*pagina, "pCaminhoArq", ofx);
    Escriturario::Executar(*pagina);
    QApplication::processEvents();
    const QString mensagens = pagina->LinhasMensagens().join(S(" | ")) + Dialogs().Textos().join(S(" | "));
    TnGradeProcesso *ligacoes = pagina->Grade(S("GridCaixaExtrato"));
    ASSERT_TRUE(ligacoes && ligacoes->Tabela()) << mensagens.toStdString();
    const QAbstractItemModel *m = ligacoes->Tabela()->model();
    QString linhas;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            linhas += m->data(m->index(r, c)).toString() + S("|");
    EXPECT_EQ(m->rowCount(), 1) << linhas.toStdString() << " / " << mensagens.toStdString();
    EXPECT_TRUE(linhas.contains(S("DEPOSITO EM CHEQUE")) && linhas.contains(S("Depósito do cheque 123")))
        << linhas.toStdString();
    // "Gravar" by its Alt letter: the cash entry is reconciled.
    QApplication::setActiveWindow(area);
    QWidget *naPagina = QApplication::focusWidget();
    QTest::keyClick(naPagina && pagina->isAncestorOf(naPagina) ? naPagina : pagina, Qt::Key_G, Qt::AltModifier);
    for (int i = 0; i < 50 && Valor("select LCTOCONCICAIXA from FPRCAIXA where CODIGOCAIXA = 1").toInt() != 1; ++i)
        QTest::qWait(20);
    EXPECT_EQ(Valor("select LCTOCONCICAIXA from FPRCAIXA where CODIGOCAIXA = 1").toInt(), 1)
        << pagina->LinhasMensagens().join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
}
