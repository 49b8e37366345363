// The projected cash flow on a database: the current accounts with balance and limit, the opening position, the
// day rows summing what falls due and what moved with the balances after each day, the detail of a row, the
// period check, the report; and the consultations' windows at 1024x768 with their keys.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/Contas.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <optional>

namespace
{

class DbFprConsultaFluxoCaixaTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = PlanoCaixaBanco(), .Pessoas = {{5, "Cliente Cinco"}, {50, "Banco do Escritório"}}});
        Conta(12, "1.03", 2, 0, "Clientes"); // not a current account
        Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, TIPOCONTA, LIMITE, PADRAO) values (50, "
            "1, 1, 500, 0)");
        Sql("update FPRCONTA set CODIGOPESSOACONTA = 50, CODIGOCONTABANC = 1 where CODIGOCONTA = 11");
        FAntes = nSetExibirModal(nullptr);
    }
    void TearDown() override
    {
        nSetExibirModal(std::move(FAntes));
        nLiberarSelecao();
        KalvoFinanceiroTest::TearDown();
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    static void Lancar(int conta, int tipo, const char *valor, const QDate &data, int origem = 1)
    {
        LancarAvulso(1, conta, tipo, valor, data, origem, "");
    }
    static void AReceber(int codigo, const char *saldo, const QDate &vencimento, int situacao = 1)
    {
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, "
            "CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, "
            "SITUACAOREC) values (1, ?, ?, ?, 5, 1, ?, ?, ?, ?, 20, ?)",
            {codigo, codigo, S("R%1").arg(codigo), Dia(1), vencimento, S(saldo), S(saldo), situacao});
    }
    static void APagar(int codigo, const char *saldo, const QDate &vencimento)
    {
        Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
            "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG) values "
            "(1, ?, ?, 1, ?, ?, ?, ?, 1, 20, 5, ?)",
            {codigo, codigo, Dia(1), vencimento, S(saldo), S(saldo), S("P%1").arg(codigo)});
    }
    static std::unique_ptr<TnDMPowerParamTab> Fluxo(const QDate &de, const QDate &ate, const char *origens = "1;9")
    {
        std::unique_ptr<TnDMPowerParamTab> p(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPConsultaFluxoCaixa")));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Param(S("pDataInicial")).SetAsString(de.toString(Qt::ISODate));
        p->Param(S("pDataFinal")).SetAsString(ate.toString(Qt::ISODate));
        p->Param(S("pOrigemLctoCaixaCh")).SetAsString(S(origens));
        p->ExecutarExterno();
        return p;
    }
    // "description|date|to receive|received|to pay|paid|balance|balance with limit" per row, one per line.
    static std::string Linhas(TnClientDataSet &ds, const QStringList &campos)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList c;
            for (const QString &f : campos) {
                const QVariant v = ds.FieldByName(f)->Value();
                c << (nValor::IsNull(v)                  ? QString()
                      : v.typeId() == QMetaType::QDate   ? v.toDate().toString(S("dd/MM"))
                      : v.typeId() == QMetaType::QString ? v.toString()
                                                         : nValor::AsDecimal(v, f).ToString(2));
            }
            out << c.join(u'|');
        }
        return out.join(u'\n').toStdString();
    }
    static std::string Dias(TnDMPowerParamTab &p)
    {
        return Linhas(p.nClientDataSet(), {S("Descricao"), S("Vencimento"), S("ValorReceber"), S("ValorRecebido"),
                                           S("ValorPagar"), S("ValorPago"), S("SaldoSemLimite"), S("SaldoComLimite")});
    }
    // The flow in the window the program opens for it, shown and active, with the selection's office.
    struct TnJanela {
        std::unique_ptr<TnDMPowerParam> processo;
        std::unique_ptr<TnFrmPowerParam> frm;
    };
    static TnJanela AbrirJanela()
    {
        nLiberarSelecao();
        nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
        TnJanela j;
        j.processo = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPConsultaFluxoCaixa"));
        EXPECT_TRUE(j.processo);
        if (j.processo) {
            j.frm.reset(nCriarJanelaProcesso(*j.processo));
            j.frm->show();
            QApplication::setActiveWindow(j.frm.get());
        }
        return j;
    }
    // March, run as the clerk runs it: Space on Executar.
    static void ExecutarMarco(TnJanela &j)
    {
        j.processo->Param(S("pDataInicial")).SetAsString(S("2026-03-01"));
        j.processo->Param(S("pDataFinal")).SetAsString(S("2026-03-31"));
        j.processo->Param(S("pOrigemLctoCaixaCh")).SetAsString(S("1;9"));
        j.frm->BotaoExecutar()->setFocus();
        QTest::keyClick(j.frm->BotaoExecutar(), Qt::Key_Space);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    TnExibirModal FAntes;
};

