// REST calls, OAuth2 password grant and JSON paths.
#include "framework/net/Rest.h"

#include "framework/net/Http.h"
#include "framework/nfse/LogTroca.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nRest
{

// Runs REST calls over nHttp::Enviar with optional logging of both sides, obtains OAuth2 tokens on
// top of them, and reads values out of JSON text by path. Executar translates the request and
// leaves the status to its caller; ObterTokenOAuth2Senha judges that status and folds its failures
// into one message. The JSON functions keep no state: Parse throws on bad text, Caminho turns that
// into "no value", and the getters turn what it finds into text.
TnApiResponse Executar(const TnApiRequest &r)
{
    // The CA file, connection timeout and answer limit are not set here, so they keep the defaults
    // of TnHttpRequisicao.
    TnHttpRequisicao h;
    h.Url = r.Url;
    h.Metodo = !r.Metodo.isEmpty()
                   ? r.Metodo
                   : (r.TipoCorpo == TnApiRequest::ComCorpo ? QStringLiteral("POST") : QStringLiteral("GET"));
    if (r.TipoCorpo == TnApiRequest::ComCorpo) {
        h.Corpo = r.Corpo;
        h.Cabecalhos.append({QStringLiteral("Content-Type"), r.ContentType});
    }
    h.Cabecalhos += r.Cabecalhos;
    h.Certificado = r.Certificado;
    h.Homologacao = r.Homologacao;
    h.TimeoutSegundos = r.TimeoutSegundos;
    const bool logar = !r.PastaLog.isEmpty() && !r.NomeLog.isEmpty();
    // Logged before sending, so the request is on record even when the transfer fails.
    if (logar)
        nLogTroca::GravarRequisicao(r.PastaLog, r.NomeLog, QString::fromUtf8(r.Corpo), r.Segredos);
    TnHttpResposta a;
    try {
        a = nHttp::Enviar(h);
    } catch (const EnException &e) {
        // The error text takes the place of the answer in the log, so a failed exchange still has
        // its second half.
        if (logar)
            nLogTroca::GravarResposta(r.PastaLog, r.NomeLog, e.Message(), r.Segredos);
        // A bare throw keeps the original EnHttp, although it was caught as its base class.
        throw;
    }
    TnApiResponse resp{a.Status, QString::fromUtf8(a.Corpo)};
    if (logar)
        nLogTroca::GravarResposta(r.PastaLog, r.NomeLog, resp.Texto, r.Segredos);
    return resp;
}

QString ObterTokenOAuth2Senha(const TnOAuth2Senha &p)
{
    try {
        TnApiRequest r;
        r.Url = p.UrlToken;
        r.TipoCorpo = TnApiRequest::ComCorpo;
        r.ContentType = QStringLiteral("application/x-www-form-urlencoded");
        r.Corpo = nHttp::FormUrlEncoded({{QStringLiteral("grant_type"), QStringLiteral("password")},
                                         {QStringLiteral("username"), p.Usuario},
                                         {QStringLiteral("password"), p.Senha},
                                         {QStringLiteral("client_id"), p.ClientId},
                                         {QStringLiteral("client_secret"), p.ClientSecret}});
        // The client's id and secret go both in the form and as HTTP Basic: id "ab" and secret "c"
        // give "ab:c", sent as "YWI6Yw==".
        r.AddHeader(QStringLiteral("Authorization"),
                    QStringLiteral("Basic ") +
                        QString::fromLatin1((p.ClientId + u':' + p.ClientSecret).toUtf8().toBase64()));
        r.Homologacao = p.Homologacao;
        r.PastaLog = p.PastaLog;
        r.NomeLog = p.NomeLog;
        r.Segredos = {p.Senha, p.ClientSecret};
        const TnApiResponse a = Executar(r);
        // Thrown to the catch below, which adds the common text: a 401 reads "Erro ao solicitar o
        // token de autenticação HTTP 401, tente novamente...".
        if (a.Status < 200 || a.Status >= 300)
            throw EnException(QStringLiteral("HTTP %1").arg(a.Status));
        const QJsonDocument d = QJsonDocument::fromJson(a.Texto.toUtf8());
        if (!d.isObject())
            throw EnException(QStringLiteral("a resposta não é um objeto JSON"));
        // A missing member, or one that is not a string, gives an empty text and is refused next.
        const QString token = d.object().value(QStringLiteral("access_token")).toString();
        if (token.isEmpty())
            throw EnException(QStringLiteral("a resposta não traz \"access_token\""));
        return token;
    } catch (const EnException &e) {
        // A plain EnException: the status and body an EnHttp carried are not passed on, only its
        // message.
        throw EnException(QStringLiteral("Erro ao solicitar o token de autenticação ") + e.Message() +
                          QStringLiteral(", tente novamente mais tarde ou contate o suporte!"));
    }
}

} // namespace nRest

namespace TnUtilJson
{

QJsonValue Parse(const QString &json)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        throw EnException(QStringLiteral("O texto recebido não é um JSON válido: %1").arg(e.errorString()));
    return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

namespace
{
QJsonValue Caminho(const QString &json, const QString &caminho)
{
    QJsonValue v;
    try {
        v = Parse(json);
    } catch (const EnException &) {
        // Invalid JSON looks the same to the getters as an absent path; call Parse to tell them
        // apart.
        return {};
    }
    // Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives the whole document.
    // In {"itens":[{"n":5}]}, "itens/0/n" steps through the object, element 0 and its member to 5.
    for (const QString &parte : caminho.split(u'/', Qt::SkipEmptyParts)) {
        if (v.isObject())
            v = v.toObject().value(parte);
        else if (v.isArray()) {
            bool ok = false;
            const int i = parte.toInt(&ok);
            // A part that is not a number gives null and an index out of range gives undefined;
            // both end up as empty text.
            v = ok ? v.toArray().at(i) : QJsonValue();
        } else
            return {};
    }
    return v;
}

QString Texto(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // With 17 significant digits, integers up to 2^53 are written in full, without an exponent.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // Null and undefined both end here, so a null member cannot be told from an absent one.
    return QString();
}
} // namespace

QString GetValorJson(const QString &json, const QString &caminho)
{
    return Texto(Caminho(json, caminho));
}

QStringList GetArrayJson(const QString &json, const QString &caminho)
{
    QStringList out;
    // A value that is not an array gives an empty list. Elements that are objects come as JSON
    // text, which can go back into GetValorJson; null elements stay as empty strings, keeping
    // positions.
    for (const QJsonValue &v : Caminho(json, caminho).toArray())
        out << Texto(v);
    return out;
}

} // namespace TnUtilJson
