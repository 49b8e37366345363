// The financial module's accounting from the command line: "Gerar Dados Contábeis no Financeiro" over billing
// receipts never booked as transactions, and the export and integration of "Gerar Contabilização" after it.
#include "financial/ledger/tests/LinhaComandoFinanceiro.h"
#include "financial/ledger/tests/ModulosFinanceiro.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/users/Users.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Runs the accounting processes through the binary's own command line against a fresh SQLite file
// and judges them by exit code, by the last message line and by the rows or file they leave. The
// fixture seeds one office with its accounts, cash account and customer; each test adds its
// documents and then calls Regenerar, which makes entries inside the financial module, or
// Exportar, which writes a file or feeds the accounting module. Both go through Rodar, while the
// counts are read over FCon, the test's own connection to the same file. Order matters inside a
// test, because later runs are expected to find what earlier ones wrote.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The seed rows are tied by number: office 1, customer 100 and cash account 4 are named again by
// the documents the tests insert, so changing one here means changing it there as well.
class LinhaComandoContabilizacaoFpr : public LinhaComandoFinanceiroTeste
{
  protected:
    void SetUp() override
    {
        // A failed ASSERT in the base leaves only the base's SetUp, not this one. Without the
        // check that follows, the inserts would run on a connection that was never opened.
        LinhaComandoFinanceiroTeste::SetUp();
        if (HasFatalFailure())
            return;
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
        Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
        // The bracketed names are placeholders kept as plain text in the configuration. The tests
        // depend on [OBSERV], in the complement of the cash row below, to bring an invoice's
        // observation into the exported line.
        Exec("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA, CODIGOHISTCTBCLIENTERECEB, "
             "COMPLHISTCTBCLIENTERECEB) values (1, '1', 0, 'Recebimento [NUMNOT] ')");
        Exec("insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, "
             "CONTACTB) values (1, 1, 'Receita', 0, 'NF [NUMNOT] ', 3000), (1, 2, 'Caixa', 0, 'Caixa [OBSERV] ', "
             "4000)");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (4, 'Caixa')");
        // Cash account 4 leads to row 2 of TABELACTBFIN on the debit and on the credit side alike,
        // so its movements land on account 4000 whichever way they go.
        Exec("insert into TABELACTBFINCAIXACONTA (CODIGOESCRIT, CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, "
             "CODIGOTABCTBFINCRED) values (1, 4, 2, 2)");
        Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, 1000, "
             "1, '1.1', 'Clientes')");
        Exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, 1000)");
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (500, 'Ana', 0)");
        // Person 100 is the customer the documents name; its CODIGOPESSOA links it to person 500,
        // inserted just above.
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, CODIGOPESSOA) values (100, 'Ana', "
             "1, 500)");
    }
    // Counts over the test's own connection, so it sees what a run left in the database and not
    // what the run reported. A null `cond` becomes an empty condition and counts the whole table.
    int Contar(const char *tabela, const char *cond = nullptr)
    {
        return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), cond ? S(cond) : QString(), {}, &FCon);
    }
    // This overload hides the base's Rodar, which is why the call below is qualified: an
    // unqualified one would find only this function, and a QStringList does not convert to its
    // initializer list.
    TnSaidaLinhaComando Rodar(const char *classe, std::initializer_list<const char *> params)
    {
        QStringList textos;
        for (const char *x : params)
            textos << S(x);
        return LinhaComandoFinanceiroTeste::Rodar(classe, textos);
    }
    TnSaidaLinhaComando Regenerar(const char *gerar, const char *deletar)
    {
        // The byte arrays are named because the list passed on holds bare pointers into them; they
        // must live until Rodar has turned each into a QString. The period is fixed to March 2024,
        // so a document dated outside it would not be picked up by these tests.
        const QByteArray g = QByteArray("pGerar=") + gerar, d = QByteArray("pDeletar=") + deletar;
        return Rodar("TnFprDPGerarIntegracaoContabil", {"pCodigoEscrit=1", "pDataInicial=2024-03-01",
                                                        "pDataFinal=2024-03-31", g.constData(), d.constData()});
    }
    // "Gerar Contabilização" into a file (empty `arquivo`: into the accounting module).
    TnSaidaLinhaComando Exportar(const char *gerar, const QString &arquivo, const char *fim = "2024-03-31")
    {
        const QByteArray g = QByteArray("pGerar=") + gerar, f = QByteArray("pDataFinal=") + fim;
        // Encoded as UTF-8 because Rodar decodes each parameter as UTF-8; a temporary directory
        // with accents in its path survives the round trip.
        const QByteArray a = "pArquivoDestino=" + arquivo.toUtf8();
        // The destination also decides which parameters are sent: the file form passes
        // pArquivoDestino and pGerarInscFederal, the other form neither of them.
        if (arquivo.isEmpty())
            return Rodar("TnFprDPGerarContabilizacao",
                         {"pCodigoEscrit=1", "pDataInicial=2024-03-01", f.constData(), "pTipoCtb=2", g.constData()});
        return Rodar("TnFprDPGerarContabilizacao", {"pCodigoEscrit=1", "pDataInicial=2024-03-01", f.constData(),
                                                    "pTipoCtb=1", a.constData(), "pGerarInscFederal=0", g.constData()});
    }
    // The run's last message line, the tally: "kind\tlevel\ttext".
    static QString UltimaLinha(const TnSaidaLinhaComando &r)
    {
        // Empty parts are skipped because the output's closing newline would otherwise give an
        // empty last element. Only standard output is read, so a tally sent to the error stream
        // would not be found.
        const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
        return linhas.isEmpty() ? QString() : linhas.last();
    }
    static QStringList Linhas(const QString &arquivo)
    {
        // A file that cannot be opened gives one marker line and not an empty list, so a failed
        // size check shows the cause in its message.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {S("<sem arquivo>")};
        // Splits on the full CR LF pair only. A lone LF inside a field stays in its line and is
        // not noticed here, which is why the line break test counts the raw bytes as well.
        return QString::fromLatin1(f.readAll()).split(S("\r\n"), Qt::SkipEmptyParts);
    }
    // A payment of 150 from the cash account (10) to the supplier account (20), accounted by the rules of table 1.
    void Pagamento()
    {
        // The two rules share the VALOR amount and have opposite signs in NATUREZAREGRA, so one
        // payment yields two entries, on 2100 and on 1100. That is where the expected count of 2
        // in the tests comes from.
        Exec("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Pagamentos', 52)");
        Exec("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
             "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 2100, 0, 'Pgto [HistFin]', 'VALOR'), "
             "(1, 2, 0, -1, 1100, 0, 'Pgto [HistFin]', 'VALOR')");
        // This row is what makes account 20 accountable. Account 21, used by the refusal test, has
        // none.
        Exec("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (20, 1, 1)");
        Pagar(1, 20, 150, QDate(2024, 3, 5));
    }
    // Transaction `acerto`: a payment of `valor` to `conta`, on `data`.
    void Pagar(int acerto, int conta, int valor, const QDate &data)
    {
        Exec("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
             "VALORACERTO, ORIGEMDADO) values (1, ?, ?, 1, 2, ?, 2)",
             {acerto, data, valor});
        // The cash movement takes the transaction's own number, so transaction 2 owns movement 2
        // and the FPRACERTOCX row below can bind them with `acerto` given twice.
        Exec("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
             "HISTORICOCAIXA, VALORCAIXA) values (1, ?, ?, 1, ?, 1, 'NF 12', ?)",
             {acerto, data, conta, valor});
        Exec("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
             "ORIGEMCAIXA) values (1, ?, ?, ?, 1, ?, 1)",
             {acerto, acerto, conta, valor});
    }
};

