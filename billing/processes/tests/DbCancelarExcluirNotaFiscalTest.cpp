// Cancelling and deleting invoices: what goes, what stays, what is listed, and that a failure changes nothing.
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/core/Crypto.h"
#include "framework/core/Settings.h"
#include "framework/data/Fields.h"
#include "framework/data/Schema.h"
#include "framework/modules/Action.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/ValidarSchemaXml.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QDir>
#include <QScopeGuard>

namespace
{
using namespace KalvoGerarNotaTeste;

// Receipts belong to the receipts unit; the process only reads whether a receivable has one.
const TnTableDeclarer kContaRecebida([] {
    // Declares just the three key columns, which is all that Receber fills in.
    return TnTableDef("CONTARECEBIDA")
        .Integer("CODIGOESCRIT", true)
        .String("NUMERODCTOCR", 15, true)
        .SmallInt("SEQCR", true)
        .Key({"CODIGOESCRIT", "NUMERODCTOCR", "SEQCR"});
});

// Faturar bills a month with the real billing process, Desfazer runs the process under test on it,
// and the other helpers read back the message lines and the tables. The last process object is
// kept, because the lines are read from it after the run.
class DbCancelarExcluirNotaFiscalTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or a skip in the base only leaves the base's own function. Without this
        // test the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Three clients with three different prices, so a gross value alone tells which invoice a
        // row belongs to.
        Cliente(100, "Alfa");
        Cliente(101, "Beta");
        Cliente(102, "Gama");
        Fixo(100, 10, "1000.00");
        Fixo(101, 10, "500.00");
        Fixo(102, 11, "300.00");
        Cfg("SISTEMANFSE", 7); // an NFS-e system, so that every invoice gets its RPS complement
    }
    // Bills March 2024: invoices 1 (client 100), 2 (101) and 3 (102), each with its receivable.
    void Faturar(int inicial = 1)
    {
        // The number given here is the first one the run uses; the other invoices follow it in
        // sequence.
        const TnResultadoExecucao r = Rodar({{S("pNumeroInicialNota"), QString::number(inicial)}});
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    }
    // The document is the series followed by the invoice number: "A2" marks the receivable of
    // invoice 2 as received.
    void Receber(const char *documento)
    {
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR) values (1, ?, 1)", {S(documento)});
    }
    // Operation 1 cancels, 2 deletes and 3 cancels with the municipality too. Blank numbers and
    // clients leave the run filtered by office, series and the month of March alone.
    TnResultadoExecucao Desfazer(int operacao, const char *numeros = "", const char *clientes = "")
    {
        // Each run gets a new process, so Linhas shows the messages of the last run and none from
        // before.
        FDesfazer = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPCancelarExcluirNotaFiscal"));
        EXPECT_NE(FDesfazer, nullptr);
        FDesfazer->Configurar();
        // The series is passed with blanks around it, while the invoices are stored under "A". The
        // runs find them only if the process trims what was typed.
        const std::map<QString, QString> p = {{S("pCodigoEscrit"), S("1")},
                                              {S("pDataInicial"), S("2024-03-01")},
                                              {S("pDataFinal"), S("2024-03-31")},
                                              {S("pSerieNS"), S(" A ")},
                                              {S("pNumeroNS"), S(numeros)},
                                              {S("pCodigoCliente"), S(clientes)},
                                              {S("pOperacao"), QString::number(operacao)}};
        for (const auto &[k, v] : p)
            FDesfazer->Param(k).SetAsString(v);
        // Applied after the fixed values, so an entry of the same name would win. The NFS-e tests
        // hand over their return folder this way.
        for (const auto &[k, v] : FParametros)
            FDesfazer->Param(k).SetAsString(v);
        // Questions raised during the run take the answers queued beforehand in Dialogs().
        return nExecutarProcesso(*FDesfazer, {.Interativo = false});
    }
    QStringList Linhas() const
    {
        QStringList r;
        // Each line becomes its type number, a colon and its text, in display order, as in "4:
        // A 000002". Comparing the whole list checks order and kind as well as wording.
        for (const TnMsgTreeNode *n : FDesfazer->GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // The invoices of the series as "number:cancelled:gross".
    static QStringList NotasGravadas()
    {
        QStringList r;
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select NUMERONS, CANCELADANS, VALORBRUTO, VALORLIQUIDO, BASEISS from SERVICONOTA where "
              "CODIGOESCRIT = 1 and SERIENS = 'A' order by NUMERONS"));
        // Invoice 2 after a cancellation reads "2:1:0.00": the row is still there, marked and
        // worth nothing.
        for (ds->First(); !ds->Eof(); ds->Next())
            r << S("%1:%2:%3")
                     .arg(ds->Fields(0)->AsInteger())
                     .arg(ds->Fields(1)->AsString())
                     .arg(ds->Fields(2)->AsDecimal().ToString(2));
        return r;
    }
    // Works for any table keyed by office, series and invoice number under these column names.
    static int Da(const char *tabela, int numero)
    {
        return Qtd(tabela, "CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS = ?", {numero});
    }
    const TKalvoDPCancelarExcluirNotaFiscal &Processo() const
    {
        // The cast holds because Desfazer created the object under exactly this class name. A test
        // must have called Desfazer before it uses this.
        return static_cast<const TKalvoDPCancelarExcluirNotaFiscal &>(*FDesfazer);
    }
    void TearDown() override
    {
        // The process goes before the base fixture takes its environment down.
        FDesfazer.reset();
        DbGerarNotaBase::TearDown();
    }
    std::unique_ptr<TnDMPowerParam> FDesfazer;
    std::map<QString, QString> FParametros; // further parameters of the next runs
};

// Checks the entry on host 7 and its absence on host 51, then the panel, without running the
// process.
TEST_F(DbCancelarExcluirNotaFiscalTest, MenuActionAndPanel)
{
    const TnClassInfo *info = nFindClass(S("TKalvoDPCancelarExcluirNotaFiscal"));
    // A fatal check, since the next lines use the pointer.
    ASSERT_NE(info, nullptr);
    TnActionList list;
    info->gerarPrincAction(list, 7);
    ASSERT_EQ(list.Count(), 1);
    const TnAction *a = list.Actions().first();
    EXPECT_EQ(a->Category(), S("02 Movimentos\\02 Faturamento"));
    EXPECT_EQ(a->Caption(), S("Cancelar/Excluir Nota Fiscal"));
    EXPECT_EQ(a->Index(), 15);
    EXPECT_TRUE(a->ControlaDireito());
    TnActionList outro;
    info->gerarPrincAction(outro, 51);
    EXPECT_EQ(outro.Count(), 0);

    FDesfazer = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPCancelarExcluirNotaFiscal"));
    FDesfazer->Configurar();
    TnpqPowerParam &p = FDesfazer->npqPowerParam();
    EXPECT_EQ(p.Caption(), S("Cancelar/Excluir Nota Fiscal"));
    // The return folder is closed at first and opens for operation 3, the one that talks to the
    // municipality.
    EXPECT_FALSE(FDesfazer->Param(S("pPathRetornoNFSe")).Enabled());
    p.AlterarValor(S("pOperacao"), S("3"));
    EXPECT_TRUE(FDesfazer->Param(S("pPathRetornoNFSe")).Enabled());
    EXPECT_TRUE(FDesfazer->Param(S("pPathRetornoNFSe")).Requerid());
    p.AlterarValor(S("pOperacao"), S("1"));
    EXPECT_FALSE(FDesfazer->Param(S("pPathRetornoNFSe")).Enabled());
    // Going back to operation 1 must also drop the requirement; a closed field that stayed
    // required could not be filled in.
    EXPECT_FALSE(FDesfazer->Param(S("pPathRetornoNFSe")).Requerid());
}

