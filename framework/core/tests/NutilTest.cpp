// Nutil helpers, each checked against a table of the cases its callers meet.
#include "framework/core/Nutil.h"
#include "framework/core/Exceptions.h"

#include <QFile>
#include <QTimeZone>
#include <cerrno>
#include <gtest/gtest.h>

namespace
{

// Checks helpers for text, numbers, dates and registration numbers, mostly by running tables of
// inputs and expected results through a loop in which SCOPED_TRACE names the failing row. Results
// go through this conversion to std::string so that a failure prints as readable text. Some
// helpers work on their argument in place: Add appends to a list held in text, and
// PegarProximoToken takes the head off it. The clock fixed for tests outlasts the call that sets
// it, so the test that fixes it also has to release it.
std::string S(const QString &s)
{
    return s.toStdString();
}

TEST(Nutil, FixedWidthFieldsAlwaysHaveTheirWidth)
{
    struct Case {
        bool left;
        QString text;
        int width;
        QChar fill;
        QString expected;
    } cases[] = {
        {true, "42", 5, u'0', "00042"},     {true, "2026", 2, u'0', "26"}, // a year gives two digits
        {true, "1234", 3, u'0', "234"},     {true, "abc", 3, u'0', "abc"}, {true, "", 3, u' ', "   "},
        {true, "x", 0, u'0', ""},           {true, "x", -1, u'0', ""},     {false, "AB", 5, u' ', "AB   "},
        {false, "ABCDEF", 4, u' ', "ABCD"}, {false, "", 2, u'0', "00"},    {false, "Ação", 6, u'*', "Ação**"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(S(c.text) + " " + std::to_string(c.width));
        // Text that is too long loses its start when padded on the left and its end when padded on
        // the right: 2026 in width 2 gives 26, ABCDEF in width 4 gives ABCD. A width of zero or
        // less gives empty text. Width counts characters and not UTF-8 bytes, so Ação in width 6
        // gets two fill characters.
        const QString r = c.left ? Nutil::PreencherEsquerda(c.text, c.width, c.fill)
                                 : Nutil::PreencherDireita(c.text, c.width, c.fill);
        EXPECT_EQ(S(r), S(c.expected));
    }
    EXPECT_EQ(S(Nutil::PreencherDireita("ab", 4)), "ab  "); // blank is the default fill
}

TEST(Nutil, CleaningKeepsOnlyWhatIsAsked)
{
    EXPECT_EQ(S(Nutil::LimparStrToInteger("12.345.678/0001-90")), "12345678000190");
    // The result stays text, so leading zeros survive.
    EXPECT_EQ(S(Nutil::LimparStrToInteger("007-X")), "007");
    // The second argument is used only when no digit is left.
    EXPECT_EQ(S(Nutil::LimparStrToInteger("abc", "0")), "0");
    EXPECT_EQ(S(Nutil::LimparStrToInteger("", "0")), "0");
    EXPECT_EQ(S(Nutil::LimparStrToInteger("abc")), "");
    EXPECT_EQ(S(Nutil::LimparStrToInteger(QStringLiteral("\u0661\u0662 3"))), "3"); // only ASCII digits

    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric("12.ABC.345/01DE-35")), "12ABC34501DE35");
    // The third argument drops digits as well, leaving letters alone.
    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric("NF-A1 23", QString(), true)), "NFA");
    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric("1234", QString(), true)), "");
    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric("./-", "0")), "0");
    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric("São")), "So");
    // Accents have to be removed first. Cleaning by itself deletes the accented letter, as the
    // line above shows, and São would lose its a.
    EXPECT_EQ(S(Nutil::LimparStrToAlphaNumeric(Nutil::LimparAcentuacao("São"))), "Sao");

    struct Case {
        QString text;
        QString expected;
    } accents[] = {
        {"Ação São Paulo", "Acao Sao Paulo"},
        {"ÁÀÂÃÄ áàâãä ÉÊË éêë ÍÎÏ íîï ÓÔÕÖ óôõö ÚÛÜ úûü Çç Ññ Ýýÿ",
         "AAAAA aaaaa EEE eee III iii OOOO oooo UUU uuu Cc Nn Yyy"},
        {"Łódź Øre đ", "Lodz Ore d"},
        {QStringLiteral("e\u0301"), "e"},               // accent typed as its own character
        {"ª º ° ß Æ € R$ 1,50", "ª º ° ß Æ € R$ 1,50"}, // not accents: kept
        {"中文 😀", "中文 😀"},
        {"", ""},
    };
    // Letters such as Ł, Ø and đ have no Unicode decomposition, so splitting off accents is not
    // enough for them. The signs ª and º do have a compatibility decomposition, to a and o, which
    // must not be applied here.
    for (const auto &c : accents) {
        SCOPED_TRACE(S(c.text));
        EXPECT_EQ(S(Nutil::LimparAcentuacao(c.text)), S(c.expected));
    }
}

