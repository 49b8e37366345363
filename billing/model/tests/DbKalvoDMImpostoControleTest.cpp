// Tax control on a database: date rules of a tax, the status kept by its payments, the choice of the tax being paid and
// its display.
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"
#include "tests/support/EscritaConcorrente.h"

#include <gtest/gtest.h>

namespace
{

// Drives the tax control and tax payment entities on a database and checks what they store, refuse
// and show. A tax is first stored through its own entity, which gives back a key, and payments are
// then posted against that key through a second entity. The tax's status is read back from the
// table, because it is the payment's write that changes it. Refusals are recognised by the field
// name or the text the exception carries.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Amounts are written as text, so no binary floating-point literal enters a comparison. This
// matters where 0.10 and 0.20 must make exactly 0.30.
Decimal V(const char *s)
{
    return Decimal::Parse(QString::fromUtf8(s));
}
// Takes the day first, the reverse of QDate: D(1, 3) is 1 March 2024.
QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}

// Both texts are compared in full with the exception's message, so a change of wording or accent
// in the entity fails the tests that use them.
const char *kSemImposto = "Informe o imposto que está sendo baixado!";
const char *kImpostoPago = "Este imposto já está totalmente pago!";

// The display of the tax being paid, as "caption=text" lines.
QStringList Informacoes(TnDMClientDataSet &dm)
{
    QStringList out;
    // The method is called by name through Qt's meta-object system, so a renamed method or a
    // changed return type fails here at run time, not when compiling. The direct connection runs
    // it at once in this thread, which fills the list before it is returned.
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&dm, "InformacoesTexto", Qt::DirectConnection, Q_RETURN_ARG(QStringList, out)));
    return out;
}

// Runs the handler that leaving the tax key field triggers. An exception thrown by the handler
// passes through to the caller, and the refusal tests catch it there.
void EscolherImposto(TnDMClientDataSet &dm)
{
    ASSERT_TRUE(dm.ExecutarManipulador(QStringLiteral("nClientDataSetCHAVECONTROLEIMPOSTODefIntExit")));
}

class DbImpostoControleTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // The display test expects these names back: company 12 must read "0012 Empresa Doze",
        // while a company without a row here must read empty.
        Nutildb::ExecutarSQLDireto(S("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (12, 'Empresa Doze')"));
        Nutildb::ExecutarSQLDireto(
            S("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (12, 3, 'Filial Três')"));
        Nutildb::ExecutarSQLDireto(S("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) "
                                     "values (1708, 6, 'IRRF serviços')"));
    }
    // Leaves the row in insert, so the caller decides whether to post it, expect a refusal or
    // cancel. The default dates satisfy both date rules: the period runs from 1 to 31 March and
    // the tax is due on 20 April.
    static void NovoImposto(TnDMClientDataSet &dm, const Decimal &valor, const QDate &ini = D(1, 3),
                            const QDate &fim = D(31, 3), const QDate &vcto = D(20, 4), int empresa = 12)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOEMPRESA"))->SetAsInteger(empresa);
        dm.Campo(S("CODIGOESTAB"))->SetAsInteger(3);
        dm.Campo(S("CODIGOIMPOSTO"))->SetAsInteger(1708);
        dm.Campo(S("VARIACAOIMPOSTO"))->SetAsInteger(6);
        dm.Campo(S("DATAINICIALAPURACAO"))->SetAsDate(ini);
        dm.Campo(S("DATAFINALAPURACAO"))->SetAsDate(fim);
        dm.Campo(S("DATAVCTOIMPOSTO"))->SetAsDate(vcto);
        dm.Campo(S("VALORIMPOSTO"))->SetAsDecimal(valor);
    }
    // A tax stored through its entity; answers its key.
    int Imposto(const Decimal &valor, int empresa = 12)
    {
        auto dm = Abrir("TKalvoDMImpostoControle");
        NovoImposto(*dm, valor, D(1, 3), D(31, 3), D(20, 4), empresa);
        dm->nClientDataSet()->Post();
        // Read after the post because the caller supplies no key; the entity numbers the tax.
        return dm->Campo(S("CHAVECONTROLEIMPOSTO"))->AsInteger();
    }
    // Sets no payment number, since the entity gives it. The posted payment stays the current row,
    // and callers rely on that to read its number.
    static void Pagar(TnDMClientDataSet &dm, int chave, const Decimal &valor)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(chave);
        dm.Campo(S("DATAPGTOIMPOSTO"))->SetAsDate(D(15, 4));
        dm.Campo(S("VALORPGTOIMPOSTO"))->SetAsDecimal(valor);
        dm.nClientDataSet()->Post();
    }
    // Asks the table instead of a dataset, since no open tax dataset would notice a status changed
    // by a payment. The values met here are 1 for open, 2 for partly paid and 3 for fully paid.
    static int Status(int chave)
    {
        return nDMSQLDataSet::PegarValorCampo(S("IMPOSTOCONTROLE"), S("STATUSIMPOSTO"), S("CHAVECONTROLEIMPOSTO = ?"),
                                              {chave})
            .toInt();
    }
};

