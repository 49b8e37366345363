// Florianópolis's answers as its services give them (system 108): the token endpoint's JSON and the NFS-e a
// processed RPS becomes.
#pragma once

#include <QByteArray>
#include <QString>

namespace SoftplanTeste
{
inline QByteArray Token(const char *token = "tok\\\"en-1")
{
    return QStringLiteral("{\"access_token\":\"%1\",\"token_type\":\"bearer\",\"expires_in\":300}")
        .arg(QString::fromUtf8(token))
        .toUtf8();
}

inline QByteArray Emitida(int numero, const char *codigo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlNfpse>\n<cfps>9201</cfps><numeroSerie>%1"
                          "</numeroSerie><codigoVerificacao>%2</codigoVerificacao><dataEmissao>2024-03-15T10:00:00"
                          "</dataEmissao><dataProcessamento>2024-03-15T10:00:05</dataProcessamento></xmlNfpse>")
        .arg(numero)
        .arg(QString::fromUtf8(codigo))
        .toUtf8();
}

// A refusal: the city's message in the answer's root.
inline QByteArray Recusa(const QString &mensagem)
{
    return QStringLiteral("<xmlNfpse><message>%1</message></xmlNfpse>").arg(mensagem.toHtmlEscaped()).toUtf8();
}
} // namespace SoftplanTeste
