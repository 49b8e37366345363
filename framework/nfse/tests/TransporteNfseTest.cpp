// SOAP and REST exchanges with a loopback HTTPS server: verified TLS, client certificates, logs with secrets
// masked, and every kind of bad answer reported as an error.
#include "framework/core/Dialogs.h"
#include "framework/core/Settings.h"
#include "framework/net/Http.h"
#include "framework/net/Rest.h"
#include "framework/nfse/LogTroca.h"
#include "framework/nfse/WsdlServico.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorHttpsTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// Runs the SOAP, HTTP and REST clients against a local HTTPS server whose answers are scripted per
// path, then inspects both what the client returned and what the server received. SetUp makes the
// test CA the configured one, without which the server's certificate would not verify.
// Certificates for the client side come from the store by id. The log tests read the files back to
// see that credentials reached the service but not the disk.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Decodes as UTF-8, so the log files can be searched as text.
QString Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The service's XML travels as escaped text inside outputXML, so unwrapping has to undo the
// escaping before the caller sees the Protocolo tag.
const QByteArray kResposta = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<RecepcionarLoteRpsResponse xmlns=\"urn:nfse\"><outputXML>&lt;EnviarLoteRpsResposta&gt;"
                             "&lt;Protocolo&gt;P-77&lt;/Protocolo&gt;&lt;/EnviarLoteRpsResposta&gt;</outputXML>"
                             "</RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";

// A client of one operation, as the city layouts write them.
class TWsdlServicoEnviarTeste : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // A field so that a test may change it; it is sent as the SOAPAction header.
    QString FSoapAction = S("urn:nfse/RecepcionarLoteRps");
    // RequisicaoSoap supplies address, certificate and secrets; only the envelope and the action
    // are added. The lot goes in as the inputXML parameter, and the content of outputXML comes
    // back. No log is written here, as ChamarAndLog does that around this call.
    QString Chamar(const QString &xml) override
    {
        TnEnviarMensagemSoapRequest r = RequisicaoSoap();
        TnEnvelopeSoap e;
        e.Operacao = S("RecepcionarLoteRps");
        e.Namespace = S("urn:nfse");
        e.Parametros = {{S("inputXML"), xml}};
        r.Envelope = nSoap::Envelopar(e);
        r.SoapAction = FSoapAction;
        return TnSoapUtils::Desenvelopar(EnviarMensagemSoap(r).Resposta, S("outputXML"));
    }
};

class TransporteNfseTest : public ::testing::Test
{
  protected:
    // Runs after the members are constructed, so the environment and the certificates declared
    // below it already exist.
    void SetUp() override { TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem); }
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
};
} // namespace