TEST_F(LinhaComandoContabilizacaoFpr, AReceiptNeverBookedAsATransactionIsAccountedOnceAndReplaced)
{
    // One document of 300 is settled by two receipts of 150, dated 10 + seq, that is 11 and 12
    // March, both inside the period Regenerar asks for.
    Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
         "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'D1', 100, ?, ?, 300, 1, 1, ?, 2)",
         {QDate(2024, 3, 1), QDate(2024, 3, 20), QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    // Two receipts of the one document; neither has a transaction (no FPRACERTOCXFINCR row).
    for (int seq : {1, 2})
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
             "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO, CODIGOCAIXACONTA) values (1, 'D1', ?, ?, 150, 0, "
             "0, 0, 0, 'parcela', 4)",
             {seq, QDate(2024, 3, 10 + seq)});
    // Later runs find both receipts accounted: nothing new, and nothing failed.
    for (const char *ultima :
         {"5\t0\tConcluído: 2 gravados.", "5\t0\tConcluído: nenhum documento novo; 2 já gravado(s) anteriormente.",
          "5\t0\tConcluído: nenhum documento novo; 2 já gravado(s) anteriormente."}) {
        const TnSaidaLinhaComando r = Regenerar("2", "0");
        ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(UltimaLinha(r), S(ultima)) << r.out.toStdString();
        // Two receipts with a debit and a credit entry each make 4, and the count must not move in
        // the second and third rounds.
        EXPECT_EQ(Contar("FPRLCTOCTB"), 4);
    }
    EXPECT_EQ(Contar("CONTARECEBIDACTB"), 4);
    // Each receipt is a document of its own, balanced.
    Nutildb::TnSQLResult t = Nutildb::AbrirSQL(
        S("select K.SEQCR, sum(case when L.CONTACTBDEB is not null then L.VALORLCTOCTB else 0 end), sum(case when "
          "L.CONTACTBCRED is not null then L.VALORLCTOCTB else 0 end) from CONTARECEBIDACTB K join FPRLCTOCTB L on "
          "L.CODIGOESCRIT = K.CODIGOESCRIT and L.FPRCHAVELCTOCTB = K.FPRCHAVELCTOCTB group by K.SEQCR order by "
          "K.SEQCR"),
        {}, &FCon);
    QStringList totais;
    // Sums are compared per receipt and not in total, since an excess in one receipt could hide a
    // shortage in the other.
    for (t->First(); !t->Eof(); t->Next())
        totais << S("%1: %2 %3")
                      .arg(t->Fields(0)->AsInteger())
                      .arg(t->Fields(1)->AsDecimal().ToString(2), t->Fields(2)->AsDecimal().ToString(2));
    EXPECT_EQ(totais, (QStringList{S("1: 150.00 150.00"), S("2: 150.00 150.00")}));

    // Replacing removes what the earlier run made and makes it again.
    Exec("update FPRLCTOCTB set COMPLHISTCTB = 'anterior'");
    // Every entry was just marked 'anterior'. A count alone could not tell replaced entries from
    // kept ones, as both give 4; the mark has to be gone afterwards.
    const TnSaidaLinhaComando r = Regenerar("2", "1");
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(UltimaLinha(r), S("5\t0\tConcluído: 2 gravados.")) << r.out.toStdString();
    EXPECT_EQ(Contar("FPRLCTOCTB"), 4);
    EXPECT_EQ(Contar("FPRLCTOCTB", "COMPLHISTCTB = 'anterior'"), 0);
    EXPECT_EQ(Contar("CONTARECEBIDACTB"), 4);
    // No link row may point to an entry the replacement deleted: the links must be rebuilt along
    // with the entries.
    EXPECT_EQ(Contar("CONTARECEBIDACTB", "FPRCHAVELCTOCTB not in (select FPRCHAVELCTOCTB from FPRLCTOCTB)"), 0);

    // A third receipt: only it is accounted; the two the billing route passes over count as written before.
    Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
         "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO, CODIGOCAIXACONTA) values (1, 'D1', 3, ?, 150, 0, 0, 0, "
         "0, 'parcela', 4)",
         {QDate(2024, 3, 14)});
    const TnSaidaLinhaComando mais = Regenerar("2", "0");
    ASSERT_EQ(mais.rc, 0) << mais.out.toStdString() << mais.err.toStdString();
    // The first figure is the total, with the earlier ones included: 3 = 1 new + 2 already there.
    // The tables grow by the new receipt's pair only, from 4 to 6.
    EXPECT_EQ(UltimaLinha(mais), S("5\t0\tConcluído: 3 gravados (2 já gravado(s) anteriormente)."))
        << mais.out.toStdString();
    EXPECT_EQ(Contar("FPRLCTOCTB"), 6);
    EXPECT_EQ(Contar("CONTARECEBIDACTB"), 6);
}

