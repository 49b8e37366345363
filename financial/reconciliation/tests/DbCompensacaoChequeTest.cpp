// Cheque clearing: cheques filtered, marked with their new status, refused when already in it, recorded with
// their history.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"

#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace
{

class DbCompensacaoChequeTest : public KalvoFinanceiroTest
{
  protected:
    static QStringList Coluna(TnClientDataSet &ds, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < ds.RecordCount(); ++i)
            r << ds.ValueAt(i, ds.FieldIndex(S(campo))).toString();
        return r;
    }
};

TEST_F(DbCompensacaoChequeTest, DepositedChequesAreClearedOrReturnedWithTheirHistory)
{
    Escritorio(1);
    Sql("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, NUMEROCHEQUE, DATAEMISSAO, DATAPREVISAO, "
        "VALOR, TIPOCHEQUE, STATUSCHEQUE) values (1, 1, 341, '101', ?, ?, 80, 2, 1), (1, 2, 237, '102', ?, ?, 50, 2, "
        "1), "
        "(1, 3, 237, '103', ?, ?, 70, 2, 2), (1, 4, 1, '9', ?, ?, 10, 1, 6)",
        {QDate(2026, 1, 5), QDate(2026, 1, 20), QDate(2026, 1, 6), QDate(2026, 2, 20), QDate(2026, 1, 7),
         QDate(2026, 1, 21), QDate(2026, 1, 8), QDate(2026, 1, 22)});
    std::unique_ptr<TnDMPowerParamTab> p(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPCompensacaoCheque")).release());
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pTipoCheque")).SetAsInteger(2);
    p->Param(S("pStatusSelecao")).SetAsString(S("1,2"));
    p->Param(S("pStatusTroca")).SetAsInteger(2);
    p->Param(S("pDataFinal")).SetAsDate(QDate(2026, 1, 31));
    p->ExecutarExterno();
    auto *g = static_cast<TnDMPowerParamGrid *>(p.get());
    TnClientDataSet &ds = g->nClientDataSet();
    EXPECT_EQ(Coluna(ds, "CODIGOCHEQUE"), (QStringList{S("1"), S("3")})) << "received ones expected in January";

    // A cleared cheque cannot be cleared again; Select all lists it and marks the other.
    const TnResultadoExecucao r =
        p->ExecutarAcao([&] { QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 1)); }, {.Interativo = false});
    EXPECT_EQ(r.Mensagem, TFprMensagens::StatusNaoPodeSerIgual());
    QMetaObject::invokeMethod(p.get(), "SelecionarTodos");
    EXPECT_EQ(Coluna(ds, "STATUSTROCA"), (QStringList{S("2"), QString()}));
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(S("Não foi possível selecionar o cheque Nº 3")));
    // Enter again unmarks; once more marks.
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));
    EXPECT_EQ(Coluna(ds, "STATUSTROCA").value(0), QString());
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));

    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 2);
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 2").toInt(), 1);
    EXPECT_EQ(Valor("CHEQUEDETALHE", "HISTORICODETALHE", "CODIGOCHEQUE = 1").toString(),
              S("Cheque compensado na data 05/01/2026"));
    EXPECT_EQ(Coluna(ds, "STATUSATUAL").value(0), S("2"));
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(S("Foram salvos 1 detalhes de cheque.")));

    // Returned: the cleared cheque goes back as returned.
    p->Param(S("pStatusTroca")).SetAsInteger(3);
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));
    // Cancel with a mark asks; "Não" forgets the mark and a later save records nothing.
    Dialogs().Responder(S("Não"));
    ASSERT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    EXPECT_TRUE(Dialogs().Textos().contains(S("Existem alterações pendentes. Deseja gravar as mesmas?")));
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 2);
    // "Sim" saves the mark instead.
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 3);
    EXPECT_EQ(Contar("CHEQUEDETALHE", "CODIGOCHEQUE = 1"), 2);
    // Nothing marked: cancel asks nothing.
    ASSERT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    Dialogs().VerificarTudoRespondido();
}

