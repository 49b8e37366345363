// The ABRASF 1.0 cities with envelopes of their own, end to end against a loopback HTTPS server: invoices made by
// "Gerar Nota Fiscal" become the city's lot (checked against the official schema, every signature verified with
// xmlsec1), the lot goes out in the city's envelope, its protocol is recorded, the consultation stores the NFS-e on
// the RPS complements, and the invoice's cancellation reaches the same city; refusals and failed exchanges leave no
// protocol. One instance of each test per system.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/core/tests/ConsultaLoteNfseTeste.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Fields.h"
#include "framework/modules/LinhaComando.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using namespace KalvoLoteArquivoTeste;

namespace
{
const char *kNs = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const char *kNs11 = "http://schemas.xmlsoap.org/soap/envelope/";

QString ValidarAbrasf1(const QByteArray &xml)
{
    return ValidarEsquema(xml, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
}

// The ABRASF 1.00 schema over a lot as a city writes it: its namespace, its identifier attribute "Id" and its lot
// version read as the published schema has them (the same structure otherwise).
QString ValidarComoAbrasf(QByteArray xml, const QStringList &nss)
{
    for (const QString &ns : nss)
        xml.replace(("\"" + ns + "\"").toUtf8(), QByteArray(QByteArray("\"") + kNs + "\""));
    xml.replace("<LoteRps Id=", "<LoteRps id=").replace("<InfRps Id=", "<InfRps id=");
    xml.replace(" versao=\"1.00\"", "");
    return ValidarAbrasf1(xml);
}

// The answer document `doc` as the city's services carry it: escaped inside the result element `resultado` of the
// operation's answer element `resposta` in the service's namespace `ns`.
QByteArray EmResultado(const QString &ns, const QString &resposta, const QString &resultado, const QString &doc)
{
    return S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><ns:%3 xmlns:ns=\"%2\"><%4>%5</%4></ns:%3></soap:Body>"
             "</soap:Envelope>")
        .arg(S(kNs11), ns, resposta, resultado, doc.toHtmlEscaped())
        .toUtf8();
}

// The text of the first element `elemento` of a posted envelope (CDATA or escaped), without its declaration.
QString TextoDe(const QByteArray &corpo, const char *elemento)
{
    const auto doc = TnXMLDocument::Carregar(corpo);
    return nXml::RemoverDeclaracao(nXml::PegarNodePorNome(doc->Raiz(), S(elemento)).Texto());
}

// The documents a posted message carries as text (escaped or in CDATA) inside its elements.
QStringList DocumentosInternos(const TnXmlNode &n)
{
    QStringList r;
    const QList<TnXmlNode> filhos = n.Filhos();
    if (filhos.isEmpty()) {
        const QString t = n.Texto().trimmed();
        if (t.startsWith(u'<'))
            r << t;
    }
    for (const TnXmlNode &f : filhos)
        r << DocumentosInternos(f);
    return r;
}

// What differs from city to city.
struct TnCidadeTeste {
    int Sistema = 0;
    // How the city's services answer an ABRASF operation ("RecepcionarLoteRps", "ConsultarSituacaoLoteRps",
    // "ConsultarLoteRps", "CancelarNfse"): the answer element is the name the city's client calls the operation by
    // followed by "Response", in the namespace the service is called in, the answer document escaped in its result
    // element.
    std::function<QString(const QString &operacao)> NomeOperacao = [](const QString &o) { return o; };
    QString NsServico;                              // empty: the operation's address (Maringá's client calls it so)
    bool NsAteAxis2 = false;                        // the namespace is the address up to "/axis2" (Natal)
    QString Resultado = S("outputXML");             // "%1": the operation's name
    QString RaizEnvio = S("EnviarLoteRpsResposta"); // of the send's answer document
    // The answers of a city with a shape of its own (no operation element, or the document's elements in it).
    std::function<QByteArray(const QString &operacao, const QString &doc)> Envelopar;
    // The lot as the city received it (the text of nfseDadosMsg unless set).
    std::function<QString(const QByteArray &corpo)> LoteEnviado = [](const QByteArray &corpo) {
        return TextoDe(corpo, "nfseDadosMsg");
    };
    QString Declaracao = S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); // the lot file starts with it
    QString AtributoId = S("Id");                                         // of the signed elements
    int AssinaturasInfRps;                                                // of a lot of two RPS
    bool CertificadoCliente;      // the services take the client certificate on the connection
    QString Ns = S(kNs);          // of the lot's elements as the city receives them
    bool EnviadoNoEsquema = true; // the lot as sent is an ABRASF document of its own
    QStringList OutrosNs;         // further namespaces of the city read as the ABRASF one
    QString Preparo;              // SQL the city's data needs
    QString ElementoRps = S("InfRps");
    // xmllint's verdict on a lot document of the city (the ABRASF 1.00 schema unless set).
    std::function<QString(QByteArray)> Esquema;
    QString NomeLogEnvio = S("Envio_Lote_7"); // in the lot folder
    bool UmEndereco = false;                  // send, consultation and cancellation at one address ("Url")
    QString ArquivoLote = S("Lote_RPS_7.xml");
    bool CancelaComACidade = true; // the city has a cancel client
    bool ArrayNfse = false;        // the consultation keeps the NFS-e as ArrayOfTcCompNfse
    bool Abrasf2 = false;          // answers in the ABRASF 2.0x shape: the lot consultation alone, with the situation
    bool Nfse100 = false;          // its NFS-e are the whole ABRASF 1.00 ones, each signed by the city
};