TEST_F(TransporteNfseTest, SoapCallOverVerifiedTlsWithClientCertificateLogsBothFilesMasked)
{
    // With true the server asks for a client certificate, whose holder it then reports with each
    // request.
    TnServidorHttpsTeste srv(FCerts, true);
    srv.Responder(S("/nfse"), {200, S("text/xml"), kResposta});
    const QString cert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    const QString pasta = FAmbiente.Pasta() + S("/logs");

    // Designated initialisers must follow the order of the struct's fields; the ones left out keep
    // their defaults.
    TWsdlServicoEnviarTeste ws({.Url = srv.Url(S("/nfse")),
                                .Descricao = S("Envio_Lote_7"),
                                .PastaLog = pasta,
                                .Certificado = cert,
                                .Segredos = {S("SenhaDaPrefeitura9")}});
    // The password is both in a known tag and among the secrets, while the login is not a declared
    // secret and can only be masked through its tag name.
    const QString lote = S("<EnviarLoteRpsEnvio><Senha>SenhaDaPrefeitura9</Senha><Login>escritorio1</Login>"
                           "<Dados>x</Dados></EnviarLoteRpsEnvio>");
    const QString resposta = ws.ChamarAndLog(lote);
    EXPECT_EQ(resposta, S("<EnviarLoteRpsResposta><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>"));

    const auto reqs = srv.Requisicoes();
    // Stops the test before reqs[0] is read if nothing arrived.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].TitularCertificadoCliente, FCerts.TitularCliente);
    // The action is sent between quotes, and the server's record is looked up by lower-case header
    // names.
    EXPECT_EQ(reqs[0].Cabecalhos.value(S("soapaction")), S("\"urn:nfse/RecepcionarLoteRps\""));
    EXPECT_TRUE(reqs[0].Cabecalhos.value(S("content-type")).startsWith(S("text/xml")));
    EXPECT_TRUE(reqs[0].Corpo.contains("SenhaDaPrefeitura9")); // the service gets it, the logs do not

    // The log name is the folder, then Descricao, then _request.xml or _response.xml.
    EXPECT_EQ(ws.PegarNomeArqLogResponse(), pasta + S("/Envio_Lote_7_response.xml"));
    const QString logReq = Ler(pasta + S("/Envio_Lote_7_request.xml"));
    const QString logResp = Ler(ws.PegarNomeArqLogResponse());
    // Masking must leave the ordinary content of the message readable.
    EXPECT_TRUE(logReq.contains(S("<Dados>x</Dados>")));
    EXPECT_FALSE(logReq.contains(S("SenhaDaPrefeitura9")));
    EXPECT_FALSE(logReq.contains(S("escritorio1")));
    EXPECT_TRUE(logReq.contains(S("<Senha>****</Senha>")));
    EXPECT_TRUE(logResp.contains(S("P-77")));
    EXPECT_EQ(QFile(ws.PegarNomeArqLogResponse()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(TransporteNfseTest, TheUserPicksTheClientCertificateWhenTheCallHasNone)
{
    TnServidorHttpsTeste srv(FCerts, true);
    // Registered without a path, this answer also serves the call to /x.
    srv.Responder(QString(), {200, S("text/xml"), kResposta});
    const QString legado = FAmbiente.Importar(FCerts.ClienteLegadoPfx, FCerts.Senha);
    auto scripted = std::make_unique<TnScriptedDialogs>();
    TnScriptedDialogs *d = scripted.get();
    auto anterior = nSetDialogService(std::move(scripted));
    d->ResponderLista(0);
    TnEnviarMensagemSoapRequest r;
    r.Envelope = nSoap::EnveloparParaSoapPadrao(S("<a/>"));
    r.Url = srv.Url(S("/x"));
    // Asks for a client certificate although the request names none, which is what opens the list.
    r.VincularCertificado = true;
    const TnEnviarMensagemSoapResponse a = EnviarMensagemSoap(r);
    // The answer tells which certificate was picked. The request itself doesn't keep it, so the
    // second call asks again.
    EXPECT_EQ(a.Certificado, legado);
    EXPECT_EQ(srv.Requisicoes().last().TitularCertificadoCliente, FCerts.TitularCliente);
    d->ResponderLista(TnScriptedDialogs::Cancelar);
    EXPECT_THROW(EnviarMensagemSoap(r), EnException); // no certificate chosen: nothing is sent
    // Still the one request from before, which shows that cancelling stopped the call before it
    // reached the server.
    EXPECT_EQ(srv.Requisicoes().size(), 1);
    nSetDialogService(std::move(anterior));
}

// An ISO-8859-1 exchange: the accented name goes out as single bytes, the answer is read in the encoding it
// declares (ISO-8859-1 when it declares none), and a character the encoding lacks stops the call before sending.
TEST_F(TransporteNfseTest, AnIso88591ExchangeKeepsTheAccentsBothWays)
{
    TnServidorHttpsTeste srv(FCerts);
    const QString resposta = S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><soap:Envelope "
                               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r>Não há notas "
                               "para José</r></soap:Body></soap:Envelope>");
    // The three answers differ in what the header says: ISO-8859-1, nothing, and UTF-8. In the
    // last the XML text still declares ISO-8859-1 although its bytes are UTF-8, so the header's
    // charset has to win.
    srv.Responder(S("/latin1"), {200, S("text/xml; charset=ISO-8859-1"), resposta.toLatin1()});
    srv.Responder(S("/sem-charset"), {200, S("text/xml"), resposta.toLatin1()});
    srv.Responder(S("/utf8"), {200, S("text/xml; charset=utf-8"), resposta.toUtf8()});
    TnEnviarMensagemSoapRequest r;
    r.Envelope = S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e><nome>José Araújo</nome></e>");
    r.Latin1 = true;
    for (const char *caminho : {"/latin1", "/sem-charset", "/utf8"}) {
        r.Url = srv.Url(S(caminho));
        EXPECT_TRUE(EnviarMensagemSoap(r).Resposta.contains(S("Não há notas para José"))) << caminho;
    }
    const TnRequisicaoTeste q = srv.Requisicoes().first();
    EXPECT_EQ(q.Cabecalhos.value(S("content-type")), S("text/xml; charset=ISO-8859-1"));
    // é is the single byte E9 and ú the single byte FA, where UTF-8 would take two bytes for each.
    EXPECT_TRUE(q.Corpo.contains("<nome>Jos\xe9 Ara\xfajo</nome>")) << q.Corpo.toStdString();
    // ISO-8859-1 has ë but not the euro sign, so that one character is what stops the call. The
    // count below stays at the 3 requests of the loop.
    r.Envelope = S("<e><nome>Zoë €</nome></e>");
    EXPECT_THROW(EnviarMensagemSoap(r), EnException);
    EXPECT_EQ(srv.Requisicoes().size(), 3);
}

TEST_F(TransporteNfseTest, BadPeersAndBadAnswersAreClearErrors)
{
    TnServidorHttpsTeste srv(FCerts);
    const QByteArray fault = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Lote inválido</faultstring>"
                             "</soap:Fault></soap:Body></soap:Envelope>";
    srv.Responder(S("/fault"), {500, S("text/xml"), fault});
    srv.Responder(S("/500"), {500, S("text/html"), "<html>Erro interno do servidor</html>"});
    srv.Responder(S("/texto"), {200, S("text/plain"), "servico em manutencao"});
    srv.Responder(S("/doctype"),
                  {200, S("text/xml"), "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>"});
    // The answer is held back longer than the 1 second allowed by its case, while the other cases
    // wait up to 30.
    srv.Responder(S("/lento"), {200, S("text/xml"), kResposta, 2500});
    // A peer whose certificate is valid and of a trusted CA, but names another host than the one called.
    TnCertificadosTeste outroNome = FCerts;
    outroNome.ServidorCertPem = FCerts.ServidorOutroNomeCertPem;
    TnServidorHttpsTeste impostor(outroNome);
    impostor.Responder(QString(), {200, S("text/xml"), kResposta});

    // An empty ca leaves the CA from SetUp in force. One case names another CA, so the same server
    // that was accepted before must now fail verification.
    struct Caso {
        QString url;
        QString ca;
        int timeout;
        const char *mensagem;
    } casos[] = {
        {srv.Url(S("/fault")), QString(), 30, "falha SOAP: Lote inválido (soap:Server)"},
        {srv.Url(S("/500")), QString(), 30, "erro HTTP 500"},
        {srv.Url(S("/texto")), QString(), 30, "não é um XML válido"},
        {srv.Url(S("/doctype")), QString(), 30, "DOCTYPE"},
        {srv.Url(S("/lento")), QString(), 1, "tempo limite"},
        {srv.Url(S("/fault")), FCerts.OutraCaPem, 30, "certificado do servidor não pôde ser verificado"},
        {impostor.Url(S("/nfse")), QString(), 30, "certificado do servidor não pôde ser verificado"},
        {S("http://127.0.0.1:1/x"), QString(), 30, "não usa conexão segura"},
        {S(""), QString(), 30, "não foi informado na configuração"},
    };
    for (const Caso &c : casos) {
        TnEnviarMensagemSoapRequest r;
        r.Envelope = nSoap::EnveloparParaSoapPadrao(S("<a/>"));
        r.Url = c.url;
        r.ArquivoCA = c.ca;
        r.TimeoutSegundos = c.timeout;
        try {
            EnviarMensagemSoap(r);
            ADD_FAILURE() << "accepted: " << c.url.toStdString();
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.mensagem))) << c.mensagem << " -> " << e.what();
        }
    }
    // The HTTP 500 body comes back with the error; a fault can be asked for as the answer.
    TnEnviarMensagemSoapRequest r;
    r.Envelope = nSoap::EnveloparParaSoapPadrao(S("<a/>"));
    r.Url = srv.Url(S("/500"));
    try {
        EnviarMensagemSoap(r);
    } catch (const EnHttp &e) {
        // EnHttp carries the status and the raw body beside the message, so a caller can still
        // read what the service said.
        EXPECT_EQ(e.Status(), 500);
        EXPECT_EQ(e.Corpo(), QByteArray("<html>Erro interno do servidor</html>"));
    }
    r.Url = srv.Url(S("/fault"));
    // The same HTTP 500 that raised an error in the table is now returned as text, because it
    // carries a SOAP fault.
    r.FaultComoResposta = true;
    EXPECT_TRUE(EnviarMensagemSoap(r).Resposta.contains(S("Lote inválido")));
}