// One dataset serves all the cases, so a refused row has to be cancelled before the next one is
// appended. The row count after each case shows that a refusal stored nothing.
TEST_F(DbImpostoControleTest, AssessmentAndDueDatesRefuseOnTheRightField)
{
    struct Caso {
        QDate ini, fim, vcto;
        const char *campo; // empty: accepted
    };
    // The start may not pass the end, and the due date may not fall before the end; equality
    // satisfies both rules. The last row breaks both, and the field it names shows that the period
    // rule is tested first.
    const Caso casos[] = {
        {D(1, 3), D(31, 3), D(20, 4), ""},
        {D(31, 3), D(31, 3), D(31, 3), ""},                // equal dates pass
        {D(2, 3), D(1, 3), D(20, 4), "DATAFINALAPURACAO"}, // start a day after the end
        {D(1, 3), D(31, 3), D(30, 3), "DATAVCTOIMPOSTO"},  // due before the end
        {D(5, 3), D(1, 3), D(1, 2), "DATAFINALAPURACAO"},  // both broken: the first rule
    };
    auto dm = Abrir("TKalvoDMImpostoControle");
    ASSERT_TRUE(dm);
    // Grows with the accepted cases, so it ends at 2.
    int gravados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.ini.toString().toStdString() << " " << c.campo);
        NovoImposto(*dm, V("10.00"), c.ini, c.fim, c.vcto);
        if (!*c.campo) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            ++gravados;
        } else {
            // Caught by hand because the field name in the exception is what tells the two date
            // rules apart.
            try {
                dm->nClientDataSet()->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S(c.campo));
            }
            dm->nClientDataSet()->Cancel();
        }
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("IMPOSTOCONTROLE"), QString(), QString()), gravados);
    }
    // Codes out of range are refused as they are typed.
    NovoImposto(*dm, V("10.00"));
    for (const auto &[campo, texto] : {std::pair{"CHAVECONTROLEIMPOSTO", "Chave do controle de impostos inválido!"},
                                       {"CODIGOIMPOSTO", "Código do imposto inválido!"}}) {
        SCOPED_TRACE(campo);
        try {
            // The assignment itself must throw; no post is attempted for these values.
            dm->Campo(S(campo))->SetAsInteger(0);
            ADD_FAILURE() << "0 accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.Message(), S(texto));
        }
    }
    dm->nClientDataSet()->Cancel();
    // A new tax starts open, numbered, stamped with the user and typed origin.
    dm->nClientDataSet()->First();
    // The current row is the one stored by the first case. NovoImposto sets none of the four
    // fields read from here on, so their values come from the entity.
    EXPECT_EQ(dm->Campo(S("CHAVECONTROLEIMPOSTO"))->AsInteger(), 1);
    EXPECT_EQ(dm->Campo(S("STATUSIMPOSTO"))->AsInteger(), 1);
    EXPECT_EQ(dm->Campo(S("ORIGEMDADO"))->AsInteger(), 2);
    EXPECT_EQ(dm->Campo(S("CODIGOUSUARIO"))->AsInteger(), Con().CodigoUsuario());
}

