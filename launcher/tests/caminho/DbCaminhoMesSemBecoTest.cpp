// A clerk's month at 1024x768 by keyboard, through the windows only: an address picked from its list for a person,
// the bank accounts that bank reconciliation needs, the keys that must not trap the clerk, and what the windows and
// the paper they print say.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/modules/Relatorios.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmVisualizarRelatorio.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"
#include "tests/support/TextoPdf.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoMesSemBecoTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (1, 'Padaria Pão Quente', "
            "2)");
        Sql("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (7, 'Rua das Flores')");
        Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, SIGLAESTADO, CEP) values (3, 7, 'SP', "
            "'01001000')");
    }
    static QString Celula(TnFrmGrid &g, int linha, const char *campo)
    {
        TnModeloDataSet *m = g.Modelo();
        return m->data(m->index(linha, m->ColunaDoCampo(S(campo)))).toString();
    }
};

// Pessoas > Endereços > Incluir, F2 on the address's cell, and the list's row taken by Enter or by "Selecionar": the
// address comes into the row being typed, which is then saved.
TEST_F(DbCaminhoMesSemBecoTest, AnAddressPickedFromItsListComesIntoThePersonsNewRow)
{
    struct Caso {
        const char *nome;
        std::function<void(QDialog &)> escolher;
    };
    const Caso casos[] = {
        {"Enter na pesquisa",
         [](QDialog &d) {
             auto *grade = d.findChild<TnFrmGrid *>();
             ASSERT_TRUE(grade && grade->Pesquisa());
             Escriturario::Teclar(grade->Pesquisa(), S("Flores"));
             QTest::keyClick(grade->Pesquisa(), Qt::Key_Return);
         }},
        {"Selecionar",
         [](QDialog &d) {
             auto *botoes = d.findChild<QDialogButtonBox *>();
             ASSERT_TRUE(botoes);
             QPushButton *ok = botoes->button(QDialogButtonBox::Ok);
             ASSERT_EQ(ok->text(), S("Selecionar"));
             ok->setFocus(Qt::TabFocusReason);
             QTest::keyClick(ok, Qt::Key_Space);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sql("delete from PESSOAENDERECO");
        Escriturario clerk(AbrirMenuDoEscritorio());
        auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
        ASSERT_TRUE(pessoas);
        TnFrmGrid *enderecos = Escriturario::Pagina(*pessoas, "TnMobDMPessoaEndereco");
        ASSERT_TRUE(enderecos);
        QApplication::setActiveWindow(pessoas);
        enderecos->Incluir();
        TnModeloDataSet *m = enderecos->Modelo();
        const int linha = m->rowCount() - 1;
        const QModelIndex celula = m->index(linha, m->ColunaDoCampo(S("CODIGOENDERECO")));
        enderecos->Tabela()->setCurrentIndex(celula);
        enderecos->Tabela()->edit(celula);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && enderecos->Tabela()->isAncestorOf(editor));

        Escriturario::AbrirLista(editor, caso.escolher);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(m->rowCount(), linha + 1) << "a linha em digitação se perdeu";
        EXPECT_EQ(Celula(*enderecos, linha, "CODIGOENDERECO"), S("3"));
        // Back in the form, the clerk is still in the grid and saves with F10.
        QApplication::setActiveWindow(pessoas);
        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && enderecos->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "sem foco");
        QTest::keyClick(foco, Qt::Key_F10);
        QApplication::processEvents();
        EXPECT_EQ(Valor("select CODIGOENDERECO from PESSOAENDERECO where CODIGOPESSOAFIN = 1").toInt(), 3)
            << Dialogs().Textos().join(S(" | ")).toStdString();
        menu.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Bank reconciliation needs a chart account of kind "Conta Bancária", which names one of the office's bank accounts:
// Cadastros > Pessoas > Contas Bancárias registers it by keyboard (the agency from its list), and the chart
// account's field then shows the account by its description.
TEST_F(DbCaminhoMesSemBecoTest, AnOfficesBankAccountIsRegisteredAndTheChartAccountNamesIt)
{
    Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, NOMEAGENCIA) values (5, 1, 1234, "
        "'Centro')");
    Escriturario clerk(AbrirMenuDoEscritorio());
    QWidget *aberta = clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Contas Bancárias")});
    auto *contas = qobject_cast<TnFrmCadastro *>(aberta);
    ASSERT_TRUE(contas) << (aberta ? aberta->metaObject()->className() : "nada");
    ASSERT_TRUE(contas->Incluir()) << contas->TextoStatus().toStdString();
    Escriturario::Digitar(*contas, "CODIGOPESSOAFIN", S("1"));
    clerk.Escolher(*contas, "CODIGOAGENCIABANC", S("Centro"));
    QApplication::processEvents();
    Escriturario::Digitar(*contas, "DSCONTABANC", S("Conta Movimento"));
    Escriturario::Digitar(*contas, "NRCONTABANC", S("45678"));
    Escriturario::Digitar(*contas, "DGCONTABANC", S("9"));
    ASSERT_TRUE(Escriturario::Gravar(*contas))
        << contas->TextoStatus().toStdString() << " / " << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Valor("select CODIGOAGENCIABANC from PESSOACONTABANC where CODIGOPESSOAFIN = 1 and CODIGOCONTABANC = "
                    "1")
                  .toInt(),
              5);
    // An unknown agency is refused by its name.
    ASSERT_TRUE(contas->Incluir());
    Escriturario::Digitar(*contas, "CODIGOPESSOAFIN", S("1"));
    Escriturario::Digitar(*contas, "CODIGOAGENCIABANC", S("77"));
    Escriturario::Digitar(*contas, "DSCONTABANC", S("Outra"));
    Escriturario::Digitar(*contas, "NRCONTABANC", S("1"));
    EXPECT_FALSE(Escriturario::Gravar(*contas));
    QTest::qWait(50);
    EXPECT_TRUE(QString(contas->TextoStatus() + Dialogs().Textos().join(u'|')).contains(S("Agência não cadastrada.")))
        << contas->TextoStatus().toStdString() << " / " << Dialogs().Textos().join(S(" | ")).toStdString();
    contas->Cancelar();
    contas->close();

    // The person's own form shows the account on its page.
    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(pessoas);
    TnFrmGrid *pagina = Escriturario::Pagina(*pessoas, "TnMobDMPessoaContaBanc");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(Escriturario::Coluna(*pagina, S("Descrição")), QStringList{S("Conta Movimento")});
    pessoas->close();

    // The chart account of kind "Conta Bancária" shows the bank account it names.
    Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, NATURGRUPO1, TIPOGRUPO1, MASCGRUPO2, NATURGRUPO2, "
        "TIPOGRUPO2) values ('1', '9.9', 1, 1, '9.9', -1, 2)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO, CODIGOPESSOACONTA, CODIGOCONTABANC) values (1, 1, '1', 'Disponível', 1, 0, '0', null, "
        "null), (11, 2, '1.1', 'Banco do Brasil', 1, 4, '0', 1, 1)");
    auto *plano = qobject_cast<TnFrmCadastro *>(
        clerk.Abrir({S("Cadastros"), S("Contas / Centro de Custos"), S("Plano de Contas")}));
    ASSERT_TRUE(plano) << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_TRUE(plano->Ultimo());
    ASSERT_EQ(plano->DM()->Campo(S("CODIGOCONTA"))->AsInteger(), 11);
    TnEditorCampo *conta = plano->Editor(S("CODIGOCONTABANC"));
    ASSERT_TRUE(conta && conta->Resultado());
    EXPECT_EQ(conta->Resultado()->text(), S("Conta Movimento"))
        << plano->DM()->Campo(S("CODIGOCONTA"))->AsString().toStdString() << " "
        << plano->DM()->Campo(S("CODIGOCONTABANC"))->AsString().toStdString() << " "
        << plano->DM()->Campo(S("CODIGOPESSOACONTA"))->AsString().toStdString() << " "
        << qobject_cast<QLineEdit *>(conta->Editor())->text().toStdString();
}

