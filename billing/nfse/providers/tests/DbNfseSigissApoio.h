// The SIGISS integration service's answers as it gives them (system 40): the access token, and the answer to an RPS
// sent or consulted, its RPS object carried as the JSON text of a one-item array.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace SigissTeste
{
inline QByteArray Acesso(const char *token)
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QString::fromUtf8(token)}})
        .toJson(QJsonDocument::Compact);
}

// `membros`: the RPS object's members, as JSON text without the braces.
inline QByteArray Rps(const QString &membros, bool sucesso = true)
{
    const QString rps =
        QString::fromUtf8(QJsonDocument(QJsonArray{QJsonDocument::fromJson((u'{' + membros + u'}').toUtf8()).object()})
                              .toJson(QJsonDocument::Compact));
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), sucesso},
                                     {QStringLiteral("data"),
                                      QJsonObject{{QStringLiteral("rps"), rps},
                                                  {QStringLiteral("mensagens"), QStringLiteral("Sem protocolo")}}}})
        .toJson(QJsonDocument::Compact);
}

// A refusal of the service: its message alone.
inline QByteArray Recusa(const QString &mensagem)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), mensagem}})
        .toJson(QJsonDocument::Compact);
}
} // namespace SigissTeste
