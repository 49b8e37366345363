// The Conam provider's answers as its service carries them (system 47): the batch's output (its Retorno, its
// messages and the protocol of a batch taken) in the operation's answer, which the provider gives to a cancellation
// too.
#pragma once

#include <QByteArray>
#include <QString>

namespace ConamTeste
{
// The batch's output holding `conteudo`.
inline QString Saida(const QString &conteudo)
{
    return QStringLiteral("<Sdt_processarpsout>%1</Sdt_processarpsout>").arg(conteudo);
}

// The service's SOAP answer carrying that output (with the provider's own declaration, which the program replaces).
inline QByteArray Resposta(const QString &conteudo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                          "<ws_nfe.PROCESSARPSResponse xmlns=\"NFe\">%1</ws_nfe.PROCESSARPSResponse></SOAP-ENV:Body>"
                          "</SOAP-ENV:Envelope>")
        .arg(Saida(conteudo))
        .toUtf8();
}

// A refusal with one message of the provider.
inline QString Recusa(const char *id, const QString &descricao)
{
    return QStringLiteral("<Retorno>false</Retorno><Messages><Message><Id>%1</Id><Description>%2</Description>"
                          "</Message></Messages>")
        .arg(QString::fromUtf8(id), descricao);
}
} // namespace ConamTeste
