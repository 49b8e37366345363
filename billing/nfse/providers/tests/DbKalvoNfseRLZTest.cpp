// System 134 against the loopback service: each invoice goes alone, in its own lot, as the unsigned "nota"
// document in CDATA of gravaNotaXML; the NFS-e number of the answer is stored at once on that invoice; refusals,
// faults and broken answers store nothing. Also from the command line.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "billing/nfse/providers/tests/DbNfseRlzApoio.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QDir>

using namespace KalvoProvedoresTeste;
using namespace RlzTeste;

namespace
{
class DbKalvoNfseRLZTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseRLZTest() : DbNfseProvedoresBase(134, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The key is a recognisable text because the tests search for it afterwards, in the lot
        // file, the logs and the request.
        Sistema(134, S("Chave=RLZ-K-77\r\nUrl=%1").arg(FServidor->Url(S("/rlz"))));
        // '0' here is what makes the "optante" element of the note come out as "Não".
        Exec("update CFGESCRITORIO set OPTANTESIMPLESNACIONAL = '0'");
    }
    // The "nota" a call carried.
    QString Nota(int requisicao) const { return Parametro(requisicao, "params"); }
};
} // namespace

TEST_F(DbKalvoNfseRLZTest, EachInvoiceIsIssuedAloneAndItsNumberStored)
{
    // The start of the customer's name in the body selects the answer: "Padaria" is invoice 1 and
    // gets R-1, "Jos" is invoice 2 and gets R-2. Swapped or merged invoices would store the wrong
    // numbers.
    ResponderAcao(S(kAcao), Resposta(S("<retorno><numero>R-1</numero></retorno>")), "<nome>Padaria");
    ResponderAcao(S(kAcao), Resposta(S("<retorno><numero>R-2</numero></retorno>")), "<nome>Jos");
    const QString msgs = Gerar();
    EXPECT_EQ(msgs.count(S("O sistema da prefeitura gerou 1 Nfs-e a partir do lote RPS enviado")), 2)
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("R-1"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("R-2"));
    // The number arrives in the answer to the sending, so no protocol is recorded for a
    // consultation.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    ASSERT_EQ(reqs.size(), 2);
    // The CDATA must open directly with the XML declaration; text before it would make the inner
    // document malformed.
    EXPECT_TRUE(reqs[0].Corpo.contains("<params xsi:type=\"xsd:string\"><![CDATA[<?xml version=\"1.0\" "
                                       "encoding=\"UTF-8\"?><nota>"))
        << reqs[0].Corpo.toStdString();
    EXPECT_TRUE(reqs[0].Corpo.contains("<urn:gravaNotaXML soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/"
                                       "encoding/\">"));
    EXPECT_FALSE(reqs[0].Corpo.contains("Signature"));

    // The document of each lot, element by element in the service's order.
    const QStringList ordem = {"cpfcnpj", "inscricao", "chave",      "cep",      "data",     "modelo", "serie",
                               "fatura",  "orcamento", "vencimento", "tipo",     "pis",      "csll",   "cofins",
                               "irff",    "situacao",  "optante",    "aliquota", "servicos", "tomador"};
    // Lot 7 is the first of the run and holds invoice 1 alone; invoice 2 goes in the next lot.
    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    // The office's key goes only into the document sent: neither the lot file nor the exchange log keeps it.
    QString semChave = Nota(0);
    // Emptying the key in the document sent should give exactly the lot file, which writes the
    // element as "<chave/>". The comparison below replaces the file's declaration by a fixed one,
    // so that the declaration's form does not count.
    semChave.replace(S("<chave>RLZ-K-77</chave>"), S("<chave/>"));
    EXPECT_EQ(semChave, nXml::RemoverDeclaracao(lote).prepend(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList(QDir::Files))
        EXPECT_FALSE(Ler(f.filePath()).contains("RLZ-K-77")) << f.fileName().toStdString();
    const auto doc = TnXMLDocument::CarregarTexto(lote);
    QStringList nomes;
    // Takes the direct children alone, so the fields inside "servicos" and "tomador" are left out
    // of the list. Comparing whole lists then catches a missing, extra or misplaced element.
    for (const TnXmlNode &n : doc->Raiz().Filhos())
        nomes << n.LocalName();
    EXPECT_EQ(nomes, ordem);
    const TnXmlNode nota = doc->Raiz();
    const auto valor = [&](const char *nome) { return nota.PrimeiroFilho(S(nome)).Texto(); };
    // An empty text alone would not tell a blank element from an absent one, so the node is also
    // checked not to be null. The service's order needs the element even when it has no value.
    EXPECT_TRUE(valor("chave").isEmpty() && !nota.PrimeiroFilho(S("chave")).IsNull());
    EXPECT_EQ(valor("modelo"), S("Eletrônica"));
    EXPECT_EQ(valor("serie"), S("A"));
    // The due date repeats the issue date.
    EXPECT_EQ(valor("vencimento"), valor("data"));
    EXPECT_EQ(valor("data").size(), 10);
    EXPECT_EQ(valor("optante"), S("Não"));
    // Rates are written with four decimals and amounts with two: 2.5 becomes "2.5000", while a
    // zero PIS is "0.00".
    EXPECT_EQ(valor("aliquota"), S("2.5000"));
    EXPECT_EQ(valor("pis"), S("0.00"));
    EXPECT_TRUE(valor("fatura").isEmpty() && !nota.PrimeiroFilho(S("fatura")).IsNull());
    const QList<TnXmlNode> servicos = nota.PrimeiroFilho(S("servicos")).Filhos(S("servico"));
    ASSERT_EQ(servicos.size(), 1);
    EXPECT_EQ(servicos[0].PrimeiroFilho(S("quantidade")).Texto(), S("1.0"));
    EXPECT_EQ(servicos[0].PrimeiroFilho(S("valor")).Texto(), S("1500.00"));
    EXPECT_EQ(servicos[0].PrimeiroFilho(S("codigoservico")).Texto(), S("105"));
    EXPECT_EQ(servicos[0].PrimeiroFilho(S("inss")).Texto(), S("0.0000"));
    const TnXmlNode tomador = nota.PrimeiroFilho(S("tomador"));
    EXPECT_EQ(tomador.PrimeiroFilho(S("cep")).Texto(), S("01310100"));
    // Read through the parser, so the "&" that travels escaped in the document is back as a plain
    // character here.
    EXPECT_EQ(tomador.PrimeiroFilho(S("nome")).Texto(), S("Padaria Pao & Cia"));
    // The count together with the last name shows that nothing was added after the telephone and
    // nothing dropped before it.
    EXPECT_EQ(tomador.Filhos().size(), 15);
    EXPECT_EQ(tomador.Filhos().last().LocalName(), S("fone"));
    // The second lot holds only the second invoice.
    EXPECT_TRUE(Nota(1).contains(S("<nome>Jose da Silva</nome>"))) << Nota(1).toStdString();
}

TEST_F(DbKalvoNfseRLZTest, RefusalsFaultsAndBrokenAnswersStoreNothing)
{
    // Answers that are well formed but carry no number. Without a message from the service the
    // user gets "Erro desconhecido".
    struct Caso {
        const char *nome;
        QString retorno;
        const char *esperado;
    } recusas[] = {
        {"recusa", S("<retorno><numero/><mensagem>Inscrição municipal não cadastrada</mensagem></retorno>"),
         "Inscrição municipal não cadastrada"},
        {"sem mensagem", S("<retorno><numero></numero></retorno>"), "Erro desconhecido"},
    };
    for (const Caso &c : recusas) {
        ResponderAcao(S(kAcao), Resposta(c.retorno));
        const QString msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << c.nome << "\n" << msgs.toStdString();
        // The general heading must come along with the specific reason, whichever of the two cases
        // it is.
        EXPECT_TRUE(msgs.contains(S("O sistema da prefeitura retornou alguns erros"))) << c.nome;
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << c.nome;
    }
    Exec("update CFGESCRITORIO set NUMEROLOTE = 6"); // the refused lots' numbers stay used
    QList<TnFalha> falhas = Falhas();
    // The broken answer is made from an empty one by putting plain text in "return". The
    // replacement depends on the helper writing "<return></return>" exactly; in another form
    // nothing would be replaced and the case would test an empty answer instead.
    falhas.append({"return sem XML", Resposta(S("")).replace("<return></return>", "<return>fora do ar</return>"), 200,
                   0, "não traz o resultado da nota"});
    for (const TnFalha &f : falhas) {
        Falhar(S(kAcao), f);
        const QString msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("gerou"))) << f.nome;
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
        // Unlike the refusals above, a failure leaves the office's lot number as it was: it is
        // still 6 after every case, so each round starts from the same state.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6) << f.nome;
    }
    // Without the office's key no lot is written.
    Exec("update CFGNFSE set CONFIGURACOES = ?", {S("Url=%1").arg(FServidor->Url(S("/rlz")))});
    // The earlier cases have already sent requests, so the check compares the count before and
    // after instead of expecting an empty log.
    const int antes = int(Requisicoes().size());
    const QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("Chave"))) << msgs.toStdString();
    EXPECT_EQ(Requisicoes().size(), antes);
}