// An element the city's InfNfse has between the number and the verification code (read by position).
QString gElementoExtraInfNfse;
// The city answers in the ABRASF 2.0x shape; its send is synchronous.
bool gAbrasf2 = false, gSincrono = false;
// The city's NFS-e are the whole 1.00 ones.
bool gNfse100 = false;
const char *kNs2 = "http://www.abrasf.org.br/nfse.xsd";
// The namespace of the city's answer documents.
QString NsRespostas()
{
    return S(gAbrasf2 ? kNs2 : kNs);
}

TnCidadeTeste Cidade(int sistema)
{
    TnCidadeTeste c;
    c.Sistema = sistema;
    switch (sistema) {
    case 15: // the operations' "...Request" elements answered by "...Response" in the namespace of the address
        c.NsAteAxis2 = true;
        c.Nfse100 = true;
        c.AssinaturasInfRps = 2;
        c.CertificadoCliente = true;
        break;
    case 31: // the answer unchanged in the body; the lot goes in the city's operation, only the lot signed
        c.Envelopar = [](const QString &, const QString &doc) {
            return S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body>%2</soap:Body></soap:Envelope>")
                .arg(S(kNs11), doc)
                .toUtf8();
        };
        c.LoteEnviado = [](const QByteArray &corpo) { return QString::fromUtf8(corpo); };
        c.AtributoId = S("id");
        c.AssinaturasInfRps = 0;
        c.CertificadoCliente = false;
        c.Ns = S("urn:nfse:olinda-pe");
        c.EnviadoNoEsquema = false;
        break;
    case 42:
        c.NsServico = S("urn:nfse:juiz-de-fora-mg");
        c.Nfse100 = true;
        c.Declaracao = S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        c.AssinaturasInfRps = 2;
        c.CertificadoCliente = true;
        c.Ns = S("http://www.abrasf.org.br/nfse.xsd");
        break;
    case 106:
        c.NsServico = S("http://tempuri.org/"); // a .NET service: each operation's result is "<operation>Result"
        c.Nfse100 = true;
        c.Resultado = S("%1Result");
        c.LoteEnviado = [](const QByteArray &corpo) { return TextoDe(corpo, "msg"); };
        c.AssinaturasInfRps = 2;
        c.CertificadoCliente = true;
        c.Ns = S("http://www.abrasf.org.br/nfse.xsd");
        break;
    case 74: // the lot in the city's namespaces, only the lot signed
        c.NomeOperacao = [](const QString &o) -> QString { return o + S("V3"); };
        c.NsServico = S("http://www.abrasf.org.br/nfse.xsd");
        c.Resultado = S("return");
        c.AssinaturasInfRps = 0;
        c.CertificadoCliente = false; // the core's canceller of the system binds none
        c.Ns = S("urn:nfse:pr0350:servico_enviar_lote_rps_envio_v03.xsd");
        c.OutrosNs = {S("urn:nfse:pr0350:tipos_v03.xsd")};
        c.Preparo = S("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '01.07.001-88'");
        break;
    case 41: // ABRASF 2 with the prefix "nfse"; only the lot signed, sent with its version
        c.NsServico = S("http://nfse.abrasf.org.br");
        c.Abrasf2 = true;
        c.AssinaturasInfRps = 0;
        c.CertificadoCliente = true;
        c.Ns = S("http://www.abrasf.org.br/nfse.xsd");
        c.ElementoRps = S("InfDeclaracaoPrestacaoServico");
        c.Preparo = S("update ESTAB set TIPOINSCR = 2"); // the office's document is a CNPJ
        c.Esquema = [](QByteArray xml) {
            // The file carries the lot's identifier; the version goes with the send.
            if (!xml.contains("versao="))
                xml.replace("Id=\"lote1\"", "Id=\"lote1\" versao=\"1.02\"");
            return ValidarEsquema(xml, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        };
        break;
    case 13: // the lot inside the envelope, signed there; one address for every service
        c.Envelopar = [](const QString &operacao, QString doc) {
            // The operation's result holds the answer's elements themselves.
            static const QRegularExpression resposta(S("</?[A-Za-z]+Resposta[^>]*>"));
            doc.remove(resposta);
            return S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><%2Response "
                     "xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/\"><%2Result>%3</%2Result></%2Response>"
                     "</soap:Body></soap:Envelope>")
                .arg(S(kNs11), operacao, doc)
                .toUtf8();
        };
        c.LoteEnviado = [](const QByteArray &corpo) { return QString::fromUtf8(corpo); };
        c.AtributoId = S("id");
        c.AssinaturasInfRps = 2;
        c.CertificadoCliente = true;
        c.EnviadoNoEsquema = false;
        c.NomeLogEnvio = S("Log/EnviarLoteRPS_7");
        c.UmEndereco = true;
        break;
    case 12: // the provider's RPC operations, each answered in its "...Response" holding "return"; only the lot signed
        c.NsServico = S("urn:nfse:itajai-sc");
        c.Resultado = S("return");
        c.LoteEnviado = [](const QByteArray &corpo) { return TextoDe(corpo, "XML"); };
        c.AtributoId = S("id");
        c.AssinaturasInfRps = 0;
        c.CertificadoCliente = false;
        c.Ns = S("urn:nfse:itajai-sc");
        c.ArquivoLote = QDate::currentDate().toString(S("yyyyMMdd")) + S("112223330001810000000007rps.xml");
        // The provider's schema is ABRASF 1.00 but for its own codes of the nature of operation.
        c.Esquema = [](QByteArray xml) {
            xml.replace("<NaturezaOperacao>101</NaturezaOperacao>", "<NaturezaOperacao>1</NaturezaOperacao>");
            return ValidarComoAbrasf(xml, {S("urn:nfse:itajai-sc")});
        };
        break;
    case 37: // ABRASF 2.00, every declaration and the lot signed; the texts escaped in the city's request elements
        c.NsServico = S("http://nfse.abrasf.org.br");
        c.AssinaturasInfRps = 2;
        c.CertificadoCliente = false;
        c.Ns = S("http://www.abrasf.org.br/nfse.xsd");
        c.ElementoRps = S("InfDeclaracaoPrestacaoServico");
        c.CancelaComACidade = false;
        c.ArrayNfse = true;
        c.Abrasf2 = true;
        // The 2.00 lot has the structure of the published 2.01 schema.
        c.Esquema = [](const QByteArray &xml) {
            return ValidarEsquema(xml, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        };
        break;
    case 19: // ABRASF 2.01 synchronous lot, an RPC parameter "xml"; only the lot signed, the answer read as a receipt
        c.NomeOperacao = [](const QString &o) { return o == S("RecepcionarLoteRps") ? S("EnviarLoteRpsSincrono") : o; };
        c.Resultado = S("return");
        c.RaizEnvio = S("EnviarLoteRpsSincronoResposta");
        c.LoteEnviado = [](const QByteArray &corpo) { return TextoDe(corpo, "xml"); };
        c.AssinaturasInfRps = 0;
        c.CertificadoCliente = true;
        c.Ns = S("http://www.abrasf.org.br/nfse.xsd");
        c.ElementoRps = S("InfDeclaracaoPrestacaoServico");
        c.ArrayNfse = true;
        c.Abrasf2 = true;
        c.Esquema = [](const QByteArray &xml) {
            return ValidarEsquema(xml, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        };
        break;
    default:
        ADD_FAILURE() << "no city " << sistema;
    }
    return c;
}

// (A synchronous city lists the NFS-e it issued beside the protocol, one in its 2.01 schema; the program reads that
// answer as a receipt and stores the NFS-e from the lot's consultation.)
QString Aceite(int lote, const char *protocolo)
{
    const QString nfse =
        gSincrono ? S("<ListaNfse>") + KalvoAbrasf2Teste::CompNfse201(501, 1) + S("</ListaNfse>") : QString();
    return S("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>%2</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
             "</DataRecebimento><Protocolo>%3</Protocolo>%4</EnviarLoteRpsResposta>")
        .arg(NsRespostas())
        .arg(lote)
        .arg(S(protocolo), nfse);
}

// An NFS-e the city issued for RPS `rps`, in the city's layout.
QString Nfse(int numero, int rps, const char *emissao)
{
    if (gAbrasf2)
        return KalvoAbrasf2Teste::CompNfse201(numero, rps, emissao);
    if (gNfse100)
        return ConsultaLoteNfseTeste::CompNfse100(numero, rps, S(emissao));
    return QString(
               S("<CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero>") + gElementoExtraInfNfse +
               S("<CodigoVerificacao>V%1X</CodigoVerificacao><DataEmissao>%3</DataEmissao><IdentificacaoRps><Numero>%2"
                 "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>"))
        .arg(numero)
        .arg(rps)
        .arg(S(emissao));
}

using ConsultaLoteNfseTeste::TnConsultaTeste;

// The city's two consultation answers: the lot's situation, then the lot with its NFS-e.
// The 2.0x cities may add their alerts `alertas` to the list of NFS-e (1.00 has no such list).
TnConsultaTeste Consulta(const QString &nfse, int situacao = 4, const QString &alertas = QString())
{
    if (gAbrasf2)
        return {QString(), ConsultaLoteNfseTeste::Consulta2(S(kNs2), nfse, situacao, alertas)};
    return ConsultaLoteNfseTeste::Consulta(S(kNs), nfse, situacao);
}

// The lot received and not processed yet.
TnConsultaTeste EmProcessamento()
{
    if (gAbrasf2)
        return {QString(), ConsultaLoteNfseTeste::EmProcessamento2(S(kNs2))};
    return ConsultaLoteNfseTeste::EmProcessamento(S(kNs));
}

// A city's confirmation of a cancellation, in the city's own shape and with its one date element: the ABRASF 1.00
// cities confirm the request under Cancelamento with DataHoraCancelamento, the 2.0x cities (João Pessoa, Maringá)
// under RetCancelamento/NfseCancelamento with DataHora, Natal with its own Datahora.
QString Cancelamento(int sistema)
{
    switch (sistema) {
    case 15:
        return CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kNs), 502, "Datahora");
    case 19:
    case 41:
        return CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(CancelamentoNfseTeste::kNs2), 502);
    default:
        return CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kNs), 502);
    }
}

