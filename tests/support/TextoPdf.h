// Reads a PDF's text back with poppler's pdftotext, so tests see what a person would read on the page.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of `arquivo` with its layout kept (columns stay on their line); empty when pdftotext fails.
inline QString nTextoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text with every run of blanks made one blank, for checks that do not care about columns.
inline QString nTextoPdfCompacto(const QString &arquivo)
{
    return nTextoPdf(arquivo).simplified();
}
