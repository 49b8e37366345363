// Service contracts on a database: rules, context defaults, closing fixed services inside the apply, the browse and
// CFPS.
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

namespace
{

QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class DbServicoContratoTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        Escritorio(1, "Escritório Um");
        Nutildb::ExecutarSQLDireto(S("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, APELIDO, SEQUENCIA) "
                                     "values (100, 'Cliente Cem Ltda', 'Cem', 0)"));
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    std::unique_ptr<TnDMClientDataSet> Abrir(const char *classe = "TKalvoDMServicoContrato")
    {
        return KalvoDbAdminTest::Abrir(classe);
    }
    // A new contract with every required value; the caller posts it.
    static void Novo(TnDMClientDataSet &dm, int cliente, int dia = 10, int tipo = 0)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(cliente);
        for (const char *f : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"})
            dm.Campo(S(f))->SetAsString(S("0"));
        dm.Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
        dm.Campo(S("DIAVCTO"))->SetAsInteger(dia);
        dm.Campo(S("VENCIMENTOFIXOVAR"))->SetAsInteger(tipo);
        dm.Campo(S("VCTOSABDOMFER"))->SetAsInteger(0);
    }
    static int Contratos() { return nDMSQLDataSet::PegarQtdRegistro(S("SERVICOCONTRATO"), QString(), QString()); }
    static void ServicoFixo(int cliente, int servico, const QDate &inicio, const QDate &fim = QDate())
    {
        Nutildb::ExecutarSQLDireto(S("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "COMPETINICIALVALID, COMPETFINALVALID) values (1, ?, ?, ?, ?)"),
                                   {cliente, servico, inicio, fim.isValid() ? QVariant(fim) : QVariant()});
    }
    static QDate FimServico(int cliente, int servico)
    {
        return nValor::AsDate(nDMSQLDataSet::PegarValorCampo(S("SERVICOFIXO"), S("COMPETFINALVALID"),
                                                             S("CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                                                             {cliente, servico}),
                              S("COMPETFINALVALID"));
    }
};

TEST_F(DbServicoContratoTest, DueDayRulesRefuseOnTheFieldAndWriteNothing)
{
    struct Caso {
        int dia, tipo;
        bool aceito;
    };
    const Caso casos[] = {{1, 0, true},  {31, 1, true}, {32, 0, false}, {97, 0, false},
                          {98, 1, true}, {99, 2, true}, {0, 1, false},  {0, 2, false},
                          {0, 0, true},  {0, 3, true},  {-1, 0, false}, {100, 0, false}};
    auto dm = Abrir();
    ASSERT_TRUE(dm);
    int cliente = 100, aceitos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "dia " << c.dia << " tipo " << c.tipo);
        Novo(*dm, ++cliente, c.dia, c.tipo);
        if (c.aceito) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            ++aceitos;
        } else {
            try {
                dm->nClientDataSet()->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S("DIAVCTO"));
            }
            dm->nClientDataSet()->Cancel();
        }
        EXPECT_EQ(Contratos(), aceitos);
    }

    // No client: refused on the client field.
    Novo(*dm, 900);
    dm->Campo(S("CODIGOCLIENTE"))->Clear();
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "a contract without client was accepted";
    } catch (const EnField &e) {
        EXPECT_EQ(e.FieldName(), S("CODIGOCLIENTE"));
    }
    EXPECT_EQ(Contratos(), aceitos);
}

TEST_F(DbServicoContratoTest, LowerCaseNameCreatesTheEntityWhichTakesTheActiveOfficeAndPlaceOfService)
{
    auto dm = Abrir("tkalvodmservicocontrato");
    ASSERT_TRUE(dm);
    EXPECT_EQ(dm->ClassName(), S("TKalvoDMServicoContrato"));
    Novo(*dm, 100);
    EXPECT_EQ(dm->Campo(S("CODIGOESCRIT"))->AsInteger(), 1);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICOCONTRATO"), S("LOCALPRESTACAOSERVICO"), S("CODIGOCLIENTE = 100"))
                  .toString(),
              S("E"));

    // In import mode the context is not applied.
    auto imp = Abrir();
    imp->SetImportacao(true);
    imp->nClientDataSet()->Append();
    EXPECT_TRUE(imp->Campo(S("CODIGOESCRIT"))->IsNull());
    imp->nClientDataSet()->Cancel();
}

