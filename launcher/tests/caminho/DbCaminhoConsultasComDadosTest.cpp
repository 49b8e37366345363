// A month with data, through the program's windows as a new clerk meets them at 1024x768, by keyboard: the ledger of
// the cash account, the client's statement and the projected cash flow show the opening balance, the movements,
// the running balance and the totals, and each prints a PDF; a stored receipt is deleted through the work area's
// "Exclusão" and the instalment it settled is open again; every page of the work area shows one message list.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/finance/Contas.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmVisualizarRelatorio.h"
#include "framework/ui/GradeProcesso.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"
#include "tests/support/TextoPdf.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoConsultasComDadosTest : public DbCaminhoTest
{
  protected:
    static QDate Dia(int d) { return QDate(2026, 3, d); }

    // The office's March: the cash account opened at 1.000,00 in February, client 5's two receivables (300,00 and
    // 200,00), 120,00 of the first received into the cash, and a payable of 80,00 falling due.
    void Preparar() override
    {
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
        QString cols = S("CODIGOCFGCONTA"), vals = S("'1'");
        QVariantList params;
        for (int n = 1; n <= 9; ++n) { // odd groups debit, even groups credit
            cols += S(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
            vals += S(", ?, ?, ?");
            params << S("9.9.99") << (n % 2 ? 1 : -1) << (n <= 2 ? n : 3);
        }
        Nutildb::ExecutarSQLDireto(S("insert into FPRCFGCONTA (") + cols + S(") values (") + vals + S(")"), params);
        for (const auto &[codigo, tipo, classif, descr, modalidade] :
             {std::tuple{1, 1, "1", "Ativo", 0}, std::tuple{10, 2, "1.1", "Caixa", 1},
              std::tuple{3, 1, "3", "Receitas", 0}, std::tuple{20, 2, "3.1", "Receita de serviços", 0},
              std::tuple{21, 2, "3.2", "Aluguel", 0}})
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, "
                "MODALIDADECONTA, BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, ?, '0')",
                {codigo, tipo, S(classif), S(descr), modalidade});
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0), "
            "(6, 'Imobiliária Seis', 0)");
        for (const auto &[cab, valor, emissao, vencimento] :
             {std::tuple{1, "300.00", Dia(2), QDate(2026, 4, 1)}, std::tuple{2, "200.00", Dia(3), Dia(20)}}) {
            Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, "
                "DATALANCAMENTORECCAB, CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values "
                "(1, ?, 5, ?, 20, 0, 1, ?, ?)",
                {cab, emissao, vencimento, S(valor)});
            Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, "
                "CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, "
                "SITUACAOREC) values (1, ?, ?, ?, 5, 1, ?, ?, ?, ?, 20, 1)",
                {cab, cab, S("NF %1").arg(cab), emissao, vencimento, S(valor), S(valor)});
        }
        Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
            "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG) values "
            "(1, 7, 7, 1, ?, ?, 80, 80, 1, 21, 6, 'P7')",
            {Dia(1), Dia(18)});
        // The opening of the cash account, as "Implantação de Saldo" writes it.
        TnContas abertura;
        auto c = std::make_unique<TConta>();
        c->CodigoEscrit = 1;
        c->CodigoConta = 10;
        c->Operacao = 1;
        c->TipoMovimento = 1;
        c->ValorConta = Decimal::Parse(S("1000.00"));
        c->Observacao = S("Implantação");
        abertura.AddConta(std::move(c));
        abertura.SalvarNoDB(QDate(2026, 2, 27), 9);
        // 120,00 of the first receivable received into the cash.
        TTransacao t;
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = Dia(5);
        t.CodigoPessoaFin = 5;
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        o.Titulo.FCodigoReceberCab = 1;
        o.Titulo.FCodigoReceber = 1;
        o.Titulo.FCodigoTitulo = S("1");
        t.SetValorConta(o, Decimal::Parse(S("120.00")));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, o.ValorTotal());
        ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
        FRecebimento = t.CodigoTransacao;
        TTransacao::Destruir();
        // A window that stops the clerk with a modal message or question is recorded and closed (the report
        // viewer is answered by the test that opens it).
        QObject::connect(&FVigia, &QTimer::timeout, [this] {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg || FEsperado)
                return;
            QString texto = QString::fromLatin1(dlg->metaObject()->className()) + S(": ") + dlg->windowTitle();
            for (QLabel *l : dlg->findChildren<QLabel *>())
                texto += S(" / ") + l->text();
            dlg->grab().save(S("/tmp/h39d-modal.png"));
            FModais << texto;
            dlg->reject();
        });
        FVigia.start(300);
    }
    void TearDown() override
    {
        FVigia.stop();
        EXPECT_TRUE(FModais.isEmpty()) << FModais.join(S(" | ")).toStdString();
        TnRelatorios::Instance().SetVisualizador(nullptr);
        TTransacao::Destruir();
        DbCaminhoTest::TearDown();
    }
    int FRecebimento = 0;
    QTimer FVigia;
    QStringList FModais;
    bool FEsperado = false;

    // The grid as the clerk reads it: each row's cells as shown, joined by "|".
    static QStringList Linhas(QTableView &t)
    {
        QStringList out;
        const QAbstractItemModel *m = t.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            for (int col = 0; col < m->columnCount(); ++col)
                if (!t.isColumnHidden(col))
                    c << m->index(r, col).data(Qt::DisplayRole).toString();
            out << c.join(u'|');
        }
        return out;
    }
    static QStringList Cabecalhos(QTableView &t)
    {
        QStringList out;
        for (int col = 0; col < t.model()->columnCount(); ++col)
            if (!t.isColumnHidden(col))
                out << t.model()->headerData(col, Qt::Horizontal).toString();
        return out;
    }
    // F6 in the window: the report viewer opens and saves the report as a PDF. Answers the file's bytes.
    QByteArray ImprimirEmPdf(QWidget &janela, const QString &arquivo)
    {
        QFile::remove(arquivo);
        bool visto = false;
        FEsperado = true;
        Escriturario::QuandoModal<QDialog>([&](QDialog &visualizador) {
            visto = true;
            visualizador.grab().save(arquivo + S(".png"));
            // "Salvar PDF..." is there; the file it asks for is written as that button writes it.
            auto *v = dynamic_cast<TnFrmVisualizarRelatorio *>(&visualizador);
            EXPECT_TRUE(v && visualizador.findChild<QPushButton *>(S("btnSalvar")));
            if (v)
                v->SalvarComo(arquivo);
            visualizador.reject();
        });
        QApplication::setActiveWindow(&janela);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_F6);
        for (int i = 0; i < 250 && !visto; ++i) // as long as the hook waits for the viewer
            QTest::qWait(20);
        EXPECT_TRUE(visto) << "F6 não abriu o relatório";
        FEsperado = false;
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A query window opened by its class, its fields typed and Executar pressed, by keyboard.
    static TnFrmPowerParam *Consultar(Escriturario &clerk, const char *classe,
                                      std::initializer_list<std::pair<const char *, QString>> campos)
    {
        nInstalarVisualizadorRelatorioQt();
        auto *frm = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse(classe));
        if (!frm)
            return nullptr;
        for (const auto &[alias, texto] : campos)
            Escriturario::Digitar(*frm, alias, texto);
        Escriturario::Executar(*frm);
        return frm;
    }
    // The message lists of a window that the clerk sees.
    static QList<QTreeWidget *> ListasMensagens(QWidget &janela)
    {
        QList<QTreeWidget *> out;
        for (QTreeWidget *t : janela.findChildren<QTreeWidget *>())
            if (t->isVisibleTo(&janela) && t->headerItem()->text(0) == S("Mensagem"))
                out << t;
        return out;
    }
};

