// The municipal cancellation requests of the ABRASF family and their answer readers: each layout's shape, the
// published schema where the layout follows it, and signatures that verify where the request travels as signed.
#include "billing/processes/KalvoCancelamentoNfseAbrasf.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/core/Settings.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/ValidarSchemaXml.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{
using namespace CancelamentoNfseTeste;

// Builds a sample NFS-e numbered 555, checks the cancellation requests written from it for a table
// of system numbers, and then checks what is read from sample answers. A request row holds the
// fragments to find, the ones that must be absent and, where filled in, a schema and the data to
// verify the signature; a single loop applies them. Systems 69 and 31 have their signatures
// verified after the loop, because they need the inner document or a namespace known only at run
// time. The fixture imports a test certificate before each test and passes the result, FCert, to
// the builder.
TNFSeGerada Nfse(const char *inscricao = "12345")
{
    // The qualified name is needed because the function declared here hides the other Nfse from an
    // unqualified call. The ampersand in "AB&12" exposes the escaping: it is written AB&amp;12 in
    // a document, and AB&amp;amp;12 when that document travels as text inside another, as system
    // 69 expects.
    return CancelamentoNfseTeste::Nfse("555", inscricao, "AB&12");
}

class KalvoCancelamentoNfseAbrasfTest : public ::testing::Test
{
  protected:
    // Needs both members below, which are constructed with the fixture object before SetUp runs.
    // GoogleTest makes a new fixture for every test, so the import is repeated each time.
    void SetUp() override { FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha); }
    TnAmbienteNfseTeste FAmbiente;
    // A reference to one shared set of certificates, not a copy owned by the fixture.
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    QString FCert;
};
} // namespace

