// Payables and transfers driven to what they store, through the windows and the keyboard at 1024x768: one instalment
// of three paid on the work area's payments page, the payment's receipt printed to PDF from the payable's own window,
// and a transfer between two cash accounts saved on the work area's movements page.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/ExibirModalQt.h"
#include "framework/ui/FrmVisualizarRelatorio.h"
#include "framework/ui/GradeProcesso.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/TextoPdf.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoResultadosPagarTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR) values (1, ?)", {QDate(2026, 1, 1)});
        Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, NATURGRUPO1, TIPOGRUPO1, MASCGRUPO2, NATURGRUPO2, "
            "TIPOGRUPO2) values ('1', '9.9', 1, 1, '9.9', -1, 2)");
        Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
            "BALANCOFINANCEIRO) values (1, 1, '1', 'Disponível', 1, 0, '0'), (10, 2, '1.1', 'Caixa', 1, 1, '0'), "
            "(11, 2, '1.2', 'Banco', 1, 4, '0'), (4, 1, '4', 'Despesas', 1, 0, '0'), (21, 2, '4.1', 'Aluguel', 1, 0, "
            "'0')");
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Imobiliária Cinco', 0)");
        // Payable 7: the rent's invoice NF/A/123 in three instalments of 100.00, none paid.
        Sql("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
            "NUMERONF, SERIENF, ESPECIENF, CODIGOCONTA, TIPOVENCTOCAB, DIASVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, "
            "VALORPAGCAB, SITUACAOPAG) values (1, 7, 5, ?, 123, 'A', 'NF', 21, 0, 0, 3, ?, 300, 1)",
            {QDate(2026, 1, 10), QDate(2026, 2, 10)});
        for (int p = 1; p <= 3; ++p)
            Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
                "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, NOMINALPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, "
                "DOCUMENTOPAG, JUROPAG, MULTAPAG, DESCONTOPAG, TARIFAPAG, ORIGEMPAG) values (1, 7, ?, ?, ?, ?, 100, "
                "100, 100, 1, 21, 5, 'NF/A/123', 0, 0, 0, 0, 1)",
                {p, p, QDate(2026, 1, 10), QDate(2026, 1 + p, 10)});
    }
    // The main window, the office of the selection and its period of payables, and the program's modal windows.
    TKalvoSMenu &AbrirMenuDoEscritorio()
    {
        TKalvoSMenu &m = AbrirMenu();
        // The office of the selection, and its period of payables.
        for (const auto &[nome, valor] :
             {std::pair{"CodigoEscrit", "1"}, std::pair{"DataLancamentoPagCab_MAIORIGUAL", "2026-01-01"},
              std::pair{"DataLancamentoPagCab_MENORIGUAL", "2026-12-31"}})
            nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
        nDMSelecao().PublicarValoresGlobais();
        nInstalarExibirModalQt(menu.get());
        return m;
    }
    void TearDown() override
    {
        nSetExibirModal(nullptr);
        nSetExibirSemEsperar(nullptr);
        TnRelatorios::Instance().SetVisualizador(nullptr);
        TTransacao::Destruir();
        DbCaminhoTest::TearDown();
    }

    static std::string Dinheiro(const char *sql, const QVariantList &p = {})
    {
        const QVariant v = Valor(sql, p);
        return nValor::IsNull(v) ? std::string() : nValor::AsDecimal(v, S("valor")).ToString(2).toStdString();
    }
    static std::string Data(const QVariant &v)
    {
        return nValor::IsNull(v) ? std::string() : nValor::AsDate(v, S("data")).toString(Qt::ISODate).toStdString();
    }
    // The rows a query answers, each as its columns joined by ";" (money with two decimals), rows by " | ".
    static std::string Linhas(const char *sql)
    {
        QStringList out;
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql));
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList cols;
            for (int i = 0; i < r->FieldCount(); ++i) {
                const QVariant v = r->Fields(i)->Value();
                const TnFieldType tipo = r->Fields(i)->DataType();
                if (nValor::IsNull(v))
                    cols << QString();
                else if (tipo == TnFieldType::Decimal || tipo == TnFieldType::Float)
                    cols << nValor::AsDecimal(v, S("v")).ToString(2);
                else
                    cols << nValor::AsString(v);
            }
            out << cols.join(u';');
        }
        return out.join(S(" | ")).toStdString();
    }

    // The work area opened from its menu entry and the page of the button `tecla` (its Alt letter) opened by
    // keyboard: the page's editor.
    TnFrmPowerParam *AbrirPagina(Escriturario &clerk, Qt::Key tecla)
    {
        auto *area =
            qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
        EXPECT_TRUE(area);
        if (!area)
            return nullptr;
        FArea = area;
        TnFrmPowerParam *pagina = Escriturario::PaginaPorAtalho(*area, tecla);
        EXPECT_TRUE(pagina) << Dialogs().Textos().join(S(" | ")).toStdString();
        return pagina;
    }
    // Ins in a grid of the page, an account typed in its first cell and, when given, the value in the value cell.
    static void Linha(TnFrmPowerParam &pagina, const char *grade, const QString &conta, const QString &valor = {})
    {
        TnGradeProcesso *g = pagina.Grade(S(grade));
        ASSERT_TRUE(g) << grade;
        QTableView *t = g->Tabela();
        QApplication::setActiveWindow(pagina.window());
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Insert);
        const int linha = t->currentIndex().row();
        KalvoTeste::DigitarCelula(t, linha, 0, conta, false);
        if (valor.isEmpty())
            return;
        // Enter on an origin value shows the line's detail: the clerk leaves it with Esc.
        if (qstrcmp(grade, "grdOrigem") == 0)
            Escriturario::QuandoModal<TnFrmPowerParam>([](TnFrmPowerParam &detalhe) {
                QWidget *foco = QApplication::focusWidget();
                QTest::keyClick(foco && foco->window() == &detalhe ? foco : &detalhe, Qt::Key_Escape);
                if (detalhe.isVisible()) {
                    ADD_FAILURE() << "Esc não fechou o detalhamento";
                    detalhe.done(QDialog::Rejected);
                }
            });
        KalvoTeste::DigitarCelula(t, linha, ValorColuna(*t), valor);
    }
    static int ValorColuna(const QTableView &t)
    {
        for (int c = 0; c < t.model()->columnCount(); ++c)
            if (t.model()->headerData(c, Qt::Horizontal).toString().startsWith(S("Valor")))
                return c;
        return 2;
    }
    // A grid's rows as the clerk reads them: the visible cells joined by ";".
    static QStringList Celulas(const QTableView &t)
    {
        QStringList out;
        for (int r = 0; r < t.model()->rowCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < t.model()->columnCount(); ++c)
                if (!t.isColumnHidden(c))
                    cols << t.model()->index(r, c).data().toString();
            out << cols.join(u';');
        }
        return out;
    }
    static void Foto(QWidget *w, const char *nome)
    {
        QApplication::processEvents();
        if (w)
            w->window()->grab().save(QStringLiteral("/tmp/h39c-%1.png").arg(S(nome)));
    }

    QPointer<TnFrmPowerParam> FArea;
};

