// The NFS-e cancellers against a loopback service: the requests validate against the published schemas, their
// signatures verify with xmlsec1, the answers are read as the municipalities give them, and the object-model bridge
// hands over to its provider.
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoCancelarNfseProvedores.h"
#include "billing/nfse/core/KalvoDPCancelarNfseObj.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Settings.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/ValidarSchemaXml.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{
using namespace CancelamentoNfseTeste;

// Exercises cancellation at three depths: whole calls to Cancelar over a loopback server, requests
// built without sending, and the answer reader fed with literal XML. TnCanceladorTeste wraps a
// canceller class, fixes its address and exposes the request it builds, while the fixture supplies
// certificates, a folder and scripted dialogs. In the full path the server's canned answer, made
// by Envelope and Aceito, comes back as a TRetornoWS, and Corpo cuts the posted request out of the
// recorded body. Requests built without sending need SetCertificado and Preparar before Pedido.
// The last test replaces the bridge's provider with a call counter.
QByteArray Envelope(const QString &corpo)
{
    // The body goes in as markup, unescaped, so the caller must pass well-formed XML without a
    // declaration of its own.
    return (S("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>") +
            corpo + S("</soap:Body></soap:Envelope>"))
        .toUtf8();
}

QString Aceito(const char *ns = kNs1)
{
    // The date here is the one the first test expects back in DataCancelamento, so the two change
    // together.
    return S("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-05T10:11:12"
             "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>")
        .arg(S(ns));
}

TNFSeGerada Nfse(const char *numero = "202400000000123", const char *inscricao = "12345")
{
    // The qualified name is needed: inside this namespace the two-parameter Nfse hides the
    // imported one, and an unqualified call with three arguments would not compile.
    return CancelamentoNfseTeste::Nfse(numero, inscricao, "AB12");
}

// The request as the service received it, taken out of the SOAP body as it travelled.
QString Corpo(const TnRequisicaoTeste &r, const char *raiz = "CancelarNfseEnvio")
{
    const QString corpo = QString::fromUtf8(r.Corpo);
    // The root is searched without its closing bracket so that attributes such as xmlns may follow
    // the name. A root written with a namespace prefix is not found and gives an empty text.
    const qsizetype ini = corpo.indexOf(S("<") + S(raiz));
    const QString fim = S("</") + S(raiz) + S(">");
    const qsizetype f = corpo.indexOf(fim, ini);
    // The closing tag is part of the result. For "<A>x</A>" starting at 10, the end tag is found
    // at 14 and has 4 characters, so mid takes 14 + 4 - 10 = 8 characters. Returning the text
    // untouched matters, since the schema check must see what was sent.
    return ini < 0 || f < 0 ? QString() : corpo.mid(ini, f + fim.size() - ini);
}

// A canceller whose configuration is set by the test instead of read from an office.
template <class T> class TnCanceladorTeste : public T
{
  public:
    // The address is written straight into the inherited field, qualified with T because the base
    // depends on the template parameter. Tests that send nothing pass an empty address.
    TnCanceladorTeste(const QString &url, const QString &pasta) : T(1, pasta, &FDoc) { T::FURLCancelamento = url; }
    // Builds and returns the request without any transmission. It works on the NFS-e left in
    // FNFSeGerada, so Preparar comes first.
    QString Pedido() { return this->MontarXMLCancelamento(); }
    void Preparar(const TNFSeGerada &n) { this->FNFSeGerada = n; }

  protected:
    // Left empty on purpose: the inherited loading would look for an office's configuration, while
    // the address must stay the one given to the constructor.
    void CarregarCfgNfse() override {}
    TnXMLDocument FDoc;
};