TEST(Nutil, LimparStringRemovesWhatFilesCannotCarry)
{
    // Holds a NUL, a zero-width space, a BEL, a byte order mark and half a surrogate pair. These
    // go in each call below, while TAB, CR and LF stay unless asked otherwise.
    const QString dirty = QStringLiteral("  Serviço\u0000 de\u200B  TI\r\n\tmês\u0007 \uFEFF1.01  ") + QChar(0xD800);
    EXPECT_EQ(S(Nutil::LimparString(dirty)), S(QStringLiteral("  Serviço de  TI\r\n\tmês 1.01  ")));
    EXPECT_EQ(S(Nutil::LimparString(dirty, true)), "  Servico de  TI\r\n\tmes 1.01  ");
    // The third argument trims the ends and reduces a run of blanks to one, but leaves the line
    // break and TAB alone.
    EXPECT_EQ(S(Nutil::LimparString(dirty, false, true)), S(QStringLiteral("Serviço de TI\r\n\tmês 1.01")));
    // The fourth argument turns CR, LF and TAB into one space each, hence three spaces after TI.
    EXPECT_EQ(S(Nutil::LimparString(dirty, false, false, true)), S(QStringLiteral("  Serviço de  TI   mês 1.01  ")));
    // With all options on, the breaks must become spaces before runs are reduced, or three blanks
    // would remain between TI and mes.
    EXPECT_EQ(S(Nutil::LimparString(dirty, true, true, true)), "Servico de TI mes 1.01");
    // A no-break space at the ends is trimmed like an ordinary blank.
    EXPECT_EQ(S(Nutil::LimparString(QStringLiteral("\u00A0Emitida\u00A0"), true, true)), "Emitida");
    // A complete surrogate pair is one valid character and is kept; only a lone half is dropped.
    EXPECT_EQ(S(Nutil::LimparString(QStringLiteral("a😀b"))), S(QStringLiteral("a😀b")));
}

