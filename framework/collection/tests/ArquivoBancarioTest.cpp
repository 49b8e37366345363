// Fixed-width records and bank files: widths kept or refused, never shifted; files complete or absent.
#include "framework/collection/ArquivoBancario.h"
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ncobranca;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
} // namespace

TEST(ArquivoBancarioTest, SicrediFileNameMonths)
{
    const std::pair<int, const char *> casos[] = {{1, "1"}, {9, "9"}, {10, "O"}, {11, "N"}, {12, "D"}};
    for (const auto &[mes, codigo] : casos)
        EXPECT_EQ(PegarCodigoMesSicredi(QDate(2026, mes, 5)), S(codigo)) << mes;
}

TEST(ArquivoBancarioTest, ForcedWidths)
{
    EXPECT_EQ(ForcarTamanho(S("ABC"), 5), S("ABC  "));
    EXPECT_EQ(ForcarTamanho(S("ABCDEF"), 3), S("ABC"));
    EXPECT_EQ(ForcarTamanhoInt(S("42"), 5), S("00042"));
    EXPECT_EQ(ForcarTamanhoInt(S(" 00042 "), 2), S("42"));
    EXPECT_EQ(ForcarTamanhoInt(S(""), 3), S("000"));
    EXPECT_THROW(ForcarTamanhoInt(S("123"), 2), EnException);
    EXPECT_THROW(ForcarTamanhoInt(S("12a"), 5), EnException);
    EXPECT_THROW(ForcarTamanhoInt(S("-1"), 5), EnException);
}

TEST(ArquivoBancarioTest, RecordFieldsKeepTheirPositions)
{
    TnRegistroFixo r(40, S("detalhe"));
    r.Fixo(1, 1, S("1"))
        .Numero(2, 6, 123, S("sequência"))
        .Alfa(7, 16, S("José da Silva Xavier"), S("nome"))
        .Valor(17, 26, Decimal::Parse(u"1250.5"), S("valor"))
        .Data(27, 32, QDate(2026, 3, 5), S("ddMMyy"), S("vencimento"))
        .Data(33, 38, QDate(), S("ddMMyy"), S("desconto até"))
        .Brancos(39, 40);
    EXPECT_EQ(r.Texto(), S("100123José da Si0000125050050326000000  "));
    EXPECT_EQ(r.Texto().size(), 40);

    // A name with a line break stays on its line.
    TnRegistroFixo q(6, S("x"));
    q.Alfa(1, 6, S("AB\nCD"), S("nome"));
    EXPECT_EQ(q.Texto(), S("AB CD "));
}

TEST(ArquivoBancarioTest, ValuesAreRoundedToTheFieldsDecimalsHalfUp)
{
    // A computed value (interest per day, a share) can carry a third decimal: the field rounds, never cuts.
    const struct {
        const char *valor;
        int casas;
        const char *texto;
    } casos[] = {
        {"1.005", 2, "00101"}, {"1.004", 2, "00100"}, {"0.245", 2, "00025"}, {"0.2449", 2, "00024"},
        {"2.675", 2, "00268"}, {"12.5", 0, "00013"},  {"12.49", 0, "00012"}, {"0.12345", 4, "01235"},
    };
    for (const auto &c : casos) {
        TnRegistroFixo r(5, S("detalhe"));
        r.Valor(1, 5, Decimal::Parse(QString::fromUtf8(c.valor)), S("valor"), c.casas);
        EXPECT_EQ(r.Texto(), S(c.texto)) << c.valor << " with " << c.casas << " decimals";
    }
}

TEST(ArquivoBancarioTest, RecordRefusesWhatWouldShiftIt)
{
    const auto erro = [](const std::function<void(TnRegistroFixo &)> &f) {
        TnRegistroFixo r(10, S("header"));
        try {
            f(r);
            (void)r.Texto();
        } catch (const EnException &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_TRUE(erro([](TnRegistroFixo &r) { r.Numero(1, 3, 1234, S("lote")).Brancos(4, 10); }).contains(S("lote")));
    EXPECT_TRUE(erro([](TnRegistroFixo &r) { r.Brancos(1, 9); }).contains(S("posição 10")));
    EXPECT_TRUE(erro([](TnRegistroFixo &r) { r.Brancos(1, 5).Zeros(5, 10); }).contains(S("já preenchida")));
    EXPECT_TRUE(erro([](TnRegistroFixo &r) { r.Brancos(1, 11); }).contains(S("fora do registro")));
    EXPECT_TRUE(erro([](TnRegistroFixo &r) { r.Fixo(1, 10, S("abc")); }).contains(S("10 posições")));
    EXPECT_TRUE(
        erro([](TnRegistroFixo &r) { r.Valor(1, 10, Decimal::Parse(u"-0.01"), S("valor")); }).contains(S("negativo")));
    EXPECT_TRUE(erro([](TnRegistroFixo &r) {
                    r.Valor(1, 10, Decimal::Parse(u"100000000.00"), S("valor"));
                }).contains(S("valor")));
}

TEST(ArquivoBancarioTest, FileIsWindows1252WithCrLfAndAppearsOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(S("CB010101.REM"));
    {
        TnFileWriterPadrao w(caminho, 5);
        w.GravarLinha(S("AÇÃO1"));
        w.GravarLinha(S("fim  "), true);
        EXPECT_FALSE(QFile::exists(caminho)); // nothing in place until the file is complete
    }
    EXPECT_FALSE(QFile::exists(caminho)) << "an unfinished file leaves nothing behind";
    QDir d(dir.path());
    EXPECT_TRUE(d.entryList(QDir::Files).isEmpty());

    {
        TnFileWriterPadrao w(caminho, 5);
        w.GravarLinha(S("AÇÃO1"));
        EXPECT_THROW(w.GravarLinha(S("longa!")), EnException);
        EXPECT_THROW(w.GravarLinha(S("a\u4e2dbcd")), EnException); // no Windows-1252 byte
        w.GravarLinha(S("fim  "), true);
        w.Concluir();
        EXPECT_EQ(w.QuantidadeLinhas(), 2);
    }
    EXPECT_EQ(Ler(caminho), QByteArray("A\xC7\xC3O1\r\nfim  "));

    // A later run that fails keeps the previous file as it was.
    {
        TnFileWriterPadrao w(caminho, 5);
        w.GravarLinha(S("novo1"));
    }
    EXPECT_EQ(Ler(caminho), QByteArray("A\xC7\xC3O1\r\nfim  "));
}

TEST(ArquivoBancarioTest, ReaderFindsTheLineEndOfTheFile)
{
    struct Caso {
        QByteArray conteudo;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"abc\r\ndef\r\n", {S("abc"), S("def")}}, {"abc\ndef", {S("abc"), S("def")}},
        {"abc\rdef\r", {S("abc"), S("def")}},     {"abc\r\n\r\ndef\r\n\x1A", {S("abc"), S(""), S("def")}},
        {"A\xC7\xC3O\r\n", {S("AÇÃO")}},
    };
    for (const Caso &c : casos) {
        QStringList lidas;
        int n = 0;
        for (const TnLinhaArquivo &l : LerArquivoBancario(c.conteudo)) {
            EXPECT_EQ(l.Numero, ++n);
            lidas << l.Texto;
        }
        EXPECT_EQ(lidas, c.linhas) << c.conteudo.toStdString();
    }
    EXPECT_THROW(LerArquivoBancario(QByteArray()), EnException);
    EXPECT_THROW(LerArquivoBancario(QByteArray("\r\n\x1A")), EnException);
    EXPECT_THROW(LerArquivoBancario(S("/nao/existe.ret")), EnException);
}
