// Cost-centre splits on a database: analytic and percentage rules, the proposal of the remainder, the sum checked again
// inside the write (two users) and the copy of a client split into the contracts.
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"
#include "tests/support/EscritaConcorrente.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Checks how a service's cost is split among cost centres, per contract and per client, on a
// database. Splits are posted through the entities and the stored percentages are summed from the
// tables, which must not pass 100 for a service within a contract. The sum is tested before the
// write and once more inside it, so some tests let a second connection write between the two or
// hold its write open. A new client split also writes copies into the contracts, and all of it
// stands or falls together.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
Decimal V(const char *s)
{
    return Decimal::Parse(QString::fromUtf8(s));
}

// Both texts are compared in full with the message of the exception, so the wording is part of
// what is tested.
const char *kMaximo = "A soma dos percentuais do serviço ultrapassa o máximo de 100%!";
const char *kAnalitica = "O centro de custo informado deve ser analítico!";

// Runs `outro` once, right after the entity's checks of the row being posted and
// before it is written: another user's work in that window.
void DepoisDeValidar(TnDMClientDataSet &dm, std::function<void()> outro)
{
    TnClientDataSet *ds = dm.nClientDataSet();
    // The capture copies the handler already installed before the assignment replaces it; without
    // that copy the entity's own checks would be lost. The action sits behind a shared pointer so
    // that copies of this handler share one action and it cannot run once per copy.
    ds->BeforePost = [anterior = ds->BeforePost,
                      outro = std::make_shared<std::function<void()>>(std::move(outro))](TnClientDataSet *d) {
        // The entity's checks go first. If they throw, the other user's action does not run and
        // stays waiting for a later post.
        if (anterior)
            anterior(d);
        // The action is taken out before it is called, so a later post, or one nested inside the
        // action, does not run it again.
        if (auto f = std::exchange(*outro, nullptr))
            f();
    };
}

// Each test starts with offices 1 and 2, both holding a contract with client 100. A client split
// must therefore produce two copies.
class DbCentroCustoTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        for (int e : {1, 2})
            Escritorio(e);
        Pessoa(100, "Cliente Cem");
        for (int e : {1, 2})
            Nutildb::ExecutarSQLDireto(S("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (?, 100)"),
                                       {e});
        // Type 2 is an analytic cost centre and type 1 a synthetic one, so 19 is the one that must
        // be refused. The code 9000000001 does not fit in 32 bits and catches any narrowing on the
        // way to the table.
        const struct {
            qint64 codigo;
            int tipo;
        } centros[] = {{11, 2}, {12, 2}, {13, 2}, {19, 1}, {9000000001LL, 2}};
        for (const auto &c : centros)
            Nutildb::ExecutarSQLDireto(S("insert into FPRCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, "
                                         "CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) values (?, ?, ?, ?)"),
                                       {c.codigo, c.tipo, S("1.%1").arg(c.codigo), S("Centro %1").arg(c.codigo)});
        // Only office 1 is set up to use accounting cost centres; the test of the notice relies on
        // office 2 having no such row.
        Nutildb::ExecutarSQLDireto(
            S("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, UTILCENTROCUSTOCTB) values (1, '1')"));
    }
    void TearDown() override { KalvoDbAdminTest::TearDown(); }
    // The entity on another user's connection.
    std::unique_ptr<TnDMClientDataSet> AbrirEm(const char *classe, TnDMConexao &con)
    {
        std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S(classe)));
        EXPECT_NE(dm, nullptr) << classe;
        if (!dm)
            return dm;
        // The entity and its provider are both moved to the other connection before opening. With
        // either left behind, part of the work would run as this user and the tests with two users
        // would prove nothing.
        dm->SetConexao(&con);
        dm->nDataSetProvider()->SetConnection(&con);
        dm->nClientDataSetOpen();
        return dm;
    }
    // A new contract split row; the percentage only when given.
    static void Novo(TnDMClientDataSet &dm, int escrit, int servico, qint64 centro, const char *percentual = nullptr)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInt64(centro);
        // Set after office and client, because choosing the service proposes what is left of 100
        // in that contract's split. A percentage given by the caller is assigned afterwards and
        // replaces the proposal.
        dm.Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        if (percentual)
            dm.Campo(S("PERCENTUALCC"))->SetAsDecimal(V(percentual));
    }
    // Takes no office, since a client split applies to the client's contracts in whichever office
    // they are.
    static void NovoCliente(TnDMClientDataSet &dm, int servico, qint64 centro, const char *percentual)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInt64(centro);
        dm.Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        dm.Campo(S("PERCENTUALCC"))->SetAsDecimal(V(percentual));
    }
    // Adds the stored percentages as decimals. The connection decides whose view of the data is
    // read, so a test can compare what both users see.
    static Decimal Soma(const char *tabela, const QString &cond, const QVariantList &params, TnDMConexao *con = nullptr)
    {
        Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select PERCENTUALCC from %1 where %2").arg(S(tabela), cond), params, con);
        Decimal s;
        for (ds->First(); !ds->Eof(); ds->Next())
            s += ds->Fields(0)->AsDecimal();
        return s;
    }
    static int Linhas(const char *tabela, const QString &cond = QString(), const QVariantList &params = {})
    {
        return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), cond, params);
    }
};

