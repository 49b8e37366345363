// Client and supplier statements on a database: a heading per person with its opening position, the titles and
// settlements of the period with the running balance, which closes at what the person's open instalments hold;
// the sides and parentheses of the balance; the period check; what Ctrl+Enter opens; the printed statement; the
// statements' own windows opened from the menu and how their grid is drawn.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmMenu.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <optional>

namespace
{

class DbFprConsultaExtratoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceitas, kReceitaServicos},
                  .Pessoas = {{5, "Cliente Cinco"}, {6, "Cliente Seis"}, {7, "Fornecedor Sete"}},
                  .Isolar = true});
    }
    void TearDown() override
    {
        nLiberarSelecao();
        KalvoFinanceiroTest::TearDown();
    }
    static QDate Dia(int m, int d) { return QDate(2026, m, d); }
    // A receivable of one instalment of `valor` for `pessoa`, entered on `data`; situation 1 unless given.
    static void Titulo(int cab, int pessoa, const char *valor, const QDate &data, int situacao = 1)
    {
        Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, ?, ?, ?, 20, 0, 1, "
            "?, ?)",
            {cab, pessoa, data, data.addDays(30), S(valor)});
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, "
            "CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, "
            "SITUACAOREC) values (1, ?, ?, ?, ?, 1, ?, ?, ?, ?, 20, ?)",
            {cab, cab, S("NF %1").arg(cab), pessoa, data, data.addDays(30), S(valor), S(valor), situacao});
    }
    // A receipt of part of receivable `cab` through the transaction model; its code.
    static int Receber(int cab, int pessoa, const char *valor, const QDate &data)
    {
        TTransacao t;
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = data;
        t.CodigoPessoaFin = pessoa;
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        o.Titulo.FCodigoReceberCab = cab;
        o.Titulo.FCodigoReceber = cab;
        o.Titulo.FCodigoTitulo = QString::number(cab);
        t.SetValorConta(o, Decimal::Parse(S(valor)));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, o.ValorTotal());
        EXPECT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
        return t.CodigoTransacao;
    }
    // Payable 1 of supplier 7, one instalment "D1" of `valor` entered on 1 March and due on the 31st.
    static void TituloPagar(int valor, int saldo, int situacao)
    {
        Sql("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values (1, 1, 7, ?, 20, 0, 1, ?, "
            "?)",
            {Dia(3, 1), Dia(3, 31), valor});
        Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
            "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG) values "
            "(1, 1, 1, 1, ?, ?, ?, ?, ?, 20, 7, 'D1')",
            {Dia(3, 1), Dia(3, 31), valor, saldo, situacao});
    }
    static std::unique_ptr<TnDMPowerParamTab> Extrato(const char *classe, const QString &de, const QString &ate,
                                                      const char *pessoas = "")
    {
        std::unique_ptr<TnDMPowerParamTab> p(CriarDMNovoAs<TnDMPowerParamTab>(S(classe)));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        p->Param(S("pDataInicial")).SetAsString(de);
        p->Param(S("pDataFinal")).SetAsString(ate);
        p->Param(S(std::string(classe).ends_with("Cliente") ? "pCodigoCliente" : "pCodigoFornecedor"))
            .SetAsString(S(pessoas));
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->ExecutarExterno();
        return p;
    }
    // "data|histórico|documento|débito|crédito|saldo" per grid row, one per line.
    static std::string Linhas(TnDMPowerParamGrid &p) { return ListaLinhas(p).join(u'\n').toStdString(); }
    static std::string L_(const QStringList &l) { return l.join(u'\n').toStdString(); }
    static QStringList ListaLinhas(TnDMPowerParamGrid &p)
    {
        QStringList out;
        TnClientDataSet &ds = p.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QDate d = ds.FieldByName(S("DATA"))->AsDate();
            QStringList c{d.isValid() ? d.toString(S("dd/MM")) : QString()};
            for (const char *f : {"HISTORICO", "DOCUMENTO", "DEBITO", "CREDITO", "SALDO"})
                c << ds.FieldByName(S(f))->AsString();
            out << c.join(u'|');
        }
        return out;
    }
};

