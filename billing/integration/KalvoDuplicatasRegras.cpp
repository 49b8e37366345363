// Parcel codes, telephone split and bill numbers of the trade-bill integration.
#include "billing/integration/KalvoDpIntegrarDuplicatas.h"

#include "framework/core/Nutil.h"

namespace KalvoDuplicatas
{

// Pure text rules for the trade-bill integration: how a parcel number becomes a code, how a
// telephone text is divided, and how a bill number is laid out. The two telephone functions test
// the same text apart from each other, with the first matching form winning, so a change to one
// form has to be made in both.
QString CodigoParcela(int parcela, int formaParcela)
{
    if (formaParcela != 2)
        return parcela < 10 ? QString::number(parcela).rightJustified(2, u'0') : QString::number(parcela);
    const int indice = parcela - 1;
    if (indice < 26)
        return QString(QChar(u'A' + qMax(0, indice)));
    // Parcel 27 has index 26: 26 / 26 - 1 = 0 gives A and remainder 0 gives A, hence AA. The cap
    // keeps the first character within A to Z.
    const int primeira = qMin(indice / 26 - 1, 25);
    return QString(QChar(u'A' + primeira)) + QChar(u'A' + indice % 26);
}

namespace
{
bool DoisDigitos(const QString &t)
{
    return t.size() == 2 && t.at(0).isDigit() && t.at(1).isDigit();
}
// 1-based inclusive slice.
QString Pos(const QString &t, int de, int ate)
{
    return t.mid(de - 1, ate - de + 1);
}
} // namespace

QString DDDTelefone(const QString &f)
{
    const int n = int(f.size());
    if (f.startsWith(u'0') && n == 9)
        return {};
    if (f.startsWith(QLatin1String("00")))
        return {};
    if (n == 8)
        return {};
    if (f.startsWith(u'0') && DoisDigitos(Pos(f, 2, 3)))
        return Pos(f, 2, 3);
    if (n == 9 && f.at(4) != u'.')
        return Pos(f, 1, 2);
    if (f.startsWith(u'('))
        return Pos(f, 2, 3);
    if (n == 10 && !f.startsWith(u'0'))
        return Pos(f, 1, 2);
    return {};
}

QString NumeroTelefone(const QString &f)
{
    const int n = int(f.size());
    if (f.startsWith(u'0') && n == 9)
        return Pos(f, 2, 9);
    // The number follows the area code (characters 2 to 3, or 1 to 2): it never takes one of its digits.
    if (f.startsWith(u'0') && (n == 10 || n == 11))
        return f.mid(3);
    if (f.startsWith(QLatin1String("00")))
        return f.mid(2);
    if (n == 9 && f.at(4) != u'.')
        return Pos(f, 3, 9);
    if (n == 9 && f.at(4) == u'.')
        return Pos(f, 1, 4) + Pos(f, 6, 9);
    // Expects a blank after the bracket: "(48) 1234.5678" has its dot at index 9 and gives
    // 12345678.
    if (f.startsWith(u'(') && n >= 10 && f.at(9) == u'.')
        return Pos(f, 6, 9) + Pos(f, 11, 14);
    if (n == 10 && !f.startsWith(u'0'))
        return f.mid(2);
    return f;
}

QString NumeroDuplicata(const QString &numero)
{
    // Trimming precedes the cut, so outer blanks use up none of the 25 characters.
    return Nutil::PreencherEsquerda(numero.trimmed().left(25), 25);
}

} // namespace KalvoDuplicatas