class DbKalvoNfseCidadesAbrasfTest : public DbNfseLoteArquivoBase, public ::testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        FCidade = Cidade(GetParam());
        gElementoExtraInfNfse = FCidade.Sistema == 12 ? S("<Competencia>2024-03-15</Competencia>") : QString();
        gAbrasf2 = FCidade.Abrasf2;
        gSincrono = FCidade.Sistema == 19;
        gNfse100 = FCidade.Nfse100;
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FServidor = std::make_unique<TnServidorNfseTeste>(FCerts, FCidade.CertificadoCliente);
        DeclararOperacoes();
        Preparar(FCidade.Sistema);
        if (HasFatalFailure())
            return;
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLEnvio=%1\r\nURLConsulta=%2\r\nURLConsultaSituacao=%2\r\nURLConsultaLote=%2\r\n"
                "URLCancelamento=%3\r\nUrl=%1")
                  .arg(FServidor->Url(S("/cidade/axis2/envio")), FServidor->Url(S("/cidade/axis2/consulta")),
                       FServidor->Url(S("/cidade/axis2/cancelamento")))});
        if (!FCidade.Preparo.isEmpty())
            Nutildb::ExecutarSQLDireto(FCidade.Preparo);
        FDialogosAnteriores = nSetDialogService(std::make_unique<TnScriptedDialogs>());
        FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    }
    // Every service of these cities takes SOAP 1.1. Each operation is told apart by the document its request carries,
    // and its answer has the shape of the schema the city publishes, where the project keeps it: the 1.00 lot answers
    // of Itajaí (its own InfNfse) are left out, and so are the answers of the cities in namespaces of their own (São
    // José dos Pinhais, Olinda) and Natal's confirmation of a cancellation (its own date element). `esquemas` false:
    // an answer deliberately out of the city's shape goes back unchecked.
    void DeclararOperacoes(bool esquemas = true)
    {
        FServidor->LimparOperacoes();
        if (FCidade.UmEndereco) // Curitiba: its operations told apart by action (its own suite's declarations)
            return;
        if (FCidade.Sistema == 31) {
            for (const char *caminho : {"/cidade/axis2/envio", "/cidade/axis2/consulta", "/cidade/axis2/cancelamento"})
                FServidor->Operacao({.Caminho = S(caminho), .Soap = 11});
            return;
        }
        const bool esquema = esquemas && FCidade.Sistema != 74;
        const QString xsd = S(KALVO_NFSE_TEST_DATA_DIR) +
                            (FCidade.Abrasf2 ? S("/abrasf-2.01/nfse_v2_01.xsd") : S("/abrasf-1.00/nfse.xsd"));
        const auto declarar = [&](const char *caminho, const QString &documento, const QString &resposta, bool valida) {
            FServidor->Operacao({.Caminho = S(caminho),
                                 .Soap = 11,
                                 .Documento = documento,
                                 .DocumentoResposta = resposta,
                                 .EsquemaResposta = esquema && valida ? xsd : QString()});
        };
        declarar("/cidade/axis2/envio", QString(FCidade.RaizEnvio).replace(S("Resposta"), S("Envio")),
                 FCidade.RaizEnvio, true);
        declarar("/cidade/axis2/consulta", S("ConsultarSituacaoLoteRpsEnvio"), S("ConsultarSituacaoLoteRpsResposta"),
                 true);
        declarar("/cidade/axis2/consulta", S("ConsultarLoteRpsEnvio"), S("ConsultarLoteRpsResposta"),
                 FCidade.Abrasf2 || FCidade.Nfse100);
        declarar("/cidade/axis2/cancelamento", S("CancelarNfseEnvio"), S("CancelarNfseResposta"),
                 FCidade.Sistema != 15);
    }
    void TearDown() override
    {
        if (FDialogosAnteriores)
            nSetDialogService(std::move(FDialogosAnteriores));
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        DbNfseLoteArquivoBase::TearDown();
    }
    TnScriptedDialogs &Dialogos() { return static_cast<TnScriptedDialogs &>(nDialogService()); }
    void Responder(const QString &envio, const TnConsultaTeste &consulta = EmProcessamento(), int status = 200,
                   int atrasoMs = 0)
    {
        FServidor->Responder(S("/cidade/axis2/envio"), {status, S("text/xml"), envio.toUtf8(), atrasoMs});
        ResponderConsulta(consulta);
        if (FCidade.UmEndereco)
            FServidor->ResponderAcao(QString(),
                                     {200, S("text/xml"), RespostaOperacao("CancelarNfse", Cancelamento(13))},
                                     "CancelarNfseEnvio");
        else
            FServidor->Responder(S("/cidade/axis2/cancelamento"),
                                 {200, S("text/xml"),
                                  Envelopar("CancelarNfse", ConsultaLoteNfseTeste::AssinadasPelaCidade(
                                                                Cancelamento(FCidade.Sistema), FCerts.ClientePfx,
                                                                FCerts.Senha, "Confirmacao"))});
    }
    // Each consultation request gets its own answer (told apart by the document it carries); at one address the
    // family's validation of the request too.
    void ResponderConsulta(const TnConsultaTeste &consulta)
    {
        if (FCidade.UmEndereco) {
            FServidor->ResponderAcao(QString(),
                                     {200, S("text/xml"), RespostaOperacao("ConsultarLoteRps", consulta.Lote)},
                                     "ConsultarLoteRpsEnvio");
            FServidor->ResponderAcao(
                QString(), {200, S("text/xml"), RespostaOperacao("ConsultarSituacaoLoteRps", consulta.Situacao)},
                "ConsultarSituacaoLoteRpsEnvio");
            FServidor->ResponderAcao(QString(), {200, S("text/xml"), RespostaOperacao("ValidarXml", Validacao())},
                                     "ValidarXml");
            return;
        }
        const QString lote =
            FCidade.Nfse100 ? ConsultaLoteNfseTeste::AssinadasPelaCidade(consulta.Lote, FCerts.ClientePfx, FCerts.Senha)
                            : consulta.Lote;
        FServidor->Responder(S("/cidade/axis2/consulta"), {200, S("text/xml"), Envelopar("ConsultarLoteRps", lote)});
        if (!consulta.Situacao.isEmpty())
            FServidor->ResponderAcao(QString(),
                                     {200, S("text/xml"), Envelopar("ConsultarSituacaoLoteRps", consulta.Situacao)},
                                     "ConsultarSituacaoLoteRps");
    }
    // The city's answer `doc` to the ABRASF operation `operacao`, as its service carries it.
    QByteArray Envelopar(const char *operacao, QString doc) const
    {
        if (S(operacao) == S("RecepcionarLoteRps"))
            doc.replace(S("EnviarLoteRpsResposta"), FCidade.RaizEnvio);
        const QString nome = FCidade.NomeOperacao(S(operacao));
        if (FCidade.Envelopar)
            return FCidade.Envelopar(nome, doc);
        const char *caminho = S(operacao) == S("RecepcionarLoteRps") ? "/cidade/axis2/envio"
                              : S(operacao) == S("CancelarNfse")     ? "/cidade/axis2/cancelamento"
                                                                     : "/cidade/axis2/consulta";
        const QString ns = FCidade.NsAteAxis2            ? FServidor->Url(S("/cidade"))
                           : FCidade.NsServico.isEmpty() ? FServidor->Url(S(caminho))
                                                         : FCidade.NsServico;
        return EmResultado(ns, nome + S("Response"), QString(FCidade.Resultado).replace(S("%1"), nome), doc);
    }
    QByteArray Envio(const QString &doc) const { return Envelopar("RecepcionarLoteRps", doc); }
    // The answer of the family's validation of a consultation request.
    static QString Validacao() { return S("O xml enviado é válido"); }
    const char *CaminhoCancelamento() const
    {
        return FCidade.UmEndereco ? "/cidade/axis2/envio" : "/cidade/axis2/cancelamento";
    }
    // "Gerar RPS NFSe" as a person fills it, the certificate picked from the list.
    QString Gerar()
    {
        Dialogos().ResponderLista(0);
        return DbNfseLoteArquivoBase::Gerar();
    }
    static QVariant Valor(const char *tabela, const char *campo, const char *cond)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(campo), S(cond));
    }
    QList<TnRequisicaoTeste> Requisicoes(const char *caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : FServidor->Requisicoes())
            if (q.Caminho == S(caminho))
                r << q;
        return r;
    }

    TnCidadeTeste FCidade;
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    std::unique_ptr<TnServidorNfseTeste> FServidor;
    QString FCert;
    std::unique_ptr<TnDialogService> FDialogosAnteriores;
};
} // namespace