// Inserts, edits and deletes payments of two taxes through one dataset, so it also shows that
// paying one tax leaves the status of the other alone.
TEST_F(DbImpostoControleTest, StatusFollowsTheSumOfThePaymentsOnEveryWrite)
{
    const int chave = Imposto(V("100.00"));
    const int outro = Imposto(V("0.30"));
    auto baixa = Abrir("TKalvoDMImpostoBaixa");
    ASSERT_TRUE(baixa);

    Pagar(*baixa, chave, V("40.00"));
    EXPECT_EQ(Status(chave), 2);
    Pagar(*baixa, chave, V("60.00"));
    // 40 + 60 equals the value of 100 exactly, and equality already counts as fully paid.
    EXPECT_EQ(Status(chave), 3);
    EXPECT_EQ(baixa->Campo(S("SEQIMPOSTOBAIXA"))->AsInteger(), 2);
    // Deleting the second returns it to partial, deleting both to open.
    ASSERT_TRUE(baixa->nClientDataSet()->Locate(S("CHAVECONTROLEIMPOSTO;SEQIMPOSTOBAIXA"), {chave, 2}));
    baixa->nClientDataSet()->Delete();
    EXPECT_EQ(Status(chave), 2);
    // Changing the payment's value recomputes too.
    ASSERT_TRUE(baixa->nClientDataSet()->Locate(S("CHAVECONTROLEIMPOSTO;SEQIMPOSTOBAIXA"), {chave, 1}));
    baixa->nClientDataSet()->Edit();
    baixa->Campo(S("VALORPGTOIMPOSTO"))->SetAsDecimal(V("100.00"));
    baixa->nClientDataSet()->Post();
    EXPECT_EQ(Status(chave), 3);
    // The edited payment is still the current row after its post. It is the last one of this tax,
    // so the sum falls to zero.
    baixa->nClientDataSet()->Delete();
    EXPECT_EQ(Status(chave), 1);

    // Payments above the balance make it total; cents add up exactly (0.10 + 0.20 = 0.30).
    Pagar(*baixa, outro, V("0.10"));
    EXPECT_EQ(Status(outro), 2);
    Pagar(*baixa, outro, V("0.20"));
    EXPECT_EQ(Status(outro), 3);
    EXPECT_EQ(Status(chave), 1);
    const int maior = Imposto(V("50.00"));
    Pagar(*baixa, maior, V("80.00"));
    // 80 against a value of 50 is accepted and not refused as too much.
    EXPECT_EQ(Status(maior), 3);
}

// Two users pay the same tax at once: the other user's payment of 40 is written
// but not yet committed when this user's payment of 60 is applied. The status
// must count both once the other commits.
TEST_F(DbImpostoControleTest, ConcurrentPaymentsOfOneTaxEndWithTheStatusOfBoth)
{
    const int chave = Imposto(V("100.00"));
    TnEscritaConcorrente outro(TestParams(), [&](TnDMConexao &con) {
        // Number 50 leaves the low numbers free, so the two payments do not collide on their key
        // even if this user's payment is numbered while the other row is still invisible.
        Nutildb::ExecutarSQLDireto(
            S("insert into IMPOSTOBAIXA (CHAVECONTROLEIMPOSTO, SEQIMPOSTOBAIXA, DATAPGTOIMPOSTO, "
              "VALORPGTOIMPOSTO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
              "values (?, 50, ?, 40, 1, ?, 2)"),
            {chave, D(10, 4), QDateTime(D(10, 4), QTime(10, 0))}, &con);
        // Does by hand what a payment of 40 out of 100 does to the tax, and holds the tax row
        // until the commit. A sum taken without the other payment would be 60 and leave status 2;
        // with both it is 100 and gives 3.
        Nutildb::ExecutarSQLDireto(S("update IMPOSTOCONTROLE set STATUSIMPOSTO = 2 where CHAVECONTROLEIMPOSTO = ?"),
                                   {chave}, &con);
    });
    auto baixa = Abrir("TKalvoDMImpostoBaixa");
    ASSERT_TRUE(baixa);
    Pagar(*baixa, chave, V("60.00"));
    // The other writer must have finished before the status is read, or the result would not be
    // final.
    outro.Esperar();
    EXPECT_EQ(Status(chave), 3);
}