// The keys that trapped the clerk: F8 answers one window, which opens in its first field and takes the period typed
// at once; Esc on an open drop-down closes only the drop-down; Esc in a detail grid drops the row being typed there.
TEST_F(DbCaminhoMesSemBecoTest, KeysDoWhatTheySayAndOnlyThat)
{
    TKalvoSMenu &m = AbrirMenuDoEscritorio();
    Escriturario clerk(m);
    QStringList comF8;
    for (QAction *a : m.findChildren<QAction *>())
        if (a->shortcuts().contains(QKeySequence(Qt::Key_F8)))
            comF8 << a->objectName();
    EXPECT_EQ(comF8.size(), 1) << comF8.join(S(", ")).toStdString();

    // F8 opens the movement period in "Data Inicial": the clerk types both dates, Enter after each, and runs it.
    QString aberta, focada;
    Escriturario::QuandoModal<TnFrmPowerParam>([&aberta, &focada](TnFrmPowerParam &dlg) {
        aberta = dlg.windowTitle();
        QApplication::setActiveWindow(&dlg);
        QWidget *foco = QApplication::focusWidget();
        focada = foco ? foco->objectName() : S("nenhum");
        if (foco != dlg.Editor(S("pDATAMOVFIN_MAIORIGUAL"))) {
            dlg.reject();
            return;
        }
        Escriturario::Teclar(foco, S("01032026"));
        QTest::keyClick(foco, Qt::Key_Return);
        QWidget *fim = QApplication::focusWidget();
        if (fim != dlg.Editor(S("pDATAMOVFIN_MENORIGUAL"))) {
            ADD_FAILURE() << "Enter não levou à Data Final";
            dlg.reject();
            return;
        }
        Escriturario::Teclar(fim, S("31032026"));
        QTest::keyClick(fim, Qt::Key_Return);
        QWidget *executar = QApplication::focusWidget();
        auto *botao = qobject_cast<QPushButton *>(executar);
        if (!botao || botao->text() != S("Executar")) {
            ADD_FAILURE() << "Enter na Data Final não levou a Executar";
            dlg.reject();
            return;
        }
        QTest::keyClick(executar, Qt::Key_Return);
        QTest::qWait(50);
        if (dlg.isVisible())
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_Escape);
        if (dlg.isVisible()) {
            ADD_FAILURE() << "Esc não fechou o período";
            dlg.reject();
        }
    });
    QApplication::setActiveWindow(&m);
    QTest::keyClick(&m, Qt::Key_F8);
    QTest::qWait(100);
    EXPECT_EQ(aberta, S("Selecionar Período Movimentos"));
    EXPECT_EQ(focada, S("pDATAMOVFIN_MAIORIGUAL"));
    EXPECT_EQ(m.TextoPainel(3), S("Período: 01/03/2026 a 31/03/2026"))
        << Dialogs().Textos().join(S(" | ")).toStdString();

    // Esc on an open value list closes the list, not the office's configuration.
    auto *cfg = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Configurações"), S("Configuração Escritório")}));
    ASSERT_TRUE(cfg);
    QComboBox *lista = nullptr;
    for (QComboBox *c : cfg->findChildren<QComboBox *>())
        if (c->isVisibleTo(cfg) && c->isEnabled() && c->count() > 1) {
            lista = c;
            break;
        }
    ASSERT_TRUE(lista);
    QApplication::setActiveWindow(cfg);
    lista->setFocus(Qt::TabFocusReason);
    lista->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(cfg->isVisible()) << "o Esc da lista fechou a configuração";
    cfg->close();

    // Esc in the person's addresses, on a row just begun with Ins, drops that row; the person's form stays open.
    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(pessoas);
    TnFrmGrid *enderecos = Escriturario::Pagina(*pessoas, "TnMobDMPessoaEndereco");
    ASSERT_TRUE(enderecos);
    QApplication::setActiveWindow(pessoas);
    QTableView *tabela = enderecos->Tabela();
    // Its columns are told apart by their headers (a name beside a code captioned alike reads "(nome)").
    QStringList cabecalhos;
    for (int c = 0; c < tabela->model()->columnCount(); ++c)
        if (!tabela->isColumnHidden(c))
            cabecalhos << tabela->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(QSet<QString>(cabecalhos.begin(), cabecalhos.end()).size(), cabecalhos.size())
        << cabecalhos.join(S(" | ")).toStdString();
    const int antes = enderecos->Modelo()->rowCount();
    tabela->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tabela, Qt::Key_Insert);
    QApplication::processEvents();
    ASSERT_EQ(enderecos->Modelo()->rowCount(), antes + 1) << "Ins não começou uma linha";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(enderecos->Modelo()->rowCount(), antes) << "o Esc não desfez a linha";
    EXPECT_TRUE(pessoas->isVisible()) << "o Esc da grade fechou a pessoa";
    EXPECT_EQ(Valor("select count(*) from PESSOAENDERECO").toInt(), 0);
}