// Payable 7's first instalment paid from the cash on the payments page: the titles dialog (Shift+Ctrl+T) lists the
// three open instalments, Enter chooses the first, the cash typed in the destination takes its value, F10 saves.
// The payment is dated the day typed on the page; the instalment is settled with its payment row, the other two stay
// open, the header is partly paid, the cash has its credit of 100.00, and the payable's window shows it so.
TEST_F(DbCaminhoResultadosPagarTest, OneInstalmentOfThreeIsPaidOnThePaymentsPage)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *pagina = AbrirPagina(clerk, Qt::Key_P);
    ASSERT_TRUE(pagina);
    EXPECT_TRUE(NaTela(*FArea)) << FArea->frameGeometry().width() << "x" << FArea->frameGeometry().height();
    Escriturario::Parametro(*pagina, "pDataOper", S("15022026"));
    Foto(pagina, "pagamento-aberto");

    // The titles dialog: what it offers, the first instalment chosen with Enter, closed with Esc.
    QStringList oferecidos, rodape, modais;
    Escriturario::QuandoModal<TnFrmPowerParam>([&](TnFrmPowerParam &titulos) {
        modais << titulos.windowTitle();
        Foto(&titulos, "pagamento-titulos");
        TnGradeProcesso *g = titulos.Grade(S("grdTitulos"));
        if (!g) {
            ADD_FAILURE() << "sem a grade de títulos";
            titulos.done(QDialog::Rejected);
            return;
        }
        QTableView *tv = g->Tabela();
        oferecidos = Celulas(*tv);
        tv->setFocus();
        g->SetLinhaAtual(0);
        QTest::keyClick(tv, Qt::Key_Return);
        QApplication::processEvents();
        if (g->Rodape())
            rodape << g->Rodape()->text();
        Foto(&titulos, "pagamento-titulo-escolhido");
        QTest::keyClick(tv, Qt::Key_Escape);
        if (titulos.isVisible()) {
            ADD_FAILURE() << "Esc não fechou os títulos: " << Dialogs().Textos().join(S(" | ")).toStdString();
            titulos.done(QDialog::Rejected);
        }
    });
    QWidget *data = pagina->Editor(S("pDataOper"));
    ASSERT_TRUE(data);
    data->setFocus();
    QTest::keyClick(data, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 100 && modais.isEmpty(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(modais, QStringList{S("Contas a Pagar")}) << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_EQ(oferecidos.size(), 3) << oferecidos.join(S(" | ")).toStdString();
    for (const QString &l : oferecidos)
        EXPECT_TRUE(l.contains(S("NF/A/123")) && l.contains(S("100,00"))) << l.toStdString();
    EXPECT_EQ(rodape, QStringList{S("Valor Total Títulos R$ 100,00    Quantidade Títulos 1")});

    // The origin shows the instalment; the cash typed in the destination takes what balances it.
    TnGradeProcesso *origem = pagina->Grade(S("grdOrigem"));
    ASSERT_TRUE(origem);
    const QStringList linhasOrigem = Celulas(*origem->Tabela());
    ASSERT_EQ(linhasOrigem.size(), 1);
    EXPECT_TRUE(linhasOrigem[0].startsWith(S("21;Aluguel"))) << linhasOrigem[0].toStdString();
    EXPECT_TRUE(linhasOrigem[0].contains(S("100,00"))) << linhasOrigem[0].toStdString();
    Linha(*pagina, "grdDestino", S("10"));
    QTableView *destino = pagina->Grade(S("grdDestino"))->Tabela();
    EXPECT_EQ(destino->model()->index(0, ValorColuna(*destino)).data().toString().toStdString(), "100,00");
    Foto(pagina, "pagamento-digitado");

    // The next payment, after the save, opens with the two titles left: closed with Esc.
    Escriturario::QuandoModal<TnFrmPowerParam>([](TnFrmPowerParam &titulos) {
        QTest::keyClick(&titulos, Qt::Key_Escape);
        if (titulos.isVisible())
            titulos.done(QDialog::Rejected);
    });
    QTest::keyClick(destino, Qt::Key_F10);
    QApplication::processEvents();
    Foto(pagina, "pagamento-gravado");
    EXPECT_TRUE(pagina->LinhasMensagens().contains(TFprMensagens::TransacaoGravada(1)))
        << pagina->LinhasMensagens().join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();

    // ---- what is stored
    EXPECT_EQ(Linhas("select CODIGOPAGAR, SITUACAOPAG, SALDOPAG from FPRCONTAPAGAR where CODIGOESCRIT = 1 order by "
                     "CODIGOPAGAR"),
              "1;3;0.00 | 2;1;100.00 | 3;1;100.00");
    EXPECT_EQ(Linhas("select CODIGOPAGAR, VALORBAIXA, CODIGOACERTO from FPRCONTAPAGARBAIXA where CODIGOESCRIT = 1"),
              "1;100.00;1");
    EXPECT_EQ(Valor("select SITUACAOPAG from FPRCONTAPAGARCAB where CODIGOESCRIT = 1 and CODIGOPAGARCAB = 7").toInt(),
              2);
    EXPECT_EQ(Linhas("select FINALIDADEACERTO, VALORACERTO from FPRACERTO where CODIGOESCRIT = 1"), "2;100.00");
    // On the day typed, not the day the page opened on.
    EXPECT_EQ(Data(Valor("select DATAACERTO from FPRACERTO where CODIGOESCRIT = 1")), "2026-02-15");
    EXPECT_EQ(Data(Valor("select DATALANCAMENTOBAIXA from FPRCONTAPAGARBAIXA")), "2026-02-15");
    EXPECT_EQ(Linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA from FPRCAIXA where CODIGOESCRIT = 1 order by "
                     "CODIGOCONTA"),
              "10;-1;100.00 | 21;1;100.00");
    EXPECT_EQ(Dinheiro("select sum(VALORCRED) - sum(VALORDEB) from FPRCONTASALDO where CODIGOCONTA = 10"), "100.00");

    // ---- what the payable's window shows now: the first instalment settled, its payment on the payments page
    auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Contas a Pagar")}));
    ASSERT_TRUE(frm);
    TnFrmGrid *parcelas = Escriturario::Pagina(*frm, "TnFprDMFPRCONTAPAGAR");
    TnFrmGrid *pagamentos = Escriturario::Pagina(*frm, "TnFprDMFPRCONTAPAGARBAIXA");
    ASSERT_TRUE(parcelas && pagamentos);
    EXPECT_EQ(Escriturario::Coluna(*parcelas, S("Situação")).join(S(" | ")).toStdString(), "Quitado | Aberto | Aberto");
    EXPECT_EQ(pagamentos->Tabela()->model()->rowCount(), 1);
    Foto(frm, "conta-pagar-parcela-paga");
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// In the titles dialog Space ticks the title under the cursor as Enter does, and Space on a ticked title takes the
// tick away after the question: two instalments ticked, the first untied again, the footer and the origin follow.
TEST_F(DbCaminhoResultadosPagarTest, SpaceTicksATitleInTheTitlesDialog)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *pagina = AbrirPagina(clerk, Qt::Key_P);
    ASSERT_TRUE(pagina);
    Escriturario::Parametro(*pagina, "pDataOper", S("15022026"));
    QStringList rodapes, marcas;
    bool visto = false;
    Escriturario::QuandoModal<TnFrmPowerParam>([&](TnFrmPowerParam &titulos) {
        visto = true;
        TnGradeProcesso *g = titulos.Grade(S("grdTitulos"));
        if (!g) {
            ADD_FAILURE() << "sem a grade de títulos";
            titulos.done(QDialog::Rejected);
            return;
        }
        if (QLabel *data = titulos.Rotulo(S("pDataOperacao"))) {
            EXPECT_TRUE(data->text().startsWith(S("Data Operação"))) << data->text().toStdString();
        }
        QTableView *tv = g->Tabela();
        const auto rodape = [&] {
            QApplication::processEvents();
            rodapes << (g->Rodape() ? g->Rodape()->text() : QString());
        };
        // The keys go to the grid once the dialog is the active window and the grid has the keyboard (on a loaded
        // machine the dialog may be shown a moment before it is active, and a key sent then is lost).
        for (int i = 0; i < 250; ++i) {
            QApplication::setActiveWindow(&titulos);
            tv->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            if (titulos.isActiveWindow() && QApplication::focusWidget() == tv && tv->model()->rowCount() > 1)
                break;
            QTest::qWait(20);
        }
        g->SetLinhaAtual(0);
        if (QApplication::focusWidget() != tv || tv->currentIndex().row() != 0) {
            ADD_FAILURE() << "a grade de títulos não tem o foco";
            titulos.done(QDialog::Rejected);
            return;
        }
        QTest::keyClick(tv, Qt::Key_Space);
        rodape();
        QTest::keyClick(tv, Qt::Key_Down);
        QTest::keyClick(tv, Qt::Key_Space);
        rodape();
        // Back on the first: its tick is taken away once the clerk says so.
        Dialogs().Responder(S("Sim"));
        QTest::keyClick(tv, Qt::Key_Up);
        QTest::keyClick(tv, Qt::Key_Space);
        rodape();
        for (int r = 0; r < tv->model()->rowCount(); ++r)
            marcas << tv->model()->index(r, 0).data().toString();
        QTest::keyClick(tv, Qt::Key_Escape);
        if (titulos.isVisible())
            titulos.done(QDialog::Rejected);
    });
    QWidget *data = pagina->Editor(S("pDataOper"));
    ASSERT_TRUE(data);
    data->setFocus();
    QTest::keyClick(data, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 100 && !visto; ++i)
        QTest::qWait(20);
    ASSERT_TRUE(visto) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(rodapes, (QStringList{S("Valor Total Títulos R$ 100,00    Quantidade Títulos 1"),
                                    S("Valor Total Títulos R$ 200,00    Quantidade Títulos 2"),
                                    S("Valor Total Títulos R$ 100,00    Quantidade Títulos 1")}));
    EXPECT_EQ(marcas, (QStringList{QString(), S("Sim"), QString()}));
    // The transaction settles the second instalment only.
    const QStringList origem = Celulas(*pagina->Grade(S("grdOrigem"))->Tabela());
    ASSERT_EQ(origem.size(), 1) << origem.join(S(" | ")).toStdString();
    EXPECT_TRUE(origem[0].startsWith(S("21;Aluguel")) && origem[0].contains(S("100,00"))) << origem[0].toStdString();
}