TEST_P(DbKalvoNfseCidadesAbrasfTest, ALotIsSignedSentConsultedStoredAndItsInvoiceCancelledWithTheCity)
{
    Responder(Envio(Aceite(7, "PROT-2024-7")),
              Consulta(Nfse(501, 1, "2024-03-15T10:05:00") + Nfse(502, 2, "2024-03-15T10:05:01")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é PROT-2024-7.")))
        << msgs.toStdString();

    // The lot file: the city's encoding and the official schema.
    const QByteArray arquivo = Ler(FPasta.path() + S("/") + FCidade.ArquivoLote);
    EXPECT_TRUE(arquivo.startsWith(FCidade.Declaracao.toUtf8())) << arquivo.left(120).toStdString();
    // (Olinda's file is the plain ABRASF lot: only the sent lot is in the city's namespace.)
    const QString esquema =
        FCidade.Esquema
            ? FCidade.Esquema(arquivo)
            : ValidarComoAbrasf(arquivo, QStringList{FCidade.Sistema == 31 ? S(kNs) : FCidade.Ns} + FCidade.OutrosNs);
    EXPECT_TRUE(esquema.contains(S("validates"))) << esquema.toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    ASSERT_EQ(nXml::PegarNodesPorNome(lote->Raiz(), FCidade.ElementoRps).size(), 2);
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("2"));
    const TnXmlNode valores = nXml::PegarNodePorNome(lote->Raiz(), S("Valores"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(valores, S("ValorIss")), S("37.50")) << "the withheld ISS counts once";

    // What the city received: the lot, schema-valid, every signature verified on its own.
    const auto envios = Requisicoes("/cidade/axis2/envio");
    ASSERT_EQ(envios.size() > 1, FCidade.UmEndereco); // the consultation's requests at the same address
    EXPECT_EQ(envios[0].TitularCertificadoCliente, FCidade.CertificadoCliente ? FCerts.TitularCliente : QString());
    if (FCidade.Sistema == 13) { // the lot goes as a SOAP 1.2 call, the action in the content type
        EXPECT_TRUE(envios[0].Cabecalhos.value(S("content-type")).startsWith(S("application/soap+xml")))
            << envios[0].Cabecalhos.value(S("content-type")).toStdString();
        EXPECT_TRUE(envios[0].Cabecalhos.value(S("content-type")).contains(S("RecepcionarLoteRps")));
        EXPECT_FALSE(envios[0].Cabecalhos.contains(S("soapaction")));
        EXPECT_TRUE(envios[0].Corpo.contains("http://www.w3.org/2003/05/soap-envelope"));
    }
    const QString enviado = FCidade.LoteEnviado(envios[0].Corpo);
    if (FCidade.EnviadoNoEsquema) {
        const QString v = FCidade.Esquema
                              ? FCidade.Esquema(enviado.toUtf8())
                              : ValidarComoAbrasf(enviado.toUtf8(), QStringList{FCidade.Ns} + FCidade.OutrosNs);
        EXPECT_TRUE(v.contains(S("validates"))) << v.toStdString();
    }
    QList<std::pair<int, const char *>> assinaturas;
    const QByteArray elementoRps =
        FCidade.ElementoRps == S("InfRps") ? QByteArray("InfRps") : FCidade.ElementoRps.toUtf8();
    for (int i = 1; i <= FCidade.AssinaturasInfRps; ++i)
        assinaturas.append({i, elementoRps.constData()});
    assinaturas.append({FCidade.AssinaturasInfRps + 1, "LoteRps"});
    EXPECT_EQ(enviado.count(S("SignatureValue>")) / 2, assinaturas.size()) << enviado.toStdString();
    for (auto [indice, elemento] : assinaturas) {
        const TnVerificacaoXmlsec1 v =
            VerificarComXmlsec1(enviado, S(elemento), FCerts.CaPem, indice, FCidade.Ns, FCidade.AtributoId);
        EXPECT_TRUE(v.Ok) << elemento << indice << ": " << v.Saida.toStdString();
    }

    // Every request the city received is one well-formed document, and so is each document it carries as text;
    // a request signed on its root holds its signature inside it, verifying where it stands.
    int consultasAssinadas = 0;
    for (const TnRequisicaoTeste &q : FServidor->Requisicoes()) {
        SCOPED_TRACE(q.Corpo.left(300).toStdString());
        std::unique_ptr<TnXMLDocument> corpo;
        ASSERT_NO_THROW(corpo = TnXMLDocument::Carregar(q.Corpo));
        for (const QString &interno : DocumentosInternos(corpo->Raiz())) {
            std::unique_ptr<TnXMLDocument> doc;
            ASSERT_NO_THROW(doc = TnXMLDocument::CarregarTexto(interno)) << interno.toStdString();
            const TnXmlNode raiz = doc->Raiz();
            if (raiz.LocalName().startsWith(S("Consultar")) && raiz.Atributo(S("Id")) == S("consultar")) {
                EXPECT_EQ(raiz.Filhos().last().LocalName(), S("Signature")) << interno.toStdString();
                const auto v = VerificarComXmlsec1(interno, raiz.LocalName(), FCerts.CaPem, 1, raiz.NamespaceURI());
                EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
                ++consultasAssinadas;
            }
        }
    }
    if (FCidade.Sistema == 74) { // the situation and the lot consultations are signed
        EXPECT_EQ(consultasAssinadas, 2);
    }

    // The accepted lot and its NFS-e.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("PROT-2024-7"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V502X"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 5, 1)));
    for (const char *log : {"_request.xml", "_response.xml"})
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/") + FCidade.NomeLogEnvio + S(log))) << log;

    // And back: "Cancelar NFSe/RPS" of the second invoice reaches the same city and stores its confirmation.
    Dialogos().ResponderLista(0); // the certificate of the request
    QString texto;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(
        S("TKalvoDPCancelarExcluirNotaFiscal"),
        {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
         S("pOperacao=3"), S("pNumeroNS=2"), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
        &texto);
    texto += r.Mensagem;
    if (!FCidade.CancelaComACidade) {
        EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("1")) << texto.toStdString();
        EXPECT_TRUE(Requisicoes(CaminhoCancelamento()).isEmpty());
        return;
    }
    EXPECT_TRUE(texto.contains(S("1 NFSe cancelada(s) com sucesso."))) << texto.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2")) << texto.toStdString();
    EXPECT_TRUE(Requisicoes(CaminhoCancelamento()).last().Corpo.contains("CancelarNfse"));
    if (FCidade.Sistema == 13) {
        EXPECT_EQ(
            nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 2"), S("d")).date(),
            QDate(2024, 3, 20));
        EXPECT_EQ(r.CodigoSaida(), 0) << texto.toStdString();
    }
}

TEST_P(DbKalvoNfseCidadesAbrasfTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QString erros =
        S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>"
          "RPS já informado</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ do "
          "prestador inválido</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>")
            .arg(NsRespostas());
    const QString fault = S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault><faultcode>soap:Server"
                            "</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault></soap:Body>"
                            "</soap:Envelope>")
                              .arg(S(kNs11));
    struct Caso {
        QString resposta;
        int status, atrasoMs;
        QStringList mensagens;
        bool foraDaForma = false; // an answer the city's schema does not allow
    } casos[] = {
        {QString::fromUtf8(Envio(erros)),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."), S("E10 - RPS já informado"),
          S("E160 - CNPJ do prestador inválido")}},
        {QString::fromUtf8(Envio(S("<EnviarLoteRpsResposta xmlns=\"%1\"/>").arg(NsRespostas()))),
         200,
         0,
         {S("não traz o protocolo de recebimento do lote")},
         true},
        {fault, 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {S("servico em manutencao"), 200, 0, {S("não é um XML válido")}},
        {S("<html>erro</html>"), 500, 0, {S("erro HTTP 500")}},
        {QString::fromUtf8(Envio(Aceite(7, "P"))), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        DeclararOperacoes(!c.foraDaForma);
        Responder(c.resposta, EmProcessamento(), c.status, c.atrasoMs);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
    }
    EXPECT_EQ(Requisicoes("/cidade/axis2/consulta").size(), 0);

    // Natal's operation namespace is its address up to "/axis2": an address without it is refused before sending.
    if (FCidade.Sistema == 15) {
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLEnvio=%1\r\nURLConsulta=%1").arg(FServidor->Url(S("/nfse")))});
        Responder(Envio(Aceite(7, "P")));
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S("deve conter \"/axis2\""))) << msgs.toStdString();
        EXPECT_TRUE(Requisicoes("/nfse").isEmpty());
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    }
}