// The two roads of payables and receipts: "Pagamentos" and billing's "Recebimentos" say in their first line where
// the financial module's titles are settled, and a payable of "Contas a Pagar" typed into "Pagamentos" is refused
// with the same direction.
TEST_F(DbCaminhoMesSemBecoTest, TheOldPaymentAndReceiptWindowsSayWhereToGo)
{
    Escriturario clerk(AbrirMenuDoMes());
    const QString area = S("Movimentos > Financeiro > Área de Trabalho");
    struct Caso {
        const char *janela;
        const char *cabecalho;
    };
    for (const Caso &c : {Caso{"Pagamentos", "LabelOndePagar"}, Caso{"Recebimentos", "LabelDataAdm"}}) {
        SCOPED_TRACE(c.janela);
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S(c.janela)}));
        ASSERT_TRUE(frm);
        QLabel *primeira = frm->Texto(S(c.cabecalho));
        ASSERT_TRUE(primeira);
        EXPECT_TRUE(primeira->text().contains(area)) << primeira->text().toStdString();
        QApplication::processEvents();
        EXPECT_LE(frm->width(), 1024);
        if (QString::fromUtf8(c.janela) == S("Pagamentos")) {
            ASSERT_TRUE(frm->Incluir());
            Escriturario::Digitar(*frm, "CODIGOESCRIT", S("1"));
            Escriturario::Digitar(*frm, "CODIGOPESSOA", S("1"));
            Escriturario::Digitar(*frm, "NUMERODCTOCP", S("77"));
            Escriturario::Digitar(*frm, "SEQCP", S("1"));
            Escriturario::Digitar(*frm, "DATAPGTOCP", S("10032026"));
            Escriturario::Digitar(*frm, "VALORPGTOCP", S("10,00"));
            EXPECT_FALSE(Escriturario::Gravar(*frm));
            QTest::qWait(50);
            const QString dito = frm->TextoStatus() + Dialogs().Textos().join(u'|');
            EXPECT_TRUE(dito.contains(S("Conta a pagar não cadastrada.")) && dito.contains(area)) << dito.toStdString();
            frm->Cancelar();
        }
        frm->close();
    }
}

