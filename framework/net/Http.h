// HTTP(S) requests on libcurl, for every web service the system talks to.
//
// TLS peers are always verified (certificate and host name) against the system's CA store or the CA file given;
// there is no switch to turn that off. Plain http is refused unless the request says it is a homologation
// exchange and the installation's setting "nfse/permitirHttpHomologacao" is true. An empty address is an error.
//
// A layout calls it like this:
//   TnHttpRequisicao r;
//   r.Url = url;  r.Corpo = envelope.toUtf8();
//   r.Cabecalhos = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"...\""}};
//   r.Certificado = idCertificado;           // client certificate from the store, optional
//   TnHttpResposta a = nHttp::Enviar(r);     // throws EnHttp on transport failure; any status comes back
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "framework/core/Exceptions.h"

struct TnHttpRequisicao {
    QString Metodo = QStringLiteral("POST"); // POST, GET, PUT, DELETE
    QString Url;
    QByteArray Corpo;
    QList<QPair<QString, QString>> Cabecalhos;
    QString Certificado; // identifier of a client certificate in the store (empty: none)
    QString ArquivoCA;   // CA bundle to verify the peer with (empty: the setting "nfse/arquivoCA", else the system's)
    bool Homologacao = false;
    int TimeoutSegundos = 120;
    int TimeoutConexaoSegundos = 30;
    // An answer longer than this is refused: reading stops at the limit (nothing past it is kept), and a length the
    // server announces above it is refused before the body is read. As large as an XML document may be.
    qint64 TamanhoMaximoResposta = 64LL * 1024 * 1024;
};

struct TnHttpResposta {
    long Status = 0;
    QByteArray Corpo;
    QString ContentType;
    bool Sucesso() const { return Status >= 200 && Status < 300; }
};

// A transport failure (no connection, TLS refused, timeout) or an HTTP error status where the caller asked for one.
class EnHttp : public EnException
{
  public:
    EnHttp(QString message, long status = 0, QByteArray corpo = QByteArray())
        : EnException(std::move(message)), FStatus(status), FCorpo(std::move(corpo))
    {
    }
    long Status() const { return FStatus; }
    const QByteArray &Corpo() const { return FCorpo; }

  private:
    long FStatus;
    QByteArray FCorpo;
};

namespace nHttp
{
TnHttpResposta Enviar(const TnHttpRequisicao &requisicao);
// The same, raising EnHttp (with the body) for a status outside 2xx.
TnHttpResposta EnviarOk(const TnHttpRequisicao &requisicao);
// "a=b&c=d" with every name and value percent-encoded.
QByteArray FormUrlEncoded(const QList<QPair<QString, QString>> &campos);
} // namespace nHttp
