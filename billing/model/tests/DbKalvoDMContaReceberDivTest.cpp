// The instalment split of an invoice's receivable: the plain split, the split with PIS, COFINS and CSLL withheld per
// instalment, the refusals, and a failed write that leaves everything as it was.
#include "billing/model/KalvoDMContaReceber.h"
#include "billing/model/KalvoDMContaReceberDiv.h"
#include "billing/model/tests/DbKalvoServicosApoio.h"
#include "billing/processes/KalvoDPExibirParcelaNotaFiscal.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Nutil.h"
#include "tests/support/DbAdminTest.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <ostream>

// Amounts in failure messages as text.
[[maybe_unused]] static void PrintTo(const Decimal &d, std::ostream *os)
{
    *os << d.ToString().toStdString();
}

namespace
{

using KalvoServicosTeste::D;
using KalvoServicosTeste::Dec;
using KalvoServicosTeste::S;

// Sits beside the imported Dec for text. A database null, such as a sum over no rows, becomes zero
// instead of reaching AsDecimal, so helpers can compare columns that were not filled.
Decimal Dec(const QVariant &v)
{
    return v.isNull() ? Decimal() : nValor::AsDecimal(v, S("valor"));
}

// What an invoice withholds and how its receivable is typed into instalments.
struct TnNotaTeste {
    // Amounts stay as text until Dec parses them, so no binary floating-point value enters the
    // exact comparisons.
    const char *bruto = "1000.00";
    const char *aliqIrrf = "0", *valorIrrf = "0";
    const char *aliqInss = "0", *valorInss = "0";
    const char *issRetido = "0";
    // The three rates add up to 4.65 %, the share an instalment's base loses when the withholding
    // applies.
    const char *aliqPis = "0.65", *aliqCofins = "3.00", *aliqCsll = "1.00";
    // Part of the gross value whose service is subject to PIS, COFINS and CSLL (the rest is another service).
    const char *sujeito = nullptr;
    bool retem = true; // the contract withholds the three
};

// Fixture for one office and one client. Tests usually run Nota to write the rows, Entidade to
// stand on the receivable, Dividir to open the split, Parcela to type instalments and
// cr.GravarParcelas() to write them. The static helpers reach the database directly, so they check
// what was stored rather than what the entity holds.
class DbContaReceberDivTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be tested here before any row is inserted.
        if (HasFatalFailure() || IsSkipped())
            return;
        Escritorio(1);
        // Client 100 is the one every invoice and receivable of these tests refers to.
        Pessoa(100, "Cliente Cem");
        // No limit below which the withholding is waived, unless a test sets one.
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, LIMITEPISCONFINSCSLL) "
            "values (1, 1, 0, 0)");
        // Value 1 gives the plain split; ComRetidos changes it to 2 for the split with
        // withholding.
        Sql("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, VENCIMENTOPISCOFINSCSLL) values (1, 1)");
        // Service 10 is subject to PIS, COFINS and CSLL and service 11 is not. Nota shares the
        // gross value between them to build an invoice that is only partly subject.
        for (const auto &[codigo, sujeito] : {std::pair{10, "1"}, std::pair{11, "0"}})
            Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
                "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
                "values (?, 'Serviço', 0, 1, '1', ?, ?, ?, '0', '0', '0', 1)",
                {codigo, S(sujeito), S(sujeito), S(sujeito)});
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        // The entity is destroyed first, while the data module and the test database it was opened
        // on are still there.
        FDm.reset();
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }

    // Call it before Dividir, since the mode is expected to be in place when the split opens. The
    // missing where clause is harmless: SetUp inserts a single row.
    static void ComRetidos() { Sql("update OPCAOSISTEMA set VENCIMENTOPISCOFINSCSLL = 2"); }

    // Invoice A/120 of client 100, its items and its receivable "A120" due on 10/04 (value: the net value).
    static void Nota(const TnNotaTeste &n = {}, int status = 1, const char *documento = "A120", int numero = 120)
    {
        const Decimal bruto = Dec(n.bruto);
        // PIS, COFINS and CSLL are deliberately not deducted, because the split works them out.
        // With gross 10000.00 and IRRF 150.00 the receivable starts at 9850.00.
        const Decimal liquido = bruto - Dec(n.valorIrrf) - Dec(n.valorInss) - Dec(n.issRetido);
        Sql("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
            "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORBRUTO, VALORSERVICO, "
            "VALORLIQUIDO, ALIQIRRF, VALORIRRF, BASEIRRF, ALIQINSS, VALORINSS, VALORISSRETIDO, ALIQPIS, ALIQCOFINS, "
            "ALIQCSLL) values (1, 'A', ?, 100, ?, ?, 2, '0', '0', 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {numero, D(1, 3), D(1, 3), QDateTime(D(1, 3), QTime(8, 0)), bruto.ToVariant(), bruto.ToVariant(),
             liquido.ToVariant(), Dec(n.aliqIrrf).ToVariant(), Dec(n.valorIrrf).ToVariant(), bruto.ToVariant(),
             Dec(n.aliqInss).ToVariant(), Dec(n.valorInss).ToVariant(), Dec(n.issRetido).ToVariant(),
             Dec(n.aliqPis).ToVariant(), Dec(n.aliqCofins).ToVariant(), Dec(n.aliqCsll).ToVariant()});
        // Without an explicit subject part the whole gross value goes to service 10.
        const Decimal sujeito = n.sujeito ? Dec(n.sujeito) : bruto;
        int seq = 0;
        // A part worth zero gets no item. Gross 1000.00 with 333.33 subject gives items of 333.33
        // and 666.67; a gross value of zero gives none.
        for (const auto &[servico, valor] : {std::pair{10, sujeito}, std::pair{11, bruto - sujeito}})
            if (!valor.IsZero())
                Sql("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, "
                    "CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) "
                    "values (1, 'A', ?, ?, ?, 1, ?, ?)",
                    {numero, ++seq, servico, valor.ToVariant(), valor.ToVariant()});
        // The contract belongs to the client, not to the invoice, so it is inserted once. In a
        // test with several invoices the first call decides `retem`, and later calls leave the
        // contract as it is.
        if (!nDMSQLDataSet::PegarTemRegistro(S("SERVICOCONTRATO"), S("CODIGOESCRIT = 1 and CODIGOCLIENTE = 100")))
            Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, PIS, COFINS, CSLL) values (1, 100, ?, ?, ?)",
                {S(n.retem ? "1" : "0"), S(n.retem ? "1" : "0"), S(n.retem ? "1" : "0")});
        // The note text and the account 3 are recognisable values that the plain split test looks
        // for on the new instalments.
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
            "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, OBSERVCR, CODIGOCAIXACONTA) "
            "values (1, ?, 100, 'A', ?, ?, ?, ?, ?, 1, ?, 1, 'de contrato', 3)",
            {S(documento), numero, D(1, 3), D(10, 4), liquido.ToVariant(), status, QDateTime(D(1, 3), QTime(8, 0))});
    }

    // The receivable entity on its form, standing on `documento`.
    TKalvoDMContaReceber &Entidade(const char *documento = "A120")
    {
        // Reached by name: the test does not link the library, and its type is known from the declaration only.
        FDm = Abrir("TKalvoDMContaReceber");
        // The form is built before the dataset is positioned, so the entity is already on its form
        // when a test calls it.
        FDm->ConstruirForm();
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(FDm->nClientDataSet()->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S(documento)}));
        // The cast is unchecked and relies on the name passed to Abrir. The reference lasts until
        // FDm is reset or the next Entidade call replaces it.
        return static_cast<TKalvoDMContaReceber &>(*FDm);
    }
    static TKalvoDivisaoContaReceber &Dividir(TKalvoDMContaReceber &cr)
    {
        // For splits expected to open. Tests of a refusal call ProcessarContasReceber themselves,
        // because it throws.
        cr.ProcessarContasReceber();
        EXPECT_TRUE(Aberta(cr));
        return *cr.Divisao();
    }
    // The first operand covers the state in which there is no division object, so Aberta is not
    // called through null.
    static bool Aberta(const TKalvoDMContaReceber &cr) { return cr.Divisao() && cr.Divisao()->Aberta(); }
    // Types one instalment into the editor (a null date leaves the one the editor proposes).
    static void Parcela(TKalvoDivisaoContaReceber &d, const QDate &vcto, const char *valor)
    {
        // Follows the path of a user: append, fill in, post. An exception from a field or from
        // Post passes through to the test.
        TnClientDataSet *ed = d.Editor()->nClientDataSet();
        ed->Append();
        if (vcto.isValid())
            d.Editor()->Campo(S("DATAVCTOCR"))->SetAsDate(vcto);
        // The value follows the date because, with withholding, the computed amounts depend on
        // what else is due that day as well as on the value.
        d.Editor()->Campo(S("VALORCR"))->SetAsDecimal(Dec(valor));
        ed->Post();
    }
    // The receivables of invoice A/120 as "document vcto value".
    static QStringList Receber()
    {
        // Documents sort as text, so A120-10 would come before A120-2. Expected lists written in
        // numeric order hold for up to nine instalments.
        QStringList r;
        Nutildb::TnSQLResult q =
            Nutildb::AbrirSQL(S("select NUMERODCTOCR, DATAVCTOCR, VALORCR from CONTARECEBER where CODIGOESCRIT = 1 "
                                "and SERIENS = 'A' and NUMERONS = 120 order by NUMERODCTOCR"));
        for (q->First(); !q->Eof(); q->Next())
            r << S("%1 %2 %3")
                     .arg(q->Fields(0)->AsString(), q->Fields(1)->AsDate().toString(S("dd/MM")),
                          Dec(q->Fields(2)->Value()).ToString(2));
        return r;
    }
    static Decimal Soma(const char *coluna)
    {
        // The temporary byte array behind constData() lives until the end of this full expression,
        // so the pointer stays valid while Valor runs. Null sums come back as zero through Dec.
        return Dec(Valor("CONTARECEBER", QString(S("sum(%1)").arg(S(coluna))).toUtf8().constData(),
                         "CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS = 120"));
    }
    static Decimal DaNota(const char *coluna)
    {
        return Dec(Valor("SERVICONOTA", coluna, "CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS = 120"));
    }

    // Owns the entity that the references returned by Entidade and Dividir depend on.
    std::unique_ptr<TnDMClientDataSet> FDm;
};

