// A loopback NFS-e web service as strict as a city's: every request is read the way the city reads it before any
// canned answer goes back. A request that fails gets a SOAP fault (HTTP 500) saying why, and the test fails with the
// same words (unless the test expects the refusal: RecusaFalhaTeste(false)).
//
// What is checked on every request:
//   - the body is well-formed XML (one declaration, one root), read in the charset the request declares;
//   - a SOAP envelope agrees with its transport: 1.1 is text/xml with a SOAPAction header, 1.2 is
//     application/soap+xml (its action, if any, as a Content-Type parameter) without SOAPAction;
//   - every parameter of the body carried as escaped text or CDATA that holds markup is a well-formed document;
//   - every XML signature verifies with the xmlsec1 command where it stands: a signature in the body's markup in the
//     whole message as received (the envelope's namespaces in scope), one inside an escaped document in that
//     document; every element with an Id attribute is registered as an identifier.
// A call that carries no XML (a GET, a JSON or form post of a REST service) is let through, unless its path has
// declared operations.
// What is checked when the test declares the city's operations for a path (then every request to that path must
// match one of them):
//   - the SOAP version (or a plain XML post), the action and the body's operation element;
//   - the city's document is there (as markup or as an escaped parameter), passes the city's schema when one is
//     given, and carries at least the signatures the city demands;
//   - the canned answer's document passes the city's answer schema when one is given (a test answering in a shape
//     the city never sends fails).
//
//   TnServidorNfseTeste srv(TnCertificadosTeste::Compartilhados(), true);
//   srv.Operacao({.Caminho = "/envio", .Soap = 11, .Acao = "http://cidade/RecepcionarLoteRps",
//                 .Documento = "EnviarLoteRpsEnvio", .Esquema = dir + "/nfse.xsd", .Assinaturas = 2});
//   srv.Responder("/envio", {200, "text/xml", envelopeDaResposta});
#pragma once

#include <QSet>
#include <QStringList>
#include <functional>

#include "tests/support/ServidorHttpsTeste.h"

struct TnOperacaoNfseTeste {
    QString Caminho;           // path of the service ("/envio"); empty: any path
    int Soap = 11;             // 11 or 12; 0: a plain XML post without envelope
    QString Acao;              // SOAPAction (1.1) or action parameter (1.2) the city expects; empty: not checked
    QString Operacao;          // local name of the Body's first element; empty: not checked
    QString Documento;         // local name of the city's document; empty: none demanded
    QString Esquema;           // XSD file the document must pass; empty: the project keeps none for it
    int Assinaturas = 0;       // signatures the document must carry at least
    QString DocumentoResposta; // local name of the answer's document, checked against EsquemaResposta
    QString EsquemaResposta;
};

class TnServidorNfseTeste : public TnServidorHttpsTeste
{
  public:
    TnServidorNfseTeste(const TnCertificadosTeste &certs, bool exigirCertificadoCliente = false);
    ~TnServidorNfseTeste();

    // Declares one operation of the city; several may share a path (told apart by action, operation or document).
    void Operacao(const TnOperacaoNfseTeste &operacao);
    void LimparOperacoes();
    // false: a refused request does not fail the test by itself (tests of the server's own strictness).
    void RecusaFalhaTeste(bool falha) { FRecusaFalha = falha; }
    // A fault of the program that is known and not mended yet: a refusal whose reason contains `trecho` is let
    // through (the canned answer goes back) and noted. With `caminho`, when the server ends having read a request to
    // that path that did not show the fault, the test fails saying the mark is stale, so that the strict check is
    // turned back on once the fault is mended.
    void FalhaConhecida(const QString &trecho, const QString &porque, const QString &caminho = QString());
    // Every request reaches the city changed by `adulterar` (a message damaged on the way: the city reads what
    // arrives); none: as sent. The requests recorded stay as the program sent them.
    void Adulterar(std::function<QByteArray(const QByteArray &)> adulterar);
    // Why each refused request was refused, in order.
    QStringList Recusas() const;
    // The signatures verified so far (each "where: ok"), for tests that want to see them counted.
    int AssinaturasVerificadas() const;

  private:
    void Examinar(const TnRequisicaoTeste &req, TnRespostaTeste &resposta);

    QString FCaPem;
    QList<TnOperacaoNfseTeste> FOperacoes;
    QStringList FRecusas;
    struct TnFalhaConhecida {
        QString Trecho, Porque, Caminho;
        int Vezes = 0;
    };
    QList<TnFalhaConhecida> FConhecidas;
    int FAssinaturas = 0, FAssinaturasVistas = 0;
    QSet<QString> FCaminhosLidos;
    std::function<QByteArray(const QByteArray &)> FAdulterar;
    std::atomic<bool> FRecusaFalha{true};
    mutable QMutex FMutexExame;
};
