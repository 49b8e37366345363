// Certificates of the store and enveloped signatures, checked by the xmlsec1 command.
#include "framework/core/Crypto.h"
#include "framework/core/Dialogs.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/UtilNFSE.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Signs small NFS-e documents with certificates taken from a store and hands the results to
// xmlsec1, so the signing code is judged by an independent verifier. A test first puts a
// certificate in the store, because a signing request carries only its id. It then fills a
// TnAssinarXmlRequest and calls TnUtilNFSE: AssinarTagXML and AssinarTagsXML rewrite the request's
// Xml, while AssinarXml2 returns the signed text. VerificarComXmlsec1 is told which signature to
// check by its position in the text, counted from 1. Refusals arrive as EnException, and the tests
// match a fragment of the message. Literals go through S because their accents are UTF-8.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Hands back the bytes undecoded: DePkcs12 needs the exact file, and the encoding test compares
// single bytes.
QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Three elements here can be signed, the two InfRps and the LoteRps around them, each with its own
// Id for the Reference to point at. The XML declaration, the accent and the escaped ampersand are
// there because signing must carry them through unchanged.
const char *kLote =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
    "<LoteRps Id=\"lote1\"><NumeroLote>7</NumeroLote><Cnpj>12345678000195</Cnpj>"
    "<QuantidadeRps>2</QuantidadeRps><ListaRps>"
    "<Rps><InfRps Id=\"InfRps1\"><Numero>1</Numero><Discriminacao>Serviço A &amp; B</Discriminacao></InfRps></Rps>"
    "<Rps><InfRps Id=\"InfRps2\"><Numero>2</Numero></InfRps></Rps>"
    "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";

// GoogleTest builds a new fixture object for each test, so FAmbiente is new each time, while
// FCerts refers to one set of certificates shared by the tests and must not be altered.
class AssinaturaNfseTest : public ::testing::Test
{
  protected:
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
};
} // namespace

// DePkcs12 works on bytes alone and leaves the store untouched; only Importar, at the end, could
// add an entry.
TEST_F(AssinaturaNfseTest, OpensModernAndLegacyFilesAndSaysWhatIsWrongInWords)
{
    // The modern and the legacy container hold the same holder's certificate, so one expectation
    // serves both.
    for (const QString &arq : {FCerts.ClientePfx, FCerts.ClienteLegadoPfx}) {
        const TnCertificadoA1 c = TnCertificadoA1::DePkcs12(Ler(arq), FCerts.Senha);
        EXPECT_EQ(c.Info().Titular, FCerts.TitularCliente);
        EXPECT_EQ(c.Info().Id.size(), 40);
    }
    // One cause per case: a wrong password, an empty password on the legacy file, and bytes that
    // are no PKCS#12. The last one comes with the right password, so only the content can be to
    // blame.
    struct Caso {
        QByteArray dados;
        QString senha;
        const char *mensagem;
    } casos[] = {
        {Ler(FCerts.ClientePfx), S("errada"), "senha do certificado digital está incorreta"},
        {Ler(FCerts.ClienteLegadoPfx), S(""), "senha do certificado digital está incorreta"},
        {QByteArray("nada disso"), FCerts.Senha, "não é um certificado digital A1"},
    };
    for (const Caso &c : casos) {
        // ADD_FAILURE is reached only when the call returns normally. It records the failure
        // without leaving the loop, so the remaining cases still run.
        try {
            TnCertificadoA1::DePkcs12(c.dados, c.senha);
            ADD_FAILURE() << c.mensagem;
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.mensagem))) << e.what();
        }
    }
    // The validity period is enforced on import. DePkcs12 by itself still opens this same file,
    // which the expired-in-store test below relies on.
    try {
        nCertificados::Importar(FCerts.ClienteVencidoPfx, FCerts.Senha);
        ADD_FAILURE() << "expired certificate imported";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("venceu em"))) << e.what();
    }
    // Neither the direct openings nor the refused import may leave an entry behind.
    EXPECT_TRUE(nCertificados::Listar().isEmpty());
}