TEST_F(DbContaReceberDivTest, PlainSplitKeepsTheRestOnTheReceivableAndWritesOneReceivablePerInstalment)
{
    Nota();
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    // SetUp leaves the option at 1, hence no withholding.
    EXPECT_FALSE(d.ComRetidos());
    Parcela(d, D(10, 5), "300.00");
    Parcela(d, D(10, 6), "200.00");
    // 1000.00 - 300.00 - 200.00.
    EXPECT_EQ(d.Restante(), Dec("500.00"));
    // Correcting an instalment and removing one give their value back to the receivable.
    Parcela(d, D(10, 7), "50.00");
    // Delete acts on the current row, the 50.00 just posted, so the remainder goes from 450.00
    // back to 500.00.
    d.Editor()->nClientDataSet()->Delete();
    EXPECT_EQ(d.Restante(), Dec("500.00"));
    cr.GravarParcelas();

    EXPECT_FALSE(Aberta(cr));
    // In the plain split the original receivable becomes -1, keeping its due date and the
    // remainder, and the typed instalments start at -2.
    EXPECT_EQ(Receber(), (QStringList{S("A120-1 10/04 500.00"), S("A120-2 10/05 300.00"), S("A120-3 10/06 200.00")}));
    // The instalments carry what the receivable carried.
    for (const char *doc : {"A120-2", "A120-3"}) {
        SCOPED_TRACE(doc);
        Nutildb::TnSQLResult q = Nutildb::AbrirSQL(
            S("select CODIGOCLIENTE, DATAEMISSAOCR, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, ORIGEMDADO, CODIGOUSUARIO "
              "from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?"),
            {S(doc)});
        // Fatal, since the field reads below need a row.
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->Fields(0)->AsInteger(), 100);
        EXPECT_EQ(q->Fields(1)->AsDate(), D(1, 3));
        EXPECT_EQ(q->Fields(2)->AsInteger(), 1);
        EXPECT_EQ(q->Fields(3)->AsString(), S("de contrato"));
        EXPECT_EQ(q->Fields(4)->AsInteger(), 3);
        EXPECT_EQ(q->Fields(5)->AsInteger(), 1);
        // The user is the exception among the copied fields: it is compared with FAdmin, not with
        // the literal 1 that Nota stored.
        EXPECT_EQ(q->Fields(6)->AsInteger(), FAdmin);
    }
}

