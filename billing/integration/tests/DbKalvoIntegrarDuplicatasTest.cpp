// The trade-bill integration: payables and receivables as bills of the fiscal module, payments and receipts as
// their settlements, the fiscal persons found or created, manual rows left alone, repeated runs replacing their
// own rows, and a party without address stopping the run.
#include "billing/integration/KalvoDpIntegrarDuplicatas.h"
#include "billing/integration/tests/ExportFinFiscalApoio.h"
#include "billing/processes/tests/LinhaComandoNoBancoTeste.h"

#include <functional>

using namespace KalvoExportFiscalTeste;

// Readable texts in failure messages.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// With form 2 the letters count without a zero: 26 is Z, 27 is AA, 53 is BA. Parcel 800 still has
// two letters, the last one being T because 799 mod 26 is 19. Forms 0 and 1 give the number
// itself, filled to two digits, and 123 keeps its three.
TEST(KalvoDuplicatasRegras, ParcelCodesAreLettersOrTwoDigitNumbers)
{
    const struct {
        int parcela, forma;
        const char *codigo;
    } casos[] = {{1, 2, "A"},   {3, 2, "C"},    {26, 2, "Z"}, {27, 2, "AA"}, {28, 2, "AB"},
                 {53, 2, "BA"}, {800, 2, "ZT"}, {3, 1, "03"}, {12, 0, "12"}, {123, 1, "123"}};
    for (const auto &c : casos)
        EXPECT_EQ(KalvoDuplicatas::CodigoParcela(c.parcela, c.forma), S(c.codigo)) << c.parcela << "/" << c.forma;
}

