// The provider cancellers and their registration with the factory.
#include "billing/nfse/core/KalvoCancelarNfseProvedores.h"

#include "billing/nfse/core/KalvoWsdlPR0350.h"

#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>
#include <QFile>

using namespace KalvoCancelamentoNfse;

namespace
{
QString Xmlns(const QString &ns)
{
    return L(" xmlns=\"%1\"").arg(ns);
}

// Signs InfPedidoCancelamento with the signature as the last child of Pedido.
QString AssinarNoPedido(const QString &xml, const QString &certificado)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Elemento = L("InfPedidoCancelamento");
    a.Opcoes.Posicao = L("XPath://*[local-name()='Pedido']");
    return TnUtilNFSE::AssinarXml2(a);
}

QString Esc(const QString &t)
{
    return t.toHtmlEscaped();
}

// CancelarNfseEnvio of the ABRASF 2.0x schema without blanks: CpfCnpj, code 2, the signature in Pedido.
// `mensagem`: the message the request travels in as markup, where it is signed (empty: alone).
QString PedidoAbrasf2(const TNFSeGerada &nfse, const char *id, const QString &certificado,
                      const std::function<QString(const QString &)> &mensagem, const QString &ns = NsAbrasf2())
{
    TnLayoutPedidoCancelamento l;
    l.Mensagem = mensagem;
    l.Declaracao = false;
    l.DeclaracoesEnvio = Xmlns(ns);
    l.AtributoId = L("Id");
    l.ValorId = L(id);
    l.CnpjEmCpfCnpj = true;
    l.CodigoCancelamento = L("2");
    l.Assinar = false;
    return AssinarNoPedido(MontarPedidoCancelamento(l, nfse, QString()), certificado);
}
} // namespace

QString TKalvoCancelarNfseAbrasf2::MontarXMLCancelamento()
{
    TNFSeGerada nfse = FNFSeGerada;
    nfse.InscricaoMunicipalPrestador = InscricaoMunicipal();
    return PedidoAbrasf2(nfse, "cancelar", PegarCertificadoCancelamento(), Mensagem(), NamespaceEnvio());
}

QString TKalvoCancelarNfseAbrasf2::NamespaceEnvio() const
{
    return NsAbrasf2();
}

QString TKalvoCancelarNfsePR0350::NamespaceEnvio() const
{
    return NsProvedor(L("PR0350Cancelamento"), L("http://www.ginfes.com.br/servico_cancelar_nfse_envio_v03.xsd"));
}

std::unique_ptr<TWsdlServico> TKalvoCancelarNfsePR0350::PegarWsdlServicoCancelarNfse()
{
    return std::make_unique<TWsdlServicoCancelarNfsePR0350>(ParamsServico(NomeLogComRps(), QString()));
}

void TKalvoCancelarNfseAbrasf2::CarregarCfgNfse()
{
    FURLCancelamento = TnUtilNFSE::VarNfse(L("URLCancelamento"), FCodigoEscrit);
    CarregarAmbiente();
}

QString TnWsdlCoplanCancelamento::Chamar(const QString &xml)
{
    const QString cabecalho =
        L("<cabecalho versao=\"2.01\" xmlns=\"%1\"><versaoDados>2.01</versaoDados></cabecalho>").arg(NsAbrasf2());
    const QString envelope =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:trib=\"Tributario\"><soapenv:Header/><soapenv:Body>"
          "<trib:nfse_web_service.CANCELARNFSE><trib:Cancelarnfserequest>"
          "<trib:nfseCabecMsg><![CDATA[%2]]></trib:nfseCabecMsg>"
          "<trib:nfseDadosMsg><![CDATA[%3]]></trib:nfseDadosMsg>"
          "</trib:Cancelarnfserequest></trib:nfse_web_service.CANCELARNFSE></soapenv:Body></soapenv:Envelope>")
            .arg(NsSoap11(), cabecalho, nXml::RemoverDeclaracao(xml));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = envelope;
    r.SoapAction = L("Tributarioaction/ANFSE_WEB_SERVICE.CANCELARNFSE");
    const QString resposta = TnUtilNFSE::EnviarMensagemSoap2(r);
    const auto doc = nXml::ParseEscapedOrCDataXml(TnSoapUtils::Desenvelopar(resposta, L("outputXML")));
    return doc ? doc->Xml() : QString();
}

std::unique_ptr<TWsdlServico> TKalvoCancelarNfseCoplan::PegarWsdlServicoCancelarNfse()
{
    return std::make_unique<TnWsdlCoplanCancelamento>(ParamsServico(NomeLogComRps(), QString()));
}

