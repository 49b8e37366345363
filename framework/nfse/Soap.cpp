// SOAP envelopes, posts and answers.
#include "framework/nfse/Soap.h"

#include "framework/net/Http.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/LogTroca.h"
#include "framework/xml/XmlDocument.h"

namespace
{
// Text that is already set wins over the default.
void Preencher(QString &alvo, const QString &padrao)
{
    if (alvo.isEmpty())
        alvo = padrao;
}

// An answer to an ISO-8859-1 request: UTF-8 only when its Content-Type or its XML declaration says so.
QString DecodificarLatin1(const QByteArray &corpo, const QString &contentType)
{
    const QString ct = contentType.toLower();
    if (ct.contains(QStringLiteral("charset=utf-8")))
        return QString::fromUtf8(corpo);
    // The XML declaration counts only when the header names no charset.
    if (!ct.contains(QStringLiteral("charset="))) {
        const QByteArray inicio = corpo.left(100).toLower();
        // Only the start of the body up to the end of the declaration is searched, so "utf-8" in
        // later content has no effect on the choice.
        if (inicio.startsWith("<?xml") && inicio.left(inicio.indexOf("?>")).contains("utf-8"))
            return QString::fromUtf8(corpo);
    }
    return QString::fromLatin1(corpo);
}

// A log needs both folder and name; blanks count as empty.
bool Logar(const TnEnviarMensagemSoapRequest &r)
{
    return !r.PastaLog.trimmed().isEmpty() && !r.NomeLog.trimmed().isEmpty();
}
} // namespace

// Copies texts only. The flags, the timeout and Latin1 stay as they are in this request, so a
// caller relying on a template must set them itself.
void TnEnviarMensagemSoapRequest::Init(const TnEnviarMensagemSoapRequest &p)
{
    Preencher(Envelope, p.Envelope);
    Preencher(Url, p.Url);
    Preencher(SoapAction, p.SoapAction);
    Preencher(PastaLog, p.PastaLog);
    Preencher(NomeLog, p.NomeLog);
    Preencher(Certificado, p.Certificado);
    Preencher(ArquivoCA, p.ArquivoCA);
    // The list is taken whole or not at all: one entry already present keeps the template's
    // entries out.
    if (Segredos.isEmpty())
        Segredos = p.Segredos;
}

