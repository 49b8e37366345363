// The accounting of billing: entries of invoices, receivables and receipts, their balance, the three
// destinations, and invoice generation for an office that accounts on the accrual basis.
#include "billing/integration/KalvoDPGerarContabilizacao.h"
#include "billing/integration/KalvoOrigemContab.h"
#include "billing/model/KalvoMensagens.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/core/Encoding.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

#include <QFile>
#include <QScopeGuard>

using namespace KalvoGerarNotaTeste;

namespace
{

// Seeds a small office with its chart, accounting tables and links, then runs the accounting
// process and compares what it writes and reports with values worked out by hand. SetUp gives each
// test the same configuration; a test adds documents straight into the tables or bills them
// through the base fixture, runs the process, and reads the result back by joining entries to
// their documents. The database is the shared state, so order matters: configuration first, then
// documents, then the run, and a client's account is looked up after it. Several tests remove one
// piece of the seed on purpose to see how the run refuses or skips.
class DbKalvoContabilizacaoTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or skip inside the base SetUp returns from that function alone, so
        // control still arrives here; without this check the inserts below would run on an
        // unprepared database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The change item. It gets no row in SERVICOESCRITCTB below, and linking it is refused
        // with a message of its own in the test of the accounting tables.
        Servico(13, "Troco", "", 0, -2);
        Cliente(100, "Ana");
        Cliente(101, "Bia");
        // A client's side of an entry is booked on an account of the person behind it, so both
        // clients need one. No PESSOACONTACTB row is inserted here, which is why tests ask for the
        // account number instead of assuming it.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (500, 'Ana Pessoa', 0)");
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (501, 'Bia Pessoa', 0)");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 500 where CODIGOPESSOAFIN = 100");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 501 where CODIGOPESSOAFIN = 101");
        // The billing run depends on this row: one of the tests deletes it, and the run then ends
        // without invoices.
        Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
        // With 1 the office accounts on the accrual basis. The tests below also try 2, which
        // yields neither entries nor messages, and 0, which yields a message.
        Cfg("CONTABILIZA", S("1"));
        // The macro in this description does not show in the output: with complement "NF 123
        // 03/2025" the expected text is "Receita NF 123 03/2025".
        Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Receita [NUMNOT]')");
        Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (2, 'Cliente')");
        // The company's chart: clients' group 1.1, revenue, withheld taxes, cash, fines and fees.
        for (const auto &[conta, tipo, classif] :
             std::initializer_list<std::tuple<int, int, const char *>>{{1000, 1, "1.1"},
                                                                       {3000, 2, "3.1"},
                                                                       {3100, 2, "3.2"},
                                                                       {2100, 2, "2.1"},
                                                                       {2200, 2, "2.2"},
                                                                       {4000, 2, "1.2"},
                                                                       {4100, 2, "1.3"},
                                                                       {5000, 2, "4.1"},
                                                                       {5100, 2, "4.2"},
                                                                       {5200, 2, "4.3"},
                                                                       {5300, 2, "4.4"},
                                                                       {9000, 1, "9"}})
            Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, "
                 "?, ?, ?, 'Conta')",
                 {conta, tipo, S(classif)});
        // Account 1000 is the clients' group, of type 1 and classification 1.1. Type 1 is the kind
        // an accounting table may not point at, as the refusal of 9000 shows.
        Exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, 1000)");
        // The templates end in a space because the expansion drops the last character: a template
        // ending in "]X" comes out without the X. A template without the filler would lose a
        // character of its text.
        Tabela(1, 3000, "Serviço [NOMSER] NF [NUMNOT] ");
        Tabela(2, 2100, "IRRF NF [NUMNOT] ");
        Tabela(3, 2200, "ISS retido NF [NUMNOT] ");
        Tabela(4, 4000, "Caixa [OBSERV] ");
        Tabela(5, 3100, "Honorários [NUMNOT] ");
        Tabela(6, 5000, "Multa [NUMNOT] ");
        Tabela(7, 5100, "Juros [NUMNOT] ");
        Tabela(8, 5200, "Desconto [OBSERV] ");
        Tabela(9, 5300, "Tarifa [NUMNOT] ");
        Tabela(10, 4100, "Saída de caixa [OBSERV] ");
        // Cash and term both point at table 1, so the revenue lands on account 3000 whichever way
        // the invoice is paid. Service 12 serves as the discount item and reaches the same account
        // on the debit side.
        for (int s : {10, 11, 12})
            Exec("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, "
                 "CODIGOTABCTBFINPRAZO) values (1, ?, 1, 1)",
                 {s});
        // Withheld taxes find their account through a table of the office's configuration: IRRF
        // through table 2 to 2100, retained ISS through table 3 to 2200.
        Cfg("CODIGOTABCTBFINIRRF", 2);
        Cfg("CODIGOTABCTBFINISSRETIDO", 3);
        // The client's side has a history and a complement but no table, because its account comes
        // from the person. Receipts have their own pair below.
        Cfg("CODIGOHISTCTBCLIENTE", 2);
        Cfg("COMPLHISTCTBCLIENTE", S("Cliente [NOMCLI] NF [NUMNOT] "));
        Cfg("CODIGOHISTCTBCLIENTERECEB", 2);
        Cfg("COMPLHISTCTBCLIENTERECEB", S("Recebimento [NUMNOT] "));
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (4, 'Caixa')");
        // The cash account's debit table and a credit table of its own: an entry that debits the cash account
        // takes the debit table.
        Exec("insert into TABELACTBFINCAIXACONTA (CODIGOESCRIT, CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, "
             "CODIGOTABCTBFINCRED) values (1, 4, 4, 10)");
        // A plan account leads to its table and from there to the account: the fine's 320 goes to
        // table 6 and so to 5000. Account 399 is absent from the list, and the last test relies on
        // that.
        for (const auto &[plano, tabela] :
             std::initializer_list<std::pair<int, int>>{{310, 5}, {320, 6}, {330, 7}, {340, 8}, {350, 9}})
            Exec("insert into TABELACTBFINCAIXAPLANO (CODIGOESCRIT, CODIGOTABCTBFIN, CODIGOCAIXAPLANO) values (1, ?, "
                 "?)",
                 {tabela, plano});
    }

    static void Tabela(int codigo, qint64 conta, const char *compl_, int hist = 1)
    {
        Exec("insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, "
             "CONTACTB) values (1, ?, 'Tabela', ?, ?, ?)",
             {codigo, hist, S(compl_), conta});
    }
    // An invoice of office 1, series A, issued on 10/03/2024 (forma 1 cash, 2 term), with its items
    // (service, value).
    static void NotaDireta(int numero, int forma, const char *liquido,
                           std::initializer_list<std::pair<int, const char *>> itens, const char *irrf = "0",
                           const char *issRetido = "0", int cliente = 100)
    {
        // The row bypasses the invoice module, so the net value is not worked out from the items.
        // Callers must pass figures that agree or the entries cannot balance: items of 1000.00
        // less 15.00 and 50.00 withheld make 935.00. Cash invoices carry cash account 4, term
        // invoices carry null.
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORLIQUIDO, VALORIRRF, "
             "VALORISSRETIDO, CODIGOCAIXACONTA, OBSERVNOTA) values (1, 'A', ?, ?, ?, ?, ?, '0', '0', 1, ?, 1, ?, ?, "
             "?, ?, 'obs')",
             {numero, cliente, D(10, 3), D(10, 3), forma, QDateTime(D(10, 3), QTime(8, 0)), V(liquido), V(irrf),
              V(issRetido), forma == 1 ? QVariant(4) : QVariant()});
        // Items are numbered from 1 within the invoice. Quantity is fixed at 1, so the same value
        // serves as unit price and total.
        int seq = 0;
        for (const auto &[servico, valor] : itens)
            Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
                 "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', ?, ?, ?, 1, ?, ?)",
                 {numero, ++seq, servico, V(valor), V(valor)});
    }
    static void ContaReceber(const char *doc, const char *valor, int plano = 310, int cliente = 100)
    {
        // Issue and due dates both fall in March, inside the period that Mes asks for. The plan
        // account decides the credit: 310 leads to table 5 and account 3100.
        Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
             "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, OBSERVCR) values (1, ?, ?, ?, ?, ?, "
             "?, 1, 1, ?, 2, 'obs cr')",
             {S(doc), cliente, D(5, 3), D(25, 3), V(valor), plano, QDateTime(D(5, 3), QTime(8, 0))});
    }
    // A receipt of the receivable `doc`, booked by the transaction `acerto`.
    static void Recebimento(const char *doc, int acerto, const char *valor, const char *multa, const char *juro,
                            const char *desconto, const char *tarifa, const QVariant &caixa = 4)
    {
        // The sequence is fixed at 1 here and in the next insert, which is what ties the two rows,
        // so call this once per receivable. An empty `caixa` stores a null cash account.
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
             "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCRMULTA, "
             "CODIGOCAIXAPLANOCRJURO, CODIGOCAIXAPLANOCRDCTO, CODIGOCAIXAPLANOTARIFA) values (1, ?, 1, ?, ?, ?, ?, ?, "
             "?, 'obs rc', ?, 320, 330, 340, 350)",
             {S(doc), D(20, 3), V(valor), V(multa), V(juro), V(desconto), V(tarifa), caixa});
        // Ties the receipt to its transaction. The entries of a receipt are read back from
        // FPRACERTOCTB by this transaction number, not by the document.
        Exec("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, ?, ?, 1)",
             {acerto, S(doc)});
    }

    std::unique_ptr<TnDMPowerParam> Processo()
    {
        // Created by class name through the module registry and configured before it is handed
        // out, since tests go on to use its parameters at once.
        std::unique_ptr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarContabilizacao"));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        return p;
    }
    static IKalvoGerarContabilizacao *Contrato(TnDMPowerParam &p)
    {
        // A cast across from the module to its accounting interface, null if the module does not
        // implement it. The pointer belongs to `p`, which must outlive it.
        return dynamic_cast<IKalvoGerarContabilizacao *>(&p);
    }
    static TnParametrosContabilizacao Mes(const char *gerar)
    {
        // Both ends of March are given, and documents of the fixture are dated inside them. The
        // destination keeps its default, under which the entries go to FPRLCTOCTB; tests of the
        // other destinations set it afterwards. In `gerar`, "0" is enough for invoices, with or
        // without a closing semicolon.
        TnParametrosContabilizacao p;
        p.CodigoEscrit = 1;
        p.DataInicial = D(1, 3);
        p.DataFinal = D(31, 3);
        p.Gerar = S(gerar);
        return p;
    }
    static QStringList Textos(const QList<TnMensagemContabilizacao> &l)
    {
        // Type and text are joined so that one list comparison checks both, along with the number
        // and order of the messages.
        QStringList r;
        for (const auto &m : l)
            r << QString::number(m.Tipo) + S(":") + m.Texto;
        return r;
    }

    // The sides of the entries a link table ties to a document: "D 3000 1000.00", sorted.
    static QStringList Partidas(const char *link, const char *cond, const QVariantList &params)
    {
        // The table name and condition become part of the SQL text, so they must be literals of
        // the tests; values go through `params`. The join uses office and key together.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB from FPRLCTOCTB L join %1 K on K.CODIGOESCRIT = "
              "L.CODIGOESCRIT and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where %2")
                .arg(S(link), S(cond)),
            params);
        QStringList out;
        for (r->First(); !r->Eof(); r->Next()) {
            // Each entry row holds one side, with the other account null. A null debit account
            // therefore marks a credit.
            const bool deb = !r->Fields(0)->IsNull();
            out << S("%1 %2 %3")
                       .arg(deb ? S("D") : S("C"), deb ? r->Fields(0)->AsString() : r->Fields(1)->AsString(),
                            r->Fields(2)->AsDecimal().ToString(2));
        }
        // Sorted as text, so the order of writing does not matter and credits come before debits.
        // Repeated rows are kept, which makes an entry written twice visible.
        out.sort();
        return out;
    }
    // Every group of entries balances: as many debits as credits.
    static void Balanceados()
    {
        // Debits and credits are summed separately per group, a row counting on the side whose
        // account is filled. With no entries the loop has nothing to compare and passes, so tests
        // also check the entries themselves.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select FPRCHAVEGRUPO, sum(case when CONTACTBDEB is not null then VALORLCTOCTB else 0 end), sum(case "
              "when CONTACTBCRED is not null then VALORLCTOCTB else 0 end) from FPRLCTOCTB group by FPRCHAVEGRUPO"));
        for (r->First(); !r->Eof(); r->Next())
            EXPECT_EQ(r->Fields(1)->AsDecimal(), r->Fields(2)->AsDecimal()) << "group " << r->Fields(0)->AsInteger();
    }
    qint64 ContaAna() const
    {
        // A value that does not convert to a number becomes 0, which is how a missing account
        // shows up in the assertion of the first test.
        return nDMSQLDataSet::PegarValorCampo(S("PESSOACONTACTB"), S("CONTACTB"), S("CODIGOPESSOA = 500")).toLongLong();
    }
};

