// Reading of the framework's SQL text.
#include "framework/data/SQLText.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Dialect.h"

#include <QRegularExpression>

namespace
{

// Letters are Unicode letters, so an accented name works. A digit can't start a name, which keeps
// the ':' of a slice such as [1:2] plain text.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just after the literal, quoted name or comment starting at i; i when none starts there.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    // Both quote kinds close on the same character that opened them, so a '"' inside '...' is
    // ordinary text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s.at(j) == c) {
                // A doubled quote is content, not the end: in 'a''b' the quote at 2 is followed by
                // another, the scan jumps to 4 and closes at 5, giving 6.
                if (j + 1 < n && s.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        throw EnDatabase(QStringLiteral("Comando SQL com aspas não fechadas."));
    }
    // Stops on the newline without consuming it, so the line break remains as white space for the
    // caller.
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        qsizetype j = i + 2;
        while (j < n && s.at(j) != QLatin1Char('\n'))
            ++j;
        return j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        if (end < 0)
            throw EnDatabase(QStringLiteral("Comando SQL com comentário não fechado."));
        return end + 2;
    }
    // An unchanged index means nothing was skipped; callers must then advance by themselves or
    // they would loop forever.
    return i;
}

// Meaningful only at an index that skipQuoted has moved past: a lone minus or division sign
// answers true here too.
bool isComment(const QString &s, qsizetype i)
{
    return s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('/');
}

// Works on its own copy and replaces one macro per pass, rescanning from the start because each
// edit shifts the later positions. Ends when no '{' is left outside literals and comments.
QString expandLimitMacros(QString s, const TnDialect &dialect)
{
    static const QRegularExpression macro(QStringLiteral("\\{\\s*LIMIT\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*\\}"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        // Find the first macro outside literals and comments.
        qsizetype at = -1;
        QRegularExpressionMatch m;
        for (qsizetype i = 0; i < s.size();) {
            const qsizetype after = skipQuoted(s, i);
            if (after != i) {
                i = after;
                continue;
            }
            if (s.at(i) == QLatin1Char('{')) {
                // Anchored at the '{' just found: without it, an unknown macro would be passed
                // over in favour of a valid one further on.
                m = macro.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (!m.hasMatch())
                    throw EnDatabase(QStringLiteral("Macro SQL desconhecida: \"%1\".").arg(s.mid(i, 20)));
                at = i;
                break;
            }
            ++i;
        }
        if (at < 0)
            return s;
        // The skip comes first in the macro and second in SelectLimit: {LIMIT(20, 10)} skips 20
        // rows and returns 10.
        const qint64 skip = m.captured(1).toLongLong();
        const qint64 count = m.captured(2).toLongLong();
        // End of the select the macro stands in: the ')' closing its level, a ';' or the end.
        qsizetype end = s.size();
        // Depth is relative to the macro. In "(SELECT {LIMIT(0,1)} max(x) FROM t) y" the '(' of
        // max raises it to 1, its ')' brings it back to 0, and the next ')' finds 0 and ends the
        // select.
        int depth = 0;
        for (qsizetype i = m.capturedEnd(0); i < s.size();) {
            const qsizetype after = skipQuoted(s, i);
            if (after != i) {
                i = after;
                continue;
            }
            const QChar c = s.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth-- == 0) {
                end = i;
                break;
            } else if (c == QLatin1Char(';') && depth == 0) {
                end = i;
                break;
            }
            ++i;
        }
        // The clause goes in before the macro is replaced: `end` lies after `at`, so this order
        // keeps both positions valid. The trailing space separates the clause from a following ')'
        // or ';'.
        s.insert(end, dialect.SelectLimit(count, skip) + QLatin1Char(' '));
        s.replace(at, m.capturedLength(0), QStringLiteral(" "));
    }
}

} // namespace

// Returns one value per '?' marker, in marker order. Named statements take one value per distinct
// name and repeat it through `slot`: with slots 0, 1, 0 the values (7, 8) become (7, 8, 7). A
// wrong number of values throws.
QVariantList TnSQLTexto::Expand(const QVariantList &values) const
{
    if (!Named()) {
        if (values.size() != count)
            throw EnDatabase(
                QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(count).arg(values.size()));
        return values;
    }
    if (values.size() != distinct.size())
        throw EnDatabase(QStringLiteral("O comando espera %1 parâmetro(s) (%2) e recebeu %3.")
                             .arg(distinct.size())
                             .arg(distinct.join(QStringLiteral(", ")))
                             .arg(values.size()));
    QVariantList out;
    out.reserve(names.size());
    for (int i : slot)
        out.append(values.at(i));
    return out;
}