// What each layout writes of its own, and the problems that keep a lot from being written: values of the lot file
// ("Element" or "Element@attribute", the first of that name) after the SQL of the case.
struct TnRegraLote {
    QString Sql;
    QList<std::pair<QString, QString>> Valores;
    QStringList Mensagens; // with these the lot is not written
};

QList<TnRegraLote> Regras(int sistema)
{
    switch (sistema) {
    case 12:
        return {{S("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 6"),
                 {{S("NaturezaOperacao"), S("501")},
                  {S("OptanteSimplesNacional"), S("1")},
                  {S("LoteRps@versao"), S("1.00")},
                  {S("ItemListaServico"), S("14.01")},
                  {S("Aliquota"), S("0.0250")}},
                 {}},
                {S("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 12"),
                 {{S("NaturezaOperacao"), S("0")}, {S("OptanteSimplesNacional"), S("2")}},
                 {}}};
    case 13:
        return {{QString(), {{S("InfRps@id"), S("rps1")}, {S("ItemListaServico"), S("1401")}}, {}},
                {S("update ESTAB set INSCRMUNIC = '1234567890123456'"),
                 {},
                 {S("Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no máximo 15 "
                    "dígitos."),
                  S("Lote RPS não gerado.")}}};
    case 15:
        return {{QString(),
                 {{S("LoteRps@Id"), S("lote1")}, {S("InfRps@Id"), S("InfRps1")}, {S("Aliquota"), S("0.0250")}},
                 {}}};
    case 41:
        return {{QString(),
                 {{S("ItemListaServico"), S("1401")},
                  {S("Aliquota"), S("02.50")},
                  {S("ValorDeducoes"), S("0.00")},
                  {S("OutrasRetencoes"), S("0.00")},
                  {S("Competencia"), S("2024-03")}},
                 {}}};
    case 42:
        return {{QString(),
                 {{S("LoteRps@Id"), S("lote")}, {S("LoteRps@versao"), S("1.00")}, {S("InfRps@Id"), S("1")}},
                 {}}};
    case 74:
        return {{QString(), {{S("CodigoTributacaoMunicipio"), S("010700188")}, {S("InfRps@Id"), S("InfRps1")}}, {}},
                {S("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '01.07.00-1'"),
                 {},
                 {S("O Código de Tributação de Serviço informado no complemento da nota (01.07.00-1) é inválido. O "
                    "mesmo deve ser formado por 9 dígitos."),
                  S("Lote RPS não gerado.")}}};
    case 106:
        return {{QString(), {{S("LoteRps@Id"), S("lote7")}, {S("ItemListaServico"), S("1401")}}, {}}};
    case 37:
        return {{QString(),
                 {{S("LoteRps@Id"), S("lote1")},
                  {S("LoteRps@versao"), S("2.00")},
                  {S("InfDeclaracaoPrestacaoServico@Id"), S("rps1")},
                  {S("InscricaoMunicipal"), S("123456")},
                  {S("DataEmissao"), QDate::currentDate().toString(S("yyyy-MM-dd"))},
                  {S("Aliquota"), S("2.5000")}},
                 {}},
                {S("update SERVICONOTAITEM set CODIGOMUNICIPAL = '14.010'"),
                 {},
                 {S("com código municipal inválido: 14.010 (deve possuir no máximo 5 caracteres, incluindo o ponto)."),
                  S("Lote RPS não gerado.")}},
                {S("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 9"),
                 {},
                 {S("\"Regime Especial Tributação\" inválido. Por favor verifique o complemento do RPS.")}}};
    case 19: // the RPS issued on the day of the run, its invoice's date the competence
        return {{QString(),
                 {{S("LoteRps@Id"), S("InfRps1")},
                  {S("LoteRps@versao"), S("2.01")},
                  {S("DataEmissao"), QDate::currentDate().toString(S("yyyy-MM-dd"))},
                  {S("ResponsavelRetencao"), S("1")},
                  {S("ItemListaServico"), S("1401")},
                  {S("Aliquota"), S("2.50")}},
                 {}},
                {S("update SERVICONOTAITEM set CODIGOMUNICIPAL = '1.05'"), {{S("ItemListaServico"), S("0105")}}, {}}};
    default: // Olinda writes the plain ABRASF lot
        return {{QString(), {{S("LoteRps@id"), S("lote1")}}, {}}};
    }
}

