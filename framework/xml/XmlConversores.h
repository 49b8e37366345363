// Conversions of the values NFS-e providers read from answers and write into documents.
//
//   QDate d = TnXmlConversores::DateComMascara("yyyy-mm-dd", "-", "2024-03-15T16:00:00");  // 15/03/2024
//   QDateTime c = TnXmlConversores::DateAbrasf("2024-03-15T16:20:05");
//   qint64 n = TnXmlConversores::IntegerComMaxDigitos("2024000000123", 9);                  // 123
//
// A text that is not what the form says throws EnException naming the text: a date read wrongly is never stored.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace TnXmlConversores
{
// The date of a text written in the mask, whose parts ("yyyy", "mm", "dd", in any order) are joined by the
// separator. Anything after the date (a time part after "T" or a blank) is ignored. Empty text: a null date.
QDate DateComMascara(const QString &mascara, const QString &separador, const QString &texto);
// An ABRASF date-time ("yyyy-mm-ddThh:nn:ss", optionally with a fraction, "Z" or an offset, or a bare date).
// Empty text: a null date-time.
QDateTime DateAbrasf(const QString &texto);
// The whole number of a text's digits, keeping at most the last `digitos` of them (numbers some cities prefix
// with the year); non-digits are ignored; no digit gives 0.
qint64 IntegerComMaxDigitos(const QString &texto, int digitos);
} // namespace TnXmlConversores
