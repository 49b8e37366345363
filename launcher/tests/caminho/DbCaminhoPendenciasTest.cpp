// What a clerk without every right, or without the office's set-up, meets at the windows: a key or a list's
// "Cadastro" of a window not granted says why instead of doing nothing, and a message that stops the work names the
// menu entry whose window mends it, by the captions the clerk sees there.
#include "billing/collection/tests/CobrancaBancariaFixture.h"
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/ui/QtDialogs.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"
#include "tests/support/TextoPdf.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

// The return lines of Banco do Brasil, from the bank collection tests' own writer.
struct LinhasRetornoBB : DbCobrancaBancariaTest {
    using DbCobrancaBancariaTest::Gravar;
    using DbCobrancaBancariaTest::HeaderBB;
    using DbCobrancaBancariaTest::PagamentoBB;
    using DbCobrancaBancariaTest::Trailer;
    void TestBody() override {}
};

class DbCaminhoPendenciasTest : public DbCaminhoTest
{
  protected:
    QString UltimaMensagem() { return Dialogs().Textos().isEmpty() ? QString() : Dialogs().Textos().last(); }
};

// A clerk given only the clients' register: the receipts' key (Ctrl+Shift+R) says it is denied (two actions on the
// key used to make it do nothing); the clients' form opens with a page it may not show saying why; the "Cadastro" of
// the cash account list says which window is denied, and the list itself, a read-only one, still hands its row.
TEST_F(DbCaminhoPendenciasTest, ADeniedKeyPageOrRegisterSaysWhyAndTheGrantedFormStillWorks)
{
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
    Con().SetUsuario(5, S("ana")); // in the administrator's place
    // (The clients' register is its module's: the module's right opens it.)
    const TnClassInfo *cliente = nFindClass(S("TKalvoDMPessoaFinCliente"));
    ASSERT_TRUE(cliente);
    UsuarioComDireitos({nDireitoModulo(cliente->module)});
    Escriturario clerk(AbrirMenu());
    QApplication::setActiveWindow(menu.get());

    const qsizetype antes = Dialogs().Textos().size();
    QTest::keyClick(menu.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GT(Dialogs().Textos().size(), antes) << "a tecla não disse nada";
    EXPECT_TRUE(UltimaMensagem().startsWith(S("Usuário sem direito de acesso a \"Recebimentos\"")))
        << UltimaMensagem().toStdString();

    auto *clientes = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Clientes")}));
    ASSERT_TRUE(clientes) << Dialogs().Textos().join(S(" | ")).toStdString();
    // The clients' segmentation, a register with a right of its own, keeps its page and says there why it is empty.
    QStringList paginas;
    for (QTabWidget *abas : clientes->findChildren<QTabWidget *>())
        for (int i = 0; i < abas->count(); ++i)
            if (auto *aviso = qobject_cast<QLabel *>(abas->widget(i)))
                paginas << abas->tabText(i) + S(": ") + aviso->text();
    EXPECT_TRUE(paginas.contains(S("Segmentação de Clientes: Usuário sem direito de acesso a \"Segmentação de "
                                   "Clientes\".")))
        << paginas.join(S(" | ")).toStdString();
    ASSERT_TRUE(clientes->Incluir()) << clientes->TextoStatus().toStdString();
    QString recusa;
    bool listaAbriu = false, cadastroAbriu = false;
    TnEditorCampo *conta = clientes->Editor(S("CODIGOCAIXACONTA"));
    ASSERT_TRUE(conta);
    Escriturario::AbrirLista(*clientes, *conta, [&](QDialog &d) {
        QDialog *dlg = &d;
        auto *lista = dlg->findChild<TnFrmGrid *>();
        listaAbriu = lista != nullptr;
        if (!lista || !lista->Botao(S("Cadastro"))) {
            dlg->reject();
            return;
        }
        const QWidgetList abertas = QApplication::topLevelWidgets();
        const qsizetype ditas = Dialogs().Textos().size();
        QTest::mouseClick(lista->Botao(S("Cadastro")), Qt::LeftButton);
        QWidget *nova = Escriturario::NovaJanela(abertas);
        cadastroAbriu = qobject_cast<TnFrmCadastro *>(nova) != nullptr;
        if (nova)
            nova->close();
        if (Dialogs().Textos().size() > ditas)
            recusa = Dialogs().Textos().last();
        lista->Tabela()->setFocus();
        QTest::keyClick(lista->Tabela(), Qt::Key_Return);
    });
    EXPECT_TRUE(listaAbriu) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_FALSE(cadastroAbriu);
    EXPECT_TRUE(recusa.startsWith(S("Usuário sem direito de acesso a \"Contas Caixa\""))) << recusa.toStdString();
    EXPECT_EQ(conta->Resultado()->text(), S("Banco do Brasil"));
    clientes->Cancelar();
}

// A message that stops the work names the menu entry and the window that mend it, and the field by its caption
// there: the payment without the office's financial configuration, the receipt whose cash account has no chart
// account. The clerk follows the message's words in the menu and finds them.
TEST_F(DbCaminhoPendenciasTest, AMessageThatStopsTheWorkLeadsToTheWindowThatMendsIt)
{
    Escriturario clerk(AbrirMenuDoEscritorio());

    // The payments page of the work area, for an office without its financial configuration.
    auto *area =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
    ASSERT_TRUE(area) << Dialogs().Textos().join(S(" | ")).toStdString();
    QPushButton *pagamentos = area->BotaoProcesso(S("btnExPagamento"));
    if (!pagamentos || !pagamentos->isVisibleTo(area))
        pagamentos = area->BotaoProcesso(S("btnExTransacao"));
    ASSERT_TRUE(pagamentos);
    const qsizetype antes = Dialogs().Textos().size();
    Dialogs().Responder(0); // the message's one button
    QTest::mouseClick(pagamentos, Qt::LeftButton);
    ASSERT_GT(Dialogs().Textos().size(), antes);
    const QString pagamento = UltimaMensagem();
    area->close();

    // The receipt booked from billing whose cash account has no chart account.
    QString recebimento;
    {
        auto integracao = CriarDMNovoAs<IKalvoIntegracaoRecebimentoCR>(S("TKalvoIntegracaoFprRecebCR"));
        ASSERT_TRUE(integracao);
        TnRecebimentoCR r;
        r.CodigoEscrit = 1;
        r.NumeroDctoCR = S("A1");
        r.SeqCR = 1;
        try {
            integracao->Importar(r);
        } catch (const EnException &e) {
            recebimento = e.Message();
        }
    }

    const struct {
        const QString &mensagem;
        QStringList menu;    // as the message names it
        QStringList entrada; // the entry it leads to
        const char *janela;  // the window's title, when the message names it
        const char *campo;   // a field it names, by its caption there
        const char *caption;
    } casos[] = {
        {pagamento,
         {S("Configurações"), S("Configuração Escritório - Novo")},
         {S("Configurações"), S("Configuração Escritório - Novo")},
         "Gerais da Empresa",
         nullptr,
         nullptr},
        {recebimento,
         {S("Cadastros"), S("Contas Caixa")},
         {S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")},
         nullptr,
         "CODIGOCAIXAPLANO",
         "Conta do Plano"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ASSERT_TRUE(c.mensagem.contains(c.menu.join(S(" > "))));
        auto *janela = qobject_cast<TnFrmCadastro *>(clerk.Abrir(c.entrada));
        ASSERT_TRUE(janela) << Dialogs().Textos().join(S(" | ")).toStdString();
        if (c.janela) {
            EXPECT_TRUE(c.mensagem.contains(S("janela \"%1\"").arg(S(c.janela))));
            EXPECT_EQ(janela->windowTitle(), S(c.janela));
        }
        if (c.campo) {
            EXPECT_TRUE(c.mensagem.contains(S("\"%1\"").arg(S(c.caption))));
            ASSERT_TRUE(janela->Rotulo(S(c.campo)));
            EXPECT_TRUE(janela->Rotulo(S(c.campo))->text().startsWith(S(c.caption)))
                << janela->Rotulo(S(c.campo))->text().toStdString();
        }
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The receipt's own field it names is the receipts form's, by the caption the form shows (it said "Conta Caixa").
    EXPECT_TRUE(recebimento.contains(S("\"Conta Bancária\" do recebimento"))) << recebimento.toStdString();
    nSelecaoAtual().GetParams().ParamByName(S("DataRctoCR_MAIORIGUAL")).SetAsString(S("2026-03-01"));
    nSelecaoAtual().GetParams().ParamByName(S("DataRctoCR_MENORIGUAL")).SetAsString(S("2026-03-31"));
    nDMSelecao().PublicarValoresGlobais();
    auto *recebimentos =
        qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Recebimentos")}));
    ASSERT_TRUE(recebimentos) << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_TRUE(recebimentos->Rotulo(S("CODIGOCAIXACONTA")));
    EXPECT_TRUE(recebimentos->Rotulo(S("CODIGOCAIXACONTA"))->text().startsWith(S("Conta Bancária")))
        << recebimentos->Rotulo(S("CODIGOCAIXACONTA"))->text().toStdString();
}

// The invoice printed from "Imprimir Nota Fiscal" to a PDF writes the office's and the client's CEPs as the post
// office does (00000-000) whatever way they were typed, and its column titles whole.
TEST_F(DbCaminhoPendenciasTest, ThePrintedInvoiceWritesItsCepsInTheirForm)
{
    // The head office's address, its CEP typed without the hyphen.
    Sql("update ESTAB set ENDERECOESTAB = 'Rua das Flores', CEPENDERESTAB = '01001000' where CODIGOEMPRESA = 1 and "
        "CODIGOESTAB = 1");
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
    ServicoHonorarios();
    Cliente(100, "Padaria");
    Sql("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'Avenida Brasil')");
    Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, SIGLAESTADO, CEP) values (1, 1, 'SP', '04000000')");
    Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (100, 1, 1, 500)");
    Contrato(100);
    ServicoFixo(100, "500");
    ASSERT_NO_FATAL_FAILURE(FaturarMarco());

    Escriturario clerk(AbrirMenu());
    auto *imprimir =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Imprimir Nota Fiscal")}));
    ASSERT_TRUE(imprimir) << Dialogs().Textos().join(S(" | ")).toStdString();
    const QString pdf = TempPath() + S("/nota.pdf");
    for (const auto &[alias, texto] :
         {std::pair{"pCodigoEscrit", S("1")}, std::pair{"pSerie", S("A")}, std::pair{"pNotaInicial", S("1")},
          std::pair{"pNotaFinal", S("1")}, std::pair{"pArquivo", pdf}})
        ASSERT_NO_FATAL_FAILURE(Escriturario::Parametro(*imprimir, alias, texto));
    QTest::keyClick(imprimir->BotaoExecutar(), Qt::Key_Space);
    EXPECT_TRUE(imprimir->LinhasMensagens().join(u'|').contains(S("1 nota(s) fiscal(is) gravada(s)")))
        << imprimir->LinhasMensagens().join(S(" | ")).toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado : {"CEP 01001-000", "CEP 04000-000", "Código Descrição Unid. Qtde Valor Unitário"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
}

// The billing month's record forms at 1024x768: inside the screen, every button of their bar whole (the receivables'
// "Dividir Contas a Receber" was cut at the edge).
TEST_F(DbCaminhoPendenciasTest, TheBillingFormsShowEveryButtonOfTheirBarWhole)
{
    Escriturario clerk(AbrirMenu());
    for (const auto &[nome, valor] :
         {std::pair{"CodigoEscrit", "1"}, std::pair{"DATAEMISSAONS_MAIORIGUAL", "2026-03-01"},
          std::pair{"DATAEMISSAONS_MENORIGUAL", "2026-03-31"}, std::pair{"DataRctoCR_MAIORIGUAL", "2026-03-01"},
          std::pair{"DataRctoCR_MENORIGUAL", "2026-03-31"}, std::pair{"DataVctoCR_MAIORIGUAL", "2026-03-01"},
          std::pair{"DataVctoCR_MENORIGUAL", "2026-03-31"}})
        nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
    nDMSelecao().PublicarValoresGlobais();
    // Each form by its menu entry, with a button of its own it must show whole.
    const struct {
        QStringList caminho;
        const char *botao;
    } formularios[] = {
        {{S("Movimentos"), S("Financeiro"), S("Contas a Receber")}, "Dividir Contas a Receber"},
        {{S("Movimentos"), S("Financeiro"), S("Recebimentos")}, "Excluir"},
        {{S("Movimentos"), S("Faturamento"), S("Nota Fiscal")}, "Excluir"},
        {{S("Movimentos"), S("Faturamento"), S("Serviços Fixos")}, "Excluir"},
        {{S("Cadastros"), S("Clientes"), S("Clientes")}, "Excluir"},
        {{S("Cadastros"), S("Clientes"), S("Contratos Clientes")}, "Excluir"},
        {{S("Cadastros"), S("Pessoas"), S("Pessoas")}, "Excluir"},
    };
    for (const auto &[caminho, botao] : formularios) {
        SCOPED_TRACE(caminho.join(S(" > ")).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(caminho));
        ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
        QApplication::processEvents();
        const QRect r = frm->frameGeometry();
        EXPECT_TRUE(NaTela(*frm)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        auto *incluir = frm->findChild<QPushButton *>(S("btnIncluir"));
        ASSERT_TRUE(incluir && incluir->parentWidget());
        QStringList cortados, inteiros;
        for (QPushButton *b : incluir->parentWidget()->findChildren<QPushButton *>())
            if (b->isVisibleTo(frm))
                (b->visibleRegion().boundingRect() != b->rect() ? cortados : inteiros) << b->text().remove(u'&');
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(S(", ")).toStdString();
        EXPECT_TRUE(inteiros.contains(S(botao))) << inteiros.join(S(", ")).toStdString();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A long record form at 1024x768, filled from the bottom of its fields: the save by keyboard refuses an empty required
// field lying out of sight above, and brings it into the scroll area's view with the focus in it.
TEST_F(DbCaminhoPendenciasTest, TheSaveBringsTheRefusedFieldIntoView)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    for (const QStringList &caminho : {QStringList{S("Cadastros"), S("Clientes"), S("Clientes")}}) {
        SCOPED_TRACE(caminho.join(S(" > ")).toStdString());
        auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir(caminho));
        ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
        QApplication::processEvents();
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        // The last field of the master's scroll area takes the focus, which scrolls its area to the bottom.
        TnEditorCampo *ultimo = nullptr;
        QScrollArea *area = nullptr;
        for (QScrollArea *a : frm->findChildren<QScrollArea *>())
            for (TnEditorCampo *e :
                 a->widget() ? a->widget()->findChildren<TnEditorCampo *>() : QList<TnEditorCampo *>{})
                if (e->isVisibleTo(frm) && e->Editor()->isEnabled() &&
                    (!ultimo || e->mapTo(a->widget(), QPoint()).y() > ultimo->mapTo(a->widget(), QPoint()).y())) {
                    ultimo = e;
                    area = a;
                }
        ASSERT_TRUE(ultimo && area);
        QApplication::setActiveWindow(frm);
        ultimo->Editor()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const auto vistoEm = [area](QWidget *w, int topo) {
            const int y = w->mapTo(area->widget(), QPoint()).y();
            return y >= topo && y + w->height() <= topo + area->viewport()->height();
        };
        const int topoAntes = -area->widget()->y();
        ASSERT_GT(topoAntes, 0) << "the form's fields fit without scrolling";

        const qsizetype ditas = Dialogs().Textos().size();
        EXPECT_FALSE(Escriturario::Gravar(*frm));
        ASSERT_GT(Dialogs().Textos().size(), ditas);
        const QString recusa = Dialogs().Textos().last();
        QApplication::processEvents();
        QWidget *foco = QApplication::focusWidget();
        TnEditorCampo *recusado = nullptr;
        for (QWidget *w = foco; w && !recusado; w = w->parentWidget())
            recusado = qobject_cast<TnEditorCampo *>(w);
        ASSERT_TRUE(recusado) << recusa.toStdString();
        ASSERT_TRUE(recusado->Field());
        EXPECT_TRUE(recusa.contains(recusado->Field()->DisplayLabel())) << recusa.toStdString();
        ASSERT_TRUE(area->widget()->isAncestorOf(recusado));
        EXPECT_FALSE(vistoEm(recusado, topoAntes)) << "the refused field was in sight already";
        EXPECT_TRUE(vistoEm(recusado, -area->widget()->y()))
            << recusado->Campo().toStdString() << " at " << recusado->mapTo(area->widget(), QPoint()).y()
            << ", view from " << -area->widget()->y();
        frm->Cancelar();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The return report printed from its window, a return file of Banco do Brasil read: its column titles and the
// payment's date stay whole on the page ("Docume/nto" and "15/12/20/26" were broken across lines).
TEST_F(DbCaminhoPendenciasTest, TheReturnReportKeepsItsWordsAndDatesWhole)
{
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, INTEGRARRCTOCAIXA) values (1, 1, 0, "
        "'1')");
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (100, 'Padaria', 1)");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
        "DIGITOCONTA, NUMEROCONVENIO, CODIGOCAIXAPLANO) values (1, 'BB', 1, 1234, 56789, '0', '1234567', 310)");
    // The receipt is booked on the title's revenue account 7 and the bank's account 310 of the chart.
    Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3) values ('1', 1, 3)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (7, 2, '3.1.1', 'Honorários'), "
        "(310, 2, '1.1.1', 'Bancos')");
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CODIGOCAIXACONTA, NOSSONUMERO) values "
        "(1, "
        "'A1', 100, ?, ?, 100, 7, 1, 1, ?, 2, 1, 1)",
        {QDate(2026, 12, 1), QDate(2026, 12, 27), QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
    const QString ret = TempPath() + S("/bb.ret");
    LinhasRetornoBB::Gravar(ret, QStringList{LinhasRetornoBB::HeaderBB()} + LinhasRetornoBB::PagamentoBB(1, 10000) +
                                     QStringList{LinhasRetornoBB::Trailer()});

    Escriturario clerk(AbrirMenu());
    auto *retorno = qobject_cast<TnFrmPowerParam *>(
        clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Gerar Recebimentos pelo Arquivo de Retorno Bancário")}));
    ASSERT_TRUE(retorno) << Dialogs().Textos().join(S(" | ")).toStdString();
    auto *leiaute = qobject_cast<QComboBox *>(retorno->Editor(S("pLayout")));
    ASSERT_TRUE(leiaute);
    const int bb = leiaute->findText(S("BB - Padrão CNAB 240"));
    ASSERT_GE(bb, 0);
    QApplication::setActiveWindow(retorno);
    leiaute->setFocus(Qt::TabFocusReason);
    leiaute->setCurrentIndex(bb);
    emit leiaute->activated(bb);
    const QString pdf = TempPath() + S("/retorno.pdf");
    for (const auto &[alias, texto] :
         {std::pair{"pCodigoEscrit", S("1")}, std::pair{"pCaminhoArquivo", ret}, std::pair{"pArquivoRelatorio", pdf}})
        ASSERT_NO_FATAL_FAILURE(Escriturario::Digitar(*retorno, alias, texto));
    QTest::keyClick(retorno->BotaoExecutar(), Qt::Key_Space);
    ASSERT_TRUE(QFile::exists(pdf)) << retorno->LinhasMensagens().join(S(" | ")).toStdString() << " | "
                                    << Dialogs().Textos().join(S(" | ")).toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *inteiro : {"Linha Documento Nosso Número Data Recebido", "A1", "15/12/2026", "100,00"})
        EXPECT_TRUE(texto.contains(S(inteiro))) << inteiro << "\n" << texto.toStdString();
}

// A message box reads its confirmation button one way, "OK", whether the message was written with "Ok" or "OK".
TEST(CaixaDeMensagem, SpellsItsOkButtonOneWay)
{
    for (const QStringList &botoes : {QStringList{QStringLiteral("Ok")}, QStringList{QStringLiteral("OK")},
                                      QStringList{QStringLiteral("Ok"), QStringLiteral("Cancelar")}, QStringList{}}) {
        SCOPED_TRACE(botoes.join(u'|').toStdString());
        std::unique_ptr<QWidget> w(
            TnQtDialogs::CriarMensagem(QStringLiteral("Valor maior que o devido!"), mtWarning, botoes));
        auto *caixa = qobject_cast<QMessageBox *>(w.get());
        ASSERT_TRUE(caixa);
        ASSERT_FALSE(caixa->buttons().isEmpty());
        EXPECT_EQ(caixa->defaultButton()->text(), QStringLiteral("OK"));
        if (botoes.size() > 1) {
            EXPECT_EQ(caixa->buttons().size(), 2);
        }
    }
}

// The period of the day's work, chosen in "Período" by keyboard, is proposed again by that window in the next session,
// and the menu's panel shows it once confirmed.
TEST_F(DbCaminhoPendenciasTest, TheNextSessionProposesTheLastPeriod)
{
    const auto periodo = [this](const QString &inicio, const QString &fim) {
        QStringList propostos;
        Escriturario(*menu).Periodo([&](QLineEdit &ini, QLineEdit &ult) {
            propostos << ini.text() << ult.text();
            for (const auto &[ed, texto] : {std::pair{&ini, inicio}, std::pair{&ult, fim}})
                if (!texto.isEmpty())
                    Escriturario::Redigitar(ed, texto, Qt::Key_Tab);
        });
        return propostos;
    };
    const auto sessao = [this] { AbrirMenuDoEscritorio(); };
    sessao();
    periodo(S("01032026"), S("31032026"));
    EXPECT_EQ(menu->TextoPainel(3), S("Período: 01/03/2026 a 31/03/2026"));

    menu.reset();
    nLiberarSelecao();
    sessao();
    EXPECT_EQ(periodo(QString(), QString()), (QStringList{S("01/03/2026"), S("31/03/2026")}));
    EXPECT_EQ(menu->TextoPainel(3), S("Período: 01/03/2026 a 31/03/2026"));
}

} // namespace
