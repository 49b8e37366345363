// Deleting marked transactions of an office: the filters that list them, the marks (integration transactions
// and users without the delete right refused) and the deletion, each transaction in its own write, a failure
// kept marked with its reason while the others go.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "framework/users/Rights.h"
#include "tests/support/CelulaTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace
{

class DbFprExcluirTransacaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, {11, "1.2", 2, 1, "Caixa 2"}, kReceita, kDespesa}});
        // Receipts 1-3 (3 into the second cash account), a payment 4 of payable 7, a rental integration 5.
        ReceberDaReceita(1, 10, "150", Dia(10));
        ReceberDaReceita(1, 10, "40", Dia(11));
        ReceberDaReceita(1, 11, "75", Dia(12));
        TTransacao p;
        p.CodigoEscrit = 1;
        p.FinalidadeAcerto = 2;
        p.DataTransacao = Dia(13);
        TConta &o = p.AddContaOrigem();
        p.SetCodigoConta(o, 21);
        p.SetValorConta(o, Decimal(60));
        TConta &d = p.AddContaDestino();
        p.SetCodigoConta(d, 10);
        p.SetValorConta(d, Decimal(60));
        EXPECT_TRUE(p.Salvar());
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (5, 'Fornecedor Cinco'), (6, 'Cliente Seis')");
        PagarCab(7, 5, 1, "60", Dia(1), Dia(5));
        PagarParcela(7, 1, 5, "60", Dia(1), Dia(5));
        Sql("insert into FPRACERTOCP (CODIGOESCRIT, CODIGOACERTO, CODIGOPAGARCAB, CODIGOPAGAR, OPERACAOACERTO) "
            "values (1, 4, 7, 1, 1)");
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
            "VALORACERTO, ORIGEMDADO) values (1, 5, ?, 5, 1, 90, 1)",
            {Dia(14)});
        // Receipt 2 is a billing receipt of receivable A10 of client 6.
        Sql("update FPRACERTO set TIPOACERTO = 7 where CODIGOACERTO = 2");
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
            "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'A10', 6, ?, ?, 40, 3, 1, ?, 1)",
            {Dia(1), Dia(8), QDateTime(Dia(1), QTime(9, 0))});
        Sql("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 2, 'A10', 1)");
    }
    void TearDown() override
    {
        TTransacao::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    static int Linhas(const char *t, const char *onde = "")
    {
        return nDMSQLDataSet::PegarQtdRegistro(S(t), QString(), S(onde));
    }
    using Processo_t = TnDMPowerParamTab;
    std::unique_ptr<Processo_t> Processo() { return CriarDMNovoAs<Processo_t>(S("TnFprDPExcluirTransacao")); }
    // The process's counters and commands, by name (the module is loaded, not linked).
    static int Contar(Processo_t &p, const char *nome)
    {
        int n = -1;
        EXPECT_TRUE(QMetaObject::invokeMethod(&p, nome, Q_RETURN_ARG(int, n)));
        return n;
    }
    static bool Pendente(Processo_t &p)
    {
        bool b = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&p, "TemAlteracaoPendente", Q_RETURN_ARG(bool, b)));
        return b;
    }
    // Runs a command as the window does (its refusal comes back as the result's message).
    static QString Selecionar(Processo_t &p, int linha)
    {
        return p
            .ExecutarAcao([&] { QMetaObject::invokeMethod(&p, "Selecionar", Q_ARG(int, linha)); },
                          {.Interativo = false})
            .Mensagem;
    }
    static QString SelecionarTodos(Processo_t &p)
    {
        return p.ExecutarAcao([&] { QMetaObject::invokeMethod(&p, "SelecionarTodos"); }, {.Interativo = false})
            .Mensagem;
    }
    // Runs the listing with the panel's values (the office first), as the window or the command line types them.
    static TnResultadoExecucao Listar(Processo_t &p, const QStringList &valores)
    {
        return nExecutarProcessoSemJanela(p, QStringList{S("pCodigoEscrit=1")} + valores);
    }
    static QList<int> Codigos(Processo_t &p)
    {
        QList<int> l;
        TnClientDataSet &ds = p.nClientDataSet();
        for (int r = 0; r < ds.RecordCount(); ++r)
            l << ds.ValueAt(r, ds.FieldIndex(S("CodigoAcerto"))).toInt();
        return l;
    }
    static int Linha(Processo_t &p, int codigo) { return Codigos(p).indexOf(codigo); }
};