TEST_F(TransporteNfseTest, AnAnswerPastItsLimitIsRefusedWhetherItsLengthIsAnnouncedOrNot)
{
    TnServidorHttpsTeste srv(FCerts);
    // Three times the 1 MiB limit set below. nHttp::Enviar doesn't parse the body, so plain
    // letters will do.
    const QByteArray grande(3 * 1024 * 1024, 'x');
    srv.Responder(S("/anunciada"), {200, S("text/xml"), grande});
    TnRespostaTeste fluxo{200, S("text/xml"), grande};
    fluxo.SemTamanho = true; // read until the server closes: only the reading can stop it
    srv.Responder(S("/fluxo"), fluxo);
    srv.Responder(S("/cabe"), {200, S("text/xml"), QByteArray(1024 * 1024, 'y')});
    for (const char *caminho : {"/anunciada", "/fluxo"}) {
        SCOPED_TRACE(caminho);
        TnHttpRequisicao r;
        r.Url = srv.Url(S(caminho));
        // The limit belongs to the request. An announced length can be judged from the header, but
        // the stream must be counted as it is read.
        r.TamanhoMaximoResposta = 1024 * 1024;
        try {
            nHttp::Enviar(r);
            ADD_FAILURE() << "accepted";
        } catch (const EnHttp &e) {
            EXPECT_TRUE(e.Message().contains(S("passa de 1 MiB"))) << e.what();
            // The part already received is not attached to the error.
            EXPECT_TRUE(e.Corpo().isEmpty());
        }
    }
    // Exactly at the limit is still an answer.
    TnHttpRequisicao r;
    r.Url = srv.Url(S("/cabe"));
    r.TamanhoMaximoResposta = 1024 * 1024;
    EXPECT_EQ(nHttp::Enviar(r).Corpo.size(), 1024 * 1024);
}