// Common ground for the canceller tests. The settings and the dialog service are process-wide, so
// what a test needs from them is set up here and not in the test bodies.
class KalvoCancelarNfseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The loopback server uses test certificates, so their authority has to be configured
        // before a canceller connects.
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
        auto d = std::make_unique<TnScriptedDialogs>();
        // The raw pointer is taken before the move, because d is empty afterwards. The dialog
        // service then owns the object, and the test uses FDialogos just to script answers.
        FDialogos = d.get();
        FAnterior = nSetDialogService(std::move(d));
    }
    // Puts back the service that SetUp replaced, so that scripted answers do not reach the next
    // test. FDialogos must not be used after this.
    void TearDown() override { nSetDialogService(std::move(FAnterior)); }
    QString Pasta() const { return FAmbiente.Pasta() + S("/logs"); }

    TnAmbienteNfseTeste FAmbiente;
    // The certificates are shared between tests, hence the const reference: a test must not depend
    // on altering them.
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    QString FCert;
    TnScriptedDialogs *FDialogos = nullptr;
    // Takes whatever type nSetDialogService returns. The call inside decltype is not evaluated, so
    // no service is replaced here.
    decltype(nSetDialogService(nullptr)) FAnterior;
};
} // namespace

// Follows the generic canceller from the certificate choice to the saved answer, then examines the
// first recorded request: its text, its schema and its signature, in that order.
TEST_F(KalvoCancelarNfseTest, TheBaseSendsASignedAbrasfRequestAndReadsTheConfirmation)
{
    TnServidorNfseTeste srv(FCerts, true);
    srv.Responder(S("/cancelar"), {200, S("text/xml"), Envelope(Aceito())});
    TnCanceladorTeste<TKalvoCancelarNfseAbrasfGenerico> c(srv.Url(S("/cancelar")), Pasta());

    // The certificate is asked for once for every NFS-e the canceller cancels.
    FDialogos->ResponderLista(0);
    // One canceller serves both numbers while a single list answer was scripted, so the choice
    // made for the first has to be kept for the second.
    for (const char *numero : {"202400000000123", "202400000000124"}) {
        const TRetornoWS r = c.Cancelar(Nfse(numero));
        EXPECT_TRUE(r.Sucesso) << r.Titulo.toStdString();
        EXPECT_EQ(r.DataCancelamento, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
        // The NFS-e number is part of the file name, so the second answer does not overwrite the
        // first: the names end in 123_response.xml and 124_response.xml.
        EXPECT_EQ(r.NomeArquivoResposta, Pasta() + S("/Cancelar_NFSE_%1_response.xml").arg(S(numero)));
        EXPECT_TRUE(QFile::exists(r.NomeArquivoResposta));
    }
    const auto reqs = srv.Requisicoes();
    // An ASSERT, because the lines below index the list and must not run when a request is absent.
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].TitularCertificadoCliente, FCerts.TitularCliente);

    const QString pedido = Corpo(reqs[0]);
    // The comparison is literal, down to the two spaces after Pedido. Reformatting the template
    // breaks this check even where the XML stays equivalent.
    EXPECT_TRUE(pedido.startsWith(
        S("<CancelarNfseEnvio xmlns=\"%1\"><Pedido>  <InfPedidoCancelamento id=\"canc1\">").arg(S(kNs1))))
        << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>0</CodigoCancelamento>")));
    EXPECT_TRUE(pedido.contains(S("<InscricaoMunicipal>12345</InscricaoMunicipal>")));
    const auto schema = ValidarComSchema(pedido, Schema("abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(schema.Ok) << schema.Saida.toStdString();
    // The signature holds where it stands in the message as posted, the envelope's namespaces in scope.
    const QString mensagem = QString::fromUtf8(reqs[0].Corpo);
    // The element, its namespace and the attribute name are passed because, without a DTD, an XML
    // parser does not know that "id" is an identifier and the signature's reference to it could
    // not be resolved.
    const auto assinatura =
        VerificarComXmlsec1(mensagem, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(kNs1), S("id"));
    EXPECT_TRUE(assinatura.Ok) << assinatura.Saida.toStdString();
    // The counterproof: changing the number from ...123 to ...999 must break the signature. It
    // shows both that the number lies in the signed content and that the verifier does reject
    // something.
    QString adulterado = mensagem;
    adulterado.replace(S("202400000000123"), S("202400000000999"));
    EXPECT_FALSE(VerificarComXmlsec1(adulterado, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(kNs1), S("id")).Ok);
}

TEST_F(KalvoCancelarNfseTest, AnOfficeWithoutMunicipalRegistrationStillSendsAValidRequest)
{
    TnCanceladorTeste<TKalvoCancelarNfseAbrasfGenerico> c(QString(), Pasta());
    // Setting the certificate directly avoids the selection dialog, for which this test scripts no
    // answer.
    c.SetCertificado(FCert);
    c.Preparar(Nfse("77", ""));
    const QString pedido = c.Pedido();
    // Taken straight from the canceller, the request still carries its XML declaration. The
    // previous test cannot see it, as Corpo starts at the root element.
    EXPECT_TRUE(pedido.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio")));
    // The element must be left out altogether, not sent without content.
    EXPECT_FALSE(pedido.contains(S("InscricaoMunicipal")));
    const auto schema = ValidarComSchema(pedido, Schema("abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(schema.Ok) << schema.Saida.toStdString();
}

TEST_F(KalvoCancelarNfseTest, AnNfseWithoutNumberIsRefusedBeforeAnythingIsSent)
{
    TnServidorNfseTeste srv(FCerts);
    TnCanceladorTeste<TKalvoCancelarNfseAbrasfGenerico> c(srv.Url(), Pasta());
    c.SetCertificado(FCert);
    // The number is two spaces, so a plain test for an empty text would let it through. The
    // refusal is an exception here, unlike the bridge's, which comes back in the result.
    EXPECT_THROW(c.Cancelar(Nfse("  ")), ENumeroNFSe);
    EXPECT_TRUE(srv.Requisicoes().isEmpty());
}

// Feeds the reader directly, without a server, and checks success and title together.
TEST_F(KalvoCancelarNfseTest, AnswersAreReadAsTheMunicipalitiesWriteThem)
{
    const QString ns = S(kNs1);
    // A confirmation counts only with its date: an empty Confirmacao gives "Erro desconhecido".
    // The date may be DataHoraCancelamento or, under RetCancelamento, DataHora. A refusal's title
    // is the message alone, without the code E79. The last two rows show the flag at work:
    // CancelarNfseResult is an answer for the process and an unknown one otherwise.
    struct Caso {
        QString xml;
        bool processo; // the invoice process's reading
        bool sucesso;
        const char *titulo;
    } casos[] = {
        // A refusal wins over a confirmation in the same answer.
        {S("<CancelarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo>"
           "<Mensagem>NFS-e já cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno><Cancelamento>"
           "<Confirmacao><DataHoraCancelamento>2024-03-05T10:11:12</DataHoraCancelamento></Confirmacao>"
           "</Cancelamento></CancelarNfseResposta>")
             .arg(ns),
         false, false, "NFS-e já cancelada"},
        {S("<CancelarNfseResposta><Cancelamento><Confirmacao/></Cancelamento></CancelarNfseResposta>"), false, false,
         "Erro desconhecido"},
        {S("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>2024-03-06T08:00:00"
           "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>"),
         false, true, ""},
        {S("<Outra/>"), false, false, "Erro desconhecido"},
        // The process reads a lone "OK" as no message, and takes CancelarNfseResult for the answer.
        {S("<CancelarNfseResult><ListaMensagemRetorno><MensagemRetorno><Mensagem>OK</Mensagem></MensagemRetorno>"
           "</ListaMensagemRetorno><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-05T10:11:12"
           "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResult>"),
         true, true, ""},
        {S("<CancelarNfseResult><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-05T10:11:12"
           "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResult>"),
         false, false, "Erro desconhecido"},
    };
    for (const Caso &c : casos) {
        // A fresh result for each row keeps one answer's title or success from showing up in the
        // next.
        TRetornoWS r;
        KalvoCancelamentoNfse::LerRetornoCancelamentoAbrasf(c.xml, r, c.processo);
        EXPECT_EQ(r.Sucesso, c.sucesso) << c.xml.toStdString();
        EXPECT_EQ(r.Titulo, S(c.titulo)) << c.xml.toStdString();
    }
    TRetornoWS r;
    // Text that is not XML raises an exception, whereas well-formed XML with an unknown root, such
    // as Outra, yields an unsuccessful result.
    EXPECT_THROW(KalvoCancelamentoNfse::LerRetornoCancelamentoAbrasf(S("<não é xml"), r), EnException);
}

TEST_F(KalvoCancelarNfseTest, ProviderRequestsValidateAndVerify)
{
    // Generic because the cancellers are unrelated instances of the template. The order counts:
    // the certificate and the NFS-e must be in place before the request is built and signed.
    const auto pedidoDe = [&](auto &c, const char *inscricao = "12345") {
        c.SetCertificado(FCert);
        c.Preparar(Nfse("202400000000123", inscricao));
        return c.Pedido();
    };
    TnCanceladorTeste<TKalvoCancelarNfsePR0350> pr0350(QString(), Pasta());
    TnCanceladorTeste<TKalvoCancelarNfseGovDigitalWS> govDigital(QString(), Pasta());
    TnCanceladorTeste<TKalvoCancelarNfseCoplan> coplan(QString(), Pasta());
    TnCanceladorTeste<TKalvoCancelarNfseIssWeb> issWeb(QString(), Pasta());
    TnCanceladorTeste<TKalvoCancelarNfseDBSeller> dbSeller(QString(), Pasta());
    // The expected differences between providers, one row each. Rows are also read by position
    // below the loop (2 DBSeller, 3 GovDigital, 4 PR0350), so inserting or reordering rows means
    // changing those indexes.
    const struct {
        const char *nome;
        QString pedido;
        const char *id;
        const char *valorId;
        const char *schema;
        const char *ns; // of the signed element
    } feitos[] = {
        {"Coplan", pedidoDe(coplan), "Id", "cancelar", "abrasf-2.01/nfse_v2_01.xsd", kNs2},
        {"IssWeb", pedidoDe(issWeb), "Id", "1", "abrasf-2.01/nfse_v2_01.xsd", kNs2},
        {"DBSeller", pedidoDe(dbSeller), "id", "canc1", "", ""},
        // GovDigital keeps only the registration's letters and digits.
        {"GovDigital", pedidoDe(govDigital, "1.234-5"), "Id", "cancelar", "abrasf-2.01/nfse_v2_01.xsd", kNs2},
        {"PR0350", pedidoDe(pr0350), "Id", "cancelar", "",
         "http://www.ginfes.com.br/servico_cancelar_nfse_envio_v03.xsd"},
    };
    for (const auto &f : feitos) {
        // The closing bracket right after the value also asserts that the identifier is the
        // element's last attribute, and the case of "Id" or "id" matters because XML names are
        // case-sensitive.
        EXPECT_TRUE(f.pedido.contains(S("<InfPedidoCancelamento %1=\"%2\">").arg(S(f.id), S(f.valorId))))
            << f.nome << f.pedido.toStdString();
        EXPECT_TRUE(f.pedido.contains(S("<CodigoCancelamento>2</CodigoCancelamento>"))) << f.nome;
        // The signature goes inside Pedido, after the signed element.
        EXPECT_TRUE(f.pedido.contains(S("</InfPedidoCancelamento><Signature"))) << f.nome;
        // A row without a schema name skips validation and is held to the text and signature
        // checks alone.
        if (*f.schema) {
            const auto v = ValidarComSchema(f.pedido, Schema(f.schema));
            EXPECT_TRUE(v.Ok) << f.nome << v.Saida.toStdString();
        }
        // The signature is verified in the request by itself. Unlike the first test, no envelope
        // namespaces are in scope.
        const auto a = VerificarComXmlsec1(f.pedido, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(f.ns), S(f.id));
        EXPECT_TRUE(a.Ok) << f.nome << a.Saida.toStdString();
    }
    // From "1.234-5" the point and the hyphen are dropped, leaving 12345.
    EXPECT_TRUE(feitos[3].pedido.contains(S("<InscricaoMunicipal>12345</InscricaoMunicipal>")));
    EXPECT_TRUE(feitos[4].pedido.startsWith(S("<CancelarNfseEnvio xmlns=\"http://www.ginfes.com.br/")));
    // DBSeller's request has an extra CancelarNfse element around the usual root, and neither
    // carries a namespace.
    EXPECT_TRUE(feitos[2].pedido.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfse>"
                                              "<CancelarNfseEnvio><Pedido>")));
}

// The verification code doubles as a carrier of two values separated by a bar: "E|150.00" gives
// series E and value 150.00. Without a bar, as in "ABC", neither is filled, yet both elements are
// still written.
TEST_F(KalvoCancelarNfseTest, ConamTakesSeriesAndValueFromTheVerificationCode)
{
    struct Caso {
        const char *codigo, *serie, *valor;
    } casos[] = {{"E|150.00", "E", "150.00"}, {"ABC", "", ""}, {"", "", ""}};
    for (const Caso &c : casos) {
        TNFSeGerada n = Nfse();
        n.CodigoVerificacao = S(c.codigo);
        // The envelope comes from a static method, so no canceller is created. The user "u<1" is
        // chosen to show that values are escaped: it must appear as u&lt;1.
        const QString env = TKalvoCancelarNfseConam::MontarEnvelope(n, S("u<1"), S("99"));
        EXPECT_TRUE(env.contains(S("<SerieNota>%1</SerieNota>").arg(S(c.serie)))) << c.codigo;
        EXPECT_TRUE(env.contains(S("<ValorNota>%1</ValorNota>").arg(S(c.valor)))) << c.codigo;
        EXPECT_TRUE(env.contains(S("<CodigoUsuario>u&lt;1</CodigoUsuario>")));
        // The RPS series A is separate from the note's series, which comes from the code.
        EXPECT_TRUE(env.contains(S("<NumeroNota>202400000000123</NumeroNota><SerieRPS>A</SerieRPS>")));
        // Parsing the whole envelope catches a value that was left unescaped anywhere in it.
        EXPECT_NO_THROW(TnXMLDocument::CarregarTexto(env));
    }
}

namespace
{
class TnCanceladorProvedorTeste : public TnCanceladorNfse
{
  public:
    // The counter belongs to the test and is reached by pointer, since the bridge takes ownership
    // of this object and the test keeps no handle to it.
    explicit TnCanceladorProvedorTeste(int *chamadas) : FChamadas(chamadas) {}
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &) override
    {
        ++*FChamadas;
        return {};
    }

  private:
    int *FChamadas;
};
} // namespace

TEST_F(KalvoCancelarNfseTest, TheBridgeAnswersAnNfseWithoutNumberWithoutCallingItsProvider)
{
    TnXMLDocument doc;
    // The bridge is given the address of doc, which is declared first and so is destroyed after
    // it.
    TKalvoDPCancelarNfseObj ponte(1, Pasta(), &doc);
    int chamadas = 0;
    ponte.SetCancelador(std::make_unique<TnCanceladorProvedorTeste>(&chamadas));
    const TRetornoWS r = ponte.Cancelar(Nfse(""));
    EXPECT_FALSE(r.Sucesso);
    // The title identifies the document by its RPS, with the number padded to six digits, as the
    // NFS-e number is what is missing.
    EXPECT_EQ(r.Titulo, S("RPS nº 000012 série A não possui o número de NFS-e informado no complemento"));
    // Zero calls show that the check comes before the provider, not that the provider refused.
    EXPECT_EQ(chamadas, 0);
}