TEST_F(DbImpostoControleTest, ChoosingTheTaxRefusesOnePaidAndProposesBalanceAndDueDate)
{
    const int chave = Imposto(V("100.00"));
    // A tax of value 0 has no balance from the start, so it must be refused as paid without having
    // a single payment.
    const int zero = Imposto(V("0.00"));
    auto baixa = Abrir("TKalvoDMImpostoBaixa");
    ASSERT_TRUE(baixa);
    Pagar(*baixa, chave, V("30.25"));

    baixa->nClientDataSet()->Append();
    // No tax chosen.
    try {
        EscolherImposto(*baixa);
        ADD_FAILURE() << "an empty tax was accepted";
    } catch (const EnField &e) {
        EXPECT_EQ(e.FieldName(), S("CHAVECONTROLEIMPOSTO"));
        EXPECT_EQ(e.Message(), S(kSemImposto));
    }
    baixa->Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(chave);
    EscolherImposto(*baixa);
    // The proposal is the balance: 100.00 - 30.25 = 69.75. The date proposed is the tax's due
    // date, not the 15 April of the earlier payment.
    EXPECT_EQ(baixa->Campo(S("VALORPGTOIMPOSTO"))->AsDecimal(), V("69.75"));
    EXPECT_EQ(baixa->Campo(S("DATAPGTOIMPOSTO"))->AsDate(), D(20, 4));
    // Posts the proposal untouched; 30.25 + 69.75 reaches 100.00 and closes the tax.
    baixa->nClientDataSet()->Post();
    EXPECT_EQ(Status(chave), 3);

    // Fully paid, and a tax of value 0: both refused as paid.
    for (int k : {chave, zero}) {
        SCOPED_TRACE(k);
        baixa->nClientDataSet()->Append();
        baixa->Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(k);
        try {
            EscolherImposto(*baixa);
            ADD_FAILURE() << "a paid tax was accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.Message(), S(kImpostoPago));
        }
        baixa->nClientDataSet()->Cancel();
    }

    // The lookup offers only taxes not fully paid.
    QString condicao;
    QVariantList params;
    baixa->FiltroLookup(S("CHAVECONTROLEIMPOSTO"), condicao, params);
    // Status 3 is the fully paid one. White space is collapsed first, so the layout of the SQL
    // text does not matter.
    EXPECT_EQ(condicao.simplified(), S("STATUSIMPOSTO <> 3"));
}

TEST_F(DbImpostoControleTest, DisplayOfTheTaxBeingPaidShowsNamesAndLeavesUnknownOnesEmpty)
{
    const int chave = Imposto(V("1234567.80"));
    // No row exists for company 99, and the tax is stored all the same.
    const int semEmpresa = Imposto(V("10.00"), 99);
    auto baixa = Abrir("TKalvoDMImpostoBaixa");
    ASSERT_TRUE(baixa);
    // Without a form there is no display.
    baixa->nClientDataSet()->Append();
    baixa->Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(chave);
    EXPECT_TRUE(Informacoes(*baixa).isEmpty());
    baixa->nClientDataSet()->Cancel();

    // Interactive mode and the form come before the append; the block above shows that the display
    // stays empty without them.
    baixa->SetInterativo(true);
    baixa->ConstruirForm();
    baixa->nClientDataSet()->Append();
    baixa->Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(chave);
    // The lists are compared position by position, so the order of the lines is part of the
    // contract. Company and branch codes are padded to four digits, and status 1 reads "Aberto".
    const QStringList esperado = {S("Empresa=0012 Empresa Doze"),
                                  S("Filial=0003 Filial Três"),
                                  S("Imposto=1708 IRRF serviços"),
                                  S("Variação=6"),
                                  S("Data Inicial Apuração=01/03/2024"),
                                  S("Data Final Apuração=31/03/2024"),
                                  S("Data Vencimento=20/04/2024"),
                                  S("Valor Imposto=1.234.567,80"),
                                  S("Situação=Aberto")};
    EXPECT_EQ(Informacoes(*baixa), esperado);

    // A company without its row shows an empty company and branch, not the bare codes.
    baixa->Campo(S("CHAVECONTROLEIMPOSTO"))->SetAsInteger(semEmpresa);
    // Read again with the row still unposted: the display follows the key being typed, not a
    // stored payment.
    const QStringList info = Informacoes(*baixa);
    // Stops the test on a short list, since the lines below index up to position 7.
    ASSERT_EQ(info.size(), 9);
    EXPECT_EQ(info.at(0), S("Empresa="));
    EXPECT_EQ(info.at(1), S("Filial="));
    EXPECT_EQ(info.at(2), S("Imposto=1708 IRRF serviços"));
    EXPECT_EQ(info.at(7), S("Valor Imposto=10,00"));
    baixa->nClientDataSet()->Cancel();
}

} // namespace
