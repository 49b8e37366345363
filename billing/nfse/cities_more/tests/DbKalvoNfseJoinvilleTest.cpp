// System 11 without sending: the Joinville lot file from the front end and the command line, in the city's element
// order, and what stops it.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSJoinville.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
class DbKalvoNfseJoinvilleTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(11);
    }
    QByteArray Lote()
    {
        const QStringList a = QDir(FPasta.path()).entryList({S("LOTE_RPS_JOINVILLE_*.xml")}, QDir::Files);
        EXPECT_EQ(a.size(), 1) << a.join(u' ').toStdString();
        return a.isEmpty() ? QByteArray() : Ler(FPasta.filePath(a.first()));
    }
};
} // namespace

TEST(KalvoXMLRPSJoinville, ElementsInFirstTouchOrderAndWholeNumbersChecked)
{
    auto doc = nXmlRpsJoinville::NewLote();
    nXmlRpsJoinville::IXMLLoteType lote = doc->Raiz();
    lote.prestador().Setdocumento(QStringLiteral("1"));
    lote.rps().Add().Setnumero(5);
    lote.rps().Add().Setnumero(6);
    EXPECT_EQ(lote.rps().Count(), 2);
    EXPECT_EQ(lote.rps().Items(1).numero(), 6);
    EXPECT_EQ(Nomes(lote.Node().Filhos()), (QStringList{S("prestador"), S("rps"), S("rps")}));
    EXPECT_THROW(lote.numero(), EnException);
    EXPECT_FALSE(lote.Node().PrimeiroFilho(S("numero")).IsNull());
}

TEST_F(DbKalvoNfseJoinvilleTest, TheFrontEndWritesTheCityLotWhenTheLotIsNotSent)
{
    Exec("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 2");
    const QString msgs = GerarCom({S("pEnviarLoteWebService=0")});
    // The panel's office decides whether the lot may stay unsent, whichever office is active in the program.
    EXPECT_TRUE(FFrente->Param(S("pEnviarLoteWebService")).Visible());
    EXPECT_FALSE(msgs.contains(S("não está disponível"))) << msgs.toStdString();
    const QByteArray arquivo = Lote();
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><lote xmlns=\""))
        << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains("rps_1.0.xsd\""));
    const auto doc = TnXMLDocument::Carregar(arquivo);
    const TnXmlNode lote = doc->Raiz();
    EXPECT_EQ(Nomes(lote.Filhos()),
              (QStringList{S("versao"), S("numero"), S("tipo"), S("prestador"), S("rps"), S("rps")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote, S("numero")), S("7"));
    const QList<TnXmlNode> rps = lote.Filhos(S("rps"));
    EXPECT_EQ(Nomes(rps[0].Filhos()),
              (QStringList{S("serie"), S("data"), S("numero"), S("operacao"), S("tipo"), S("tomador"),
                           S("descricao_servicos"), S("valor_total"), S("servico"), S("aliquota_iss"), S("valor_iss"),
                           S("iss_retido"), S("valor_irrf"), S("valor_inss"), S("valor_pis"), S("valor_cofins"),
                           S("valor_csll"), S("local_servico")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("operacao")), S("I"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("operacao")), S("C"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("servico")), S("14.01"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("iss_retido")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("valor_iss")), S("75.00"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("aliquota_iss")), S("2.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0].PrimeiroFilho(S("tomador")), S("numero")), S("1000"));

    // A service rendered in Joinville is written as "0".
    for (const QString &a : Arquivos())
        QFile::remove(FPasta.filePath(a));
    Exec("update MUNICIPIO set NOMEMUNIC = 'Joinville' where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    GerarCom({S("pEnviarLoteWebService=0")});
    const auto doc2 = TnXMLDocument::Carregar(Lote());
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc2->Raiz(), S("local_servico")), S("0"));
}

TEST_F(DbKalvoNfseJoinvilleTest, AStreetNumberThatIsNotANumberIsALotProblemAndTheCommandLineWritesTheFile)
{
    Exec("update PESSOAENDERECO set NRENDERECO = null where CODIGOPESSOAFIN = 101");
    const QString msgs = GerarCom({S("pEnviarLoteWebService=0")});
    EXPECT_TRUE(msgs.contains(S("Cliente 101 com NUMERO incorreto :"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado"))) << msgs.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty());

    if (UsingPostgres())
        return;
    Exec("update PESSOAENDERECO set NRENDERECO = 12 where CODIGOPESSOAFIN = 101");
    // The command line runs the file writer by its name (the choice not to send is the window's).
    const TnSaidaLinhaComando r = GerarLinhaComando(S("7"), {}, S("TKalvoDPGerarArqRPSSC0137"));
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_FALSE(Lote().isEmpty()) << QString(r.out + r.err).toStdString();
    // The front end keeps the lot unsent on the command line as in the window, with no active office given.
    for (const QString &a : Arquivos())
        QFile::remove(FPasta.filePath(a));
    const TnSaidaLinhaComando frente = GerarLinhaComando(S("8"), {S("pEnviarLoteWebService=0")});
    EXPECT_EQ(frente.rc, 0) << QString(frente.out + frente.err).toStdString();
    EXPECT_FALSE(Lote().isEmpty()) << QString(frente.out + frente.err).toStdString();
}