TEST_F(DbContaReceberDivTest, MovingAwayWhileSplittingReturnsOnceAndDropsWhatWasTyped)
{
    Nota();
    // A second receivable gives Next somewhere to go.
    Nota({}, 1, "A121", 121);
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    Parcela(d, D(10, 5), "300.00");
    // The first move is taken back: the entity stands on A120 again, the editor is empty and the
    // full 1000.00 is available.
    cr.nClientDataSet()->Next();
    EXPECT_EQ(cr.Campo(S("NUMERODCTOCR"))->AsString(), S("A120"));
    EXPECT_EQ(d.Editor()->nClientDataSet()->RecordCount(), 0);
    EXPECT_EQ(d.Restante(), Dec("1000.00"));
    // With the split abandoned, the same move now succeeds.
    cr.nClientDataSet()->Next();
    EXPECT_EQ(cr.Campo(S("NUMERODCTOCR"))->AsString(), S("A121"));
}

TEST_F(DbContaReceberDivTest, PlainSplitRefusesInstalmentsThatTakeTheWholeValueOrAreDatedTooEarly)
{
    Nota();
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    // 600.00 + 400.00 equals the 1000.00 of the receivable, so nothing would remain for A120-1.
    // Typing the rows is accepted; the refusal comes when writing.
    Parcela(d, D(10, 5), "600.00");
    Parcela(d, D(10, 6), "400.00");
    try {
        cr.GravarParcelas();
        // ADD_FAILURE records the failure without throwing, so the handler below cannot take it
        // for the expected exception.
        ADD_FAILURE() << "split written";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(),
                  S("A soma das parcelas é igual ao valor da Conta Receber atual: a conta atual ficaria sem valor "
                    "(informe parcelas que somem menos que ela)."));
    }
    // The document still has no -1 suffix, so not even the renaming was stored.
    EXPECT_EQ(Receber(), QStringList{S("A120 10/04 1000.00")});
    ASSERT_TRUE(Aberta(cr));

    // An instalment due before the receivable is dropped from the editor.
    d.Editor()->nClientDataSet()->Delete();
    // One row is left, the 600.00. The refused instalment must not add a second, nor change the
    // remainder of 400.00.
    const int antes = d.Editor()->nClientDataSet()->RecordCount();
    try {
        Parcela(d, D(9, 4), "10.00");
        ADD_FAILURE() << "early instalment posted";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Data de vencimento da parcela menor que o vencimento atual!"));
    }
    EXPECT_EQ(d.Editor()->nClientDataSet()->RecordCount(), antes);
    EXPECT_EQ(d.Restante(), Dec("400.00"));
    // Closing writes nothing.
    cr.FecharFormParcela();
    EXPECT_FALSE(Aberta(cr));
    EXPECT_EQ(Receber(), QStringList{S("A120 10/04 1000.00")});
}