// Invoices 2 and 3 are cancelled while invoice 1 stays outside the range as the control.
TEST_F(DbCancelarExcluirNotaFiscalTest, CancelZeroesTheInvoiceRemovesItsDependentsAndLetsTheMonthBeBilledAgain)
{
    Faturar();
    // The starting state is checked first, so that the zeros found later prove a removal and not a
    // billing that never happened.
    ASSERT_EQ(NotasGravadas(), (QStringList{S("1:0:1000.00"), S("2:0:500.00"), S("3:0:300.00")}));
    ASSERT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOESCRIT = 1"), 3);
    ASSERT_EQ(Qtd("SERVICONOTACOMPLEM", "CODIGOESCRIT = 1"), 3);
    // Billing does not create this row nor the variable service below it. They add two further
    // kinds of dependant: one that must be deleted and one that must be released.
    Exec("insert into SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, TIPOIMPOSTO) values (900, 1, 'A', 2, 3)");
    Variavel(101, 11, D(10, 3), 1, "1", "20.00", "20.00", 1, 2);

    const TnResultadoExecucao r = Desfazer(1, "2-3");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The cancelled rows stay in the series with their numbers, which is why the next billing
    // starts at 4.
    EXPECT_EQ(NotasGravadas(), (QStringList{S("1:0:1000.00"), S("2:1:0.00"), S("3:1:0.00")}));
    for (int n : {2, 3}) {
        EXPECT_EQ(Da("SERVICONOTAITEM", n), 0);
        EXPECT_EQ(Da("SERVICONOTAIMPOSTO", n), 0);
        EXPECT_EQ(Da("CONTARECEBER", n), 0);
        EXPECT_EQ(Da("SNBASEIMPDET", n), 0);
        EXPECT_EQ(Da("SERVICONOTACOMPLEM", n), 1) << "a cancelled invoice keeps its RPS complement";
    }
    EXPECT_EQ(Da("CONTARECEBER", 1), 1);
    // The variable service is not deleted: it loses its link to the invoice and its item, and so
    // can be billed again.
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "NUMERONS is null and SEQSERVNOTAITEM is null"), 1);
    // Only the marks of the cancelled invoices' services go.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOESCRIT = 1"), 1);
    // With the count above, this shows that the one mark left is that of client 100, whose invoice
    // was not cancelled.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOPESSOAFIN = 100"), 1);
    // Invoices are listed from the highest number down, followed by the closing lines with the
    // number written.
    EXPECT_EQ(Linhas(), (QStringList{S("1:2 Notas Fiscais canceladas!"), S("4:    A 000003"), S("4:    A 000002"),
                                     S("5:Concluído!"), S("5:Concluído: 2 gravados.")}));

    // The next run bills the two clients again, from invoice 4 on.
    Faturar(4);
    // Client 100 still has its March mark and is not billed again; clients 101 and 102 get
    // invoices 4 and 5 for 500.00 and 300.00.
    EXPECT_EQ(NotasGravadas(),
              (QStringList{S("1:0:1000.00"), S("2:1:0.00"), S("3:1:0.00"), S("4:0:500.00"), S("5:0:300.00")}));
}

// With a cash sale the billing itself records the receipt, and this receipt must not block the
// cancellation as one entered by Receber does.
TEST_F(DbCancelarExcluirNotaFiscalTest, ACashSalesReceiptGoesWithItsInvoice)
{
    // The cash sale needs an account and a till pointing to it; the balance checked at the end is
    // that of account 310.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, MODALIDADECONTA) "
         "values (310, 2, '1.1', 'Caixa', 1)");
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (4, 'Caixa', 310)");
    const TnResultadoExecucao g = Rodar({{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("4")}});
    ASSERT_EQ(g.Status, TnStatusExecucao::Concluido) << g.Mensagem.toStdString();
    // One receipt link per invoice before the cancellation, so that the 1 expected afterwards
    // means two were removed.
    ASSERT_EQ(Qtd("FPRACERTOCXFINSERVICONOTA", "CODIGOESCRIT = 1"), 3);

    const TnResultadoExecucao r = Desfazer(1, "2-3");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
    EXPECT_EQ(NotasGravadas(), (QStringList{S("1:0:1000.00"), S("2:1:0.00"), S("3:1:0.00")}));
    // The receipts of 2 and 3 are gone with their lines and balances; invoice 1 keeps its own.
    EXPECT_EQ(Qtd("FPRACERTOCXFINSERVICONOTA", "CODIGOESCRIT = 1"), 1);
    EXPECT_EQ(Qtd("FPRACERTO", "CODIGOESCRIT = 1"), 1);
    // The sales were 1000.00, 500.00 and 300.00, together 1800.00. Taking out the receipts of
    // invoices 2 and 3 must bring the account's debits down to 1000.00.
    EXPECT_EQ(nValor::AsDecimal(
                  nDMSQLDataSet::PegarValorCampo(S("FPRCONTASALDO"), S("sum(VALORDEB)"), S("CODIGOCONTA = 310")),
                  S("VALORDEB")),
              Dec("1000.00"));
}

// Cancelling may pick any invoice, while deleting must leave no gap in the numbering and so works
// from the end of the series.
TEST_F(DbCancelarExcluirNotaFiscalTest, DeleteTakesOnlyTheLastInvoicesOfTheSeries)
{
    Faturar();
    // 1 and 2 are not the last of the series while 3 is there: neither goes, and no line names them.
    TnResultadoExecucao r = Desfazer(2, "1-2");
    // A run that wrote nothing ends with exit code 1, even though no statement failed.
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(NotasGravadas().size(), 3);
    EXPECT_EQ(Linhas(), (QStringList{S("4:Nenhuma Nota Fiscal foi excluída!"), S("0:Nada foi gravado.")}));

    // The whole range goes, highest first, with the complements.
    r = Desfazer(2);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_TRUE(NotasGravadas().isEmpty());
    // Deletion takes the RPS complement as well, which a cancellation keeps.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "CODIGOESCRIT = 1"), 0);
    EXPECT_EQ(Qtd("CONTARECEBER", "CODIGOESCRIT = 1"), 0);
    // With the marks gone the three services count as unbilled for the month.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOESCRIT = 1"), 0);
    // The order 3, 2, 1 is part of the rule: invoice 2 is the last of the series only after 3 has
    // gone.
    EXPECT_EQ(Linhas(), (QStringList{S("1:3 Notas Fiscais excluídas!"), S("4:    A 000003"), S("4:    A 000002"),
                                     S("4:    A 000001"), S("5:Concluído!"), S("5:Concluído: 3 gravados.")}));
}

// A receipt refuses its own invoice, and the rest of the selection is still cancelled.
TEST_F(DbCancelarExcluirNotaFiscalTest, InvoicesWithReceiptsAreLeftAndListed)
{
    Faturar();
    Receber("A2");
    TnResultadoExecucao r = Desfazer(1);
    // Two cancelled beside one refused, and listed on an error line: completed with it refused.
    EXPECT_EQ(r.CodigoSaida(), 3) << r.Mensagem.toStdString();
    EXPECT_EQ(NotasGravadas(), (QStringList{S("1:1:0.00"), S("2:0:500.00"), S("3:1:0.00")}));
    // The refused invoice comes first under its own heading, then the cancelled ones. The closing
    // line counts both, and its type changes from 5 to 1 because something was refused.
    EXPECT_EQ(Linhas(),
              (QStringList{S("0:1 Nota Fiscal não cancelada, existe recebimento para a mesma!"), S("4:    A 000002"),
                           S("1:2 Notas Fiscais canceladas!"), S("4:    A 000003"), S("4:    A 000001"),
                           S("5:Concluído!"), S("1:Concluído: 2 gravados, 1 recusado.")}));
    // The received invoice keeps its billing marks, so its service is not billed twice.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOESCRIT = 1"), 1);
    // The mark that is left belongs to client 101, the client of the received invoice 2.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOPESSOAFIN = 101"), 1);
}

// Two separate reasons stop a deletion here: a receipt on the invoice itself, and later a receipt
// on a document with a higher number.
TEST_F(DbCancelarExcluirNotaFiscalTest, DeleteStopsAtAReceiptAndBelowTheLastReceivedDocument)
{
    Faturar();
    // A received invoice stays the last of the series: nothing below it can be deleted.
    Receber("A3");
    TnResultadoExecucao r = Desfazer(2);
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(NotasGravadas().size(), 3);
    // The run stops at invoice 3. Invoices 1 and 2 are neither tried nor listed, so one refusal is
    // counted and not three.
    EXPECT_EQ(Linhas(),
              (QStringList{S("0:1 Nota Fiscal não excluída, existe recebimento para a mesma!"), S("4:    A 000003"),
                           S("4:Nenhuma Nota Fiscal foi excluída!"), S("0:Nada foi gravado: 1 recusado.")}));

    // Received documents compare as numbers: "A10" comes after "A9", so invoice 3 is older than the last one
    // received and stays.
    Exec("delete from CONTARECEBIDA");
    // These two receivables have no invoice behind them. Invoices 1 to 3 now carry no receipt of
    // their own, so the refusal below can only come from the comparison with the last received
    // document.
    for (const char *doc : {"A10", "A9"}) {
        Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, DATAEMISSAOCR, "
             "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
             "values (1, ?, 100, 'A', '2024-03-01', '2024-03-30', 10, 1, 1, '2024-03-01 08:00:00', 2)",
             {S(doc)});
        Receber(doc);
    }
    r = Desfazer(2);
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(NotasGravadas().size(), 3);
    // The wording differs from the refusal for a receipt on the invoice itself, which tells the
    // two rules apart.
    EXPECT_EQ(Linhas().first(), S("0:1 Nota Fiscal não excluída por ser anterior a última recebida!"));
}

