// The RPS text layouts of systems 10, 14, 20, 28, 46, 83 and 85 through "Gerar RPS NFSe": each file's name, line
// widths and fields at their positions, and the rules of its own each layout has.
#include "billing/nfse/cities_own/tests/DbNfseTextoApoio.h"
#include "framework/core/Nutil.h"

#include <QDir>
#include <QFile>

using namespace KalvoNfseTextoTeste;

namespace
{
// Fixture for the layout tests. They share one pattern: choose the system, adjust the data, call
// Gerar, read the file back as lines and compare fields through Conferir, whose entries give the
// line counted from 0, the column counted from 1 and the expected text.
class DbKalvoNfseTextoLayoutsTest : public DbNfseTextoBase
{
  protected:
    void TearDown() override
    {
        // An invalid date releases the fixed clock. It is done after each test, whether or not it
        // fixed the time, so that a failed test cannot leave its clock to the next one.
        Nutil::FixarAgoraParaTestes(QDateTime());
        DbNfseTextoBase::TearDown();
    }
    // Widths are counted in characters of the decoded text, not in bytes, so an accented letter
    // such as the ã of Pão counts as one.
    static QList<int> Larguras(const QStringList &l)
    {
        QList<int> r;
        for (const QString &x : l)
            r << int(x.size());
        return r;
    }
};
} // namespace