TEST_F(DbFprConsultaFluxoCaixaTest, AccountsOpeningAndDaysWithTheirBalances)
{
    Lancar(11, 1, "1000.00", Dia(1), 9);
    Lancar(10, 1, "50.00", Dia(2), 8); // an origin left out
    Lancar(10, 1, "200.00", Dia(12));
    Lancar(11, -1, "80.00", Dia(12));
    AReceber(1, "150.00", Dia(12));
    AReceber(2, "99.00", Dia(13), 3); // settled: nothing to receive
    APagar(1, "300.00", Dia(15));
    APagar(2, "20.00", Dia(15));
    APagar(3, "1.00", QDate(2026, 4, 1)); // after the period

    auto p = Fluxo(Dia(10), Dia(31));
    EXPECT_EQ(Dias(*p), "C/C0010 Caixa||||||0.00|0.00\n"
                        "C/C0011 Banco||||||1000.00|1500.00\n"
                        "Saldo Anterior||||||1000.00|1500.00\n"
                        "|12/03|150.00|200.00|0.00|80.00|1270.00|1770.00\n"
                        "|15/03|0.00|0.00|320.00|0.00|950.00|1450.00");

    // The detail of a day: its items; of an account: its limit; of the opening: the balances.
    TnClientDataSet &det = *p->Grade(S("grdDetalhe"))->DataSet;
    const QStringList campos{S("Descricao"), S("ValorReceber"), S("ValorRecebido"),  S("ValorPagar"),
                             S("ValorPago"), S("Limite"),       S("SaldoSemLimite"), S("SaldoComLimite")};
    const auto detalhe = [&](int linha) {
        QMetaObject::invokeMethod(p.get(), "MostrarDetalhe", Q_ARG(int, linha));
        return Linhas(det, campos);
    };
    EXPECT_EQ(detalhe(3), "Caixa|0.00|200.00|0.00|0.00|||\n"
                          "Banco|0.00|0.00|0.00|80.00|||\n"
                          "Receber: Cliente Cinco - R1|150.00|0.00|0.00|0.00|||");
    EXPECT_TRUE(det.FieldByName(S("ValorPago"))->Visible());
    EXPECT_FALSE(det.FieldByName(S("Limite"))->Visible());
    EXPECT_EQ(detalhe(1), "C/C0011 Banco|||||500.00||");
    EXPECT_TRUE(det.FieldByName(S("Limite"))->Visible());
    EXPECT_EQ(detalhe(2), "Saldo Anterior||||||1000.00|1500.00");
    EXPECT_FALSE(det.FieldByName(S("ValorPago"))->Visible());

    // Only the bank, and every origin: the cash account and its entries leave, the origin 8 entry comes back.
    p->Param(S("pCodigoConta")).SetAsString(S("11"));
    p->ExecutarExterno();
    EXPECT_EQ(
        Dias(*p).substr(0, 80),
        std::string(
            "C/C0011 Banco||||||1000.00|1500.00\nSaldo Anterior||||||1000.00|1500.00\n|12/03|150.00|0.00|0.00|80.00|")
            .substr(0, 80));

    EXPECT_EQ(Falha([&] { Fluxo(Dia(10), Dia(9)); }).toStdString(),
              "Data inicial não pode ser maior que a data final. Verifique!");

    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    auto q = Fluxo(Dia(10), Dia(31));
    ASSERT_TRUE(QMetaObject::invokeMethod(q.get(), "ImprimirRelatorio"));
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    EXPECT_TRUE(mostrado->Html().contains(S("1.770,00")));
    EXPECT_EQ(TnRelatorios::Instance().Ultimo()->parametros.value(S("pCODIGOESCRIT")).toInt(), 1);
}

