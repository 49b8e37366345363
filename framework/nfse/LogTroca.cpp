// Exchange logs with secrets masked.
#include "framework/nfse/LogTroca.h"
#include "framework/files/ArquivoPrivado.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{

// Local names (any prefix, any case) whose content is a credential or a certificate.
const QString kNomes = QStringLiteral(
    "senha|password|pass|pwd|token|accesstoken|access_token|refresh_token|login|usuario|user|username|"
    "clientsecret|client_secret|x509certificate|certificado|certificate|certificadobase64|chaveprivada|hashsenha");

// Both public writers end here, so masking happens before any text reaches the disk. The folder is
// created first because a log folder may not exist yet.
QString Gravar(const QString &arquivo, const QString &conteudo, const QStringList &segredos)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    Narquivo::GravarArquivoPrivado(arquivo, nLogTroca::Mascarar(conteudo, segredos).toUtf8());
    return QFileInfo(arquivo).absoluteFilePath();
}

QString Pasta(const QString &pasta)
{
    return pasta.trimmed().isEmpty() ? nLogTroca::PastaPadrao() : pasta;
}

} // namespace

namespace nLogTroca
{

QString Mascarar(const QString &texto, const QStringList &segredos)
{
    // The passes run from structure to plain text: first the patterns that recognise a credential
    // by its name, then the known secret values wherever they remain.
    QString s = texto;
    const QString m = QLatin1String(Mascara);
    // <ns:Senha attr="...">value</ns:Senha>, also when the markup travels escaped (&lt;Senha&gt;...).
    static const QRegularExpression elem(
        QStringLiteral("(<((?:[\\w.-]+:)?)(%1)(\\s[^>]*)?>)([^<]*)(</\\2\\3\\s*>)").arg(kNomes),
        QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the opening tag with its attributes and group 6 the closing tag, which must
    // repeat the same prefix and name: <ns:Senha>abc</ns:Senha> becomes <ns:Senha>****</ns:Senha>.
    // The content may hold no "<", so an element with child elements is left to the matches on its
    // children.
    s.replace(elem, QStringLiteral("\\1") + m + QStringLiteral("\\6"));
    static const QRegularExpression elemEsc(
        QStringLiteral("(&lt;((?:[\\w.-]+:)?)(%1)((?:(?!&gt;).)*)&gt;)((?:(?!&lt;).)*)(&lt;/\\2\\3\\s*&gt;)")
            .arg(kNomes),
        QRegularExpression::CaseInsensitiveOption);
    // Same group numbers as above. The lookaheads stop at the next "&gt;" or "&lt;", since escaped
    // markup has no single character to exclude.
    s.replace(elemEsc, QStringLiteral("\\1") + m + QStringLiteral("\\6"));
    static const QRegularExpression attr(QStringLiteral("(\\s(%1)\\s*=\\s*)(\"[^\"]*\"|'[^']*')").arg(kNomes),
                                         QRegularExpression::CaseInsensitiveOption);
    // Either kind of quote is accepted, but the masked value is written in double quotes:
    // senha='x' becomes senha="****".
    s.replace(attr, QStringLiteral("\\1\"") + m + u'"');
    static const QRegularExpression json(QStringLiteral("(\"(%1)\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"").arg(kNomes),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only string values match. Escaped characters are consumed in pairs, so a quote written as \"
    // inside a password does not end the match early and leave the rest visible.
    s.replace(json, QStringLiteral("\\1\"") + m + u'"');
    static const QRegularExpression form(QStringLiteral("(^|[&?])(%1)=[^&\\s]*").arg(kNomes),
                                         QRegularExpression::CaseInsensitiveOption);
    // The name must follow the start of the text, "&" or "?", and the value ends at "&" or white
    // space: "a=1&token=xyz&b=2" becomes "a=1&token=****&b=2".
    s.replace(form, QStringLiteral("\\1\\2=") + m);
    static const QRegularExpression auth(QStringLiteral("(Authorization\\s*:\\s*)\\S+(\\s+\\S+)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The optional second word covers a scheme followed by its credential, as in "Authorization:
    // Basic abc".
    s.replace(auth, QStringLiteral("\\1") + m);
    for (const QString &segredo : segredos) {
        // Very short secrets would blot out unrelated text: replacing "12" would damage dates and
        // amounts all over the log.
        if (segredo.size() < 4)
            continue;
        s.replace(segredo, m);
        // Inside XML a secret such as "a&b1" travels as "a&amp;b1", which the plain replacement
        // does not find.
        s.replace(segredo.toHtmlEscaped(), m);
    }
    return s;
}

QString PastaPadrao()
{
    return TnSettings::Instance().DataDir() + QStringLiteral("/logs/nfse");
}

QString NomeArquivoRequisicao(const QString &pasta, const QString &nomeLog)
{
    // Gravar writes to this same path, so a caller can work out the file's name from the same
    // folder and log name. The differing suffixes let a request and its answer share one nomeLog.
    return QDir(Pasta(pasta)).filePath(nomeLog + QStringLiteral("_request.xml"));
}

QString NomeArquivoResposta(const QString &pasta, const QString &nomeLog)
{
    return QDir(Pasta(pasta)).filePath(nomeLog + QStringLiteral("_response.xml"));
}

QString GravarRequisicao(const QString &pasta, const QString &nomeLog, const QString &conteudo,
                         const QStringList &segredos)
{
    return Gravar(NomeArquivoRequisicao(pasta, nomeLog), conteudo, segredos);
}

QString GravarResposta(const QString &pasta, const QString &nomeLog, const QString &conteudo,
                       const QStringList &segredos)
{
    return Gravar(NomeArquivoResposta(pasta, nomeLog), conteudo, segredos);
}

} // namespace nLogTroca
