// Check digits, due factor, bar code and digitable line against the collection standard's rules and
// published examples.
#include "framework/collection/CodigoBarras.h"
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace Ncobranca;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(CodigoBarrasTest, CheckDigitsAtTheirEdges)
{
    struct Caso {
        const char *digitos;
        const char *m10, *m11Barra, *m11Resto, *m11Cef;
    };
    // "6": remainder 1, so 11 - 1 = 10: the bar code takes 1, Caixa takes 0. "5": remainder 10, 11 - 10 = 1.
    // "0": remainder 0, 11: 1 for the bar code, 0 for Caixa. "19": 1*3 + 9*2 = 21, remainder 10.
    const Caso casos[] = {
        {"0", "0", "1", "0", "0"},    {"1", "8", "9", "2", "9"},
        {"5", "9", "1", "10", "1"},   {"6", "7", "1", "1", "0"},
        {"19", "0", "1", "10", "1"},  {"0019373700000001000500940144816060680935031", "1", "3", "8", "3"},
        {"1-9", "0", "1", "10", "1"}, // separators are not digits
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(M10LinhaDigitavel(S(c.digitos)), S(c.m10)) << c.digitos;
        EXPECT_EQ(M11CodigoBarra(S(c.digitos)), S(c.m11Barra)) << c.digitos;
        EXPECT_EQ(M11CodigoBarra(S(c.digitos), true), S(c.m11Resto)) << c.digitos;
        EXPECT_EQ(M11NossoNumeroCEF(S(c.digitos)), S(c.m11Cef)) << c.digitos;
    }
    // Weights restart after the largest one: base 7 (2..7) differs from base 9 from the seventh digit on.
    EXPECT_EQ(RestoModulo11(S("1000000"), 7), 2);
    EXPECT_EQ(RestoModulo11(S("1000000"), 9), 8);
}

TEST(CodigoBarrasTest, DueFactorRestartsAt1000AfterFebruary2025)
{
    struct Caso {
        QDate data;
        const char *fator;
    };
    const Caso casos[] = {
        {QDate(1997, 10, 7), "0000"}, {QDate(2000, 7, 3), "1000"},  {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"}, {QDate(2025, 2, 23), "1001"}, {QDate(2052, 7, 9), "1999"},
        {QDate(2052, 7, 10), "2000"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CalcularFatorVencimento(c.data), S(c.fator)) << c.data.toString().toStdString();
    EXPECT_THROW(CalcularFatorVencimento(QDate()), EnException);
    EXPECT_THROW(CalcularFatorVencimento(QDate(1997, 10, 6)), EnException);
}

TEST(CodigoBarrasTest, ValueInCentsFitsTenDigitsOrIsRefused)
{
    EXPECT_EQ(ValorCodigoBarra(Decimal::Parse(u"0.29")), S("0000000029"));
    EXPECT_EQ(ValorCodigoBarra(Decimal::Parse(u"2468.10")), S("0000246810"));
    EXPECT_EQ(ValorCodigoBarra(Decimal::Parse(u"99999999.99")), S("9999999999"));
    EXPECT_EQ(ValorCodigoBarra(Decimal::Parse(u"10.005")), S("0000001001")); // half away from zero
    EXPECT_THROW(ValorCodigoBarra(Decimal::Parse(u"100000000.00")), EnException);
    EXPECT_THROW(ValorCodigoBarra(Decimal::Parse(u"-1.00")), EnException);
}

TEST(CodigoBarrasTest, BarCodeAndDigitableLineOfAPublishedExample)
{
    // Bank 001, factor 3737, R$ 1,00, free field of a 7-digit agreement.
    const QString codigo = MontarCodigoBarra(S("001"), S("3737"), S("0000000100"), S("0500940144816060680935031"));
    EXPECT_EQ(codigo, S("00193373700000001000500940144816060680935031"));
    EXPECT_EQ(LinhaDigitavel(codigo), S("00190.50095 40144.816069 06809.350314 3 37370000000100"));
    EXPECT_TRUE(CodigoBarraValido(codigo));
    EXPECT_TRUE(LinhaDigitavelValida(LinhaDigitavel(codigo)));

    // One digit changed anywhere is caught by the bar code's digit or by a field's digit.
    for (int i : {0, 4, 10, 20, 30, 43}) {
        QString errado = codigo;
        errado[i] = QChar(u'0' + (errado.at(i).digitValue() + 1) % 10);
        EXPECT_FALSE(CodigoBarraValido(errado)) << i;
    }
    QString linha = LinhaDigitavel(codigo);
    linha[2] = u'9';
    EXPECT_FALSE(LinhaDigitavelValida(linha));
}

TEST(CodigoBarrasTest, PiecesOfTheWrongWidthAreRefused)
{
    EXPECT_THROW(MontarCodigoBarra(S("1"), S("3737"), S("0000000100"), S("0500940144816060680935031")), EnException);
    EXPECT_THROW(MontarCodigoBarra(S("001"), S("3737"), S("00000001000"), S("0500940144816060680935031")), EnException);
    EXPECT_THROW(MontarCodigoBarra(S("001"), S("3737"), S("0000000100"), S("050094014481606068093503")), EnException);
    EXPECT_THROW(MontarCodigoBarra(S("001"), S("37a7"), S("0000000100"), S("0500940144816060680935031")), EnException);
    EXPECT_THROW(LinhaDigitavel(S("0019337370000000100050094014481606068093503")), EnException);
}

TEST(CodigoBarrasTest, BankCodeWithTheDigitBoletosPrint)
{
    for (const auto &[banco, texto] :
         {std::pair{1, "001-9"}, std::pair{237, "237-2"}, std::pair{341, "341-7"}, std::pair{104, "104-0"},
          std::pair{748, "748-X"}, std::pair{756, "756-0"}, std::pair{33, "033-7"}, std::pair{41, "041-8"},
          std::pair{399, "399-9"}, std::pair{409, "409-0"}, std::pair{422, "422-7"}, std::pair{136, "136-8"}})
        EXPECT_EQ(CodigoBancoComDigito(banco), S(texto)) << banco;
}