TEST_F(DbContaReceberDivTest, OnlyOpenInvoiceReceivablesCanBeSplit)
{
    // One refusal: the receivable to stand on, the split mode to set and the exact message
    // expected.
    struct Caso {
        const char *documento;
        bool comRetidos;
        const char *mensagem;
    };
    Nota();
    Nota({}, 2, "A121", 121);
    Nota({}, 3, "A122", 122);
    Nota({}, 1, "A123-1", 123);
    // Document 77 is open but has no series or invoice number, so its refusal comes from the
    // missing invoice and not from its status.
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, '77', 100, ?, ?, 10, 1, 1, ?, 2)",
        {D(1, 3), D(1, 4), QDateTime(D(1, 3), QTime(8, 0))});
    // Statuses 2 and 3 both count as not open. A123-1 belongs to the newest invoice, so the
    // later-invoice refusal cannot be what stops it; its document already has an instalment
    // suffix.
    const Caso casos[] = {
        {"77", false, "É permitido dividir em várias parcelas somente as Contas a Receber referente as Notas Fiscais!"},
        {"A121", false, "É permitido dividir em várias parcelas somente as Contas a Receber em aberto!"},
        {"A122", false, "É permitido dividir em várias parcelas somente as Contas a Receber em aberto!"},
        {"A123-1", true, "A nota em questão já está parcelada!"},
        // Invoice 120 is followed by 121, 122 and 123 of the same client and series.
        {"A120", true, "Cliente possuí nota posterior emitida, portanto não é permitido parcelar!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        Sql("update OPCAOSISTEMA set VENCIMENTOPISCOFINSCSLL = ?", {c.comRetidos ? 2 : 1});
        // Each turn replaces FDm and destroys the previous entity, so `cr` must not be kept beyond
        // the iteration.
        TKalvoDMContaReceber &cr = Entidade(c.documento);
        try {
            cr.ProcessarContasReceber();
            ADD_FAILURE() << "split opened";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), S(c.mensagem));
        }
        EXPECT_FALSE(Aberta(cr));
    }
}

