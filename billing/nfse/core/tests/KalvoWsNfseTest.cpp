// The NFS-e web-service clients against a loopback HTTPS server: the configured client, the typed interfaces of
// systems 51, 74 and 82 (operation, SOAP version and action, arguments, header), and the answer readers of the
// system-13 family (send, situation and lot answers, the NFS-e file of a lot).
#include "billing/nfse/cities_more/KalvoWSDLRS0399CancelarNFSe.h"
#include "billing/nfse/cities_more/KalvoWSDLRS0399EnvioLote.h"
#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"
#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "billing/nfse/core/KalvoWsdlPR0350.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/core/Settings.h"
#include "framework/nfse/UtilNFSE.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorHttpsTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// The literals hold accented Portuguese, so they are decoded as UTF-8 explicitly.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// A document-style answer whose result holds `conteudo` as escaped text.
QByteArray RespostaSoap(const char *operacao, const QString &conteudo, bool soap12 = false)
{
    // The three-argument arg() replaces its markers in one pass, so a percent sign inside the
    // content is not taken for another marker. The content is escaped, which makes it text of the
    // return element and not child elements.
    return (S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><ns:%2Response xmlns:ns=\"urn:x\"><return>%3</return>"
              "</ns:%2Response></soap:Body></soap:Envelope>")
                .arg(S(soap12 ? nSoap::Ns12 : nSoap::Ns11), S(operacao), nXml::ConverterXMLParaTexto(conteudo)))
        .toUtf8();
}

// Gives every test its own environment with the client certificate imported into it, and points
// the program at the test authority, so that the loopback server's certificate is accepted over
// HTTPS.
class KalvoWsNfseTest : public ::testing::Test
{
  protected:
    void SetUp() override { TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem); }
    TnWsdlServicoParams Params(const QString &url, const QString &descr = S("Troca"))
    {
        // Logs go under the test environment's own folder, so runs do not mix their files.
        return {.Url = url,
                .Descricao = descr,
                .PastaLog = FAmbiente.Pasta() + S("/logs"),
                .Certificado = FCert,
                .Segredos = {}};
    }
    // Declaration order matters: FCert's initializer uses both FAmbiente and FCerts, so they must
    // stay above it.
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    QString FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
};
} // namespace

