// The boleto of each bank: free field, bar code and digitable line of one title, against codes worked out
// apart from this code from the banks' layouts; and the titles that cannot have a boleto.
#include "framework/collection/Boleto.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/collection/Remessa.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace Ncobranca;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Due 10/01/2027 (factor 1687 after the 2025 restart), 250.00, the title's number 2.
TnTituloBoleto Titulo(int carteira)
{
    TnTituloBoleto t;
    t.Vencimento = QDate(2027, 1, 10);
    t.Valor = Decimal::Parse(u"250.00");
    t.Emissao = QDate(2026, 12, 1);
    t.Sequencia = 2;
    t.Carteira = carteira;
    t.Modalidade = 1;
    t.Hoje = QDate(2026, 12, 27);
    return t;
}

TEST(BoletoTest, EachBanksFreeFieldBarCodeAndDigitableLine)
{
    const struct {
        const char *nome;
        TnContaBoleto conta;
        int carteira;
        const char *codigo, *linha, *nosso;
    } casos[] = {
        {"BB convênio 7",
         {.Banco = 1, .Agencia = S("1234"), .Conta = S("56789"), .Convenio = S("1234567")},
         17,
         "00191168700000250000000001234567000000000217",
         "00190.00009 01234.567004 00000.002170 1 16870000025000",
         "12345670000000002"},
        {"BB convênio 6",
         {.Banco = 1, .Agencia = S("1234"), .Conta = S("56789"), .Convenio = S("123456"), .Cedente = S("56789")},
         17,
         "00197168700000250001234560000212340005678917",
         "00191.23454 60000.212344 00056.789175 7 16870000025000",
         "12345600002"},
        {"Bradesco",
         {.Banco = 237, .Agencia = S("1234"), .Conta = S("7654321"), .DigitoConta = S("3")},
         9,
         "23791168700000250001234090000000000276543210",
         "23791.23405 90000.000001 02765.432105 1 16870000025000",
         "09/00000000002-P"},
        {"Caixa SIGCB",
         {.Banco = 104, .Agencia = S("4321"), .Convenio = S("654321"), .Cedente = S("654321")},
         14,
         "10496168700000250006543219000200040000000029",
         "10496.54328 19000.200048 00000.000299 6 16870000025000",
         nullptr},
        {"Santander",
         {.Banco = 33, .Agencia = S("1234"), .Cedente = S("1234567")},
         101,
         "03392168700000250009123456700000000000270101",
         "03399.12347 56700.000005 00002.701019 2 16870000025000",
         "0000000000027"},
        {"Sicredi",
         {.Banco = 748, .Agencia = S("0710"), .Cedente = S("12345"), .Posto = S("05")},
         1,
         "74896168700000250003126200002607100512345100",
         "74893.12624 00002.607109 05123.451006 6 16870000025000",
         "26/200002-6"},
        {"Mercantil",
         {.Banco = 389, .Agencia = S("1234"), .Cedente = S("12345678-9")},
         1,
         "38995168700000250001234000000000211234567892",
         "38991.23404 00000.000216 12345.678929 5 16870000025000",
         "0000000002-1"},
        {"Nordeste",
         {.Banco = 4, .Agencia = S("22"), .Conta = S("1234567"), .DigitoConta = S("8")},
         21,
         "00491168700000250000022123456780000002721000",
         "00490.02215 23456.780008 00027.210004 1 16870000025000",
         "0000002-7"},
        {"Real",
         {.Banco = 356, .Agencia = S("1234"), .Conta = S("56789")},
         1,
         "35691168700000250001234005678950000000000002",
         "35691.23403 05678.950006 00000.000026 1 16870000025000",
         "0000000000002"},
        {"Banrisul",
         {.Banco = 41, .Agencia = S("1234"), .Cedente = S("1234567")},
         1,
         "04191168700000250002112341234567000000024074",
         "04192.11230 41234.567000 00000.240747 1 16870000025000",
         "00000002-64"},
        {"Unicred",
         {.Banco = 136, .Agencia = S("1234"), .Conta = S("1234567"), .DigitoConta = S("1")},
         1,
         "13695168700000250001234001234567100000000027",
         "13691.23409 01234.567103 00000.000273 5 16870000025000",
         "0000000002-7"},
        {"Sicoob",
         {.Banco = 756, .Agencia = S("4321"), .Cedente = S("123456-7")},
         1,
         "75697168700000250001432101123456700000027001",
         "75691.43212 01123.456707 00000.270017 7 16870000025000",
         "0000002-7"},
        // Worked by hand from each bank's layout.
        {"AILOS",
         {.Banco = 85, .Agencia = S("101"), .Conta = S("1234567"), .DigitoConta = S("8"), .Convenio = S("123456")},
         1,
         "08591168700000250001234561234567800000000201",
         "08591.23457 61234.567800 00000.002014 1 16870000025000",
         "12345678000000002"},
        {"HSBC registrada",
         {.Banco = 399, .Agencia = S("1234"), .Conta = S("1234567"), .Convenio = S("12345")},
         0,
         "39993168700000250001234500002812341234567001",
         "39991.23452 00002.812345 12345.670017 3 16870000025000",
         "12345000028"},
        {"Uniprime",
         {.Banco = 84, .Agencia = S("1234"), .Conta = S("7654321"), .DigitoConta = S("3")},
         9,
         "08499168700000250001234090000000000276543210",
         "08491.23401 90000.000001 02765.432105 9 16870000025000",
         "00000000002 - P"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const TnBoleto b = MontarBoleto(c.conta, Titulo(c.carteira));
        EXPECT_EQ(b.CodigoBarra, S(c.codigo));
        EXPECT_EQ(b.LinhaDigitavel, S(c.linha));
        EXPECT_EQ(b.CampoLivre, b.CodigoBarra.mid(19));
        if (c.nosso) {
            EXPECT_EQ(b.NossoNumero, S(c.nosso));
        }
        EXPECT_TRUE(CodigoBarraValido(b.CodigoBarra));
        EXPECT_TRUE(LinhaDigitavelValida(b.LinhaDigitavel));
    }
}

TEST(BoletoTest, BescUnibancoSafraAndUnicredBradescoFreeFields)
{
    // Free fields laid out by hand from each bank's pieces; the codes around them must pass the FEBRABAN checks.
    const QString base = S("00000002") + S("1234567") + S("123") + S("00") + S("027");
    const struct {
        const char *nome;
        TnContaBoleto conta;
        int tipo;
        QString livre;
        const char *nosso;
    } casos[] = {
        {"BESC registrada",
         {.Banco = 27, .Agencia = S("123"), .Conta = S("123456"), .DigitoConta = S("7")},
         1,
         base + M11NossoNumeroBANRISUL(base),
         "00000002"},
        {"Unibanco registrada",
         {.Banco = 409, .Agencia = S("1234"), .DigitoAgencia = S("5")},
         1,
         S("04") + S("270110") + S("1234") + S("5") + S("00000000027") + S("8"),
         "1/0000000002-7/8"},
        {"Unibanco sem registro",
         {.Banco = 409, .Agencia = S("1234"), .Cedente = S("1234567")},
         2,
         S("5") + S("1234567") + S("00") + S("000000000000027"),
         "00000000000002-7"},
        {"Safra",
         {.Banco = 422, .Agencia = S("0234"), .DigitoAgencia = S("5"), .Conta = S("1234567"), .DigitoConta = S("9")},
         1,
         S("7") + S("234") + S("05") + S("01234567") + S("9") + S("000000002") + S("2"),
         "000000002"},
        {"Unicred Bradesco",
         {.Banco = 91, .Agencia = S("1234"), .Conta = S("123456"), .DigitoConta = S("1")},
         1,
         S("1234") + S("0001234561") + S("26") + S("000000027"),
         "000000027"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TnTituloBoleto t = Titulo(1);
        t.TipoCobranca = c.tipo;
        const TnBoleto b = MontarBoleto(c.conta, t);
        EXPECT_EQ(b.CampoLivre, c.livre);
        EXPECT_EQ(b.CodigoBarra.mid(19), c.livre);
        EXPECT_EQ(b.CodigoBarra.size(), 44);
        EXPECT_TRUE(CodigoBarraValido(b.CodigoBarra)) << b.CodigoBarra.toStdString();
        EXPECT_TRUE(LinhaDigitavelValida(b.LinhaDigitavel)) << b.LinhaDigitavel.toStdString();
        EXPECT_EQ(b.NossoNumero, S(c.nosso));
    }
    // BESC's direct collection: agreement, number around the carteira and the bank; its printed digits.
    TnTituloBoleto t = Titulo(1);
    t.TipoCobranca = 336;
    const TnBoleto b = MontarBoleto({.Banco = 27, .Agencia = S("123"), .Convenio = S("4321")}, t);
    const QString x = S("04321") + S("000") + S("01") + S("0000000002") + S("027");
    EXPECT_EQ(b.CampoLivre, x + M11NossoNumeroBANRISUL(x));
    EXPECT_TRUE(CodigoBarraValido(b.CodigoBarra));
    EXPECT_TRUE(b.NossoNumero.startsWith(S("00000.0000.0002-"))) << b.NossoNumero.toStdString();
    EXPECT_TRUE(b.ConvenioBescTRX.startsWith(S("04321-"))) << b.ConvenioBescTRX.toStdString();
    // A collection type these banks do not have, or a four-digit agency where BESC and Safra keep three, is refused.
    t.TipoCobranca = 5;
    EXPECT_THROW(MontarBoleto({.Banco = 409, .Agencia = S("1234")}, t), EnException);
    t.TipoCobranca = 1;
    EXPECT_THROW(MontarBoleto({.Banco = 422, .Agencia = S("1234"), .Conta = S("1")}, t), EnException);
}

TEST(BoletoTest, ItauNumberDigitCoversAgencyAccountAndCarteira)
{
    // Agency 0057, account 12345, carteira 109, number 12345678: the DAC covers all four (with carteira 110,
    // the bank's own example, it is 8: see RemessaTest).
    TnTituloBoleto t = Titulo(109);
    t.Sequencia = 12345678;
    const TnBoleto b = MontarBoleto({.Banco = 341, .Agencia = S("0057"), .Conta = S("12345")}, t);
    EXPECT_EQ(b.NossoNumero, S("109/12345678-0"));
    EXPECT_EQ(b.CodigoBarra, S("34198168700000250001091234567800057123457000"));
    EXPECT_EQ(b.LinhaDigitavel, S("34191.09123 34567.800056 71234.570001 8 16870000025000"));
}

TEST(BoletoTest, SicrediAsTheBankPrintsIt)
{
    // A boleto the bank itself issued: cooperative 0718, post 62, beneficiary 01309, number 22/200008-8 of 2022,
    // due 05/04/2022 (factor 8946), 1,000.00.
    TnTituloBoleto t;
    t.Vencimento = QDate(2022, 4, 5);
    t.Valor = Decimal::Parse(u"1000.00");
    t.Sequencia = 8;
    t.TipoCobranca = 2;
    t.Hoje = QDate(2022, 3, 20);
    const TnBoleto b = MontarBoleto({.Banco = 748, .Agencia = S("0718"), .Cedente = S("01309"), .Posto = S("62")}, t);
    EXPECT_EQ(b.LinhaDigitavel, S("74891.12222 00008.807182 62013.091004 1 89460000100000"));
    EXPECT_EQ(b.NossoNumero, S("22/200008-8"));
}

TEST(BoletoTest, SantanderAsTheBankPrintsIt)
{
    // A boleto as the bank printed it: beneficiary 4090365, carteira 104, number 18316 (digit 4), due 05/03/2022
    // (factor 8915), 930.00.
    TnTituloBoleto t;
    t.Vencimento = QDate(2022, 3, 5);
    t.Valor = Decimal::Parse(u"930.00");
    t.Sequencia = 18316;
    t.Carteira = 104;
    const TnBoleto b = MontarBoleto({.Banco = 33, .Agencia = S("1"), .Cedente = S("4090365")}, t);
    EXPECT_EQ(b.LinhaDigitavel, S("03399.40900 36500.000009 18316.401043 1 89150000093000"));
    EXPECT_EQ(b.NossoNumero, S("0000000183164"));
}

TEST(BoletoTest, HsbcUnregisteredCarriesTheDueDateAndOtherTypesAreRefused)
{
    const TnContaBoleto hsbc{.Banco = 399, .Agencia = S("1234"), .Conta = S("1234567"), .Cedente = S("1234567")};
    TnTituloBoleto t = Titulo(0);
    t.TipoCobranca = 2;
    const TnBoleto b = MontarBoleto(hsbc, t);
    // Beneficiary code, the number in 13 digits, day 010 of 2027 and its last digit 7, product "2".
    EXPECT_EQ(b.CampoLivre, S("1234567") + S("0000000000002") + S("010") + S("7") + S("2"));
    EXPECT_EQ(b.CodigoBarra, S("39999168700000250001234567000000000000201072"));
    EXPECT_EQ(b.LinhaDigitavel, S("39991.23452 67000.000009 00002.010726 9 16870000025000"));
    EXPECT_EQ(b.NossoNumero, S("0000000000002447"));
    t.TipoCobranca = 336;
    EXPECT_THROW(MontarBoleto(hsbc, t), EnException);
}

TEST(BoletoTest, CaixaCarteiraTextsAndBeneficiaryCode)
{
    EXPECT_EQ(NormalizarCedenteCEF(S("654321")), S("654321-") + M11NossoNumeroCEF(S("654321")));
    EXPECT_EQ(NormalizarCedenteCEF(S("870.00000123.4")), S("870.00000123.4"));
    const TnContaBoleto sigcb{.Banco = 104, .Agencia = S("4321"), .Convenio = S("654321"), .Cedente = S("654321")};
    EXPECT_EQ(MontarBoleto(sigcb, Titulo(14)).Carteira, S("SR"));
    EXPECT_TRUE(MontarBoleto(sigcb, Titulo(14)).NossoNumero.startsWith(S("24")));
    EXPECT_EQ(MontarBoleto(sigcb, Titulo(11)).Carteira, S("RG"));
    EXPECT_TRUE(MontarBoleto(sigcb, Titulo(11)).NossoNumero.startsWith(S("14")));
    const TnContaBoleto sicob{
        .Banco = 104, .Agencia = S("555"), .Convenio = S("870000001234"), .Cedente = S("870.00000123.4")};
    const TnBoleto b = MontarBoleto(sicob, Titulo(12));
    EXPECT_EQ(b.Carteira, S("CR"));
    EXPECT_EQ(b.CampoLivre.mid(10), S("0555") + S("870") + S("00000123"));
    EXPECT_TRUE(CodigoBarraValido(b.CodigoBarra));
}

TEST(BoletoTest, TitlesThatCannotHaveABoletoAreRefusedWithTheReason)
{
    const TnContaBoleto bradesco{.Banco = 237, .Agencia = S("1234"), .Conta = S("7654321")};
    TnTituloBoleto semVencimento = Titulo(9);
    semVencimento.Vencimento = QDate();
    TnTituloBoleto semValor = Titulo(9);
    semValor.Valor = Decimal();
    TnTituloBoleto valorGrande = Titulo(9);
    valorGrande.Valor = Decimal::Parse(u"100000000.00");
    TnTituloBoleto antesDaBase = Titulo(9);
    antesDaBase.Vencimento = QDate(1997, 10, 6);
    TnTituloBoleto numeroLongo = Titulo(9);
    numeroLongo.Sequencia = 123456789012LL; // Bradesco has 11 digits
    TnTituloBoleto hsbcLongo = Titulo(0);
    hsbcLongo.Sequencia = 123456;
    const struct {
        const char *nome;
        TnContaBoleto conta;
        TnTituloBoleto titulo;
        const char *texto;
    } casos[] = {
        {"sem vencimento", bradesco, semVencimento, "vencimento"},
        {"sem valor", bradesco, semValor, "valor"},
        {"valor acima de 10 dígitos", bradesco, valorGrande, "99.999.999,99"},
        {"vencimento antes de 1997", bradesco, antesDaBase, "07/10/1997"},
        {"nosso número longo", bradesco, numeroLongo, "123456789012"},
        {"banco sem regra", {.Banco = 999, .Agencia = S("1")}, Titulo(9), "999"},
        {"conta longa", {.Banco = 237, .Agencia = S("1234"), .Conta = S("123456789")}, Titulo(9), "conta"},
        {"HSBC: 5 dígitos após a faixa",
         {.Banco = 399, .Agencia = S("1234"), .Conta = S("1234567"), .Convenio = S("12345")},
         hsbcLongo,
         "123456"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            MontarBoleto(c.conta, c.titulo);
            ADD_FAILURE() << "built a boleto";
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.texto))) << e.Message().toStdString();
        }
    }
}

} // namespace