TEST_F(DbCentroCustoTest, ContractSplitProposesTheRemainderAndRefusesAboveOneHundred)
{
    auto dm = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(dm);
    Novo(*dm, 1, 5, 11, "60.00");
    dm->nClientDataSet()->Post();
    Novo(*dm, 1, 5, 12);
    // 100 - 60 = 40.
    EXPECT_EQ(dm->Campo(S("PERCENTUALCC"))->AsDecimal(), V("40.00")); // proposed on choosing the service
    dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(V("30.00"));
    dm->nClientDataSet()->Post();

    struct Caso {
        qint64 centro;
        const char *percentual;
        const char *erro; // "campo": refused on PERCENTUALCC, "analitico": the analytic text, "": accepted
    };
    // The cases build on 60 + 30 = 90 already stored, so their order matters: 15.00 would make 105
    // and 10.01 would make 100.01, while 10.00 fits. Centre 19 with 0.01 would make only 90.01, so
    // nothing but its type can refuse it.
    const Caso casos[] = {
        {13, "15.00", "campo"},           // 60 + 30 + 15
        {19, "0.01", "analitico"},        // synthetic: refused before the percentage is looked at
        {777, "5.00", "analitico"},       // no such cost centre
        {9000000001LL, "10.01", "campo"}, // a cent above
        {13, "10.00", ""},                // exactly 100
        {9000000001LL, "0.01", "campo"},  // nothing left
    };
    int gravados = 2;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.centro << " " << c.percentual);
        Novo(*dm, 1, 5, c.centro);
        if (c.centro == 13 && !*c.erro) {
            // The proposal is 100 - 90 = 10; the rows refused before this one do not count.
            EXPECT_EQ(dm->Campo(S("PERCENTUALCC"))->AsDecimal(), V("10.00"));
        }
        dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(V(c.percentual));
        const QString erro = S(c.erro);
        try {
            dm->nClientDataSet()->Post();
            EXPECT_TRUE(erro.isEmpty()) << "accepted";
            ++gravados;
        } catch (const EnField &e) {
            // A refusal for the sum is tied to the percentage field, while one for the cost centre
            // arrives as a general exception. The two handlers tell them apart.
            EXPECT_EQ(erro, S("campo")) << e.what();
            EXPECT_EQ(e.FieldName(), S("PERCENTUALCC"));
            EXPECT_EQ(e.Message(), S(kMaximo));
        } catch (const EnException &e) {
            EXPECT_EQ(erro, S("analitico")) << e.what();
            EXPECT_EQ(e.Message(), S(kAnalitica));
        }
        if (!erro.isEmpty())
            dm->nClientDataSet()->Cancel();
        EXPECT_EQ(Linhas("SERVICOCONTRATOCUSTO"), gravados);
    }
    // 60 + 30 + 10, with nothing left behind by the refused rows.
    EXPECT_EQ(Soma("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = 5"), {}), V("100.00"));

    // Percentages outside 0.01 to 100 are refused as they are typed.
    Novo(*dm, 2, 5, 12);
    // The assignment throws and the row stays in insert, so one row serves the three values.
    for (const char *fora : {"0.00", "100.01", "-1.00"})
        EXPECT_THROW(dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(V(fora)), EnField) << fora;
    dm->nClientDataSet()->Cancel();

    // Another contract's split of the same service counts on its own.
    Novo(*dm, 2, 5, 11, "100.00");
    // Service 5 is already full in office 1, yet 100 is accepted here because the sum is kept per
    // contract.
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
}