TEST_F(DbKalvoContabilizacaoTest, EntriesOfEachKindOfDocumentBalance)
{
    // Invoices: term without withholdings; term with IRRF and ISS withheld; cash with a change item; with a
    // discount item. Receivable 500.00; receipts with fine, interest, discount and fee; a discount alone with
    // no cash account; a fee above the amount received.
    NotaDireta(1, 2, "1000.00", {{10, "1000.00"}});
    // Debits of 935.00 on the client, 15.00 on 2100 and 50.00 on 2200 add up to the 1000.00
    // credited to revenue.
    NotaDireta(2, 2, "935.00", {{10, "1000.00"}}, "15.00", "50.00");
    // The net is 1000.00 less 50.00 of change, yet the expected debit of cash is the full 1000.00
    // and the change has no row of its own.
    NotaDireta(3, 1, "950.00", {{10, "1000.00"}, {13, "50.00"}});
    // The discount of 100.00 is debited to revenue instead of reducing its credit: 100.00 plus
    // 900.00 on the client equals 1000.00.
    NotaDireta(4, 2, "900.00", {{10, "1000.00"}, {12, "100.00"}});
    ContaReceber("D1", "500.00");
    ContaReceber("R1", "500.00");
    ContaReceber("R2", "30.00");
    ContaReceber("R3", "2.00");
    // Receivables R1 to R3 get an accounting link before the run, with keys chosen here. D1 is
    // left without one and is the receivable whose entries are compared below.
    Exec("insert into CONTARECEBERCTB (CODIGOESCRIT, NUMERODCTOCR, FPRCHAVELCTOCTB) values (1, 'R1', 900), (1, "
         "'R2', 901), (1, 'R3', 902)");
    // Cash receives 480.00 + 10.00 + 5.00 - 3.00 = 492.00 and the client is credited 480.00 +
    // 20.00 = 500.00. Debits of 492.00, 20.00 and 3.00 and credits of 500.00, 10.00 and 5.00 both
    // total 515.00.
    Recebimento("R1", 71, "480.00", "10.00", "5.00", "20.00", "3.00");
    // Nothing was received and there is no cash account, so the discount alone settles the client:
    // 30.00 on each side and no cash row.
    Recebimento("R2", 72, "0.00", "0.00", "0.00", "30.00", "0.00", QVariant());
    // Cash would be 2.00 - 5.00 = -3.00, so it turns into a credit of 3.00. It stays on 4000, the
    // account of the debit table, not on 4100.
    Recebimento("R3", 73, "2.00", "0.00", "0.00", "0.00", "5.00");

    auto p = Processo();
    const QList<TnMensagemContabilizacao> msgs = Contrato(*p)->GerarContabilizacao(Mes("0;1;2;"));
    EXPECT_TRUE(msgs.isEmpty()) << Textos(msgs).join(S("\n")).toStdString();
    // Read after the run, because the expected rows below contain this number. A zero would make
    // them meaningless, hence the fatal assertion that follows.
    const QString ana = QString::number(ContaAna());
    ASSERT_NE(ana, S("0"));

    // Each kind of document has its own link table and key: invoice number, document number or
    // transaction number. The condition holds one placeholder, filled from `params`.
    const struct {
        const char *caso;
        const char *link;
        const char *cond;
        QVariantList params;
        QStringList partidas;
    } casos[] = {
        {"term invoice", "SERVICONOTACTB", "K.NUMERONS = ?", {1}, {S("C 3000 1000.00"), S("D ") + ana + S(" 1000.00")}},
        {"withholdings",
         "SERVICONOTACTB",
         "K.NUMERONS = ?",
         {2},
         {S("C 3000 1000.00"), S("D 2100 15.00"), S("D 2200 50.00"), S("D ") + ana + S(" 935.00")}},
        {"cash with change", "SERVICONOTACTB", "K.NUMERONS = ?", {3}, {S("C 3000 1000.00"), S("D 4000 1000.00")}},
        {"discount item",
         "SERVICONOTACTB",
         "K.NUMERONS = ?",
         {4},
         {S("C 3000 1000.00"), S("D 3000 100.00"), S("D ") + ana + S(" 900.00")}},
        {"receivable",
         "CONTARECEBERCTB",
         "K.NUMERODCTOCR = ?",
         {S("D1")},
         {S("C 3100 500.00"), S("D ") + ana + S(" 500.00")}},
        {"receipt with fine, interest, discount and fee",
         "FPRACERTOCTB",
         "K.CODIGOACERTO = ?",
         {71},
         {S("C 5000 10.00"), S("C 5100 5.00"), S("C ") + ana + S(" 500.00"), S("D 4000 492.00"), S("D 5200 20.00"),
          S("D 5300 3.00")}},
        {"discount without cash account",
         "FPRACERTOCTB",
         "K.CODIGOACERTO = ?",
         {72},
         {S("C ") + ana + S(" 30.00"), S("D 5200 30.00")}},
        {"fee above the amount",
         "FPRACERTOCTB",
         "K.CODIGOACERTO = ?",
         {73},
         {S("C 4000 3.00"), S("C ") + ana + S(" 2.00"), S("D 5300 5.00")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A copy, since the cases are constant. It is sorted like the rows read back because the
        // client's account number is unknown when the list is written, so its place in the order
        // is too.
        QStringList esperadas = c.partidas;
        esperadas.sort();
        EXPECT_EQ(Partidas(c.link, c.cond, c.params), esperadas);
    }
    Balanceados();

    // A second run finds everything accounted and writes nothing more.
    const int antes = Qtd("FPRLCTOCTB");
    // The count of rows and the empty message list together show that documents already accounted
    // are passed over in silence.
    EXPECT_TRUE(Contrato(*p)->GerarContabilizacao(Mes("0;1;")).isEmpty());
    EXPECT_EQ(Qtd("FPRLCTOCTB"), antes);
}

TEST_F(DbKalvoContabilizacaoTest, BadDataIsReportedAndAStoppedRunWritesNothing)
{
    // An unlinked service: the invoice is skipped, one message per unlinked item; the rest is accounted.
    NotaDireta(1, 2, "1000.00", {{10, "400.00"}, {11, "600.00"}});
    NotaDireta(2, 2, "500.00", {{10, "500.00"}});
    // Leaves invoice 1 half linked: service 10 can still be accounted, service 11 cannot.
    Exec("delete from SERVICOESCRITCTB where CODIGOSERVICOESCRIT = 11");
    auto p = Processo();
    QStringList m = Textos(Contrato(*p)->GerarContabilizacao(Mes("0")));
    EXPECT_EQ(m, QStringList{S("1:Registro de nota fiscal A1 foi ignorado. Não possui vinculo do serviço 11 com a "
                               "tabela contábil.")});
    // The linked item of 400.00 is not booked either, as it could not balance an invoice of
    // 1000.00. Invoice 2 has its two rows, one credit and one debit.
    EXPECT_EQ(Qtd("SERVICONOTACTB", "NUMERONS = 1"), 0);
    EXPECT_EQ(Qtd("SERVICONOTACTB", "NUMERONS = 2"), 2);

    // A client without a person is an error: the run stops and writes nothing at all.
    Exec("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, "
         "CODIGOTABCTBFINPRAZO) values (1, 11, 1, 1)");
    // The link of service 11 was just restored, so invoice 1 could now be accounted. This invoice,
    // of a client about to lose its person, is the one obstacle in the run.
    NotaDireta(3, 2, "100.00", {{10, "100.00"}}, "0", "0", 101);
    Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = null where CODIGOPESSOAFIN = 101");
    const int antes = Qtd("FPRLCTOCTB");
    m = Textos(Contrato(*p)->GerarContabilizacao(Mes("0")));
    // Two messages of different types: the error itself, naming the client, and then the summary
    // with the number of bad records.
    EXPECT_EQ(m, (QStringList{S("0:Não existe Fornecedor/Cliente cadastrado para o Cliente de Código 101"),
                              S("1:Foram encontrados (1) registros com problemas. Operação abortada!")}));
    EXPECT_EQ(Qtd("FPRLCTOCTB"), antes);
    // The good invoice stays without entries too: an error holds back the whole run, while a
    // missing link skips just its own invoice.
    EXPECT_EQ(Qtd("SERVICONOTACTB", "NUMERONS = 1"), 0);

    // The office's configuration.
    const struct {
        const char *sql;
        const char *mensagem;
    } escritorio[] = {
        {"update ESCRITORIO set CODIGOEMPRESA = null",
         "1:Não foi possível gerar a contabilização pois não existe empresa configurada neste escritório."},
        {"update CFGESCRITORIO set CONTABILIZA = '0'",
         "1:Verifique o campo contabilizar nas configurações deste escritório."},
        {"delete from CFGESCRITORIO", "1:Favor realizar as configurações deste escritório."},
    };
    // The changes pile up, since nothing is restored between cases. The company is still null in
    // the second case, yet the message is about the accounting flag; in the third the missing
    // configuration speaks first. The cases thus go from the last check to the first, and another
    // order would give other messages.
    for (const auto &e : escritorio) {
        Exec(e.sql);
        EXPECT_EQ(Textos(Contrato(*p)->GerarContabilizacao(Mes("0;1;2;"))), QStringList{S(e.mensagem)});
        EXPECT_EQ(Qtd("FPRLCTOCTB"), antes);
    }
}

TEST_F(DbKalvoContabilizacaoTest, AnOfficeOnTheCashBasisProducesNothing)
{
    // The rest of the seed stays valid, so the basis alone explains the absence of entries. An
    // empty message list sets this apart from an office with accounting switched off.
    Cfg("CONTABILIZA", S("2"));
    NotaDireta(1, 2, "1000.00", {{10, "1000.00"}});
    auto p = Processo();
    EXPECT_TRUE(Contrato(*p)->GerarContabilizacao(Mes("0;1;2;")).isEmpty());
    EXPECT_EQ(Qtd("FPRLCTOCTB"), 0);
}

TEST_F(DbKalvoContabilizacaoTest, ComplementsExpandTheirMacros)
{
    // [NUMNFS] is found from series and number: invoice A 123 leads to 9876 in the case that
    // passes "A".
    Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, 'A', 123, '9876')");
    // The expansion is tried without a run, so the parameters it reads are filled in by hand.
    TKalvoOrigemContab o;
    o.Params.CodigoEscrit = 1;
    // [COMPET] comes from this date, giving 03/2025, while [DTEMISSAONF] comes from the date
    // passed with the case, giving 02/2025.
    o.Params.DataGeracao = D(15, 3, 2025);
    const auto Dados = &TKalvoOrigemContab::Dados;
    // The cases also cover a macro in lower case, which is still recognised, and one without a
    // value: [NOMFOR] with no supplier expands to nothing and leaves both spaces around it, "A  B
    // 7".
    const struct {
        TKalvoOrigemContab::TnDadosComplemento d;
        int destino;
        const char *esperado;
    } casos[] = {
        {Dados(1, 0, 0, S("NF [NUMNOT] [COMPET]X"), S("123"), {}, {}, {}), 3, "NF 123 03/2025"},
        {Dados(1, 0, 0, S("NF [NUMNOT] [COMPET]X"), S("123"), {}, {}, {}), 1, "Receita NF 123 03/2025"},
        {Dados(1, 10, 100, S("[nomser] de [NOMCLI] "), S("1"), {}, {}, {}), 3, "Honorários de Ana"},
        {Dados(0, 0, 0, S("A [NOMFOR] B [NUMNOT] "), S("7"), {}, {}, {}), 3, "A  B 7"},
        {Dados(0, 0, 0, S("NFS-e [NUMNFS] em [DTEMISSAONF] "), S("123"), {}, S("A"), D(10, 2, 2025)), 3,
         "NFS-e 9876 em 02/2025"},
        {Dados(0, 0, 0, S("[OBSERV] fim "), S("1"), S("obs"), {}, {}), 3, "obs fim"},
    };
    for (const auto &c : casos) {
        // The same template differs by destination: 1 puts the description of history 1 in front,
        // 3 leaves the complement alone.
        o.Params.Destino = c.destino;
        EXPECT_EQ(o.Complemento(c.d), S(c.esperado)) << c.d.Template.toStdString();
    }
}

TEST_F(DbKalvoContabilizacaoTest, ApportionmentProblemsAreRowsOfTheirOwn)
{
    Exec("update FPRCFGFINANCEIRO set UTILCENTROCUSTO = '1'");
    NotaDireta(1, 2, "600.00", {{10, "200.00"}, {11, "200.00"}, {12, "200.00"}});
    // Item 12 counts as a discount, so the net is 200.00 + 200.00 - 200.00 = 200.00, not the sum
    // of 600.00 passed above. Without this the invoice could not balance.
    Exec("update SERVICONOTA set VALORLIQUIDO = 200");
    // The shares of service 10 add up to 90 % and give code 1, service 11 has none and gives code
    // 0, and service 12 has its full 100 % and gives no row.
    Exec("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, "
         "PERCENTUALCC) values (1, 100, 10, 1, 60), (1, 100, 10, 2, 30), (1, 100, 12, 1, 100)");
    auto p = Processo();
    IKalvoGerarContabilizacao *c = Contrato(*p);
    // The second pass uses the same process object, so it shows that the problem list is rebuilt
    // for each run instead of growing.
    for (int vez = 0; vez < 2; ++vez) {
        // Once accounted, the invoice would be passed over, so its rows must go before the second
        // run. Links and splits are deleted ahead of the entries they refer to.
        if (vez == 1)
            for (const char *t : {"SERVICONOTACTB", "FPRLCTOGER", "FPRLCTOCTB"})
                Exec((std::string("delete from ") + t).c_str());
        // Apportionment problems do not come back as messages and do not stop the entries; they
        // are found in the separate data set read next.
        EXPECT_TRUE(c->GerarContabilizacao(Mes("0")).isEmpty());
        TnClientDataSet *e = c->ErrosRateio();
        QStringList linhas;
        for (e->First(); !e->Eof(); e->Next())
            linhas << S("%1 %2 %3")
                          .arg(e->FieldByName(S("CodigoServico"))->AsInteger())
                          .arg(e->FieldByName(S("NomeServico"))->AsString())
                          .arg(e->FieldByName(S("CodigoErroRateio"))->AsInteger());
        EXPECT_EQ(linhas, (QStringList{S("10 Honorários 1"), S("11 Folha 0")})) << "run " << vez;
    }
    // The split of the revenue of service 10 follows its shares.
    EXPECT_EQ(Qtd("FPRLCTOGER", "CODIGOSERVICOESCRIT = 10"), 2);
}

TEST_F(DbKalvoContabilizacaoTest, TheLastCostCentreShareTakesWhatRoundingLeft)
{
    // 10.00 in three shares of 33.33, 33.33 and 33.34 %: 3.333, 3.333 and 3.334 round to 3.33 each, so the last
    // share is 3.34 and the split adds up to the entry.
    Exec("update FPRCFGFINANCEIRO set UTILCENTROCUSTO = '1'");
    NotaDireta(1, 2, "10.00", {{10, "10.00"}});
    Exec("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, "
         "PERCENTUALCC) values (1, 100, 10, 1, 33.33), (1, 100, 10, 2, 33.33), (1, 100, 10, 3, 33.34)");
    auto p = Processo();
    IKalvoGerarContabilizacao *c = Contrato(*p);
    EXPECT_TRUE(c->GerarContabilizacao(Mes("0")).isEmpty());
    // The three percentages total exactly 100, so rounding of the values must not be reported as a
    // problem.
    EXPECT_EQ(c->ErrosRateio()->RecordCount(), 0);
    QStringList partes;
    // The join repeats the value of the whole entry beside each share, and ordering by cost centre
    // puts the share that takes the remainder last: 10.00 - 3.33 - 3.33 = 3.34.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        S("select G.CODIGOCENTROCUSTO, G.VALORLCTOGER, L.VALORLCTOCTB from FPRLCTOGER G join FPRLCTOCTB L on "
          "L.CODIGOESCRIT = G.CODIGOESCRIT and L.FPRCHAVELCTOCTB = G.FPRCHAVELCTOCTB where G.CODIGOSERVICOESCRIT = 10 "
          "order by G.CODIGOCENTROCUSTO"));
    for (r->First(); !r->Eof(); r->Next())
        partes << S("%1: %2 of %3")
                      .arg(r->Fields(0)->AsInteger())
                      .arg(r->Fields(1)->AsDecimal().ToString(2), r->Fields(2)->AsDecimal().ToString(2));
    EXPECT_EQ(partes, (QStringList{S("1: 3.33 of 10.00"), S("2: 3.33 of 10.00"), S("3: 3.34 of 10.00")}));
}