// Invoice 1 is tied to a protocol item, so the process asks before it goes on.
TEST_F(DbCancelarExcluirNotaFiscalTest, ProtocolledInvoicesAskAndOnlyYesGoesOn)
{
    Faturar();
    // The item and the reference in the invoice must carry the same pair, 77 and 1, for the
    // process to link them.
    Exec("insert into PROTOCOLOITEM (CODIGOPROTOCOLO, SEQITEMPRO, CANCELADO) values (77, 1, 0)");
    Exec("update SERVICONOTA set CODIGOPROTOCOLO = 77, SEQITEMPRO = 1 where NUMERONS = 1");

    // The answer is queued before the run, because the question comes up while the run is in
    // progress.
    Dialogs().Responder(S("Não"));
    TnResultadoExecucao r = Desfazer(1);
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Linhas(), (QStringList{S("1:Operação cancelada pelo usuário!"), S("0:Nada foi gravado.")}));
    // Answering "Não" gives up the whole run: invoices 2 and 3 have no protocol and stay
    // uncancelled too.
    EXPECT_EQ(Qtd("SERVICONOTA", "CANCELADANS = '1'"), 0);
    Dialogs().Responder(S("Sim"));
    r = Desfazer(1, "1");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The cancelled invoice lets go of its protocol, and the protocol item is marked as cancelled
    // instead of being deleted.
    EXPECT_EQ(Qtd("SERVICONOTA", "NUMERONS = 1 and CANCELADANS = '1' and CODIGOPROTOCOLO is null"), 1);
    EXPECT_EQ(Qtd("PROTOCOLOITEM", "CODIGOPROTOCOLO = 77 and CANCELADO = 1"), 1);
}

// Dropping a table that the process writes to makes it fail halfway through an invoice.
TEST_F(DbCancelarExcluirNotaFiscalTest, AFailingStatementChangesNothing)
{
    Faturar();
    // The tax lines are the fourth statement of each invoice: the items before them must come back.
    Exec("drop table SERVICONOTAIMPOSTO");
    const TnResultadoExecucao r = Desfazer(1);
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    // All tables must look as they did after billing, so the statements that had succeeded before
    // the failure were rolled back with it.
    EXPECT_EQ(NotasGravadas(), (QStringList{S("1:0:1000.00"), S("2:0:500.00"), S("3:0:300.00")}));
    EXPECT_EQ(Qtd("SERVICONOTAITEM", "CODIGOESCRIT = 1"), 3);
    EXPECT_EQ(Qtd("CONTARECEBER", "CODIGOESCRIT = 1"), 3);
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOESCRIT = 1"), 3);
    // The process's own list must be empty as well, or a caller would take the invoices for
    // cancelled.
    EXPECT_TRUE(Processo().NotasProcessadas().isEmpty());
    // No line may announce a cancellation that was undone.
    for (const QString &l : Linhas())
        EXPECT_FALSE(l.contains(S("cancelada"))) << l.toStdString();
}

// Covers filters that match no invoice and a filter that cannot be read at all.
TEST_F(DbCancelarExcluirNotaFiscalTest, EmptySelectionsAndTheMunicipalCancellation)
{
    Faturar();
    struct Caso {
        int operacao;
        const char *numeros, *clientes;
        QStringList linhas;
    };
    // The first case asks for numbers that do not exist, the second for a client without invoices.
    // Both end with the sentence of their own operation and nothing written.
    const Caso casos[] = {
        {1, "50-60", "", {S("4:Nenhuma Nota Fiscal foi cancelada!"), S("0:Nada foi gravado.")}},
        {2, "", "999", {S("4:Nenhuma Nota Fiscal foi excluída!"), S("0:Nada foi gravado.")}},
    };
    for (const Caso &c : casos) {
        Desfazer(c.operacao, c.numeros, c.clientes);
        EXPECT_EQ(Linhas(), c.linhas) << c.operacao;
        EXPECT_EQ(Qtd("SERVICONOTA", "CANCELADANS = '0'"), 3) << c.operacao;
    }
    // A typed filter that is not a list of numbers never reaches the SQL.
    const TnResultadoExecucao r = Desfazer(1, "1 or 1=1");
    // Joined to the SQL as typed, this text would match all three invoices. The run ends in an
    // error and the three stay uncancelled.
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(Qtd("SERVICONOTA", "CANCELADANS = '0'"), 3);
}

} // namespace

namespace
{
// An office whose NFS-e go to a municipal service on the loopback: the office's establishment and municipality,
// its NFS-e configuration, the certificate in the store, and the NFS-e numbers of invoices 2 and 3.
class DbCancelarNfseTest : public DbCancelarExcluirNotaFiscalTest
{
  protected:
    void SetUp() override
    {
        DbCancelarExcluirNotaFiscalTest::SetUp();
        // Needed again at this level: the return in the parent's SetUp does not stop this
        // function.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The loopback server's certificate comes from the test authority, so that authority has
        // to be known before any request is made.
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
        // This municipality code returns in the requests as
        // <CodigoMunicipio>3550308</CodigoMunicipio>.
        Exec("update MUNICIPIO set CODIGORAIS = 3550308, CODIGOFEDERAL = 71072 where SIGLAESTADO = 'SP' and "
             "CODIGOMUNIC = 100");
        // Both registrations are stored with punctuation on purpose. The requests must carry
        // 12345678000195 and 12345.
        Exec("update ESTAB set INSCRFEDERAL = '12.345.678/0001-95', INSCRMUNIC = '1.234-5'");
        // Billing comes before the updates below, because it creates the complement rows that they
        // fill in.
        Faturar();
        // Invoice 2 is the one the city knows, with number 555 and verification code V5. Invoice 3
        // gets the same status but no number, which makes it the case that cannot be sent.
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '555', NFSECODIGOVERIF = 'V5', NFSESTATUS = '1' "
             "where NUMERONS = 2");
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1' where NUMERONS = 3");
        FParametros[S("pPathRetornoNFSe")] = FAmbiente.Pasta();
    }
    // The office on system `sistema`, its configuration pointing at `url`.
    void Sistema(int sistema, const QString &url = S("https://127.0.0.1:1/nada"))
    {
        // The configuration is rebuilt on each call, so a password or setting added by a test is
        // lost. Tests therefore add theirs after calling Sistema.
        Exec("delete from CFGNFSE");
        // The settings are lines of the form name=value; tests append more of them by starting the
        // text with a line break.
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Prefeitura', ?)",
             {S("URLCancelamento=%1\nSoapActionCancelamento=urn:CancelarNfse").arg(url)});
        Exec("update CFGESCRITORIO set SISTEMANFSE = ?, CODIGOCFGNFSE = 1", {sistema});
    }
    // "status|yyyy-MM-dd" of an invoice's RPS complement (the date empty when none).
    static QString Complemento(int numero)
    {
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(S("select NFSESTATUS, NFSECANCELAMENTODATA from SERVICONOTACOMPLEM "
                                                      "where CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS = ?"),
                                                    {numero});
        // Keeps a missing row apart from a row without a date, which reads "1|".
        if (ds->IsEmpty())
            return S("(none)");
        // In these tests status 1 is the starting state, 3 a cancellation requested but not
        // confirmed and 2 one the city confirmed. The date is filled in with the last.
        return ds->Fields(0)->AsString() + S("|") + ds->Fields(1)->AsDateTime().date().toString(Qt::ISODate);
    }
    // A confirmation dated 2024-03-05, so a stored cancellation reads "2|2024-03-05" and cannot be
    // mistaken for the day of the test run.
    static QByteArray Aceito()
    {
        return Resposta("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-05T10:11:12"
                        "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
    }
    static QByteArray Resposta(const char *corpo)
    {
        // The body is inserted as it stands. An answer that travels as text inside an element must
        // be escaped by the caller.
        return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>%1"
                 "</soap:Body></soap:Envelope>")
            .arg(S(corpo))
            .toUtf8();
    }
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
};