TEST_F(AssinaturaNfseTest, StoreKeepsThePasswordEncipheredAndTheUserPicksTheCertificate)
{
    const QString id = FAmbiente.Importar(FCerts.ClienteLegadoPfx, FCerts.Senha);
    ASSERT_TRUE(nCertificados::Existe(id));
    // The index is searched as raw bytes for the password's UTF-8 form, so a readable copy under
    // whatever key name would be found.
    const QByteArray indice = Ler(nCertificados::PastaCertificados() + S("/certificados.ini"));
    EXPECT_FALSE(indice.contains(FCerts.Senha.toUtf8()));
    EXPECT_TRUE(indice.contains("enc1:"));
    // Loading has to decipher the stored password to open the file, so getting the right holder
    // back proves the round trip.
    EXPECT_EQ(nCertificados::Carregar(id).Info().Titular, FCerts.TitularCliente);

    auto scripted = std::make_unique<TnScriptedDialogs>();
    // The raw pointer is taken before the move, since ownership then passes to the dialog service.
    // It is meant for use only while the scripted service is installed.
    TnScriptedDialogs *d = scripted.get();
    auto anterior = nSetDialogService(std::move(scripted));
    // Answers the list with its first row. The store holds a single certificate, so that row must
    // be the imported one.
    d->ResponderLista(0);
    EXPECT_EQ(TnUtilNFSE::PegarCertificado(), id);
    d->ResponderLista(-1); // cancelled
    EXPECT_EQ(TnUtilNFSE::PegarCertificado(), QString());
    // The dialog service is global to the process, so the previous one goes back before the test
    // ends and later tests don't meet the scripted answers.
    nSetDialogService(std::move(anterior));
    // An id the store doesn't know throws; the caller is not given an empty certificate.
    EXPECT_THROW(nCertificados::Carregar(S("0000")), EnException);
}

// Importar refuses an expired file, so the test writes the store entry by hand: the file as id
// plus .pfx, and a group named by the id in certificados.ini. A change to the store's layout or
// key names has to be repeated here.
TEST_F(AssinaturaNfseTest, ACertificateThatExpiredInTheStoreSignsNothing)
{
    // Imported while valid, it has expired since: the store still lists it, but nothing is signed with it.
    const QByteArray pfx = Ler(FCerts.ClienteVencidoPfx);
    // Opened directly only to learn the id, holder and dates that the entry needs.
    const TnCertificadoA1 c = TnCertificadoA1::DePkcs12(pfx, FCerts.Senha);
    const QString id = c.Info().Id;
    const QString pasta = nCertificados::PastaCertificados();
    QFile arq(pasta + S("/") + id + S(".pfx"));
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    arq.write(pfx);
    // Closing flushes the bytes, so the store reads a complete file later.
    arq.close();
    {
        // The inner block matters: QSettings writes pending values when it is destroyed, so the
        // index is on disk before Existe looks for the entry.
        QSettings ini(pasta + S("/certificados.ini"), QSettings::IniFormat);
        ini.beginGroup(id);
        // Stored enciphered, as the store expects. With a plain value the load could fail over the
        // password, and the test would no longer show that expiry is the reason.
        ini.setValue(S("senha"), nCrypto::Criptografar(FCerts.Senha));
        ini.setValue(S("titular"), c.Info().Titular);
        ini.setValue(S("validoDe"), c.Info().ValidoDe);
        ini.setValue(S("validoAte"), c.Info().ValidoAte);
    }
    // Makes sure the handmade entry is recognised; otherwise the refusal below could merely mean
    // an unknown certificate.
    ASSERT_TRUE(nCertificados::Existe(id));

    TnAssinarXmlRequest a;
    a.Xml = S(kLote);
    a.Certificado = id;
    a.Opcoes.Elemento = S("InfRps");
    try {
        TnUtilNFSE::AssinarTagXML(a);
        ADD_FAILURE() << "signed with an expired certificate";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("venceu em"))) << e.what();
    }
    // AssinarTagXML writes its result into a.Xml, so this text must still be the unsigned one
    // after the refusal.
    EXPECT_FALSE(a.Xml.contains(S("Signature")));
}