TEST_F(KalvoWsNfseTest, ConfiguredClientFillsItsTemplateWrapsOnceBindsTheCertificateOnHttpsAndUnwraps)
{
    // The server asks for the client's certificate and refuses a connection without one.
    TnServidorNfseTeste srv(FCerts, true);
    // The second server does not ask for a certificate. The case that withholds it needs a server
    // that still answers, or it would fail at the connection.
    TnServidorNfseTeste aberto(FCerts);
    for (auto *s : {&srv, &aberto})
        s->Responder(QString(),
                     {200, S("text/xml"), RespostaSoap("Recepcionar", S("<Resp><Protocolo>9</Protocolo></Resp>"))});
    // The cases cover a template with the placeholder, which receives the request; a template
    // without it, which is posted as it stands and leaves the request out; and an empty template,
    // where the request is already an envelope and must not be wrapped again. The last case also
    // asks for the answer with its envelope kept.
    struct Caso {
        const char *modelo, *requisicao;
        bool ignorarCertificado, ignorarDesenvelopar;
        const char *enviado; // what the posted body holds
        const char *ausente; // and what it must not hold
        bool comCertificado;
        const char *resposta; // start of the answer handed back
    } casos[] = {
        {"<w:Lote xmlns:w=\"urn:w\">{{template}}</w:Lote>", "<Lote/>", false, false,
         "<soap:Body><w:Lote xmlns:w=\"urn:w\"><Lote/></w:Lote></soap:Body>", "{{template}}", true, "<Resp>"},
        {"<w:Fixo xmlns:w=\"urn:w\"/>", "<Lote/>", false, false, "<w:Fixo", "<Lote/>", true, "<Resp>"},
        {"", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Lote/></s:Body></s:Envelope>",
         true, true, "<s:Envelope", "<soap:Envelope", false, "<soap:Envelope"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        // The expected certificate picks the server, so two cases reach srv and one reaches
        // aberto. The request count at the end of the test relies on this.
        TnServidorNfseTeste &alvo = c.comCertificado ? srv : aberto;
        TWsdlServicoGenerico ws(Params(alvo.Url(S("/g"))), S("urn:Recepcionar"), S(c.modelo), S("return"));
        ws.IgnorarVincularCertificado = c.ignorarCertificado;
        ws.IgnorarDesenveloparSoapRetorno = c.ignorarDesenvelopar;
        const QString resposta = ws.ChamarAndLog(S(c.requisicao));
        EXPECT_TRUE(resposta.startsWith(S(c.resposta))) << resposta.toStdString();
        const TnRequisicaoTeste req = alvo.Requisicoes().last();
        EXPECT_TRUE(req.Corpo.contains(c.enviado)) << req.Corpo.toStdString();
        EXPECT_FALSE(req.Corpo.contains(c.ausente));
        // The trailing space makes this match opening tags that carry attributes and skip the
        // closing tag, so 1 means a single envelope.
        EXPECT_EQ(req.Corpo.count("Envelope "), 1);
        // The server records the subject of the certificate the client presented. It must be empty
        // exactly when the case withholds the certificate.
        EXPECT_EQ(req.TitularCertificadoCliente.isEmpty(), !c.comCertificado);
        EXPECT_EQ(req.Cabecalhos.value(S("soapaction")), S("\"urn:Recepcionar\""));
    }
    // Told not to present it, or on a plain address, the client sends no certificate.
    TWsdlServicoGenerico semCert(Params(srv.Url(S("/g"))), S("a"), QString(), S("return"));
    // The certificate is still in the parameters here; the flag alone keeps it from being
    // presented, and srv then refuses the connection.
    semCert.IgnorarVincularCertificado = true;
    EXPECT_THROW(semCert.ChamarAndLog(S("<Lote/>")), EnException);
    // Still the two requests of the table: the refused connection left none behind.
    EXPECT_EQ(srv.Requisicoes().size(), 2);
}

TEST_F(KalvoWsNfseTest, TypedInterfacesPostTheirOperationWithItsActionVersionAndArguments)
{
    // What the interfaces carry is a text of the caller's, not a city's document: the plain server records it.
    TnServidorHttpsTeste srv(FCerts);
    // One inner answer serves all the cases. Getting it back unchanged shows that the client took
    // it out of the envelope and undid the escaping.
    const QString interno = S("<Resposta><Situacao>4</Situacao></Resposta>");
    // The answer is SOAP 1.2 and its element is opResponse for every case, including the two that
    // post SOAP 1.1. The typed clients therefore find the result without relying on the
    // operation's name or on their own version.
    srv.Responder(QString(), {200, S("application/soap+xml"), RespostaSoap("op", interno, true)});
    // The bare ampersand is deliberate: this is not well-formed XML, so it gets through only if
    // the client escapes it as text without parsing it.
    const QString lote = S("<EnviarLoteRpsEnvio><LoteRps>1 & 2</LoteRps></EnviarLoteRpsEnvio>");
    // The clients are unrelated types to the table, so each case wraps its construction and call
    // in one function. The expected action is looked up in a different header depending on soap12.
    struct Caso {
        std::function<QString(TnWsdlServicoParams)> chamar;
        const char *operacao, *acaoOuContentType;
        bool soap12;
        const char *argumento;
    } casos[] = {
        {[&](auto p) { return TWsdlServicoConsultarSituacaoLoteRS0399(p).ChamarAndLog(lote); },
         "consultarSituacaoLoteRps", "action=\"urn:consultarSituacaoLoteRps\"", true, "<xml>"},
        {[&](auto p) { return TWsdlServicoConsultarLoteRS0399(p).ChamarAndLog(lote); }, "consultarLoteRps",
         "action=\"urn:consultarLoteRps\"", true, "<xml>"},
        {[&](auto p) { return TWsdlServicoEnviarRS0399(p).ChamarAndLog(lote); }, "recepcionarLoteRps",
         "action=\"urn:recepcionarLoteRps\"", true, "<xml>"},
        {[&](auto p) { return TWsdlServicoCancelarNFSeRS0399(p).ChamarAndLog(lote); }, "cancelarNfse",
         "action=\"urn:cancelarNfse\"", true, "<xml>"},
        {[&](auto p) { return TWsdlServicoBethaVersao2Consultar(p).ChamarAndLog(lote); }, "ConsultarLoteRps",
         "\"ConsultarLoteRpsEnvio\"", false, "<nfseDadosMsg>"},
        {[&](auto p) { return TWsdlServicoEnviarPR0350(p).ChamarAndLog(lote); }, "RecepcionarLoteRpsV3",
         "\"RecepcionarLoteRpsV3\"", false, "<nfseDadosMsg>"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.operacao);
        EXPECT_EQ(c.chamar(Params(srv.Url(S("/ws")))), interno);
        // Requests are recorded in the order sent, so the last one belongs to the call just made.
        const TnRequisicaoTeste req = srv.Requisicoes().last();
        const QString corpo = QString::fromUtf8(req.Corpo);
        // The leading colon asks for a prefixed operation element, and the rest for the
        // declaration of its op prefix.
        EXPECT_TRUE(corpo.contains(S(":%1 xmlns:op=").arg(S(c.operacao)))) << corpo.toStdString();
        // The argument element must hold the whole request as escaped text, with the ampersand
        // turned into &amp;.
        EXPECT_TRUE(corpo.contains(S(c.argumento) + S("&lt;EnviarLoteRpsEnvio&gt;&lt;LoteRps&gt;1 &amp; 2")))
            << corpo.toStdString();
        // The SOAP 1.2 namespace must appear in a 1.2 message and be absent from a 1.1 message.
        EXPECT_EQ(corpo.contains(S(nSoap::Ns12)), c.soap12);
        // SOAP 1.2 carries the action as a parameter of Content-Type, while SOAP 1.1 has a
        // SOAPAction header of its own.
        const QString cabecalho =
            c.soap12 ? req.Cabecalhos.value(S("content-type")) : req.Cabecalhos.value(S("soapaction"));
        EXPECT_TRUE(cabecalho.contains(S(c.acaoOuContentType))) << cabecalho.toStdString();
    }
    // The version-2 header carries 2.02 as the attribute and as the data version.
    const QString corpo = QString::fromUtf8(srv.Requisicoes()[4].Corpo);
    // Index 4 is the fifth case of the table, the ConsultarLoteRps client that posts nfseDadosMsg.
    // Reordering the table would break this check. The header travels as escaped text too, hence
    // the &quot; around its attributes.
    EXPECT_TRUE(
        corpo.contains(S("&lt;cabecalho xmlns=&quot;http://www.betha.com.br/e-nota-contribuinte-ws&quot; "
                         "versao=&quot;2.02&quot;&gt;&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;")))
        << corpo.toStdString();
    // No address: a configuration error before anything is posted.
    EXPECT_THROW(TWsdlServicoConsultarLoteRS0399(Params(QString())).ChamarAndLog(lote), EnException);
    // The table's six requests are all that the server saw, so the missing address was noticed
    // before any connection.
    EXPECT_EQ(srv.Requisicoes().size(), 6);
    // System 16 carries the request as XML content, without its declaration, and reads XML back.
    srv.Responder(S("/foz"),
                  {200, S("application/soap+xml"),
                   S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><CancelamentoNFSEResponse><CancelamentoNFSEResult>"
                     "<CancelarNfseResposta><Ok/></CancelarNfseResposta></CancelamentoNFSEResult>"
                     "</CancelamentoNFSEResponse></soap:Body></soap:Envelope>")
                       .arg(S(nSoap::Ns12))
                       .toUtf8()});
    // Here the result holds elements instead of escaped text, and the client hands them back
    // serialized, without the result element around them.
    EXPECT_EQ(TWsdlServicoFozIguacuPRCancelarNfse(Params(srv.Url(S("/foz"))))
                  .ChamarAndLog(S("<?xml version=\"1.0\"?><CancelarNfseEnvio><Pedido/></CancelarNfseEnvio>")),
              S("<CancelarNfseResposta><Ok/></CancelarNfseResposta>"));
    // An XML declaration is allowed only at the start of a document, so it has to go before the
    // request is embedded. The empty xmlns keeps the request in no namespace; without it the
    // elements would take on a default namespace declared further out.
    EXPECT_TRUE(srv.Requisicoes().last().Corpo.contains(
        "<xml><CancelarNfseEnvio xmlns=\"\"><Pedido/></CancelarNfseEnvio></xml>"))
        << srv.Requisicoes().last().Corpo.toStdString();
    // Only the last underscore turns into a dot: the ones inside tm_lote_rps_service stay. The
    // SOAP action is built from the same external name, after the urn:loterpswsdl# prefix.
    EXPECT_EQ(nLoteRpsWsdl::NomeExterno(S("tm_lote_rps_service_consultarRPS")), S("tm_lote_rps_service.consultarRPS"));
    EXPECT_EQ(nLoteRpsWsdl::Operacao(S("tm_lote_rps_service_importarLoteRPS"), {}).SoapAction,
              S("urn:loterpswsdl#tm_lote_rps_service.importarLoteRPS"));
}

