// System 79 (Equiplano): the provider's own lot file from the front end and the command line, its root prefixed,
// the elements in the layout's order, the service code split, the totals and the retention rates.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// Supplies the office setup for system 79 on top of the shared lot-file fixture. The tests then
// change single columns by SQL before generating, so the expected values below depend on both the
// seeded rows and those updates.
class DbKalvoNfseEquiplanoTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function. Without
        // this check the lines below would go on against a database that may not have been opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(79);
        Exec("update MUNICIPIO set CODIGORAIS = 4108403 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    }
};
} // namespace

TEST_F(DbKalvoNfseEquiplanoTest, TheLotFileHasThePrefixedRootAndTheLayoutsElements)
{
    // The PIS amount of 6.50 enters the net value, while the two rates are there for their
    // formatting. They apply to invoice 1, whose values are checked through rps[0].
    Exec("update SERVICONOTA set VALORPIS = 6.50, ALIQCOFINS = 50, ALIQPIS = 3 where NUMERONS = 1");
    // With no where clause every item gets the code, which must be split at the dot into 1 and 05.
    Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '1.05'");
    const QString msgs = Gerar();
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString() << Arquivos().join(u' ').toStdString();
    // Checked on the raw bytes, because a parsed tree would not show the declaration or which
    // prefix the text really uses.
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><es:enviarLoteRpsEnvio "))
        << arquivo.left(120).toStdString();
    EXPECT_TRUE(arquivo.contains("xmlns:es=\"http://www.equiplano.com.br/esnfs\""));
    EXPECT_TRUE(QString::fromUtf8(arquivo).contains(S("<nmTomador>Jose da Silva</nmTomador>")))
        << arquivo.toStdString();

    const auto doc = TnXMLDocument::Carregar(arquivo);
    const TnXmlNode lote = doc->Raiz().PrimeiroFilho();
    // The root is in the provider's namespace, but its child must be in none. A default xmlns on
    // the root instead of the es prefix would pull the child in and fail here.
    EXPECT_EQ(lote.NamespaceURI(), QString());
    // Comparing the whole list of names checks order, missing elements and extra ones at once.
    EXPECT_EQ(Nomes(lote.Filhos()),
              (QStringList{S("nrLote"), S("qtRps"), S("nrVersaoXml"), S("prestador"), S("listaRps")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote, S("nrLote")), S("7"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote, S("qtRps")), S("2"));
    // idEntidade is not among the five children listed above, so the lookup also searches deeper
    // levels.
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote, S("idEntidade")), S("35"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote, S("nrInscricaoMunicipal")), S("123456"));
    const QList<TnXmlNode> rps = lote.PrimeiroFilho(S("listaRps")).Filhos();
    // Fatal on purpose: rps[0] and rps[1] are indexed below.
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(
        Nomes(rps[0].Filhos()),
        (QStringList{S("nrRps"), S("nrEmissorRps"), S("dtEmissaoRps"), S("stRps"), S("tpTributacao"), S("isIssRetido"),
                     S("tomador"), S("listaServicos"), S("vlTotalRps"), S("vlLiquidoRps"), S("retencoes")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("nrServicoItem")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("nrServicoSubItem")), S("05"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("isIssRetido")), S("1"));
    // 1500.00 less PIS 6.50 and the withheld ISS 37.50.
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("vlLiquidoRps")), S("1456.00"));
    // The expected texts fit the stored rate divided by 100 and kept to one decimal: 50 gives 0.5,
    // while 3 gives 0.03, which comes out as 0.0 on the next line.
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("vlAliquotaCofins")), S("00000.5"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("vlAliquotaPis")), S("00000.0"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("vlAliquota")), S("2.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("isIssRetido")), S("2"));
}

TEST_F(DbKalvoNfseEquiplanoTest, ServiceCodesWithoutTwoPartsAndTheCommandLine)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    // Codes that do not have exactly two parts, one without a dot and one with three parts, must
    // both come out as item 1 and subitem 1.
    for (const char *codigo : {"105", "1.05.01"}) {
        SCOPED_TRACE(codigo);
        // Both passes write the same file name. Removing it first keeps the second pass from
        // reading the first one's result if the run writes nothing.
        QFile::remove(FPasta.path() + S("/Lote_RPS_7.xml"));
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = ?", {S(codigo)});
        const TnSaidaLinhaComando r = GerarLinhaComando();
        EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
        const auto doc = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
        EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("nrServicoItem")), S("1"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("nrServicoSubItem")), S("1"));
    }
}