TEST_F(DbFprConsultaExtratoTest, EachClientUnderItsHeadingWithItsOpeningAndItsOwnBalance)
{
    Titulo(1, 5, "100.00", Dia(2, 1));
    Receber(1, 5, "30.00", Dia(2, 10));
    Titulo(2, 5, "50.00", Dia(3, 5));
    const int t = Receber(2, 5, "20.00", Dia(3, 10));
    Titulo(3, 6, "40.00", Dia(2, 3));
    Titulo(4, 5, "999.00", Dia(3, 6), 5); // cancelled
    Titulo(5, 5, "70.00", Dia(4, 2));     // after the period

    auto p = Extrato("TnFprDPConsultaExtratoCliente", S("2026-03-01"), S("2026-03-31"), "5-6");
    EXPECT_EQ(Linhas(*p),
              L_({S("|Cliente: 5 - Cliente Cinco|||Saldo Anterior:|70,00"), S("05/03|Título|NF 2|50,00||120,00"),
                  S("10/03|Recebimento|NF 2||20,00|100,00"), S("|Cliente: 6 - Cliente Seis|||Saldo Anterior:|40,00")}));
    TnClientDataSet &ds = p->nClientDataSet();
    ds.SetRecNo(3);
    EXPECT_EQ(ds.FieldByName(S("CODIGOACERTO"))->AsInteger(), t);
    EXPECT_EQ(ds.FieldByName(S("CODIGORECEBERCAB"))->AsInteger(), 2);

    // Over every date the statement closes at what the client's instalments still hold.
    const Decimal aberto = nValor::AsDecimal(
        Valor("FPRCONTARECEBER", "sum(SALDOREC)", "CODIGOPESSOAFIN = 5 and SITUACAOREC in (1, 2)"), S("SALDOREC"));
    auto todo = Extrato("TnFprDPConsultaExtratoCliente", S("2026-01-01"), S("2026-12-31"), "5");
    const QStringList l = ListaLinhas(*todo);
    EXPECT_EQ(l.last().section(u'|', 5).toStdString(), QString(aberto.ToString(2)).replace(u'.', u',').toStdString());
    EXPECT_EQ(l.size(), 6); // heading, two titles, two receipts and the later title
}

TEST_F(DbFprConsultaExtratoTest, TheSidesAndParenthesesOfTheBalance)
{
    // A client that paid more than it owed has a credit balance, in parentheses.
    Titulo(1, 5, "10.00", Dia(3, 1));
    Receber(1, 5, "10.00", Dia(3, 2));
    Sql("insert into FPRCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA, "
        "DATALANCAMENTOBAIXA, VALORBAIXA) values (1, 1, 1, 99, ?, 5)",
        {Dia(3, 3)});
    EXPECT_EQ(
        ListaLinhas(*Extrato("TnFprDPConsultaExtratoCliente", S("2026-03-01"), S("2026-03-31"))).last().toStdString(),
        "03/03|Recebimento|NF 1||5,00|(5,00)");

    // A supplier is owed its titles (credits) and paid by payments (debits): what is owed reads plainly, a
    // payment above it in parentheses; a zero balance never has them.
    TituloPagar(100, 0, 3);
    for (const auto &[codigo, valor, dia] : {std::tuple{1, 60, 5}, std::tuple{2, 40, 6}, std::tuple{3, 25, 7}})
        Sql("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
            "DATALANCAMENTOBAIXA, VALORBAIXA) values (1, 1, 1, ?, ?, ?)",
            {codigo, Dia(3, dia), valor});
    EXPECT_EQ(Linhas(*Extrato("TnFprDPConsultaExtratoFornecedor", S("2026-03-01"), S("2026-03-31"))),
              L_({S("|Fornecedor: 7 - Fornecedor Sete|||Saldo Anterior:|0,00"), S("01/03|Título|D1||100,00|100,00"),
                  S("05/03|Pagamento|D1|60,00||40,00"), S("06/03|Pagamento|D1|40,00||0,00"),
                  S("07/03|Pagamento|D1|25,00||(25,00)")}));
}

