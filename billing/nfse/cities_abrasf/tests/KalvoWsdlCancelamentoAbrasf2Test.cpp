// The cancellation clients of the Pronim (29, 34) and SimplISS (80) services against a loopback HTTPS server: the
// envelope each posts and what it answers; the Pronim client's failures come back in words.
#include "billing/nfse/cities_abrasf/KalvoWsdlPronim.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlSimplISS.h"
#include "framework/core/Settings.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{
// Narrow literals hold UTF-8, so the accented messages compared below decode properly only through
// fromUtf8.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

const char *kCancelamento = "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2024-03-20T10:00:00"
                            "</DataHora></Confirmacao></Cancelamento></CancelarNfseResposta>";

// Each test gets its own log folder and server, while the certificates come from one shared set.
// The clients under test are built from Params, and the server answers with whatever Resposta
// wraps.
class KalvoWsdlCancelamentoAbrasf2Test : public ::testing::Test
{
  protected:
    // Runs after the members are built and before the test body, so the CA setting is in place
    // before a client opens its HTTPS connection to the loopback server.
    void SetUp() override { TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem); }
    TnWsdlServicoParams Params(const QString &url) const
    {
        return {.Url = url, .Descricao = QString(), .PastaLog = FAmbiente.Pasta(), .MostrarExceptionPadrao = false};
    }
    // The two-argument arg fills every %1 with the operation name and %2 with the result in a
    // single pass. The result goes in raw: a caller that wants it carried as text must escape it
    // first, otherwise it becomes child elements.
    QByteArray Resposta(const char *operacao, const QString &resultado) const
    {
        return S("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><%1Response "
                 "xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response></s:Body></s:Envelope>")
            .arg(S(operacao), resultado)
            .toUtf8();
    }
    TnAmbienteNfseTeste FAmbiente;
    // A reference to the shared certificates, not owned here. It must stay declared before
    // FServidor, whose initialiser reads it, because members are initialised in declaration order.
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    TnServidorNfseTeste FServidor{FCerts};
};
} // namespace

TEST_F(KalvoWsdlCancelamentoAbrasf2Test, PronimPostsTheRequestInItsEnvelopeAndAnswersTheInnerDocument)
{
    // The inner document is escaped, so the Result element holds text and not elements; the client
    // has to hand it back unescaped to equal kCancelamento.
    FServidor.Responder(S("/c"),
                        {200, S("text/xml"), Resposta("CancelarNfse", nXml::ConverterXMLParaTexto(S(kCancelamento)))});
    TWsdlServicoCancelarNFSePronim c(Params(FServidor.Url(S("/c"))));
    const QString resposta = c.ChamarAndLog(S("<CancelarNfse xmlns=\"http://tempuri.org/\"><xmlEnvio>pedido"
                                              "</xmlEnvio></CancelarNfse>"));
    EXPECT_EQ(resposta, S(kCancelamento));
    // Copied out before the failure cases below run against the same server.
    const TnRequisicaoTeste r = FServidor.Requisicoes().first();
    EXPECT_EQ(r.Cabecalhos.value(S("soapaction")), S("\"http://tempuri.org/INFSEGeracao/CancelarNfse\""));
    // The expected prefix stops at xmlns:xsi=, so the declaration and the first namespace are
    // pinned and the rest of the envelope's opening tag is left free.
    EXPECT_TRUE(r.Corpo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope "
                                   "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi="))
        << r.Corpo.toStdString();
    EXPECT_TRUE(r.Corpo.contains("<s:Body><CancelarNfse xmlns=\"http://tempuri.org/\"><xmlEnvio>pedido"));
    EXPECT_TRUE(QFile::exists(FAmbiente.Pasta() + S("/requisicao_soap_cancelamento.xml")));

    // One row per failure: no URL, a message of blanks only, and an HTTP 500 with an HTML body.
    // The first two rows carry a default answer that their requests never ask for, since only the
    // third uses the /falha address.
    struct Caso {
        QString url, pedido;
        TnRespostaTeste resposta;
        const char *mensagem;
    } casos[] = {
        {QString(), S("<x/>"), {}, "A URL do Web Service não pode ser nula."},
        {FServidor.Url(S("/c")), S("  "), {}, "A Mensagem de envio para o Web Service não pode ser nula."},
        {FServidor.Url(S("/falha")),
         S("<x/>"),
         {500, S("text/html"), "<html>erro</html>"},
         "Ocorreu um erro durante a comunicação com o Web Service: O serviço respondeu com o erro HTTP 500"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.mensagem);
        FServidor.Responder(S("/falha"), k.resposta);
        TWsdlServicoCancelarNFSePronim f(Params(k.url));
        try {
            f.Chamar(k.pedido);
            // Reached only if Chamar returns without throwing. ADD_FAILURE is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EnException &e) {
            // Compares the beginning only, so detail that follows the HTTP status does not matter.
            EXPECT_TRUE(e.Message().startsWith(S(k.mensagem))) << e.Message().toStdString();
        }
    }
}

TEST_F(KalvoWsdlCancelamentoAbrasf2Test, SimplISSCancelsWithTheLoginAsTheProvidersCnpjAndKeepsThePasswordOutOfTheLog)
{
    // Unlike in the Pronim test the result is not escaped, so the answer carries the cancellation
    // as real elements.
    FServidor.Responder(S("/c"), {200, S("text/xml"), Resposta("CancelarNfse", S(kCancelamento))});
    // The ampersand in the password is deliberate input for the escaping check: it must travel as
    // Senha&amp;Secreta.
    TWsdlServicoSimplISSCancelar c(Params(FServidor.Url(S("/c"))), S("11222333000181"), S("Senha&Secreta"));
    // The number is passed with blanks around it and expected as 501, while the registration keeps
    // its dot and dash.
    const auto resposta = TnXMLDocument::CarregarTexto(c.ChamarCancelarNfse(S(" 501 "), S("12.345-6"), 3550308));
    EXPECT_EQ(nXml::ValueTagOrEmpty(resposta->Raiz(), S("DataHora")), S("2024-03-20T10:00:00"));
    const TnRequisicaoTeste r = FServidor.Requisicoes().first();
    EXPECT_EQ(r.Cabecalhos.value(S("soapaction")), S("\"urn:simpliss:servico/INfseService/CancelarNfse\""));
    EXPECT_TRUE(r.Corpo.contains("<sis:CancelarNfse xmlns=\"urn:simpliss:nfse\"><sis:CancelarNfseEnvio><Pedido>"
                                 "<InfPedidoCancelamento><IdentificacaoNfse><Numero>501</Numero><Cnpj>11222333000181"
                                 "</Cnpj><InscricaoMunicipal>12.345-6</InscricaoMunicipal><CodigoMunicipio>3550308"
                                 "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"))
        << r.Corpo.toStdString();
    EXPECT_TRUE(r.Corpo.contains("<sis1:P2>Senha&amp;Secreta</sis1:P2>"));
    // No certificate holder is recorded, which shows that the client presented no certificate of
    // its own.
    EXPECT_TRUE(r.TitularCertificadoCliente.isEmpty());
    const QStringList logs = QDir(FAmbiente.Pasta()).entryList({S("*.xml")}, QDir::Files);
    // Without this check an empty folder would let the loop below pass without having looked at
    // anything.
    EXPECT_FALSE(logs.isEmpty());
    for (const QString &arquivo : logs) {
        QFile f(QDir(FAmbiente.Pasta()).filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Searches for the part before the ampersand, which reads the same whether the password
        // was written raw or escaped.
        EXPECT_FALSE(f.readAll().contains("Senha")) << arquivo.toStdString();
    }
}
