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
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The font's ligatures ("ﬁ", "ﬂ" ...) read as their letters.
    static const char *const letras[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    for (int i = 0; i < 7; ++i)
        texto.replace(QChar(0xFB00 + i), QString::fromLatin1(letras[i]));
    return texto;
}

// The text with every run of blanks made one blank, for checks that do not care about columns.
inline QString nTextoPdfCompacto(const QString &arquivo)
{
    return nTextoPdf(arquivo).simplified();
}