// The invoice's "Data Emissão" shows the whole date in the invoice form at 1024x768.
TEST_F(DbCaminhoMesSemBecoTest, TheInvoicesIssueDateShowsWhole)
{
    ASSERT_NO_FATAL_FAILURE(PadariaFaturadaEmMarco());
    Escriturario clerk(AbrirMenuDoMes());
    auto *nota = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Nota Fiscal")}));
    ASSERT_TRUE(nota);
    QApplication::processEvents();
    TnEditorCampo *emissao = nota->Editor(S("DATAEMISSAONS"));
    ASSERT_TRUE(emissao);
    auto *linha = qobject_cast<QLineEdit *>(emissao->Editor());
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->text(), S("15/03/2026"));
    // Room for the text inside the frame: the first digit is not scrolled out of sight.
    EXPECT_GE(linha->width(), linha->fontMetrics().horizontalAdvance(linha->text()) + 8) << linha->width();
}

// Serviços Fixos > "Consulta" with March chosen in "Período": the list shows the fixed services valid in March, those
// begun earlier and never ended among them, and not one that ended in February.
TEST_F(DbCaminhoMesSemBecoTest, TheFixedServicesListShowsThoseValidInThePeriod)
{
    ServicoHonorarios();
    for (int c : {100, 101, 102, 103}) {
        Cliente(c, "Cliente");
        Contrato(c);
    }
    ServicoFixo(100, "350.00"); // from January, no end
    ServicoFixo(101, "200.00");
    Sql("update SERVICOFIXO set COMPETINICIALVALID = ?, COMPETFINALVALID = ? where CODIGOCLIENTE = 101",
        {QDate(2026, 3, 10), QDate(2026, 6, 30)});
    ServicoFixo(102, "150.00");
    Sql("update SERVICOFIXO set COMPETINICIALVALID = ?, COMPETFINALVALID = ? where CODIGOCLIENTE = 102",
        {QDate(2025, 1, 1), QDate(2026, 3, 31)});
    ServicoFixo(103, "90.00"); // ended in February
    Sql("update SERVICOFIXO set COMPETINICIALVALID = ?, COMPETFINALVALID = ? where CODIGOCLIENTE = 103",
        {QDate(2025, 1, 1), QDate(2026, 2, 28)});
    Escriturario clerk(AbrirMenuDoEscritorio());
    clerk.Periodo([](QLineEdit &inicio, QLineEdit &fim) {
        Escriturario::Redigitar(&inicio, S("01032026"), Qt::Key_Tab);
        Escriturario::Redigitar(&fim, S("31032026"), Qt::Key_Tab);
    });
    auto *fixos = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Serviços Fixos")}));
    ASSERT_TRUE(fixos);
    QPushButton *consulta = fixos->Botao(S("Consulta"));
    ASSERT_TRUE(consulta);
    QApplication::setActiveWindow(fixos);
    const QWidgetList antes = QApplication::topLevelWidgets();
    consulta->setFocus(Qt::TabFocusReason);
    QTest::keyClick(consulta, Qt::Key_Space);
    QApplication::processEvents();
    auto *lista = qobject_cast<TnFrmGrid *>(Escriturario::NovaJanela(antes));
    ASSERT_TRUE(lista) << Dialogs().Textos().join(S(" | ")).toStdString();
    QStringList clientes;
    for (int r = 0; r < lista->Modelo()->rowCount(); ++r)
        clientes << Celula(*lista, r, "CODIGOCLIENTE");
    EXPECT_EQ(clientes, (QStringList{S("100"), S("101"), S("102")}));
    lista->close();
}

