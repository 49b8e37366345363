// The RLZ service's answers as it gives them (system 134): gravaNotaXML's RPC answer, its "retorno" document escaped
// in "return".
#pragma once

#include "framework/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>

namespace RlzTeste
{
inline const char *kAcao = "urn:server.issqn#gravaNotaXML";

inline QByteArray Resposta(const QString &retorno)
{
    return QStringLiteral(
               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
               "<ns1:gravaNotaXMLResponse xmlns:ns1=\"urn:server.issqn\"><return>%1</return>"
               "</ns1:gravaNotaXMLResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(retorno))
        .toUtf8();
}

// The invoice issued: its NFS-e number.
inline QString Emitida(const QString &numero)
{
    return QStringLiteral("<retorno><numero>%1</numero></retorno>").arg(numero.toHtmlEscaped());
}

// The invoice refused: no number, the city's message.
inline QString Recusada(const QString &mensagem)
{
    return QStringLiteral("<retorno><numero/><mensagem>%1</mensagem></retorno>").arg(mensagem.toHtmlEscaped());
}
} // namespace RlzTeste