std::unique_ptr<TWsdlServico> TKalvoCancelarNfseGovDigitalWS::PegarWsdlServicoCancelarNfse()
{
    const QString modelo = L("<?xml version=\"1.0\" standalone=\"yes\"?><soapenv:Envelope xmlns:soapenv=\"%1\" "
                             "xmlns:nfse=\"%2\"><soapenv:Header/><soapenv:Body><nfse:CancelarNfseRequest>"
                             "<nfseCabecMsg><![CDATA[<ns2:cabecalho xmlns=\"%3\" xmlns:ns2=\"%4\" versao=\"2.00\">"
                             "<ns2:versaoDados>2.00</ns2:versaoDados></ns2:cabecalho>]]></nfseCabecMsg>"
                             "<nfseDadosMsg><![CDATA[{{template}}]]></nfseDadosMsg></nfse:CancelarNfseRequest>"
                             "</soapenv:Body></soapenv:Envelope>")
                               .arg(NsSoap11(), NsAbrasfServico(), NsDsig(), NsAbrasf2());
    return CriarServicoGenerico(ParamsServico(NomeLogComRps(), PegarCertificadoCancelamento()),
                                TnUtilNFSE::VarNfse(L("SoapActionCancelarNfse"), FCodigoEscrit), modelo,
                                TnUtilNFSE::VarNfse(L("ElementoRetornoCancelamento"), FCodigoEscrit));
}

// The registration as the municipality keeps it: letters and digits only.
QString TKalvoCancelarNfseGovDigitalWS::InscricaoMunicipal() const
{
    QString r;
    for (const QChar c : FNFSeGerada.InscricaoMunicipalPrestador)
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

TRetornoWS TKalvoCancelarNfseDBSeller::Cancelar(const TNFSeGerada &nfse)
{
    FTemplateCancelamento =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:xsi=\"%2\" xmlns:xsd=\"%3\" xmlns:ii=\"%4\"><soapenv:Body>"
          "<ii:CancelarNfse><xml><![CDATA[{{template}}]]></xml></ii:CancelarNfse></soapenv:Body></soapenv:Envelope>")
            .arg(NsSoap11(), NsXsi(), NsXsd(), NsProvedor(L("DBSeller"), L("urn:dbseller:nfse")));
    return TKalvoCancelarNfseAbrasfGenerico::Cancelar(nfse);
}

QString TKalvoCancelarNfseDBSeller::MontarXMLCancelamento()
{
    TnLayoutPedidoCancelamento l;
    l.Declaracao = false;
    l.CodigoCancelamento = L("2");
    l.Assinar = false;
    l.Indentacao = 2;
    const QString pedido = MontarPedidoCancelamento(l, FNFSeGerada, QString());
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
           AssinarNoPedido(L("<CancelarNfse>") + pedido + L("</CancelarNfse>"), PegarCertificadoCancelamento());
}

// The user and password travel only in the request; the exchange logs mask the password.
TRetornoWS TKalvoCancelarNfseIssWeb::Cancelar(const TNFSeGerada &nfse)
{
    const QString usuario = TnUtilNFSE::VarNfse(L("Usuario"), FCodigoEscrit);
    const QString senha = PegarLoginSenhaSistemaNfseEscrit(FCodigoEscrit).Senha;
    if (!senha.isEmpty() && !FSegredos.contains(senha))
        FSegredos << senha;
    FTemplateCancelamento =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:xsi=\"%2\" xmlns:xsd=\"%3\" xmlns:ds=\"%4\" "
          "xmlns:tns=\"%5\"><soapenv:Body><tns:cancelarNfse>{{template}}<username>%6</username>"
          "<password>%7</password></tns:cancelarNfse></soapenv:Body></soapenv:Envelope>")
            .arg(NsSoap11(), NsXsi(), NsXsd(), NsDsig(), NsProvedor(L("IssWeb"), L("urn:issweb:nfse")), Esc(usuario),
                 Esc(senha));
    return TKalvoCancelarNfseAbrasfGenerico::Cancelar(nfse);
}

QString TKalvoCancelarNfseIssWeb::MontarXMLCancelamento()
{
    return PedidoAbrasf2(FNFSeGerada, "1", PegarCertificadoCancelamento(), Mensagem());
}

