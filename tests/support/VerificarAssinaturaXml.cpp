// Runs "xmlsec1 --verify" on a document written to a temporary file.
#include "tests/support/VerificarAssinaturaXml.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TnVerificacaoXmlsec1 VerificarComXmlsec1(const QString &xml, const QString &elementoComId, const QString &caPem,
                                         int indice, const QString &namespaceElemento, const QString &atributoId)
{
    TnVerificacaoXmlsec1 r;
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("assinado.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly)) {
        r.Saida = QStringLiteral("não gravou %1").arg(arq);
        return r;
    }
    f.write(xml.toUtf8());
    f.close();
    const QString no = namespaceElemento.isEmpty() ? elementoComId : namespaceElemento + u':' + elementoComId;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:") + atributoId, no,
                                        QStringLiteral("--trusted-pem"), caPem, QStringLiteral("--node-xpath"),
                                        QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(indice), arq});
    if (!p.waitForFinished(30000)) {
        r.Saida = QStringLiteral("xmlsec1 não terminou: ") + p.errorString();
        return r;
    }
    r.Saida = QString::fromUtf8(p.readAll());
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && r.Saida.contains(QStringLiteral("OK"));
    return r;
}
