// NFS-e web-service clients whose address, SOAP action, answer element and request template all come from the
// office's configuration, so that a municipal service needs no code of its own; and the call of one operation of a
// typed SOAP interface, which the city clients share.
//
//   TWsdlServicoGenerico ws({.Url = url, .Descricao = "Envio_Lote_12", .PastaLog = pasta, .Certificado = cert},
//                           soapAction, template, "outputXML");
//   QString resposta = ws.ChamarAndLog(lote);   // the content of <outputXML>, the logs written and masked
#pragma once

#include "framework/nfse/WsdlServico.h"

#include <QList>
#include <QPair>
#include <QString>

// One operation of a typed SOAP interface: its name in the service namespace, its text arguments and the SOAP
// action; the answer is the operation's result taken out of the response element.
struct TnOperacaoSoap {
    QString Namespace;
    QString Operacao;
    QList<QPair<QString, QString>> Argumentos; // name, text (escaped in the request)
    QString SoapAction;
    bool Soap12 = false;
};

namespace nWsNfse
{
// The request of the operation (an envelope), posted with the client's address, certificate and secrets; answers
// the operation's result text (the content of the response element's first child).
QString ChamarOperacao(const TnEnviarMensagemSoapRequest &base, const TnOperacaoSoap &op);
// The result of a document-style answer: the first child of the body's response element, as markup when it holds
// elements, else its text; a text that is itself escaped markup comes out as markup.
QString ConteudoRetorno(const QString &envelope);
// "urn:%operationName%"-style actions: the pattern with the operation's name in place of %operationName%.
QString AcaoDaOperacao(const QString &padrao, const QString &operacao);
// How long an NFS-e service may take to answer (setting nfse/timeoutSegundos, 120 s by default).
int TimeoutSegundos();
} // namespace nWsNfse

class TWsdlServicoGenerico : public TWsdlServico
{
  public:
    TWsdlServicoGenerico(TnWsdlServicoParams params, QString soapAction, QString templateEnvio,
                         QString elementoResposta);
    // The configured request: the template with "{{template}}" replaced by the request (a template without it is
    // sent as it stands), wrapped in the standard envelope unless it is one already; the certificate is presented
    // on https addresses unless IgnorarVincularCertificado; the answer is the content of ElementoResposta unless
    // IgnorarDesenveloparSoapRetorno.
    QString Chamar(const QString &xml) override;
    // The request as it is posted (no network): for the send and for tests.
    QString MontarRequisicao(const QString &xml) const;
    // Whether the request travels as markup inside the message (not as the text of a CDATA section): a signature
    // of it then holds only when it is made inside the message, with the envelope's namespaces in scope.
    bool LevaComoMarcacao() const;

    // The text handed to Chamar is the whole message, built with MontarRequisicao and signed in it: posted as it
    // stands.
    bool MensagemPronta = false;

    QString SoapAction, Template, ElementoResposta;
    bool IgnorarVincularCertificado = false;
    bool IgnorarDesenveloparSoapRetorno = false;
};