TEST_F(DbKalvoContabilizacaoTest, TheAccountingModuleDestinationAsksBeforeReplacing)
{
    NotaDireta(1, 2, "1000.00", {{10, "1000.00"}});
    auto p = Processo();
    TnParametrosContabilizacao mes = Mes("0");
    // With destination 2 the entries go to LCTOCTB, marked with origin FN, one row per side.
    mes.Destino = 2;
    EXPECT_TRUE(Contrato(*p)->GerarContabilizacao(mes).isEmpty());
    const int lctos = Qtd("LCTOCTB", "CODIGOORIGLCTOCTB = 'FN'");
    EXPECT_EQ(lctos, 2);
    // Stamps the existing rows, so that a later count tells rows that were kept from rows that
    // were written anew.
    Exec("update LCTOCTB set COMPLHISTCTB = 'anterior'");

    // "Não": nothing changes.
    Dialogs().Responder(S("Não"));
    // The answer has to be prepared before the call, because the question is asked inside it.
    // Refusing is reported as a message, and every stamped row is still there.
    EXPECT_EQ(Textos(Contrato(*p)->GerarContabilizacao(mes)), QStringList{S("1:Operação Abortada!")});
    EXPECT_EQ(Qtd("LCTOCTB", "COMPLHISTCTB = 'anterior'"), lctos);
    // "Sim": the competence's entries are replaced, in one write.
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(Contrato(*p)->GerarContabilizacao(mes).isEmpty());
    // Counted without the origin filter: the total is still two, so the new rows took the place of
    // the old ones and were not added to them.
    EXPECT_EQ(Qtd("LCTOCTB"), lctos);
    EXPECT_EQ(Qtd("LCTOCTB", "COMPLHISTCTB = 'anterior'"), 0);
    EXPECT_EQ(Qtd("FPRLCTOCTB"), 0) << "the financial module's entries are another destination";

    // An office without a company has no destination: nothing is written.
    Exec("delete from LCTOCTB");
    Exec("update ESCRITORIO set CODIGOEMPRESA = null");
    // The table was emptied just before, so any row found afterwards would come from this run. The
    // test looks at what was written and not at the messages.
    Contrato(*p)->GerarContabilizacao(mes);
    EXPECT_EQ(Qtd("LCTOCTB"), 0);
}