// Recebimentos > "Imprimir Recibo" (Ctrl+P) on a stored receipt, in each model: the receipt says who received, the
// office by its name and CNPJ under the line it signs.
TEST_F(DbCaminhoMesSemBecoTest, TheReceiptNamesTheOfficeAndItsCnpj)
{
    Sql("update ESTAB set INSCRFEDERAL = '12345678000195' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
    Cliente(100, "Padaria");
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'NF1', 100, ?, ?, 350, 3, 1, ?, 2)",
        {QDate(2026, 3, 15), QDate(2026, 3, 25), QDateTime(QDate(2026, 3, 15), QTime(8, 0))});
    Sql("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR) values (1, 'NF1', 1, "
        "?, 350)",
        {QDate(2026, 3, 20)});
    Escriturario clerk(AbrirMenuDoMes());
    nInstalarVisualizadorRelatorioQt();
    const auto semVisualizador = qScopeGuard([] { TnRelatorios::Instance().SetVisualizador(nullptr); });
    auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Recebimentos")}));
    ASSERT_TRUE(frm);
    ASSERT_EQ(frm->DM()->Campo(S("NUMERODCTOCR"))->AsString(), S("NF1"));
    for (const char *modelo : {"Recibo Contínuo", "Recibo Gráfico", "Recibo com Logotipo"}) {
        SCOPED_TRACE(modelo);
        const QString pdf = TempPath() + S("/recibo.pdf");
        QFile::remove(pdf);
        Dialogs().ResponderLista(S(modelo));
        bool visto = false;
        Escriturario::QuandoModal<TnFrmVisualizarRelatorio>([&](TnFrmVisualizarRelatorio &v) {
            visto = true;
            v.SalvarComo(pdf);
            // Esc in the viewer, once it is the window the keys go to (else the key would be the form's).
            if (!Escriturario::Focar(v.Texto())) {
                ADD_FAILURE() << "o visualizador não tem o foco";
                v.reject();
                return;
            }
            QTest::keyClick(v.Texto(), Qt::Key_Escape);
        });
        QApplication::setActiveWindow(frm);
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && frm->isAncestorOf(foco) ? foco : frm, Qt::Key_P, Qt::ControlModifier);
        for (int i = 0; i < 100 && !visto; ++i)
            QTest::qWait(20);
        ASSERT_TRUE(visto) << Dialogs().Textos().join(S(" | ")).toStdString();
        const QString texto = nTextoPdfCompacto(pdf);
        for (const char *esperado : {"Recebemos de Padaria", "Central", "CNPJ/CPF: 12.345.678/0001-95"})
            EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
    }
}

