// Condition from a text of codes and ranges.
#include "framework/data/FilterInterval.h"

#include "framework/core/Exceptions.h"
#include "framework/data/SQLText.h"

#include <QRegularExpression>

namespace
{

[[noreturn]] void bad(const QString &piece, const QString &text, const QString &why)
{
    throw EnException(QStringLiteral("Seleção de códigos inválida: \"%1\" em \"%2\" (%3). "
                                     "Use códigos e faixas como 1,3;5-9.")
                          .arg(piece, text, why));
}

// Converts one bound or single code. The sign and empty cases are told apart only to give a
// precise message; piece and text serve that message alone.
qint64 number(const QString &s, const QString &piece, const QString &text)
{
    // At most 18 digits, so toLongLong below cannot overflow a qint64; a 19-digit code is refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(s).hasMatch()) {
        if (s.isEmpty())
            bad(piece, text, QStringLiteral("falta um número"));
        if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')))
            bad(piece, text, QStringLiteral("números com sinal não são aceitos"));
        bad(piece, text, QStringLiteral("não é um número inteiro"));
    }
    return s.toLongLong();
}

} // namespace

namespace Nutilinclusao
{

// Replaces each '?' from left to right with the next value, so params must follow the order of the
// placeholders. With "(C BETWEEN ? AND ?)" and 5, 9 it gives "(C BETWEEN 5 AND 9)". A '?' beyond
// the last value stays as it is.
QString TnCondicaoSQL::Literal() const
{
    QString out;
    qsizetype next = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?') && next < params.size())
            out += QString::number(params.at(next++).toLongLong());
        else
            out += c;
    }
    return out;
}

TnCondicaoSQL FilterInterval(const QString &column, const QString &text)
{
    const QString col = column.trimmed();
    // The column goes into the SQL as text, not as a parameter, so it is checked before any use,
    // even when the filter text is empty.
    nValidarIdentificador(col, QStringLiteral("coluna do filtro"));
    TnCondicaoSQL out;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out.sql = QStringLiteral("(1=1)");
        return out;
    }
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    QList<qint64> singles;
    QList<QPair<qint64, qint64>> ranges;
    for (const QString &raw : t.split(sep)) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            bad(raw, text, QStringLiteral("parte vazia"));
        // The search starts at the second character, so the dash of "-5" is not taken for a range
        // and number() refuses it as a sign. "5-" does split, and its empty right side is refused
        // as a missing number.
        const qsizetype dash = piece.indexOf(QLatin1Char('-'), 1);
        if (dash > 0) {
            const qint64 a = number(piece.left(dash).trimmed(), piece, text);
            const qint64 b = number(piece.mid(dash + 1).trimmed(), piece, text);
            if (a > b)
                bad(piece, text, QStringLiteral("faixa invertida: o início é maior que o fim"));
            // "7-7" becomes the single code 7, subject to the same duplicate check. Ranges are not
            // merged with each other or with singles; an overlap is harmless under OR.
            if (a == b) {
                if (!singles.contains(a))
                    singles.append(a);
            } else
                ranges.append({a, b});
        } else {
            const qint64 v = number(piece, piece, text);
            if (!singles.contains(v))
                singles.append(v);
        }
    }
    // Singles are written before ranges, and values are appended in the same order as their
    // placeholders: "5-9,1,3" gives "(C IN (?,?) OR C BETWEEN ? AND ?)" with 1, 3, 5, 9.
    QStringList parts;
    if (singles.size() == 1) {
        parts.append(col + QStringLiteral(" = ?"));
        out.params.append(singles.first());
    } else if (!singles.isEmpty()) {
        QStringList marks;
        for (qint64 v : singles) {
            marks.append(QStringLiteral("?"));
            out.params.append(v);
        }
        parts.append(col + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    for (const auto &r : ranges) {
        parts.append(col + QStringLiteral(" BETWEEN ? AND ?"));
        out.params.append(r.first);
        out.params.append(r.second);
    }
    // The outer parentheses keep the ORs together when the caller joins the condition with AND.
    out.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return out;
}

} // namespace Nutilinclusao