// The system is checked before anything is undone, so an unsupported one must leave the invoices
// as they were.
TEST_F(DbCancelarNfseTest, SystemsThatCannotCancelWithTheMunicipalityChangeNothing)
{
    struct Caso {
        int sistema;
        const char *linha;
    } casos[] = {
        {1, "0:Operação não disponível para o sistema NFSe associado a este escritório."},
        // SimplISS of system 38 has no cancellation with the provider: the line says so.
        {38,
         "0:Operação não disponível para o sistema NFSe associado a este escritório. O sistema NFSe 38 (SimplISS) não "
         "tem cancelamento de NFS-e pelo web service"},
        // Ginfes (system 6) has no cancellation with the city.
        {6, "0:Operação não disponível para o sistema NFSe associado a este escritório."},
    };
    for (const Caso &c : casos) {
        Sistema(c.sistema);
        Desfazer(3);
        // Fatal, because first() and last() below need a list that is not empty.
        ASSERT_EQ(Linhas().size(), 2) << c.sistema;
        // Only the beginning is compared, which leaves room for a longer explanation after the
        // expected text.
        EXPECT_TRUE(Linhas().first().startsWith(S(c.linha))) << Linhas().first().toStdString();
        EXPECT_EQ(Linhas().last(), S("0:Nada foi gravado.")) << c.sistema;
        EXPECT_EQ(Qtd("SERVICONOTA", "CANCELADANS = '0'"), 3) << c.sistema;
        // Still status 1 and not 3: the cancellation was not even requested.
        EXPECT_EQ(Complemento(2), S("1|")) << c.sistema;
    }
}

// Follows the two phases of operation 3: the invoices are cancelled and committed here first, and
// only then is the city asked about each one.
TEST_F(DbCancelarNfseTest, TheMunicipalityIsAskedAfterTheCommitAndItsConfirmationIsStored)
{
    // With true the server requires a client certificate; its holder is checked further down.
    TnServidorNfseTeste srv(FCerts, true);
    srv.Responder(S("/nfse"), {200, S("text/xml"), Aceito()});
    Sistema(59, srv.Url(S("/nfse"))); // the core's canceller of its provider
    Dialogs().ResponderLista(0);      // the certificate, once for the run

    const TnResultadoExecucao r = Desfazer(3, "2-3");
    // Both invoices are cancelled here, although the city can confirm only one of them.
    EXPECT_EQ(NotasGravadas(), (QStringList{S("1:0:1000.00"), S("2:1:0.00"), S("3:1:0.00")}));
    // Invoice 3 has no NFS-e number: it is reported and stays "cancellation requested"; invoice 2 is confirmed.
    EXPECT_EQ(Complemento(2), S("2|2024-03-05"));
    EXPECT_EQ(Complemento(3), S("3|"));
    const QStringList linhas = Linhas();
    EXPECT_TRUE(linhas.contains(S("0:Não foi possível excluir a NFSe relativa ao RPS Nº 000003; Série A: RPS não "
                                  "possui Número de NFSe. Por favor, confira o complemento do RPS.")))
        << linhas.join(S("\n")).toStdString();
    // The success heading is located first and the line after it read, because other lines may
    // come before it.
    const qsizetype ok = linhas.indexOf(S("5:1 NFSe cancelada(s) com sucesso."));
    ASSERT_GE(ok, 0) << linhas.join(S("\n")).toStdString();
    EXPECT_EQ(linhas.value(ok + 1), S("4:NFSe Nº 555 (    A 000002)"));
    // The one error is invoice 3, which has no number. The confirmed invoice 2 adds none.
    EXPECT_EQ(r.Erros, 1);

    const auto reqs = srv.Requisicoes();
    // One request for two selected invoices: the one without a number was not sent.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].TitularCertificadoCliente, FCerts.TitularCliente);
    const QString corpo = QString::fromUtf8(reqs[0].Corpo);
    for (const char *parte :
         {"<Numero>555</Numero>", "<Cnpj>12345678000195</Cnpj>", "<CodigoMunicipio>3550308</CodigoMunicipio>",
          "<CodigoCancelamento>2</CodigoCancelamento>"})
        EXPECT_TRUE(corpo.contains(S(parte))) << parte << corpo.toStdString();
    // The city's answer is kept in the return folder, here under the NFS-e number.
    EXPECT_TRUE(QFile::exists(QDir(FAmbiente.Pasta()).filePath(S("Cancelar_NFSE_555_response.xml"))));
}

// The request is checked three ways: its fields, its validity against the schema and its
// signature.
TEST_F(DbCancelarNfseTest, System51SendsASignedSchemaValidRequestToItsServiceAndStoresTheAnswer)
{
    TnServidorNfseTeste srv(FCerts); // the service asks for no client certificate
    // The answer is escaped because this service returns its document as text inside <return>, not
    // as child elements.
    const QString resposta = S("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                               "<Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-08T16:00:00"
                               "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>")
                                 .toHtmlEscaped();
    srv.Responder(S("/rs0399"),
                  {200, S("application/soap+xml; charset=utf-8"),
                   S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                     "<cancelarNfseResponse><return>%1</return></cancelarNfseResponse></soap:Body></soap:Envelope>")
                       .arg(resposta)
                       .toUtf8()});
    Sistema(51, srv.Url(S("/rs0399")));
    Dialogs().ResponderLista(0);

    const TnResultadoExecucao r = Desfazer(3, "2");
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
    EXPECT_EQ(Complemento(2), S("2|2024-03-08"));
    EXPECT_TRUE(Linhas().contains(S("5:1 NFSe cancelada(s) com sucesso."))) << Linhas().join(S("\n")).toStdString();

    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 1);
    // SOAP 1.2 carries the action as a parameter of the content type, not in a SOAPAction header.
    EXPECT_TRUE(reqs[0].Cabecalhos.value(S("content-type")).contains(S("urn:cancelarNfse")));
    // The request travels as the text of the operation's "xml" argument.
    const auto envelope = TnXMLDocument::Carregar(reqs[0].Corpo);
    // Reading the element's text undoes the escaping, so what is checked from here on is the
    // document itself.
    const QString pedido = nXml::ValueTagOrEmpty(envelope->Raiz(), S("xml"));
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>E506</CodigoCancelamento>"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<CodigoMunicipio>3550308</CodigoMunicipio>")));
    const auto schema = ValidarComSchema(pedido, QDir(S(KALVO_NFSE_TEST_DATA_DIR)).filePath(S("abrasf-1.00/nfse.xsd")));
    EXPECT_TRUE(schema.Ok) << schema.Saida.toStdString();
    // The signature is checked on the document taken out of the envelope, so it must hold without
    // the envelope's namespaces. The signed element is found through its "id" attribute.
    const auto assinatura = VerificarComXmlsec1(pedido, S("InfPedidoCancelamento"), FCerts.CaPem, 1,
                                                S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"), S("id"));
    EXPECT_TRUE(assinatura.Ok) << assinatura.Saida.toStdString();
    // For this system the file is named after the RPS number, 000002, and not after the NFS-e
    // number 555.
    EXPECT_TRUE(QFile::exists(QDir(FAmbiente.Pasta()).filePath(S("Cancelar_NFSe_000002_response.xml"))));
}

// Here the answer comes back as nested elements instead of escaped text, and the confirmation must
// be found all the same.
TEST_F(DbCancelarNfseTest, System16SendsTheRequestAsXmlContentOfItsCityService)
{
    TnServidorNfseTeste srv(FCerts);
    srv.Responder(S("/pr0119"),
                  {200, S("application/soap+xml"),
                   S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                     "<CancelamentoNFSEResponse><CancelamentoNFSEResult><CancelarNfseResposta><Cancelamento>"
                     "<Confirmacao><DataHoraCancelamento>2024-03-11T09:30:00</DataHoraCancelamento></Confirmacao>"
                     "</Cancelamento></CancelarNfseResposta></CancelamentoNFSEResult></CancelamentoNFSEResponse>"
                     "</soap:Body></soap:Envelope>")
                       .toUtf8()});
    Sistema(16, srv.Url(S("/pr0119")));
    Dialogs().ResponderLista(0);

    const TnResultadoExecucao r = Desfazer(3, "2");
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
    // The stored date is the one in the city's answer, not the date of the run.
    EXPECT_EQ(Complemento(2), S("2|2024-03-11"));
    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 1);
    const QString corpo = QString::fromUtf8(reqs[0].Corpo);
    // System 16 writes the office's registration (letters and digits) and the code "0".
    for (const char *parte : {"<CancelamentoNFSE", "<InscricaoMunicipal>12345</InscricaoMunicipal>",
                              "<CodigoCancelamento>0</CodigoCancelamento>"})
        EXPECT_TRUE(corpo.contains(S(parte))) << parte << corpo.toStdString();
}