TEST_F(KalvoCancelamentoNfseAbrasfTest, EachLayoutWritesItsRequest)
{
    struct Caso {
        int sistema;
        // An empty inscription tests the layout's handling of a missing one: system 16 leaves the
        // element out, while system 62 writes it empty.
        const char *inscricao;
        QStringList partes;          // in this order
        QStringList ausentes;        // nowhere in the request
        // An empty string, not a null pointer, means no schema check; the loop looks at the first
        // character, so a null here would crash.
        const char *schema;          // validated when given
        // The attribute is spelled id in some layouts and Id in others, and XML names are case
        // sensitive, so the row must give the exact form. An empty one skips the signature check
        // in the loop.
        const char *atributoId, *ns; // signature checked when given
    } casos[] = {
        {51,
         "12345",
         {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"%1\"><Pedido>  "
            "<InfPedidoCancelamento id=\"canc1\">")
              .arg(S(kNs1)),
          S("<CodigoCancelamento>E506</CodigoCancelamento>")},
         {S("InscricaoMunicipal")},
         "abrasf-1.00/nfse.xsd",
         "id",
         kNs1},
        {16,
         "12345",
         {S("<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"),
          S("<CodigoCancelamento>0</CodigoCancelamento>")},
         {},
         "abrasf-1.00/nfse.xsd",
         "id",
         kNs1},
        {16,
         "",
         {S("<CodigoCancelamento>0</CodigoCancelamento>")},
         {S("InscricaoMunicipal")},
         "abrasf-1.00/nfse.xsd",
         "id",
         kNs1},
        {49,
         "12345",
         {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento "
            "Id=\"canc1\"><IdentificacaoNfse><Numero>555</Numero><CpfCnpj><Cnpj>")
              .arg(S(kNs2)),
          S("<CodigoCancelamento>2</CodigoCancelamento>")},
         {},
         "abrasf-2.01/nfse_v2_01.xsd",
         "Id",
         kNs2},
        {19, // the declarations on the wrapper; an identifier the signature refers to
         "12345",
         {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"%1\"").arg(S(kNs2)),
          S("xsi:schemaLocation=\"%1 nfse_v2.01.xsd\"><Pedido>  <InfPedidoCancelamento Id=\"canc1\">").arg(S(kNs2)),
          S("<CpfCnpj>"), S("<InscricaoMunicipal>12345</InscricaoMunicipal>"),
          S("<CodigoCancelamento>1</CodigoCancelamento>")},
         {S("Id=\"\"")},
         "abrasf-2.01/nfse_v2_01.xsd",
         "Id",
         kNs2},
        {62, "", {S("<Numero>555</Numero><Cnpj>"), S("<InscricaoMunicipal/>")}, {S("CpfCnpj")}, "", "Id", kNs2},
        {15,
         "",
         {S("<CancelarNfseEnvio xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"%1\"><Pedido>")
              .arg(S(kNs1)),
          S("<CodigoCancelamento>1</CodigoCancelamento>"), S("enveloped-signature")},
         {S("<?xml")},
         "",
         "Id",
         kNs1},
        {29,
         "12345",
         {S("<CancelarNfse xmlns="),
          S("><xmlEnvio>&lt;CancelarNfseEnvio&gt;&lt;Pedido&gt;&lt;InfPedidoCancelamento "
            "id=\"\"&gt;"),
          S("&lt;/CancelarNfseEnvio&gt;</xmlEnvio></CancelarNfse>")},
         {S("Signature")},
         "",
         "",
         ""},
        {95,
         "",
         {S("<CancelarNfseEnvio><Pedido><InfPedidoCancelamento Id=\"canc1\">"),
          S("<CodigoCancelamento>4</CodigoCancelamento>")},
         {S("Signature"), S("<?xml")},
         "",
         "",
         ""},
        {67,
         "12345",
         {S("<Pedido xmlns:fiss=\""), S("\"><InfPedidoCancelamento id=\"canc1\">"),
          S("<CodigoCancelamento>5</CodigoCancelamento>"), S("</InfPedidoCancelamento><Signature")},
         {S("CancelarNfseEnvio")},
         "",
         "id",
         ""},
        {12,
         "12345",
         {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\""),
          S("\"><Pedido>    <InfPedidoCancelamento id=\"assinar\">"),
          S("<CodigoCancelamento>C001</CodigoCancelamento>")},
         {S("InscricaoMunicipal")},
         "",
         "",
         ""},
        {31,
         "",
         {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"), S("<SOAP-ENV:Body><CancelarNfse xmlns="),
          S("<Arg><Pedido><InfPedidoCancelamento id=\"1\">"),
          S("</Pedido></Arg></CancelarNfse></SOAP-ENV:Body></SOAP-ENV:Envelope>")},
         {},
         "",
         "",
         ""},
        // The signed document as the text of the call's string argument.
        {69,
         "",
         {S("<tns:cancelarNotaFiscal xmlns:tns="),
          S("<xml>&lt;pedCancelaNFSe&gt;&lt;CNPJ&gt;12345678000195&lt;/CNPJ&gt;&lt;chvAcessoNFS-e&gt;AB&amp;amp;12"
            "&lt;/chvAcessoNFS-e&gt;&lt;motivo&gt;2&lt;/motivo&gt;&lt;Signature"),
          S("&lt;/pedCancelaNFSe&gt;</xml></tns:cancelarNotaFiscal>")},
         {S("<?xml"), S("&lt;?xml")},
         "",
         "",
         ""},
    };
    for (const Caso &c : casos) {
        const QString xml = KalvoCancelamentoNfseAbrasf::MontarXMLCancelamento(c.sistema, Nfse(c.inscricao), FCert);
        // Position of the last fragment found. The next search starts there, which is how the
        // order of the fragments is checked and not just their presence.
        qsizetype desde = 0;
        for (const QString &p : c.partes) {
            const qsizetype i = xml.indexOf(p, desde);
            // A missing fragment gives -1, which is always below desde, so this one comparison
            // covers both absence and wrong order.
            EXPECT_GE(i, desde) << c.sistema << ": " << p.toStdString() << "\n" << xml.toStdString();
            // After a miss the position stays where it was. Passing -1 to the next indexOf would
            // start it at the last character and make the following fragments fail too.
            desde = std::max(desde, i);
        }
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(xml.contains(a)) << c.sistema << ": " << a.toStdString();
        if (*c.schema) {
            // The whole request is validated, so a schema can be named only for a layout that
            // sends the ABRASF document itself, without an envelope around it.
            const auto v = ValidarComSchema(xml, Schema(c.schema));
            EXPECT_TRUE(v.Ok) << c.sistema << ": " << v.Saida.toStdString();
        }
        if (*c.atributoId) {
            // The signature refers to the signed element by its identifier. Without a DTD, xmlsec1
            // has to be told which attribute of which element is that identifier, or the reference
            // cannot be resolved.
            const auto a =
                VerificarComXmlsec1(xml, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(c.ns), S(c.atributoId));
            EXPECT_TRUE(a.Ok) << c.sistema << ": " << a.Saida.toStdString();
        }
    }
    // Caxias do Sul's service reads the argument as a document of its own: signed as a whole, it verifies there.
    const auto caxias =
        TnXMLDocument::CarregarTexto(KalvoCancelamentoNfseAbrasf::MontarXMLCancelamento(69, Nfse(), FCert));
    // Reading the node's text undoes one level of escaping and yields the inner pedCancelaNFSe
    // document, which is then verified alone. No identifier attribute is passed here, unlike in
    // the loop.
    const auto c = VerificarComXmlsec1(nXml::PegarNodePorNome(caxias->Raiz(), S("xml")).Texto(), S("pedCancelaNFSe"),
                                       FCerts.CaPem);
    EXPECT_TRUE(c.Ok) << c.Saida.toStdString();
    // The Olinda request is signed inside the envelope it travels in.
    const QString olinda = KalvoCancelamentoNfseAbrasf::MontarXMLCancelamento(31, Nfse(), FCert);
    // The namespace is a setting with a fallback, so it cannot stand in the constant row for
    // system 31. That row leaves its signature fields empty, and the check is made here with the
    // value read at run time.
    const QString nsOlinda = TnSettings::Instance().Value(S("nfse/nsOlindaPE"), S("urn:nfse:olinda-pe")).toString();
    const auto a = VerificarComXmlsec1(olinda, S("InfPedidoCancelamento"), FCerts.CaPem, 1, nsOlinda, S("id"));
    EXPECT_TRUE(a.Ok) << a.Saida.toStdString();
}

