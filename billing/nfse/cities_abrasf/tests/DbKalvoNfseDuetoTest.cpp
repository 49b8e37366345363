// System 8 (Dueto): the ABRASF 1.0 lot file the office hands to the provider's portal, from the front end and the
// command line; no namespace anywhere and the taker's first e-mail address.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// Checks the RPS lot file of system 8 as written to disk, with no exchange with a city in these
// tests. The fixture runs the shared set-up and then prepares system 8. Each test adjusts the
// database rows, generates the lot through the front end or the command line, and reads the result
// from the output folder. The early return matters because a fatal failure or skip in the base
// set-up does not stop this one by itself.
class DbKalvoNfseDuetoTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(8);
    }
};
} // namespace

TEST_F(DbKalvoNfseDuetoTest, TheLotFileHasNoNamespaceAndTheFirstEmailOfTheTaker)
{
    // 90 letters plus the 10 characters of "@cidade.br" make 100, so the 80 expected in the file
    // are all "x" and the domain is cut off.
    const QString longo = QString(90, u'x') + S("@cidade.br");
    Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
         "(100, 1, 7, 'contas@padaria.com.br'), (100, 2, 7, 'dono@padaria.com.br'), (101, 1, 7, ?)",
         {longo});
    const QString msgs = Gerar();
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString() << Arquivos().join(u' ').toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    EXPECT_EQ(lote->Raiz().LocalName(), S("EnviarLoteRpsEnvio"));
    EXPECT_FALSE(QString::fromUtf8(arquivo).contains(S("xmlns"))) << arquivo.toStdString();
    EXPECT_EQ(nXml::PegarNodePorNome(lote->Raiz(), S("LoteRps")).Atributo(S("id")), S("lote1"));
    const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps"));
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("Email")), S("contas@padaria.com.br"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("Email")), longo.left(80));

    // Given the ABRASF 1.0 namespace back, the file is what the official schema describes.
    QByteArray comNs = arquivo;
    // The schema is bound to a namespace the file lacks, so a copy gets it on the root. The match
    // is on the bare start tag: with an attribute there, nothing would be replaced.
    comNs.replace("<EnviarLoteRpsEnvio>",
                  "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">");
    const QString v = ValidarEsquema(comNs, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(v.contains(S("validates"))) << v.toStdString();
}

TEST_F(DbKalvoNfseDuetoTest, TheCommandLineWritesTheLotAndARangeWithoutItemsWritesNone)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const TnSaidaLinhaComando r = GerarLinhaComando();
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Lote_RPS_7.xml"))) << QString(r.out + r.err).toStdString();

    // The file left by the command line has to go first, or the empty folder expected below would
    // say nothing about the second run.
    QFile::remove(FPasta.path() + S("/Lote_RPS_7.xml"));
    Exec("delete from SERVICONOTAITEM");
    const QString msgs = Gerar();
    EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(u' ').toStdString();
    EXPECT_FALSE(msgs.isEmpty());
}