// Both systems go through the same service, so one server collects their requests in order.
TEST_F(DbCancelarNfseTest, CaxiasDoSulSendsTheSignedRequestInsideCancelarNotaFiscal)
{
    TnServidorNfseTeste srv(FCerts);
    const QString aceito = S("<retCancelaNFSe><sit>100</sit><dhRecbto>2024-03-12T08:00:00</dhRecbto>"
                             "</retCancelaNFSe>");
    // Resposta takes a plain pointer. The temporary bytes behind constData() live until this whole
    // statement ends, which is long enough for Resposta to copy them into its answer.
    srv.Responder(S("/caxias"), {200, S("text/xml"),
                                 Resposta(S("<ns:cancelarNotaFiscalResponse xmlns:ns=\"urn:x\"><return>%1</return>"
                                            "</ns:cancelarNotaFiscalResponse>")
                                              .arg(aceito.toHtmlEscaped())
                                              .toUtf8()
                                              .constData())});
    for (int sistema : {69, 98}) {
        SCOPED_TRACE(sistema);
        // The first pass leaves invoice 2 cancelled and confirmed. Without this reset and the next
        // one the second pass would find nothing to cancel.
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        Sistema(sistema, srv.Url(S("/caxias")));
        // One answer is queued for each pass, since each run asks for the certificate once.
        Dialogs().ResponderLista(0);
        const TnResultadoExecucao r = Desfazer(3, "2");
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
        EXPECT_EQ(Complemento(2), S("2|2024-03-12"));
    }
    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 2);
    const QString corpo = QString::fromUtf8(reqs[0].Corpo);
    EXPECT_TRUE(corpo.contains(S("<tns:cancelarNotaFiscal"))) << corpo.toStdString();
    // The signed request is the text of the call's argument "xml", a document the city reads on its own.
    const auto doc = TnXMLDocument::Carregar(reqs[0].Corpo);
    const QString pedido = nXml::PegarNodePorNome(doc->Raiz(), S("xml")).Texto();
    // The access key sent is the verification code stored with invoice 2 in SetUp.
    EXPECT_TRUE(pedido.contains(S("<chvAcessoNFS-e>V5</chvAcessoNFS-e>"))) << corpo.toStdString();
    const TnVerificacaoXmlsec1 v = VerificarComXmlsec1(pedido, S("pedCancelaNFSe"), FCerts.CaPem);
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
}

// The ABRASF 1.0 cities with envelopes of their own: each request reaches its city in the city's wrapper, signed
// where the city asks for it, over a connection with the signing certificate where the service binds one, and the
// city's confirmation is stored.
TEST_F(DbCancelarNfseTest, TheAbrasfCitiesWithTheirOwnEnvelopesCancelWithTheirCity)
{
    // The same confirmation serves most of the cases; what changes between them is the wrapper
    // around it.
    const QString confirmacao = S("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao>"
                                  "<DataHoraCancelamento>2024-03-09T11:00:00</DataHoraCancelamento></Confirmacao>"
                                  "</Cancelamento></CancelarNfseResposta>")
                                    .arg(S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"));
    const auto envelope = [](const QString &corpo) {
        return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>%1"
                 "</soap:Body></soap:Envelope>")
            .arg(corpo)
            .toUtf8();
    };
    // Builds a response element with a result element in it, the document inside as escaped text.
    // For system 12 that is <CancelarNfseResponse> around <return>.
    const auto resultado = [&](const char *resposta, const char *elemento, const QString &doc) {
        return envelope(
            S("<%1 xmlns=\"urn:cidade\"><%2>%3</%2></%1>").arg(S(resposta), S(elemento), doc.toHtmlEscaped()));
    };
    // One row per city: what it answers, how it is connected to and what its request must look
    // like.
    struct Caso {
        int sistema;
        QByteArray resposta;
        bool certificadoCliente;
        const char *elementoPedido; // the element of the envelope that carries the request ("" the body itself)
        const char *atributoId;     // of InfPedidoCancelamento
        QStringList partes;         // of the posted envelope
        // The date of the shared confirmation. Only a city that answers with a date of its own
        // needs to give another.
        QString data = S("2|2024-03-09");
    } casos[] = {
        {12,
         resultado("CancelarNfseResponse", "return", confirmacao),
         false,
         "XML",
         "id",
         {S("<CodigoCancelamento>C001</CodigoCancelamento>"), S("CancelarNfse xmlns")}},
        // Natal confirms with its own elements.
        {15,
         resultado("CancelarNfseResponse", "outputXML",
                   S("<CancelarNfseResposta><Confirmacao><Datahora>2024-03-10T08:30:00</Datahora></Confirmacao>"
                     "</CancelarNfseResposta>")),
         true,
         "nfseDadosMsg",
         "Id",
         {S("<wsn:CancelarNfseRequest><nfseCabecMsg><![CDATA[<?xml version=\"1.0\"?><cabecalho"),
          S("<nfseDadosMsg><![CDATA[<?xml version=\"1.0\"?><CancelarNfseEnvio")},
         S("2|2024-03-10")},
        {31,
         envelope(S("<CancelarNfseResponse xmlns=\"urn:nfse:olinda-pe\"><CancelarNfseResult>%1"
                    "</CancelarNfseResult></CancelarNfseResponse>")
                      .arg(confirmacao)),
         false,
         "",
         "id",
         {S("<CancelarNfse xmlns=\"urn:nfse:olinda-pe\"><Arg><Pedido>")}},
        {41,
         resultado("CancelarNfseResponse", "outputXML", confirmacao),
         true,
         "nfseDadosMsg",
         "Id",
         {S("<CancelarNfseRequest xmlns=\"http://nfse.abrasf.org.br\"><nfseCabecMsg xmlns=\"\"><![CDATA[")}},
        {42,
         resultado("CancelarNfseResponse", "outputXML", confirmacao),
         true,
         "nfseDadosMsg",
         "Id",
         {S("<ns2:CancelarNfseRequest\txmlns:ns2="), S("<versaoDados>1.00</versaoDados>")}},
        // Betha version 2: the signed request in nfseDadosMsg beside the version-2 header, in the provider's
        // namespace.
        {82,
         resultado("CancelarNfseResponse", "return", confirmacao),
         true,
         "nfseDadosMsg",
         "Id",
         {S("&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;"),
          S("<CancelarNfseEnvio xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"><Pedido>"
            "<InfPedidoCancelamento Id=\"1\">"),
          S("<CodigoCancelamento>1</CodigoCancelamento>")}},
        {106,
         resultado("CancelarNfseResponse", "CancelarNfseResult", confirmacao),
         true,
         "msg",
         "",
         {S("<CancelarNfse xmlns=\"http://tempuri.org/\"><cabec></cabec><msg><![CDATA[<CancelarNfseEnvio>"),
          S("<CodigoCancelamento>4</CodigoCancelamento>")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sistema);
        // A new server for each city, because the certificate requirement differs and each city
        // must see exactly one request.
        TnServidorNfseTeste srv(FCerts, c.certificadoCliente);
        srv.Responder(S("/cidade/axis2/services/nfse"), {200, S("text/xml"), c.resposta});
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        Sistema(c.sistema, srv.Url(S("/cidade/axis2/services/nfse")));
        Dialogs().ResponderLista(0);
        const TnResultadoExecucao r = Desfazer(3, "2");
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
        EXPECT_EQ(Complemento(2), c.data) << Linhas().join(S("\n")).toStdString();
        const auto reqs = srv.Requisicoes();
        ASSERT_EQ(reqs.size(), 1);
        // Where the service asks for no client certificate, none may be presented.
        EXPECT_EQ(reqs[0].TitularCertificadoCliente, c.certificadoCliente ? FCerts.TitularCliente : QString());
        const QString corpo = QString::fromUtf8(reqs[0].Corpo);
        // The request as the city reads it out of its wrapper; its signature verifies on its own.
        const auto doc = TnXMLDocument::Carregar(reqs[0].Corpo);
        // An empty element name means that the request is part of the body itself, so the whole
        // envelope is searched.
        const QString pedido =
            *c.elementoPedido ? nXml::PegarNodePorNome(doc->Raiz(), S(c.elementoPedido)).Texto() : corpo;
        // A part may belong to the wrapper or to the request inside it, where escaping changes its
        // form in the raw body. Finding it in either is enough.
        for (const QString &parte : c.partes)
            EXPECT_TRUE(corpo.contains(parte) || pedido.contains(parte)) << parte.toStdString() << "\n"
                                                                         << corpo.toStdString();
        EXPECT_TRUE(pedido.contains(S("<Numero>555</Numero>"))) << corpo.toStdString();
        // Fatal, since the signature check below looks this element up.
        ASSERT_TRUE(pedido.contains(S("InfPedidoCancelamento"))) << corpo.toStdString();
        // A case without an Id attribute is a city that takes the request unsigned.
        if (*c.atributoId) {
            const auto docPedido = TnXMLDocument::CarregarTexto(pedido);
            // The namespace is read from the request itself, because the cities do not share one.
            const auto inf = nXml::PegarNodePorNome(docPedido->Raiz(), S("InfPedidoCancelamento"));
            const TnVerificacaoXmlsec1 v = VerificarComXmlsec1(pedido, S("InfPedidoCancelamento"), FCerts.CaPem, 1,
                                                               inf.NamespaceURI(), S(c.atributoId));
            EXPECT_TRUE(v.Ok) << v.Saida.toStdString() << "\n" << pedido.toStdString();
        } else {
            // An unsigned city must not receive a signature either.
            EXPECT_FALSE(pedido.contains(S("Signature")));
        }
        EXPECT_TRUE(QFile::exists(QDir(FAmbiente.Pasta()).filePath(S("Cancelar_NFSe_000002_response.xml"))));
        // Natal's namespace of the operation is the service address up to "/axis2".
        if (c.sistema == 15) {
            EXPECT_TRUE(corpo.contains(S("xmlns:wsn=\"%1\"").arg(srv.Url(S("/cidade"))))) << corpo.toStdString();
        }
    }
}

TEST_F(DbCancelarNfseTest, AnRpsTheCityNeverTurnedIntoAnNfseIsNotSentAndNotMarkedCancelled)
{
    // Invoice 3 has no NFS-e number: whatever the city would answer, no request goes out with an empty number and
    // its complement stays "cancellation requested".
    for (int sistema : {12, 13, 31, 34, 41, 42, 59, 62, 66, 67, 95, 96, 106}) {
        SCOPED_TRACE(sistema);
        TnServidorHttpsTeste srv(FCerts, false);
        // The server stands ready to confirm, so if a request did go out the complement would end
        // as confirmed and the test would fail.
        srv.Responder(QString(), {200, S("text/xml"), Aceito()});
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 3");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        Sistema(sistema, srv.Url(S("/cidade/axis2/services/nfse")));
        // Adds a second address under the name Url, so that a system reading that setting also
        // ends up at the test server.
        Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
             {QVariant(S("\nUrl=") + srv.Url(S("/cidade/axis2/nfse")))});
        const TnResultadoExecucao r = Desfazer(3, "3");
        // value(0) gives an empty request when the list is empty, so building the message is
        // harmless when the check passes.
        EXPECT_TRUE(srv.Requisicoes().isEmpty()) << srv.Requisicoes().value(0).Corpo.toStdString();
        EXPECT_EQ(Complemento(3), S("3|")) << Linhas().join(S("\n")).toStdString();
        EXPECT_TRUE(Linhas().contains(S("0:Não foi possível excluir a NFSe relativa ao RPS Nº 000003; Série A: RPS não "
                                        "possui Número de NFSe. Por favor, confira o complemento do RPS.")))
            << Linhas().join(S("\n")).toStdString();
        // Leaving an invoice out counts as an error of the run, although the invoice itself was
        // cancelled here.
        EXPECT_EQ(r.Erros, 1);
    }
}