TEST_F(AssinaturaNfseTest, SignedLotElementsVerifyWithXmlsec1)
{
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    TnAssinarXmlRequest a;
    a.Xml = S(kLote);
    a.Certificado = id;
    // Inner elements first. The lot's digest covers everything inside LoteRps, including the RPS
    // signatures, so signing the lot before them would break its signature as soon as they were
    // inserted.
    a.Opcoes.Elemento = S("InfRps");
    TnUtilNFSE::AssinarTagXML(a);
    // The same request is used again: its Xml now holds the two RPS signatures, and only the
    // element changes.
    a.Opcoes.Elemento = S("LoteRps");
    TnUtilNFSE::AssinarTagXML(a);
    const QString assinado = a.Xml;

    EXPECT_TRUE(assinado.startsWith(S("<?xml"))) << assinado.toStdString();
    // Two RPS signatures plus the lot's. The search is for the whole opening tag, so a prefixed
    // Signature would not be counted.
    EXPECT_EQ(assinado.count(S("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")), 3);
    EXPECT_TRUE(assinado.contains(S("<Reference URI=\"#InfRps2\">")));
    EXPECT_TRUE(assinado.contains(S("rsa-sha1")));
    EXPECT_EQ(assinado.count(S("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>")), 3);
    EXPECT_FALSE(assinado.contains(u'\n')); // compact
    // Signature right after the element it signs, inside the same parent; KeyInfo with the certificate.
    auto doc = TnXMLDocument::CarregarTexto(assinado);
    // The lookup gives the first InfRps of the document, and Proximo its next sibling, which must
    // be the signature and not another Rps.
    const TnXmlNode inf = nXml::PegarNodePorNome(doc->Raiz(), S("InfRps"));
    EXPECT_EQ(inf.Proximo().LocalName(), S("Signature"));
    EXPECT_FALSE(nXml::ValueTagOrEmpty(inf.Proximo(), S("X509Certificate")).isEmpty());
    EXPECT_EQ(nXml::PegarNodePorNome(doc->Raiz(), S("LoteRps")).Proximo().LocalName(), S("Signature"));

    // The signed elements inherit this default namespace, and the verifier is given it together
    // with their local name.
    const QString ns = S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    // Signatures count in text order: InfRps1 has number 1, InfRps2 number 2, and the lot's,
    // standing after the closing LoteRps tag, number 3.
    for (int i = 1; i <= 2; ++i) {
        const auto v = VerificarComXmlsec1(assinado, S("InfRps"), FCerts.CaPem, i, ns);
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    }
    const auto lote = VerificarComXmlsec1(assinado, S("LoteRps"), FCerts.CaPem, 3, ns);
    EXPECT_TRUE(lote.Ok) << lote.Saida.toStdString();

    // A change after signing is caught.
    QString adulterado = assinado;
    // This text occurs once, inside InfRps2, which is why signature 2 is the one expected to fail.
    adulterado.replace(S("<Numero>2</Numero>"), S("<Numero>3</Numero>"));
    EXPECT_FALSE(VerificarComXmlsec1(adulterado, S("InfRps"), FCerts.CaPem, 2, ns).Ok);
}

