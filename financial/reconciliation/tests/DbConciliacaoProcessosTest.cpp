// The collection of bank descriptions from a statement file and the marking of earlier entries as reconciled.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/PowerParam.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// The path is built from a directory fixed at compile time, so the tests find their files whatever
// the working directory is. Nothing checks that the file exists; a misspelt name only shows once a
// run tries to read it.
QString Dados(const char *arquivo)
{
    // The statement files written for these tests, beside them in the source tree.
    return QDir(QStringLiteral(KALVO_TEST_DATA_DIR "/../../financial/reconciliation/tests/data"))
        .absoluteFilePath(QString::fromUtf8(arquivo));
}

class DbConciliacaoProcessosTest : public KalvoFinanceiroTest
{
  protected:
    // Reads one column of the grid from first row to last, as text. The expectations therefore
    // check row count, order and content at once, and marks compare as "0" and "1".
    static QStringList Coluna(TnDMPowerParamGrid &p, const char *campo)
    {
        QStringList r;
        const TnClientDataSet &ds = p.nClientDataSet();
        for (int i = 0; i < ds.RecordCount(); ++i)
            r << ds.ValueAt(i, ds.FieldIndex(S(campo))).toString();
        return r;
    }
    // Creates the process from its class name and moves ownership into a plain unique_ptr of the
    // grid base type. The tests hold only that base, which is why they call the actions by name
    // through invokeMethod.
    static std::unique_ptr<TnDMPowerParamGrid> Processo(const char *classe)
    {
        return std::unique_ptr<TnDMPowerParamGrid>(CriarDMNovoAs<TnDMPowerParamGrid>(S(classe)).release());
    }
};

TEST_F(DbConciliacaoProcessosTest, DescriptionsOfAStatementAreListedOnceAndStoredTogether)
{
    Escritorio(1);
    // 6 is the highest code stored here, so the first description saved below must get code 7.
    Sql("insert into FPRCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (5, 'PAGTO BOLETO ÁGUA'), (6, 'tarifa pacote "
        "serviços')");
    auto p = Processo("TnFprDPBuscarDadosCadastraisExtrato");
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    p->Param(S("pTipoArquivo")).SetAsInteger(2);
    p->Param(S("pCaminhoArq")).SetAsString(Dados("extrato-102.ofx"));
    p->ExecutarExterno();
    // A stored one is left out; the comparison is exact, so a different letter case is listed.
    EXPECT_EQ(Coluna(*p, "Descricao"), (QStringList{S("DEPÓSITO EM CHEQUE"), S("TARIFA PACOTE SERVIÇOS")}));
    // Rows arrive marked, so this call on row 0 unmarks it and leaves "0", "1". Salvar then stores
    // row 1 alone and takes it off the grid.
    QMetaObject::invokeMethod(p.get(), "Marcar", Q_ARG(int, 0));
    EXPECT_EQ(Coluna(*p, "Selecionar"), (QStringList{S("0"), S("1")}));
    QMetaObject::invokeMethod(p.get(), "Salvar");
    EXPECT_EQ(Coluna(*p, "Descricao"), QStringList{S("DEPÓSITO EM CHEQUE")}) << "the unmarked row stays";
    EXPECT_EQ(Valor("FPRCBEXTRATO", "DESCREXTRATO", "CODIGOEXTRATO = 7").toString(), S("TARIFA PACOTE SERVIÇOS"))
        << "codes go on from the highest stored";

    // Two marked, the second clashes with one stored meanwhile: neither is stored, both rows stay.
    QMetaObject::invokeMethod(p.get(), "InverterSelecao");
    // The inversion has just marked the one row left. This adds a second marked row, whose
    // description is already stored under code 5. It comes last, so a save that wrote row by row
    // without undoing would leave the first one behind.
    p->nClientDataSet().AppendRow({9, S("PAGTO BOLETO ÁGUA"), 1});
    // ExecutarAcao turns the error raised inside the action into a result, so its message can be
    // compared here.
    const TnResultadoExecucao r =
        p->ExecutarAcao([&] { QMetaObject::invokeMethod(p.get(), "Salvar"); }, {.Interativo = false});
    EXPECT_EQ(r.Mensagem, TFprMensagens::DescricaoBancariaJaExiste(S("PAGTO BOLETO ÁGUA")));
    // Codes 5, 6 and 7. A fourth record would mean that half of the failed save was kept.
    EXPECT_EQ(Contar("FPRCBEXTRATO"), 3);
    EXPECT_EQ(p->nClientDataSet().RecordCount(), 2);
}