// Both functions get the same raw text, and each works out its part on its own. For the area code,
// leading zeros are dropped and the remaining digits counted: 9 or 10 digits start with it, while
// 8 or 11 have none. So 0483333444 becomes 483333444 and splits into 48 and 3333444, but
// 0048333344445 leaves 11 digits and gives no area code.
TEST(KalvoDuplicatasRegras, PhoneTextsSplitIntoAreaCodeAndNumberWithoutSharingADigit)
{
    const struct {
        const char *fone, *ddd, *numero;
    } casos[] = {
        {"033334444", "", "33334444"},          {"0048333344445", "", "48333344445"}, {"33334444", "", "33334444"},
        {"0483333444", "48", "3333444"},        {"04833334444", "48", "33334444"},    {"483334444", "48", "3334444"},
        {"3333.4444", "", "33334444"},          {"(48) 3333.4444", "48", "33334444"}, {"4833334444", "48", "33334444"},
        {"(48)33334444", "48", "(48)33334444"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(KalvoDuplicatas::DDDTelefone(S(c.fone)), S(c.ddd)) << c.fone;
        EXPECT_EQ(KalvoDuplicatas::NumeroTelefone(S(c.fone)), S(c.numero)) << c.fone;
    }
    // The document number is right-aligned in 25 characters, here 20 blanks before the 5 of
    // "123-2". This is why the queries below trim the column, or leave that to Linhas, before
    // comparing.
    EXPECT_EQ(KalvoDuplicatas::NumeroDuplicata(S("123-2")), QString(20, u' ') + S("123-2"));
}

// Runs the integration for office 1 over March 2024 on a small set of parties: client 100 with a
// fiscal person, client 101 that is itself a company of the fiscal module but has no person yet,
// and party 102 without a default address. A receivable of client 101 therefore gives two bills,
// an outgoing one in company 1 and an incoming one in company 2.
class DbKalvoIntegrarDuplicatasTest : public DbExportFiscalBase
{
  protected:
    // The tests rely on the keys chosen here: the highest person is 700, so the first one created
    // is 701, and the office is person 1 in both the finance and the fiscal tables.
    void SetUp() override
    {
        DbExportFiscalBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Client 100 is already person 700 of the fiscal module; client 101 is company 2 of the fiscal module,
        // which keeps the office (person 1) as its supplier.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL, SIGLAESTADO, SEQUENCIA) values (700, 'Ana', "
             "'12.345.678/0001-90', 'SP', 1)");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 700 where CODIGOPESSOAFIN = 100");
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Cliente empresa')");
        // This link is what makes the run write into the books of company 2 as well; without it
        // the receivable 21-1 would give one bill instead of two.
        Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 2, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 101");
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (1, 'Escritório', 0)");
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, CODIGOPESSOA) values (1, 'Escritório Um', 1)");
        // Form 1 gives numbered parcels ("01"); the first test below switches to form 2 for
        // letters.
        Exec("insert into CFGEMPRESAFIS (CODIGOEMPRESA, FORMADUPLICATAPARCELA) values (1, 1)");
        // Sets the receivables already present to 100, away from the invoice's 1000, so the parcel
        // value and the gross value can be told apart in the results. It must come before the
        // insert of 21-1, which keeps its 700.
        Exec("update CONTARECEBER set VALORCR = 100");
        // Invoice 1's entry of the output book, written by the fiscal integration.
        Exec("insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, NUMERONF, ESPECIENF, "
             "SUBSERIENF, SERIENF, DATALCTOFIS, ORIGEMDADO, CHAVEORIGEM) values (1, 9, 1, 700, 1, 'NFS', 'RPS', 'A', "
             "?, 1, 'FN|1|A|1')",
             {D(1, 3)});
        // Invoice 2 (client 101) is paid in instalments: "21-1" takes its own value as gross value.
        Exec("insert into CONTARECEBER (CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, NUMERODCTOCR, DATAEMISSAOCR, "
             "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 101, 'A', 2, '21-1', "
             "?, ?, 700, 1, 1, ?, 1)",
             {D(5, 3), D(5, 4), QDateTime(D(5, 3), QTime(8, 0))});
        // A supplier with a default address (client 100 again) and one with none (102).
        Pagar(1, 100, 555, {{1, "100", D(2, 3)}, {2, "100", D(2, 4)}, {3, "100", D(2, 5)}});
    }

    // One parcel of a payable; its value is a text that V turns into the decimal parameter, so no
    // binary rounding enters the amounts.
    struct TnParc {
        int parcela;
        const char *valor;
        QDate vencimento;
    };
    // Writes a payable header and its parcels, all entered on 2 March, inside the period of the
    // run. The due dates may fall outside it: the parcels due in April and May are integrated too.
    // An nf of 0 stores a null invoice number.
    static void Pagar(int cab, int fornecedor, int nf, std::initializer_list<TnParc> parcelas)
    {
        Exec("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
             "NUMERONF, SERIENF, CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values (1, ?, "
             "?, ?, ?, 'A', 1, 0, ?, ?, 0)",
             {cab, fornecedor, D(2, 3), nf ? QVariant(nf) : QVariant(), int(parcelas.size()), D(2, 4)});
        // The parcel key is header times 10 plus parcel, so parcel 2 of header 1 is 12. Baixa
        // computes the same key to reach it, and keys stay distinct while a header has fewer than
        // 10 parcels.
        for (const TnParc &p : parcelas)
            Exec("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, "
                 "DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, "
                 "CODIGOPESSOAFIN) values (1, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?)",
                 {cab, cab * 10 + p.parcela, p.parcela, D(2, 3), p.vencimento, V(p.valor), V(p.valor), fornecedor});
    }
    // Records a payment of one parcel, with interest and fine at zero. The seq given here comes
    // back as SEQ of the fiscal settlement, so it goes on counting across parcels: the payment of
    // parcel 2 is expected as "02|3".
    static void Baixa(int cab, int parcela, int seq, const char *valor, const char *desconto, const QDate &data)
    {
        Exec("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
             "DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA) values (1, ?, ?, ?, ?, "
             "?, 0, 0, ?)",
             {cab, cab * 10 + parcela, seq, data, V(valor), V(desconto)});
    }
    // Records a receipt dated 20 March. The amount in devolver is taken off what counts as paid:
    // 100 with 10 to return is expected as 90.
    static void Recebida(const char *documento, int seq, const char *valor, const char *devolver, const char *desconto,
                         const char *tarifa = "0")
    {
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, VALORDEVOLVER, "
             "DESCONTORCTOCR, VALORTARIFA) values (1, ?, ?, ?, ?, ?, ?, ?)",
             {S(documento), seq, D(20, 3), V(valor), V(devolver), V(desconto), V(tarifa)});
    }

    // Each call creates a new module, so a repeated run shares nothing with the one before except
    // the database. The kinds are a list ended by semicolons: 1 payables, 2 receivables, 3
    // payments, 4 receipts.
    TnResultadoExecucao Integrar(const char *tipos)
    {
        FExport = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDpIntegrarDuplicatas"));
        EXPECT_NE(FExport, nullptr);
        FExport->Configurar();
        FExport->npqPowerParam().AplicarValores({S("pCodigoEscrit=1"), S("pDataInicial=2024-03-01"),
                                                 S("pDataFinal=2024-03-31"), S("pTipoMovimento=") + S(tipos)});
        return nExecutarProcesso(*FExport, {.Interativo = false});
    }
    // Turns each row into one text with its fields parted by a bar, so a whole result can be
    // compared at once. Dates lose their year and amounts get two decimals, which makes the
    // expected texts independent of how the database stores them.
    static QStringList Linhas(const char *sql)
    {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql));
        QStringList linhas;
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList campos;
            for (int i = 0; i < r->FieldCount(); ++i) {
                TnField *f = r->Fields(i);
                // A null becomes an empty field: "11|700|9||A" shows a bill without NFS-e number.
                // Null and empty text look alike in these lines.
                if (f->IsNull())
                    campos << QString();
                else if (f->DataType() == TnFieldType::Date)
                    campos << f->AsDate().toString(S("dd/MM"));
                else if (f->DataType() == TnFieldType::Decimal || f->DataType() == TnFieldType::Float)
                    campos << f->AsDecimal().ToString(2);
                else
                    campos << f->AsString().trimmed();
            }
            linhas << campos.join(u'|');
        }
        return linhas;
    }
};