TEST_F(DbFprConsultaExtratoTest, PeriodCheckCtrlEnterAndTheReport)
{
    EXPECT_EQ(Falha([] { Extrato("TnFprDPConsultaExtratoCliente", S("2026-03-02"), S("2026-03-01")); }).toStdString(),
              "Data inicial das vendas não pode ser maior que a data final. Verifique!");

    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    Titulo(1, 5, "100.00", Dia(3, 1));
    const int t = Receber(1, 5, "30.00", Dia(3, 2));
    auto p = Extrato("TnFprDPConsultaExtratoCliente", S("2026-03-01"), S("2026-03-31"));
    QStringList abertos;
    QString acerto, filtro;
    nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << objeto.ClassName();
        for (TnComponent *ed : nInstancias(S("TnFprDPTransacao")))
            if (auto *e = dynamic_cast<TnDMPowerParam *>(ed))
                acerto = e->Param(S("pCodigoAcerto")).GetAsString();
        if (auto *dm = dynamic_cast<TnDMClientDataSet *>(&objeto))
            filtro = dm->nClientDataSet()->FieldByName(S("CODIGORECEBERCAB"))->AsString();
        return true;
    });
    const auto abrir = [&](int linha) {
        bool ok = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(p.get(), "AbrirLinha", Q_RETURN_ARG(bool, ok), Q_ARG(int, linha)));
        return ok;
    };
    EXPECT_FALSE(abrir(0)); // the heading
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(abrir(2)); // the receipt names its receivable too: the transaction opens
    EXPECT_EQ(abertos, QStringList{S("TnFprDPAreaTrabalho")});
    EXPECT_EQ(acerto.toStdString(), std::to_string(t));
    EXPECT_TRUE(abrir(1)); // the title: its receivable
    EXPECT_EQ(abertos.last().toStdString(), "TnFprDMFprContaReceberCab");
    EXPECT_EQ(filtro.toStdString(), "1");

    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "ImprimirRelatorio"));
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    EXPECT_TRUE(mostrado->Html().contains(S("Cliente: 5 - Cliente Cinco")));
    EXPECT_TRUE(mostrado->Html().contains(S("70,00")));
    EXPECT_EQ(TnRelatorios::Instance().Ultimo()->nome, S("Extrato Cliente"));
    EXPECT_FALSE(mostrado->GerarPDF().isEmpty());
}

// The client statement in its window at 1024x768: run by the keyboard, every value shown whole, Ctrl+Enter on a
// receipt opens its transaction and F6 prints.
TEST_F(DbFprConsultaExtratoTest, TheStatementWorksInItsWindowByKeyboard)
{
    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    Titulo(1, 5, "1234567.89", Dia(3, 1));
    const int t = Receber(1, 5, "30.00", Dia(3, 2));
    QStringList abertos;
    nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << objeto.ClassName();
        return true;
    });
    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPConsultaExtratoCliente"));
    ASSERT_TRUE(p);
    const std::unique_ptr<TnFrmPowerParam> janela(nCriarJanelaProcesso(*p));
    TnFrmPowerParam &frm = *janela;
    KalvoTeste::Mostrar(frm);
    p->Param(S("pDataInicial")).SetAsString(S("2026-03-01"));
    p->Param(S("pDataFinal")).SetAsString(S("2026-03-31"));
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    frm.BotaoExecutar()->setFocus();
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    TnGradeProcesso *grade = frm.Grade(S("grdExtrato"));
    ASSERT_TRUE(grade);
    QTableView *tv = grade->Tabela();
    ASSERT_EQ(tv->model()->rowCount(), 3);
    EXPECT_EQ(KalvoTeste::CelulasCortadas(tv), QStringList());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/extrato_cliente.png"));
    tv->setFocus();
    tv->setCurrentIndex(tv->model()->index(2, 0));
    QTest::keyClick(tv, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(abertos.join(u',').toStdString(), "TnFprDPAreaTrabalho");
    (void)t;
    QTest::keyClick(&frm, Qt::Key_F6);
    EXPECT_TRUE(mostrado.has_value());
    TnRelatorios::Instance().SetVisualizador(nullptr);
}

