// The MGM provider's answers as its services give them (system 97): the WSDL that names each operation's endpoint,
// the RPC answers holding the array of answer objects, and the NFS-e page the consultation links to.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace MgmTeste
{
inline QByteArray Wsdl(const QString &endereco)
{
    return QStringLiteral("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><service name=\"webservice\"><port "
                          "name=\"webservicePort\" binding=\"tns:webserviceBinding\"><soap:address location=\"%1\"/>"
                          "</port></service></definitions>")
        .arg(endereco)
        .toUtf8();
}

// The provider's RPC answer: the operation's response in its service's namespace, holding the array of answer
// objects, each with its okk text (an absent text is an item without okk).
inline QByteArray Okk(const char *operacao, const QList<std::optional<QString>> &itens)
{
    const QString op = QString::fromUtf8(operacao);
    const QString servico =
        op == QLatin1String("EnvNfe") ? QStringLiteral("wsnfeenvia") : QStringLiteral("wsnfeconsulta");
    QString r;
    for (const auto &okk : itens)
        r += okk ? QStringLiteral("<item xsi:type=\"tns:%1\"><okk xsi:type=\"xsd:string\">%2</okk></item>")
                       .arg(op, okk->toHtmlEscaped())
                 : QStringLiteral("<item xsi:type=\"tns:%1\"/>").arg(op);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
               "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
               "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
               "xmlns:tns=\"http://nfse.mgm.invalid/issqn/wservice/%1.php\"><SOAP-ENV:Body><ns1:%2Response "
               "xmlns:ns1=\"http://nfse.mgm.invalid/issqn/wservice/%1.php\"><return xsi:type=\"SOAP-ENC:Array\" "
               "SOAP-ENC:arrayType=\"tns:%2[%3]\">%4</return></ns1:%2Response></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(servico, op)
        .arg(itens.size())
        .arg(r)
        .toLatin1();
}

inline QByteArray Okk(const char *operacao, const QString &okk)
{
    return Okk(operacao, QList<std::optional<QString>>{okk});
}

// The NFS-e page: its number, its control code, its date (when `comData`) and its status.
inline QByteArray Pagina(const char *status = "Emitida", bool comData = true, const char *numero = "2024000077",
                         const char *controle = "AB-CD-99")
{
    QString p = QStringLiteral("<html><body><table>\r\n<tr><td>N\u00famero da NFS-e</td><td><span class=\"v\">%1"
                               "</span></td></tr>\r\n<tr><td>N\u00famero do Controle</td><td><span>%2</span></td>"
                               "</tr>\r\n")
                    .arg(QString::fromUtf8(numero), QString::fromUtf8(controle));
    if (comData)
        p += QStringLiteral("<tr><td>Data de Emiss\u00e3o NFS-e</td><td><span>15/03/2024</span></td></tr>\r\n");
    p += QStringLiteral("<tr><td>Status da NFS-e</td><td><span>%1</span></td></tr>\r\n</table></body></html>")
             .arg(QString::fromUtf8(status));
    return p.toLatin1();
}
} // namespace MgmTeste