TEST_F(DbKalvoNfseRLZTest, TheCommandLineIssuesTheInvoice)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run on a copy of the test's SQLite file";
    // The loopback service stays in the test's process; the command line reaches it through the
    // address saved in the copied database.
    ResponderAcao(S(kAcao), Resposta(S("<retorno><numero>R-9</numero></retorno>")));
    FProcesso.reset();
    const QString banco = TempPath() + S("/cli.sqlite");
    // "vacuum into" writes a complete copy of the open database to a new file, with the
    // configuration and invoices of SetUp. SQLite refuses a target that already has content, so
    // the name must be unused.
    Exec("vacuum into ?", {banco});
    Con().Close();
    // The user, module and parameters replace what the interface would supply; the first and last
    // number are both 1, so a single invoice is issued.
    const TnSaidaLinhaComando g =
        nRodarLinhaComando(banco,
                           {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarArqRPSBase"), S("--param"),
                            S("pCodigoEscrit=1"), S("--param"), S("pSerieNF=A"), S("--param"), S("pNumNotaInicio=1"),
                            S("--param"), S("pNumNotaFinal=1"), S("--param"), S("pPath=") + FPasta.path()},
                           "senha-de-teste");
    EXPECT_EQ(g.rc, 0) << g.out.toStdString() << g.err.toStdString();
    EXPECT_TRUE(g.out.contains(S("O sistema da prefeitura gerou 1 Nfs-e"))) << g.out.toStdString();
    // Undoes the Close above: the connection, the user and the loaded modules are put back in this
    // process after the command has run.
    Con().Open(TestParams());
    Con().SetUsuario(FAdmin, S("admin"));
    EXPECT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    // The request of the other process appears in this server's log, and exactly one proves that
    // the invoice was sent once.
    EXPECT_EQ(Requisicoes().size(), 1);
}
