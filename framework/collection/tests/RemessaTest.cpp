// Nosso número and Banco do Brasil's check digit against the banks' published examples; the shared current row
// of the collection machinery.
#include "framework/collection/Remessa.h"
#include "framework/collection/CodigoBarras.h"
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

TEST(RemessaTest, BancoDoBrasilModulo11)
{
    const struct {
        const char *digitos, *dv;
    } casos[] = {
        {"00210169", "6"},                   // the bank's example of an account: 00210169-6
        {"1584", "9"},                       // and of an agency: 1584-9
        {"0000000", "0"},  {"0000006", "X"}, // remainder 10 is written X
        {"1-584", "9"},                      // masks are ignored
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(M11NossoNumeroBB(S(c.digitos)), S(c.dv));
    }
}

TEST(RemessaTest, NossoNumeroPerBankAndAgreement)
{
    const struct {
        const char *banco, *base, *seq, *esperado;
    } casos[] = {
        {"001", "1234567", "1", "12345670000000001"}, // agreement of 7: 17 digits, no check digit
        {"001", "1234567", "9999999999", "12345679999999999"},
        {"001", "123456", "12", nullptr}, // agreement of 6: 6 + 5 + digit
        {"001", "1234", "12", nullptr},   // agreement of 4: 4 + 7 + digit
        {"104", "", "5", nullptr},        // Caixa: 10 digits + digit
        // Santander's manual: 566612457800 has digit 2; remainder 1 gives 0.
        {"033", "", "566612457800", "5666124578002"},
        {"353", "", "400000192433", "4000001924330"},
        // The banks' manuals: Bradesco carteira 19 number 2 (digit 8; remainder 1 is "P"); Itaú agency 0057,
        // account 12345, carteira 110, number 12345678 (DAC 8).
        {"237", "19", "2", "000000000028"},
        {"237", "9", "2", "00000000002P"},
        {"237", "9", "1094179", "000010941795"}, // carteira 09, number 1094179: digit 5, as the bank's support gave it
        {"341", "005712345110", "12345678", "123456788"},
        {"041", "", "9194", "0000919438"}, // Banrisul's example: number 00009194, digits 38
        // Banrisul's digits 06 for number 270, as the bank gave them: remainder 1 makes the first digit 9 + 1,
        // which wraps to 0.
        {"041", "", "270", "0000027006"},
        // Sicoob's manual: cooperative 0001, client 1-9, number 21: digit 8.
        {"756", "00010000000019", "21", "0000021-8"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.base);
        const QString n = GerarNossoNumero(S(c.banco), S(c.base), S(c.seq));
        if (c.esperado) {
            EXPECT_EQ(n, S(c.esperado));
        } else if (QString::fromUtf8(c.banco) == S("104")) {
            EXPECT_EQ(n, S("0000000005") + M11NossoNumeroCEF(S("0000000005")));
        } else {
            const QString corpo = n.left(n.size() - 1);
            EXPECT_EQ(n.size(), 12);
            EXPECT_TRUE(corpo.startsWith(S(c.base)));
            EXPECT_EQ(n.right(1), M11NossoNumeroBB(corpo));
        }
    }
    // A number that does not fit, an agreement of another size, a bank without a rule: refused, never cut.
    EXPECT_THROW(GerarNossoNumero(S("001"), S("123456"), S("123456")), EnException);
    EXPECT_THROW(GerarNossoNumero(S("001"), S("12345"), S("1")), EnException);
    EXPECT_THROW(GerarNossoNumero(S("999"), S("09"), S("1")), EnException);
    EXPECT_THROW(GerarNossoNumero(S("341"), S("0057"), S("1")), EnException); // Itaú needs agency, account, carteira
    EXPECT_THROW(GerarNossoNumero(S("004"), S(""), S("12345678")), EnException);
    // Sicredi: year, "2", the number and the digit over agency, post and beneficiary code.
    const QString corpo = QDate::currentDate().toString(S("yy")) + S("200002");
    EXPECT_EQ(GerarNossoNumero(S("748"), S("07100512345"), S("2")),
              corpo + M11NossoNumeroBNB(S("07100512345") + corpo, 9));
    EXPECT_THROW(GerarNossoNumero(S("748"), S("0710"), S("2")), EnException);
    EXPECT_THROW(GerarNossoNumero(S("748"), S("07100512345"), S("100000")), EnException); // 5 digits at most
    EXPECT_TRUE(EhCodigoBeneficiario7DigitosCEF(S("1234567")));
    EXPECT_FALSE(EhCodigoBeneficiario7DigitosCEF(S("123456")));
}

// Worked by hand from the banks' rules (no published example of these numbers was at hand).
TEST(RemessaTest, NossoNumeroOfHsbcAilosAndUniprime)
{
    const QDate vencimento(2027, 1, 10);
    const struct {
        const char *nome, *banco, *base, *seq;
        bool hsbc;
        QDate data;
        const char *esperado;
    } casos[] = {
        // Registered: range + 5 digits, modulo 11 with weights 2 to 7 (remainder 3 gives 8; 0 and 1 give 0).
        {"HSBC registrada", "399", "12345", "2", true, {}, "12345000028"},
        {"HSBC resto 1", "399", "12345", "1", true, {}, "12345000010"},
        {"HSBC resto 0", "399", "12345", "6", true, {}, "12345000060"},
        {"HSBC banco com 5 dígitos", "00399", "12345", "2", true, {}, "12345000028"},
        // CNR: the first digit is the remainder itself (4), "4" with the due date, the second over
        // 244 + 1234567 + 100127 = 1334938 (remainder 7); a remainder of 10 is 0; "5" without a due date.
        {"HSBC CNR", "399", "1234567", "2", false, vencimento, "0000000000002447"},
        {"HSBC CNR resto 10", "399", "1234567", "5", false, vencimento, "0000000000005049"},
        {"HSBC CNR sem vencimento", "399", "1234567", "2", false, {}, "0000000000002450"},
        {"AILOS", "085", "12345678", "2", false, {}, "12345678000000002"},
        {"AILOS conta curta", "085", "1234-5", "2", false, {}, "00012345000000002"},
        {"Uniprime", "084", "", "2", false, {}, "00000000002"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(GerarNossoNumero(S(c.banco), S(c.base), S(c.seq), c.hsbc, 0, c.data), S(c.esperado));
    }
    EXPECT_THROW(GerarNossoNumero(S("399"), S(""), S("2"), true), EnException);           // no range
    EXPECT_THROW(GerarNossoNumero(S("399"), S("12345"), S("123456"), true), EnException); // 5 digits only
    EXPECT_THROW(GerarNossoNumero(S("085"), S(""), S("2")), EnException);                 // no account
    EXPECT_THROW(GerarNossoNumero(S("085"), S("123456789"), S("2")), EnException);        // account of 9
}
