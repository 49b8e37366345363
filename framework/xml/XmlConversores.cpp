// Value conversions of the NFS-e providers.
#include "framework/xml/XmlConversores.h"

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QStringList>

namespace TnXmlConversores
{
namespace
{
[[noreturn]] void Invalida(const QString &texto, const QString &mascara)
{
    throw EnException(QStringLiteral("A data \"%1\" não está no formato %2.").arg(texto, mascara));
}
} // namespace

QDate DateComMascara(const QString &mascara, const QString &separador, const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // The date part only: a time follows a "T" or a blank.
    for (const QChar fim : {QChar(u'T'), QChar(u' ')}) {
        const qsizetype i = t.indexOf(fim);
        if (i > 0 && !mascara.contains(fim, Qt::CaseInsensitive))
            t = t.left(i);
    }
    const QStringList partes = mascara.split(separador);
    const QStringList valores = t.split(separador);
    if (separador.isEmpty() || partes.size() != valores.size())
        Invalida(texto, mascara);
    int ano = -1, mes = -1, dia = -1;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString p = partes[i].toLower();
        const QString v = valores[i];
        bool ok = !v.isEmpty() && v.size() == p.size();
        for (const QChar c : v)
            ok = ok && c.isDigit() && c.unicode() < 128;
        if (!ok)
            Invalida(texto, mascara);
        const int n = v.toInt();
        if (p == QStringLiteral("yyyy"))
            ano = n;
        else if (p == QStringLiteral("mm"))
            mes = n;
        else if (p == QStringLiteral("dd"))
            dia = n;
        else
            Invalida(texto, mascara);
    }
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        Invalida(texto, mascara);
    return d;
}

QDateTime DateAbrasf(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    return nXml::DateTimeXMLToDateTime(texto.trimmed());
}

qint64 IntegerComMaxDigitos(const QString &texto, int digitos)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            d += c;
    if (digitos > 0 && d.size() > digitos)
        d = d.right(digitos);
    // Beyond 18 digits a 64-bit number overflows: keep the last 18.
    if (d.size() > 18)
        d = d.right(18);
    return d.isEmpty() ? 0 : d.toLongLong();
}
} // namespace TnXmlConversores