TEST_P(DbKalvoNfseCidadesAbrasfTest, TheLayoutsOwnValuesAndTheProblemsThatKeepALotFromBeingWritten)
{
    for (const TnRegraLote &regra : Regras(FCidade.Sistema)) {
        SCOPED_TRACE(regra.Sql.toStdString());
        if (!regra.Sql.isEmpty())
            Nutildb::ExecutarSQLDireto(regra.Sql);
        Responder(Envio(Aceite(7, "R-7")));
        QFile::remove(FPasta.path() + S("/") + FCidade.ArquivoLote);
        const QString msgs = Gerar();
        for (const QString &m : regra.Mensagens)
            EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
        if (!regra.Mensagens.isEmpty()) {
            EXPECT_FALSE(QFile::exists(FPasta.path() + S("/") + FCidade.ArquivoLote));
            EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
            continue;
        }
        const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/") + FCidade.ArquivoLote));
        ASSERT_TRUE(lote) << msgs.toStdString();
        for (const auto &[onde, esperado] : regra.Valores) {
            const TnXmlNode n = nXml::PegarNodePorNome(lote->Raiz(), onde.section(u'@', 0, 0));
            ASSERT_FALSE(n.IsNull()) << onde.toStdString();
            const QString valor = onde.contains(u'@') ? n.Atributo(onde.section(u'@', 1)) : n.Texto();
            EXPECT_TRUE(valor == esperado || (onde == S("Competencia") && valor.startsWith(esperado)))
                << onde.toStdString() << ": " << valor.toStdString();
        }
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
    }
}