// Plain HTTP needs two things together, a homologation request and the setting turned on; the test
// takes away one at a time.
TEST_F(TransporteNfseTest, PlainHttpOnlyInHomologationWithTheSettingAndSoap12Headers)
{
    TnHttpRequisicao h;
    h.Url = S("http://127.0.0.1:9/x");
    h.Homologacao = true;
    EXPECT_THROW(nHttp::Enviar(h), EnHttp); // refused: setting off
    TnSettings::Instance().SetValue(S("nfse/permitirHttpHomologacao"), true);
    try {
        nHttp::Enviar(h); // now tried (nothing listens on port 9)
        ADD_FAILURE();
    } catch (const EnHttp &e) {
        // The call still fails, but for lack of a listener: the message no longer speaks of a
        // secure connection.
        EXPECT_FALSE(e.Message().contains(S("conexão segura"))) << e.what();
    }
    h.Homologacao = false;
    EXPECT_THROW(nHttp::Enviar(h), EnHttp);

    TnServidorHttpsTeste srv(FCerts);
    srv.Responder(QString(), {200, S("application/soap+xml"), kResposta});
    TnEnviarMensagemSoapRequest r;
    TnEnvelopeSoap e;
    // The version is set twice, here for the envelope's namespace and on the request for the
    // headers, and the two must agree.
    e.Soap12 = true;
    e.Corpo = S("<a/>");
    r.Envelope = nSoap::Envelopar(e);
    r.Url = srv.Url(S("/v12"));
    r.SoapAction = S("urn:op");
    r.Soap12 = true;
    EnviarMensagemSoap(r);
    const auto req = srv.Requisicoes().last();
    // SOAP 1.2 carries the action as a parameter of the content type, not in a SOAPAction header.
    EXPECT_EQ(req.Cabecalhos.value(S("content-type")), S("application/soap+xml; charset=utf-8; action=\"urn:op\""));
    EXPECT_TRUE(req.Corpo.contains("http://www.w3.org/2003/05/soap-envelope"));
}

