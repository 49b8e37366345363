// The Pronim web services.
#include "billing/nfse/cities_abrasf/KalvoWsdlPronim.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/LogTroca.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>

namespace nPronim
{
// The result is the prefix of every Pronim SOAP action and, except in the cancellation, the
// namespace bound to "tem" in the envelope. Both come from this one function, so a changed setting
// moves them together.
QString Namespace()
{
    return KalvoCancelamentoNfse::NsProvedor(L("Pronim"), L("http://tempuri.org/"));
}

QString SoapAction(const QString &interface, const QString &operacao)
{
    // No separator goes between namespace and interface: the namespace has to end in its own
    // slash, as the default does. INFSEGeracao and CancelarNfse thus end the action with
    // "INFSEGeracao/CancelarNfse".
    return Namespace() + interface + u'/' + operacao;
}

QString DocumentoRetorno(const QString &envelope)
{
    QString t = nWsNfse::ConteudoRetorno(envelope);
    // The carriage return reference is removed while it is still plain text; once parsed it would
    // be a real character inside the values. Either case of the "D" matches.
    t.remove(L("&#xD;"), Qt::CaseInsensitive);
    t.remove(QChar(0xFEFF));
    // Line breaks are deleted, not turned into spaces, so text split over two lines is joined
    // without a gap.
    t.remove(QChar(u'\n'));
    t.remove(QChar(u'\r'));
    // Only a failure to read the inner document gets this message; an error from ConteudoRetorno
    // above keeps its own.
    try {
        const auto doc = nXml::ParseEscapedOrCDataXml(t);
        return doc->Xml();
    } catch (const EnException &) {
        throw EnException(L("Erro na leitura do XML de retorno, contém caracteres inválidos."));
    }
}
} // namespace nPronim

// ---- first version -----------------------------------------------------------------------------------------------

QString TWsdlServicoPronim::Operar(const QString &xml, const QString &operacao, const QString &interface)
{
    // Document/literal: the operation and its part in the service namespace.
    TnEnvelopeSoap e;
    // The request travels as the text of a string parameter, so its markup is escaped. The three
    // values are filled in by one arg call, which leaves a percent sign followed by a digit inside
    // the request alone.
    e.Corpo = L("<tem:%1 xmlns:tem=\"%2\"><tem:xmlEnvio>%3</tem:xmlEnvio></tem:%1>")
                  .arg(operacao, nXml::ConverterXMLParaTexto(nPronim::Namespace()), nXml::ConverterXMLParaTexto(xml));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = nSoap::Envelopar(e);
    r.SoapAction = nPronim::SoapAction(interface, operacao);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return nWsNfse::ConteudoRetorno(EnviarMensagemSoap(r).Resposta);
}

QString TWsdlServicoPronimCancelamento::Operar(const QString &xml, const QString &operacao, const QString &interface)
{
    // Both checks come before the request is built, so a blank address or message leaves no log
    // file and opens no connection.
    if (Url().trimmed().isEmpty())
        throw EnException(L("A URL do Web Service não pode ser nula."));
    if (xml.trimmed().isEmpty())
        throw EnException(L("A Mensagem de envio para o Web Service não pode ser nula."));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    // Here the message is the body's markup itself and is not escaped. It is joined after arg has
    // run, so its percent signs are never read as placeholders, and it loses its XML declaration
    // because one may stand only at the start of a document.
    r.Envelope = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"%1\" xmlns:xsi=\"%2\" "
                   "xmlns:xsd=\"%3\"><s:Body>")
                     .arg(L(nSoap::Ns11), KalvoCancelamentoNfse::NsXsi(), KalvoCancelamentoNfse::NsXsd()) +
                 nXml::RemoverDeclaracao(xml) + L("</s:Body></s:Envelope>");
    r.SoapAction = nPronim::SoapAction(interface, operacao);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    // Written before the post, so the request can be read even when the exchange fails; the
    // secrets are masked in the copy only.
    if (!FParams.PastaLog.isEmpty())
        TnUtilNFSE::SalvarArquivoComoUTF8(nLogTroca::Mascarar(r.Envelope, r.Segredos),
                                          QDir(FParams.PastaLog).filePath(L("requisicao_soap_cancelamento.xml")));
    QString resposta;
    try {
        resposta = EnviarMensagemSoap(r).Resposta;
    } catch (const EnException &e) {
        throw EnException(L("Ocorreu um erro durante a comunicação com o Web Service: ") + e.Message());
    }
    // Tested before the result is extracted, so that an empty answer is reported as a connection
    // problem.
    if (resposta.trimmed().isEmpty())
        throw EnException(L("Não foi possível conectar o Web Service."));
    return nWsNfse::ConteudoRetorno(resposta);
}

// ---- second version ----------------------------------------------------------------------------------------------

TWsdlServicoPronimVersao2::TWsdlServicoPronimVersao2(TnWsdlServicoParams params, int versaoCab)
    : TWsdlServico(std::move(params)), FVersaoCab(versaoCab)
{
}

QString TWsdlServicoPronimVersao2::MontarEnvelope(const QString &mensagem, const QString &operacao) const
{
    // Any declaration the message brings is replaced by this one, so the inner document starts
    // with exactly one.
    QString dados = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nXml::RemoverDeclaracao(mensagem);
    // A CDATA section cannot hold its own end: split it there.
    dados.replace(L("]]>"), L("]]]]><![CDATA[>"));
    // The placeholders are filled in three steps, lowest numbers first. FVersaoCab has to be a
    // single digit: 2 gives "202" and "2.02", 3 gives "203" and "2.03". The message goes in with
    // the last call, so nothing inside it is taken for a placeholder.
    return L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:tem=\"%2\"><soapenv:Header><tem:cabecalho versao=\"20%3\">"
             "<tem:versaoDados>2.0%3</tem:versaoDados></tem:cabecalho></soapenv:Header><soapenv:Body><tem:%4>"
             "<tem:xmlEnvio><![CDATA[%5]]></tem:xmlEnvio></tem:%4></soapenv:Body></soapenv:Envelope>")
        .arg(L(nSoap::Ns11), nXml::ConverterXMLParaTexto(nPronim::Namespace()))
        .arg(FVersaoCab)
        .arg(operacao, dados);
}

QString TWsdlServicoPronimVersao2::Operar(const QString &mensagem, const QString &operacao, const QString &interface)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = MontarEnvelope(mensagem, operacao);
    r.SoapAction = nPronim::SoapAction(interface, operacao);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    if (!FParams.PastaLog.isEmpty())
        TnUtilNFSE::SalvarArquivoComoUTF8(
            nLogTroca::Mascarar(r.Envelope, r.Segredos),
            QDir(FParams.PastaLog).filePath(L("requisicao_soap_") + operacao + L(".xml")));
    // Unlike the first version, the answer is cleaned and parsed again, so callers get a document
    // that reads or an exception.
    return nPronim::DocumentoRetorno(EnviarMensagemSoap(r).Resposta);
}
