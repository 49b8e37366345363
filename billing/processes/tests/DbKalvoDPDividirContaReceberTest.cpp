// The split as a process, on a generated invoice: its receivable in three instalments, received by hand, from a cash
// entry and by the collective receipt, each booked as a financial transaction.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CaixaItem.h"
#include "framework/modules/DMClientDataSet.h"
#include "tests/support/TestMain.h"

namespace
{

using namespace KalvoGerarNotaTeste;

// Splits a freshly invoiced receivable into instalments, then receives each one by a different
// route and checks that the money ends in the cash ledger. The fixture seeds one client with a
// fixed service of 1000.00 and the accounts that the receipts post to. A test first generates the
// invoice with Rodar, reads the number of the single receivable, and passes it to Dividir. Dividir
// keeps its process module in FDivisao, so the messages of the latest run can be read afterwards.
// The later steps depend on each other through the database: each receipt changes what the next
// one finds open.
class DbDividirContaReceberTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal assertion in the base only returns from the base SetUp, and a skip does not stop
        // this one either. Without the check the inserts below would run on a database that was
        // not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Cliente Cem");
        Fixo(100, 10, "1000.00");
        // Receipts go into the cash ledger as financial transactions.
        Exec("update CFGESCRITORIO set INTEGRARRCTOCAIXA = '1', CODIGOCAIXAPLANORCTOJURO = 320, "
             "CODIGOCAIXAPLANORCTOMULTA = 321, CODIGOCAIXAPLANORCTODCTO = 322, CODIGOCAIXAPLANORCTOTARIFA = 323 "
             "where CODIGOESCRIT = 1");
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3, TIPOGRUPO4) values ('1', 1, 3, 3)");
        // Account 310 is the one cash account 1 points to, so the received money lands there.
        // Account 7 is the counterpart named in all three receipts. Accounts 320 to 323 are those
        // just set in CFGESCRITORIO for interest, fine, discount and fee.
        for (const auto &[conta, classif] : {std::pair{7, "3.1.1"}, std::pair{310, "1.1.1"}, std::pair{320, "3.2.1"},
                                             std::pair{321, "3.2.2"}, std::pair{322, "4.1.1"}, std::pair{323, "4.1.2"}})
            Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, 2, ?, 'Conta')",
                 {conta, S(classif)});
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310)");
    }
    // Each call creates a new module, so parameters and messages of an earlier run do not leak
    // into the next. The instalments are one string of due date=value pairs separated by
    // semicolons.
    TnResultadoExecucao Dividir(const char *documento, const char *parcelas)
    {
        FDivisao = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPDividirContaReceber"));
        FDivisao->Configurar();
        FDivisao->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        FDivisao->Param(S("pNumeroDctoCR")).SetAsString(S(documento));
        FDivisao->Param(S("pParcelas")).SetAsString(S(parcelas));
        return nExecutarProcesso(*FDivisao, {.Interativo = false});
    }
    // Each entry is the numeric message type, a colon and the text. FDivisao is dereferenced
    // unchecked, so Dividir must have run first.
    QStringList MensagensDivisao() const
    {
        QStringList r;
        for (const TnMsgTreeNode *n : FDivisao->GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // Reads the whole table, one line per receivable with number, due date, value and status.
    // Sorting by number puts the suffixes -1, -2, -3 in order and makes the lists comparable.
    static QStringList Receber()
    {
        QStringList r;
        Nutildb::TnSQLResult q = Nutildb::AbrirSQL(
            S("select NUMERODCTOCR, DATAVCTOCR, VALORCR, STATUSCR from CONTARECEBER order by NUMERODCTOCR"));
        for (q->First(); !q->Eof(); q->Next())
            r << S("%1 %2 %3 %4")
                     .arg(q->Fields(0)->AsString(), q->Fields(1)->AsDate().toString(S("dd/MM")),
                          q->Fields(2)->AsDecimal().ToString(2), q->Fields(3)->AsString());
        return r;
    }
    // Gives the first column of the first row as text, or a null string when the query finds
    // nothing.
    static QString Valor1(const char *sql)
    {
        Nutildb::TnSQLResult q = Nutildb::AbrirSQL(S(sql));
        return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
    }
    static Decimal NoCaixa(int conta)
    {
        const QVariant v =
            nDMSQLDataSet::PegarValorCampo(S("FPRCAIXA"), S("sum(VALORCAIXA)"), S("CODIGOCONTA = ?"), {conta});
        // A sum over no rows is NULL in SQL, which counts here as zero.
        return v.isNull() ? Decimal() : nValor::AsDecimal(v, S("VALORCAIXA"));
    }
    std::unique_ptr<TnDMPowerParam> FDivisao;
};

TEST_F(DbDividirContaReceberTest, AGeneratedInvoiceIsSplitAndEachInstalmentReceivedIntoTheFinancialTransactions)
{
    ASSERT_TRUE(Rodar().Ok()) << Mensagens().join(u'\n').toStdString();
    const QString documento = Valor1("select NUMERODCTOCR from CONTARECEBER");
    ASSERT_FALSE(documento.isEmpty());

    // Only the new instalments are passed. The receivable of 1000.00 keeps what is left, 1000 -
    // 300 - 300 = 400.00, with its own due date of 25/03, and becomes number -1. The two values
    // are written with a comma and with a point on purpose, as both must be read.
    const TnResultadoExecucao r = Dividir(documento.toUtf8().constData(), "25/04/2024=300,00; 25/05/2024=300.00");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensDivisao().join(u'\n').toStdString();
    EXPECT_EQ(Receber(), (QStringList{documento + S("-1 25/03 400.00 1"), documento + S("-2 25/04 300.00 1"),
                                      documento + S("-3 25/05 300.00 1")}));
    // Only the last two messages are compared, so earlier ones may vary.
    EXPECT_EQ(
        MensagensDivisao().mid(MensagensDivisao().size() - 2),
        (QStringList{S("5:Conta a receber %1 dividida em 3 parcelas.").arg(documento), S("5:Concluído: 3 gravados.")}));

    // Instalment 1 received by hand into the bank account.
    std::unique_ptr<TnDMClientDataSet> rc = CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMContaRecebida"));
    rc->nClientDataSetOpen();
    rc->nClientDataSet()->Append();
    rc->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    rc->Campo(S("NUMERODCTOCR"))->SetAsString(documento + S("-1"));
    rc->Campo(S("DATARCTOCR"))->SetAsDate(D(25, 3));
    rc->Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec("400.00"));
    rc->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
    rc->Campo(S("CODIGOCAIXAPLANOCR"))->SetAsInteger(7);
    rc->nClientDataSet()->Post();

    // Instalment 2 from a cash entry of the client into the same account.
    Exec("insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, CODIGOCLIENTE, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, "
         "VALORLCTO) values (1, 1, ?, 100, 1, 7, 300)",
         {D(25, 4)});
    TnComponent *itens = CriarDM(S("TKalvoDMCaixaItem"));
    auto *ci = dynamic_cast<IKalvoCaixaItem *>(itens);
    ASSERT_NE(ci, nullptr);
    // The value, the two ones and the date repeat the cash entry inserted above.
    ci->AtualizarValores(Decimal(), Dec("300.00"), Decimal(), IKalvoCaixaItem::opRecarregar, 1, 1, D(25, 4));
    ci->BuscarContasClientes(1, 100, 1, true, true);
    // Instalment 1 is already received, so only -2 and -3 are still open for the client. Index 0
    // must be -2, because BaixarTitulo below picks the title by its position in this list.
    ASSERT_EQ(ci->Titulos().size(), 2);
    EXPECT_EQ(ci->Titulos()[0].NumeroDcto, documento + S("-2"));
    TnBaixaCaixa baixa;
    baixa.Valor = Dec("300.00");
    ci->BaixarTitulo(0, baixa);
    // The module is held by a raw pointer and released by hand. ci points into the same object and
    // must not be used after this.
    DestruirDM(itens);

    // Instalment 3 by the collective receipt of what falls due in May.
    QString linhas;
    // The due date range covers May only, which selects -3, due on 25/05.
    const TnResultadoExecucao coletivo = nExecutarProcessoPorNome(
        S("TKalvoDPRecebimentoColet"),
        {S("pDataInicialVcto=2024-05-01"), S("pDataFinalVcto=2024-05-31"), S("pCodigoEscrit=1"),
         S("pCodigoContaCaixa=1"), S("pCodigoCaixaPlano=7"), S("pRecebimento=2024-05-25"), S("pGravar=1")},
        &linhas);
    ASSERT_TRUE(coletivo.Ok()) << coletivo.Mensagem.toStdString() << linhas.toStdString();
    // The collective receipt waits for the adjustment, which books it.
    EXPECT_EQ(Qtd("FPRACERTOCXFINCR"), 2);
    qputenv("KALVO_DATA_DIR", TempPath().toUtf8());
    const TnResultadoExecucao ajuste = nExecutarProcessoPorNome(
        S("TKalvoDPAjustarDadosContaReceber"),
        {S("pCodigoEscrit=1"), S("pCodigoContaOrigemPadrao=7"), S("pDataInicial=2024-01-01")}, &linhas);
    // Called before the assertion, since a failing ASSERT_TRUE leaves the test at once and would
    // skip it.
    RestaurarPastaDadosDaExecucao();
    ASSERT_TRUE(ajuste.Ok()) << ajuste.Mensagem.toStdString() << linhas.toStdString();

    EXPECT_EQ(Receber(), (QStringList{documento + S("-1 25/03 400.00 3"), documento + S("-2 25/04 300.00 3"),
                                      documento + S("-3 25/05 300.00 3")}));
    EXPECT_EQ(Qtd("FPRACERTOCXFINCR"), 3);
    // The three receipts add up to the invoice again: 400 + 300 + 300 = 1000.00. The balance table
    // must agree with the entries, as debits less credits.
    EXPECT_EQ(NoCaixa(310), Dec("1000.00"));
    const QVariant saldo =
        nDMSQLDataSet::PegarValorCampo(S("FPRCONTASALDO"), S("sum(VALORDEB) - sum(VALORCRED)"), S("CODIGOCONTA = 310"));
    EXPECT_EQ(nValor::AsDecimal(saldo, S("saldo")), Dec("1000.00"));
}

