// Rows of delimited text: quotes, line ends, the last row, malformed quoting; and the decoding of text files.
#include "framework/files/CsvReader.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

namespace
{

// Reads with the default separator and quote until LerLinha answers false. An exception for
// malformed quoting passes through to the caller.
QList<QStringList> TodasAsLinhas(const QString &texto)
{
    TnCsvReader r(texto);
    QList<QStringList> out;
    QStringList campos;
    while (r.LerLinha(campos))
        out.append(campos);
    return out;
}

TEST(CsvReaderTest, RowsQuotesAndLineEnds)
{
    struct Caso {
        const char *texto;
        QList<QStringList> linhas;
    };
    // Less obvious expectations: an empty text has no rows, "a;;" has three fields, a CR LF inside
    // quotes stays in the field unchanged, and a blank line is a row with one empty field instead
    // of being skipped.
    const Caso casos[] = {
        {"", {}},
        {"a;b;c", {{"a", "b", "c"}}},
        {"a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a;b\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"a;;\r\n", {{"a", "", ""}}},
        {"\"x;y\";\"ele disse \"\"oi\"\"\"\r\n", {{"x;y", "ele disse \"oi\""}}},
        {"\"duas\r\nlinhas\";2\r\nfim", {{"duas\r\nlinhas", "2"}, {"fim"}}},
        {"a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TodasAsLinhas(QString::fromUtf8(c.texto)), c.linhas) << c.texto;
}

TEST(CsvReaderTest, LineNumbersCountBreaksInsideQuotes)
{
    TnCsvReader r(QStringLiteral("h\r\n\"a\nb\";1\r\nc\r\n"));
    QStringList campos;
    ASSERT_TRUE(r.LerLinha(campos));
    EXPECT_EQ(r.Linha(), 1);
    ASSERT_TRUE(r.LerLinha(campos));
    EXPECT_EQ(r.Linha(), 2);
    ASSERT_TRUE(r.LerLinha(campos));
    EXPECT_EQ(r.Linha(), 4);
    EXPECT_FALSE(r.LerLinha(campos));
}

TEST(CsvReaderTest, MalformedQuotingNamesTheLine)
{
    for (const char *texto : {"ok\r\n\"aberto;1\r\n", "ok\r\n\"x\"y;1\r\n"}) {
        TnCsvReader r(QString::fromUtf8(texto));
        QStringList campos;
        ASSERT_TRUE(r.LerLinha(campos));
        try {
            r.LerLinha(campos);
            ADD_FAILURE() << texto;
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Linha 2:"))) << e.Message().toStdString();
        }
    }
}

TEST(CsvReaderTest, DecodesUtf8WithOrWithoutMarkAndWindows1252)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and "a" is one.
    EXPECT_EQ(nDecodificarArquivoTexto(QByteArray("\xEF\xBB\xBF"
                                                  "a\xC3\xA7\xC3\xA3o")),
              QStringLiteral("ação"));
    EXPECT_EQ(nDecodificarArquivoTexto(QByteArray("a\xC3\xA7\xC3\xA3o")), QStringLiteral("ação"));
    // E7 followed by E3 is not valid UTF-8, which forces the Windows-1252 branch; there 80 is the
    // euro sign.
    EXPECT_EQ(nDecodificarArquivoTexto(QByteArray("a\xE7\xE3o \x80")), QStringLiteral("ação €"));
}

} // namespace
