// The strict loopback city that every NFS-e test posts to: a request it would take passes, and each way a city
// refuses a request (not XML, two declarations, a signature that does not verify where it stands, the wrong SOAP
// version, content type or action, a document off the city's schema, a missing signature) comes back as a SOAP
// fault through the program's own SOAP client. A canned answer off the city's answer schema fails its test.
#include "framework/core/Settings.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlConversores.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

const char *kAcao = "http://nfse.cidade.gov.br/CancelarNfse";

// An ABRASF 2.01 cancellation request, unsigned.
QString Pedido(const char *numero = "101")
{
    return S("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Pedido><InfPedidoCancelamento "
             "Id=\"c1\"><IdentificacaoNfse><Numero>%1</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
             "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
             "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
             "</CancelarNfseEnvio>")
        .arg(S(numero));
}

QString RespostaCancelamento(const QString &dataHora)
{
    return S("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento><NfseCancelamento "
             "versao=\"2.01\">"
             "<Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>101</Numero><CpfCnpj><Cnpj>"
             "11222333000181</Cnpj></CpfCnpj><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
             "</InfPedidoCancelamento></Pedido>%1</Confirmacao></NfseCancelamento></RetCancelamento>"
             "</CancelarNfseResposta>")
        .arg(dataHora);
}

QByteArray EnvelopeResposta(const QString &doc)
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
             "<CancelarNfseResponse xmlns=\"http://nfse.cidade.gov.br\"><outputXML>%1</outputXML>"
             "</CancelarNfseResponse></soap:Body></soap:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(doc))
        .toUtf8();
}

QString Envelope11(const QString &corpo, const QString &nsExtra = QString())
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"%1><soap:Body>%2</soap:Body>"
             "</soap:Envelope>")
        .arg(nsExtra, corpo);
}

QString Operacao(const QString &parametro)
{
    return S("<CancelarNfse xmlns=\"http://nfse.cidade.gov.br\">%1</CancelarNfse>").arg(parametro);
}

QString Escapado(const QString &doc)
{
    return S("<nfseDadosMsg>%1</nfseDadosMsg>").arg(nXml::ConverterXMLParaTexto(doc));
}

using TnAssinar = std::function<QString(const QString &)>;

// One request as a layout builds and posts it: the envelope (given the signer of the request's element), its SOAP
// version on the wire and its action.
struct Caso {
    const char *nome;
    std::function<QString(const TnAssinar &assinar)> envelope;
    bool soap12 = false;
    const char *acao = kAcao;
    const char *recusa = nullptr; // what the refusal says; null: accepted
};

class ServidorNfseEstritoBase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FServidor.Operacao({.Caminho = S("/cancelar"),
                            .Soap = 11,
                            .Acao = S(kAcao),
                            .Operacao = S("CancelarNfse"),
                            .Documento = S("CancelarNfseEnvio"),
                            .Esquema = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"),
                            .Assinaturas = 1,
                            .DocumentoResposta = S("CancelarNfseResposta"),
                            .EsquemaResposta = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd")});
        FServidor.Responder(S("/cancelar"),
                            {200, S("text/xml; charset=utf-8"),
                             EnvelopeResposta(RespostaCancelamento(S("<DataHora>2024-03-15T10:00:00</DataHora>")))});
    }
    // The request signed as the layouts sign it: the Signature last in Pedido.
    QString Assinar(const QString &xml) const
    {
        TnAssinarXmlRequest a;
        a.Xml = xml;
        a.Certificado = FCert;
        a.Opcoes.Elemento = S("InfPedidoCancelamento");
        a.Opcoes.Posicao = S("Pedido");
        return TnUtilNFSE::AssinarXml2(a);
    }
    // Posts as the layouts do; answers the text of the error, empty when the city took it.
    QString Postar(const QString &envelope, bool soap12 = false, const char *acao = kAcao)
    {
        TnEnviarMensagemSoapRequest r;
        r.Envelope = envelope;
        r.Url = FServidor.Url(S("/cancelar"));
        r.SoapAction = S(acao);
        r.Soap12 = soap12;
        r.ArquivoCA = FCerts.CaPem;
        try {
            EnviarMensagemSoap(r);
            return QString();
        } catch (const EnException &e) {
            return e.Message();
        }
    }

    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    TnAmbienteNfseTeste FAmbiente;
    QString FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    TnServidorNfseTeste FServidor{FCerts};
};

class ServidorNfseEstritoTest : public ServidorNfseEstritoBase, public ::testing::WithParamInterface<Caso>
{
};