// The city answers properly but says no, which is a different path from a service that cannot be
// reached.
TEST_F(DbCancelarNfseTest, ARefusalIsShownWithItsMessageAndTheInvoiceStaysCancellationRequested)
{
    TnServidorNfseTeste srv(FCerts, true);
    srv.Responder(S("/nfse"), {200, S("text/xml"),
                               Resposta("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79"
                                        "</Codigo><Mensagem>NFS-e já cancelada</Mensagem></MensagemRetorno>"
                                        "</ListaMensagemRetorno></CancelarNfseResposta>")});
    Sistema(59, srv.Url(S("/nfse")));
    Dialogs().ResponderLista(0);

    Desfazer(3, "2");
    // The refusal does not bring the invoice back: it stays cancelled here, and its complement
    // stays at requested.
    EXPECT_EQ(Qtd("SERVICONOTA", "NUMERONS = 2 and CANCELADANS = '1'"), 1);
    EXPECT_EQ(Complemento(2), S("3|"));
    const QStringList linhas = Linhas();
    const qsizetype erro = linhas.indexOf(S("0:Não foi possível excluir a NFSe 555 (A 000002): NFS-e já cancelada"));
    ASSERT_GE(erro, 0) << linhas.join(S("\n")).toStdString();
    // The line after the refusal points to the saved answer. Only its beginning is compared,
    // because the path changes with the folder of the test.
    EXPECT_TRUE(linhas.value(erro + 1).startsWith(S("4:Para mais informações, consulte o arquivo ")));
    EXPECT_FALSE(linhas.join(S("\n")).contains(S("cancelada(s) com sucesso")));
}

// Follows the password from its encrypted form in the configuration to the request, and then
// through the files the run leaves behind.
TEST_F(DbCancelarNfseTest, IssWebSendsTheOfficesCredentialsAndNoLogHoldsThePassword)
{
    TnServidorNfseTeste srv(FCerts, true);
    srv.Responder(S("/nfse"), {200, S("text/xml"), Aceito()});
    Sistema(44, srv.Url(S("/nfse")));
    // The password is stored encrypted, while the user name is one more line of the settings.
    Exec("update CFGNFSE set SENHA = ?, CONFIGURACOES = CONFIGURACOES || ?",
         {nCrypto::Criptografar(S("Segredo#42")), S("\nUsuario=escritorio7")});
    Dialogs().ResponderLista(0);

    Desfazer(3, "2");
    EXPECT_EQ(Complemento(2), S("2|2024-03-05"));
    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 1);
    // The service needs the password as typed, so it must have been decrypted before the request
    // was built.
    EXPECT_TRUE(reqs[0].Corpo.contains("<username>escritorio7</username><password>Segredo#42</password>"))
        << reqs[0].Corpo.toStdString();
    EXPECT_TRUE(reqs[0].Corpo.contains("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"));
    // Goes through the XML files in the return folder, where requests and answers are saved.
    for (const QFileInfo &f : QDir(FAmbiente.Pasta()).entryInfoList({S("*.xml")}, QDir::Files)) {
        QFile arq(f.filePath());
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        EXPECT_FALSE(arq.readAll().contains("Segredo#42")) << f.fileName().toStdString();
    }
}