// Works in a fixed order: certificate, request log, encoding, post, answer log, then the checks
// for fault, HTTP status and content. Logging precedes the checks so that a rejected answer is on
// file too.
TnEnviarMensagemSoapResponse EnviarMensagemSoap(const TnEnviarMensagemSoapRequest &r)
{
    TnEnviarMensagemSoapResponse resp;
    resp.Certificado = r.Certificado;
    if (r.VincularCertificado && resp.Certificado.isEmpty()) {
        // The choice goes into the response because the request is const; a caller that wants to
        // reuse it must take it from there.
        resp.Certificado = nCertificados::PegarCertificado();
        if (resp.Certificado.isEmpty())
            throw EnException(QStringLiteral("Nenhum certificado digital foi selecionado."));
    }
    // Written before encoding and posting, so the request is on file even when either of them
    // throws.
    if (Logar(r))
        resp.ArquivoRequisicao = nLogTroca::GravarRequisicao(r.PastaLog, r.NomeLog, r.Envelope, r.Segredos);

    TnHttpRequisicao h;
    h.Url = r.Url;
    if (r.Latin1) {
        // Checked first because toLatin1 would not report a character it cannot represent. For
        // example, ã (U+00E3) passes and an en dash (U+2013) raises.
        for (const QChar c : r.Envelope)
            if (c.unicode() > 0xFF)
                throw EnException(QStringLiteral("O envelope SOAP traz o caractere \"%1\", que não existe em "
                                                 "ISO-8859-1.")
                                      .arg(c));
        h.Corpo = r.Envelope.toLatin1();
    } else {
        h.Corpo = r.Envelope.toUtf8();
    }
    const QString charset = r.Latin1 ? QStringLiteral("ISO-8859-1") : QStringLiteral("utf-8");
    h.Homologacao = r.Homologacao;
    h.TimeoutSegundos = r.TimeoutSegundos;
    h.ArquivoCA = r.ArquivoCA;
    if (r.VincularCertificado)
        h.Certificado = resp.Certificado;
    // SOAP 1.2 carries the action as a parameter of Content-Type and omits it when empty. SOAP 1.1
    // has its own header, sent even for an empty action, as a pair of quotes.
    if (r.Soap12) {
        QString ct = QStringLiteral("application/soap+xml; charset=") + charset;
        if (!r.SoapAction.isEmpty())
            ct += QStringLiteral("; action=\"%1\"").arg(r.SoapAction);
        h.Cabecalhos = {{QStringLiteral("Content-Type"), ct}};
    } else {
        h.Cabecalhos = {{QStringLiteral("Content-Type"), QStringLiteral("text/xml; charset=") + charset},
                        {QStringLiteral("SOAPAction"), u'"' + r.SoapAction + u'"'}};
    }

    TnHttpResposta a;
    try {
        a = nHttp::Enviar(h);
    } catch (const EnException &e) {
        // No answer exists here, so the error message takes its place in the log before the same
        // exception goes on to the caller.
        if (Logar(r))
            resp.ArquivoResposta = nLogTroca::GravarResposta(r.PastaLog, r.NomeLog, e.Message(), r.Segredos);
        throw;
    }
    resp.StatusHttp = a.Status;
    resp.Resposta = r.Latin1 ? DecodificarLatin1(a.Corpo, a.ContentType) : QString::fromUtf8(a.Corpo);
    if (Logar(r))
        resp.ArquivoResposta = nLogTroca::GravarResposta(r.PastaLog, r.NomeLog, resp.Resposta, r.Segredos);

    // A fault comes with 500 in SOAP 1.1 and with 400/500 in 1.2: read it before the status.
    if (!resp.Resposta.trimmed().isEmpty() && resp.Resposta.trimmed().startsWith(u'<')) {
        try {
            nSoap::VerificarFault(resp.Resposta);
        } catch (const EnSoapFault &) {
            // Returns before the status check, so a fault sent with HTTP 500 also reaches the
            // caller as an ordinary response; StatusHttp still holds the 500.
            if (r.FaultComoResposta)
                return resp;
            throw;
        } catch (const EnException &) {
            // With an error status, a body that cannot be parsed, such as an HTML error page, is
            // passed over so that the HTTP error below is raised instead. With a success status
            // the parsing error itself is raised.
            if (a.Sucesso())
                throw;
        }
    }
    // The message quotes at most 500 masked characters, while the exception also carries the
    // status and the complete body for callers that log it.
    if (!a.Sucesso())
        throw EnHttp(QStringLiteral("O serviço respondeu com o erro HTTP %1 (%2): %3")
                         .arg(a.Status)
                         .arg(r.Url, nLogTroca::Mascarar(resp.Resposta.left(500), r.Segredos)),
                     a.Status, a.Corpo);
    if (resp.Resposta.trimmed().isEmpty())
        throw EnException(QStringLiteral("O serviço não devolveu resposta (%1).").arg(r.Url));
    if (!resp.Resposta.trimmed().startsWith(u'<'))
        throw EnException(QStringLiteral("A resposta do serviço não é um XML válido: %1")
                              .arg(nLogTroca::Mascarar(resp.Resposta.left(300), r.Segredos)));
    return resp;
}

QString EnviarMensagemSoap2(TnEnviarMensagemSoapRequest r)
{
    // The request is a copy, so the caller's certificate is untouched. Clearing the flag as well
    // keeps an empty identifier from opening the certificate choice.
    r.Certificado.clear();
    r.VincularCertificado = false;
    return EnviarMensagemSoap(r).Resposta;
}