QString TKalvoCancelarNfseConam::MontarEnvelope(const TNFSeGerada &nfse, const QString &codigoUsuario,
                                                const QString &codigoContribuinte)
{
    QString serieNota, valorNota;
    const QStringList partes = nfse.CodigoVerificacao.trimmed().split(u'|');
    if (!nfse.CodigoVerificacao.trimmed().isEmpty() && partes.size() >= 2) {
        serieNota = partes[0];
        valorNota = partes[1];
    }
    return L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
             "<SOAP-ENV:Body><ws_nfe.CANCELANOTAELETRONICA xmlns=\"NFe\"><Sdt_cancelanfe>"
             "<Login><CodigoUsuario>%4</CodigoUsuario><CodigoContribuinte>%5</CodigoContribuinte></Login>"
             "<Nota><SerieNota>%6</SerieNota><NumeroNota>%7</NumeroNota><SerieRPS>%8</SerieRPS>"
             "<NumeroRps>%9</NumeroRps><ValorNota>%10</ValorNota>"
             "<MotivoCancelamento>Cancelamento de Nfs-e</MotivoCancelamento><PodeCancelarGuia>N</PodeCancelarGuia>"
             "</Nota></Sdt_cancelanfe></ws_nfe.CANCELANOTAELETRONICA></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(NsSoap11(), NsXsd(), NsXsi(), Esc(codigoUsuario), Esc(codigoContribuinte), Esc(serieNota),
             Esc(nfse.NumeroNfse.trimmed()), Esc(nfse.SerieRps.trimmed()), Esc(nfse.NumeroRps.trimmed()))
        .arg(Esc(valorNota));
}

TRetornoWS TKalvoCancelarNfseConam::Cancelar(const TNFSeGerada &nfse)
{
    FNFSeGerada = nfse;
    const std::unique_ptr<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
    const QString usuario = cfg->ExtrairURLDaCfgNfse(L("CodigoUsuario"), true);
    const QString contribuinte = cfg->ExtrairURLDaCfgNfse(L("CodigoContribuinte"), true);
    const QString nome = L("Cancelar_Nfse_") + nfse.NumeroNfse.trimmed();

    TnEnviarMensagemSoapRequest req;
    req.Envelope = MontarEnvelope(nfse, usuario, contribuinte);
    req.Url = cfg->ExtrairURLDaCfgNfse(L("URLConsultaLote"));
    req.NomeLog = nome;
    req.PastaLog = FPathLog;
    req.SoapAction = L("NFeaction/AWS_NFE.PROCESSARPS");
    req.Homologacao = cfg->Homologacao();
    // The provider's user and taxpayer codes are its credentials: masked in the logs like the password.
    req.Segredos = cfg->Segredos() << usuario << contribuinte;
    TnEnviarMensagemSoapResponse resp;
    EnviarMensagemSoapClass().Exec(req, resp);

    QString texto = resp.Resposta;
    const qsizetype ini = texto.indexOf(L("<?"));
    const qsizetype fim = ini >= 0 ? texto.indexOf(L("?>"), ini) : -1;
    if (ini >= 0 && fim > ini)
        texto.replace(ini, fim + 2 - ini, L("<?xml version=\"1.0\"?>"));
    const auto doc = TnXMLDocument::CarregarTexto(texto);

    TRetornoWS r;
    if (nXml::ValueTagOrEmpty(doc->Raiz(), L("Retorno")).trimmed() == L("true")) {
        r.Sucesso = true;
        r.DataCancelamento = QDateTime::currentDateTime();
    } else {
        r.Titulo = nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(doc->Raiz(), L("Message")), L("Description"));
    }
    QDir().mkpath(FPathLog);
    r.NomeArquivoResposta = QDir(FPathLog).filePath(nome + L(".xml"));
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, r.NomeArquivoResposta);
    return r;
}

namespace
{
const TnRegistrarCanceladorNfse<TKalvoCancelarNfsePR0350> kPR0350(L("TKalvoCancelarNfsePR0350"));
const TnRegistrarCanceladorNfse<TKalvoCancelarNfseCoplan> kCoplan(L("TKalvoCancelarNfseCoplan"));
const TnRegistrarCanceladorNfse<TKalvoCancelarNfseGovDigitalWS> kGovDigital(L("TKalvoCancelarNfseGovDigitalWS"));
const TnRegistrarCanceladorNfse<TKalvoCancelarNfseDBSeller> kDBSeller(L("TKalvoCancelarNfseDBSeller"));
const TnRegistrarCanceladorNfse<TKalvoCancelarNfseIssWeb> kIssWeb(L("TKalvoCancelarNfseIssWeb"));
const TnRegistrarCanceladorNfse<TKalvoCancelarNfseConam> kConam(L("TKalvoCancelarNfseConam"));
} // namespace
