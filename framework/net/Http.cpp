// HTTP(S) requests on libcurl.
#include "framework/net/Http.h"

#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"

#include <QUrl>
#include <mutex>
#include <optional>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace
{

// Sends one HTTP or HTTPS request through libcurl and gives back status, body and content type, or
// throws. Enviar checks the address, loads the client certificate when one is named, sets up a new
// curl handle and runs it. During the transfer curl calls back into ContextoTls to install the
// certificate and into Receber to collect the body. Both callbacks work on pointers to locals of
// Enviar, so those must live until curl_easy_perform returns. Curl's error codes become user
// messages in Mensagem, while HTTP error statuses are left to EnviarOk or the caller.
void IniciarCurl()
{
    static std::once_flag once;
    // Global setup has to finish before a handle is made; call_once makes threads that arrive
    // together wait for the first one.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Passed to Receber through CURLOPT_WRITEDATA. corpo points at the answer's body and is not owned;
// excedeu tells Enviar that the stop was due to the limit.
struct TnRecepcao {
    QByteArray *corpo = nullptr;
    qint64 limite = 0;
    bool excedeu = false;
};

// Keeps the answer up to its limit; past it the transfer is stopped (curl ends with a write error).
size_t Receber(char *ptr, size_t size, size_t nmemb, void *userdata)
{
    auto *r = static_cast<TnRecepcao *>(userdata);
    const qint64 n = qint64(size * nmemb);
    // Tested before appending, so the body never grows past the limit, and an answer of exactly
    // that size passes: with a limit of 100 and 90 bytes held, 10 more are kept and the next byte
    // stops the transfer.
    if (r->corpo->size() + n > r->limite) {
        r->excedeu = true;
        return 0;
    }
    r->corpo->append(ptr, qsizetype(n));
    return size_t(n);
}

QString MensagemExcesso(const QString &url, qint64 limite)
{
    // Decimals appear only when the limit is not a whole number of MiB: 67108864 gives "64",
    // 1572864 gives "1.50".
    return QStringLiteral("A resposta do serviço (%1) passa de %2 MiB, o tamanho máximo aceito; a leitura foi "
                          "interrompida e a resposta descartada.")
        .arg(url)
        .arg(double(limite) / (1024.0 * 1024.0), 0, 'f', limite % (1024 * 1024) ? 2 : 0);
}

// Hands the client certificate and key to the TLS context curl makes.
CURLcode ContextoTls(CURL *, void *sslctx, void *parm)
{
    auto *c = static_cast<const TnCertificadoA1 *>(parm);
    auto *ctx = static_cast<SSL_CTX *>(sslctx);
    // The certificate goes first because OpenSSL checks the key against the one already set. The
    // context takes its own references to both.
    if (SSL_CTX_use_certificate(ctx, c->Certificado()) != 1 || SSL_CTX_use_PrivateKey(ctx, c->Chave()) != 1)
        return CURLE_SSL_CERTPROBLEM;
    // add1 raises each certificate's reference count, so the chain held by the certificate object
    // stays valid after the context is freed.
    if (STACK_OF(X509) *cadeia = c->Cadeia())
        for (int i = 0; i < sk_X509_num(cadeia); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(cadeia, i));
    return CURLE_OK;
}

QString Mensagem(CURLcode rc, const char *erro, const QString &url)
{
    // The error buffer is more specific than curl_easy_strerror, but curl may leave it empty.
    QString detalhe = QString::fromUtf8(erro).trimmed();
    if (detalhe.isEmpty())
        detalhe = QString::fromUtf8(curl_easy_strerror(rc));
    QString motivo;
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        motivo = QStringLiteral("O serviço não respondeu no tempo limite");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        motivo = QStringLiteral("O certificado do servidor não pôde ser verificado");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
        motivo = QStringLiteral("A conexão segura (TLS) com o serviço falhou");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        motivo = QStringLiteral("O endereço do serviço não foi encontrado");
        break;
    case CURLE_COULDNT_CONNECT:
        motivo = QStringLiteral("Não foi possível conectar ao serviço");
        break;
    default:
        motivo = QStringLiteral("Falha na comunicação com o serviço");
    }
    // The three-text arg replaces all markers in one pass, so a percent sequence inside the
    // address or detail is not taken for a marker.
    return QStringLiteral("%1 (%2): %3").arg(motivo, url, detalhe);
}

} // namespace