// Descriptions longer than the column are listed, compared and stored as the column keeps them: one stored cut is
// known already, two that differ only past the cut are one new description, stored once.
TEST_F(DbConciliacaoProcessosTest, LongDescriptionsAreListedComparedAndStoredAsStored)
{
    Escritorio(1);
    const QString ted = S("TED RECEBIDA DE CLIENTE COM NOME MUITO LONGO PARA CABER NA COLUNA DO B");
    const QString titulo = S("PAGAMENTO DE TITULO EM COBRANCA REGISTRADA NO BANCO CORRESPONDENTE AGE");
    // Both texts are written already cut to 70 characters. This stops the test if an edit changes
    // the length of the first, since the comparisons below would then fail for the wrong reason.
    ASSERT_EQ(ted.size(), 70);
    Sql("insert into FPRCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (1, ?)", {titulo});
    auto p = Processo("TnFprDPBuscarDadosCadastraisExtrato");
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    p->Param(S("pTipoArquivo")).SetAsInteger(2);
    p->Param(S("pCaminhoArq")).SetAsString(Dados("extrato-descricoes-longas.ofx"));
    p->ExecutarExterno();
    EXPECT_EQ(Coluna(*p, "Descricao"), QStringList{ted});
    // No marking is needed first, because the listed row starts marked.
    QMetaObject::invokeMethod(p.get(), "Salvar");
    EXPECT_EQ(Contar("FPRCBEXTRATO"), 2);
    EXPECT_EQ(Contar("FPRCBEXTRATO", "DESCREXTRATO = ?", {ted}), 1);

    // Run again: everything in the file is known.
    p->ExecutarExterno();
    EXPECT_TRUE(Coluna(*p, "Descricao").isEmpty());
}

TEST_F(DbConciliacaoProcessosTest, ADescriptionRunOnAFileOfAnotherKindStops)
{
    Escritorio(1);
    auto p = Processo("TnFprDPBuscarDadosCadastraisExtrato");
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    p->Param(S("pTipoArquivo")).SetAsInteger(2);
    p->Param(S("pCaminhoArq")).SetAsString(Dados("extrato-sicredi-240.ret"));
    try {
        p->ExecutarExterno();
        // ADD_FAILURE does not leave the test, so the row count after the catch is checked either
        // way.
        ADD_FAILURE() << "no error";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("extrato-sicredi-240.ret"))) << e.Message().toStdString();
    }
    EXPECT_EQ(p->nClientDataSet().RecordCount(), 0);
}

TEST_F(DbConciliacaoProcessosTest, EarlierEntriesOfTheChosenOfficesAreMarkedReconciled)
{
    Conta(1, "1", 1);
    Conta(10, "1.1", 2, 4, "Banco");
    Escritorio(1);
    Escritorio(2);
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Pagamento')");
    // Only office, code, date and mark vary. The fixed -1 is what the grid later shows as
    // "Crédito", and history 1 joined with 'luz' gives "Pagamento luz". The mark is a QVariant so
    // that an empty one can be bound as null.
    const auto caixa = [](int escrit, int codigo, const char *data, const QVariant &marca) {
        Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
            "CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, LCTOCONCICAIXA) values (?, ?, ?, -1, 10, 1, 1, 'luz', 10, ?)",
            {escrit, codigo, QDate::fromString(S(data), Qt::ISODate), marca});
    };
    caixa(1, 1, "2025-12-01", 0);
    caixa(1, 2, "2025-12-31", QVariant()); // typed before the mark was written: open
    caixa(1, 3, "2026-01-01", 0);          // after the date
    caixa(1, 4, "2025-11-01", 1);          // reconciled already
    caixa(2, 1, "2025-12-01", 0);          // another office
    auto p = Processo("TnFprDPConciliarLctoCtbAnterior");
    p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    // The date is inclusive: entry 2, dated that very day, is listed, while entry 3, one day
    // later, is not.
    p->Param(S("pDataConciliacao")).SetAsDate(QDate(2025, 12, 31));
    p->ExecutarExterno();
    EXPECT_EQ(Coluna(*p, "CodigoCaixa"), (QStringList{S("1"), S("2")}));
    EXPECT_EQ(Coluna(*p, "Historico").value(0), S("Pagamento luz"));
    EXPECT_EQ(Coluna(*p, "TipoMovCaixa").value(0), S("Crédito"));

    // Gravar is called through the tab type, so the cast must succeed before going on. The pointer
    // is only another view of the object, which p still owns.
    auto *tab = qobject_cast<TnDMPowerParamTab *>(p.get());
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tab->Gravar({.Interativo = false}).Ok()) << "nothing marked changes nothing";
    // The one counted is entry 4, reconciled from the start. Rows begin unmarked here, unlike in
    // the description process.
    EXPECT_EQ(Contar("FPRCAIXA", "LCTOCONCICAIXA = 1"), 1);
    QMetaObject::invokeMethod(p.get(), "Selecionar", Q_ARG(int, 0));
    // SelecionarTodos flips each row instead of marking them all: row 0 was just marked, so "1",
    // "0" becomes "0", "1".
    QMetaObject::invokeMethod(p.get(), "SelecionarTodos");
    EXPECT_EQ(Coluna(*p, "Conciliar"), (QStringList{S("0"), S("1")}));

    ASSERT_TRUE(tab->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Coluna(*p, "CodigoCaixa"), QStringList{S("1")});
    EXPECT_EQ(Valor("FPRCAIXA", "LCTOCONCICAIXA", "CODIGOESCRIT = 1 and CODIGOCAIXA = 2").toInt(), 1);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOESCRIT = 2 and LCTOCONCICAIXA = 1"), 0);

    // A failed save is reported and keeps the rows.
    QMetaObject::invokeMethod(p.get(), "Selecionar", Q_ARG(int, 0));
    // Entry 1, the only row left, is marked when its table disappears, which forces the write to
    // fail. From here on only the grid can be checked, and it must still hold the row with its
    // mark.
    Sql("drop table FPRCAIXA");
    const TnResultadoExecucao r = tab->Gravar({.Interativo = false});
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Mensagem.isEmpty());
    EXPECT_EQ(Coluna(*p, "Conciliar"), QStringList{S("1")});
}

} // namespace