// "Detalhamento" (F6) in the window at 1024x768: the current cheque's change is described in its dialog (a person
// that does not exist and the status it already has are refused there); closing it unconfirmed leaves the row as
// it was. The save records the dialog's date, person and history, and an open transaction editor holding the
// cheque sees its new status.
TEST_F(DbCompensacaoChequeTest, TheDetailDialogDescribesTheChangeAndAnOpenEditorIsTold)
{
    Escritorio(1);
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Escritório Um'), (7, 'Cliente Sete')");
    Sql("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, "
        "NUMEROCHEQUE, DATAEMISSAO, DATAPREVISAO, VALOR, NOMINAL, TIPOCHEQUE, STATUSCHEQUE) values (1, 1, 341, 0, "
        "'56789', '0', '101', ?, ?, 80, 'Escritório Um', 2, 1), (1, 2, 237, 0, '1122', '', '102', ?, ?, 50, '', 2, 1)",
        {QDate(2026, 1, 5), QDate(2026, 1, 20), QDate(2026, 1, 6), QDate(2026, 1, 21)});
    // A transaction editor open on a transaction that holds cheque 1.
    TTransacao &t = TTransacao::GetInstance();
    const auto fimEditor = qScopeGuard([] { TTransacao::Destruir(); });
    t.Clear();
    t.CodigoEscrit = 1;
    TnCheque noEditor;
    noEditor.CodigoCheque = 1;
    noEditor.StatusAtual = 1;
    t.AddContaOrigem().AddCheque(noEditor);

    std::unique_ptr<TnDMPowerParamTab> p(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPCompensacaoCheque")).release());
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pTipoCheque")).SetAsInteger(2);
    p->Param(S("pStatusSelecao")).SetAsString(S("1"));
    p->Param(S("pStatusTroca")).SetAsInteger(2);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("\n")).toStdString();
    TnGradeProcesso *grade = frm.Grade(S("GridCheque"));
    ASSERT_TRUE(grade);
    TnClientDataSet &ds = static_cast<TnDMPowerParamGrid &>(*p).nClientDataSet();
    ASSERT_EQ(ds.RecordCount(), 2);
    if (frm.PaginasGrades())
        frm.PaginasGrades()->setCurrentIndex(frm.PaginasGrades()->count() - 1);

    QStringList vistos, recusas;
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        EXPECT_EQ(QSize(largura, altura), QSize(800, 600));
        auto *d = qobject_cast<TnDMPowerParam *>(&obj);
        vistos << S("%1|%2|%3|%4")
                      .arg(d->Param(S("pCheque")).GetAsString(), d->Param(S("pNrConta")).GetAsString(),
                           d->Param(S("pValorCheque")).GetAsDecimal().ToString(2),
                           d->Param(S("pStatusCheque")).GetAsString());
        TnpqPowerParam &pp = d->npqPowerParam();
        pp.DigitarValor(S("pStatusTroca"), S("Recebido"));
        recusas << nExecutarProcesso(*d, {.Interativo = false}).Mensagem;
        pp.DigitarValor(S("pStatusTroca"), S("Devolvido"));
        pp.DigitarValor(S("pCodigoPessoaFin"), S("999"));
        recusas << nExecutarProcesso(*d, {.Interativo = false}).Mensagem;
        pp.DigitarValor(S("pCodigoPessoaFin"), S("7"));
        pp.DigitarValor(S("pDataDetalhe"), S("25/01/2026"));
        pp.DigitarValor(S("pHistorico"), S("Devolvido por falta de fundos"));
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS")) {
            TnFrmPowerParam dlg(*d);
            dlg.resize(largura, altura);
            dlg.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/cheque-detalhamento.png"));
        }
        return nExecutarProcesso(*d, {.Interativo = false}).Ok();
    });
    grade->Tabela()->setFocus();
    grade->Tabela()->setCurrentIndex(grade->Tabela()->model()->index(0, 1));
    QTest::keyClick(&frm, Qt::Key_F6);
    EXPECT_EQ(vistos, QStringList{S("1|56789/0|80.00|1")});
    EXPECT_EQ(recusas.join(S(" | ")).toStdString(), QString(TFprMensagens::StatusNaoPodeSerIgual() + S(" | ") +
                                                            TFprMensagens::ClienteFornecedorNaoLocalizada())
                                                        .toStdString());
    EXPECT_EQ(Coluna(ds, "STATUSTROCA").value(0), S("3")) << "the dialog's status, not the panel's";
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/compensacao-cheques.png"));

    // The second cheque's dialog closed without confirming: no new status, nothing queued.
    nSetExibirModal([&](TnComponent &, int, int) { return false; });
    grade->Tabela()->setFocus();
    grade->Tabela()->setCurrentIndex(grade->Tabela()->model()->index(1, 1));
    QTest::keyClick(&frm, Qt::Key_F6);
    nSetExibirModal(nullptr);
    EXPECT_EQ(Coluna(ds, "STATUSTROCA").value(1), QString());

    ASSERT_TRUE(frm.BotaoGravar());
    QTest::keyClick(frm.BotaoGravar(), Qt::Key_Space);
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 3);
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 2").toInt(), 1);
    EXPECT_EQ(Contar("CHEQUEDETALHE"), 1) << "the cheque whose dialog was closed is not recorded";
    EXPECT_EQ(Valor("CHEQUEDETALHE", "HISTORICODETALHE", "CODIGOCHEQUE = 1").toString(),
              S("Devolvido por falta de fundos"));
    EXPECT_EQ(Valor("CHEQUEDETALHE", "CODIGOPESSOAFIN", "CODIGOCHEQUE = 1").toInt(), 7);
    EXPECT_EQ(Valor("CHEQUEDETALHE", "DATADETALHE", "CODIGOCHEQUE = 1").toDate(), QDate(2026, 1, 25));
    EXPECT_EQ(t.Origem.front()->Cheques.front().StatusAtual, 3) << "the open editor holds the new status";
}

} // namespace