// Three payable parcels share one bill, as they come from one header. The three receivables count
// as 4, because 21-1 also gives the incoming bill of company 2, which makes 7 in all. Bill 21-1
// has no output entry key, since only invoice 1 has an entry in the book.
TEST_F(DbKalvoIntegrarDuplicatasTest, PayablesAndReceivablesBecomeBillsOfOrigin3)
{
    // Must come before the run, which takes the parcel form from this table; the expected parcels
    // are A, B and C instead of 01, 02 and 03.
    Exec("update CFGEMPRESAFIS set FORMADUPLICATAPARCELA = 2");
    const TnResultadoExecucao r = Integrar("1;2;");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Mensagens(),
              (QStringList{S("5:3 Contas a Pagar integradas com sucesso."),
                           S("5:4 Contas a Receber integradas com sucesso."), S("5:Concluído: 7 gravados.")}));
    // One bill per payable parcel of supplier 100 (found as person 700 by its registration), lettered parcels.
    EXPECT_EQ(Linhas("select D.CODIGOEMPRESA, D.CODIGOPESSOA, D.CHAVEDUPLICATAENT, D.NUMERODUPLICATAENT, "
                     "D.ORIGEMDADO, P.NUMEROPARCELA, P.VALORPARCELA, P.DATAVENCIMENTO, P.SITUACAO from DUPLICATAENT D "
                     "join DUPLICATAENTPARCELA P on P.CODIGOEMPRESA = D.CODIGOEMPRESA and P.CODIGOPESSOA = "
                     "D.CODIGOPESSOA and P.CHAVEDUPLICATAENT = D.CHAVEDUPLICATAENT order by 1, 3, 6"),
              (QStringList{S("1|700|1|555|3|A|100.00|02/03|1"), S("1|700|1|555|3|B|100.00|02/04|1"),
                           S("1|700|1|555|3|C|100.00|02/05|1"),
                           // The client company's own book: the office as supplier of invoice 2's instalment.
                           S("2|1|1|21-1|3|A|700.00|05/04|1")}));
    // Outgoing bills: invoice 1's entry key and NFS-e-less number; "21-1" keeps its own value as gross value.
    EXPECT_EQ(Linhas("select D.NUMERODUPLICATASAI, D.CODIGOPESSOA, D.CHAVELCTOFISSAI, D.NFSENUMERO, P.NUMEROPARCELA, "
                     "P.VALORPARCELA, P.VALORBRUTO from DUPLICATASAI D join DUPLICATASAIPARCELA P on "
                     "P.CODIGOEMPRESA = D.CODIGOEMPRESA and P.CODIGOESTAB = D.CODIGOESTAB and P.CHAVEDUPLICATASAI = "
                     "D.CHAVEDUPLICATASAI order by 1"),
              (QStringList{S("11|700|9||A|100.00|1000.00"), S("12|700|9||A|100.00|1000.00"),
                           S("21-1|701||123|A|700.00|700.00")}));
    // Client 101 had no person: one was created from its finance person and linked, with its phone split.
    EXPECT_EQ(Linhas("select CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL, SIGLAESTADO, SEQUENCIA, CODIGOMUNIC, INSCRESTAD "
                     "from PESSOA where CODIGOPESSOA = 701"),
              QStringList{S("701|José Ção|123.456.789-09|SC|1|137|254.000.111")});
    EXPECT_EQ(Linhas("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 101"), QStringList{S("701")});
}