TEST_F(DbContaReceberDivTest, AFailureWhileWritingLeavesTheDatabaseAsItWasAndTheEditorOpen)
{
    Nota();
    // Another receivable already holds the third instalment's document.
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CODIGOCAIXAPLANO) values (1, 'A120-3', 100, ?, ?, 10, 1, "
        "1, "
        "?, 2, NULL)",
        {D(1, 3), D(1, 4), QDateTime(D(1, 3), QTime(8, 0))});
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    Parcela(d, D(10, 5), "300.00");
    Parcela(d, D(10, 6), "200.00");
    EXPECT_THROW(cr.GravarParcelas(), EnException);

    // A120 and the clashing row remain, while -1 and -2 are absent: the renaming and the second
    // instalment do not survive the failure of the third.
    EXPECT_EQ(Contar("CONTARECEBER", "NUMERODCTOCR in ('A120', 'A120-3')"), 2);
    EXPECT_EQ(Contar("CONTARECEBER", "NUMERODCTOCR in ('A120-1', 'A120-2')"), 0);
    EXPECT_EQ(Dec(Valor("CONTARECEBER", "VALORCR", "NUMERODCTOCR = 'A120'")), Dec("1000.00"));
    ASSERT_TRUE(Aberta(cr));
    EXPECT_EQ(d.Editor()->nClientDataSet()->RecordCount(), 2);
    // The entity in memory must also show the old document, or the second attempt would start from
    // a wrong name.
    EXPECT_EQ(cr.Campo(S("NUMERODCTOCR"))->AsString(), S("A120"));

    // Once the clash is gone the same rows are written.
    Sql("delete from CONTARECEBER where NUMERODCTOCR = 'A120-3'");
    // Nothing is typed again; the two rows kept in the editor are enough.
    cr.GravarParcelas();
    EXPECT_EQ(Receber(), (QStringList{S("A120-1 10/04 500.00"), S("A120-2 10/05 300.00"), S("A120-3 10/06 200.00")}));
}