TEST_F(DbFprExcluirTransacaoTest, TheFiltersListTheMatchingTransactions)
{
    struct Caso {
        QStringList valores;
        QList<int> codigos;
    } casos[] = {
        {{S("pOperacao=1")}, {1, 2, 3, 5}},
        {{S("pOperacao=1;2")}, {1, 2, 3, 4, 5}},
        {{S("pOperacao=1"), S("pValor=40")}, {2}},
        {{S("pOperacao=1;2"), S("pDataInicial=2026-03-11"), S("pDataFinal=2026-03-13")}, {2, 3, 4}},
        {{S("pOperacao=1;2"), S("pCodigoAcerto=1-2;4")}, {1, 2, 4}},
        {{S("pOperacao=1;2"), S("pCodigoConta=11")}, {3}},
        {{S("pOperacao=1;2"), S("pFinalidade=5;7")}, {2, 5}},
        {{S("pOperacao=1;2"), S("pOrigemDadoCL=1")}, {5}},
        // Payables, by person or by header; a receivable alone still joins the people of the transactions.
        {{S("pOperacao=2"), S("pCodigoPessoaFin=5")}, {4}},
        {{S("pOperacao=2"), S("pCodigoPagarCab=7")}, {4}},
        {{S("pOperacao=1;2"), S("pCodigoPessoaFin=6")}, {2}},
        {{S("pOperacao=1"), S("pContaReceber=A10")}, {2}},
        {{S("pOperacao=1"), S("pContaReceber=B99")}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valores.join(S(" ")).toStdString());
        auto p = Processo();
        const auto r = Listar(*p, c.valores);
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(Codigos(*p), c.codigos);
        EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);
    }
}

TEST_F(DbFprExcluirTransacaoTest, RefusedFiltersSayWhichField)
{
    auto p = Processo();
    // The dates in the wrong order stop the run on the final date.
    auto r = Listar(*p, {S("pOperacao=1"), S("pDataInicial=2026-03-12"), S("pDataFinal=2026-03-11")});
    EXPECT_NE(r.Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(r.Mensagem, S("A Data Final não pode inferior a Data Inicial, verifique!"));
    EXPECT_EQ(r.Campo, S("pDataFinal"));
    // The payable header belongs to payments: with receipts only it is switched off (and emptied).
    p = Processo();
    r = Listar(*p, {S("pOperacao=1"), S("pCodigoPagarCab=7")});
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado) << r.Mensagem.toStdString();
    p = Processo();
    p->Configurar();
    p->npqPowerParam().AlterarValor(S("pOperacao"), S("2"));
    p->npqPowerParam().AlterarValor(S("pCodigoPagarCab"), S("7"));
    p->npqPowerParam().AlterarValor(S("pOperacao"), S("1"));
    EXPECT_TRUE(p->Param(S("pCodigoPagarCab")).IsEmpty());
    EXPECT_FALSE(p->Param(S("pCodigoPagarCab")).Enabled());
    EXPECT_TRUE(p->Param(S("pContaReceber")).Enabled());
}

TEST_F(DbFprExcluirTransacaoTest, MarksSkipIntegrationsAndFollowTheDeleteRight)
{
    auto p = Processo();
    ASSERT_EQ(Listar(*p, {S("pOperacao=1;2")}).Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Contar(*p, "CountTransPodeExcluir"), 4);
    // A rental integration is refused with the reason; a billing receipt may be marked.
    const QString msg = Selecionar(*p, Linha(*p, 5));
    EXPECT_TRUE(msg.contains(S("Transações de integração não podem ser excluídas"))) << msg.toStdString();
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);
    EXPECT_EQ(Selecionar(*p, Linha(*p, 2)), QString());
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 1);
    EXPECT_TRUE(Pendente(*p));
    EXPECT_EQ(Selecionar(*p, Linha(*p, 2)), QString());
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);
    // "Selecionar Todos" marks every row that may go, a second time none; the rental row is never marked.
    EXPECT_EQ(SelecionarTodos(*p), QString());
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 4);
    TnClientDataSet &ds = p->nClientDataSet();
    EXPECT_EQ(ds.ValueAt(Linha(*p, 5), ds.FieldIndex(S("ExluirTransacao"))).toInt(), 0);
    EXPECT_EQ(SelecionarTodos(*p), QString());
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);
    EXPECT_FALSE(Pendente(*p));
    // Cancel takes every mark back.
    EXPECT_EQ(SelecionarTodos(*p), QString());
    ASSERT_EQ(p->Cancelar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);

    // A cashier without the right to delete payments cannot mark one (nor mark all), receipts he may.
    const int caixa = nUsuarios().CriarUsuario(S("Caixa"), S("caixa"), S("senha-do-caixa"));
    for (const char *direito : {"dirRecebimentoLeitura", "dirRecebimentoExclusao", "dirPagamentoLeitura"})
        nDMDireitoUsuario().ConcederDireito(caixa, nHostModule(), S(direito));
    Con().SetUsuario(caixa, S("caixa"));
    EXPECT_TRUE(Selecionar(*p, Linha(*p, 4)).contains(S("sem direito para excluir")));
    EXPECT_TRUE(SelecionarTodos(*p).contains(S("sem direito para excluir")));
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 0);
    EXPECT_EQ(Selecionar(*p, Linha(*p, 1)), QString());
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 1);
    Con().SetUsuario(FAdmin, S("admin"));
}