TEST_F(DbServicoContratoTest, ExitDateClosesOpenFixedServicesInTheContractsTransaction)
{
    ServicoFixo(100, 1, D(1, 1, 2023));                  // open: closed at the exit date
    ServicoFixo(100, 2, D(1, 1, 2023), D(31, 12, 2025)); // ends later: closed at the exit date
    ServicoFixo(100, 3, D(1, 1, 2023), D(31, 12, 2023)); // already over: kept
    ServicoFixo(100, 4, D(1, 5));                        // starts after the exit: listed
    ServicoFixo(200, 1, D(1, 1, 2023));                  // another client
    auto dm = Abrir();
    Novo(*dm, 100);
    dm->nClientDataSet()->Post();

    // Inside a caller's transaction that rolls back, neither the contract change nor the closing stays.
    Con().StartTransaction();
    dm->nClientDataSet()->Edit();
    dm->Campo(S("DATABAIXACLIENTE"))->SetAsDate(D(31, 3));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(FimServico(100, 1), D(31, 3));
    Con().RollBack();
    EXPECT_FALSE(FimServico(100, 1).isValid());
    EXPECT_TRUE(
        nDMSQLDataSet::PegarValorCampo(S("SERVICOCONTRATO"), S("DATABAIXACLIENTE"), S("CODIGOCLIENTE = 100")).isNull());

    auto outro = Abrir();
    outro->SetInterativo(true);
    Dialogs().Responder(S("Ok"));
    outro->nClientDataSet()->First();
    outro->nClientDataSet()->Edit();
    outro->Campo(S("DATABAIXACLIENTE"))->SetAsDate(D(31, 3));
    outro->nClientDataSet()->Post();
    EXPECT_EQ(FimServico(100, 1), D(31, 3));
    EXPECT_EQ(FimServico(100, 2), D(31, 3));
    EXPECT_EQ(FimServico(100, 3), D(31, 12, 2023));
    EXPECT_FALSE(FimServico(100, 4).isValid());
    EXPECT_FALSE(FimServico(200, 1).isValid());
    ASSERT_EQ(Dialogs().Textos().size(), 1);
    EXPECT_TRUE(Dialogs().Textos().first().startsWith(S("Não foi possível dar baixa")));
    EXPECT_TRUE(Dialogs().Textos().first().endsWith(S("4 (início 01/05/2024)")))
        << Dialogs().Textos().first().toStdString();
}

TEST_F(DbServicoContratoTest, AFailureWhileClosingFixedServicesRollsBackTheContract)
{
    auto dm = Abrir();
    Nutildb::ExecutarSQLDireto(S("drop table SERVICOFIXO"));
    Novo(*dm, 100);
    dm->Campo(S("DATABAIXACLIENTE"))->SetAsDate(D(31, 3));
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    EXPECT_EQ(Contratos(), 0);
    EXPECT_EQ(dm->nClientDataSet()->ChangeCount(), 1) << "the change stays pending";
    dm->nClientDataSet()->CancelUpdates();
}

TEST_F(DbServicoContratoTest, BrowseShowsTheClientsNameAndHidesTheOffice)
{
    auto dm = Abrir();
    Novo(*dm, 100);
    dm->nClientDataSet()->Post();
    Novo(*dm, 300); // a client with no person row still appears
    dm->nClientDataSet()->Post();

    auto dc = Abrir("TKalvoDCServicoContrato");
    ASSERT_TRUE(dc);
    TnClientDataSet *ds = dc->nClientDataSet();
    ds->First();
    EXPECT_EQ(dc->Campo(S("CODIGOCLIENTE"))->AsInteger(), 100);
    EXPECT_EQ(dc->Campo(S("RAZAOSOCIALCLIENTE"))->AsString(), S("Cliente Cem Ltda"));
    ds->Next();
    EXPECT_EQ(dc->Campo(S("CODIGOCLIENTE"))->AsInteger(), 300);
    EXPECT_TRUE(dc->Campo(S("RAZAOSOCIALCLIENTE"))->IsNull());
    dc->ConstruirForm();
    EXPECT_FALSE(dc->Campo(S("CODIGOESCRIT"))->Visible());
    EXPECT_EQ(dc->Campo(S("DATABAIXACLIENTE"))->DisplayLabel(), S("Data Baixa"));
}

TEST_F(DbServicoContratoTest, MunicipalCodeIsRequiredOnlyForOfficesOfFlorianopolis)
{
    Nutildb::ExecutarSQLDireto(S("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')"));
    Nutildb::ExecutarSQLDireto(S("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
                                 "values (1, 1, 'Matriz', 'SC', 88), (1, 2, 'Filial', 'SC', 89)"));
    Nutildb::ExecutarSQLDireto(S("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) "
                                 "values (2, 'Florianópolis', 1, 1), (3, 'Outra cidade', 1, 2)"));
    auto dm = Abrir();
    dm->ConstruirForm();
    dm->nClientDataSet()->Append();
    for (const auto &[escrit, exigido] : {std::pair{2, true}, {3, false}, {1, false}, {2, true}}) {
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        EXPECT_EQ(dm->Campo(S("CFPS"))->Required(), exigido) << escrit;
        EXPECT_EQ(dm->EdEnabledField(S("CFPS")), exigido) << escrit;
    }
    dm->nClientDataSet()->Cancel();
}

} // namespace