// The statement forms as the clerk opens them from the menu: typed and run by keyboard, the grid drawn as a
// statement (heading rows bold on green with their label across Data to Débito, the highlight on the focused
// grid's selected heading, dates centred and amounts to the right), whole rows selected, nothing typed into it, the
// columns filling the viewport by their shares at 1024x768 and after a resize. Office 2's title, of a client in
// the same range, stays out: the hidden office is the selected one.
TEST_F(DbFprConsultaExtratoTest, TheStatementFormsOpenInTheProgramAndDrawTheirGrid)
{
    nSetHostModule(51);
    const auto host = qScopeGuard([] { nSetHostModule(7); });
    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    Escritorio(2);
    Sql("update PESSOAFINANCEIRO set NOME = ? where CODIGOPESSOAFIN = 6",
        {S("Cliente Seis, de nome tão comprido que o título passa da coluna do histórico")});
    Titulo(1, 5, "1234567.89", Dia(3, 1));
    Receber(1, 5, "30.00", Dia(3, 2));
    Titulo(2, 6, "40.00", Dia(3, 3));
    Titulo(9, 5, "9.00", Dia(3, 4));
    // Client 5's title of office 2.
    Sql("update FPRCONTARECEBERCAB set CODIGOESCRIT = 2 where CODIGORECEBERCAB = 9");
    Sql("update FPRCONTARECEBER set CODIGOESCRIT = 2 where CODIGORECEBERCAB = 9");
    TituloPagar(80, 80, 1);

    struct Caso {
        const char *classe, *titulo, *pessoa, *pessoas;
        QStringList linhas; // "data|histórico|documento|débito|crédito|saldo" of the grid
    };
    const Caso casos[] = {
        {"TnFprDPConsultaExtratoCliente",
         "Extrato Cliente",
         "pCodigoCliente",
         "5-6",
         {S("|Cliente: 5 - Cliente Cinco|||Saldo Anterior:|0,00"), S("01/03|Título|NF 1|1.234.567,89||1.234.567,89"),
          S("02/03|Recebimento|NF 1||30,00|1.234.537,89"),
          S("|Cliente: 6 - Cliente Seis, de nome tão comprido que o título passa da coluna do histórico|||Saldo "
            "Anterior:|0,00"),
          S("03/03|Título|NF 2|40,00||40,00")}},
        {"TnFprDPConsultaExtratoFornecedor",
         "Extrato Fornecedor",
         "pCodigoFornecedor",
         "7",
         {S("|Fornecedor: 7 - Fornecedor Sete|||Saldo Anterior:|0,00"), S("01/03|Título|D1||80,00|80,00")}},
    };
    TnFrmMenu menu;
    menu.Inicializar();
    menu.resize(1024, 768);
    menu.show();
    const auto acaoDoMenu = [&](const QString &caption) -> QAction * {
        QList<QAction *> pendentes = menu.menuBar()->actions();
        while (!pendentes.isEmpty()) {
            QAction *a = pendentes.takeFirst();
            if (a->menu())
                pendentes << a->menu()->actions();
            else if (QString(a->text()).remove(u'&') == caption)
                return a;
        }
        return nullptr;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        // Its entry under "Consultas".
        QAction *acao = acaoDoMenu(S(c.titulo));
        ASSERT_TRUE(acao);
        acao->trigger();
        QApplication::processEvents();
        const QList<TnFrmPowerParam *> janelas = menu.findChildren<TnFrmPowerParam *>();
        ASSERT_EQ(janelas.size(), 1) << Dialogs().Textos().join(S(" | ")).toStdString();
        TnFrmPowerParam &frm = *janelas.first();
        EXPECT_EQ(std::string(frm.metaObject()->className()),
                  std::string(c.classe).replace(0, 15, "TnFrmConsulta")); // TnFprDPConsulta… -> TnFrmConsulta…
        EXPECT_EQ(frm.objectName().toStdString(), std::string(frm.metaObject()->className()));
        EXPECT_EQ(frm.windowTitle(), S(c.titulo));
        KalvoTeste::Mostrar(frm);
        QApplication::processEvents();

        // The period and the persons typed, then Executar by the keyboard.
        const auto digitar = [&](const char *alias, const QString &texto) {
            auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
            ASSERT_TRUE(ed) << alias;
            ed->setFocus();
            ed->selectAll();
            QTest::keyClicks(ed, texto);
            QTest::keyClick(ed, Qt::Key_Tab);
        };
        digitar("pDataInicial", S("01/03/2026"));
        digitar("pDataFinal", S("31/03/2026"));
        digitar(c.pessoa, S(c.pessoas));
        frm.BotaoExecutar()->setFocus();
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
        auto *processo = qobject_cast<TnDMPowerParamGrid *>(frm.Processo());
        ASSERT_TRUE(processo);
        EXPECT_EQ(L_(ListaLinhas(*processo)), L_(c.linhas));

        TnGradeProcesso *grade = frm.Grade(S("grdExtrato"));
        ASSERT_TRUE(grade);
        QTableView *tv = grade->Tabela();
        const TnModeloDataSet &m = *grade->Modelo();
        ASSERT_EQ(m.rowCount(), c.linhas.size());
        const int cData = m.ColunaDoCampo(S("DATA")), cHist = m.ColunaDoCampo(S("HISTORICO")),
                  cDoc = m.ColunaDoCampo(S("DOCUMENTO")), cDeb = m.ColunaDoCampo(S("DEBITO")),
                  cCred = m.ColunaDoCampo(S("CREDITO")), cSaldo = m.ColunaDoCampo(S("SALDO"));
        ASSERT_EQ(QList<int>({cData, cHist, cDoc, cDeb, cCred, cSaldo}), QList<int>({0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(tv->toolTip(), S("Baixa de parcelas a receber"));
        EXPECT_EQ(tv->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(tv->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(tv->horizontalHeader()->defaultAlignment() & Qt::TextWordWrap);

        QAbstractItemDelegate *delegado = tv->itemDelegate();
        ASSERT_TRUE(delegado);
        const auto aparencia = [&](int linha, int coluna) {
            QVariantMap a;
            EXPECT_TRUE(QMetaObject::invokeMethod(delegado, "Aparencia", Q_RETURN_ARG(QVariantMap, a),
                                                  Q_ARG(int, linha), Q_ARG(int, coluna)));
            return a;
        };
        const QString verde = S("#c0dcc0");
        const int direita = int(Qt::AlignRight | Qt::AlignVCenter), centro = int(Qt::AlignHCenter | Qt::AlignVCenter);
        // The rest of the grid away from the rows: no heading has the highlight.
        frm.BotaoExecutar()->setFocus();
        QApplication::processEvents();
        for (int r = 0; r < m.rowCount(); ++r) {
            SCOPED_TRACE(r);
            const bool cabecalho = c.linhas[r].startsWith(u'|');
            EXPECT_EQ(tv->columnSpan(r, cData), cabecalho ? 4 : 1);
            for (int col = 0; col < m.columnCount(); ++col) {
                const QVariantMap a = aparencia(r, col);
                EXPECT_EQ(a.value(S("negrito")).toBool(), cabecalho) << col;
                if (cabecalho) {
                    EXPECT_EQ(a.value(S("fundo")).toString(), verde) << col;
                } else if (!tv->selectionModel()->isRowSelected(r, QModelIndex())) {
                    EXPECT_EQ(a.value(S("fundo")).toString(), QString()) << col;
                }
                EXPECT_EQ(a.value(S("alinhamento")).toInt() & int(Qt::AlignHorizontal_Mask),
                          (col == cData  ? centro
                           : col >= cDeb ? direita
                                         : int(Qt::AlignLeft)) &
                              int(Qt::AlignHorizontal_Mask))
                    << col;
            }
            const QVariantMap faixa = aparencia(r, cData);
            EXPECT_EQ(faixa.value(S("faixa")).toString(), cabecalho ? c.linhas[r].section(u'|', 1, 1) : QString());
            if (cabecalho) {
                // From 12 pixels into the Data column (and the 2-pixel margin) to the end of Débito, 1 pixel inside
                // the row.
                const QRect t = faixa.value(S("retanguloFaixa")).toRect();
                EXPECT_EQ(t.left(), tv->columnViewportPosition(cData) + 12 + 2);
                EXPECT_EQ(t.top(), tv->rowViewportPosition(r) + 1);
                EXPECT_LE(t.bottom(), tv->rowViewportPosition(r) + tv->rowHeight(r) - 2);
                EXPECT_GT(t.right(), tv->columnViewportPosition(cDeb));
                EXPECT_LE(t.right(), tv->columnViewportPosition(cDeb) + tv->columnWidth(cDeb) - 2);
            }
        }

        // The columns fill the viewport by their shares 10 (the date) / 45 / 18 / 20 / 20 / 20; the date and the
        // amounts show whole, the history takes the rest.
        const auto larguras = [&] {
            QStringList erradas;
            const int total = tv->viewport()->width();
            int soma = 0;
            for (int col = 0; col < m.columnCount(); ++col)
                soma += tv->columnWidth(col);
            if (soma != total)
                erradas << S("soma %1 != %2").arg(soma).arg(total);
            if (tv->columnWidth(cDoc) != total * 18 / 133)
                erradas << S("documento %1 != %2").arg(tv->columnWidth(cDoc)).arg(total * 18 / 133);
            if (qAbs(tv->columnWidth(cHist) - total * 45 / 133) > 30)
                erradas << S("histórico %1 ~ %2").arg(tv->columnWidth(cHist)).arg(total * 45 / 133);
            for (const QString &cortada : KalvoTeste::CelulasCortadas(tv))
                if (cortada.section(u',', 1, 1).section(u':', 0, 0).toInt() != cHist)
                    erradas << cortada;
            if (tv->horizontalScrollBar()->isVisible())
                erradas << S("barra horizontal");
            return erradas;
        };
        EXPECT_EQ(larguras(), QStringList());

        // The highlight on the selected heading while the grid has the focus; its green again when the cursor
        // leaves it or the grid loses the focus.
        tv->setFocus();
        tv->setCurrentIndex(m.index(0, cSaldo));
        QApplication::processEvents();
        ASSERT_TRUE(tv->hasFocus());
        EXPECT_TRUE(tv->selectionModel()->isRowSelected(0, QModelIndex()));
        const QString realce = tv->palette().color(QPalette::Active, QPalette::Highlight).name();
        EXPECT_EQ(aparencia(0, cData).value(S("fundo")).toString(), realce);
        EXPECT_EQ(aparencia(0, cData).value(S("texto")).toString(),
                  tv->palette().color(QPalette::Active, QPalette::HighlightedText).name());
        EXPECT_TRUE(aparencia(0, cSaldo).value(S("negrito")).toBool());
        // As painted: the heading's own background in the Débito part of its span, away from its text.
        const auto pixel = [&](int linha, int coluna) {
            const QImage img = tv->viewport()->grab().toImage();
            return img.pixelColor(tv->columnViewportPosition(coluna) + tv->columnWidth(coluna) - 4,
                                  tv->rowViewportPosition(linha) + tv->rowHeight(linha) / 2);
        };
        EXPECT_EQ(pixel(0, cDeb).name(), realce);
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/%1.png").arg(S(c.classe)));
        QTest::keyClick(tv, Qt::Key_Down);
        EXPECT_TRUE(tv->selectionModel()->isRowSelected(1, QModelIndex()));
        EXPECT_EQ(aparencia(0, cData).value(S("fundo")).toString(), verde);
        EXPECT_EQ(pixel(0, cDeb).name(), verde);
        QTest::keyClick(tv, Qt::Key_Up);
        frm.BotaoExecutar()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(aparencia(0, cData).value(S("fundo")).toString(), verde);
        EXPECT_EQ(pixel(0, cDeb).name(), verde);
        if (c.linhas.size() > 3) {
            // The long heading's label runs on past the history column, into Documento.
            const QImage img = tv->viewport()->grab().toImage();
            int escuros = 0;
            for (int x = tv->columnViewportPosition(cDoc); x < tv->columnViewportPosition(cDoc) + tv->columnWidth(cDoc);
                 ++x)
                for (int y = tv->rowViewportPosition(3); y < tv->rowViewportPosition(3) + tv->rowHeight(3); ++y)
                    escuros += img.pixelColor(x, y).lightness() < 100;
            EXPECT_GT(escuros, 0);
        }

        frm.resize(800, 700);
        QApplication::processEvents();
        EXPECT_EQ(larguras(), QStringList());
        const QPointer<TnFrmPowerParam> aberta(&frm);
        frm.close();
        QApplication::processEvents();
        delete aberta.data(); // unless closing freed it
    }
}

} // namespace
