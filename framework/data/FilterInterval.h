// Condition from a text of codes and ranges ("1,3;5-9"), as typed in a parameter panel.
#pragma once

#include <QString>
#include <QVariantList>

namespace Nutilinclusao
{

// A condition and the values of its '?' placeholders, in order.
struct TnCondicaoSQL {
    QString sql;
    QVariantList params;

    // The condition with its values written in (they are parsed integers,
    // so the text is safe), for SQL that is built whole.
    QString Literal() const;
};

// Parses `text` strictly: whole non-negative numbers separated by ',' or ';',
// ranges "a-b" with a <= b, blanks around pieces allowed. Anything else
// (letters, signs, quotes, empty pieces as in "1,,2", "5-", a reversed range)
// throws EnException naming the bad piece. The condition is
// "(COL IN (?,?) OR COL BETWEEN ? AND ?)", without a leading AND: the caller
// joins it to its own. An empty (or blank) text gives "(1=1)" with no values;
// callers that mean "no filter" for an empty text may test the text first.
// `column` is code ("CODIGOESCRIT", "cr.CODIGOESCRIT") and must be a plain name.
TnCondicaoSQL FilterInterval(const QString &column, const QString &text);

} // namespace Nutilinclusao