// The editor's titles button names what its page settles: "Contas a Receber" on receipts, "Contas a Pagar" on
// payments; on the movements page, which settles no title, it reads "Títulos" and is shut.
TEST_F(DbCaminhoResultadosPagarTest, TheTitlesButtonNamesWhatThePageSettles)
{
    struct Caso {
        Qt::Key pagina;
        const char *legenda;
        bool aberto;
    };
    const Caso casos[] = {
        {Qt::Key_R, "Contas a Receber", true},
        {Qt::Key_P, "Contas a Pagar", true},
        {Qt::Key_V, "Títulos", false},
    };
    Escriturario clerk(AbrirMenuDoEscritorio());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.legenda);
        TnFrmPowerParam *pagina = AbrirPagina(clerk, c.pagina);
        ASSERT_TRUE(pagina);
        QPushButton *titulos = pagina->BotaoProcesso(S("btnTitulos"));
        ASSERT_TRUE(titulos);
        EXPECT_EQ(titulos->text().remove(u'&'), S(c.legenda));
        EXPECT_EQ(titulos->isEnabled(), c.aberto);
        FArea->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A chart account whose classification has no title account above it is refused in words: "Falta a conta título do
// nível anterior.", and nothing is stored.
TEST_F(DbCaminhoResultadosPagarTest, AnAccountWithoutItsTitleAboveIsRefusedInWords)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *plano = qobject_cast<TnFrmCadastro *>(
        clerk.Abrir({S("Cadastros"), S("Contas / Centro de Custos"), S("Plano de Contas")}));
    ASSERT_TRUE(plano) << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_TRUE(plano->Incluir()) << plano->TextoStatus().toStdString();
    Escriturario::Opcao(*plano, "TIPOCONTA", S("Analítica"));
    Escriturario::Digitar(*plano, "CLASSIFCONTA", S("5.2"));
    Escriturario::Digitar(*plano, "DESCRCONTA", S("Sem título acima"));
    Escriturario::Opcao(*plano, "NATURSALDO", S("Devedor"));
    EXPECT_FALSE(Escriturario::Gravar(*plano));
    const QString ditos = Dialogs().Textos().join(S(" | ")) + S(" | ") + plano->TextoStatus();
    EXPECT_TRUE(ditos.contains(S("Falta a conta título do nível anterior."))) << ditos.toStdString();
    EXPECT_EQ(Valor("select count(*) from FPRCONTA where CLASSIFCONTA = '5.2'").toInt(), 0);
    plano->Cancelar();
    plano->close();
}