TnSQLTexto nTraduzirSQL(const QString &text, const TnDialect &dialect)
{
    // Macros are expanded first, so the text they add goes through the same scan as the rest.
    const QString s = text.contains(QLatin1Char('{')) ? expandLimitMacros(text, dialect) : text;
    TnSQLTexto out;
    out.sql.reserve(s.size());
    bool positional = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype after = skipQuoted(s, i);
        if (after != i) {
            if (isComment(s, i))
                out.sql.append(QLatin1Char(' '));
            else
                out.sql.append(QStringView(s).mid(i, after - i));
            i = after;
            continue;
        }
        const QChar c = s.at(i);
        // Nothing from the ';' on is copied. "SELECT 1; -- end" passes, while "SELECT 1; SELECT 2"
        // throws.
        if (c == QLatin1Char(';')) {
            // One statement per text: a ';' may only end it.
            for (qsizetype j = i + 1; j < n;) {
                const qsizetype past = skipQuoted(s, j);
                if (past != j && isComment(s, j)) {
                    j = past;
                    continue;
                }
                if (!s.at(j).isSpace() && s.at(j) != QLatin1Char(';'))
                    throw EnDatabase(QStringLiteral("O texto traz mais de um comando SQL; execute um por vez."));
                ++j;
            }
            break;
        }
        if (c == QLatin1Char('?')) {
            positional = true;
            out.sql.append(c);
            ++out.count;
            ++i;
            continue;
        }
        // Leaves the PostgreSQL cast "x::int" alone: the first ':' isn't followed by a name, and
        // the second has a ':' before it.
        if (c == QLatin1Char(':') && i + 1 < n && isNameStart(s.at(i + 1)) &&
            (i == 0 || s.at(i - 1) != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            // Upper case makes :id and :ID the same parameter.
            out.names.append(s.mid(i + 1, j - i - 1).toUpper());
            out.sql.append(QLatin1Char('?'));
            ++out.count;
            i = j;
            continue;
        }
        out.sql.append(c);
        ++i;
    }
    if (positional && !out.names.isEmpty())
        throw EnDatabase(QStringLiteral("O comando mistura parâmetros '?' e parâmetros com nome."));
    // First appearance fixes a parameter's index: ":b, :a, :B" gives distinct B, A and slots 0, 1,
    // 0, with three markers.
    for (const QString &name : out.names) {
        qsizetype at = out.distinct.indexOf(name);
        if (at < 0) {
            at = out.distinct.size();
            out.distinct.append(name);
        }
        out.slot.append(int(at));
    }
    return out;
}

// Accepts ASCII letters, digits and '_', with at most one dot for a qualified name: "a.b" passes,
// while "a.b.c", "1a" and an empty name throw.
void nValidarIdentificador(const QString &name, const QString &what)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!re.match(name).hasMatch())
        throw EnException(QStringLiteral("Nome inválido para %1: \"%2\".").arg(what, name));
}

void nValidarTrechoSQL(const QString &text, const QString &what, bool allowLiterals)
{
    // Always throws, so the checks below need no return after calling it.
    const auto refuse = [&](const QString &why) {
        throw EnException(QStringLiteral("Trecho SQL inválido para %1 (%2): \"%3\".").arg(what, why, text));
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (!allowLiterals)
                refuse(QStringLiteral("aspas"));
            // Skipping the whole literal lets it hold ';' or "--". An unclosed one throws
            // EnDatabase from skipQuoted, not the EnException used here.
            i = skipQuoted(text, i);
            continue;
        }
        if ((c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--")) ||
            (c == QLatin1Char('/') && text.mid(i, 2) == QLatin1String("/*")) ||
            (c == QLatin1Char('*') && text.mid(i, 2) == QLatin1String("*/")))
            refuse(QStringLiteral("comentário"));
        if (c == QLatin1Char(';'))
            refuse(QStringLiteral("';'"));
        if (c == QChar(0))
            refuse(QStringLiteral("caractere nulo"));
        ++i;
    }
}

// `expr` is pasted in unchanged as the first argument: "a + b" with 2 gives "round(a + b, 2)", so
// a sum needs no parentheses of its own.
QString nSQLValor(const QString &expr, int casas)
{
    // SQLite's round() prints the value to `casas` places and reads it back: the stored REAL is then the one
    // nearest to the decimal amount, and it reads back exact.
    return QStringLiteral("round(") + expr + QStringLiteral(", ") + QString::number(casas) + QLatin1Char(')');
}