TEST_F(DbContaReceberDivTest, WithholdingGrossesTheInstalmentUpByTheOtherRates)
{
    ComRetidos();
    // The net value starts at 10000.00 - 150.00 = 9850.00, with the three taxes still inside it.
    Nota({.bruto = "10000.00", .aliqIrrf = "1.50", .valorIrrf = "150.00"});
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    ASSERT_TRUE(d.ComRetidos());
    EXPECT_EQ(d.Retidos()->SaldoParcelar(), Dec("9850.00"));

    // The first instalment falls due with the invoice, and that cannot be changed.
    TnClientDataSet *ed = d.Editor()->nClientDataSet();
    ed->Append();
    EXPECT_EQ(d.Editor()->Campo(S("DATAVCTOCR"))->AsDate(), D(10, 4));
    EXPECT_THROW(d.Editor()->Campo(S("DATAVCTOCR"))->SetAsDate(D(20, 4)), EnException);
    d.Editor()->Campo(S("VALORCR"))->SetAsDecimal(Dec("4925.00"));
    // The typed value is net of IRRF at 1.50 %, so the base is 4925.00 / 0.985 = 5000.00. COFINS
    // at 3.00 % of that base is 150.00.
    EXPECT_EQ(d.Editor()->Campo(S("BasePis"))->AsDecimal(), Dec("5000.00"));
    EXPECT_EQ(d.Editor()->Campo(S("ValorCofins"))->AsDecimal(), Dec("150.00"));
    ed->Post();
    // 9850.00 - 4925.00 - (32.50 + 150.00 + 50.00)
    EXPECT_EQ(d.Retidos()->SaldoParcelar(), Dec("4692.50"));
    // A posted instalment cannot be edited in this mode.
    EXPECT_THROW(ed->Edit(), EnException);

    // A later instalment dated before the last one is refused.
    ed->Append();
    EXPECT_THROW(d.Editor()->Campo(S("DATAVCTOCR"))->SetAsDate(D(9, 4)), EnException);
    // Discards the refused row, so that Parcela starts from a fresh Append.
    ed->Cancel();
    Parcela(d, D(10, 5), "4925.00");
    // 4692.50 - 4925.00 - 232.50. The negative balance equals the withholding of both instalments,
    // 2 x 232.50.
    EXPECT_EQ(d.Retidos()->SaldoParcelar(), Dec("-465.00"));
    // Nothing is left to divide: no further instalment.
    EXPECT_THROW(ed->Append(), EnException);

    // The last instalment gives up what the two withhold, and the user is told so before it is written.
    Dialogs().Responder(0);
    // Needs the answer queued just above, because writing shows a dialog.
    cr.GravarParcelas();
    EXPECT_EQ(Dialogs().Textos(), QStringList{S("A última parcela possui impostos retidos, estes impostos serão "
                                                "deduzidos do valor da parcela devido o valor liquido da nota.")});
    // Unlike the plain split, the first typed instalment becomes -1 here and no remainder is kept.
    // The last one drops from 4925.00 to 4460.00, which is 465.00 less.
    EXPECT_EQ(Receber(), (QStringList{S("A120-1 10/04 4925.00"), S("A120-2 10/05 4460.00")}));
    // 10000.00 - 150.00 IRRF - 465.00 withheld, which is also 4925.00 + 4460.00.
    EXPECT_EQ(DaNota("VALORLIQUIDO"), Dec("9385.00"));
    EXPECT_EQ(DaNota("BASEPIS"), Dec("10000.00"));
    EXPECT_EQ(DaNota("VALORCSLL"), Dec("100.00"));

    // The invoice's instalments with what each withholds, by due date, and their sums.
    std::unique_ptr<TnDMPowerParam> viewer = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExibirParcelaNotaFiscal"));
    viewer->Configurar();
    viewer->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    viewer->Param(S("pSerieNS")).SetAsString(S("A"));
    viewer->Param(S("pNumeroNS")).SetAsString(S("120"));
    viewer->Executar();
    // As in Entidade, the object is created by name and the cast relies on that name.
    auto &v = static_cast<TKalvoDPExibirParcelaNotaFiscal &>(*viewer);
    v.nClientDataSet().First();
    EXPECT_EQ(v.nClientDataSet().FieldByName(S("NUMERODCTOCR"))->AsString(), S("A120-1"));
    EXPECT_EQ(v.Totais().Valor, Dec("9385.00"));
    // Twice the 32.50 that each base of 5000.00 yields at 0.65 %.
    EXPECT_EQ(v.Totais().Pis, Dec("65.00"));
    EXPECT_EQ(v.Totais().Cofins, Dec("300.00"));
    EXPECT_EQ(v.Totais().Csll, Dec("100.00"));
}