// No certificate answer is queued in this test, because these systems connect and send without
// one.
TEST_F(DbCancelarNfseTest, PronimSystemsSendTheRequestThroughTheirServiceWithoutACertificate)
{
    // Systems 29 and 34 share the plain wrapper. 95 and 96 add a header that differs in its
    // version, 202 or 203.
    struct Caso {
        int sistema;
        const char *envelope;
    } casos[] = {
        {29, "<CancelarNfse xmlns="},
        {34, "<CancelarNfse xmlns="},
        {95, "<tem:cabecalho versao=\"202\">"},
        {96, "<tem:cabecalho versao=\"203\">"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sistema);
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
        Exec("update SERVICONOTA set CANCELADANS = '0' where NUMERONS = 2");
        TnServidorNfseTeste srv(FCerts);
        const QString interna = S("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>"
                                  "2024-03-20T10:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                                  "</CancelarNfseResposta>");
        QString escapada = interna;
        // Escaping the two angle brackets is enough here, as the text holds no ampersand.
        escapada.replace(u'<', S("&lt;")).replace(u'>', S("&gt;"));
        srv.Responder(S("/pronim"), {200, S("text/xml"),
                                     S("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                       "<CancelarNfseResponse xmlns=\"http://tempuri.org/\"><CancelarNfseResult>%1"
                                       "</CancelarNfseResult></CancelarNfseResponse></s:Body></s:Envelope>")
                                         .arg(escapada)
                                         .toUtf8()});
        Sistema(c.sistema, srv.Url(S("/pronim")));

        const TnResultadoExecucao r = Desfazer(3, "2");
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Linhas().join(S("\n")).toStdString();
        EXPECT_EQ(Complemento(2), S("2|2024-03-20")) << Linhas().join(S("\n")).toStdString();
        const auto reqs = srv.Requisicoes();
        ASSERT_EQ(reqs.size(), 1);
        // The action in the header tells the service which operation is called, so it is checked
        // apart from the body.
        EXPECT_TRUE(reqs[0].Cabecalhos.value(S("soapaction")).contains(S("INFSEGeracao/CancelarNfse")));
        EXPECT_TRUE(QString::fromUtf8(reqs[0].Corpo).contains(S(c.envelope))) << reqs[0].Corpo.toStdString();
        EXPECT_TRUE(QString::fromUtf8(reqs[0].Corpo).contains(S("555"))) << reqs[0].Corpo.toStdString();
    }
}

// The local cancellation was committed before the city was called, so a connection that fails
// cannot undo it.
TEST_F(DbCancelarNfseTest, AServiceThatCannotBeReachedListsTheNfseLeftAndKeepsThemRequested)
{
    Sistema(59); // nothing listens on its address
    Dialogs().ResponderLista(0);
    const TnResultadoExecucao r = Desfazer(3, "2");
    // The run reports an error even though the invoice was cancelled here, because the city has
    // still to be asked.
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(Qtd("SERVICONOTA", "NUMERONS = 2 and CANCELADANS = '1'"), 1);
    EXPECT_EQ(Complemento(2), S("3|"));
    const QStringList linhas = Linhas();
    const qsizetype i = linhas.indexOf(S("0:1 NFSe não puderam ser canceladas."));
    ASSERT_GE(i, 0) << linhas.join(S("\n")).toStdString();
    // Each NFS-e left over is listed with its number and its invoice, so that it can be found
    // again.
    EXPECT_EQ(linhas.value(i + 1), S("4:555 (A 000002)"));
}

// The counterpart of the test where the city is asked after the commit: without a commit there is
// no request.
TEST_F(DbCancelarNfseTest, AFailingStatementSendsNothingToTheMunicipality)
{
    TnServidorNfseTeste srv(FCerts, true);
    Sistema(59, srv.Url(S("/nfse")));
    Exec("drop table SERVICONOTAIMPOSTO");
    const TnResultadoExecucao r = Desfazer(3, "2");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(Qtd("SERVICONOTA", "CANCELADANS = '0'"), 3);
    // The complement is back at its starting status, so the request mark was rolled back with the
    // rest.
    EXPECT_EQ(Complemento(2), S("1|"));
    EXPECT_TRUE(srv.Requisicoes().isEmpty());
    // The list of NFS-e to be cancelled with the city must be empty too, or a later step could
    // still send them.
    EXPECT_TRUE(Processo().NotasNFSe().isEmpty());
}

// Covers a selection refused because of a receipt and one that matches no invoice. Neither leaves
// anything to send.
TEST_F(DbCancelarNfseTest, RangesThatUndoNothingSendNothing)
{
    TnServidorNfseTeste srv(FCerts, true);
    Sistema(59, srv.Url(S("/nfse")));
    Receber("A2");
    Desfazer(3, "2");
    EXPECT_EQ(Linhas(),
              (QStringList{S("0:1 Nota Fiscal não cancelada, existe recebimento para a mesma!"), S("4:    A 000002"),
                           S("4:Nenhuma Nota Fiscal foi cancelada!"), S("0:Nada foi gravado: 1 recusado.")}));
    Desfazer(3, "40-50");
    EXPECT_EQ(Linhas(), (QStringList{S("4:Nenhuma Nota Fiscal foi cancelada!"), S("0:Nada foi gravado.")}));
    // One server watches both runs, so this covers the refused invoice and the empty range
    // together.
    EXPECT_TRUE(srv.Requisicoes().isEmpty());
    EXPECT_EQ(Complemento(2), S("1|"));
}
// System 30: the NFSE request through Nfse.Execute with operation 2; only the city's "Sucesso" cancels ("Insucesso"
// does not).
TEST_F(DbCancelarNfseTest, SP0032CancelsThroughItsExecuteOperationOnlyOnItsOwnWordForSuccess)
{
    TnServidorNfseTeste srv(FCerts);
    // The city's document is escaped twice over in effect: it is built as XML first and then
    // carried as the text of <Mensagem>.
    const auto resposta = [](const char *nota) {
        return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                 "<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem>%1</Mensagem></Nfse.ExecuteResponse></soap:Body>"
                 "</soap:Envelope>")
            .arg(S("<NFSE><NOTA>%1</NOTA></NFSE>").arg(S(nota)).toHtmlEscaped())
            .toUtf8();
    };
    // The batch record covers invoice 2 alone, from 2 to 2. Its number 7 is what the request must
    // send as <LOTE>.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, DATAEMISSAO, "
         "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 7, '20240315-77', '2', '2024-03-15', 'A', 2, 2)");
    // The refusal contains the letters of the word for success, so looking for that word inside
    // the answer would be wrong. The second answer is in capitals, so case must not matter.
    for (const auto &[nota, cancela] : {std::pair{"Insucesso: NFS-e com guia paga", false}, {"SUCESSO", true}}) {
        SCOPED_TRACE(nota);
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        // Set again on each pass, so that the same address gives the answer of the case being run.
        srv.Responder(S("/sp0032"), {200, S("text/xml"), resposta(nota)});
        Sistema(30, srv.Url(S("/sp0032")));
        Exec("update CFGNFSE set SENHA = ?, CONFIGURACOES = CONFIGURACOES || ?",
             {nCrypto::Criptografar(S("Prefeitura#2024")), S("\nLogin=fiscal01")});
        Desfazer(3, "2");
        const QString linhas = Linhas().join(S("\n"));
        if (cancela) {
            // This answer carries no date, so the day of the run is stored.
            EXPECT_EQ(Complemento(2), S("2|") + QDate::currentDate().toString(Qt::ISODate)) << linhas.toStdString();
            EXPECT_TRUE(linhas.contains(S("5:1 NFSe cancelada(s) com sucesso."))) << linhas.toStdString();
        } else {
            EXPECT_TRUE(linhas.contains(S("0:Não foi possível excluir a NFSe 555 (A 000002): %1").arg(S(nota))))
                << linhas.toStdString();
            EXPECT_FALSE(Complemento(2).startsWith(S("2|")));
        }
    }
    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 2);
    // The second request is read, the one that was answered with success. Both passes send for the
    // same invoice.
    const QString corpo = QString::fromUtf8(reqs[1].Corpo);
    EXPECT_TRUE(corpo.contains(S("<Operacao>2</Operacao>"))) << corpo.toStdString();
    // The registration 1.234-5 goes out as 12345, with the batch 7 and the invoice's sequence 2.
    EXPECT_TRUE(
        corpo.contains(S("&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;&lt;INSCRICAO&gt;12345&lt;/INSCRICAO&gt;&lt;LOTE&gt;7"
                         "&lt;/LOTE&gt;&lt;SEQUENCIA&gt;2&lt;/SEQUENCIA&gt;")))
        << corpo.toStdString();
    // The password may not appear readable in the request.
    EXPECT_FALSE(corpo.contains(S("Prefeitura#2024")));
}