TEST_F(DbDividirContaReceberTest, UnreadableOrRefusedInstalmentsEndTheRunWithTheirMessageAndWriteNothing)
{
    ASSERT_TRUE(Rodar().Ok());
    const QString documento = Valor1("select NUMERODCTOCR from CONTARECEBER");
    // Snapshot of the undivided receivable. Comparing it after each case shows that number, due
    // date, value and status are untouched, and that no instalment was added.
    const QStringList antes = Receber();
    struct Caso {
        const char *parcelas, *mensagem;
    };
    // The receivable is 1000.00 due on 25/03/2024. The cases are a sum equal to it, which would
    // leave 0 on the original, a sum above it, an instalment of zero, a due date five days before
    // the current one, and a day that does not exist in the calendar.
    const Caso casos[] = {
        {"25/04/2024=1000,00",
         "A soma das parcelas é igual ao valor da Conta Receber atual: a conta atual ficaria sem valor "
         "(informe parcelas que somem menos que ela)."},
        {"25/04/2024=1200,00", "A soma das parcelas é maior que a Conta Receber atual!"},
        {"25/04/2024=0", "Verifique os valores informados, está gerando valores negativos ou zerados!"},
        {"20/03/2024=10,00", "Data de vencimento da parcela menor que o vencimento atual!"},
        {"31/02/2024=10,00",
         "Parcela ilegível: \"31/02/2024=10,00\" (informe vencimento=valor, como 10/05/2026=300,00)."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parcelas);
        const TnResultadoExecucao r = Dividir(documento.toUtf8().constData(), c.parcelas);
        EXPECT_FALSE(r.Ok());
        // The expected text may come from the message list or from the result itself, so both are
        // searched together.
        const QString tudo = MensagensDivisao().join(u'\n') + r.Mensagem;
        EXPECT_TRUE(tudo.contains(S(c.mensagem))) << tudo.toStdString();
        EXPECT_EQ(Receber(), antes);
    }
}

} // namespace