// Centre 11 stays at 60 while centre 12 is changed again and again. 35 gives 95 and 40 gives
// exactly 100, but 40.01 gives 100.01 and is refused. If the row's old 30 were still counted, 35
// would already make 60 + 30 + 35 = 125 and be refused wrongly.
TEST_F(DbCentroCustoTest, EditingCountsTheStoredSumWithoutTheRowsOldPercentage)
{
    auto dm = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(dm);
    Novo(*dm, 1, 6, 11, "60.00");
    dm->nClientDataSet()->Post();
    Novo(*dm, 1, 6, 12, "30.00");
    dm->nClientDataSet()->Post();

    const struct {
        const char *novo;
        bool aceito;
    } casos[] = {{"35.00", true}, {"40.00", true}, {"40.01", false}, {"0.01", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.novo);
        ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCENTROCUSTO"), 12));
        // Kept before the edit, since a refused post must leave this value in the table.
        const Decimal antes = dm->Campo(S("PERCENTUALCC"))->AsDecimal();
        dm->nClientDataSet()->Edit();
        dm->Campo(S("PERCENTUALCC"))->SetAsDecimal(V(c.novo));
        if (c.aceito) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
        } else {
            EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
            dm->nClientDataSet()->Cancel();
        }
        // The condition selects a single row, so the sum is simply its stored percentage.
        EXPECT_EQ(Soma("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = 6 and CODIGOCENTROCUSTO = 12"), {}),
                  c.aceito ? V(c.novo) : antes);
    }
}

TEST_F(DbCentroCustoTest, OfficeWithoutAccountingCostCentresIsToldButTheSplitIsStored)
{
    auto dm = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(dm);
    // The notice is a dialog, so the entity is put in interactive mode first.
    dm->SetInterativo(true);
    Novo(*dm, 1, 5, 11, "50.00");
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Dialogs().Textos().isEmpty());
    Novo(*dm, 2, 5, 11, "50.00");
    dm->nClientDataSet()->Post();
    // One notice, raised by the second post. It informs without refusing, as the count of two rows
    // shows.
    EXPECT_EQ(Dialogs().Textos(),
              QStringList{S("Escritório não está configurado para utilizar centro de custo contábil...")});
    EXPECT_EQ(Linhas("SERVICOCONTRATOCUSTO"), 2);
}

// Two users split the same service at once: each row passes its check against
// what is stored, the other user's row is stored in between, and the write
// itself refuses the second.
TEST_F(DbCentroCustoTest, SumIsCheckedAgainInsideTheWriteWhenAnotherUserStoredMeanwhile)
{
    TnDMConexao &outra = OpenSecondConnection();
    outra.SetUsuario(Con().CodigoUsuario(), S("admin"));
    auto dmOutro = AbrirEm("TKalvoDMSERVICOCONTRATOCUSTO", outra);
    auto dm = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(dm && dmOutro);

    // Installed before the row is built and run during its post. The first check finds nothing
    // stored and lets 60 pass; then the other 60 is committed, and the check inside the write
    // finds 120.
    DepoisDeValidar(*dm, [&] {
        Novo(*dmOutro, 1, 7, 11, "60.00");
        dmOutro->nClientDataSet()->Post(); // stored and committed by the other user
    });
    Novo(*dm, 1, 7, 12, "60.00");
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "120% stored";
    } catch (const EnField &e) {
        // The late refusal names the same field as the early one, so the user sees no difference.
        EXPECT_EQ(e.FieldName(), S("PERCENTUALCC"));
    }
    // Both connections must read 60, which shows that the other user's row is committed and this
    // user's is not.
    for (TnDMConexao *c : {&Con(), &outra})
        EXPECT_EQ(Soma("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = 7"), {}, c), V("60.00"));
    EXPECT_EQ(dm->nClientDataSet()->ChangeCount(), 1); // the user's row is kept pending, not lost

    // The client split, the same way.
    auto clienteOutro = AbrirEm("TKalvoDMPESSOAFINCLIENTECUSTO", outra);
    auto cliente = Abrir("TKalvoDMPESSOAFINCLIENTECUSTO");
    ASSERT_TRUE(cliente && clienteOutro);
    DepoisDeValidar(*cliente, [&] {
        NovoCliente(*clienteOutro, 4, 11, "70.00");
        clienteOutro->nClientDataSet()->Post();
    });
    // 70 + 40 = 110, so the write is refused.
    NovoCliente(*cliente, 4, 12, "40.00");
    EXPECT_THROW(cliente->nClientDataSet()->Post(), EnField);
    EXPECT_EQ(Soma("PESSOAFINCLIENTECUSTO", S("CODIGOSERVICOESCRIT = 4"), {}), V("70.00"));
    // One copy for each of the two offices, made by the other user's split; the refused one added
    // none.
    EXPECT_EQ(Linhas("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = 4")), 2); // the other user's copies only
}