// The ledger of the cash account for March: the opening balance of February, the receipt with its running balance,
// and the report's PDF.
TEST_F(DbCaminhoConsultasComDadosTest, TheLedgerOfTheCashAccountShowsTheOpeningTheReceiptAndTheRunningBalance)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *frm =
        Consultar(clerk, "TnFprDPConsultaConta",
                  {{"pDataInicial", S("01032026")}, {"pDataFinal", S("31032026")}, {"pContaContabil", S("10")}});
    ASSERT_TRUE(frm);
    TnGradeProcesso *grade = frm->Grade(S("grdRazao"));
    ASSERT_TRUE(grade && grade->Tabela());
    frm->grab().save(S("/tmp/h39d-razao.png"));
    EXPECT_EQ(Cabecalhos(*grade->Tabela()),
              QStringList({S("Data"), S("Transação"), S("Histórico"), S("Valor"), S("Saldo"), S("Origem")}));
    // The account's heading, the balance of the day before the period, the receipt and the balance after it.
    EXPECT_EQ(Linhas(*grade->Tabela()),
              QStringList({S("||Conta: 10 - Caixa|||"), S("28/02/2026||Saldo Anterior...||1.000,00D|"),
                           S("05/03/2026|%1||120,00D|1.120,00D|TR").arg(FRecebimento)}));
    const QString arquivo = TempPath() + S("/razao.pdf");
    const QByteArray pdf = ImprimirEmPdf(*frm, arquivo);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    // On paper the dates and the captions stay whole in their narrow columns.
    const QString texto = nTextoPdf(arquivo);
    for (const char *inteiro : {"28/02/2026", "05/03/2026", "Transação", "Histórico", "1.120,00D"})
        EXPECT_TRUE(texto.contains(S(inteiro))) << inteiro << "\n" << texto.toStdString();
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// Client 5's statement for March: the two receivables as debits, the receipt as a credit, the balance after each.
TEST_F(DbCaminhoConsultasComDadosTest, TheClientsStatementShowsItsTitlesTheReceiptAndTheBalance)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *frm =
        Consultar(clerk, "TnFprDPConsultaExtratoCliente",
                  {{"pDataInicial", S("01032026")}, {"pDataFinal", S("31032026")}, {"pCodigoCliente", S("5")}});
    ASSERT_TRUE(frm);
    TnGradeProcesso *grade = frm->Grade(S("grdExtrato"));
    ASSERT_TRUE(grade && grade->Tabela());
    frm->grab().save(S("/tmp/h39d-extrato.png"));
    EXPECT_EQ(Cabecalhos(*grade->Tabela()),
              QStringList({S("Data"), S("Histórico"), S("Documento"), S("Débito"), S("Crédito"), S("Saldo")}));
    EXPECT_EQ(Linhas(*grade->Tabela()),
              QStringList({S("|Cliente: 5 - Cliente Cinco|||Saldo Anterior:|0,00"),
                           S("02/03/2026|Título|NF 1|300,00||300,00"), S("03/03/2026|Título|NF 2|200,00||500,00"),
                           S("05/03/2026|Recebimento|NF 1||120,00|380,00")}));
    const QByteArray pdf = ImprimirEmPdf(*frm, S("/tmp/h39d-extrato.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// The cash flow for March: the cash account and its opening, the day of the receipt, the payable and the second
// receivable falling due, the balance after each day and the totals under the grid.
TEST_F(DbCaminhoConsultasComDadosTest, TheCashFlowShowsTheOpeningTheDaysAndTheTotals)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    TnFrmPowerParam *frm =
        Consultar(clerk, "TnFprDPConsultaFluxoCaixa",
                  {{"pDataInicial", S("01032026")}, {"pDataFinal", S("31032026")}, {"pOrigemLctoCaixaCh", S("1,9")}});
    ASSERT_TRUE(frm);
    TnGradeProcesso *grade = frm->Grade(S("grdFluxo"));
    ASSERT_TRUE(grade && grade->Tabela());
    frm->grab().save(S("/tmp/h39d-fluxo.png"));
    // The window opens wide enough for every column, balances included, whole and without scrolling, and its
    // frame stays within 1024x768.
    QTableView &tabela = *grade->Tabela();
    EXPECT_EQ(tabela.horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < tabela.model()->columnCount(); ++c) {
        if (tabela.isColumnHidden(c))
            continue;
        const int esquerda = tabela.columnViewportPosition(c);
        EXPECT_GE(esquerda, 0) << c;
        // Each amount whole (the values of the last, stretched, column too).
        EXPECT_GE(tabela.columnWidth(c), static_cast<QAbstractItemView &>(tabela).sizeHintForColumn(c)) << c;
        EXPECT_LE(esquerda + tabela.columnWidth(c), tabela.viewport()->width())
            << tabela.model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(frm->frameGeometry()))
        << frm->frameGeometry().width() << "x" << frm->frameGeometry().height();
    // The office is the selection's without being typed (an empty one made the flow of no office: all zeros).
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(S("pCodigoEscrit")))->text(), S("1"));
    EXPECT_EQ(
        Cabecalhos(*grade->Tabela()),
        QStringList({S("Descrição"), S("Data"), S("Valor Receber R$"), S("Valor Recebido R$"), S("Valor Pagar R$"),
                     S("Valor Pago R$"), S("Saldo Sem Limite R$"), S("Saldo Com Limite R$")}));
    // The second receivable's 200,00 falls due on the 20th; the first's 180,00 left falls in April.
    EXPECT_EQ(Linhas(*grade->Tabela()),
              QStringList({S("C/C0010 Caixa||||||1.000,00|1.000,00"), S("Saldo Anterior||||||1.000,00|1.000,00"),
                           S("|05/03/2026|0,00|120,00|0,00|0,00|1.120,00|1.120,00"),
                           S("|18/03/2026|0,00|0,00|80,00|0,00|1.040,00|1.040,00"),
                           S("|20/03/2026|200,00|0,00|0,00|0,00|1.240,00|1.240,00")}));
    ASSERT_TRUE(grade->Rodape());
    EXPECT_EQ(grade->Rodape()->text(), S("Totais - Valor Receber R$: 200,00   Valor Recebido R$: 120,00   Valor Pagar "
                                         "R$: 80,00   Valor Pago R$: 0,00"));
    const QByteArray pdf = ImprimirEmPdf(*frm, S("/tmp/h39d-fluxo.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// The receipt deleted from the work area's "Excluir Transações" page: the receipts of client 5 listed, the row
// ticked with Ctrl+Enter, F10; the instalment it settled is whole and open again, its cash entry gone, the opening
// of the cash account kept.
TEST_F(DbCaminhoConsultasComDadosTest, AReceiptDeletedThroughExclusaoOpensItsInstalmentAgain)
{
    ASSERT_GT(FRecebimento, 0);
    ASSERT_EQ(Valor("select SALDOREC from FPRCONTARECEBER where CODIGORECEBER = 1").toString().toDouble(), 180.0);
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *area =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
    ASSERT_TRUE(area);
    QPushButton *excluir = area->BotaoProcesso(S("BtnExExcluir"));
    ASSERT_TRUE(excluir && excluir->isEnabled());
    EXPECT_EQ(excluir->text(), S("E&xcluir Transações"));
    excluir->setFocus(Qt::TabFocusReason);
    QTest::keyClick(excluir, Qt::Key_Space);
    QApplication::processEvents();
    auto *abas = area->findChild<QTabWidget *>(S("nAbasObjetos"));
    ASSERT_TRUE(abas);
    auto *pagina = qobject_cast<TnFrmPowerParam *>(abas->currentWidget());
    ASSERT_TRUE(pagina) << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(abas->tabText(abas->currentIndex()), S("Exclusão"));
    // The receipts of client 5.
    auto *operacao = qobject_cast<QComboBox *>(pagina->Editor(S("pOperacao")));
    ASSERT_TRUE(operacao);
    operacao->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5 && operacao->currentData().toString() != S("1"); ++i)
        QTest::keyClick(operacao, Qt::Key_Down);
    QTest::keyClick(operacao, Qt::Key_Tab);
    Escriturario::Digitar(*pagina, "pCodigoPessoaFin", S("5"));
    Escriturario::Executar(*pagina);
    area->grab().save(S("/tmp/h39d-exclusao-listada.png"));
    TnGradeProcesso *grade = pagina->Grade(S("grdTransacoes"));
    ASSERT_TRUE(grade && grade->Tabela());
    // The grid's title reads as its page's tab, without the key marker.
    auto *titulo = pagina->findChild<QLabel *>(S("grdTransacoes_Titulo"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), S("Transações (2)"));
    QTableView *t = grade->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 1) << Linhas(*t).join(S("\n")).toStdString();
    EXPECT_EQ(t->model()->index(0, 0).data().toString(), QString::number(FRecebimento));
    t->setFocus(Qt::TabFocusReason);
    t->setCurrentIndex(t->model()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
    area->grab().save(S("/tmp/h39d-exclusao-marcada.png"));
    EXPECT_TRUE(Linhas(*t).value(0).endsWith(S("|Sim"))) << Linhas(*t).value(0).toStdString();
    QTest::keyClick(t, Qt::Key_F10);
    QApplication::processEvents();
    area->grab().save(S("/tmp/h39d-exclusao-gravada.png"));
    EXPECT_EQ(t->model()->rowCount(), 0);
    const QString mensagens = pagina->LinhasMensagens().join(S(" | "));
    EXPECT_TRUE(mensagens.contains(S("A Transação Nº %1 foi removida").arg(FRecebimento))) << mensagens.toStdString();
    // What the clerk reads is in the one message list the page shows.
    const QList<QTreeWidget *> listas = ListasMensagens(*area);
    ASSERT_EQ(listas.size(), 1);
    EXPECT_GT(listas[0]->topLevelItemCount(), 0);

    EXPECT_EQ(Valor("select count(*) from FPRACERTO where CODIGOACERTO = ?", {FRecebimento}).toInt(), 0);
    const Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(S("select SALDOREC, SITUACAOREC from FPRCONTARECEBER where CODIGORECEBER = 1"));
    EXPECT_EQ(r->Fields(0)->AsDecimal(), Decimal::Parse(S("300.00")));
    EXPECT_EQ(r->Fields(1)->AsInteger(), 1);
    EXPECT_EQ(Valor("select count(*) from FPRCONTARECEBERBAIXA").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from FPRCAIXA where CODIGOCONTA = 10 and ORIGEMLCTOCAIXA = 1").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from FPRCAIXA where CODIGOCONTA = 10 and ORIGEMLCTOCAIXA = 9").toInt(), 1);
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// Each page the work area opens shows one message list, the page's own, not the desk's stacked over it.
TEST_F(DbCaminhoConsultasComDadosTest, EachPageOfTheWorkAreaShowsOneMessageList)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *area =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}));
    ASSERT_TRUE(area);
    EXPECT_EQ(ListasMensagens(*area).size(), 1); // the desk alone
    const auto abas = [area] { return area->findChild<QTabWidget *>(S("nAbasObjetos")); };
    for (const char *botao : {"btnExRecebimento", "btnExManutencao", "BtnExExcluir", "BtnExCheque", "btnExConcBanc"}) {
        SCOPED_TRACE(botao);
        QPushButton *b = area->BotaoProcesso(S(botao));
        ASSERT_TRUE(b);
        if (!b->isVisibleTo(area) || !b->isEnabled())
            continue;
        b->click();
        QApplication::processEvents();
        ASSERT_TRUE(abas()) << Dialogs().Textos().join(S(" | ")).toStdString();
        area->grab().save(S("/tmp/h39d-pagina-%1.png").arg(S(botao)));
        const QList<QTreeWidget *> listas = ListasMensagens(*area);
        ASSERT_EQ(listas.size(), 1);
        // The list shown is the page's: its process writes there.
        EXPECT_TRUE(abas()->currentWidget()->isAncestorOf(listas[0]));
        EXPECT_GE(listas[0]->height(), 50);
    }
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

} // namespace
