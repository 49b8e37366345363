// SOAP over HTTPS for the NFS-e clients: envelopes (SOAP 1.1 and 1.2, document and RPC style), the post with its
// exchange logs, SOAP faults, and taking an answer out of its envelope.
//
// Every caller fills one request by field name, whatever order its own layout lists the arguments in:
//   TnEnviarMensagemSoapRequest r;
//   r.Envelope = nSoap::EnveloparParaSoapPadrao(corpo);
//   r.Url = cfg->ExtrairURLDaCfgNfse("URLEnvio", true);
//   r.SoapAction = "http://.../RecepcionarLoteRps";
//   r.PastaLog = pasta;  r.NomeLog = "Envio_Lote_12";
//   r.Certificado = cert;  r.VincularCertificado = true;     // client certificate on the TLS connection
//   r.Homologacao = cfg->Homologacao();  r.Segredos = cfg->Segredos();
//   QString resposta = EnviarMensagemSoap(r).Resposta;        // raises on transport failure, HTTP error, SOAP fault
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "framework/core/Exceptions.h"

struct TnEnviarMensagemSoapRequest {
    QString Envelope; // the whole SOAP envelope
    QString Url;
    QString SoapAction; // empty: none
    QString PastaLog;   // empty: no logs (the caller logs, or there is nothing to keep)
    QString NomeLog;
    // Identifier of the client certificate (store). With VincularCertificado and an empty identifier the user is
    // asked to pick one, and the choice comes back in the response.
    QString Certificado;
    bool VincularCertificado = false;
    bool Soap12 = false;
    bool FaultComoResposta = false; // a SOAP fault comes back as the answer text instead of raising
    bool Homologacao = false;       // the configuration's environment is "2"
    QStringList Segredos;           // values masked in the logs besides the usual credential elements
    int TimeoutSegundos = 120;
    QString ArquivoCA;
    // The envelope's encoding on the wire: false UTF-8, true ISO-8859-1 (the envelope must then hold only
    // characters of that set; the answer is read in the encoding it declares, ISO-8859-1 when it declares none).
    bool Latin1 = false;
    // Fills what is still empty from another request (texts already set are kept).
    void Init(const TnEnviarMensagemSoapRequest &padrao);
    // Clears the flags; the texts already set are kept.
    void Init() { VincularCertificado = Soap12 = FaultComoResposta = Homologacao = false; }
};

struct TnEnviarMensagemSoapResponse {
    QString Resposta; // the answer as text (the whole envelope)
    QString Certificado;
    QString ArquivoRequisicao, ArquivoResposta; // log files written (empty when not logged)
    long StatusHttp = 0;
};

// A SOAP fault answered by the service.
class EnSoapFault : public EnException
{
  public:
    EnSoapFault(QString codigo, QString texto, QString resposta)
        : EnException(QStringLiteral("O serviço respondeu com uma falha SOAP: %1%2")
                          .arg(texto, codigo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(codigo))),
          FCodigo(std::move(codigo)), FTexto(std::move(texto)), FResposta(std::move(resposta))
    {
    }
    const QString &Codigo() const { return FCodigo; }
    const QString &Texto() const { return FTexto; }
    const QString &Resposta() const { return FResposta; }

  private:
    QString FCodigo, FTexto, FResposta;
};

// Posts, logs request and answer, raises on transport failure, HTTP error status (EnHttp, with the body) and SOAP
// fault (EnSoapFault), and on an answer that is not XML or carries a DOCTYPE.
TnEnviarMensagemSoapResponse EnviarMensagemSoap(const TnEnviarMensagemSoapRequest &requisicao);
// The same without any client certificate; answers the text.
QString EnviarMensagemSoap2(TnEnviarMensagemSoapRequest requisicao);

// The object form some providers use: EnviarMensagemSoapClass().Exec(req, resp).
class TnEnviarMensagemSoapClass
{
  public:
    void Exec(const TnEnviarMensagemSoapRequest &requisicao, TnEnviarMensagemSoapResponse &resposta) const
    {
        resposta = EnviarMensagemSoap(requisicao);
    }
};
inline TnEnviarMensagemSoapClass EnviarMensagemSoapClass()
{
    return {};
}

// One envelope, document or RPC style.
struct TnEnvelopeSoap {
    bool Soap12 = false;
    QString Cabecalho; // markup put inside Header (empty: no Header)
    QString Corpo;     // document style: markup put inside Body as it stands
    // RPC style (when Operacao is set): <op:Operacao xmlns:op="Namespace"> with one child per parameter, whose
    // text is escaped (CDATA when ComoCData).
    QString Operacao;
    QString Namespace;
    QList<QPair<QString, QString>> Parametros;
    bool ComoCData = false;
};

namespace nSoap
{
inline constexpr const char *Ns11 = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *Ns12 = "http://www.w3.org/2003/05/soap-envelope";

QString Envelopar(const TnEnvelopeSoap &envelope);
// The standard SOAP 1.1 envelope around a body.
QString EnveloparParaSoapPadrao(const QString &corpo);
// Throws EnSoapFault when the answer is a SOAP fault (1.1 or 1.2); does nothing otherwise.
void VerificarFault(const QString &resposta);
} // namespace nSoap

namespace TnSoapUtils
{
// The content of the first element of that local name in the answer: its markup when it has child elements,
// else its text (markup carried as escaped text or CDATA comes out as markup text). Empty when absent.
QString Desenvelopar(const QString &resposta, const QString &elemento);
} // namespace TnSoapUtils