// A lot the city has not processed yet is not asked for its NFS-e; later, "Consultar Lote de RPS" typed in its
// window stores them.
TEST_P(DbKalvoNfseCidadesAbrasfTest, ALotStillWaitingIsConsultedAgainFromTheWindow)
{
    Responder(Envio(Aceite(7, "W-7")), EmProcessamento());
    const QString msgs = Gerar();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
    // Either the situation stops the consultation or the lot answer's message is shown.
    EXPECT_TRUE(msgs.contains(S("Lote ainda não processado")) ||
                msgs.contains(S(ConsultaLoteNfseTeste::kMensagemEmProcessamento)))
        << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("confirmou a geração"))) << msgs.toStdString();

    // (A 2.0x city lists an alert of its own after the NFS-e.)
    ResponderConsulta(Consulta(Nfse(901, 1, "2024-03-16T09:00:00") + Nfse(902, 2, "2024-03-16T09:00:00"), 4,
                               S("<MensagemRetorno><Codigo>A01</Codigo><Mensagem>Tomador sem e-mail</Mensagem>"
                                 "</MensagemRetorno>")));
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    TnFrmPowerParam frm(*c);
    frm.resize(1024, 768);
    frm.show();
    for (const auto &[alias, texto] :
         {std::pair{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S("7")}, {"pPastaDestino", FPasta.path()}}) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setText(texto);
        emit ed->editingFinished();
    }
    nCertificados::DefinirCertificadoEscritorio(1, FCert);
    const TnResultadoExecucao r = frm.Executar();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                        S("/consultar-lote-sistema-%1.png").arg(FCidade.Sistema));
    const QString linhas = frm.LinhasMensagens().join(S("|"));
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"));
    if (FCidade.ArrayNfse) {
        const QByteArray arquivo = Ler(FPasta.path() + S("/NFSe_geradas_Lote_7.xml"));
        EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << arquivo.toStdString();
        const auto doc = TnXMLDocument::Carregar(arquivo);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Raiz().LocalName(), S("ArrayOfTcCompNfse"));
        const QList<TnXmlNode> nfse = doc->Raiz().Filhos(S("tcCompNfse"));
        ASSERT_EQ(nfse.size(), 2);
        EXPECT_EQ(nXml::ValueTagOrEmpty(nfse[1].PrimeiroFilho(S("Nfse")).PrimeiroFilho(S("InfNfse")), S("Numero")),
                  S("902"));
    }
}

