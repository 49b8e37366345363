// What a bank reads of a printed boleto, checked apart from the code that builds it: the bar codes a scanner
// decodes on each page of the PDF, and the general check digit of a 44-digit code.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// Each page drawn at 300 dpi and its bar code decoded by zbar (Interleaved 2 of 5), in page order.
inline QStringList nCodigosLidosDoPdf(const QString &pdf)
{
    const QString prefixo = pdf + QStringLiteral("-pagina");
    QProcess desenho;
    desenho.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefixo});
    if (!desenho.waitForFinished(60000) || desenho.exitCode() != 0)
        return {};
    QStringList paginas =
        QDir(QFileInfo(pdf).path()).entryList({QFileInfo(prefixo).fileName() + QStringLiteral("*.png")});
    paginas.sort();
    QStringList codigos;
    for (const QString &pagina : std::as_const(paginas)) {
        QProcess leitor;
        leitor.start(QStringLiteral("zbarimg"),
                     {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                      QStringLiteral("-Si25.enable"), QFileInfo(pdf).path() + u'/' + pagina});
        leitor.waitForFinished(60000);
        codigos << QString::fromLatin1(leitor.readAllStandardOutput()).trimmed();
    }
    return codigos;
}

// The general check digit as the collection standard states it: the 43 other digits weighted 2 to 9 from the
// right, 11 minus the remainder, 1 when that gives 0, 10 or 11.
inline bool nDigitoGeralBoletoConfere(const QString &codigo)
{
    if (codigo.size() != 44)
        return false;
    const QString outros = codigo.left(4) + codigo.mid(5);
    int soma = 0;
    for (int i = 0; i < 43; ++i)
        soma += outros.at(42 - i).digitValue() * (2 + i % 8);
    const int dv = 11 - soma % 11;
    return codigo.at(4).digitValue() == (dv >= 10 ? 1 : dv);
}