// Origin decides what a run may replace: rows of origin 3 are its own, while the typed bill has
// origin 2 and must survive both runs. Document 12 is then reported and gets no second bill.
TEST_F(DbKalvoIntegrarDuplicatasTest, ARepeatedRunReplacesItsOwnBillsAndLeavesManualOnesAlone)
{
    // A bill typed in the fiscal module for document 12.
    Exec("insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, CODIGOPESSOA, NUMERODUPLICATASAI, "
         "ORIGEMDADO) values (1, 1, 50, 700, '12', 2)");
    ASSERT_TRUE(Integrar("1;2;").Ok());
    EXPECT_TRUE(Mensagens().contains(
        S("1:Conta receber documento 12 não foi integrado, lançamento já realizado de forma manual.")));
    // The state after the first run is the reference for the second; it is sorted by number and
    // origin, so new keys do not disturb the comparison.
    const QStringList antes = Linhas("select trim(NUMERODUPLICATASAI), ORIGEMDADO from DUPLICATASAI order by 1, 2");
    ASSERT_TRUE(Integrar("1;2;").Ok());
    EXPECT_EQ(Linhas("select trim(NUMERODUPLICATASAI), ORIGEMDADO from DUPLICATASAI order by 1, 2"), antes);
    EXPECT_EQ(antes.join(u' '), S("11|3 12|2 21-1|3"));
    // The replaced bills took new keys; parcels and bills stay one per title.
    EXPECT_EQ(Linhas("select count(*), min(CHAVEDUPLICATAENT) from DUPLICATAENT where CODIGOEMPRESA = 1"),
              QStringList{S("1|1")});
    // Three parcels of the payable and one of company 2; leftovers of the first run would raise
    // the count.
    EXPECT_EQ(Linhas("select count(*) from DUPLICATAENTPARCELA"), QStringList{S("4")});
    // Persons 1, 700 and 701: the second run finds the person created by the first through its
    // link and adds none.
    EXPECT_EQ(Linhas("select count(*) from PESSOA"), QStringList{S("3")});
}