// The flow in the window the program opens for it, as wide as a 1024x768 screen lets it be: its office proposed
// from the selection, every column in view, every value and every caption whole (the last, stretched, column's
// caption on two lines when the room left is short of it).
TEST_F(DbFprConsultaFluxoCaixaTest, TheFlowsWindowShowsEveryCaptionWholeOnA1024x768Screen)
{
    Lancar(11, 1, "1000.00", Dia(1), 9);
    ReceberDaReceita(1, 10, "1234567.89", Dia(12));
    APagar(1, "300.00", Dia(15));
    TnJanela j = AbrirJanela();
    ASSERT_TRUE(j.frm);
    TnFrmPowerParam &frm = *j.frm;
    EXPECT_LE(frm.width(), 1024);
    EXPECT_EQ(j.processo->Param(S("pCodigoEscrit")).GetAsString(), S("1"));
    ExecutarMarco(j);
    for (const char *nome : {"grdFluxo", "grdDetalhe"}) {
        SCOPED_TRACE(nome);
        TnGradeProcesso *grade = frm.Grade(S(nome));
        ASSERT_TRUE(grade && grade->Tabela());
        QTableView *t = grade->Tabela();
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(KalvoTeste::CabecalhosCortados(t).join(S(" | ")).toStdString(), "");
        EXPECT_EQ(KalvoTeste::CelulasCortadas(t), QStringList());
    }
    EXPECT_GT(frm.Grade(S("grdFluxo"))->Tabela()->model()->rowCount(), 2);
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/fluxo_programa.png"));
}

// On a 1024x768 screen the days take the window's height: a month of days shows a page of rows at once, the detail
// of the current row a few under it, and the message list takes no room until the run has something to say.
TEST_F(DbFprConsultaFluxoCaixaTest, TheDaysTakeTheWindowsHeightOnA1024x768Screen)
{
    Lancar(11, 1, "1000.00", Dia(1), 9);
    for (int d = 2; d <= 28; ++d)
        Lancar(10, d % 3 ? 1 : -1, "10.00", Dia(d));
    for (const char *valor : {"1.00", "2.00", "3.00"})
        Lancar(11, 1, valor, Dia(5));
    TnJanela j = AbrirJanela();
    ASSERT_TRUE(j.frm);
    TnFrmPowerParam &frm = *j.frm;
    EXPECT_FALSE(frm.ArvoreMensagens()->isVisible());
    // Rows of a grid shown whole.
    const auto inteiras = [](const QTableView *t) {
        int n = 0;
        for (int r = 0; r < t->model()->rowCount(); ++r)
            n += t->viewport()->rect().contains(t->visualRect(t->model()->index(r, 0)));
        return n;
    };
    ExecutarMarco(j);
    QTableView *dias = frm.Grade(S("grdFluxo"))->Tabela();
    QTableView *detalhe = frm.Grade(S("grdDetalhe"))->Tabela();
    ASSERT_EQ(dias->model()->rowCount(), 3 + 28);
    EXPECT_LE(frm.height(), 768);
    EXPECT_GE(inteiras(dias), 12);
    const auto colunas = [detalhe] {
        QStringList out;
        for (int c = 0; c < detalhe->model()->columnCount(); ++c)
            out << detalhe->model()->headerData(c, Qt::Horizontal).toString();
        return out.join(u'|').toStdString();
    };
    // The first row is an account's: its limit. Moving to a day with four items shows what they are, three of them
    // at a time, under the columns of a day.
    EXPECT_EQ(colunas(), "Descrição|Limite R$");
    dias->setFocus();
    dias->setCurrentIndex(dias->model()->index(3 + 4, 1));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(detalhe->model()->rowCount(), 4);
    EXPECT_EQ(inteiras(detalhe), 3);
    EXPECT_EQ(colunas(), "Descrição|Valor Receber R$|Valor Recebido R$|Valor Pagar R$|Valor Pago R$");
    EXPECT_FALSE(frm.ArvoreMensagens()->isVisible());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/fluxo_pagina.png"));

    // A line the run writes shows the list; the next run clears it away with its lines.
    j.processo->MsgTree(tmAviso, S("Conta sem movimento"));
    EXPECT_TRUE(frm.ArvoreMensagens()->isVisible());
    ExecutarMarco(j);
    EXPECT_EQ(frm.LinhasMensagens(), QStringList());
    EXPECT_FALSE(frm.ArvoreMensagens()->isVisible());
    EXPECT_GE(inteiras(dias), 12);
}