TEST_F(KalvoCancelamentoNfseAbrasfTest, OnlyTheUnsignedLayoutsNeedNoCertificate)
{
    // Systems 29 and 95 are also rows of the request table, where "Signature" must be absent. 34
    // and 96 appear only in this test.
    for (int s : {29, 34, 95, 96})
        EXPECT_TRUE(KalvoCancelamentoNfseAbrasf::SemCertificado(s)) << s;
    // System 69 belongs here although its row above names no identifier attribute: its request is
    // signed as a whole. 106 is covered only by this list.
    for (int s : {12, 15, 16, 51, 106, 69})
        EXPECT_FALSE(KalvoCancelamentoNfseAbrasf::SemCertificado(s)) << s;
}

TEST_F(KalvoCancelamentoNfseAbrasfTest, NatalAndCaxiasAnswersAreReadByTheirOwnRules)
{
    struct Caso {
        int sistema;
        const char *xml;
        bool sucesso;
        // Code and message are joined by " - ", so E12 with "Inválida" gives "E12 - Inválida", and
        // a message without a code keeps the separator, as in " - Só texto". "Erro Desconhecido"
        // is expected when the answer holds neither a confirmation nor a message.
        const char *titulo;
        // A default QDateTime is invalid and compares equal to another invalid one, so these rows
        // require that no date was taken. The row of system 69 with dhRecbto but no sit shows that
        // a date alone does not count.
        QDateTime data;
    } casos[] = {
        {15,
         "<CancelarNfseResposta><Cancelamento><Confirmacao><Datahora>2024-03-05T10:00:00</Datahora></Confirmacao>"
         "</Cancelamento></CancelarNfseResposta>",
         true, "", QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
        {15,
         "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E12</Codigo><Mensagem>Inválida"
         "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
         false, "E12 - Inválida", QDateTime()},
        {15,
         "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Mensagem>Só texto</Mensagem>"
         "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
         false, " - Só texto", QDateTime()},
        {15, "<CancelarNfseResposta/>", false, "Erro Desconhecido", QDateTime()},
        {69, "<retCancelaNFSe><sit>100</sit><dhRecbto>2024-03-06T11:00:00</dhRecbto></retCancelaNFSe>", true, "",
         QDateTime(QDate(2024, 3, 6), QTime(11, 0))},
        {98, "<retCancelaNFSe><sit>200</sit><mot>Nota inexistente</mot></retCancelaNFSe>", false, "Nota inexistente",
         QDateTime()},
        // No situation is no confirmation.
        {69, "<retCancelaNFSe><dhRecbto>2024-03-06T11:00:00</dhRecbto></retCancelaNFSe>", false, "Erro Desconhecido",
         QDateTime()},
        {51,
         "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Mensagem>OK</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno><Cancelamento><Confirmacao><DataHoraCancelamento>2024-03-07T09:00:00"
         "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>",
         true, "", QDateTime(QDate(2024, 3, 7), QTime(9, 0))},
    };
    for (const Caso &c : casos) {
        TRetornoWS r;
        // Starting from the opposite of the expected result makes a reader that never sets Sucesso
        // fail on every row.
        r.Sucesso = !c.sucesso;
        KalvoCancelamentoNfseAbrasf::LerRetorno(c.sistema, S(c.xml), r);
        // For system 51 the confirmation outweighs the message list: its answer holds both and
        // must count as a success with an empty title.
        EXPECT_EQ(r.Sucesso, c.sucesso) << c.xml;
        EXPECT_EQ(r.Titulo, S(c.titulo)) << c.xml;
        EXPECT_EQ(r.DataCancelamento, c.data) << c.xml;
    }
}
