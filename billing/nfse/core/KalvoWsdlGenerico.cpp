// The configured web-service client and the call of a typed SOAP operation.
#include "billing/nfse/core/KalvoWsdlGenerico.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/xml/XmlDocument.h"

namespace nWsNfse
{
// Calls SOAP services in two ways: typed operations, whose envelope is built from name, namespace
// and arguments, and configured services, whose message comes from a template. Both build a
// request, post it with the shared timeout and take the result out of the answer. A typed call
// works on a copy of the base request, so the caller's own stays unchanged and can serve further
// calls.
QString ChamarOperacao(const TnEnviarMensagemSoapRequest &base, const TnOperacaoSoap &op)
{
    TnEnvelopeSoap e;
    e.Soap12 = op.Soap12;
    e.Operacao = op.Operacao;
    e.Namespace = op.Namespace;
    e.Parametros = op.Argumentos;
    TnEnviarMensagemSoapRequest r = base;
    r.Envelope = nSoap::Envelopar(e);
    r.SoapAction = op.SoapAction;
    r.Soap12 = op.Soap12;
    r.TimeoutSegundos = TimeoutSegundos();
    return ConteudoRetorno(EnviarMensagemSoap(r).Resposta);
}

QString ConteudoRetorno(const QString &envelope)
{
    const auto doc = TnXMLDocument::CarregarTexto(envelope);
    TnXmlNode n = doc->Raiz();
    // An answer without an envelope is accepted too; its root is then taken as the response
    // element.
    if (n.LocalName() == L("Envelope"))
        n = n.PrimeiroFilho(L("Body")).PrimeiroFilho();
    const TnXmlNode retorno = n.IsNull() ? TnXmlNode() : n.PrimeiroFilho();
    if (retorno.IsNull())
        throw EnException(L("A resposta do serviço não traz o resultado da operação %1.")
                              .arg(n.IsNull() ? QString() : n.LocalName()));
    if (retorno.TemFilhos())
        return retorno.InnerXml().trimmed();
    return retorno.Texto().trimmed();
}

int TimeoutSegundos()
{
    const int s = TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt();
    // Zero, a negative number or a text that is no number falls back to 120, so the timeout is
    // always positive.
    return s > 0 ? s : 120;
}

QString AcaoDaOperacao(const QString &padrao, const QString &operacao)
{
    return QString(padrao).replace(L("%operationName%"), operacao);
}
} // namespace nWsNfse

TWsdlServicoGenerico::TWsdlServicoGenerico(TnWsdlServicoParams params, QString soapAction, QString templateEnvio,
                                           QString elementoResposta)
    : TWsdlServico(std::move(params)), SoapAction(std::move(soapAction)), Template(std::move(templateEnvio)),
      ElementoResposta(std::move(elementoResposta))
{
}

QString TWsdlServicoGenerico::MontarRequisicao(const QString &xml) const
{
    if (MensagemPronta)
        return xml;
    QString texto = xml;
    if (!Template.trimmed().isEmpty()) {
        texto = Template;
        // Only the first marker is replaced, by position and its length of 12 characters, so a
        // marker inside the request text itself is left alone.
        const qsizetype i = texto.indexOf(L("{{template}}"));
        if (i >= 0)
            texto.replace(i, qsizetype(12), xml);
    }
    // The test looks for a prefixed name, such as the end of "</soap:Envelope>"; a template that
    // brings its own envelope is therefore not wrapped twice.
    if (!texto.contains(L(":Envelope>")))
        texto = nSoap::EnveloparParaSoapPadrao(texto);
    return texto;
}

bool TWsdlServicoGenerico::LevaComoMarcacao() const
{
    if (Template.trimmed().isEmpty())
        return true;
    const qsizetype i = Template.indexOf(L("{{template}}"));
    // False when the marker is missing, since the request then does not travel at all, or when the
    // text just before it opens a CDATA section.
    return i >= 0 && !Template.left(i).trimmed().endsWith(L("<![CDATA["));
}

QString TWsdlServicoGenerico::Chamar(const QString &xml)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = MontarRequisicao(xml);
    r.SoapAction = SoapAction;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    // The certificate chosen in the call stays with the call (the field keeps what the creator gave).
    r.VincularCertificado = !IgnorarVincularCertificado && Url().contains(L("https:"), Qt::CaseInsensitive);
    // On a plain http address the certificate is dropped from this request even when one is
    // configured.
    if (!r.VincularCertificado)
        r.Certificado.clear();
    const QString resposta = EnviarMensagemSoap(r).Resposta;
    if (IgnorarDesenveloparSoapRetorno)
        return resposta;
    return TnSoapUtils::Desenvelopar(resposta, ElementoResposta);
}
