// Cheque clearing: cheques filtered, marked with their new status, refused when already in it, recorded with
// their history.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/PowerParam.h"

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
    // Cancel forgets the mark; a later save records nothing.
    ASSERT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 2);
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1").toInt(), 3);
    EXPECT_EQ(Contar("CHEQUEDETALHE", "CODIGOCHEQUE = 1"), 2);
}

} // namespace