// A lot large enough to be signed by several workers: every signature stands after its own element, verifies,
// and is the very signature that element gets when signed alone (RSA PKCS#1 v1.5 is deterministic).
TEST_F(AssinaturaNfseTest, ALargeLotSignsEachElementAsItWouldBeSignedAlone)
{
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    // Builds a lot with the given RPS numbers. QString::arg replaces all occurrences of %1 at
    // once, so 47 gives Id InfRps47, Numero 47 and the text Serviço 47. An RPS therefore reads the
    // same whether it is alone or among 96.
    const auto lote = [](const QList<int> &numeros) -> QString {
        QString xml = S("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                        "<LoteRps Id=\"lote1\"><NumeroLote>7</NumeroLote><ListaRps>");
        for (int i : numeros)
            xml += S("<Rps><InfRps Id=\"InfRps%1\"><Numero>%1</Numero><Discriminacao>Serviço %1</Discriminacao>"
                     "</InfRps></Rps>")
                       .arg(i);
        return xml + S("</ListaRps></LoteRps></EnviarLoteRpsEnvio>");
    };
    // Each call starts from a fresh request, so no option carries over from one signing to the
    // next.
    const auto assinar = [&](const QString &xml, const char *elemento) -> QString {
        TnAssinarXmlRequest a;
        a.Xml = xml;
        a.Certificado = id;
        a.Opcoes.Elemento = S(elemento);
        TnUtilNFSE::AssinarTagXML(a);
        return a.Xml;
    };
    // Finds the RPS by its Numero and returns the SignatureValue of the sibling right after it, or
    // an empty text when no RPS has that number.
    const auto valorAssinatura = [](const QString &xml, int numero) -> QString {
        auto doc = TnXMLDocument::CarregarTexto(xml);
        for (const TnXmlNode &inf : nXml::PegarNodesPorNome(doc->Raiz(), S("InfRps")))
            if (nXml::ValueTagOrEmpty(inf, S("Numero")) == QString::number(numero)) {
                EXPECT_EQ(inf.Proximo().LocalName(), S("Signature"));
                return nXml::ValueTagOrEmpty(inf.Proximo(), S("SignatureValue"));
            }
        return QString();
    };

    QList<int> numeros;
    for (int i = 1; i <= 96; ++i)
        numeros << i;
    // The inner call signs the 96 RPS and its text feeds the outer one, which adds the lot's
    // signature: 96 + 1 = 97.
    const QString assinado = assinar(assinar(lote(numeros), "InfRps"), "LoteRps");
    EXPECT_EQ(assinado.count(S("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")), 97);
    // Samples both ends and the middle. The lone lot repeats the same Id, content and inherited
    // namespace, so the canonical bytes agree and so must the signature. Only InfRps is compared,
    // because the lot's own content differs.
    for (int k : {1, 2, 47, 95, 96}) {
        const QString sozinho = valorAssinatura(assinar(lote({k}), "InfRps"), k);
        // Without this stop, two empty values would compare equal and hide a missing signature.
        ASSERT_FALSE(sozinho.isEmpty());
        EXPECT_EQ(valorAssinatura(assinado, k), sozinho) << "RPS " << k;
    }
    const QString ns = S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    // Verification starts xmlsec1, so a spread of positions is checked instead of all 96.
    for (int i : {1, 33, 64, 96}) {
        const auto v = VerificarComXmlsec1(assinado, S("InfRps"), FCerts.CaPem, i, ns);
        EXPECT_TRUE(v.Ok) << i << v.Saida.toStdString();
    }
    // The lot closes after its RPS, so its signature is the last one, number 97.
    const auto v = VerificarComXmlsec1(assinado, S("LoteRps"), FCerts.CaPem, 97, ns);
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
}

