// Windows-1252 and ISO-8859-1 from our own tables, so that nothing depends on the codecs Qt was built with.
#include "framework/core/Encoding.h"

#include "framework/core/Exceptions.h"

#include <optional>

namespace
{

// Code points of the bytes 0x80-0x9F; the undefined ones map to the C1 control of the same number.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> Byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

std::optional<char> ByteLatin1(char16_t c)
{
    if (c <= 0xFF)
        return char(c);
    return std::nullopt;
}

// Position (1-based, in characters) and text of the character starting at UTF-16 index i.
[[noreturn]] void Refuse(const QString &text, qsizetype i, const QString &encoding, const QString &onde)
{
    qsizetype position = 1;
    for (qsizetype k = 0; k < i; ++k)
        if (!(text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()))
            ++position;
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
    const QString shown = text[i].isSurrogate() && !pair ? QString() : text.mid(i, pair ? 2 : 1);
    const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
    QString message = QStringLiteral("O caractere \"%1\" (U+%2) na posição %3 não pode ser gravado em %4")
                          .arg(shown, hex, QString::number(position), encoding);
    if (!onde.isEmpty())
        message += QStringLiteral(" (%1)").arg(onde);
    throw EnException(message + u'.');
}

template <typename Map> QByteArray Encode(const QString &text, Map map, const QString &encoding, const QString &onde)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = map(text[i].unicode());
        if (!b)
            Refuse(text, i, encoding, onde);
        out.append(*b);
    }
    return out;
}

template <typename Map> bool CanEncode(const QString &text, Map map)
{
    for (QChar c : text)
        if (!map(c.unicode()))
            return false;
    return true;
}

} // namespace

QByteArray ParaWindows1252(const QString &text, const QString &onde)
{
    return Encode(text, Byte1252, QStringLiteral("Windows-1252"), onde);
}

QString DeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b <= 0x9F ? kHigh1252[b - 0x80] : char16_t(b));
    }
    return out;
}

bool PodeWindows1252(const QString &text)
{
    return CanEncode(text, Byte1252);
}

QByteArray ParaISO88591(const QString &text, const QString &onde)
{
    return Encode(text, ByteLatin1, QStringLiteral("ISO-8859-1"), onde);
}

QString DeISO88591(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

bool PodeISO88591(const QString &text)
{
    return CanEncode(text, ByteLatin1);
}