TEST_F(LinhaComandoContabilizacaoFpr, ALineBreakInAnInvoiceObservationStaysOnItsExportLine)
{
    Exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF, "
         "PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) values (10, 'Honorários', 0, 1, '0', '0', '0', "
         "'0', '0', '0', '0', 1)");
    Exec("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO) "
         "values (1, 10, 1, 1)");
    // The observation holds a CR LF, a tab and a lone LF, so each kind of break is tried in one
    // text.
    Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
         "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORLIQUIDO, "
         "CODIGOCAIXACONTA, OBSERVNOTA) values (1, 'A', 7, 100, ?, ?, 1, '0', '0', 1, ?, 1, 300, 4, ?)",
         {QDate(2024, 3, 8), QDate(2024, 3, 8), QDateTime(QDate(2024, 3, 8), QTime(8, 0)),
          S("primeira linha\r\nsegunda\tlinha\nterceira")});
    Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
         "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 7, 1, 10, 1, 300, 300)");
    const QString arquivo = FDir.path() + S("/ctb.txt");
    const TnSaidaLinhaComando r = Exportar("5", arquivo);
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Two export lines end in two LF and two CR. A break carried over from the observation would
    // raise one of these counts even where the split into lines looks right.
    EXPECT_EQ(bytes.count('\n'), 2) << bytes.toStdString();
    EXPECT_EQ(bytes.count('\r'), 2);
    EXPECT_FALSE(bytes.contains('\t'));
    const QStringList linhas = Linhas(arquivo);
    ASSERT_EQ(linhas.size(), 2);
    // The cash entry, account 4000, is the one whose complement carries the observation. CR LF
    // must become a single space, not two. value(0) gives an empty string when no line matches, so
    // the check fails without an out-of-range access.
    EXPECT_TRUE(linhas.filter(S(";4000;;300,00;")).value(0).contains(S("primeira linha segunda linha terceira")))
        << linhas.join(S("|")).toStdString();
    // Six separators mean seven fields on every line.
    for (const QString &l : linhas)
        EXPECT_EQ(l.count(u';'), 6) << l.toStdString();
}