namespace nHttp
{

TnHttpResposta Enviar(const TnHttpRequisicao &r)
{
    const QString url = r.Url.trimmed();
    if (url.isEmpty())
        throw EnHttp(QStringLiteral("O endereço do serviço não foi informado na configuração."));
    const QUrl u(url);
    const QString esquema = u.scheme().toLower();
    // "servidor/ws" parses as a relative path, with neither scheme nor host, and is refused here.
    if (!u.isValid() || u.host().isEmpty() || (esquema != QStringLiteral("https") && esquema != QStringLiteral("http")))
        throw EnHttp(QStringLiteral("Endereço de serviço inválido: %1").arg(url));
    if (esquema == QStringLiteral("http") &&
        !(r.Homologacao && TnSettings::Instance().Value(QStringLiteral("nfse/permitirHttpHomologacao")).toBool()))
        throw EnHttp(QStringLiteral("O endereço %1 não usa conexão segura (https). Só é aceito em homologação, com a "
                                    "configuração que o permite.")
                         .arg(url));

    // Declared before the curl handle so that it is destroyed after it: ContextoTls reads it
    // during the transfer. A missing or expired certificate throws here, before any connection.
    std::optional<TnCertificadoA1> cert;
    if (!r.Certificado.isEmpty())
        cert = nCertificados::Carregar(r.Certificado);

    IniciarCurl();
    CURL *c = curl_easy_init();
    if (!c)
        throw EnHttp(QStringLiteral("Não foi possível iniciar a comunicação HTTP."));
    // Frees the handle on every way out, including the throws below.
    std::unique_ptr<CURL, void (*)(CURL *)> guarda(c, curl_easy_cleanup);
    curl_slist *cab = nullptr;

    const QByteArray urlB = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlB.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx status, so body and certificate are not sent on to another
    // address.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // This is the lowest version accepted; newer ones may still be negotiated.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // Limits the whole exchange, connecting included; the next option limits the connection phase
    // alone.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(r.TimeoutSegundos));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(r.TimeoutConexaoSegundos));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    QString ca = r.ArquivoCA;
    if (ca.isEmpty())
        ca = TnSettings::Instance().Value(QStringLiteral("nfse/arquivoCA")).toString();
    const QByteArray caB = ca.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caB.constData());
    if (cert) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ContextoTls);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &*cert);
    }

    const QString metodo = r.Metodo.toUpper();
    const QByteArray m = metodo.toLatin1();
    if (metodo == QStringLiteral("GET")) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // CUSTOMREQUEST changes only the verb; POSTFIELDS is what makes curl send a body with PUT
        // or DELETE.
        if (metodo == QStringLiteral("POST"))
            curl_easy_setopt(c, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, m.constData());
        // Curl keeps this pointer without copying, so r.Corpo must stay unchanged until the
        // transfer ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.Corpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.Corpo.size()));
    }
    // A header name with no value removes curl's own "Expect: 100-continue", which would make
    // larger bodies wait for the server's go-ahead.
    cab = curl_slist_append(cab, "Expect:");
    for (const auto &h : r.Cabecalhos)
        cab = curl_slist_append(cab, (h.first + QStringLiteral(": ") + h.second).toUtf8().constData());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> guardaCab(cab, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);

    TnHttpResposta resp;
    // Zero or a negative limit means the default 64 MiB, not "unlimited".
    const qint64 limite = r.TamanhoMaximoResposta > 0 ? r.TamanhoMaximoResposta : 64LL * 1024 * 1024;
    TnRecepcao recepcao{&resp.Corpo, limite};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receber);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    // Works on the length the server announces; when none is announced, Receber's count is what
    // stops the transfer.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limite));
    char erro[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);

    const CURLcode rc = curl_easy_perform(c);
    // Checked before the general error, since a stop by Receber would otherwise be reported as a
    // plain communication failure.
    if (recepcao.excedeu || rc == CURLE_FILESIZE_EXCEEDED) {
        resp.Corpo = QByteArray();
        throw EnHttp(MensagemExcesso(url, limite));
    }
    if (rc != CURLE_OK)
        throw EnHttp(Mensagem(rc, erro, url));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resp.Status);
    char *ct = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ct);
    // ct belongs to the handle and is null without a Content-Type header, so it is copied now,
    // giving an empty string for null.
    resp.ContentType = QString::fromLatin1(ct);
    return resp;
}

TnHttpResposta EnviarOk(const TnHttpRequisicao &r)
{
    TnHttpResposta a = Enviar(r);
    // Redirects are errors here too, since Enviar does not follow them.
    if (!a.Sucesso())
        throw EnHttp(QStringLiteral("O serviço respondeu com o erro HTTP %1 (%2).").arg(a.Status).arg(r.Url), a.Status,
                     a.Corpo);
    return a;
}

QByteArray FormUrlEncoded(const QList<QPair<QString, QString>> &campos)
{
    QByteArray out;
    for (const auto &c : campos) {
        if (!out.isEmpty())
            out += '&';
        // Only the separators stay bare: the pair "a b", "c&d" becomes "a%20b=c%26d". Order and
        // repeated names are kept.
        out += QUrl::toPercentEncoding(c.first) + '=' + QUrl::toPercentEncoding(c.second);
    }
    return out;
}

} // namespace nHttp