TEST_F(DbKalvoNfseTextoLayoutsTest, PE0132_HeaderDetailsAndTrailerWithTheSubstitutedRps)
{
    Sistema(14);
    // Only invoice 2 replaces another RPS. Its detail is expected to carry the replaced X 77 at
    // column 4, where invoice 1 has its own number, and its own A 2 at column 905, which is blanks
    // and zeros for invoice 1.
    Exec("update SERVICONOTACOMPLEM set RPSSUBSTITUIDO = '1', NUMERORPSSUBSTITUIDO = 77, SERIERPSSUBSTITUIDO = 'X' "
         "where NUMERONS = 2");
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    EXPECT_EQ(Larguras(l), (QList<int>{51, 4954, 4954, 70})) << msgs.toStdString();
    EXPECT_EQ(NumeroLote(), 7);
    // Neighbouring entries check that fields touch: the header's first 35 characters are followed
    // by the two dates at 36, which ends it at its width of 51. Amounts are in cents, so 4500 is
    // 45.00. Column 33 tells the taker's document, 2 for a CNPJ and 1 for a CPF filled with zeros
    // to 14 digits. The trailer counts 2 RPS and sums 1500.00 and 800.00 to 230000.
    Conferir(l, {{0, 1, "10003111222333000181000000000123456"},
                 {0, 36, "2024030420240305"},
                 {1, 1, "200A    000000000000001202403041212345678000195"},
                 {1, 193, "TRAdo Comércio "},
                 {1, 534, "fiscal@padaria.com.br "},
                 {1, 614, "01Altinópolis "},
                 {1, 666, "SP000017010000000000000692060100250000000000150000"},
                 {1, 761, "000000000004500"},
                 {1, 821, "000000000000975"},
                 {1, 851, "0000000000000001202403"},
                 {1, 905, "     000000000000000"},
                 {1, 955, "10 - Honorários  - R$ 1.000,00|10 - Honorários  - R$ 500,00|Retenção PIS: R$ 9,75|"},
                 {2, 4, "X    000000000000077"},
                 {2, 33, "1000111444777350"},
                 {2, 905, "A    000000000000002"},
                 {3, 1, "9000000002000000000230000000000000000000"}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, SP0529_RecordsTwoThreeAndFourPerRpsAndTheirCount)
{
    Sistema(20);
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    // The widths spell the sequence of records: header, then for RPS 1 one record 2, two records 3
    // for its two items and one record 4, then the same for RPS 2 with a single item, then the
    // trailer.
    EXPECT_EQ(Larguras(l), (QList<int>{28, 443, 303, 303, 327, 443, 303, 327, 8})) << msgs.toStdString();
    // The trailer's 7 counts the records between header and trailer, four of RPS 1 and three of
    // RPS 2. Column 22 is 1 for the first taker and 2 for the second, and the rate at column 43
    // goes with it: 0000 against 0250. Item amounts have four implied decimals, so 1000.00 is
    // 10000000 at column 289, while the totals of record 2 have two.
    Conferir(l, {{0, 1, "1001001234562024030420240305"},
                 // A taker of the office's city pays no ISS rate here.
                 {1, 1, "21           202403041000000000150000"},
                 {1, 38, "17.010000000000000003750"},
                 {1, 77, "000000000000975000000000004500"},
                 {1, 137, "1234567800019520240304Ref. março "},
                 {1, 414, "000000000000000001            "},
                 {2, 1, "31           000000000010000UM   Honorários "},
                 {2, 289, "000000010000000"},
                 {3, 14, "000000000020000"},
                 {4, 1, "4123456780001951           Padaria Pão & Cia "},
                 {4, 220, "01002020fiscal@padaria.com.br "},
                 {5, 22, "2"},
                 {5, 43, "0250"},
                 {8, 1, "90000007"}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, Smarapd_DetailItemsAndPaymentPerRps)
{
    Sistema(83);
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    // Each RPS gives a record of 1800, one of 1100 per item and a payment of 33, so the two items
    // of invoice 1 explain the second 1100.
    EXPECT_EQ(Larguras(l), (QList<int>{150, 1800, 1100, 1100, 33, 1800, 1100, 33, 47})) << msgs.toStdString();
    // Dates are written day first here, 04032024, unlike in the layouts above. The ISS of 3750
    // beside the rate 00250 is 2.5 percent of 1500.00. At column 957 a CNPJ taker gives J and a
    // zero, a CPF taker F and the number. The trailer holds 2 RPS, 2300.00 and an ISS of 37.50.
    Conferir(l, {{0, 1, "02112223330001810012345610 "},
                 {1, 1, "100000001000000001040320240017015111712345678000195Padaria Pão & Cia "},
                 {1, 152, "01002020TRAVESSA do Comércio "},
                 {1, 552, "SS00000000150000000000000000000000000000375000250"},
                 {1, 685, "00000001S"},
                 {1, 957, "J0 "},
                 {1, 1762, "032024"},
                 {2, 1, "2000000010000000100000000010000UN0000001000000000000"},
                 {3, 10, "00000002"},
                 {4, 1, "300000001010403202400000000150000"},
                 {5, 957, "F11144477735 "},
                 {8, 1, "90002000000002300000000000000000000000000003750"}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, MG0501_RecordsOf399WithTheirRunningNumber)
{
    Sistema(85);
    const QString msgs = Gerar();
    // The file name is the office's CNPJ followed directly by the lot number, 7.
    const QStringList l = Linhas(S("envio_112223330001817.txt"));
    ASSERT_EQ(l.size(), 10) << msgs.toStdString();
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 399) << i;
        // The running number fills the last 8 of the 399 columns and counts header and trailer as
        // well: 00000001 on the first line, 00000010 on the last.
        EXPECT_EQ(l[i].right(8), S("%1").arg(i + 1, 8, 10, QChar(u'0'))) << i;
    }
    Conferir(l, {{0, 1, "1107123456 "},
                 {0, 31, "1112223330001810202403042024030500002 "},
                 {1, 1, "20000000000000000000120240304000000RT        3143401000000000150000000000000000000"},
                 {1, 83, "000000000000975000000000004500"},
                 {1, 173, "M00000000000000000000000000000000000 "},
                 {2, 1, "300000000000000000001212345678000195Padaria Pão & Cia "},
                 {3, 1, "400000000000000000001Ref. março "},
                 {4, 22,
                  "17011701                0000000001000000000000000000000250                    00000100Honorários "},
                 {5, 100, "00000200"},
                 {9, 1, "6 "}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, MG0501_ObservationRecordsLeaveEmptyPartsOut)
{
    // Invoice 1's own observation and the run's: the records 4 of invoice 1 (the first after its records 2 and 3).
    Sistema(85);
    // The two observations are joined by a bar only when both are present, so an absent one leaves
    // no bar at the start or the end, and with neither the record is left out.
    struct Caso {
        const char *observacaoNota, *observacaoRun;
        const char *registro4; // "" no record 4
    } casos[] = {
        {"", "Lote de teste", "400000000000000000001Lote de teste "},
        {"Ref. março", "", "400000000000000000001Ref. março "},
        {"Ref. março", "Lote de teste", "400000000000000000001Ref. março|Lote de teste "},
        {"", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.observacaoNota) + " / " + c.observacaoRun);
        // An empty observation is stored as NULL, not as an empty string.
        Exec("update SERVICONOTA set OBSERVNOTA = ? where NUMERONS = 1",
             {*c.observacaoNota ? QVariant(S(c.observacaoNota)) : QVariant()});
        // The name ends in the lot number, so the file is searched by pattern. Files of earlier
        // cases have to go first, or the check for exactly one file would fail.
        for (const QString &f : QDir(FPasta.path()).entryList({S("envio_*.txt")}, QDir::Files))
            QFile::remove(FPasta.path() + S("/") + f);
        const QString msgs = Gerar(1, 1, S(c.observacaoRun));
        const QStringList arquivos = QDir(FPasta.path()).entryList({S("envio_*.txt")}, QDir::Files);
        ASSERT_EQ(arquivos.size(), 1) << msgs.toStdString();
        const QStringList l = Linhas(arquivos.first());
        ASSERT_GE(l.size(), 4) << msgs.toStdString();
        if (*c.registro4) {
            EXPECT_TRUE(l[3].startsWith(S(c.registro4))) << l[3].toStdString();
        } else {
            EXPECT_FALSE(l[3].startsWith(S("4"))) << l[3].toStdString();
        }
    }
}

TEST_F(DbKalvoNfseTextoLayoutsTest, MG0501_ACancelledInvoiceHasNoValuesAndARefundIsDeductedOnce)
{
    Sistema(85);
    // Refunds are to be deducted, and the invoice's ISS base already leaves the refund out. That
    // is the setting in which the same 100.00 could be taken off twice.
    Exec("update CFGESCRITORIO set DEDUZIRRESSARCIMENTOS = '1' where CODIGOESCRIT = 1");
    Servico(13, "Reembolso de despesas", "", 0, 2);
    Item(1, 3, 13, "1", "100.00");
    // The refund is billed but stays out of the ISS base.
    Exec("update SERVICONOTA set VALORBRUTO = 1600, VALORSERVICO = 1600, BASEISS = 1500 where NUMERONS = 1");
    Exec("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 2");
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("envio_112223330001817.txt"));
    ASSERT_EQ(l.size(), 11) << msgs.toStdString();
    // Invoice 1 must show 1600.00 less 100.00, that is 150000; a second deduction would give
    // 140000. The cancelled invoice has C instead of T at column 37, followed by a date where the
    // other has blanks, and zero amounts. Its item is zero at column 46 as well, the place of the
    // item's value.
    Conferir(l, {{1, 37, "T        3143401000000000150000000000000000000"},
                 {7, 22, "20240305000000NC20240305314340100000000000000000"},
                 {9, 46, "000000000000000"}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, Bauhaus_OneLinePerRpsWithItsServiceListAndSecondaryCodes)
{
    Sistema(46);
    // The number reaches the file as digits filled with zeros, ending in 00004321, so the hyphen
    // has to be dropped.
    Exec("update CFGESCRITORIO set NUMEROCADMOBCONTRIB = '00-4321' where CODIGOESCRIT = 1");
    // This layout identifies cities by their secondary code. Office and first taker are expected
    // with 8105, and the second taker's city gets a code of its own, so that a mix-up of the two
    // would show.
    Exec("update MUNICIPIO set CODIGOSECUND = '8105' where CODIGORAIS = 3550308");
    Exec("update MUNICIPIO set CODIGORAIS = 3300100, CODIGOSECUND = '5801' where CODIGOMUNICIPIO = (select "
         "CODIGOMUNICIPIO from ENDERECO where CODIGOENDERECO = 2)");
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    EXPECT_EQ(Larguras(l), (QList<int>{3443, 3443})) << msgs.toStdString();
    // Amounts use a decimal comma, but the item list at column 198 uses a point. In that list a
    // tilde parts the fields and @@ closes the items; withholdings and observation come after it,
    // and nothing does for invoice 2.
    Conferir(l, {{0, 1, "0000000000000001                   20240300000000000000001000000000000001000001"},
                 {0, 80, "04/03/20241000000000000000000000000000001500,006920601000000000001701"},
                 {0, 149, "0000000001500,000000000000002,500000000000037,501"},
                 {0, 198,
                  "~UN~1~10 - Honorários ~1000.00~1000.00~UN~1~10 - Honorários ~500.00~500.00~@@Retenção PIS: R$ "
                  "9,75 Retenção COFINS: R$ 45,00 Retenção ISS: R$ 37,50 Ref. março "},
                 {0, 2198, "0000000000081050000000000000020000000001500,00000000000004321Matriz "},
                 {0, 2434, "11222333000181Rua das Flores "},
                 {0, 2703, "000000000008105SP01001000contato@um.com.br "},
                 {0, 2819, "1234567800019502Padaria Pão & Cia "},
                 {0, 2950, "Travessa do Comércio "},
                 {0, 3205, "000000000008105SP01002020fiscal@padaria.com.br "},
                 {0, 3331, "10000000000000,000000000000009,750000000000045,00"},
                 {1, 198, "~UN~1~10 - Honorários ~800.00~800.00~@@ "},
                 {1, 3205, "000000000005801RJ20000000"}});

    // The good file is removed first, so that an empty folder afterwards proves that the refused
    // run wrote nothing.
    QFile::remove(FPasta.path() + S("/Lote_RPS_7.txt"));
    Exec("update CFGESCRITORIO set NUMEROCADMOBCONTRIB = 'ABC' where CODIGOESCRIT = 1");
    const QString erro = Gerar();
    EXPECT_TRUE(erro.contains(S("O número de cadastro CMC \"ABC\" do escritório é inválido."))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(S("Lote RPS não gerado.")));
    EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(DbKalvoNfseTextoLayoutsTest, GeisWeb_OneLineOf748PerRps)
{
    Sistema(28);
    // The line carries the moment of generation, so the clock is fixed: 6 March at 09:08:07 is
    // expected as 20240306090807 at column 135.
    Nutil::FixarAgoraParaTestes(QDateTime(D(6, 3), QTime(9, 8, 7)));
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    EXPECT_EQ(Larguras(l), (QList<int>{748, 748})) << msgs.toStdString();
    // The breaks between items are written as the visible characters backslash r backslash n,
    // which keeps the RPS on one line. The withholdings are cents without filling, 975 and 4500,
    // parted by bars. A CPF is set to the right in the 14 columns of the document, with three
    // blanks before it.
    Conferir(l, {{0, 1, "11222333000181RPS  U 000000011701N202403040000000015000000000000150000"},
                 {0, 71, "12345678000195ALTINOPOLIS "},
                 {0, 135, "2024030609080710 - Honorários  - R$ 1.000,00\\r\\n10 - Honorários  - R$ 500,00\\r\\n"},
                 {0, 649, "975|4500|0|0|0 "},
                 {1, 71, "   11144477735ANGRA DOS REIS "}});

    // A nature of operation the layout has no letter for would move the rest of the line.
    QFile::remove(FPasta.path() + S("/Lote_RPS_7.txt"));
    // Only invoice 2 gets the unknown nature, yet no file may be left: one bad RPS refuses the
    // whole lot.
    Exec("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 5 where NUMERONS = 2");
    const QString erro = Gerar();
    EXPECT_TRUE(erro.contains(S("RPS \"A 2\": A natureza da operação 5"))) << erro.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty());
}

// Control characters kept from old data (the registers refuse them now) never reach the file, and every field keeps
// its position.
TEST_F(DbKalvoNfseTextoLayoutsTest, GeisWeb_ControlCharactersOfOldDataBecomeSpaces)
{
    Sistema(28);
    Exec("update MUNICIPIO set NOMEMUNIC = ? where NOMEMUNIC = 'ANGRA DOS REIS'", {S("ANGRA\x1b\x01DOS REIS")});
    const QString msgs = Gerar();
    const QStringList l = Linhas(S("Lote_RPS_7.txt"));
    EXPECT_EQ(Larguras(l), (QList<int>{748, 748})) << msgs.toStdString();
    // The lines are joined by a bar because a line break would itself be found as a control
    // character; -1 means that none was found.
    EXPECT_EQ(Nutil::PosicaoControle(l.join(u'|')), -1);
    Conferir(l, {{1, 71, "   11144477735ANGRA DOS REIS  "}});
}

TEST_F(DbKalvoNfseTextoLayoutsTest, NotaBlu_TheRecordSetBecomesTheFileAndTheDescriptionEndsTheLine)
{
    Sistema(10);
    // Invoice 2 gets a municipal code, which is expected at column 62 as 00000105. Invoice 1 has
    // 00001701 in the same place.
    Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '105' where NUMERONS = 2");
    const QString msgs = Gerar();
    // In this name the lot number is filled with zeros to five digits.
    const QStringList l = Linhas(S("LOTE_RPS_NOTABLU_BLUMENAU-SC00007.txt"));
    ASSERT_EQ(l.size(), 4) << msgs.toStdString();
    EXPECT_EQ(NumeroLote(), 7);
    const QString descricao = S("10 - Honorários  - R$ 1.000,00|10 - Honorários  - R$ 500,00|Retenção PIS: R$ 9,75|"
                                "Retenção COFINS: R$ 45,00|Retenção ISS: R$ 37,50|Ref. março");
    // The description is the last field and is not filled up, so the line ends with it: 695 fixed
    // columns plus its own length.
    EXPECT_EQ(l[1].size(), 695 + descricao.size());
    // The UTF-8 copy of the description is a temporary that lives until this call ends, so its
    // pointer must not be kept beyond it. The trailer again holds 2 RPS and 2300.00.
    Conferir(l, {{0, 1, "10020000000001234562024030420240305"},
                 {1, 1, "20A    00000000000000120240304T0000000001500000000000000000000000170100250"},
                 {1, 75, "1212345678000195"},
                 {1, 541, "fiscal@padaria.com.br "},
                 {1, 696, descricao.toUtf8().constData()},
                 {2, 62, "00000105"},
                 {2, 75, "0100011144477735"},
                 {3, 1, "90000002000000000230000000000000000000000000000004500"}});
}