const Caso kCasos[] = {
    // Signed where it stands: the element signed inside the envelope it travels in.
    {"SignedInPlaceAsMarkup", [](const TnAssinar &a) { return a(Envelope11(Operacao(Pedido()))); }},
    // Signed on its own and carried as escaped text: the city verifies the document it unescapes.
    {"SignedAloneCarriedEscaped", [](const TnAssinar &a) { return Envelope11(Operacao(Escapado(a(Pedido())))); }},
    {"NotWellFormed",
     [](const TnAssinar &a) { return a(Envelope11(Operacao(Pedido()))).replace(S("</Pedido>"), S("</Pedid>")); }, false,
     kAcao, "não é XML bem formado"},
    {"TwoXmlDeclarations",
     [](const TnAssinar &a) -> QString {
         return S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml version=\"1.0\"?>") +
                a(Envelope11(Operacao(Pedido())));
     },
     false, kAcao, "não é XML bem formado"},
    {"EscapedDocumentWithTwoDeclarations",
     [](const TnAssinar &a) {
         return Envelope11(Operacao(Escapado(S("<?xml version=\"1.0\"?><?xml version=\"1.0\"?>") + a(Pedido()))));
     },
     false, kAcao, "o parâmetro nfseDadosMsg não é XML bem formado"},
    {"SignatureBrokenByOneByte",
     [](const TnAssinar &a) {
         return a(Envelope11(Operacao(Pedido()))).replace(S("<Numero>101</Numero>"), S("<Numero>102</Numero>"));
     },
     false, kAcao, "não confere"},
    {"EscapedSignatureBrokenByOneByte",
     [](const TnAssinar &a) { return Envelope11(Operacao(Escapado(a(Pedido()).replace(S("3550308"), S("3550309"))))); },
     false, kAcao, "não confere"},
    // Signed on its own, then put as markup under an envelope that declares more namespaces: inclusive
    // canonicalisation takes them in, so the digest no longer matches where the signature stands (cut out of the
    // message it would verify).
    {"SignedAloneThenEnvelopedAsMarkup",
     [](const TnAssinar &a) {
         return Envelope11(Operacao(a(Pedido())), S(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
     },
     false, kAcao, "não confere"},
    {"Soap12WhereTheCityTakes11",
     [](const TnAssinar &a) {
         return a(S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>%1</soap:Body>"
                    "</soap:Envelope>")
                      .arg(Operacao(Pedido())));
     },
     true, kAcao, "SOAP 1.2 onde a cidade recebe SOAP 1.1"},
    {"Soap11EnvelopeOnSoap12Transport", [](const TnAssinar &a) { return a(Envelope11(Operacao(Pedido()))); }, true,
     kAcao, "envelope SOAP 1.1 com Content-Type \"application/soap+xml"},
    {"WrongAction", [](const TnAssinar &a) { return a(Envelope11(Operacao(Pedido()))); }, false,
     "http://nfse.cidade.gov.br/RecepcionarLoteRps", "nenhum serviço de /cancelar recebe ação"},
    {"WrongOperationElement",
     [](const TnAssinar &a) {
         return a(Envelope11(
             S("<CancelarNfseRequest xmlns=\"http://nfse.cidade.gov.br\">%1</CancelarNfseRequest>").arg(Pedido())));
     },
     false, kAcao, "com a operação \"CancelarNfseRequest\""},
    {"OffTheSchema",
     [](const TnAssinar &a) {
         return a(
             Envelope11(Operacao(Pedido()).replace(S("<CodigoCancelamento>1</CodigoCancelamento>"),
                                                   S("<CodigoCancelamento>1</CodigoCancelamento><Motivo>x</Motivo>"))));
     },
     false, kAcao, "CancelarNfseEnvio fora do esquema"},
    {"Unsigned", [](const TnAssinar &) { return Envelope11(Operacao(Pedido())); }, false, kAcao,
     "CancelarNfseEnvio traz 0 assinatura(s), a cidade exige 1"},
};

TEST_P(ServidorNfseEstritoTest, RefusesWhatTheCityRefuses)
{
    const Caso &c = GetParam();
    FServidor.RecusaFalhaTeste(false);
    const QString erro = Postar(c.envelope([this](const QString &xml) { return Assinar(xml); }), c.soap12, c.acao);
    const QStringList recusas = FServidor.Recusas();
    if (!c.recusa) {
        EXPECT_EQ(erro, QString());
        EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'\n').toStdString();
        EXPECT_EQ(FServidor.AssinaturasVerificadas(), 1);
        return;
    }
    ASSERT_EQ(recusas.size(), 1) << erro.toStdString();
    EXPECT_TRUE(recusas.first().contains(S(c.recusa))) << recusas.first().toStdString();
    // The program sees the city's fault, with the reason.
    EXPECT_TRUE(erro.contains(S("falha SOAP")) && erro.contains(S(c.recusa))) << erro.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pedidos, ServidorNfseEstritoTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

// A refused request fails the test that sent it, saying why; so does a canned answer the city would never send (here
// the cancellation's answer with the date under a name the schema does not have).
TEST_F(ServidorNfseEstritoBase, RefusalAndAnswerOffTheCitysShapeFailTheTest)
{
    const QString pedido = Assinar(Envelope11(Operacao(Pedido())));
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(Postar(pedido, false, "urn:outra"),
                                           "recusou o pedido a /cancelar: nenhum serviço de /cancelar recebe ação");
    FServidor.Responder(S("/cancelar"), {200, S("text/xml; charset=utf-8"),
                                         EnvelopeResposta(RespostaCancelamento(
                                             S("<DataHoraCancelamento>2024-03-15T10:00:00</DataHoraCancelamento>")))});
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(Postar(pedido), "não tem a forma da cidade: CancelarNfseResposta");
}
} // namespace
