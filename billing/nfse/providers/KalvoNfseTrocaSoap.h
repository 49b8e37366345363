// The SOAP exchange the object-model providers share: the certificate of a call, signatures by XPath, the post with
// its exchange log, the ABRASF messages of an answer and the NFS-e it lists.
//
//   const QString cert = NTrocaSoap::Certificado(req.Certificado);
//   QString lote = NTrocaSoap::Assinar(req.Lote, "LoteRps", "XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]", cert);
//   NTrocaSoap::TnChamada c{req.CfgNfse, "Url", true, envelope, acao, req.PastaLog, "Enviar_lote_12", cert};
//   const QString resposta = NTrocaSoap::Enviar(c);       // raises on transport errors, HTTP errors and SOAP faults
//   auto doc = TnXMLDocument::CarregarTexto(resposta);
//   resp.Erros = NTrocaSoap::Mensagens(doc->Raiz());
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <memory>

class TCfgNfse;

namespace NTrocaSoap
{
// The standard namespaces the providers' envelopes name.
inline constexpr const char *NsXsd = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char *NsXsi = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char *NsSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *NsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
// ABRASF's own namespace (the header of the ABRASF 2 messages).
inline constexpr const char *NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

struct TnChamada {
    const TCfgNfse *Cfg = nullptr;
    QString ChaveUrl; // the configuration key of the address
    bool UrlObrigatoria = false;
    QString Envelope;
    QString SoapAction;
    QString PastaLog;
    QString NomeLog;
    QString Certificado; // the client certificate of the TLS connection; empty: none
    bool Soap12 = false;
    bool FaultComoResposta = false; // a SOAP fault comes back as the answer text, for the provider to read
    bool Latin1 = false;            // the envelope travels in ISO-8859-1
    QString Url;                    // when set, the address itself (the key is not read)
};

TnChamada Chamada(const TCfgNfse *cfg, const QString &chaveUrl, bool urlObrigatoria, const QString &envelope,
                  const QString &soapAction, const QString &pastaLog, const QString &nomeLog);

// The ABRASF 2 cancellation request in namespace `ns` (CancelarNfseEnvio/Pedido/InfPedidoCancelamento "canc1",
// the NFS-e by number, CpfCnpj/Cnpj, municipal registration and municipality, code 1), with its declaration.
QString PedidoCancelamentoAbrasf2(const QString &ns, const TnCanceladorNfseRequest &req);

// The certificate of a call: the one kept from the run, else the one the office or the user picks. Throws when
// none is chosen, before anything is signed or sent.
QString Certificado(const QString &doPedido);
// The whole text with an enveloped signature of the element (local name or "XPath:"), placed in `posicao`.
QString Assinar(const QString &xml, const QString &elemento, const QString &posicao, const QString &certificado,
                const QString &transformacoes = QString());
// Posts the envelope and answers the text. The address is read from the configuration; a missing required key, or
// any missing address, throws naming the key before anything is sent.
QString Enviar(const TnChamada &chamada);
// How long a service may take to answer: the setting "nfse/timeoutSegundos" (2 minutes unless set).
int TimeoutSegundos();
// A configuration value that the provider needs, checked to be there.
QString Configuracao(const TCfgNfse *cfg, const QString &chave);

// "<" and ">" written as "&lt;" and "&gt;" (headers carried as text, quotes left as they are).
QString EscaparMarcacao(const QString &xml);
// One text per MensagemRetorno anywhere below the node.
QStringList Mensagens(const TnXmlNode &raiz);
// Each Nfse element below the node: Numero, IdentificacaoRps/Numero, Serie, CodigoVerificacao and the date of
// DataEmissao. An RPS number that is not a whole number throws.
QList<TnNfseResumo> LerNfse(const TnXmlNode &raiz);
// A cancellation answer that succeeds by its Confirmacao element: Sucesso, dated now, and the messages.
void LerConfirmacaoCancelamento(const TnXmlNode &raiz, TnCanceladorNfseResponse &resp);
// The text of the first element of that local name below the node (empty when absent).
QString Texto(const TnXmlNode &raiz, const QString &elemento);
// A document put into CDATA as it stands (a "]]>" inside it is split over two sections).
QString CData(const QString &xml);
// The ABRASF 2 header carried as text in nfseCabecMsg: a cabecalho of that version in the namespace, escaped.
QString CabecalhoEscapado(const QString &versao, const QString &ns, bool comDeclaracao = false);
// An answer to read: the whole envelope, or, when the element `resultado` carries the provider's document as
// escaped text, that document. Throws when the answer (or the document it carries) is not XML.
std::unique_ptr<TnXMLDocument> CarregarResposta(const QString &resposta, const QString &resultado = QString());
// The first occurrence only, as the providers' text edits are.
QString TrocarPrimeira(QString texto, const QString &de, const QString &para);
} // namespace NTrocaSoap