// The program itself, as a script runs it: the lot sent and its NFS-e stored, then the invoice cancelled with the
// city, each a run of its own.
TEST_P(DbKalvoNfseCidadesAbrasfTest, TheCommandLineSendsTheLotAndCancelsTheInvoiceWithTheCity)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    Responder(Envio(Aceite(7, "CLI-7")), Consulta(Nfse(801, 1, "2024-03-15T13:00:00")));
    const auto rodar = [this](const QStringList &args) {
        const TnSaidaLinhaComando r = KalvoAbrasf2Teste::RodarKalvo(TestParams().file, FAmbiente.Pasta(), args);
        return std::pair{r.rc, QString(r.out + r.err)};
    };
    auto [rc, saida] = rodar(KalvoAbrasf2Teste::ArgumentosGerarRps(FPasta.path()));
    EXPECT_EQ(rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("O protocolo de recebimento é CLI-7."))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
    if (!FCidade.CancelaComACidade)
        return;

    std::tie(rc, saida) = rodar(KalvoAbrasf2Teste::ArgumentosCancelarNfse(FAmbiente.Pasta()));
    EXPECT_EQ(rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("1 NFSe cancelada(s) com sucesso."))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    EXPECT_TRUE(Requisicoes(CaminhoCancelamento()).last().Corpo.contains("CancelarNfse"));
}

INSTANTIATE_TEST_SUITE_P(DbCidades, DbKalvoNfseCidadesAbrasfTest, ::testing::Values(12, 13, 15, 31, 41, 42, 74, 106),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
// The ABRASF 2.0x cities of the RPS declarations.
INSTANTIATE_TEST_SUITE_P(DbCidadesAbrasf2, DbKalvoNfseCidadesAbrasfTest, ::testing::Values(19, 37),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