TEST_F(TransporteNfseTest, RestWithOAuth2PasswordGrant)
{
    TnServidorHttpsTeste srv(FCerts);
    srv.Responder(S("/token"), {200, S("application/json"), "{\"access_token\":\"tok-123\",\"expires_in\":300}"});
    srv.Responder(S("/api"), {200, S("application/json"), "{\"nfse\":{\"numero\":\"55\",\"itens\":[1,2]}}"});
    const QString pasta = FAmbiente.Pasta() + S("/rest");
    TnOAuth2Senha t;
    t.UrlToken = srv.Url(S("/token"));
    t.ClientId = S("cliente-x");
    // The secret, the user and the password contain &, = and @, which would split or alter the
    // form body unless encoded.
    t.ClientSecret = S("segredo&=1");
    t.Usuario = S("usuario@x");
    t.Senha = S("S3nha&x=y");
    t.PastaLog = pasta;
    t.NomeLog = S("Token");
    EXPECT_EQ(nRest::ObterTokenOAuth2Senha(t), S("tok-123"));
    const auto tokReq = srv.Requisicoes().last();
    // The encoded form shows it: @ becomes %40, & becomes %26 and = becomes %3D, so S3nha&x=y is
    // sent as S3nha%26x%3Dy.
    EXPECT_EQ(tokReq.Corpo, QByteArray("grant_type=password&username=usuario%40x&password=S3nha%26x%3Dy&"
                                       "client_id=cliente-x&client_secret=segredo%26%3D1"));
    // The client's credentials go in the Basic header as well as in the body.
    EXPECT_TRUE(tokReq.Cabecalhos.value(S("authorization")).startsWith(S("Basic ")));
    const QString logToken = Ler(pasta + S("/Token_request.xml"));
    // Searched by the part before the first special character, so both the plain and the encoded
    // password would be found.
    EXPECT_FALSE(logToken.contains(S("S3nha"))) << logToken.toStdString();
    EXPECT_FALSE(logToken.contains(S("segredo"))) << logToken.toStdString();
    // The token in the answer is a credential too, and is masked like the password.
    EXPECT_FALSE(Ler(pasta + S("/Token_response.xml")).contains(S("tok-123")));

    TnApiRequest r;
    r.Url = srv.Url(S("/api"));
    r.TipoCorpo = TnApiRequest::ComCorpo;
    r.Corpo = "{\"a\":1}";
    r.AddHeader(S("Authorization"), S("Bearer tok-123"));
    const TnApiResponse a = nRest::Executar(r);
    // Values are reached by a path with slashes. Numbers in an array come back as text, and a path
    // that leads nowhere gives an empty text without an error.
    EXPECT_EQ(TnUtilJson::GetValorJson(a.Texto, S("nfse/numero")), S("55"));
    EXPECT_EQ(TnUtilJson::GetArrayJson(a.Texto, S("nfse/itens")), QStringList({S("1"), S("2")}));
    EXPECT_EQ(TnUtilJson::GetValorJson(a.Texto, S("nfse/nada")), QString());

    // A new answer for the same path takes the place of the earlier one.
    srv.Responder(S("/token"), {401, S("application/json"), "{\"error\":\"invalid_grant\"}"});
    try {
        nRest::ObterTokenOAuth2Senha(t);
        ADD_FAILURE();
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().startsWith(S("Erro ao solicitar o token de autenticação HTTP 401"))) << e.what();
    }
}

TEST(LogTrocaTest, MasksCredentialsInEveryFormTheyTravel)
{
    // The pairs mark where masking starts and stops: prefixed and escaped tags keep their markup,
    // an escaped quote doesn't end a JSON value, and grant_type=password stays because there the
    // word is a value and not a field name. Cnpj is not a credential and remains.
    struct Caso {
        const char *entrada;
        const char *saida;
    } casos[] = {
        {"<a><senha>abc</senha><ns:Password x=\"1\">p@ss</ns:Password></a>",
         "<a><senha>****</senha><ns:Password x=\"1\">****</ns:Password></a>"},
        {"&lt;Login&gt;joao&lt;/Login&gt;&lt;Cnpj&gt;1&lt;/Cnpj&gt;",
         "&lt;Login&gt;****&lt;/Login&gt;&lt;Cnpj&gt;1&lt;/Cnpj&gt;"},
        {"<X509Certificate>MIIBxyz==</X509Certificate>", "<X509Certificate>****</X509Certificate>"},
        {"{\"usuario\":\"u1\",\"senha\":\"a\\\"b\",\"cnpj\":\"9\"}",
         "{\"usuario\":\"****\",\"senha\":\"****\",\"cnpj\":\"9\"}"},
        {"grant_type=password&username=u&password=p&x=1", "grant_type=password&username=****&password=****&x=1"},
        {"<Cabecalho senha=\"abc\" versao=\"1\"/>", "<Cabecalho senha=\"****\" versao=\"1\"/>"},
        {"Authorization: Bearer abc.def", "Authorization: ****"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nLogTroca::Mascarar(S(c.entrada)), S(c.saida)) << c.entrada;
    // Hash is not a credential tag, so its content is masked only because it was passed as a
    // secret. Replacing the secret "1" as well would also have hidden the Id.
    EXPECT_EQ(nLogTroca::Mascarar(S("<Hash>token-secreto-1</Hash><Id>1</Id>"), {S("token-secreto-1"), S("1")}),
              S("<Hash>****</Hash><Id>1</Id>")); // short secrets are not replaced everywhere
}
