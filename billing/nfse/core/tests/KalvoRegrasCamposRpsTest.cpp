// RPS field rules: service codes, street types, the split of deductions, text formats and file names.
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "framework/data/ClientDataSet.h"

#include "framework/core/Literal.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nRegrasRps;

namespace
{
// Amounts are written as text, so 33.33 reaches the rules without passing through a double.
Decimal D(const char *s)
{
    return Decimal::Parse(L(s));
}
} // namespace

TEST(KalvoRegrasCamposRpsTest, MunicipalCodesAndStreetTypes)
{
    // The dot goes before the last two digits, and a two-digit code is padded first: "14" gives
    // "1.04", "140" gives "1.40". Codes of one or five digits, empty ones and those already dotted
    // come back unchanged.
    struct {
        const char *codigo, *esperado;
    } codigos[] = {{"14", "1.04"},     {"140", "1.40"}, {"1401", "14.01"}, {"14.01", "14.01"},
                   {"14011", "14011"}, {"", ""},        {"7", "7"}};
    for (auto c : codigos)
        EXPECT_EQ(FormatarCodigoMunicipal(L(c.codigo), true), L(c.esperado)) << c.codigo;
    EXPECT_EQ(FormatarCodigoMunicipal(L("1401"), false), L("1401"));
    // The code is trimmed and then brought to exactly four characters: "71" is padded on the left
    // to "0071", and "8105123" is cut to its first four.
    EXPECT_EQ(ExtraiCodigoTOM(L(" 71 ")), L("0071"));
    EXPECT_EQ(ExtraiCodigoTOM(L("8105123")), L("8105"));

    // A first word that is not a known type, such as "Estrada", falls back to RUA, as does an
    // empty street. "Trav." counts as TRAVESSA, and the accent in "sítio" must survive the
    // upper-casing.
    struct {
        const char *rua, *tipo;
    } ruas[] = {{"Avenida Brasil", "AVENIDA"},
                {"Travessa das Flores", "TRAVESSA"},
                {"Viaduto do Chá", "VIADUTO"},
                {"Estrada Velha", "RUA"},
                {"Trav. Sete", "TRAVESSA"},
                {"sítio alegre", "SÍTIO"},
                {"Rodovia BR 101", "RODOVIA"},
                {"Vila Nova", "VILA"},
                {"", "RUA"}};
    for (auto r : ruas)
        EXPECT_EQ(PegarTipoLogradouro(L(r.rua)), L(r.tipo)) << r.rua;

    EXPECT_EQ(EmailUnico(L("a@x.com;b@y.com")), L("a@x.com"));
    EXPECT_EQ(EmailUnico(QString(90, u'e')).size(), 80);
    EXPECT_EQ(PrefixoProblema(L("A1"), 27), L("RPS \"A1 27\": "));
}