// Whatever the division, the invoice's withheld sums are those of its instalments, each instalment withholds its
// own base at the invoice's rates, and the instalments add up to the invoice's net value to the cent.
TEST_F(DbContaReceberDivTest, WithheldTaxesOfTheInstalmentsAddBackToTheInvoice)
{
    struct Caso {
        const char *nome;
        TnNotaTeste nota;
        std::vector<const char *> valores; // typed, one month apart
        const char *basePis;               // the invoice's PIS base after the split
    };
    // Typed values are net of IRRF, INSS and ISS: the sevenths add up to 98.50, which is 100.00 -
    // 1.50. The uneven case types 2052.45 against a net 2052.46, so the odd cent must still be
    // settled. The expected base leaves IRRF and INSS in, but takes withheld ISS out: 999.99 -
    // 20.00 = 979.99.
    const Caso casos[] = {
        {"thirds of 1000", {}, {"333.33", "333.33", "333.34"}, "1000.00"},
        {"sevenths with IRRF",
         {.bruto = "100.00", .aliqIrrf = "1.50", .valorIrrf = "1.50"},
         {"14.07", "14.07", "14.07", "14.07", "14.07", "14.07", "14.08"},
         "100.00"},
        {"IRRF and INSS, uneven",
         {.bruto = "2345.67", .aliqIrrf = "1.50", .valorIrrf = "35.19", .aliqInss = "11.00", .valorInss = "258.02"},
         {"700.00", "650.55", "701.90"},
         "2345.67"},
        {"part of the services subject", {.bruto = "1000.00", .sujeito = "333.33"}, {"500.00", "500.00"}, "333.33"},
        {"withheld ISS only", {.bruto = "999.99", .issRetido = "20.00"}, {"326.66", "326.66", "326.67"}, "979.99"},
        {"contract does not withhold", {.retem = false}, {"250.00", "750.00"}, "1000.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case reuses invoice 120 and document A120, so the previous rows have to go.
        // Receivables and items, which refer to the invoice, are deleted before it.
        Sql("delete from CONTARECEBER");
        Sql("delete from SERVICONOTAITEM");
        Sql("delete from SERVICONOTA");
        // Without this, Nota would find the old contract and ignore the `retem` of the new case.
        Sql("delete from SERVICOCONTRATO");
        ComRetidos();
        Nota(c.nota);
        TKalvoDMContaReceber &cr = Entidade();
        TKalvoDivisaoContaReceber &d = Dividir(cr);
        // The first instalment is due with the invoice and its date is fixed, so an invalid QDate
        // leaves the proposed 10/04. The others follow on 10/05, 10/06 and so on.
        for (size_t i = 0; i < c.valores.size(); ++i)
            Parcela(d, i == 0 ? QDate() : D(10, 4).addMonths(int(i)), c.valores[i]);
        // The answer is queued only when the last instalment will have taxes deducted, which is
        // when the dialog is expected.
        if (d.Retidos()->DeduzRetidosUltimaParcela())
            Dialogs().Responder(0);
        try {
            cr.GravarParcelas();
        } catch (const EnException &e) {
            // FAIL returns from the whole test, so the remaining cases do not run after a refused
            // write.
            FAIL() << e.Message().toStdString();
        }

        EXPECT_EQ(Contar("CONTARECEBER"), int(c.valores.size()));
        // The invoice must hold the sum of the instalments' rounded amounts. Applying the rate
        // once to the whole base could differ by a cent.
        for (const char *col : {"BASEPIS", "BASECOFINS", "BASECSLL", "VALORPIS", "VALORCOFINS", "VALORCSLL"})
            EXPECT_EQ(DaNota(col), Soma(col)) << col;
        EXPECT_EQ(DaNota("BASEPIS"), Dec(c.basePis));
        const Decimal retido = DaNota("VALORPIS") + DaNota("VALORCOFINS") + DaNota("VALORCSLL");
        EXPECT_EQ(DaNota("VALORLIQUIDO"),
                  DaNota("VALORBRUTO") - DaNota("VALORIRRF") - DaNota("VALORINSS") - DaNota("VALORISSRETIDO") - retido);
        // The rounding differences have to end up in some instalment, or the receivables would no
        // longer match the invoice.
        EXPECT_EQ(Soma("VALORCR"), DaNota("VALORLIQUIDO"));
        if (!c.nota.retem) {
            EXPECT_TRUE(retido.IsZero());
        }

        Nutildb::TnSQLResult q = Nutildb::AbrirSQL(
            S("select BASEPIS, VALORPIS, BASECOFINS, VALORCOFINS, BASECSLL, VALORCSLL, ALIQPIS from CONTARECEBER"));
        for (q->First(); !q->Eof(); q->Next()) {
            // Recomputes an amount from the base stored in the current row: base times rate over
            // 100, to two decimals. In the select each base is directly followed by its amount,
            // hence the index pairs 0/1, 2/3 and 4/5. Without withholding in the contract the
            // expected amount is zero although a base is stored.
            const auto retidoDe = [&](int base, const char *aliq) {
                return c.nota.retem ? (Dec(q->Fields(base)->Value()) * Dec(aliq)).Div(Decimal(100), 2) : Decimal();
            };
            EXPECT_EQ(Dec(q->Fields(1)->Value()), retidoDe(0, c.nota.aliqPis));
            EXPECT_EQ(Dec(q->Fields(3)->Value()), retidoDe(2, c.nota.aliqCofins));
            EXPECT_EQ(Dec(q->Fields(5)->Value()), retidoDe(4, c.nota.aliqCsll));
            // The rate is copied to the instalment even when nothing is withheld.
            EXPECT_EQ(Dec(q->Fields(6)->Value()), Dec(c.nota.aliqPis));
        }
        // Lets go of the entity before the next turn deletes the rows it stands on.
        FDm.reset();
    }
}

TEST_F(DbContaReceberDivTest, AnInstalmentOnADateWhoseOtherInvoicesWithheldStartsFromNothingAndIgnoresTheLimit)
{
    ComRetidos();
    // The limit is compared with the tax, not with the base: 6.98 is below 10 and would be waived
    // on either date if the limit applied to both.
    Sql("update CFGESCRITORIO set LIMITEPISCONFINSCSLL = 10");
    // Invoice 110, older, due on 10/05 and already withheld.
    Sql("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORBRUTO, BASECSLL, "
        "VALORCSLL) values (1, 'B', 110, 100, ?, ?, 2, '0', '0', 1, ?, 1, 500, 500, 5)",
        {D(1, 2), D(1, 2), QDateTime(D(1, 2), QTime(8, 0))});
    // 500 less the CSLL of 5 already withheld. Its due date, 10/05, is what links it to the second
    // instalment below.
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
        "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
        "values (1, 'B110', 100, 'B', 110, ?, ?, 495, 1, 1, ?, 1)",
        {D(1, 2), D(10, 5), QDateTime(D(1, 2), QTime(8, 0))});
    Nota({.bruto = "300.00"});
    TKalvoDMContaReceber &cr = Entidade();
    TKalvoDivisaoContaReceber &d = Dividir(cr);
    // 10/04: nothing else due; the 4.65 % of 150.00 (6.98) stays under the limit of 10 and is waived.
    Parcela(d, QDate(), "150.00");
    EXPECT_EQ(d.Editor()->Campo(S("SaldoPis"))->AsDecimal(), Decimal());
    EXPECT_EQ(d.Editor()->Campo(S("ValorCofins"))->AsDecimal(), Decimal());
    // 10/05: invoice 110 withheld CSLL that day: balances 0 and no limit.
    Parcela(d, D(10, 5), "150.00");
    EXPECT_EQ(d.Editor()->Campo(S("SaldoCsll"))->AsDecimal(), Decimal());
    EXPECT_EQ(d.Editor()->Campo(S("BaseCsll"))->AsDecimal(), Dec("150.00"));
    // 3.00 % of 150.00, withheld although the three taxes together, 6.98, are below the limit.
    EXPECT_EQ(d.Editor()->Campo(S("ValorCofins"))->AsDecimal(), Dec("4.50"));
    Dialogs().Responder(0);
    cr.GravarParcelas();
    // Comes from the second instalment alone, since the first was waived.
    EXPECT_EQ(DaNota("VALORCOFINS"), Dec("4.50"));
    // 300.00 - 6.98: the last instalment is written as 143.02 and the first stays at 150.00.
    EXPECT_EQ(Soma("VALORCR"), Dec("293.02"));
}

TEST_F(DbContaReceberDivTest, AnInvoiceWithoutGrossValueIsRefusedInsteadOfDividingByZero)
{
    ComRetidos();
    // A gross value of zero leaves the invoice without items and the receivable at zero, so there
    // is no total to share out in proportion.
    Nota({.bruto = "0.00"});
    TKalvoDMContaReceber &cr = Entidade();
    // The refusal comes on opening, before an editor exists, and as the EnException that the other
    // refusals use.
    EXPECT_THROW(cr.ProcessarContasReceber(), EnException);
    EXPECT_FALSE(Aberta(cr));
}

} // namespace