TEST_F(DbKalvoContabilizacaoTest, TheExportFileHoldsOneLinePerSide)
{
    NotaDireta(1, 2, "1000.00", {{10, "1000.00"}});
    Exec("update PESSOAFINANCEIRO set INSCFEDERAL = '11222333000181' where CODIGOPESSOAFIN = 100");
    const QString arquivo = TempPath() + S("/ctb.txt");
    auto p = Processo();
    p->Param(S("pDestino")).SetAsString(S("1"));
    // The change handler is fired explicitly after the value is set; choosing the file destination
    // makes the path a required parameter.
    p->npqPowerParam().ExecutarParamChange(p->Param(S("pDestino")));
    EXPECT_TRUE(p->Param(S("pCaminhoArquivo")).Requerid());
    // The run takes its own parameter structure, so destination and path are given again here,
    // apart from the module's parameters above.
    TnParametrosContabilizacao mes = Mes("0");
    mes.Destino = 1;
    mes.CaminhoArquivo = arquivo;
    mes.GerarInscFederal = true;
    EXPECT_TRUE(Contrato(*p)->GerarContabilizacao(mes).isEmpty());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is in Windows-1252 with CRLF line ends. Skipping empty parts drops the piece after
    // the last line end, which would otherwise count as a line.
    const QStringList linhas = DeWindows1252(f.readAll()).split(S("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    // A credit leaves the second field, the debit account, empty. The text joins the description
    // of history 1 with the expanded template of table 1, and the client's federal number follows
    // because it was requested.
    EXPECT_EQ(linhas[0], S("10/03/2024;;3000;1000,00;1;Receita Serviço Honorários NF 1;11222333000181;10/03/2024NF"));
    // The debit side leaves the third field empty and carries history 2, the client's. The account
    // varies, so it is filled in from the database.
    EXPECT_TRUE(linhas[1].startsWith(S("10/03/2024;%1;;1000,00;2;").arg(ContaAna()))) << linhas[1].toStdString();
    EXPECT_EQ(Qtd("FPRLCTOCTB"), 0);
}

TEST_F(DbKalvoContabilizacaoTest, AnAccrualOfficeBillsAMonthWithItsEntriesInOneRun)
{
    Fixo(100, 10, "1000.00");
    Fixo(101, 11, "400.00");
    const TnResultadoExecucao r = Rodar();
    // Fatal, because the checks that follow need the invoices; the messages are printed to show
    // why a run did not finish.
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
        << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
    EXPECT_EQ(Qtd("SERVICONOTACTB", "NUMERONS = 1"), 2);
    EXPECT_EQ(Qtd("SERVICONOTACTB", "NUMERONS = 2"), 2);
    // Credits sort before debits, so the first row is the revenue of the second invoice.
    EXPECT_EQ(Partidas("SERVICONOTACTB", "K.NUMERONS = ?", {2}).first(), S("C 3000 400.00"));
    Balanceados();

    // The invoice form's accounting preview (Ctrl+I) shows the invoice's entries.
    int linhas = -1;
    // Replaces the modal display with a function that counts the rows of the grid and returns at
    // once. A count still at -1 would mean that no grid was shown, as distinct from an empty one.
    const TnExibirModal anterior = nSetExibirModal([&](TnComponent &obj, int, int) {
        if (auto *grade = qobject_cast<TnDMPowerParamGrid *>(&obj))
            linhas = grade->nClientDataSet().RecordCount();
        return true;
    });
    // Set before the fatal assertions below, which leave the test early. Otherwise later tests
    // would call a function that refers to a variable of this finished one.
    const auto devolver = qScopeGuard([&] { nSetExibirModal(anterior); });
    std::unique_ptr<TnDMClientDataSet> nota = CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMServicoNota"));
    nota->nClientDataSetOpen();
    // The action works on the current row, so the cursor must be on invoice 2 first.
    ASSERT_TRUE(nota->nClientDataSet()->Locate(S("CODIGOESCRIT;SERIENS;NUMERONS"), {1, S("A"), 2}));
    // Called by name, as this test does not include the class of the form. The direct connection
    // runs it before returning, so the count is ready for the next check.
    ASSERT_TRUE(QMetaObject::invokeMethod(nota.get(), "AbrirIntegracaoContabil", Qt::DirectConnection));
    EXPECT_EQ(linhas, 2);
}

TEST_F(DbKalvoContabilizacaoTest, AnInvoiceTheRunCannotAccountStopsTheWholeRun)
{
    Fixo(100, 10, "1000.00");
    Fixo(101, 11, "400.00");
    Exec("delete from SERVICOESCRITCTB where CODIGOSERVICOESCRIT = 11");
    const TnResultadoExecucao falha = Rodar();
    EXPECT_NE(falha.Status, TnStatusExecucao::Concluido);
    // The invoice of client 100 could be accounted, yet it is absent as well: within billing, one
    // invoice without entries undoes the whole run. The process run by itself merely skips such an
    // invoice.
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_EQ(Qtd("FPRLCTOCTB"), 0);
    EXPECT_EQ(Qtd("CONTARECEBER"), 0);
    // The reason may arrive in the result or in the message list, so both are searched.
    EXPECT_TRUE(QString(falha.Mensagem + Mensagens().join(S(" "))).contains(S("Não possui vinculo do serviço 11")))
        << falha.Mensagem.toStdString();

    // An office without its financial configuration accounts no invoice: the run stops too.
    Exec("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, "
         "CODIGOTABCTBFINPRAZO) values (1, 11, 1, 1)");
    // The link of service 11 is back in place, which leaves the missing configuration as the
    // single cause of this second refusal.
    Exec("delete from FPRCFGFINANCEIRO");
    Cfg("CONTABILIZA", S("1"));
    const TnResultadoExecucao semCfg = Rodar();
    EXPECT_NE(semCfg.Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_TRUE(semCfg.Mensagem.contains(S("não gerou lançamentos contábeis"))) << semCfg.Mensagem.toStdString();
}

TEST_F(DbKalvoContabilizacaoTest, TheAccountingTablesRefuseWhatTheyCannotHold)
{
    // Tries to insert one row and returns the text of the refusal, or an empty string when it was
    // accepted. Filling sits inside the try as well, since setting a field can already raise.
    const auto falha = [](const char *classe, const std::function<void(TnDMClientDataSet &)> &preencher) {
        std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(S(classe));
        dm->nClientDataSetOpen();
        dm->nClientDataSet()->Append();
        try {
            preencher(*dm);
            dm->nClientDataSet()->Post();
        } catch (const EnException &e) {
            // Discards the refused row, so that it is not left in edit when the module is
            // destroyed.
            dm->nClientDataSet()->Cancel();
            return e.Message();
        }
        return QString();
    };
    const auto tabela = [](const QVariant &codigo, qint64 conta) {
        // Captured by value: the returned function runs after the arguments of the outer one are
        // gone.
        return [codigo, conta](TnDMClientDataSet &dm) {
            dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
            dm.Campo(S("CODIGOTABCTBFIN"))->SetValue(codigo);
            dm.Campo(S("DESCRTABCTBFIN"))->SetAsString(S("Receita"));
            dm.Campo(S("CODIGOHISTCTB"))->SetAsInteger(1);
            dm.Campo(S("CONTACTB"))->SetAsInt64(conta);
        };
    };
    // Account 9000 exists but is of type 1; 123456 is not in the chart at all. Each has its own
    // message.
    EXPECT_EQ(falha("TKalvoDMTabelaCtbFin", tabela(20, 9000)), nMensagens::nCtbSTipoContaInvalida());
    EXPECT_EQ(falha("TKalvoDMTabelaCtbFin", tabela(20, 123456)), KalvoMensagens::KalvoSFaltaContaCtb());
    // The account is valid here, so the refusal comes from the code alone.
    for (int codigo : {0, 10000})
        EXPECT_EQ(falha("TKalvoDMTabelaCtbFin", tabela(codigo, 3000)), S("Código contábil inválido!")) << codigo;
    // Code 20 was refused twice above and is accepted now, which also shows that the refused rows
    // were not stored.
    EXPECT_EQ(falha("TKalvoDMTabelaCtbFin", tabela(20, 3000)), QString());
    EXPECT_EQ(Qtd("TABELACTBFIN", "CODIGOTABCTBFIN = 20"), 1);

    // The office is left out on purpose, so that the module has to propose it.
    const auto servico = [](int s) {
        return [s](TnDMClientDataSet &dm) {
            dm.Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(s);
            dm.Campo(S("CODIGOTABCTBFINVISTA"))->SetAsInteger(1);
            dm.Campo(S("CODIGOTABCTBFINPRAZO"))->SetAsInteger(1);
        };
    };
    EXPECT_EQ(falha("TKalvoDMServicoEscritCtb", servico(13)), KalvoMensagens::KalvoSServicoEscritCTBTroco());
    // The fixture already links service 11; its row must go, or this insert would repeat the key.
    Exec("delete from SERVICOESCRITCTB where CODIGOSERVICOESCRIT = 11");
    EXPECT_EQ(falha("TKalvoDMServicoEscritCtb", servico(11)), QString());
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("SERVICOESCRITCTB"), S("CODIGOESCRIT"), S("CODIGOSERVICOESCRIT = 11")).toInt(),
        1)
        << "the active office is proposed";

    // A plan account is linked when analytic; a synthetic one is refused on the account.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (7001, 1, '3', 'Receitas')");
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (7002, 2, '3.1', "
         "'Honorários')");
    const auto plano = [](int conta) {
        return [conta](TnDMClientDataSet &dm) {
            dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
            dm.Campo(S("CODIGOTABCTBFIN"))->SetAsInteger(1);
            dm.Campo(S("CODIGOCAIXAPLANO"))->SetAsInteger(conta);
        };
    };
    // Same table and office in both calls: the type of the plan account, 1 against 2, makes the
    // difference.
    EXPECT_EQ(falha("TKalvoDMTabelaCtbFinCaixaPlano", plano(7001)), KalvoMensagens::KalvoSCaixaPlanoSintetico());
    EXPECT_EQ(falha("TKalvoDMTabelaCtbFinCaixaPlano", plano(7002)), QString());
    EXPECT_EQ(Qtd("TABELACTBFINCAIXAPLANO", "CODIGOCAIXAPLANO = 7002"), 1);
}

TEST_F(DbKalvoContabilizacaoTest, AReceivableTypedByHandGetsItsEntriesInItsOwnWrite)
{
    std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMContaReceber"));
    dm->nClientDataSetOpen();
    // The document number is "9" followed by the plan account, such as 9310, which keeps the two
    // documents apart. It is read back from the field after the post, as the entries are looked up
    // by the stored value.
    const auto novo = [&](int plano) {
        dm->nClientDataSet()->Append();
        dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("9%1").arg(plano));
        dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
        dm->Campo(S("DATAEMISSAOCR"))->SetAsDate(D(5, 3));
        dm->Campo(S("DATAVCTOCR"))->SetAsDate(D(15, 3));
        dm->Campo(S("VALORCR"))->SetAsDecimal(Dec("250.00"));
        dm->Campo(S("CODIGOCAIXAPLANO"))->SetAsInteger(plano);
        dm->nClientDataSet()->Post();
        return dm->Campo(S("NUMERODCTOCR"))->AsString();
    };
    // Plan account 310 leads to table 5 and so to a credit on 3100; the debit goes to the client.
    // No accounting run is started here: the post itself brings the entries.
    const QString doc = novo(310);
    EXPECT_EQ(Partidas("CONTARECEBERCTB", "K.NUMERODCTOCR = ?", {doc}),
              (QStringList{S("C 3100 250.00"), S("D %1 250.00").arg(ContaAna())}));
    Balanceados();

    // The entries as the receivable's button shows them.
    std::unique_ptr<TnDMPowerParam> ctb = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDMFPRLCTOCTB"));
    ctb->Param(S("pCodigoEscrit")).SetAsInteger(1);
    ctb->Param(S("pNumeroDcto")).SetAsString(doc);
    // The parameters must be set first, since they choose the document to load. The cast is to a
    // reference, so a module without this interface would raise instead of giving null.
    dynamic_cast<IKalvoLancamentoContabil &>(*ctb).CarregarContabilizacao();
    TnClientDataSet &grade = qobject_cast<TnDMPowerParamGrid *>(ctb.get())->nClientDataSet();
    ASSERT_EQ(grade.RecordCount(), 2);
    grade.First();
    // Either side may come first; both are worth 250.00.
    EXPECT_EQ(grade.FieldByName(S("VALORLCTOCTB"))->AsDecimal(), Decimal::Parse(S("250.00")));
    ASSERT_EQ(ctb->GradesDeclaradas().size(), 1u);
    // Compares addresses: the declared grid must show the very data set that was loaded, not a
    // copy.
    EXPECT_EQ(ctb->GradesDeclaradas()[0].DataSet, &grade);

    // A plan account without an accounting table: the receivable is refused and stays pending.
    const int antes = Qtd("CONTARECEBER");
    // Plan account 399 has no link to a table, so the entries cannot be made and the post raises.
    EXPECT_THROW(novo(399), EnException);
    EXPECT_EQ(Qtd("CONTARECEBER"), antes);
    // Nothing reached the database, but the typed row is kept as one pending change, so the user's
    // data is not lost.
    EXPECT_EQ(dm->nClientDataSet()->ChangeCount(), 1);
    // Clears that pending row before the module goes away.
    dm->nClientDataSet()->CancelUpdates();
}

} // namespace