TEST(Nutil, ListsInText)
{
    QString filter;
    Nutil::Add(filter, "(a = 1)", " or ");
    // An empty item is skipped by default, separator included, so a filter never gets a dangling "
    // or ".
    Nutil::Add(filter, "", " or ");
    Nutil::Add(filter, "(a = 2)", " or ");
    EXPECT_EQ(S(filter), "(a = 1) or (a = 2)");
    QString fields;
    Nutil::Add(fields, "", "|", false); // nothing to separate yet
    Nutil::Add(fields, "x", "|", false);
    Nutil::Add(fields, "", "|", false);
    Nutil::Add(fields, "y", "|", false);
    // With false, empty items count: the text goes from x to "x|" and then to "x||y". The very
    // first empty item leaves no trace, because a separator is added only to text that already has
    // something in it.
    EXPECT_EQ(S(fields), "x||y");

    struct Case {
        QString text;
        QString sep;
        QString token;
        QString rest;
    } tokens[] = {
        {"a@x.com;b@y.com;c", ";", "a@x.com", "b@y.com;c"},
        {"valor</span></td>", "</span>", "valor", "</td>"},
        {"sem separador", ";", "sem separador", ""},
        {";depois", ";", "", "depois"},
        {"fim;", ";", "fim", ""},
        {"", ";", "", ""},
        {"abc", "", "abc", ""},
    };
    for (const auto &c : tokens) {
        SCOPED_TRACE(S(c.text));
        QString rest = c.text;
        // Returns the text before the first separator and leaves what follows it in rest; the
        // separator itself is lost. If it does not occur, or is empty, the whole text is the token
        // and rest becomes empty.
        EXPECT_EQ(S(Nutil::PegarProximoToken(rest, c.sep)), S(c.token));
        EXPECT_EQ(S(rest), S(c.rest));
    }
    QString all = "1;2;3";
    QStringList taken;
    // Each call shortens the text and the last one empties it, so the loop ends. A final separator
    // yields no extra empty token: "fim;" would give one.
    while (!all.isEmpty())
        taken << Nutil::PegarProximoToken(all, ";");
    EXPECT_EQ(taken, QStringList({"1", "2", "3"}));

    EXPECT_EQ(Nutil::StrToStrArray("A;B;;C"), QStringList({"A", "B", "", "C"}));
    EXPECT_EQ(Nutil::StrToStrArray("um  dois", " ", Qt::SkipEmptyParts), QStringList({"um", "dois"}));
    // Empty text gives an empty list, whereas QString::split would give one empty item.
    EXPECT_TRUE(Nutil::StrToStrArray("").isEmpty());
    EXPECT_EQ(S(Nutil::StrArrayToStr({"A", "B"})), "A;B");

    EXPECT_TRUE(Nutil::InStrArray("2", {"1", "2", "3"}));
    EXPECT_FALSE(Nutil::InStrArray("4", {"1", "2", "3"}));
    EXPECT_FALSE(Nutil::InStrArray("", {}));
    // Case is ignored unless the caller asks for it to count.
    EXPECT_TRUE(Nutil::InStrArray("sim", {"SIM", "NÃO"}));
    EXPECT_FALSE(Nutil::InStrArray("sim", {"SIM"}, Qt::CaseSensitive));

    EXPECT_TRUE(Nutil::TemDados(" x "));
    EXPECT_FALSE(Nutil::TemDados(" \r\n\t"));
    EXPECT_FALSE(Nutil::TemDados(QString()));

    const QString xml = "<?xml version=\"1.0\"?><a xsd\"><Rps>1</Rps><Rps>2</Rps></ListaRps></a>";
    // The result includes both markers. If either is missing, it is empty rather than cut at the
    // end of the text.
    EXPECT_EQ(S(Nutil::RecortarEntre(xml, "<?xml ", "xsd\">")), "<?xml version=\"1.0\"?><a xsd\">");
    EXPECT_EQ(S(Nutil::RecortarEntre(xml, "<Rps>", "</ListaRps>")), "<Rps>1</Rps><Rps>2</Rps></ListaRps>");
    EXPECT_EQ(S(Nutil::RecortarEntre(xml, "<Rps>", "<nada>")), "");
    EXPECT_EQ(S(Nutil::RecortarEntre(xml, "<nada>", "</a>")), "");
    EXPECT_EQ(S(Nutil::RecortarEntre("abab", "ab", "ab")), "abab"); // the end is searched after the start
}

TEST(Nutil, RoundingAndDivision)
{
    struct Case {
        const char *value;
        int decimals;
        const char *expected;
    } cases[] = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"1.005", 2, "1.01"}, {"0.125", 2, "0.13"},
        {"10.4", 0, "10"},    {"1250", -2, "1300"},   {"7.1", 3, "7.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // Halves round away from zero, so -2.675 gives -2.68. The values start as text because a
        // double holds 2.675 as slightly less and would round down. Negative decimals round to the
        // left of the point, 1250 at -2 becoming 1300, and a short value is not padded: 7.1 stays
        // 7.1.
        EXPECT_EQ(S(Nutil::RoundValor(Decimal::Parse(QString::fromLatin1(c.value)), c.decimals).ToString()),
                  c.expected);
    }
    // A zero divisor gives zero and raises no error, so callers need no test of their own.
    EXPECT_EQ(Nutil::Dividir(Decimal(1), Decimal(0)), Decimal(0));
    EXPECT_EQ(S(Nutil::Dividir(Decimal(1), Decimal(0), 2).ToString()), "0.00");
    // Without a count of decimals the quotient is rounded to ten places.
    EXPECT_EQ(S(Nutil::Dividir(Decimal(2), Decimal(3)).ToString()), "0.6666666667");
    EXPECT_EQ(S(Nutil::Dividir(Decimal(2), Decimal(3), 2).ToString()), "0.67");
}