// The other user's write is still open (its contract locked, as this program
// locks it, and its row not committed) when this user's row is written.
TEST_F(DbCentroCustoTest, SumIsCheckedAfterAConcurrentWriteOfTheSameServiceCommits)
{
    TnEscritaConcorrente outro(TestParams(), [](TnDMConexao &con) {
        // Setting the column to itself changes no data but locks the contract row until the
        // commit. The entity has to lock the same row before it sums; otherwise it would miss the
        // uncommitted 60 and store 120 in total.
        Nutildb::ExecutarSQLDireto(
            S("update SERVICOCONTRATO set DIAVCTO = DIAVCTO where CODIGOESCRIT = 1 and CODIGOCLIENTE = 100"), {}, &con);
        Nutildb::ExecutarSQLDireto(
            S("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
              "CODIGOCENTROCUSTO, PERCENTUALCC) values (1, 100, 3, 11, 60)"),
            {}, &con);
    });
    auto dm = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(dm);
    Novo(*dm, 1, 3, 12, "60.00");
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
    // The sum is read once the other writer has finished.
    outro.Esperar();
    EXPECT_EQ(Soma("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = 3"), {}), V("60.00"));
}

// One client row must yield a copy per contract with the same service, cost centre and percentage.
// The second half shows that the client row itself can then be neither edited nor deleted.
TEST_F(DbCentroCustoTest, NewClientSplitIsCopiedIntoEveryContractOfTheClientInTheSameWrite)
{
    auto dm = Abrir("TKalvoDMPESSOAFINCLIENTECUSTO");
    ASSERT_TRUE(dm);
    NovoCliente(*dm, 5, 11, "55.00");
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Linhas("PESSOAFINCLIENTECUSTO"), 1);
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(S("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, PERCENTUALCC "
                            "from SERVICOCONTRATOCUSTO order by CODIGOESCRIT"));
    ASSERT_EQ(ds->RecordCount(), 2);
    // The query is ordered by office, so the rows come in the order of this loop.
    for (int escrit : {1, 2}) {
        SCOPED_TRACE(escrit);
        EXPECT_EQ(ds->Fields(0)->AsInteger(), escrit);
        EXPECT_EQ(ds->Fields(1)->AsInteger(), 100);
        EXPECT_EQ(ds->Fields(2)->AsInteger(), 5);
        EXPECT_EQ(ds->Fields(3)->AsInt64(), 11);
        EXPECT_EQ(ds->Fields(4)->AsDecimal(), V("55.00"));
        ds->Next();
    }

    // Client splits are changed through the contracts only.
    const QString texto =
        S("Para realizar operações de alteração/exclusão acesse: Cadastros \\ Clientes / Contratos Clientes.");
    for (const char *operacao : {"edit", "delete"}) {
        SCOPED_TRACE(operacao);
        try {
            if (*operacao == 'e')
                dm->nClientDataSet()->Edit();
            else
                dm->nClientDataSet()->Delete();
            ADD_FAILURE() << "allowed";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), texto);
        }
        // Edit is refused at its start, not at the post, so the dataset does not leave browse and
        // there is nothing to cancel.
        EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse);
        EXPECT_EQ(Linhas("PESSOAFINCLIENTECUSTO"), 1);
    }
}

// In both cases one office would accept the copy and the other would not, so a row surviving in
// the accepting office would reveal a write that was not undone as a whole.
TEST_F(DbCentroCustoTest, CopyThatClashesOrPassesOneHundredInAContractWritesNothing)
{
    auto contrato = Abrir("TKalvoDMSERVICOCONTRATOCUSTO");
    ASSERT_TRUE(contrato);
    Novo(*contrato, 1, 8, 11, "20.00"); // the same service and cost centre already split in office 1
    contrato->nClientDataSet()->Post();
    Novo(*contrato, 2, 9, 12, "80.00"); // office 2 has 80% of service 9 elsewhere
    contrato->nClientDataSet()->Post();

    auto dm = Abrir("TKalvoDMPESSOAFINCLIENTECUSTO");
    ASSERT_TRUE(dm);
    // For service 8, 20 + 30 in office 1 is only 50, so it is the repeated cost centre that
    // refuses the copy. For service 9, office 2 would reach 80 + 30 = 110.
    const struct {
        int servico;
        const char *percentual;
    } casos[] = {{8, "30.00"}, {9, "30.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.servico);
        NovoCliente(*dm, c.servico, 11, c.percentual);
        EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
        // A refused write keeps its row pending in the dataset, so the pending change is dropped
        // before the next case.
        dm->nClientDataSet()->CancelUpdates();
        EXPECT_EQ(Linhas("PESSOAFINCLIENTECUSTO"), 0);
        // The one row left is the contract split stored during the preparation.
        EXPECT_EQ(Linhas("SERVICOCONTRATOCUSTO", S("CODIGOSERVICOESCRIT = ?"), {c.servico}), 1);
    }
}

} // namespace