TEST(KalvoRegrasCamposRpsTest, DeductionsSplitOverItemsAddBackToTheTotal)
{
    // Items share the deduction in proportion to their totals, and the last one takes what
    // rounding leaves: 10.00 over three equal items gives 3.33, 3.33 and 10.00 - 6.66 = 3.34.
    struct Caso {
        const char *deducoes;
        QList<QPair<const char *, const char *>> itens; // quantity, unit value
        QStringList descontos;
    } casos[] = {
        {"10.00", {{"1", "100"}, {"1", "100"}, {"1", "100"}}, {"3.33", "3.33", "3.34"}},
        {"0", {{"2", "50"}, {"1", "10"}}, {"0.00", "0.00"}},
        {"1.00", {{"1", "0"}, {"1", "0"}}, {"0.00", "1.00"}},   // items totalling zero: no division
        {"5.00", {{"0", "10"}, {"1", "30"}}, {"0.00", "5.00"}}, // quantity zero: total zero, no division
        {"7.01", {{"3", "33.33"}}, {"7.01"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.deducoes);
        QList<TnItemRateio> itens;
        // The third value is the item's total, which the split weighs by. The two empty ones are
        // results that RatearDeducoes fills in place.
        for (auto [q, v] : c.itens)
            itens.append({D(q), D(v), D(q) * D(v), {}, {}});
        RatearDeducoes(D(c.deducoes), itens);
        Decimal soma;
        QStringList descontos;
        for (const TnItemRateio &i : itens) {
            soma += i.DescontoIncondicionado;
            descontos << i.DescontoIncondicionado.ToString(2);
        }
        EXPECT_EQ(descontos, c.descontos);
        // The sum adds the unrounded discounts, so a fraction hidden by the two-decimal texts
        // above would still show here.
        EXPECT_EQ(soma, D(c.deducoes));
    }
    // 4 x 25 = 100 less the deduction of 10 leaves 90, and 90 / 4 = 22.50 for the unit.
    QList<TnItemRateio> um{{D("4"), D("25"), D("100"), {}, {}}};
    RatearDeducoes(D("10"), um);
    EXPECT_EQ(um[0].ValorUnitarioDescontado.ToString(2), L("22.50"));
    // With quantity zero there is nothing to divide by, so the unit value stays at 25.00.
    QList<TnItemRateio> zero{{D("0"), D("25"), D("0"), {}, {}}};
    RatearDeducoes(D("10"), zero);
    EXPECT_EQ(zero[0].ValorUnitarioDescontado.ToString(2), L("25.00"));
}

TEST(KalvoRegrasCamposRpsTest, TextFormats)
{
    EXPECT_EQ(IntFormatFloat(D("1234.5"), 2), L("1234.50"));
    // Zero becomes a marker text instead of "0.00", while other values keep the plain two-decimal
    // format.
    EXPECT_EQ(IntFormatFloatForcarZerado(D("0")), L("{sub}"));
    EXPECT_EQ(IntFormatFloatForcarZerado(D("2")), L("2.00"));
    EXPECT_EQ(ForcarTag(L("0")), L("{exc}0{/exc}"));
    // Repeated separators go from both ends, but the one between a and b stays.
    EXPECT_EQ(TrimCaractere(L(";a;b;;"), L(";")), L("a;b"));
    EXPECT_EQ(TrimCaractere(L("  x  "), L(" ")), L("x"));
    // An empty first piece still leaves its separator in front, whereas a blank piece in the
    // middle adds none, and separators already on the pieces are not doubled.
    EXPECT_EQ(IntercalarStringsComSeparador({L(""), L("x")}, L(";")), L(";x"));
    EXPECT_EQ(IntercalarStringsComSeparador({L("a;"), L("  "), L(";b")}, L(";")), L("a;b"));
    EXPECT_EQ(IntercalarStringsComSeparador({}, L(";")), QString());
    for (auto [t, z] : {std::pair{"000", true}, {"0a", false}, {"1", false}, {"", false}})
        EXPECT_EQ(EhZeros(L(t)), z) << t;
    EXPECT_EQ(VerificarGerarValor(L("IRRF"), D("1234.5")), L("IRRF: R$ 1234.50\r\n"));
    EXPECT_EQ(VerificarGerarValor(L("IRRF"), D("0")), QString());
    EXPECT_EQ(VerificarGerarValor(L("IRRF"), D("-3")), QString());
}

// A value of a row enters the description only when it is there and positive.
TEST(KalvoRegrasCamposRpsTest, ValueOfAFieldEntersTheDescriptionOnlyWhenPositive)
{
    TnClientDataSet ds;
    ds.AddField(L("VALOR"), TnFieldType::Decimal, 0, 18, 2);
    ds.CreateDataSet();
    ds.AppendRow({QVariant()});
    ds.AppendRow({D("0").ToVariant()});
    ds.AppendRow({D("-1").ToVariant()});
    ds.AppendRow({D("1234.5").ToVariant()});
    QStringList r;
    // Rows are read in the order they were appended, so r lines up with null, zero, negative and
    // positive.
    for (ds.First(); !ds.Eof(); ds.Next())
        r << TKalvoGerarArqRPS::VerificaGeraValor(L("Retenção IRRF: R$ "), ds.FieldByName(L("VALOR")), L("\r"));
    // This text uses the Brazilian format, 1.234,50, unlike VerificarGerarValor, which writes
    // 1234.50.
    EXPECT_EQ(r, (QStringList{{}, {}, {}, L("Retenção IRRF: R$ 1.234,50\r")}));
    EXPECT_EQ(TKalvoGerarArqRPS::VerificaGeraValor(L("x"), nullptr, L("\r")), QString());
}

TEST(KalvoRegrasCamposRpsTest, TelephonesTypedAsTextSplitIntoAreaCodeAndNumber)
{
    // Non-digits are dropped, then a leading 0 or the country code 55. Ten or eleven remaining
    // digits split after the second; shorter numbers leave the area code empty, as "ramal 12"
    // does.
    struct {
        const char *texto, *ddd, *numero;
    } casos[] = {{"(11) 3333-4444", "11", "33334444"},
                 {"(11) 99999-4444", "11", "999994444"},
                 {"011 3333-4444", "11", "33334444"},
                 {"011 98765-4321", "11", "987654321"},
                 {"3333-4444", "", "33334444"},
                 {"+55 11 3333-4444", "11", "33334444"},
                 {"", "", ""},
                 {"ramal 12", "", "12"},
                 {"55 11 99999-4444", "11", "999994444"}};
    for (auto c : casos) {
        const TnTelefoneRps t = SepararTelefone(L(c.texto));
        EXPECT_EQ(t.DDD, L(c.ddd)) << c.texto;
        EXPECT_EQ(t.Numero, L(c.numero)) << c.texto;
    }
}

TEST(KalvoRegrasCamposRpsTest, FileNames)
{
    // The stamp is yyMMddHHmmss plus three digits of milliseconds. One-digit parts and the 42 ms
    // show that the padding holds: 260307 090805 042.
    const QDateTime quando(QDate(2026, 3, 7), QTime(9, 8, 5, 42));
    EXPECT_EQ(NomeArquivoTemporal(L("/tmp/lotes/"), L("Envio"), L("txt"), quando),
              L("/tmp/lotes/Envio_260307090805042.txt"));
    EXPECT_EQ(NomeArquivoTemporal(L("/tmp/lotes"), L("Envio"), L("txt"), quando),
              L("/tmp/lotes/Envio_260307090805042.txt"));
    // The flag decides whether the lot number 7 stands between the prefix and the stamp.
    EXPECT_EQ(NomeArquivoXML(L("/tmp/lotes/"), L("Envio"), L("7"), true, quando),
              L("/tmp/lotes/Envio_7_260307090805042.xml"));
    EXPECT_EQ(NomeArquivoXML(L("/tmp/lotes/"), L("Envio"), L("7"), false, quando),
              L("/tmp/lotes/Envio_260307090805042.xml"));
    EXPECT_EQ(ArrumarBarraPathArquivo(L("/a")), L("/a/"));
    EXPECT_EQ(ArrumarBarraPathArquivo(L("/a/")), L("/a/"));
}