// A nature reads the same in the chart's configuration (its groups) and in its accounts: "Devedor" or "Credor".
TEST_F(DbCaminhoMesSemBecoTest, TheChartAndItsAccountsNameANatureAlike)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    struct Caso {
        QStringList menu;
        const char *campo;
    };
    const Caso casos[] = {
        {{S("Cadastros"), S("Contas / Centro de Custos"), S("Configuração do Plano de Contas")}, "NATURGRUPO1"},
        {{S("Cadastros"), S("Contas / Centro de Custos"), S("Plano de Contas")}, "NATURSALDO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.menu));
        ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
        TnEditorCampo *natureza = frm->Editor(S(c.campo));
        ASSERT_TRUE(natureza);
        auto *lista = qobject_cast<QComboBox *>(natureza->Editor());
        ASSERT_TRUE(lista);
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            if (!lista->itemText(i).isEmpty())
                textos << lista->itemText(i);
        textos.sort();
        EXPECT_EQ(textos, (QStringList{S("Credor"), S("Devedor")}));
        frm->close();
    }
}

// A coded setting is chosen by its name, never typed as a bare number: the office's "Regime Especial Tributação" and a
// receivable's "Origem do Dado" list their values by name.
TEST_F(DbCaminhoMesSemBecoTest, CodedSettingsAreChosenByName)
{
    Escriturario clerk(AbrirMenuDoMes());
    struct Caso {
        QStringList menu;
        const char *campo;
        QStringList nomes;
    };
    const Caso casos[] = {
        {{S("Configurações"), S("Configuração Escritório")},
         "REGIMEESPECIALTRIBUTACAO",
         {S("Nenhum"), S("Microempresa municipal"), S("Estimativa")}},
        {{S("Movimentos"), S("Financeiro"), S("Contas a Receber")},
         "ORIGEMDADO",
         {S("Automático"), S("Digitado"), S("Importado")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.menu));
        ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
        TnEditorCampo *campo = frm->Editor(S(c.campo));
        ASSERT_TRUE(campo);
        auto *lista = qobject_cast<QComboBox *>(campo->Editor());
        ASSERT_TRUE(lista) << "o campo é digitado como número";
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->itemText(i);
        for (const QString &nome : c.nomes)
            EXPECT_TRUE(textos.contains(nome)) << nome.toStdString() << ": " << textos.join(S(" | ")).toStdString();
        frm->close();
    }
}

// Every caption a window shows, in the words a person reads: the window's title, its labels, buttons, page tabs,
// group titles and grid headers that are shown (without the Alt marks and the required field's " *").
static QStringList TextosDaJanela(const QWidget &janela)
{
    QStringList t{janela.windowTitle()};
    const auto mostrado = [&janela](const QWidget *w) { return w->isVisibleTo(&janela); };
    for (const QLabel *l : janela.findChildren<QLabel *>())
        if (mostrado(l))
            t << l->text();
    for (const QAbstractButton *b : janela.findChildren<QAbstractButton *>())
        if (mostrado(b))
            t << b->text();
    for (const QGroupBox *g : janela.findChildren<QGroupBox *>())
        if (mostrado(g))
            t << g->title();
    for (const QTabBar *b : janela.findChildren<QTabBar *>())
        if (mostrado(b))
            for (int i = 0; i < b->count(); ++i)
                t << b->tabText(i);
    for (const QTableView *v : janela.findChildren<QTableView *>())
        if (const QAbstractItemModel *m = v->model(); m && mostrado(v))
            for (int c = 0; c < m->columnCount(); ++c)
                if (!v->isColumnHidden(c))
                    t << m->headerData(c, Qt::Horizontal).toString();
    for (QString &texto : t) {
        texto.remove(u'&');
        if (texto.endsWith(QStringLiteral(" *")))
            texto.chop(2);
    }
    return t;
}