TEST(KalvoLeitoresPR0094Test, SendAnswersAreAcceptedOnlyWithAProtocol)
{
    const char *ns = "xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"";
    // A protocol decides success. Messages join code, text and correction with " - ", and a
    // missing correction leaves no dangling separator, as in "E4 - Lote inválido". An empty
    // message list without a protocol still yields one explanatory message, and a wrong root
    // element is reported by the name that was expected.
    struct Caso {
        QString resposta;
        bool sucesso;
        QStringList mensagens;
        const char *protocolo;
    } casos[] = {
        {S("<EnviarLoteRpsResposta %1><NumeroLote>12</NumeroLote><DataRecebimento>2024-03-05T14:07:09</DataRecebimento>"
           "<Protocolo>ABC-1</Protocolo></EnviarLoteRpsResposta>")
             .arg(S(ns)),
         true,
         {},
         "ABC-1"},
        {S("<EnviarLoteRpsResposta %1><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já "
           "informado</Mensagem><Correcao>Envie outro</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E4"
           "</Codigo><Mensagem>Lote inválido</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
           "</EnviarLoteRpsResposta>")
             .arg(S(ns)),
         false,
         {S("E10 - RPS já informado - Envie outro"), S("E4 - Lote inválido")},
         ""},
        {S("<EnviarLoteRpsResposta %1><ListaMensagemRetorno/></EnviarLoteRpsResposta>").arg(S(ns)),
         false,
         {S("A resposta da prefeitura não traz o protocolo de recebimento do lote.")},
         ""},
        {S("<Outra/>"), false, {S("A resposta da prefeitura não traz o elemento EnviarLoteRpsResposta.")}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        // A new reader and a new result per case keep messages and protocol from carrying over.
        TEnviadorLoteRPSPR0094 e;
        e.FPathLog = S("/tmp/x/");
        e.FLote = 12;
        TRetornoWS r;
        // The answer is passed in directly, so this exercises the reading alone, with no server
        // involved.
        e.MontarRetornoWS(c.resposta, S("EnviarLoteRpsResposta"), r);
        EXPECT_EQ(r.Sucesso, c.sucesso);
        EXPECT_EQ(r.Mensagens, c.mensagens);
        EXPECT_EQ(r.Protocolo, S(c.protocolo));
        // The name is built from the log path and the lot number 12, and it is set for refused
        // answers as well as accepted ones.
        EXPECT_EQ(r.NomeArquivoResposta, S("/tmp/x/EnviarLoteRPS_12_response.xml"));
    }
    // Without a start name the result element of a SOAP answer is read.
    TEnviadorLoteRPSPR0094 e;
    TRetornoWS r;
    // The empty start name makes the reader go through Body and the response element R to Res,
    // whatever they are called.
    e.MontarRetornoWS(S("<s:Envelope xmlns:s=\"%1\"><s:Body><R><Res><NumeroLote>3</NumeroLote><Protocolo>P</Protocolo>"
                        "</Res></R></s:Body></s:Envelope>")
                          .arg(S(nSoap::Ns11)),
                      QString(), r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroLote, S("3"));
}

TEST(KalvoLeitoresPR0094Test, SituationAndLotAnswersGiveTheirHeadsMessagesAndNfse)
{
    // The folder and what is written to it disappear when the test ends.
    QTemporaryDir pasta;
    TConsultadorLoteRPSPR0094 c;
    // Both paths carry their closing slash; the lot's file is later expected right under this
    // folder.
    c.FPathLog = c.FPath = pasta.path() + S("/");
    c.FLote = 7;
    c.FCodigoEscrit = 3;
    // The same result object is passed to every call below, so each reader has to overwrite what
    // the previous one left: success here must turn to failure after the next answer.
    TRetornoWS r;
    c.MontarRetornoWSSituacao(S("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>2</Situacao>"
                                "</ConsultarSituacaoLoteRpsResposta>"),
                              r);
    // Success means that the query was answered, not that the lot is finished: situation 2 is a
    // success whose title says the lot is not processed yet.
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Situacao, S("2"));
    EXPECT_EQ(r.Titulo, S("Lote ainda não processado"));
    c.MontarRetornoWSSituacao(S("<ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>"
                                "E86</Codigo><Mensagem>Protocolo inexistente</Mensagem></MensagemRetorno>"
                                "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>"),
                              r);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Titulo, S("Ocorreram problemas durante a consulta da situação do lote RPS."));
    EXPECT_EQ(r.Mensagens, QStringList{S("E86 - Protocolo inexistente")});

    // No messages and no NFS-e: the two texts, no file.
    c.MontarRetornoWSConsultaLote(S("<ConsultarLoteRpsResposta/>"), QString(), r);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Mensagens.size(), 1);
    // An answer without notes must not leave an empty file that looks like a result.
    EXPECT_FALSE(QFile::exists(pasta.path() + S("/NFSe_geradas_Lote_7.xml")));

    // The number fills three places, so "101" gives id n101, Numero 101 and code CV101, and a
    // value read from the wrong element would show. The cancellation goes beside Nfse, inside the
    // same CompNfse.
    auto comp = [](const char *numero, const char *rps, const char *cancelamento) {
        return S("<CompNfse><Nfse><InfNfse id=\"n%1\"><Numero>%1</Numero><CodigoVerificacao>CV%1</CodigoVerificacao>"
                 "<DataEmissao>2024-03-05T14:07:09</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie>"
                 "<Tipo>1</Tipo></IdentificacaoRps><Discriminacao>Honorários</Discriminacao></InfNfse></Nfse>%3"
                 "</CompNfse>")
            .arg(S(numero), S(rps), S(cancelamento));
    };
    // The first note is valid and the second carries a cancellation, so one answer covers both
    // statuses.
    c.MontarRetornoWSConsultaLote(
        S("<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><ListaNfse>") +
            comp("101", "1", "") +
            comp("102", "2",
                 "<NfseCancelamento><Confirmacao><DataHora>2024-03-06T09:00:00</DataHora></Confirmacao>"
                 "</NfseCancelamento>") +
            S("</ListaNfse></ConsultarLoteRpsResposta>"),
        QString(), r);
    // These stop the test on failure, because the lines below index both notes.
    ASSERT_TRUE(r.Sucesso);
    ASSERT_EQ(r.Nfse.size(), 2);
    EXPECT_EQ(r.Titulo, S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado. "));
    // This comes from FCodigoEscrit, set on the reader above; the answer has no such value.
    EXPECT_EQ(r.Nfse[0].CodigoEscrit, S("3"));
    EXPECT_EQ(r.Nfse[0].NumeroNfse, S("101"));
    EXPECT_EQ(r.Nfse[0].CodigoVerificacao, S("CV101"));
    EXPECT_EQ(r.Nfse[0].DataEmissao, S("2024-03-05T14:07:09"));
    EXPECT_EQ(r.Nfse[0].NumeroRps, S("1"));
    EXPECT_EQ(r.Nfse[0].SerieRps, S("A"));
    // Status is "1" for the note without NfseCancelamento and "2" for the one with it, which also
    // supplies the cancellation date.
    EXPECT_EQ(r.Nfse[0].Status, S("1"));
    EXPECT_EQ(r.Nfse[1].Status, S("2"));
    EXPECT_EQ(r.Nfse[1].DataCancelamento, S("2024-03-06T09:00:00"));
    EXPECT_EQ(r.NomeArquivoResposta, pasta.path() + S("/NFSe_geradas_Lote_7.xml"));
    QFile f(r.NomeArquivoResposta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    // The file is declared and written as ISO-8859-1, although the answer was handed over as a
    // Unicode string.
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << arquivo.toStdString();
    // The notes are written under tcCompNfse instead of the CompNfse of the answer. The pattern
    // stops before InfNfse's attributes, so their form does not matter.
    EXPECT_EQ(arquivo.count("<tcCompNfse><Nfse><InfNfse"), 2);
    // The byte E1 is "á" in ISO-8859-1. In UTF-8 it would be the two bytes C3 A1, contradicting
    // the declaration.
    EXPECT_TRUE(arquivo.contains("Honor\xe1rios"));
}

TEST_F(KalvoWsNfseTest, SystemThirteenClientValidatesConsultsAndCancels)
{
    TnServidorNfseTeste srv(FCerts, true);
    // Each operation answers on its own, in the city's namespace.
    const QString ns = S(" xmlns=\"%1\"").arg(S(CancelamentoNfseTeste::kNs1));
    // The operations share one address, so the answers are told apart by SOAP action. The
    // validation answers with a plain sentence instead of a document.
    srv.ResponderAcao(S("urn:ValidarXml"),
                      {200, S("text/xml"), RespostaSoap("ValidarXml", S("O xml enviado é válido"))});
    // With situation 4 the client goes on from the situation to fetch the lot, which is why four
    // requests are expected below.
    srv.ResponderAcao(S("urn:ConsultarSituacaoLoteRps"),
                      {200, S("text/xml"),
                       RespostaSoap("ConsultarSituacaoLoteRps", S("<ConsultarSituacaoLoteRpsResposta%1><NumeroLote>7"
                                                                  "</NumeroLote><Situacao>4</Situacao>"
                                                                  "</ConsultarSituacaoLoteRpsResposta>")
                                                                    .arg(ns))});
    srv.ResponderAcao(
        S("urn:ConsultarLoteRps"),
        {200, S("text/xml"),
         RespostaSoap("ConsultarLoteRps",
                      S("<ConsultarLoteRpsResposta%1><ListaNfse><CompNfse><Nfse><InfNfse><Numero>55</Numero>"
                        "<CodigoVerificacao>AB</CodigoVerificacao><DataEmissao>2024-03-05T10:00:00</DataEmissao>"
                        "<IdentificacaoRps><Numero>3</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                        "</InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>")
                          .arg(ns))});
    // This default answer serves a request whose action has none of its own; the cancellation
    // below sets no action and ends up here.
    srv.Responder(QString(), {200, S("text/xml"),
                              RespostaSoap("CancelarNfse", CancelamentoNfseTeste::ConfirmacaoCancelamento1(
                                                               S(CancelamentoNfseTeste::kNs1), 55))});
    const QString pasta = FAmbiente.Pasta() + S("/pr0094/");
    TConsultadorLoteRPSPR0094 c;
    c.FPathLog = c.FPath = pasta;
    c.FUrl = srv.Url(S("/nfse"));
    c.FLote = 7;
    c.FCodigoEscrit = 1;
    c.FCertSelecionado = FCert;
    c.FCnpjPrestador = S("11222333000181");
    c.FInscrMunicPrestador = S("123");
    c.FProtocolo = S("P-7");
    // Consultar makes three kinds of call, and each has its own action field. They must match the
    // actions registered on the server above.
    c.FSoapAction = S("urn:ConsultarLoteRps");
    c.FSoapActionSituacao = S("urn:ConsultarSituacaoLoteRps");
    c.FSoapActionValidarXml = S("urn:ValidarXml");
    const TRetornoWS r = c.Consultar();
    ASSERT_TRUE(r.Sucesso) << r.Titulo.toStdString();
    ASSERT_EQ(r.Nfse.size(), 1);
    EXPECT_EQ(r.Nfse[0].NumeroNfse, S("55"));
    const auto reqs = srv.Requisicoes();
    // Stops here on a different count, since the checks below index up to reqs[3].
    ASSERT_EQ(reqs.size(), 4); // validation and situation, validation and lot
    EXPECT_EQ(reqs[0].Cabecalhos.value(S("soapaction")), S("\"urn:ValidarXml\""));
    // The validation call carries the situation request inside CDATA, so its markup arrives as
    // text and not as elements of the envelope.
    EXPECT_TRUE(reqs[0].Corpo.contains("<![CDATA[<ConsultarSituacaoLoteRpsEnvio"));
    EXPECT_TRUE(reqs[3].Corpo.contains("<Protocolo>P-7</Protocolo>"));
    // The log name holds the step's description, with its spaces and accents, followed by the lot
    // number.
    EXPECT_TRUE(QFile::exists(pasta + S("Validacao_Consultar Situação do Lote RPS 7_Lote_7_response.xml")));
    EXPECT_TRUE(QFile::exists(pasta + S("NFSe_geradas_Lote_7.xml")));

    TCanceladorNFSePR0094 k;
    k.FPathLog = pasta;
    k.FUrl = srv.Url(S("/nfse"));
    k.FCertSelecionado = FCert;
    EXPECT_THROW(k.Cancelar(), ENumeroNFSe); // no number: nothing is sent
    // The count is unchanged from the consultation, so the missing number was caught before any
    // posting.
    EXPECT_EQ(srv.Requisicoes().size(), 4);
    // With the number and the cancellation code in place, the same object can be used again after
    // the exception.
    k.FNFSe.NumeroNfse = S("55");
    k.FCodigoCancelamento = S("1");
    const TRetornoWS cancelada = k.Cancelar();
    EXPECT_TRUE(cancelada.Sucesso);
    // Cancelar writes the cancellation date back into the caller's note; nothing in this test sets
    // it beforehand.
    EXPECT_EQ(k.FNFSe.DataCancelamento, S("2024-03-20T09:00:00"));
    const QByteArray pedido = srv.Requisicoes().last().Corpo;
    // The signed element must carry an id, here a lowercase attribute, for the signature to refer
    // to.
    EXPECT_TRUE(pedido.contains("<InfPedidoCancelamento id=\"c1\">")) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("<Signature")) << pedido.toStdString();
}

TEST_F(KalvoWsNfseTest, System16sSignedRequestsVerifyWhereTheyStandInTheEnvelope)
{
    // A document signed on its own travels as the operation's XML content: each signature verifies in the message as
    // posted, the envelope's namespaces in scope, whether the document has a namespace of its own or none.
    TnServidorNfseTeste srv(FCerts, true); // it verifies every signature where it stands, as the city does
    // Tells the server what a request to /foz must look like: SOAP 1.2, this operation, this
    // document and exactly one signature. A request that differs is refused, and the refusals are
    // checked at the end.
    srv.Operacao({.Caminho = S("/foz"),
                  .Soap = 12,
                  .Operacao = S("CancelamentoNFSE"),
                  .Documento = S("CancelarNfseEnvio"),
                  .Assinaturas = 1});
    srv.Responder(S("/foz"), {200, S("application/soap+xml"),
                              S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><R><CancelamentoNFSEResult><Ok/>"
                                "</CancelamentoNFSEResult></R></soap:Body></soap:Envelope>")
                                  .arg(S(nSoap::Ns12))
                                  .toUtf8()});
    // An empty namespace is the delicate case: once embedded, the document must still be in no
    // namespace, or the signed content would change.
    for (const char *ns : {"", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"}) {
        SCOPED_TRACE(ns);
        TnAssinarXmlRequest a;
        // An empty ns leaves the xmlns attribute out altogether instead of writing an empty one,
        // so the document is signed without any declaration.
        a.Xml = S("<CancelarNfseEnvio%1><Pedido><InfPedidoCancelamento Id=\"C1\"><Numero>7</Numero>"
                  "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
                    .arg(*ns ? S(" xmlns=\"%1\"").arg(S(ns)) : QString());
        a.Certificado = FCert;
        // The signature covers InfPedidoCancelamento and is placed in its parent, Pedido, outside
        // the content it signs.
        a.Opcoes.Elemento = S("InfPedidoCancelamento");
        a.Opcoes.Posicao = S("Pedido");
        // Signing comes before the client builds the envelope. Whatever the client changes in the
        // signed element afterwards would invalidate the digest.
        const QString assinado = TnUtilNFSE::AssinarXml2(a);
        TWsdlServicoFozIguacuPRCancelarNfse(Params(srv.Url(S("/foz")))).ChamarAndLog(assinado);
        // The body is taken as the server received it, because verifying the document as signed
        // would miss changes made while wrapping it.
        const QString posto = QString::fromUtf8(srv.Requisicoes().last().Corpo);
        // This second check does not depend on the server's own: it is given the posted message,
        // the expected single signature and the document's namespace. On failure the tool's output
        // and the message are printed.
        const TnVerificacaoXmlsec1 v = VerificarComXmlsec1(posto, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(ns));
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString() << "\n" << posto.toStdString();
    }
    // One signature per turn of the loop, so both documents were really verified and neither was
    // let through unchecked.
    EXPECT_EQ(srv.AssinaturasVerificadas(), 2);
    EXPECT_TRUE(srv.Recusas().isEmpty()) << srv.Recusas().join(u'\n').toStdString();
}
