// A loopback HTTPS server for tests of web-service clients: listens on 127.0.0.1 on a free port, with the test CA's
// server certificate, optionally requiring a client certificate of the test CA; answers canned replies by path and
// records every request.
//
//   TnServidorHttpsTeste srv(TnCertificadosTeste::Compartilhados(), /*exigirCliente*/ true);
//   srv.Responder("/nfse", {200, "text/xml", "<soap:Envelope ...>"});
//   ... call srv.Url("/nfse") with ArquivoCA = certs.CaPem ...
//   srv.Requisicoes()[0].Corpo
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "tests/support/CertificadosTeste.h"

struct TnRespostaTeste {
    int Status = 200;
    QString ContentType = QStringLiteral("text/xml; charset=utf-8");
    QByteArray Corpo;
    int AtrasoMs = 0;        // wait before answering (timeouts)
    bool SemTamanho = false; // no Content-Length: the body ends when the connection closes
};

struct TnRequisicaoTeste {
    QString Metodo, Caminho;
    QMap<QString, QString> Cabecalhos; // names in lower case
    QByteArray Corpo;
    QString TitularCertificadoCliente; // CN of the client certificate, empty when none was sent
};

class TnServidorHttpsTeste
{
  public:
    TnServidorHttpsTeste(const TnCertificadosTeste &certs, bool exigirCertificadoCliente = false);
    ~TnServidorHttpsTeste();

    void Responder(const QString &caminho, const TnRespostaTeste &resposta); // "" answers every other path
    // `caminho` may also be "METHOD /path" (REST services), looked up before the path alone. A list of answers is
    // given in turn, the last one to every later request.
    void ResponderSequencia(const QString &caminho, const QList<TnRespostaTeste> &respostas);
    // The answer to a SOAP 1.1 call with that SOAPAction (quotes aside; empty: any call) whose body contains
    // `corpoContem`, whatever its path; looked up before the paths' answers, the latest first.
    void ResponderAcao(const QString &soapAction, const TnRespostaTeste &resposta,
                       const QByteArray &corpoContem = QByteArray());
    QString Url(const QString &caminho = QStringLiteral("/")) const;
    int Porta() const { return FPorta; }
    QList<TnRequisicaoTeste> Requisicoes() const;

  protected:
    // Called on the server's thread for every request with the answer chosen for it, before it is sent: may put
    // another answer in its place (a stricter peer refusing the request).
    using TnExame = std::function<void(const TnRequisicaoTeste &, TnRespostaTeste &)>;
    void DefinirExame(TnExame exame) { FExame = std::move(exame); }
    // Stops serving (idempotent); a derived server whose exam uses its own members calls it in its destructor.
    void Parar();

  private:
    void Rodar();
    void Atender(int fd);

    void *FCtx = nullptr;
    int FSocket = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    std::thread FThread;
    mutable QMutex FMutex;
    QMap<QString, TnRespostaTeste> FRespostas;
    QMap<QString, QList<TnRespostaTeste>> FSequencias;
    struct TnRespostaAcao {
        QString Acao;
        QByteArray Contem;
        TnRespostaTeste Resposta;
    };
    QList<TnRespostaAcao> FRespostasAcao;
    QList<TnRequisicaoTeste> FRequisicoes;
    TnExame FExame;
};
