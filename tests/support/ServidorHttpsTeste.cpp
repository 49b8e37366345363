// Loopback HTTPS server on OpenSSL, one connection at a time.
#include "tests/support/ServidorHttpsTeste.h"

#include <QThread>
#include <stdexcept>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TnServidorHttpsTeste::TnServidorHttpsTeste(const TnCertificadosTeste &certs, bool exigirCertificadoCliente)
{
    std::signal(SIGPIPE, SIG_IGN); // a client that gave up must not end the test binary
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx ||
        SSL_CTX_use_certificate_file(ctx, certs.ServidorCertPem.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, certs.ServidorChavePem.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("servidor de teste: certificado do servidor");
    if (exigirCertificadoCliente) {
        SSL_CTX_load_verify_locations(ctx, certs.CaPem.toLocal8Bit().constData(), nullptr);
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    FCtx = ctx;
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(FSocket, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(FSocket, 8) != 0)
        throw std::runtime_error("servidor de teste: bind/listen");
    socklen_t n = sizeof a;
    getsockname(FSocket, reinterpret_cast<sockaddr *>(&a), &n);
    FPorta = ntohs(a.sin_port);
    FThread = std::thread([this] { Rodar(); });
}

TnServidorHttpsTeste::~TnServidorHttpsTeste()
{
    Parar();
    close(FSocket);
    SSL_CTX_free(static_cast<SSL_CTX *>(FCtx));
}

void TnServidorHttpsTeste::Parar()
{
    FParar = true;
    if (FThread.joinable())
        FThread.join();
}

void TnServidorHttpsTeste::Responder(const QString &caminho, const TnRespostaTeste &resposta)
{
    QMutexLocker l(&FMutex);
    FRespostas[caminho] = resposta;
    FSequencias.remove(caminho);
}

void TnServidorHttpsTeste::ResponderSequencia(const QString &caminho, const QList<TnRespostaTeste> &respostas)
{
    QMutexLocker l(&FMutex);
    FSequencias[caminho] = respostas;
    FRespostas.remove(caminho);
}

void TnServidorHttpsTeste::ResponderAcao(const QString &soapAction, const TnRespostaTeste &resposta,
                                         const QByteArray &corpoContem)
{
    QMutexLocker l(&FMutex);
    FRespostasAcao.prepend({soapAction, corpoContem, resposta});
}

QString TnServidorHttpsTeste::Url(const QString &caminho) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(FPorta).arg(caminho);
}

QList<TnRequisicaoTeste> TnServidorHttpsTeste::Requisicoes() const
{
    QMutexLocker l(&FMutex);
    return FRequisicoes;
}

void TnServidorHttpsTeste::Rodar()
{
    while (!FParar) {
        pollfd p{FSocket, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const int fd = accept(FSocket, nullptr, nullptr);
        if (fd < 0)
            continue;
        Atender(fd);
        close(fd);
    }
}

void TnServidorHttpsTeste::Atender(int fd)
{
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL *ssl = SSL_new(static_cast<SSL_CTX *>(FCtx));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    TnRequisicaoTeste req;
    if (X509 *c = SSL_get1_peer_certificate(ssl)) {
        char cn[256] = {0};
        X509_NAME_get_text_by_NID(X509_get_subject_name(c), NID_commonName, cn, sizeof cn);
        req.TitularCertificadoCliente = QString::fromUtf8(cn);
        X509_free(c);
    }
    QByteArray dados;
    char buf[16384];
    int fimCab = -1;
    qsizetype tamanho = 0;
    while (true) {
        if (fimCab < 0) {
            fimCab = int(dados.indexOf("\r\n\r\n"));
            if (fimCab >= 0) {
                const QList<QByteArray> linhas = dados.left(fimCab).split('\n');
                const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
                req.Metodo = QString::fromLatin1(primeira.value(0));
                req.Caminho = QString::fromLatin1(primeira.value(1));
                for (int i = 1; i < linhas.size(); ++i) {
                    const int dp = int(linhas[i].indexOf(':'));
                    if (dp > 0)
                        req.Cabecalhos[QString::fromLatin1(linhas[i].left(dp).trimmed()).toLower()] =
                            QString::fromUtf8(linhas[i].mid(dp + 1).trimmed());
                }
                tamanho = req.Cabecalhos.value(QStringLiteral("content-length")).toLongLong();
            }
        }
        if (fimCab >= 0 && dados.size() - (fimCab + 4) >= tamanho)
            break;
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0)
            break;
        dados.append(buf, n);
    }
    if (fimCab >= 0)
        req.Corpo = dados.mid(fimCab + 4, tamanho);
    TnRespostaTeste r;
    {
        QMutexLocker l(&FMutex);
        FRequisicoes.append(req);
        const QString caminho = req.Caminho.section(u'?', 0, 0);
        QString acao = req.Cabecalhos.value(QStringLiteral("soapaction")).trimmed();
        if (acao.size() >= 2 && acao.startsWith(u'"') && acao.endsWith(u'"'))
            acao = acao.mid(1, acao.size() - 2);
        const TnRespostaAcao *porAcao = nullptr;
        for (const TnRespostaAcao &a : FRespostasAcao)
            if (!porAcao && (a.Acao.isEmpty() || a.Acao == acao) && req.Corpo.contains(a.Contem))
                porAcao = &a;
        const QString comMetodo = req.Metodo + u' ' + caminho;
        for (const QString &chave : {comMetodo, caminho})
            if (!porAcao && FSequencias.contains(chave) && !FSequencias[chave].isEmpty()) {
                QList<TnRespostaTeste> &seq = FSequencias[chave];
                FRespostas[chave] = seq.size() > 1 ? seq.takeFirst() : seq.first();
                break;
            }
        r = porAcao                          ? porAcao->Resposta
            : FRespostas.contains(comMetodo) ? FRespostas[comMetodo]
            : FRespostas.contains(caminho)   ? FRespostas[caminho]
            : FRespostas.contains(QString()) ? FRespostas[QString()]
                                             : TnRespostaTeste{404, QStringLiteral("text/plain"), "nao encontrado"};
    }
    if (FExame)
        FExame(req, r);
    if (r.AtrasoMs > 0)
        QThread::msleep(r.AtrasoMs);
    const QByteArray cab = "HTTP/1.1 " + QByteArray::number(r.Status) +
                           " X\r\nContent-Type: " + r.ContentType.toUtf8() +
                           (r.SemTamanho ? QByteArray() : "\r\nContent-Length: " + QByteArray::number(r.Corpo.size())) +
                           "\r\nConnection: close\r\n\r\n";
    const QByteArray tudo = cab + r.Corpo;
    SSL_write(ssl, tudo.constData(), int(tudo.size()));
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
}