// A parcel's status follows the sum of its payments and discounts: 1 with none, 2 when part is
// covered, 3 when the whole value is. Both rounds expect the same rows, so a second run must
// neither double a settlement nor leave a parcel with an old status.
TEST_F(DbKalvoIntegrarDuplicatasTest, SettlementsSetTheParcelStatusAndReplaceTheirRowsOnARepeatedRun)
{
    // Parcel 1 is covered in two payments, 60 + 30 plus a discount of 10 against 100, and ends
    // with status 3. Parcel 2 gets 50 of 100 and ends with 2; parcel 3 gets nothing and stays at
    // 1.
    Baixa(1, 1, 1, "60", "0", D(10, 3));
    Baixa(1, 1, 2, "30", "10", D(12, 3));
    Baixa(1, 2, 3, "50", "0", D(12, 3));
    Recebida("11", 1, "100", "10", "0");   // 90 paid of 100: partly settled
    Recebida("12", 1, "95", "0", "5");     // 95 and a discount of 5: settled
    Recebida("12", 2, "0", "0", "0", "2"); // a fee on nothing: not taken
    Recebida("21-1", 1, "700", "0", "0");  // the client company's incoming bill is settled too
    for (int vez = 0; vez < 2; ++vez) {
        // All four kinds go in one run, as settlements need the bills they belong to; the next
        // test shows what happens when these are not there.
        const TnResultadoExecucao r = Integrar("1;2;3;4;");
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
        // The first two messages, about the bills, are passed over. The 4 receipts are 11, 12,
        // 21-1 and the settlement of 21-1 in company 2; with 3 payments and 7 bills that makes 14.
        EXPECT_EQ(Mensagens().mid(2).join(u'\n').toStdString(),
                  "5:3 Pagamentos integradas com sucesso.\n5:4 Recebimentos integradas com sucesso.\n"
                  "5:Concluído: 14 gravados.");
        EXPECT_EQ(Linhas("select NUMEROPARCELA, SEQ, VALORPAGO, VALORDESCONTO, ORIGEMDADO from DUPLICATAENTPGTO where "
                         "CODIGOEMPRESA = 1 order by 1, 2"),
                  (QStringList{S("01|1|60.00|0.00|3"), S("01|2|30.00|10.00|3"), S("02|3|50.00|0.00|3")}));
        EXPECT_EQ(Linhas("select CODIGOEMPRESA, NUMEROPARCELA, SITUACAO from DUPLICATAENTPARCELA order by 1, 2"),
                  (QStringList{S("1|01|3"), S("1|02|2"), S("1|03|1"), S("2|01|3")}));
        // The bill's own status is read beside each settlement: 90 of 100 leaves document 11 at 2,
        // while 95 with a discount of 5 brings document 12 to 3.
        EXPECT_EQ(Linhas("select G.NUMERODUPLICATASAI, G.SEQ, G.VALORPAGO, G.VALORDESCONTO, P.SITUACAO from "
                         "DUPLICATASAIPGTO G join DUPLICATASAIPARCELA P on P.CODIGOEMPRESA = G.CODIGOEMPRESA and "
                         "P.CODIGOESTAB = G.CODIGOESTAB and P.CHAVEDUPLICATASAI = G.CHAVEDUPLICATASAI order by 1, 2"),
                  (QStringList{S("11|1|90.00|0.00|2"), S("12|1|95.00|5.00|3"), S("21-1|1|700.00|0.00|3")}));
        // Receipts of bills with a fiscal entry record their withheld taxes, once.
        EXPECT_EQ(Linhas("select R.CHAVELCTOFISSAI, D.NUMERODUPLICATASAI, R.NUMEROPARCELA, R.SEQDUPLICATA from "
                         "LCTOFISSAIRETIDOPAGAMENTO R join DUPLICATASAI D on D.CODIGOEMPRESA = R.CODIGOEMPRESA and "
                         "D.CODIGOESTAB = R.CODIGOESTAB and D.CHAVEDUPLICATASAI = R.CHAVEDUPLICATASAI order by 2"),
                  (QStringList{S("9|11|01|1"), S("9|12|01|1")}));
    }
}

// Kinds 3 and 4 run alone, so no bill exists to settle. Each settlement is named in a warning and
// left out, and because nothing at all was written the run ends with exit code 1 instead of
// success.
TEST_F(DbKalvoIntegrarDuplicatasTest, SettlementsOfBillsNotIntegratedYetAreReportedAndSkipped)
{
    Baixa(1, 1, 1, "60", "0", D(10, 3));
    Recebida("11", 1, "100", "0", "0");
    // Nothing written: the run fails.
    ASSERT_EQ(Integrar("3;4;").CodigoSaida(), 1);
    EXPECT_EQ(Mensagens(),
              (QStringList{S("1:Pagamento nº 555 não pode ser integrado com o módulo Fiscal pois a Conta a Pagar "
                             "relacionada (nº 555 Fornecedor nº 700) deve ser lançada/exportada antes."),
                           S("1:Não há Pagamentos para integração."),
                           S("1:Recebimento nº 11 não pode ser integrado com o módulo Fiscal pois a Conta a Receber "
                             "relacionada (nº 11 Cliente nº 100) deve ser lançada/exportada antes."),
                           S("1:Não há Recebimentos para integração."), S("0:Nada foi gravado.")}));
    EXPECT_EQ(Linhas("select count(*) from DUPLICATASAIPGTO"), QStringList{S("0")});
}

