// The Caxias do Sul web service.
#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

namespace nCaxiasSul
{
QString Namespace()
{
    // The one the invoice cancellation binds on cancelarNotaFiscal.
    return KalvoCancelamentoNfse::NsProvedor(L("CaxiasSulRS"), L("urn:nfse:caxias-do-sul-rs"));
}

// The document travels as the text of the string argument "xml": the service reads it as a document of its own,
// whose root signature (reference "") then covers exactly what was signed. Written as markup inside the call it
// would be part of the envelope, and the signature would cover the whole envelope and never verify.
QString Operacao(const QString &operacao, const QString &xml)
{
    return L("<tns:%1 xmlns:tns=\"%2\"><xml>%3</xml></tns:%1>")
        .arg(operacao, nXml::ConverterXMLParaTexto(Namespace()), nXml::ConverterXMLParaTexto(xml));
}
} // namespace nCaxiasSul

QString TWsdlServicoCaxiasSul::ChamarPadrao(const QString &xml, const QString &servico)
{
    Q_UNUSED(servico); // the log name is the creator's description
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e de Caxias do Sul não está configurado."));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = nSoap::EnveloparParaSoapPadrao(xml);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    const QString resposta = EnviarMensagemSoap(r).Resposta;
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    if (nXml::PegarNodePorNome(doc->Raiz(), L("return")).IsNull())
        throw EnException(L("A resposta do serviço de NFS-e de Caxias do Sul não traz o elemento return."));
    return TnSoapUtils::Desenvelopar(resposta, L("return"));
}
