// Single-byte encodings: exact bytes, full decoding, and refusal of characters that have no byte.
#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

namespace
{

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

TEST(Encoding, Windows1252GivesTheExpectedBytes)
{
    // Besides the accented letters, the rows cover the bytes 80 to 9f, where Windows-1252 has the
    // euro sign, curly quotes and dashes while ISO-8859-1 has control codes.
    struct Case {
        QString text;
        const char *hex;
    } cases[] = {
        {QStringLiteral("Ação"), "41e7e36f"},
        {QStringLiteral("€"), "80"},
        {QStringLiteral("“aspas” – travessão — …"), "9361737061739420962074726176657373e36f20972085"},
        {QStringLiteral("ŠšŽžŒœŸ™ƒ‰‹›ˆ˜•†‡‚„‘’"), "8a9a8e9e8c9c9f9983898b9b889895868782849192"},
        {QStringLiteral("ÿ ÁÉÍÓÚ ª º °"), "ff20c1c9cdd3da20aa20ba20b0"},
        {QStringLiteral("\r\n\t"), "0d0a09"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray expected = Hex(c.hex);
        // Compared as hex so that a failure shows readable bytes.
        EXPECT_EQ(ParaWindows1252(c.text).toHex(), expected.toHex());
        EXPECT_TRUE(PodeWindows1252(c.text));
        EXPECT_EQ(DeWindows1252(expected), c.text);
    }
}

TEST(Encoding, EveryWindows1252ByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DeWindows1252(all);
    // One character per byte. It must be an ASSERT, as the lines below index into the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    // Windows-1252 gives byte 81 no character. It decodes to the control code of the same number,
    // which keeps the round trip without loss.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(ParaWindows1252(text), all);
}

TEST(Encoding, RefusesCharactersWithoutAByte)
{
    // The message must give the character, its code point and its position counted from 1: in "Rua
    // 中" the fourth is the blank and the fifth is refused. The emoji is one character although it
    // takes two UTF-16 units. A lone surrogate can't be shown, so that row looks for the
    // encoding's name instead.
    struct Case {
        QString text;
        const char *fragments[3];
    } cases[] = {
        {QStringLiteral("Łódź"), {"\"Ł\"", "U+0141", "posição 1"}},
        {QStringLiteral("Rua 中"), {"\"中\"", "U+4E2D", "posição 5"}},
        {QStringLiteral("ok 😀 é"), {"\"😀\"", "U+1F600", "posição 4"}},
        {QStringLiteral("a") + QChar(0xD800), {"U+D800", "posição 2", "Windows-1252"}},
        {QStringLiteral("\u0080"), {"U+0080", "posição 1", "Windows-1252"}}, // 0x80 is taken by €
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_FALSE(PodeWindows1252(c.text));
        // The second argument says what was being written, and the message must repeat it.
        try {
            (void)ParaWindows1252(c.text, QStringLiteral("arquivo de remessa"));
            ADD_FAILURE() << "not refused";
        } catch (const EnException &e) {
            // The fragments are UTF-8 bytes and have to be decoded before they are compared.
            for (const char *f : c.fragments)
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(f))) << e.what() << " lacks " << f;
            EXPECT_TRUE(e.Message().contains(QStringLiteral("arquivo de remessa"))) << e.what();
        }
    }
}

TEST(Encoding, Iso88591TakesOnlyTheFirst256CodePoints)
{
    EXPECT_EQ(ParaISO88591(QStringLiteral("Ação ÿ")).toHex(), QByteArray("41e7e36f20ff"));
    // Here byte 80 is the control code U+0080 and not the euro sign.
    EXPECT_EQ(DeISO88591(Hex("41e7e36f80")), QStringLiteral("Ação") + QChar(0x80));
    EXPECT_TRUE(PodeISO88591(QStringLiteral("São Paulo")));
    // The euro sign, curly quotes and ł all lie above U+00FF; Windows-1252 has bytes for the first
    // two.
    for (const QString &bad : {QStringLiteral("R$ 10 €"), QStringLiteral("“x”"), QStringLiteral("ł")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(PodeISO88591(bad));
        EXPECT_THROW(ParaISO88591(bad), EnException);
    }
}

} // namespace