// The generators sign every RPS and then the lot in one call: the text is the one signing step by step gives (each
// step reading what the one before wrote), and every signature verifies where it stands.
TEST_F(AssinaturaNfseTest, SigningInStepsInOneCallGivesTheTextOfOneCallPerStep)
{
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    const QString abrasf = S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    QString grande = S("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                       "<LoteRps Id=\"lote1\"><NumeroLote>7</NumeroLote><ListaRps>");
    // One argument fills both places of each RPS: for 5, the Id InfRps5 and the Numero 5.
    for (int i = 1; i <= 96; ++i)
        grande += S("<Rps><InfRps Id=\"InfRps%1\"><Numero>%1</Numero></InfRps></Rps>").arg(i);
    grande += S("</ListaRps></LoteRps></EnviarLoteRpsEnvio>");
    // The elements are listed in signing order, inner before outer. The field rps also places the
    // lot's signature: with 2 RPS signatures before it, it is number 3.
    struct Caso {
        const char *nome;
        QString xml;
        QStringList elementos;
        const char *transformacoes;
        TnAlgoritmoAssinatura algoritmo;
        QString ns; // of the signed elements
        int rps;    // signatures before the lot's
    } casos[] = {
        {"declaration kept", S(kLote), {S("InfRps"), S("LoteRps")}, "", TnAlgoritmoAssinatura::RsaSha1, abrasf, 2},
        {"several workers", grande, {S("InfRps"), S("LoteRps")}, "", TnAlgoritmoAssinatura::RsaSha1, abrasf, 96},
        {"declarations of services",
         S("<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L9\" "
           "versao=\"2.02\"><NumeroLote>9</NumeroLote><ListaRps><Rps><InfDeclaracaoPrestacaoServico Id=\"D1\">"
           "<Competencia>2024-03-01</Competencia></InfDeclaracaoPrestacaoServico></Rps><Rps>"
           "<InfDeclaracaoPrestacaoServico Id=\"D2\"><Competencia>2024-03-01</Competencia>"
           "</InfDeclaracaoPrestacaoServico></Rps></ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"),
         {S("InfDeclaracaoPrestacaoServico"), S("LoteRps")},
         "TransformEnvelopedSignature;TransformC14N",
         TnAlgoritmoAssinatura::RsaSha1,
         S("http://www.abrasf.org.br/nfse.xsd"),
         2},
        {"inside an envelope, prefixed root, unqualified lot",
         S("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<e:EnviarLoteRpsEnvio xmlns:e=\"urn:provedor\"><LoteRps Id=\"lote3\"><ListaRps><Rps>"
           "<InfRps Id=\"r1\"><Numero>1</Numero><Discriminacao>A &lt; B &amp; C</Discriminacao></InfRps></Rps>"
           "</ListaRps></LoteRps></e:EnviarLoteRpsEnvio></soapenv:Body></soapenv:Envelope>"),
         {S("InfRps"), S("LoteRps")},
         "",
         TnAlgoritmoAssinatura::RsaSha1,
         QString(),
         1},
        {"exclusive, SHA-256, SOAP 1.2",
         S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><e:RecepcionarLoteRps "
           "xmlns:e=\"urn:servico\"><EnviarLoteRpsEnvio xmlns=\"urn:lote\"><LoteRps Id=\"l\"><ListaRps><Rps>"
           "<InfRps Id=\"a\"><Numero>1</Numero></InfRps></Rps><Rps><InfRps Id=\"b\"><Numero>2</Numero></InfRps>"
           "</Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio></e:RecepcionarLoteRps></soap12:Body></soap12:Envelope>"),
         {S("InfRps"), S("LoteRps")},
         "TransformEnvelopedSignature;TransformExcC14N",
         TnAlgoritmoAssinatura::RsaSha256,
         S("urn:lote"),
         2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TnAssinarXmlRequest a;
        a.Xml = c.xml;
        a.Certificado = id;
        a.Opcoes.Transformacoes = S(c.transformacoes);
        a.Opcoes.Algoritmo = c.algoritmo;
        // Copied before anything is signed, so both routes start from the same text, certificate
        // and options.
        TnAssinarXmlRequest passoAPasso = a;
        TnUtilNFSE::AssinarTagsXML(a, c.elementos);
        // The reference route: one call per element, each reading the Xml that the previous call
        // rewrote.
        for (const QString &e : c.elementos) {
            passoAPasso.Opcoes.Elemento = e;
            TnUtilNFSE::AssinarTagXML(passoAPasso);
        }
        // Compared as whole texts, so a difference in spacing, placement or namespace declarations
        // counts too.
        EXPECT_EQ(a.Xml, passoAPasso.Xml);
        // One value per RPS plus the lot's: 3 for kLote, 97 for the large lot. The cast brings
        // Qt's size type to the int it is compared with.
        EXPECT_EQ(int(a.Xml.count(S("<SignatureValue>"))), c.rps + 1);
        // The first and last RPS signatures. With a single RPS both positions are 1 and the same
        // check runs twice.
        for (int i : {1, c.rps}) {
            const auto v = VerificarComXmlsec1(a.Xml, c.elementos.first(), FCerts.CaPem, i, c.ns);
            EXPECT_TRUE(v.Ok) << i << " " << v.Saida.toStdString() << "\n" << a.Xml.toStdString();
        }
        const auto v = VerificarComXmlsec1(a.Xml, c.elementos.last(), FCerts.CaPem, c.rps + 1, c.ns);
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString() << "\n" << a.Xml.toStdString();
    }

    // A step that finds nothing fails the call: no text half signed is handed back.
    TnAssinarXmlRequest a;
    a.Xml = S(kLote);
    a.Certificado = id;
    // The first step would succeed, as kLote has InfRps, so the failure comes only at the second,
    // when signatures could already have been written.
    EXPECT_THROW(TnUtilNFSE::AssinarTagsXML(a, {S("InfRps"), S("NaoExiste")}), EnException);
    EXPECT_EQ(a.Xml, S(kLote));
}