// System 80: the SimplISS CancelarNfse with the office's login as the provider's CNPJ; every message of the city is
// an error line, else the confirmation's date is the cancellation's. An NFS-e without number is not sent.
TEST_F(DbCancelarNfseTest, SimplISSCancelsWithTheOfficesLoginAndStoresTheConfirmedDate)
{
    TnServidorNfseTeste srv(FCerts);
    // The answer is inserted without escaping, so it reaches the process as child elements of the
    // result.
    const auto resposta = [](const char *corpo) {
        return S("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResponse "
                 "xmlns=\"urn:simpliss:servico\"><CancelarNfseResult>%1</CancelarNfseResult></CancelarNfseResponse>"
                 "</s:Body></s:Envelope>")
            .arg(S(corpo))
            .toUtf8();
    };
    // Two messages, the second without a correction. Each must become a line of its own, and the
    // missing part leaves its separators in place: "E80 - Prazo esgotado -  - ".
    const char *recusa = "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo>"
                         "<Mensagem>Nota já cancelada</Mensagem><Correcao>Consulte a nota</Correcao></MensagemRetorno>"
                         "<MensagemRetorno><Codigo>E80</Codigo><Mensagem>Prazo esgotado</Mensagem></MensagemRetorno>"
                         "</ListaMensagemRetorno></CancelarNfseResposta>";
    const char *aceite = "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-20T09:30:00"
                         "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
    for (const auto &[corpo, cancela] : {std::pair{recusa, false}, {aceite, true}}) {
        SCOPED_TRACE(cancela);
        // Invoice 3 is reset as well, because this test selects both invoices on each pass.
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS in (2, 3)");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        srv.Responder(S("/simpliss"), {200, S("text/xml"), resposta(corpo)});
        Sistema(80, srv.Url(S("/simpliss")));
        Exec("update CFGNFSE set SENHA = ?, CONFIGURACOES = CONFIGURACOES || ?",
             {nCrypto::Criptografar(S("Simpl#2024")), S("\nLogin=12345678000195")});
        Desfazer(3, "2-3");
        const QString linhas = Linhas().join(S("\n"));
        // The number is blank between "Nº" and the invoice in brackets, because there is none to
        // print.
        EXPECT_TRUE(linhas.contains(S("0:NFSe Nº  (A 000003): RPS não possui Número de NFSe. Por favor, confira o "
                                      "complemento do RPS.")))
            << linhas.toStdString();
        if (cancela) {
            EXPECT_EQ(Complemento(2), S("2|2024-03-20")) << linhas.toStdString();
            EXPECT_TRUE(linhas.contains(S("5:NFSe cancelada(s) com sucesso\n4:NFSe Nº 555 (A 000002)")))
                << linhas.toStdString();
        } else {
            EXPECT_TRUE(linhas.contains(S("0:NFSe Nº 555 (A 000002): E79 - Nota já cancelada - Consulte a nota - \n"
                                          "0:NFSe Nº 555 (A 000002): E80 - Prazo esgotado -  - ")))
                << linhas.toStdString();
            EXPECT_FALSE(linhas.contains(S("com sucesso"))) << linhas.toStdString();
            // After the refusal invoice 2 stays requested; the next pass resets it and gets the
            // confirmation.
            EXPECT_EQ(Complemento(2), S("3|"));
        }
    }
    const auto reqs = srv.Requisicoes();
    ASSERT_EQ(reqs.size(), 2); // the NFS-e without number is never sent
    // The provider's CNPJ in the request equals the login set above.
    const QString pedido = QString::fromUtf8(reqs[1].Corpo);
    EXPECT_TRUE(pedido.contains(S("<IdentificacaoNfse><Numero>555</Numero><Cnpj>12345678000195</Cnpj>"
                                  "<InscricaoMunicipal>")))
        << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>1</CodigoCancelamento>"))) << pedido.toStdString();

    // A city that cannot be reached is an error and the NFS-e stays to be cancelled with it.
    Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS in (2, 3)");
    Exec("update SERVICONOTA set CANCELADANS = '0'");
    // Uses the default address and also drops the login and password, since the configuration is
    // built anew.
    Sistema(80);
    const TnResultadoExecucao r = Desfazer(3, "2");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(Complemento(2), S("3|"));
}

// System 108: the signed xmlCancelamentoNfpse with the office's AEDF, posted with the token; the city's message is a
// refusal, else the date it answers is the cancellation's.
TEST_F(DbCancelarNfseTest, FlorianopolisSignsTheCancellationAndStoresTheDateTheCityAnswers)
{
    // The client secret is read from the environment, not from the office's configuration.
    qputenv("KALVO_NFSE_SOFTPLANCLIENTSECRET", "segredo-de-teste");
    // Runs when the test ends, also after a fatal check, so the variable does not leak into other
    // tests of the same program.
    const auto semSegredo = qScopeGuard([] { qunsetenv("KALVO_NFSE_SOFTPLANCLIENTSECRET"); });
    TnServidorNfseTeste srv(FCerts);
    // The token service answers before the cancellation is posted; the value tk-9 must come back
    // in the request's authorization header.
    srv.Responder(S("/token"), {200, S("application/json"), QByteArray("{\"access_token\":\"tk-9\"}")});
    const QByteArray aceito = "<xmlNfpse><a>1</a><b>2</b><c>3</c><d>4</d><e>5</e><dataCancelamento>2024-03-20T09:30:00"
                              "</dataCancelamento></xmlNfpse>";
    for (const auto &[corpo, cancela] :
         {std::pair{QByteArray("<xmlNfpse><message>Nota já cancelada</message></xmlNfpse>"), false}, {aceito, true}}) {
        SCOPED_TRACE(cancela);
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
        Exec("update SERVICONOTA set CANCELADANS = '0'");
        // Only the cancellation's answer changes between the passes. The token's answer stays as
        // set.
        srv.Responder(S("/cancelar"), {200, S("application/xml"), corpo});
        Sistema(108, srv.Url(S("/cancelar")));
        // The address of the token service is a setting of its own, next to the login.
        Exec(
            "update CFGNFSE set SENHA = ?, CONFIGURACOES = CONFIGURACOES || ?",
            {nCrypto::Criptografar(S("Floripa#1")), QString(S("\nLogin=floripa01\nURLToken=") + srv.Url(S("/token")))});
        Exec("update CFGESCRITORIO set AEDFESCRIT = '123456'");
        // The request is signed, so each pass needs its certificate answer.
        Dialogs().ResponderLista(0);
        Desfazer(3, "2");
        const QString linhas = Linhas().join(S("\n"));
        if (cancela) {
            EXPECT_EQ(Complemento(2), S("2|2024-03-20")) << linhas.toStdString();
            EXPECT_TRUE(linhas.contains(S("5:NFSe cancelada(s) com sucesso\n4:NFSe Nº 555 (A 000002)")))
                << linhas.toStdString();
        } else {
            // For this system the city's message follows the NFS-e on the same line, under a
            // heading for those that could not be cancelled.
            EXPECT_TRUE(
                linhas.contains(S("0:NFSe não puderam ser canceladas\n4:NFSe Nº 555 (A 000002) Nota já cancelada")))
                << linhas.toStdString();
            EXPECT_FALSE(Complemento(2).startsWith(S("2|")));
        }
    }
    QString pedido;
    // Token requests are in the same list and are passed over. Each cancellation overwrites
    // `pedido`, which ends up holding the second.
    for (const TnRequisicaoTeste &q : srv.Requisicoes())
        if (q.Caminho == S("/cancelar")) {
            pedido = QString::fromUtf8(q.Corpo);
            EXPECT_EQ(q.Cabecalhos.value(S("authorization")), S("Bearer tk-9"));
        }
    // The order of the elements is checked too. The AEDF comes from the office's configuration,
    // the number and the code from invoice 2's complement.
    EXPECT_TRUE(pedido.contains(S("<xmlCancelamentoNfpse><motivoCancelamento>Cancelamento</motivoCancelamento><nuAedf>"
                                  "123456</nuAedf><nuNotaFiscal>555</nuNotaFiscal><codigoVerificacao>V5"
                                  "</codigoVerificacao>")))
        << pedido.toStdString();
    const TnVerificacaoXmlsec1 v = VerificarComXmlsec1(pedido, S("xmlCancelamentoNfpse"), FCerts.CaPem);
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // An AEDF the city cannot take stops before anything is sent.
    const qsizetype antes = srv.Requisicoes().size();
    Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1', NFSECANCELAMENTODATA = null where NUMERONS = 2");
    Exec("update SERVICONOTA set CANCELADANS = '0'");
    // Two characters, where the message asks for 6 or 7.
    Exec("update CFGESCRITORIO set AEDFESCRIT = '12'");
    Dialogs().ResponderLista(0);
    const TnResultadoExecucao r = Desfazer(3, "2");
    // The reason may be in the result or among the lines, so both are searched.
    const QString tudo = r.Mensagem + S("\n") + Linhas().join(S("\n"));
    EXPECT_TRUE(tudo.contains(S("deve ter 6 ou 7 caracteres"))) << tudo.toStdString();
    EXPECT_EQ(Complemento(2), S("3|")); // cancelled here, the city still to be asked
    // Not even a token was requested, so the AEDF is checked ahead of the first connection.
    EXPECT_EQ(srv.Requisicoes().size(), antes);
}

} // namespace