// The payable of supplier 100 and the receivables are in order, yet none of them is written: one
// party without address stops the run at its first kind. Party 102 has two payables but is named
// once, so Erros is 1.
TEST_F(DbKalvoIntegrarDuplicatasTest, APartyWithoutDefaultAddressStopsTheRunBeforeAnythingIsWritten)
{
    Pagar(2, 102, 0, {{1, "10", D(3, 4)}});
    Pagar(3, 102, 0, {{1, "20", D(3, 4)}});
    const TnResultadoExecucao r = Integrar("1;2;");
    EXPECT_EQ(r.Erros, 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Mensagens(), (QStringList{S("0:Pessoa 102 não possui endereço padrão cadastrado. Verifique !"),
                                        S("0:Nada foi gravado.")}));
    // Adds the bills of both directions, so a single zero shows that neither table received a row.
    EXPECT_EQ(Linhas("select (select count(*) from DUPLICATAENT) + (select count(*) from DUPLICATASAI)"),
              QStringList{S("0")});
}

// The batch of a kind is kept or dropped as a whole. The clash concerns only the bill of company
// 2, but the outgoing bills of company 1 in the same batch must disappear with it.
TEST_F(DbKalvoIntegrarDuplicatasTest, AFailingBatchWritesNothingOfItsKind)
{
    // The payables go in first, in a run of their own, so that the one bill still there at the end
    // proves the failing run did not touch earlier work.
    ASSERT_TRUE(Integrar("1;").Ok());
    // A parcel left without its bill under key 1 of company 2 makes the client company's bill clash.
    Exec("insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA, "
         "NUMERODUPLICATAENT) values (2, 1, 1, '01', 'outro')");
    // Company 2 has no bill yet, so its first one takes key 1, and its parcel 01 meets the row
    // planted above.
    const TnResultadoExecucao r = Integrar("2;");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(Linhas("select count(*) from DUPLICATASAI"), QStringList{S("0")});
    EXPECT_EQ(Linhas("select count(*) from DUPLICATAENT"), QStringList{S("1")});
}