// The three consultations in their windows at 1024x768: run by the keyboard (Alt+E... the Executar button's key,
// then the grid), every value shown whole; Ctrl+Enter on a ledger line of a transaction opens it and F6 prints.
TEST_F(DbFprConsultaFluxoCaixaTest, TheConsultationsWorkInTheirWindowsByKeyboard)
{
    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    Lancar(11, 1, "1000.00", Dia(1), 9);
    const int acerto = ReceberDaReceita(1, 10, "1234567.89", Dia(12));
    APagar(1, "300.00", Dia(15));
    QStringList abertos;
    nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << objeto.ClassName();
        return true;
    });
    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    struct Caso {
        const char *classe, *grade, *foto;
        std::vector<std::pair<const char *, QString>> params;
    } casos[] = {
        {"TnFprDPConsultaConta",
         "grdRazao",
         "razao",
         {{"pDataInicial", S("2026-03-01")}, {"pDataFinal", S("2026-03-31")}}},
        {"TnFprDPConsultaFluxoCaixa",
         "grdFluxo",
         "fluxo",
         {{"pCodigoEscrit", S("1")},
          {"pDataInicial", S("2026-03-01")},
          {"pDataFinal", S("2026-03-31")},
          {"pOrigemLctoCaixaCh", S("1;9")}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        auto p = CriarDMNovoAs<TnDMPowerParam>(S(c.classe));
        ASSERT_TRUE(p);
        TnFrmPowerParam frm(*p);
        KalvoTeste::Mostrar(frm);
        for (const auto &[alias, valor] : c.params)
            p->Param(S(alias)).SetAsString(valor);
        frm.BotaoExecutar()->setFocus();
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
        TnGradeProcesso *grade = frm.Grade(S(c.grade));
        ASSERT_TRUE(grade);
        QTableView *t = grade->Tabela();
        ASSERT_GT(t->model()->rowCount(), 2);
        // As the person sees it: once the window has laid itself out again around the rows.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(KalvoTeste::CelulasCortadas(t), QStringList());
        EXPECT_EQ(KalvoTeste::CabecalhosCortados(t).join(S(" | ")).toStdString(), "");
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/%1.png").arg(S(c.foto)));
        if (S(c.classe) == S("TnFprDPConsultaConta")) {
            // The line of the receipt: Ctrl+Enter opens its transaction in the work area.
            int linha = -1;
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (p->Grade(S(c.grade))
                        ->DataSet->ValueAt(r, p->Grade(S(c.grade))->DataSet->FieldIndex(S("CODIGOACERTO")))
                        .toInt() == acerto)
                    linha = r;
            ASSERT_GE(linha, 0);
            t->setFocus();
            t->setCurrentIndex(t->model()->index(linha, 0));
            QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(abertos.join(u',').toStdString(), "TnFprDPAreaTrabalho");
        }
        mostrado.reset();
        QTest::keyClick(&frm, Qt::Key_F6);
        EXPECT_TRUE(mostrado.has_value());
    }
    TnRelatorios::Instance().SetVisualizador(nullptr);
}

} // namespace