TEST_F(AssinaturaNfseTest, Sha256ExclusiveAndPlacementInAChosenParent)
{
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    TnAssinarXmlRequest a;
    a.Xml = S("<Pedido xmlns=\"urn:p\"><InfPedidoCancelamento Id=\"C1\"><Numero>9</Numero></InfPedidoCancelamento>"
              "</Pedido>");
    a.Certificado = id;
    // Elemento takes a plain name or, after the prefix XPath:, an expression that selects the
    // element.
    a.Opcoes.Elemento = S("XPath:") + nXml::X({S("InfPedidoCancelamento")});
    // Posicao names the element that receives the signature as its last child, instead of the
    // default place right after the signed element.
    a.Opcoes.Posicao = S("Pedido");
    // Transforms are separated by semicolons and applied in that order: the enveloped one first,
    // canonicalisation after it.
    a.Opcoes.Transformacoes = S("TransformEnvelopedSignature;TransformExcC14N");
    a.Opcoes.Algoritmo = TnAlgoritmoAssinatura::RsaSha256;
    const QString assinado = TnUtilNFSE::AssinarXml2(a);
    // The input has no XML declaration, and none may be added.
    EXPECT_FALSE(assinado.startsWith(S("<?xml")));
    EXPECT_TRUE(assinado.contains(S("rsa-sha256")));
    // The reference's digest follows the signature's algorithm: a city that asks for SHA-256 refuses a SHA-1 digest.
    EXPECT_TRUE(assinado.contains(S("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>")))
        << assinado.toStdString();
    // Neither the digest nor the signature method may fall back to SHA-1 once SHA-256 is chosen.
    EXPECT_FALSE(assinado.contains(S("xmldsig#sha1")));
    EXPECT_TRUE(assinado.contains(S("xml-exc-c14n#")));
    auto doc = TnXMLDocument::CarregarTexto(assinado);
    EXPECT_EQ(doc->Raiz().Filhos().last().LocalName(), S("Signature"));
    const auto v = VerificarComXmlsec1(assinado, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S("urn:p"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // The rest of the request stays as it was, so the missing element is the only reason left for
    // the exception.
    a.Opcoes.Elemento = S("NaoExiste");
    EXPECT_THROW(TnUtilNFSE::AssinarXml2(a), EnException);
}

TEST_F(AssinaturaNfseTest, ASignedRootKeepsItsSignatureInsideIt)
{
    // A request signed on its root, with or without Id: one document, the Signature the root's last child. Without
    // Id the whole document is signed, instructions around the root too.
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    // The roots cover one with an Id, one without, and two without an Id that have a processing
    // instruction in front.
    for (const char *raiz :
         {"<ConsultarLoteRpsEnvio Id=\"consultar\" xmlns=\"urn:c\">", "<ConsultarLoteRpsEnvio xmlns=\"urn:c\">",
          "<?emissor versao=\"2.1\"?><ConsultarLoteRpsEnvio xmlns=\"urn:c\">",
          "<?xml-stylesheet href=\"consulta.xsl\" type=\"text/xsl\"?><ConsultarLoteRpsEnvio xmlns=\"urn:c\">"}) {
        SCOPED_TRACE(raiz);
        TnAssinarXmlRequest a;
        a.Xml = S(raiz) + S("<Protocolo>P1</Protocolo></ConsultarLoteRpsEnvio>");
        a.Certificado = id;
        // Selecting the root rules out the usual place: a sibling after it would give the document
        // two roots, which is not well-formed XML.
        a.Opcoes.Elemento = S("XPath://*[local-name()=\"ConsultarLoteRpsEnvio\"]");
        const QString assinado = TnUtilNFSE::AssinarXml2(a);
        // An instruction before the root stays where it was, and no declaration is added.
        const QString instrucao = S(raiz).left(S(raiz).indexOf(S("?>")) + 2);
        if (instrucao.startsWith(S("<?"))) {
            EXPECT_TRUE(assinado.startsWith(instrucao)) << assinado.toStdString();
        }
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a scope of its
        // own. If parsing fails the test stops there, before doc is dereferenced.
        std::unique_ptr<TnXMLDocument> doc;
        ASSERT_NO_THROW(doc = TnXMLDocument::CarregarTexto(assinado)) << assinado.toStdString();
        EXPECT_EQ(doc->Raiz().LocalName(), S("ConsultarLoteRpsEnvio"));
        EXPECT_EQ(doc->Raiz().Filhos().last().LocalName(), S("Signature")) << assinado.toStdString();
        // Position 1 holds for all four roots, as one signature is made whether or not an Id
        // exists to refer to.
        const auto v = VerificarComXmlsec1(assinado, S("ConsultarLoteRpsEnvio"), FCerts.CaPem, 1, S("urn:c"));
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString() << "\n" << assinado.toStdString();
    }
}

TEST_F(AssinaturaNfseTest, SignaturesVerifyWhereverTheyStandAmongInheritedNamespaces)
{
    // Namespaces the element inherits (used and unused), one of its own, an xml:lang above it, and a signature after
    // it, inside it or in an ancestor: inclusive canonicalisation sees every namespace and xml: attribute in scope.
    const QString xml =
        S("<e:Envio xmlns:e=\"urn:e\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns=\"urn:d\" xml:lang=\"pt-BR\"><e:Cab><Lote Id=\"L1\" xmlns:p=\"urn:p\"><p:X>1</p:X><Y>dois</Y></Lote>"
          "%1</e:Cab></e:Envio>");
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    struct Caso {
        const char *posicao;
        const char *transformacoes;
        int elementos; // a placement inside the first element takes one element only
    } casos[] = {{"", "", 2},
                 {"Lote", "", 1},
                 {"Envio", "", 2},
                 {"", "TransformEnvelopedSignature;TransformExcC14N", 2},
                 {"Y", "TransformEnvelopedSignature;TransformExcC14N", 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.posicao) + " " + c.transformacoes);
        TnAssinarXmlRequest a;
        // %1 stands after the first Lote. It becomes a second Lote, or nothing in the cases that
        // put the signature inside an element of the first.
        a.Xml = xml.arg(c.elementos == 2 ? S("<Lote Id=\"L2\"><Y>três</Y></Lote>") : QString());
        a.Certificado = id;
        a.Opcoes.Elemento = S("Lote");
        a.Opcoes.Posicao = S(c.posicao);
        a.Opcoes.Transformacoes = S(c.transformacoes);
        const QString assinado = TnUtilNFSE::AssinarXml2(a);
        // Both Lote elements are signed by one call, so there are as many signatures to check as
        // elements.
        for (int i = 1; i <= c.elementos; ++i) {
            const auto v = VerificarComXmlsec1(assinado, S("Lote"), FCerts.CaPem, i, S("urn:d"));
            EXPECT_TRUE(v.Ok) << i << " " << v.Saida.toStdString() << "\n" << assinado.toStdString();
        }
        QString adulterado = assinado;
        // p:X exists only in the Lote with Id L1, so the change must break signature 1 wherever
        // the case placed it.
        adulterado.replace(S("<p:X>1</p:X>"), S("<p:X>2</p:X>"));
        EXPECT_FALSE(VerificarComXmlsec1(adulterado, S("Lote"), FCerts.CaPem, 1, S("urn:d")).Ok);
    }
}

TEST_F(AssinaturaNfseTest, TransformsASignatureCannotStandByAreRefused)
{
    // Each would give a signature no verifier accepts: refused before anything is signed.
    const QString id = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    // In the first case the signature would lie inside the InfRps it signs, so without the
    // enveloped transform its digest would cover itself. The next two break the order:
    // canonicalisation yields bytes, while the enveloped transform needs the nodes, and must come
    // once and before it. The last two are a second canonicalisation and an unknown name, which
    // the message repeats.
    struct Caso {
        const char *posicao;
        const char *transformacoes;
        const char *mensagem;
    } casos[] = {
        {"InfRps", "TransformC14N", "precisa da transformação TransformEnvelopedSignature"},
        {"", "TransformC14N;TransformEnvelopedSignature", "antes da canonicalização"},
        {"", "TransformEnvelopedSignature;TransformEnvelopedSignature", "antes da canonicalização"},
        {"", "TransformC14N;TransformExcC14N", "uma só canonicalização"},
        {"", "TransformEnvelopedSignature;TransformXPath", "desconhecida: TransformXPath"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.transformacoes);
        TnAssinarXmlRequest a;
        a.Xml = S(kLote);
        a.Certificado = id;
        a.Opcoes.Elemento = S("InfRps");
        a.Opcoes.Posicao = S(c.posicao);
        a.Opcoes.Transformacoes = S(c.transformacoes);
        try {
            TnUtilNFSE::AssinarTagXML(a);
            ADD_FAILURE() << "signed";
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.mensagem))) << e.what();
        }
        // The refusal must leave the request's text as it came, with no signature in it.
        EXPECT_FALSE(a.Xml.contains(S("Signature")));
    }
    // Inside what it signs with the enveloped transform, the signature stands.
    TnAssinarXmlRequest a;
    a.Xml = S(kLote);
    a.Certificado = id;
    a.Opcoes.Elemento = S("LoteRps");
    // The counterpart of the first refused case: the element is both signed and the parent of its
    // signature, and here the enveloped transform takes the signature out of its own digest.
    a.Opcoes.Posicao = S("LoteRps");
    a.Opcoes.Transformacoes = S("TransformEnvelopedSignature;TransformC14N");
    const QString assinado = TnUtilNFSE::AssinarXml2(a);
    const auto v = VerificarComXmlsec1(assinado, S("LoteRps"), FCerts.CaPem, 1,
                                       S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
}