namespace nSoap
{

// With Operacao set, the body is built from the parameters and Corpo is ignored.
QString Envelopar(const TnEnvelopeSoap &e)
{
    const QString ns = QLatin1String(e.Soap12 ? Ns12 : Ns11);
    QString corpo = e.Corpo;
    if (!e.Operacao.isEmpty()) {
        corpo = QStringLiteral("<op:%1 xmlns:op=\"%2\">").arg(e.Operacao, nXml::ConverterXMLParaTexto(e.Namespace));
        for (const auto &p : e.Parametros) {
            // CDATA cannot contain its own end mark, so a value such as "a]]>b" is cut between the
            // brackets and the angle bracket into two adjacent sections, which a parser reads back
            // as one text.
            const QString v =
                e.ComoCData ? QStringLiteral("<![CDATA[") +
                                  QString(p.second).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) +
                                  QStringLiteral("]]>")
                            : nXml::ConverterXMLParaTexto(p.second);
            // Name and value go into one arg call, so a "%1" inside the value is not taken for a
            // placeholder. The name is not escaped and must be a valid XML name.
            corpo += QStringLiteral("<%1>%2</%1>").arg(p.first, v);
        }
        corpo += QStringLiteral("</op:%1>").arg(e.Operacao);
    }
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"%1\">").arg(ns);
    if (!e.Cabecalho.isEmpty())
        s += QStringLiteral("<soap:Header>") + e.Cabecalho + QStringLiteral("</soap:Header>");
    // An XML declaration is allowed only at the very start of a document, so one brought along by
    // the body must be removed before nesting.
    s +=
        QStringLiteral("<soap:Body>") + nXml::RemoverDeclaracao(corpo) + QStringLiteral("</soap:Body></soap:Envelope>");
    return s;
}

QString EnveloparParaSoapPadrao(const QString &corpo)
{
    TnEnvelopeSoap e;
    e.Corpo = corpo;
    return Envelopar(e);
}

// Elements are matched by local name, so the service's choice of prefix doesn't matter. Text that
// cannot be parsed raises the parser's exception, not EnSoapFault.
void VerificarFault(const QString &resposta)
{
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode raiz = doc->Raiz();
    if (raiz.LocalName() != QStringLiteral("Envelope"))
        return;
    const TnXmlNode body = raiz.PrimeiroFilho(QStringLiteral("Body"));
    const TnXmlNode fault = body.PrimeiroFilho(QStringLiteral("Fault"));
    if (fault.IsNull())
        return;
    // SOAP 1.1: faultcode/faultstring; 1.2: Code/Value, Reason/Text.
    QString codigo = fault.PrimeiroFilho(QStringLiteral("faultcode")).Texto().trimmed();
    QString texto = fault.PrimeiroFilho(QStringLiteral("faultstring")).Texto().trimmed();
    if (codigo.isEmpty())
        codigo = nXml::ValueTagOrEmpty(fault.PrimeiroFilho(QStringLiteral("Code")), QStringLiteral("Value")).trimmed();
    if (texto.isEmpty())
        texto = nXml::ValueTagOrEmpty(fault.PrimeiroFilho(QStringLiteral("Reason")), QStringLiteral("Text")).trimmed();
    // Last resort for a fault with neither faultstring nor Reason text: the text of the Fault
    // element itself.
    if (texto.isEmpty())
        texto = fault.Texto().trimmed();
    throw EnSoapFault(codigo, texto, resposta);
}

} // namespace nSoap

namespace TnSoapUtils
{
QString Desenvelopar(const QString &resposta, const QString &elemento)
{
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode n = nXml::PegarNodePorNome(doc->Raiz(), elemento);
    if (n.IsNull())
        return QString();
    // An element with children gives their markup without the element's own tag; one holding only
    // escaped XML gives that XML unescaped, ready to be parsed again.
    return n.TemFilhos() ? n.InnerXml().trimmed() : n.Texto().trimmed();
}
} // namespace TnSoapUtils