// The payable's own window prints the receipt of its payment: on the "Pagamentos" page Shift+Ctrl+I shows the receipt,
// "Salvar PDF..." (Alt+S) writes it where the clerk names the file, and the PDF names the supplier, the payable's
// document and the value paid.
TEST_F(DbCaminhoResultadosPagarTest, APayablesPaymentReceiptIsPrintedToPdfFromItsWindow)
{
    // The first instalment paid on 15/02 by transaction 1.
    Sql("update FPRCONTAPAGAR set SALDOPAG = 0, SITUACAOPAG = 3 where CODIGOESCRIT = 1 and CODIGOPAGAR = 1");
    Sql("update FPRCONTAPAGARCAB set SITUACAOPAG = 2 where CODIGOESCRIT = 1 and CODIGOPAGARCAB = 7");
    Sql("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
        "DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA, CODIGOACERTO) values (1, 7, "
        "1, 1, ?, 100, 0, 0, 0, 1)",
        {QDate(2026, 2, 15)});
    Escriturario clerk(AbrirMenuDoEscritorio());
    nInstalarVisualizadorRelatorioQt();
    auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Contas a Pagar")}));
    ASSERT_TRUE(frm) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(frm->DM()->Campo(S("CODIGOPAGARCAB"))->AsInteger(), 7);
    TnFrmGrid *pagamentos = Escriturario::Pagina(*frm, "TnFprDMFPRCONTAPAGARBAIXA");
    ASSERT_TRUE(pagamentos);
    // The page chosen from the keyboard: the page tabs, then Right until the payments show.
    QTabWidget *paginas = nullptr;
    for (QWidget *w = pagamentos->parentWidget(); w && !paginas; w = w->parentWidget())
        paginas = qobject_cast<QTabWidget *>(w);
    ASSERT_TRUE(paginas);
    QApplication::setActiveWindow(frm);
    paginas->tabBar()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < paginas->count() && !paginas->currentWidget()->isAncestorOf(pagamentos); ++i)
        QTest::keyClick(paginas->tabBar(), Qt::Key_Right);
    ASSERT_TRUE(paginas->currentWidget()->isAncestorOf(pagamentos));
    ASSERT_EQ(pagamentos->Tabela()->model()->rowCount(), 1);
    Foto(frm, "conta-pagar-pagamentos");

    const QString pdf = TempPath() + S("/recibo");
    QStringList vistos;
    Escriturario::QuandoModal<TnFrmVisualizarRelatorio>([&](TnFrmVisualizarRelatorio &v) {
        vistos << v.windowTitle();
        Foto(&v, "recibo-visualizado");
        EXPECT_TRUE(NaTela(v)) << v.frameGeometry().width() << "x" << v.frameGeometry().height();
        Escriturario::QuandoModal<QFileDialog>([&](QFileDialog &d) {
            vistos << d.windowTitle();
            auto *nome = d.findChild<QLineEdit *>(S("fileNameEdit"));
            if (!nome) {
                ADD_FAILURE() << "sem o nome do arquivo";
                d.reject();
                return;
            }
            // The name as the clerk leaves it in the box, then Enter (typed key by key, the box's completion
            // list would take the Enter).
            nome->setText(pdf);
            static_cast<QDialog &>(d).accept();
        });
        // Each key once the viewer is the window the keys go to: an Esc that reached the form under it would close
        // the form while its viewer is still open.
        if (!Escriturario::Focar(v.Texto())) {
            ADD_FAILURE() << "o visualizador não tem o foco";
            v.reject();
            return;
        }
        QTest::keyClick(v.Texto(), Qt::Key_S, Qt::AltModifier);
        for (int i = 0; i < 100 && vistos.size() < 2; ++i)
            QTest::qWait(20);
        if (!Escriturario::Focar(v.Texto())) {
            ADD_FAILURE() << "o visualizador não tem o foco depois de salvar";
            v.reject();
            return;
        }
        QTest::keyClick(v.Texto(), Qt::Key_Escape);
    });
    pagamentos->Tabela()->setFocus();
    QTest::keyClick(pagamentos->Tabela(), Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 100 && vistos.size() < 2; ++i)
        QTest::qWait(20);
    ASSERT_EQ(vistos, (QStringList{S("Recibo de Pagamento"), S("Salvar PDF")}))
        << Dialogs().Textos().join(S(" | ")).toStdString();
    // The name typed without its extension is written as a PDF.
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::exists(pdf + S(".pdf")));
    const QString texto = nTextoPdfCompacto(pdf + S(".pdf"));
    for (const char *esperado : {"Recibo de Pagamento", "a importância de R$ 100,00", "NF/A/123", "1/3", "15/02/2026",
                                 "Imobiliária Cinco", "Transação Nº 1"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << " / " << texto.toStdString();
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// A transfer of 250.00 from the cash to the bank on the movements page: the cash typed in the origin with its value,
// the bank in the destination takes what balances it, F10 saves; both accounts have their movement and balance.
TEST_F(DbCaminhoResultadosPagarTest, ATransferBetweenTwoCashAccountsIsSavedOnTheMovementsPage)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *pagina = AbrirPagina(clerk, Qt::Key_V);
    ASSERT_TRUE(pagina);
    EXPECT_EQ(FArea->AbasObjetos()->tabText(0).remove(u'&'), S("Movimentação"));
    Escriturario::Parametro(*pagina, "pDataOper", S("20022026"));
    Linha(*pagina, "grdOrigem", S("10"), S("250,00"));
    Linha(*pagina, "grdDestino", S("11"));
    const QStringList origem = Celulas(*pagina->Grade(S("grdOrigem"))->Tabela());
    const QStringList destino = Celulas(*pagina->Grade(S("grdDestino"))->Tabela());
    // Enter on the origin value went on to a new, empty origin line.
    ASSERT_EQ(origem.size(), 2);
    EXPECT_TRUE(origem[1].startsWith(S(";"))) << origem[1].toStdString();
    ASSERT_EQ(destino.size(), 1);
    EXPECT_TRUE(origem[0].startsWith(S("10;Caixa")) && origem[0].contains(S("250,00"))) << origem[0].toStdString();
    EXPECT_TRUE(destino[0].startsWith(S("11;Banco")) && destino[0].contains(S("250,00"))) << destino[0].toStdString();
    Foto(pagina, "transferencia-digitada");

    QTest::keyClick(pagina->Grade(S("grdDestino"))->Tabela(), Qt::Key_F10);
    QApplication::processEvents();
    Foto(pagina, "transferencia-gravada");
    EXPECT_TRUE(pagina->LinhasMensagens().contains(TFprMensagens::TransacaoGravada(1)))
        << pagina->LinhasMensagens().join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Linhas("select FINALIDADEACERTO, VALORACERTO from FPRACERTO where CODIGOESCRIT = 1"), "3;250.00");
    EXPECT_EQ(Data(Valor("select DATAACERTO from FPRACERTO where CODIGOESCRIT = 1")), "2026-02-20");
    EXPECT_EQ(Linhas("select C.CODIGOCONTA, C.TIPOMOVCAIXA, C.VALORCAIXA, A.CODIGOACERTO from FPRCAIXA C join "
                     "FPRACERTOCX A on A.CODIGOESCRIT = C.CODIGOESCRIT and A.CODIGOCAIXA = C.CODIGOCAIXA where "
                     "C.CODIGOESCRIT = 1 order by C.CODIGOCONTA"),
              "10;-1;250.00;1 | 11;1;250.00;1");
    EXPECT_EQ(Dinheiro("select sum(VALORCRED) - sum(VALORDEB) from FPRCONTASALDO where CODIGOCONTA = 10"), "250.00");
    EXPECT_EQ(Dinheiro("select sum(VALORDEB) - sum(VALORCRED) from FPRCONTASALDO where CODIGOCONTA = 11"), "250.00");
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

} // namespace