TEST(Nutil, VarToIntDef)
{
    struct Case {
        QVariant value;
        int expected;
    } cases[] = {
        {QVariant(), -1},
        {QVariant(QMetaType::fromType<int>()), -1}, // SQL null
        {QVariant(12), 12},
        {QVariant(-3LL), -3},
        {QVariant(5000000000LL), -1},
        {QVariant(7u), 7},
        {QVariant(3.0), 3},
        {QVariant(3.5), -1},
        {QVariant(" 42 "), 42},
        {QVariant("+8"), 8},
        {QVariant("-0"), 0},
        {QVariant("12a"), -1},
        {QVariant("1.0"), -1},
        {QVariant(""), -1},
        {QVariant("-"), -1},
        {QVariant("99999999999"), -1},
        {QVariant(QByteArray("15")), 15},
        {QVariant(true), -1},
        {Decimal::Parse(u"25.00").ToVariant(), 25},
        {Decimal::Parse(u"25.50").ToVariant(), -1},
    };
    for (const auto &c : cases) {
        // An invalid variant has no type name to append, so validity is tested first.
        SCOPED_TRACE(S(c.value.toString()) + " " + (c.value.isValid() ? c.value.typeName() : "invalid"));
        // A fraction is refused, not rounded: 3.0 and 25.00 convert, 3.5 and 25.50 give the
        // default. So do values beyond the int range, such as 5000000000, and booleans. Text may
        // have blanks around it and a sign but no decimal point, so "1.0" fails although the
        // number 3.0 passes.
        EXPECT_EQ(Nutil::VarToIntDef(c.value, -1), c.expected);
    }
}

TEST(Nutil, XmlDatesAndValuesUseFixedForms)
{
    EXPECT_EQ(S(Nutil::DataXML(QDate(2024, 2, 9))), "2024-02-09");
    EXPECT_EQ(S(Nutil::DataXML(QDate())), "");
    // Milliseconds are cut and not rounded: 3.999 seconds are written as 03.
    EXPECT_EQ(S(Nutil::DataHoraXML(QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3, 999)))), "2024-02-09T07:05:03");
    EXPECT_EQ(S(Nutil::ValorXML(Decimal::Parse(u"1234.5"), 2)), "1234.50");
    // The half goes away from zero here too, and short values are padded to the asked decimals, as
    // the next line shows.
    EXPECT_EQ(S(Nutil::ValorXML(Decimal::Parse(u"-0.125"), 2)), "-0.13");
    EXPECT_EQ(S(Nutil::ValorXML(Decimal(3), 4)), "3.0000");

    EXPECT_EQ(Nutil::LerDataXML(u"2024-02-29"), QDate(2024, 2, 29));
    // Reading is strict: two-digit month and day, a date that exists, no blanks or time around it,
    // and ASCII digits only, which is why the row with full-width digits is here.
    for (const char *bad : {"2023-02-29", "2024-2-9", "09/02/2024", "2024-02-09 ", " 2024-02-09", "2024-13-01",
                            "2024-02-09T00:00:00", "", "２０２４-02-09"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Nutil::LerDataXML(QString::fromUtf8(bad)).has_value());
    }

    const auto local = Nutil::LerDataHoraXML(u"2024-02-09T07:05:03");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3)));
    // Text without a zone is taken as local time.
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    const auto withMs = Nutil::LerDataHoraXML(u"2024-02-09T07:05:03.1234");
    ASSERT_TRUE(withMs.has_value());
    // Digits past the millisecond are cut, so .1234 gives 123.
    EXPECT_EQ(withMs->time(), QTime(7, 5, 3, 123));
    const auto offset = Nutil::LerDataHoraXML(u"2024-02-09T07:05:03-03:00");
    ASSERT_TRUE(offset.has_value());
    // An offset of -03:00 is three hours behind UTC, so 07:05:03 there is 10:05:03 in UTC.
    EXPECT_EQ(offset->toUTC(), QDateTime(QDate(2024, 2, 9), QTime(10, 5, 3), QTimeZone::utc()));
    const auto zulu = Nutil::LerDataHoraXML(u"2024-02-09T10:05:03Z");
    ASSERT_TRUE(zulu.has_value());
    // QDateTime compares instants, so the two are equal although one was read with Z and the other
    // with an offset.
    EXPECT_EQ(*zulu, *offset);
    // An offset needs its colon and its minutes, a fraction needs a digit after the point, hour 24
    // is refused, and nothing may follow the last part.
    for (const char *bad :
         {"2024-02-09", "2024-02-09 07:05:03", "2024-02-09T7:05:03", "2024-02-09T24:00:00", "2024-02-09T07:60:00",
          "2024-02-09T07:05:03.", "2024-02-09T07:05:03-0300", "2024-02-09T07:05:03+03", "2024-02-09T07:05:03 ",
          "2024-02-30T07:05:03", "2024-02-09T07:05:03Zx"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Nutil::LerDataHoraXML(QString::fromUtf8(bad)).has_value());
    }
}