TEST(UtilNFSETest, TextFilesAndTextRoutines)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(S("lote.xml"));
    TnUtilNFSE::SalvarArquivoComoUTF8(S("<a>Serviço</a>"), arq);
    // The comparison is exact: ç becomes the two bytes C3 A7, and no byte order mark is written in
    // front.
    EXPECT_EQ(Ler(arq), QByteArray("<a>Servi\xc3\xa7o</a>"));
    EXPECT_EQ(TnUtilNFSE::PegarConteudoArquivo(arq), S("<a>Serviço</a>"));
    // Here ç is the single byte E7, which is not valid UTF-8 in this place, so the reader has to
    // follow the encoding the file declares.
    QFile f(dir.filePath(S("latin.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Servi\xe7o</a>");
    f.close();
    // Only the ending is compared, which leaves open how the declaration itself is handed back.
    EXPECT_TRUE(TnUtilNFSE::PegarConteudoArquivo(f.fileName()).endsWith(S("<a>Serviço</a>")));
    EXPECT_THROW(TnUtilNFSE::PegarConteudoArquivo(dir.filePath(S("nada.xml"))), EnException);

    // Leading zeros go and the trailing one stays. A text of zeros alone keeps one digit and
    // doesn't become empty.
    EXPECT_EQ(TnUtilNFSE::RemoverZerosEsquerda(S("000120")), S("120"));
    EXPECT_EQ(TnUtilNFSE::RemoverZerosEsquerda(S("000")), S("0"));
    EXPECT_EQ(TnUtilNFSE::PegarTextoEntre(S("a<b>123</b>c"), S("<b>"), S("</b>")), S("123"));
    // With the closing mark missing the answer is empty, not the remainder 123.
    EXPECT_EQ(TnUtilNFSE::PegarTextoEntre(S("a<b>123"), S("<b>"), S("</b>")), QString());
    EXPECT_EQ(TnUtilNFSE::GetDescricaoSituacaoLote(S("4")), S("Processado com Sucesso"));
}
