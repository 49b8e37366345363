// Runs "xmllint --nonet --schema" on a document written to a temporary file.
#include "tests/support/ValidarSchemaXml.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TnValidacaoSchema ValidarComSchema(const QString &xml, const QString &arquivoXsd)
{
    TnValidacaoSchema r;
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("documento.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly)) {
        r.Saida = QStringLiteral("não gravou %1").arg(arq);
        return r;
    }
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), arquivoXsd, arq});
    if (!p.waitForFinished(30000)) {
        r.Saida = QStringLiteral("xmllint não terminou: ") + p.errorString();
        return r;
    }
    r.Saida = QString::fromUtf8(p.readAll());
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && r.Saida.contains(QStringLiteral("validates"));
    return r;
}