// A run of both kinds that stops at the second keeps what the first wrote and says so: the receivables stop on a
// failing batch (1, "Interrompido") or on a client without default address (named, 3).
TEST_F(DbKalvoIntegrarDuplicatasTest, ARunThatStopsAtItsSecondKindKeepsTheFirst)
{
    // The two ways of stopping differ in their exit code: 1 when the database refuses the batch, 3
    // when the run ends by itself with a named error. Both tallies still count the 3 payables.
    const struct {
        const char *caso;
        std::function<void()> preparar;
        int codigo;
        QStringList fim;
    } casos[] = {
        // A parcel left without its bill under key 1 of company 2 makes the client company's bill clash.
        {"failing batch",
         [] {
             Exec("insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA, "
                  "NUMERODUPLICATAENT) values (2, 1, 1, '01', 'outro')");
         },
         1,
         {S("5:3 Contas a Pagar integradas com sucesso."), S("0:Interrompido: 3 gravados antes do erro.")}},
        {"client without address",
         [] {
             // Receivable 51 is issued on 16 March, inside the period, for client 102. As only a
             // receivable concerns this client, the payables pass before the missing address is
             // met.
             Exec("insert into CONTARECEBER (CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, NUMERODCTOCR, "
                  "DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, "
                  "102, 'A', 5, '51', ?, ?, 100, 1, 1, ?, 1)",
                  {D(16, 3), D(16, 4), QDateTime(D(16, 3), QTime(8, 0))});
         },
         3,
         {S("5:3 Contas a Pagar integradas com sucesso."),
          S("0:Pessoa 102 não possui endereço padrão cadastrado. Verifique !"),
          S("1:Concluído: 3 gravados, com erros.")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case on its own: the bills of the case before are gone.
        Exec("delete from DUPLICATAENTPARCELA");
        // The parcels go first and the bills after them. Clearing the parcels also removes the row
        // planted by the first case, which would otherwise make the second one fail for the wrong
        // reason.
        Exec("delete from DUPLICATAENT");
        c.preparar();
        const TnResultadoExecucao r = Integrar("1;2;");
        EXPECT_EQ(r.CodigoSaida(), c.codigo) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        EXPECT_EQ(Mensagens(), c.fim);
        // The payables' bills stay; no receivable was integrated.
        EXPECT_EQ(Linhas("select count(*) from DUPLICATAENT where CODIGOEMPRESA = 1"), QStringList{S("1")});
        // The 3 parcels belong to the single bill counted just before; the filter on company 1
        // leaves out the row planted in company 2.
        EXPECT_EQ(Linhas("select count(*) from DUPLICATAENTPARCELA where CODIGOEMPRESA = 1"), QStringList{S("3")});
        EXPECT_EQ(Linhas("select count(*) from DUPLICATASAI"), QStringList{S("0")});
    }
}

// A row whose bill (or settlement) was typed in the fiscal module is there already: the command line counts it as
// written before, names it on its own line, and a run that finds only such rows did all it was asked.
TEST_F(DbKalvoIntegrarDuplicatasTest, RowsTypedInTheFiscalModuleCountAsWrittenBefore)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against the test's SQLite file";
    // Types an outgoing bill of origin 2. Its key is the highest one plus 50, so repeated calls on
    // an empty table give 50, 100 and 150. The bill is put under person 700 even for document 21-1
    // of client 101, and is still recognised by its number.
    const auto saida = [](const char *numero) {
        Exec("insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, CODIGOPESSOA, "
             "NUMERODUPLICATASAI, ORIGEMDADO) values (1, 1, (select coalesce(max(CHAVEDUPLICATASAI), 0) + 50 from "
             "DUPLICATASAI), 700, ?, 2)",
             {S(numero)});
    };
    // The tally and origem3 count different things. In the second case 7 is 3 payable parcels, 3
    // new bills of receivables and the typed one, while origem3 is 4 because the 3 parcels share
    // one bill.
    const struct {
        const char *caso;
        std::function<void()> preparar;
        const char *tipos;
        int codigo;
        QStringList manuais; // each row left out, named
        const char *fim;
        int origem3; // bills and settlements of origin 3 afterwards
    } casos[] = {
        {"every receivable typed",
         [&saida] {
             // Three outgoing bills and the incoming one of company 2 cover everything the
             // receivables would write, hence 4 written before, no new bill and still exit code 0.
             for (const char *n : {"11", "12", "21-1"})
                 saida(n);
             // The client company's own incoming bill of document 21-1.
             Exec("insert into DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMERODUPLICATAENT, "
                  "ORIGEMDADO) values (2, 1, 50, '21-1', 2)");
         },
         "2;",
         0,
         {S("1\t0\tConta receber documento 11 não foi integrado, lançamento já realizado de forma manual."),
          S("1\t0\tConta receber documento 12 não foi integrado, lançamento já realizado de forma manual."),
          S("1\t0\tConta receber documento 21-1 não foi integrado, lançamento já realizado de forma manual."),
          S("1\t0\tConta Receber documento 21-1 não foi integrado, lançamento já realizado de forma manual.")},
         "5\t0\tConcluído: nenhuma duplicata nova; 4 já gravado(s) anteriormente.",
         0},
        {"one receivable typed beside payables",
         [&saida] { saida("12"); },
         "1;2;",
         0,
         {S("1\t0\tConta receber documento 12 não foi integrado, lançamento já realizado de forma manual.")},
         "5\t0\tConcluído: 7 gravados (1 já gravado(s) anteriormente).",
         4},
        {"one receipt typed",
         [this] {
             // The bills must exist before receipts can be taken, so they are integrated here
             // first; the command line then runs the receipts only.
             ASSERT_TRUE(Integrar("2;").Ok());
             FExport.reset();
             Recebida("11", 1, "100", "0", "0");
             Recebida("12", 1, "100", "0", "0");
             // The typed settlement has parcel 01 and sequence 1, the very place receipt 12 would
             // take. The tally of 2 is therefore receipt 11 plus this one.
             Exec("insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, "
                  "NUMERODUPLICATASAI, ORIGEMDADO) select CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, '01', 1, "
                  "NUMERODUPLICATASAI, 2 from DUPLICATASAI where trim(NUMERODUPLICATASAI) = '12'");
         },
         "4;",
         0,
         {S("1\t0\tRecebimento documento 12 não foi integrado, lançamento já realizado de forma manual.")},
         "5\t0\tConcluído: 2 gravados (1 já gravado(s) anteriormente).",
         // The four bills of the receivables, and receipt 11.
         5},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Settlements are deleted before parcels and parcels before bills. The receipts of the
        // office go too, so that each case starts with only the titles from SetUp.
        for (const char *t : {"DUPLICATASAIPGTO", "DUPLICATASAIPARCELA", "DUPLICATASAI", "DUPLICATAENTPARCELA",
                              "DUPLICATAENT", "CONTARECEBIDA"})
            Exec((S("delete from ") + S(t)).toUtf8().constData());
        c.preparar();
        // Taken after the case is prepared and before the run. The letters S, E and P tell
        // outgoing bills, incoming bills and settlements apart, since one document number can
        // stand in all three.
        const QStringList antes = Linhas("select 'S', trim(NUMERODUPLICATASAI), ORIGEMDADO from DUPLICATASAI where "
                                         "ORIGEMDADO <> 3 union all select 'E', trim(NUMERODUPLICATAENT), ORIGEMDADO "
                                         "from DUPLICATAENT where ORIGEMDADO <> 3 union all select 'P', "
                                         "trim(NUMERODUPLICATASAI), ORIGEMDADO from DUPLICATASAIPGTO where "
                                         "ORIGEMDADO <> 3 order by 1, 2");
        // The command line gets its dates as day/month/year, while Integrar passes year-month-day;
        // the period is the same month.
        const TnSaidaLinhaComando r =
            nRodarNoBancoDoTeste(TestParams(), FAdmin, S("TKalvoDpIntegrarDuplicatas"),
                                 {S("pCodigoEscrit=1"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
                                  S("pTipoMovimento=") + S(c.tipos)});
        const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(r.rc, c.codigo) << QString(r.out + r.err).toStdString();
        // The comparison is with whole lines, so the level, the code and the text of a message
        // must all match.
        for (const QString &m : c.manuais)
            EXPECT_TRUE(linhas.contains(m)) << m.toStdString() << "\n" << r.out.toStdString();
        // The tally has to be the last line. With no output at all, value() gives an empty text
        // for index -1, and the check fails with a message instead of reading outside the list.
        EXPECT_EQ(linhas.value(linhas.size() - 1), S(c.fim)) << r.out.toStdString();
        // The typed rows are left as they were.
        EXPECT_EQ(Linhas("select 'S', trim(NUMERODUPLICATASAI), ORIGEMDADO from DUPLICATASAI where ORIGEMDADO <> 3 "
                         "union all select 'E', trim(NUMERODUPLICATAENT), ORIGEMDADO from DUPLICATAENT where "
                         "ORIGEMDADO <> 3 union all select 'P', trim(NUMERODUPLICATASAI), ORIGEMDADO from "
                         "DUPLICATASAIPGTO where ORIGEMDADO <> 3 order by 1, 2"),
                  antes);
        // Counts bills and settlements but no parcels, which is why the third case expects 5: four
        // bills and receipt 11.
        EXPECT_EQ(Linhas("select (select count(*) from DUPLICATASAI where ORIGEMDADO = 3) + (select count(*) from "
                         "DUPLICATAENT where ORIGEMDADO = 3) + (select count(*) from DUPLICATASAIPGTO where ORIGEMDADO "
                         "= 3)"),
                  QStringList{QString::number(c.origem3)});
    }
}

} // namespace