namespace
{
// Reads Interleaved 2 of 5 widths back into digits, as a scanner does: start, pairs of digits, stop.
QString LerInterleaved2de5(const QList<int> &barras)
{
    if (barras.size() < 7 || barras.mid(0, 4) != QList<int>{1, 1, 1, 1} ||
        barras.mid(barras.size() - 3) != QList<int>{3, 1, 1})
        return QString();
    static const char *const padroes[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                          "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto digito = [&](const QString &p) {
        for (int d = 0; d < 10; ++d)
            if (p == QString::fromLatin1(padroes[d]))
                return QString::number(d);
        return S("?");
    };
    QString r;
    for (qsizetype i = 4; i + 10 <= barras.size() - 3; i += 10) {
        QString b, e;
        for (int k = 0; k < 5; ++k) {
            b += barras.at(i + 2 * k) == 3 ? u'w' : u'n';
            e += barras.at(i + 2 * k + 1) == 3 ? u'w' : u'n';
        }
        r += digito(b) + digito(e);
    }
    return r;
}

TEST(BoletoTest, BarCodeDrawnAsInterleaved2of5ReadsBack)
{
    const QString codigo = S("23791168700000250001234090000000000276543210");
    const QList<int> barras = BarrasInterleaved2de5(codigo);
    EXPECT_EQ(barras.size(), 4 + 22 * 10 + 3);
    EXPECT_EQ(LerInterleaved2de5(barras), codigo);
    EXPECT_THROW(BarrasInterleaved2de5(S("123")), EnException);
    EXPECT_THROW(BarrasInterleaved2de5(S("12a4")), EnException);
}
} // namespace