// Captions once written as column or class names, or misspelt, read as the clerk writes them: each window opened
// from its menu shows its caption, and none of them shows one of the old spellings.
TEST_F(DbCaminhoMesSemBecoTest, EachWindowShowsItsCaptionsWrittenOut)
{
    Escriturario clerk(AbrirMenuDoMes());
    struct Caso {
        QStringList menu;
        const char *legenda;
    };
    const Caso casos[] = {
        {{S("Arquivos"), S("Exportação/Integração Financeiro para Fiscal")}, "Somente Notas Fiscais com Retenção"},
        {{S("Movimentos"), S("Financeiro"), S("Recebimentos")}, "Sequência"},
        {{S("Movimentos"), S("Faturamento"), S("Serviços Variáveis")}, "Sequência"},
        {{S("Configurações"), S("Configuração Escritório")}, "Alíquota de ISS Padrão"},
        {{S("Configurações"), S("Exceções ISS")}, "Exceção ISS x Serviço do Escritório"},
    };
    const QStringList antigas = {S("Seqüência"), S("Somentes"), S("ServicoEscrit"),
                                 S("Operacao"),  S("Aliquota"), S("Desativado")};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.menu.join(S(" > ")).toStdString());
        QWidget *janela = clerk.Abrir(c.menu);
        ASSERT_TRUE(janela) << Dialogs().Textos().join(S(" | ")).toStdString();
        QApplication::processEvents();
        const QStringList textos = TextosDaJanela(*janela);
        EXPECT_TRUE(textos.contains(S(c.legenda))) << c.legenda << ": " << textos.join(S(" | ")).toStdString();
        for (const QString &antiga : antigas)
            for (const QString &texto : textos)
                EXPECT_FALSE(texto.contains(antiga)) << texto.toStdString();
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The record forms fit a 1024x768 screen and their fields the form's width: no sideways scroll, even in the office's
// configuration, whose "Sistema NFSe" list holds long names (the systems with their cities); the open list is as
// wide as its longest name.
TEST_F(DbCaminhoMesSemBecoTest, RecordFormsFitTheScreenWithoutASidewaysScroll)
{
    Escriturario clerk(AbrirMenuDoMes());
    const QStringList menus[] = {
        {S("Configurações"), S("Configuração Escritório")},
        {S("Configurações"), S("Configuração Escritório - Novo")},
        {S("Cadastros"), S("Clientes"), S("Clientes")},
        {S("Movimentos"), S("Financeiro"), S("Contas a Receber")},
    };
    for (const QStringList &menu : menus) {
        SCOPED_TRACE(menu.join(S(" > ")).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(menu));
        ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
        QApplication::processEvents();
        const QRect r = frm->frameGeometry();
        EXPECT_TRUE(NaTela(*frm)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        for (const QScrollArea *a : frm->findChildren<QScrollArea *>())
            EXPECT_FALSE(a->horizontalScrollBar()->isVisible())
                << "os campos pedem " << (a->widget() ? a->widget()->minimumSizeHint().width() : 0) << " de "
                << a->viewport()->width();
        if (TnEditorCampo *sistema = frm->Editor(S("SISTEMANFSE"))) {
            auto *lista = qobject_cast<QComboBox *>(sistema->Editor());
            ASSERT_TRUE(lista);
            EXPECT_GE(lista->view()->minimumWidth(), qMin(lista->view()->sizeHintForColumn(0), 1000));
        }
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A code field with a register behind it offers its list, shows the name beside the code and refuses an unknown
// code when it is left: the cash account's "Conta do Plano" and the service's "Conta Receita".
TEST_F(DbCaminhoMesSemBecoTest, ACodeFieldNamesItsRecordAndRefusesAnUnknownCode)
{
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO) values (3, 1, '3', 'Receitas', -1, 0, '0'), (31, 2, '3.1', 'Honorários', -1, 0, '0')");
    Escriturario clerk(AbrirMenuDoEscritorio());
    struct Caso {
        QStringList menu;
        const char *campo;
    };
    const Caso casos[] = {
        {{S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")}, "CODIGOCAIXAPLANO"},
        {{S("Cadastros"), S("Serviços"), S("Serviços")}, "CODIGOCAIXAPLANO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.menu.join(S(" > ")).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.menu));
        ASSERT_TRUE(frm);
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        TnEditorCampo *conta = frm->Editor(S(c.campo));
        ASSERT_TRUE(conta && conta->Botao() && conta->Resultado()) << "sem consulta";
        Escriturario::Digitar(*frm, c.campo, S("999"));
        ASSERT_TRUE(conta->Aviso());
        EXPECT_TRUE(conta->Aviso()->text().contains(S("não está cadastrado"))) << conta->Aviso()->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), conta->Editor());
        Escriturario::Digitar(*frm, c.campo, S("31"));
        EXPECT_TRUE(conta->Resultado()->text().contains(S("Honorários"))) << conta->Resultado()->text().toStdString();
        frm->Cancelar();
        frm->close();
    }
}

} // namespace
