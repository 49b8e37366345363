// Runs an independent checker (xmlsec1, xmllint ...) on a document written to a temporary file.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

struct TnSaidaComandoXml {
    bool Terminou = false; // the command ran and exited normally with code 0
    QString Saida;         // what it printed (or why it did not run)
};

// `argumentos` receives the file's path and answers the command's arguments.
inline TnSaidaComandoXml RodarSobreXml(const QString &xml, const QString &programa,
                                       const std::function<QStringList(const QString &)> &argumentos)
{
    TnSaidaComandoXml r;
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
    p.start(programa, argumentos(arq));
    if (!p.waitForFinished(30000)) {
        r.Saida = programa + QStringLiteral(" não terminou: ") + p.errorString();
        return r;
    }
    r.Saida = QString::fromUtf8(p.readAll());
    r.Terminou = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}