TEST_F(DbFprExcluirTransacaoTest, MarkedTransactionsGoEachInItsOwnWriteAndAFailureStaysMarked)
{
    auto p = Processo();
    ASSERT_EQ(Listar(*p, {S("pOperacao=1;2")}).Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(SelecionarTodos(*p), QString());
    // Transaction 3 disappears from under the list: its deletion fails, the others go.
    Sql("delete from FPRACERTOCX where CODIGOACERTO = 3");
    Sql("delete from FPRACERTO where CODIGOACERTO = 3");
    ASSERT_EQ(p->Gravar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Codigos(*p), (QList<int>{3, 5}));
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 1);
    EXPECT_TRUE(Pendente(*p));
    const QString texto = p->GetMsgTreeLista()->Texto();
    for (int c : {1, 2, 4})
        EXPECT_TRUE(
            texto.contains(S("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(c)))
            << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Erro ao tentar remover a transação Nº 3"))) << texto.toStdString();
    EXPECT_EQ(Linhas("FPRACERTO"), 1); // the rental integration
    EXPECT_EQ(Linhas("FPRACERTOCX", "CODIGOACERTO in (1, 2, 4)"), 0);
    EXPECT_EQ(Linhas("FPRACERTOCP"), 0);
    EXPECT_EQ(Linhas("FPRCAIXA", "CODIGOCONTA = 10"), 0);
}

// A clerk by keyboard at 1024x768: the office and the operations typed, the list run, a row marked with
// Ctrl+Enter, Ctrl+Ins marking the rest (the rental integration left out), and the save deleting them.
TEST_F(DbFprExcluirTransacaoTest, AClerkDeletesTransactionsByKeyboard)
{
    auto p = Processo();
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    const auto digitar = [&](const char *alias, const char *texto) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, S(texto));
        QTest::keyClick(ed, Qt::Key_Tab);
    };
    digitar("pCodigoEscrit", "1");
    // The operation is chosen in its list with the arrow keys.
    auto *operacao = qobject_cast<QComboBox *>(frm.Editor(S("pOperacao")));
    ASSERT_NE(operacao, nullptr);
    operacao->setFocus();
    for (int i = 0; i < 5 && operacao->currentData().toString() != S("1"); ++i)
        QTest::keyClick(operacao, Qt::Key_Down);
    QTest::keyClick(operacao, Qt::Key_Tab);
    EXPECT_EQ(p->Param(S("pOperacao")).GetAsString(), S("1"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Codigos(*p), (QList<int>{1, 2, 3, 5}));
    TnGradeProcesso *g = frm.Grade(S("grdTransacoes"));
    ASSERT_NE(g, nullptr);
    QTableView *t = g->Tabela();
    ASSERT_NE(t, nullptr);
    t->setFocus();
    t->setCurrentIndex(t->model()->index(1, 0));
    QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 1);
    EXPECT_EQ(t->model()->index(1, 8).data().toString(), S("Sim"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/exclusao-transacoes.png"));
    QTest::keyClick(t, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Contar(*p, "CountTransSelect"), 3);
    ASSERT_NE(frm.BotaoGravar(), nullptr);
    frm.BotaoGravar()->click();
    EXPECT_EQ(Codigos(*p), QList<int>{5});
    EXPECT_EQ(Linhas("FPRACERTO", "CODIGOACERTO in (1, 2, 3)"), 0);
    EXPECT_TRUE(frm.LinhasMensagens().join(S("|")).contains(S("A Transação Nº 3 foi removida")))
        << frm.LinhasMensagens().join(S("|")).toStdString();
}

} // namespace