TEST_F(LinhaComandoContabilizacaoFpr, AccountedTransactionsAreExportedAndIntegratedAndAnEmptyExportWritesNoFile)
{
    Pagamento();
    // The entries are made first, so that the checks after the export can show it neither added to
    // them nor removed them.
    ASSERT_EQ(Regenerar("3", "0").rc, 0);
    ASSERT_EQ(Contar("FPRACERTOCTB"), 2);

    const QString arquivo = FDir.path() + S("/ctb.txt");
    TnSaidaLinhaComando r = Exportar("3", arquivo);
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("Transações contabilizadas: 1"))) << r.out.toStdString();
    EXPECT_EQ(Linhas(arquivo).size(), 2) << Linhas(arquivo).join(S("|")).toStdString();
    EXPECT_EQ(Contar("FPRLCTOCTB"), 2) << "an export leaves the financial module's entries alone";
    EXPECT_EQ(Contar("FPRACERTOCTB"), 2);

    // Into the accounting module too, once per run asked.
    r = Exportar("3", QString());
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Contar("LCTOCTB", "CODIGOORIGLCTOCTB = 'FP'"), 2);

    // Nothing in the period: no file, an error line, exit 1.
    const QString vazio = FDir.path() + S("/vazio.txt");
    // This test has a payment but no receipt, so asking for kind 2, the one the receipt test uses,
    // finds nothing in the same period.
    r = Exportar("2", vazio);
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(UltimaLinha(r), S("0\t0\tNada foi gravado.")) << r.out.toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Nenhum lançamento contábil a exportar no período")))
        << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(vazio));
    // The wildcard also catches names that merely begin with the target's, such as a partial file
    // with a suffix added.
    EXPECT_TRUE(QDir(FDir.path()).entryList({S("vazio.txt*")}).isEmpty()) << "no piece of a route is left behind";
}

// A transaction whose account has no accounting table gets no entry: it is listed on an error line, the other
// transaction is accounted, and every road ends with 3.
TEST_F(LinhaComandoContabilizacaoFpr, ATransactionThatCannotBeAccountedIsRefusedBesideTheOther)
{
    Pagamento();
    // Account 21 has no FPRCONTATABELACTB row, so no rule can be found for this payment of 80.
    Pagar(2, 21, 80, QDate(2024, 3, 6));
    const QString arquivo = FDir.path() + S("/ctb.txt");
    const struct {
        const char *estrada;
        std::function<TnSaidaLinhaComando()> rodar;
        const char *ultima;
    } casos[] = {
        {"financial data", [&] { return Regenerar("3", "0"); }, "1\t0\tConcluído: 1 gravado, 1 recusado."},
        // The accounted one is there already; the other is refused again.
        {"financial data again", [&] { return Regenerar("3", "0"); },
         "1\t0\tConcluído: 1 gravado, 1 recusado (1 já gravado(s) anteriormente)."},
        {"export", [&] { return Exportar("3", arquivo); }, "1\t0\tConcluído: 1 gravado, 1 recusado."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estrada);
        // The cases run in table order on one database: the second expects the entry the first one
        // made, so they cannot be reordered or run alone.
        const TnSaidaLinhaComando r = c.rodar();
        EXPECT_EQ(r.rc, 3) << r.out.toStdString() << r.err.toStdString();
        // An error line, at the depth its road gives it.
        EXPECT_EQ(
            r.out.split(u'\n').filter(QRegularExpression(S("^0\t\\d\tTransação 2 não foi contabilizada:$"))).size(), 1)
            << r.out.toStdString();
        EXPECT_EQ(UltimaLinha(r), S(c.ultima)) << r.out.toStdString();
    }
    // Still 2 after three runs: the repeated run and the export added nothing for transaction 1,
    // and transaction 2 never got a row.
    EXPECT_EQ(Contar("FPRACERTOCTB"), 2) << "the accounted transaction's two entries, once";
    EXPECT_EQ(Linhas(arquivo).size(), 2);
}

} // namespace
