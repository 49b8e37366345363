// The field writers of the RPS text files: padding, cutting and the values a field cannot hold, which are reported
// and never shift the record.
#include "billing/nfse/cities_own/KalvoLinhaTextoRps.h"
#include "framework/core/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// One row of the table: `escrever` writes a single field, `esperado` is the whole record it must
// give without the CR LF, and `problema` says whether the writer must report something.
struct TnCasoCampo {
    const char *nome;
    std::function<void(TnLinhaTextoRps &)> escrever;
    const char *esperado;
    bool problema;
};

TEST(KalvoLinhaTextoRps, EachWriterPadsAndCutsAsItsFieldRuleSays)
{
    // A refused number leaves its field as zeros, so the width still holds: 123456 in 5 positions
    // gives 00000 and a report. Text is cut first and trimmed after: "  ABCDEF" cut to 4 is "
    // AB", trimmed "AB", padded "AB  ". Values drop the decimal mark: 9.875 with 2 decimals rounds
    // to 9.88 and fills 6 positions as 000988.
    const TnCasoCampo casos[] = {
        {"numeric empty is zeros", [](TnLinhaTextoRps &l) { l.Numerico(S("  "), 5); }, "00000", false},
        {"numeric trimmed", [](TnLinhaTextoRps &l) { l.Numerico(S(" 12 "), 5); }, "00012", false},
        {"numeric too wide is refused", [](TnLinhaTextoRps &l) { l.Numerico(S("123456"), 5); }, "00000", true},
        {"text cut before it is trimmed", [](TnLinhaTextoRps &l) { l.Texto(S("  ABCDEF"), 4); }, "AB  ", false},
        {"text line breaks are blanks", [](TnLinhaTextoRps &l) { l.Texto(S("a\r\nb"), 5); }, "a  b ", false},
        {"text right-aligned", [](TnLinhaTextoRps &l) { l.TextoADireita(S("123"), 5); }, "  123", false},
        {"value without mark", [](TnLinhaTextoRps &l) { l.Valor(15, 2, Decimal::Parse(u"1234.5")); }, "000000000123450",
         false},
        {"rate of 2 percent", [](TnLinhaTextoRps &l) { l.Valor(5, 2, Decimal(2)); }, "00200", false},
        {"value zero", [](TnLinhaTextoRps &l) { l.Valor(15, 2, Decimal()); }, "000000000000000", false},
        {"value rounded", [](TnLinhaTextoRps &l) { l.Valor(6, 2, Decimal::Parse(u"9.875")); }, "000988", false},
        {"negative value is refused", [](TnLinhaTextoRps &l) { l.Valor(5, 2, Decimal(-1)); }, "00000", true},
        {"value too wide is refused", [](TnLinhaTextoRps &l) { l.Valor(4, 2, Decimal(100)); }, "0000", true},
        {"decimal with comma", [](TnLinhaTextoRps &l) { l.ValorDecimal(S(","), 16, Decimal::Parse(u"1234.5"), 2); },
         "0000000001234,50", false},
        {"decimal with point", [](TnLinhaTextoRps &l) { l.ValorDecimal(S("."), 10, Decimal::Parse(u"1234.5"), 2); },
         "0001234.50", false},
        {"date", [](TnLinhaTextoRps &l) { l.Data(S("yyyyMMdd"), QDate(2024, 3, 5)); }, "20240305", false},
        {"no date is zeros", [](TnLinhaTextoRps &l) { l.Data(S("ddMMyyyy"), QDate()); }, "00000000", false},
        {"a character Windows-1252 has no byte for", [](TnLinhaTextoRps &l) { l.Texto(S("Caf☕"), 4); }, "Caf?", true},
        {"accents of Windows-1252 stay", [](TnLinhaTextoRps &l) { l.Texto(S("Sé"), 3); }, "Sé ", false},
    };
    for (const TnCasoCampo &c : casos) {
        QStringList problemas;
        TnLinhaTextoRps l([&](const QString &p) { problemas << p; });
        // The declared width comes from the expected text, counted in characters and not UTF-8
        // bytes: "Sé " counts 3.
        const int largura = int(S(c.esperado).size());
        l.Iniciar(largura, S("registro"));
        c.escrever(l);
        EXPECT_EQ(l.Concluir(), S(c.esperado) + S("\r\n")) << c.nome;
        // This fails both ways: on a missing report and on a report from a case that should be
        // silent.
        EXPECT_EQ(!problemas.isEmpty(), c.problema) << c.nome;
    }
}

TEST(KalvoLinhaTextoRps, ARecordOfAnotherWidthThanDeclaredIsRefused)
{
    TnLinhaTextoRps l([](const QString &) {});
    l.Iniciar(5, S("registro 2"));
    l.Numerico(S("1"), 3);
    // Only 3 of the 5 declared positions were written, which shows when the record is concluded.
    EXPECT_THROW(l.Concluir(), EnException);
    l.Iniciar(5, S("registro 2"));
    l.Numerico(S("1"), 3);
    // Here 3 + 3 positions pass the declared 5, so the writer itself throws, before Concluir.
    EXPECT_THROW(l.Texto(S("abc"), 3, "Campo"), EnException);
    // An open last field follows the fixed positions.
    l.Iniciar(2, S("registro 2"));
    l.Numerico(S("7"), 2);
    // Width 0 marks the open field: its text is trimmed, not padded, and does not count against
    // the 2 declared positions.
    l.Texto(S(" descrição livre "), 0);
    EXPECT_EQ(l.Concluir(), S("07descrição livre\r\n"));
}
} // namespace