TEST(Nutil, ClockCanBeFixedForTests)
{
    const QDateTime instant(QDate(2025, 12, 31), QTime(23, 59, 30));
    Nutil::FixarAgoraParaTestes(instant);
    EXPECT_EQ(Nutil::Now(), instant);
    EXPECT_EQ(Nutil::Date(), QDate(2025, 12, 31));
    // An invalid date and time sets the clock running again; without this, later tests in the same
    // process would still see the fixed instant. The check allows 5 seconds for the time between
    // the two readings.
    Nutil::FixarAgoraParaTestes(QDateTime());
    EXPECT_LE(qAbs(Nutil::Now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(Nutil, CepIsFlaggedWhenIncomplete)
{
    EXPECT_EQ(S(Nutil::TirarMascaraCEP("89.010-100")), "89010100");
    EXPECT_EQ(S(Nutil::TirarMascaraCEP("")), "");
    struct Case {
        const char *cep;
        bool incomplete;
    } cases[] = {{"89010-100", false}, {"89010100", false}, {"8901-100", true},       {"", true},
                 {"8901010", true},    {"890101000", true}, {"CEP 89.010-100", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cep);
        // True means incomplete, the reverse of ValidarCPF and ValidarCNPJ. Only the digits count
        // and there must be exactly eight: 8901-100 has seven and is flagged, while the word CEP
        // in front does no harm.
        EXPECT_EQ(Nutil::ValidarCEP(c.cep), c.incomplete);
    }
}

TEST(Nutil, FederalRegistrations)
{
    struct Case {
        const char *text;
        bool cpf;
        bool cnpj;
    } cases[] = {
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {"111.444.777-35", true, false},
        {"529.982.247-26", false, false},
        {"111.111.111-11", false, false}, // check digits match, yet repeated digits are no CPF
        // Remainder 1 gives digit 0: at the first digit, then at the second.
        {"100.000.001-08", true, false},
        {"100.000.001-18", false, false},
        {"100.000.001-09", false, false},
        {"100.000.028-10", true, false},
        {"100.000.028-11", false, false},
        {"000.000.000-00", false, false},
        {"5299822472", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-82", false, false},
        {"11.222.333/0014-04", false, true},
        {"11.222.333/0014-14", false, false},
        {"11.222.333/0014-05", false, false},
        {"11.222.333/3025-10", false, true},
        {"11.222.333/3025-11", false, false},
        {"00.000.000/0000-00", false, false},
        {"11.111.111/1111-11", false, false},
        {"12.ABC.345/01DE-35", false, true}, // alphanumeric CNPJ
        {"12.abc.345/01de-35", false, true},
        {"12.ABC.345/01DE-36", false, false},
        {"12.ABC.345/01DE-3A", false, false},
        {"", false, false},
        {"abc", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Nutil::ValidarCPF(c.text), c.cpf);
        EXPECT_EQ(Nutil::ValidarCNPJ(c.text), c.cnpj);
        // Without a kind, either registration is accepted. CPF has 11 characters and CNPJ 14, so
        // no row is valid as both.
        EXPECT_EQ(Nutil::ValidarInscrFederal(c.text), c.cpf || c.cnpj);
        EXPECT_EQ(Nutil::ValidarInscrFederal(c.text, Nutil::TipoInscrFederal::CPF), c.cpf);
        EXPECT_EQ(Nutil::ValidarInscrFederal(c.text, Nutil::TipoInscrFederal::CNPJ), c.cnpj);
    }
    // Weights 10 down to 2 give a sum of 295, remainder 9 by 11, so the first digit is 11 - 9 = 2.
    // With that digit added, weights 11 down to 2 give 347, remainder 6, so the second is 5.
    EXPECT_EQ(S(Nutil::DigitoCPF("529982247")), "25");
    EXPECT_EQ(S(Nutil::DigitoCNPJ("112223330001")), "81");
    // A letter counts as its ASCII code less 48, so A is 17. The first sum is 459, remainder 8,
    // digit 3; the second is 424, remainder 6, digit 5.
    EXPECT_EQ(S(Nutil::DigitoCNPJ("12ABC34501DE")), "35");
    // A base of the wrong length has no check digits, and the result is empty.
    EXPECT_EQ(S(Nutil::DigitoCPF("12345")), "");
    EXPECT_EQ(S(Nutil::FormatarCPF("52998224725")), "529.982.247-25");
    EXPECT_EQ(S(Nutil::FormatarCNPJ("11222333000181")), "11.222.333/0001-81");
    // Text that already has its mask comes back the same, so formatting twice does no harm.
    EXPECT_EQ(S(Nutil::FormatarCNPJ("11.222.333/0001-81")), "11.222.333/0001-81");
    // Text of the wrong length is returned as it came, with no partial mask.
    EXPECT_EQ(S(Nutil::FormatarCPF("123")), "123");
}

TEST(Nutil, ClassificationsFollowTheirMask)
{
    struct Case {
        const char *mask;
        const char *typed;
        const char *expected;
    } cases[] = {
        {"9.9.99.999", "1.1.01.001", "1.1.01.001"},
        {"9.9.99.999", "1.1.1.1", "1.1.01.001"},
        {"9.9.99.999", "11011", "1.1.01.1"},
        {"9.9.99.999", "1101001", "1.1.01.001"},
        {"9.9.99.999", "1.1", "1.1"},
        {"9.99.999.9999", "1.1.01.001", "1.01.001.0001"}, // widening keeps every level's number
        {"9.9.99", "1.1.001", "1.1.01"},                  // leading zeros give way
        {"9.9.99", " 2 ", "2"},
        {"9.9.99", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        EXPECT_EQ(S(Nutil::FormatarClassificacao(c.mask, c.typed)), c.expected);
    }
    // In order: a level too wide with no leading zero to drop, a level too many, more digits than
    // the mask holds, an empty level, a letter, and a dot with nothing after it.
    for (const char *bad : {"1.1.123", "1.1.01.1", "110111", "1..1", "1.a", "1.1."}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Nutil::FormatarClassificacao("9.9.99", bad), EnException);
    }
    // The mask is checked too: an empty level in it is refused even though the typed text would
    // fit.
    EXPECT_THROW(Nutil::FormatarClassificacao("9..9", "1"), EnException);
}

TEST(Nutil, Md5)
{
    EXPECT_EQ(S(Nutil::GetMD5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(S(Nutil::GetMD5("senha")), "e8d95a51f3af4a3b134bf6bb680a213a");
    // A digest is taken over bytes, so this accented word pins down the encoding used; changing it
    // would alter the digest of such text and leave plain ASCII results as they were.
    EXPECT_EQ(S(Nutil::GetMD5(QStringLiteral("ação"))), "ce762a2c8073e0b6ad5d9bc99283af67");
}

} // namespace

TEST(Nutil, ControlCharactersAreFoundAndBlankedAndAFullDiskIsSaidInWords)
{
    // Carries an escape character at index 2 and a control from the upper range, 0x90, at the end.
    const QString texto = QStringLiteral("Jo\x1b[1mão\tA") + QChar(0x90);
    EXPECT_EQ(Nutil::PosicaoControle(texto), 2);
    // Each control becomes one space, so the length and the later positions do not change. TAB is
    // not treated as a control here.
    EXPECT_EQ(Nutil::SemControles(texto), QStringLiteral("Jo [1mão\tA "));
    // CR, LF and TAB are allowed, and -1 means that no control was found.
    EXPECT_EQ(Nutil::PosicaoControle(QStringLiteral("linha\r\n\tç€")), -1);
    // One line: the breaks, TAB and the Unicode separators go too, one space each.
    EXPECT_EQ(Nutil::UmaLinha(texto + QStringLiteral("\r\nB") + QChar(0x2028) + QChar(0x2029) + u'C'),
              QStringLiteral("Jo [1mão A   B  C"));

    // /dev/full answers every write with "no space left".
    QFile cheio(QStringLiteral("/dev/full"));
    // Unbuffered, so the write reaches the device at once and fails there, not later at a flush or
    // close.
    if (!cheio.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    // Cleared first, so the value passed on below comes from this write and not from an earlier
    // call.
    errno = 0;
    EXPECT_EQ(cheio.write("x", 1), -1);
    // The text handed in says nothing useful, so the wording about free space has to come from the
    // error number.
    const QString motivo =
        Nutil::MotivoFalhaGravacao(QStringLiteral("/dev/full"), QStringLiteral("Unknown error"), errno);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("não há espaço livre no disco"))) << motivo.toStdString();
}
