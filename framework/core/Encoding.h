// Single-byte text encodings of bank files and ISO-8859-1 XML documents: a character that has no byte is refused, never
// replaced.
#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252: ISO-8859-1 plus the printable characters of 0x80-0x9F (€ at 0x80, curly quotes, dashes ...).
// Throws EnException naming the first character that has no byte, its code point and its position (1-based,
// in characters); `onde`, when given, says where the text goes ("arquivo de remessa", a field name ...).
QByteArray ParaWindows1252(const QString &text, const QString &onde = QString());
// Every byte decodes: the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the control characters of the same number, and encode back to themselves.
QString DeWindows1252(const QByteArray &bytes);
bool PodeWindows1252(const QString &text);

// ISO-8859-1 (U+0000 to U+00FF), with the same refusal.
QByteArray ParaISO88591(const QString &text, const QString &onde = QString());
QString DeISO88591(const QByteArray &bytes);
bool PodeISO88591(const QString &text);
