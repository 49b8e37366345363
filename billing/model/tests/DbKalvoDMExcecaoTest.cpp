// Withholding exceptions on a database: the tax-group rule of each family, storing an ISS exception exactly, the CNAE
// field, detail pages and the menu actions.
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

namespace
{

// Literals in this source are UTF-8 bytes, so they are decoded explicitly. Accented texts such as
// "Exceção ISS" then compare equal to the framework's QStrings whatever the platform's local 8-bit
// encoding is.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Each test starts with the base fixture set up and the six taxes below in IMPOSTO, and ends with
// the shared global values cleared. Abrir and Nova serve the tests; neither posts anything, so a
// test decides itself when a record is written.
class DbExcecaoTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the fixture's own inserts and clean-up
        // both run while the base fixture is set up.
        KalvoDbAdminTest::SetUp();
        // One tax of each withheld group, a subgroup of ISS and a tax of another group.
        const struct {
            // A tax is identified by code and variation together. 1002 exists only with variation
            // 1, which is what lets a test ask for 1002/0 and find nothing. Changing a group here
            // changes which cases of the family test are accepted.
            int codigo, variacao;
            const char *grupo;
        } impostos[] = {{1001, 0, "3.01"},    {1002, 1, "1.02"},  {1003, 0, "4.02"},
                        {1004, 0, "3.01.02"}, {1005, 0, "3.011"}, {1006, 0, "1.11"}};
        // The rows go in by direct SQL with bound values, without passing through a data module.
        // The description is derived from the code, so 1001 gives "Imposto 1001".
        for (const auto &i : impostos)
            Nutildb::ExecutarSQLDireto(S("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, "
                                         "CODIGOGRUPOIMPOSTO) values (?, ?, ?, ?)"),
                                       {i.codigo, i.variacao, S("Imposto %1").arg(i.codigo), S(i.grupo)});
    }
    void TearDown() override
    {
        // The global values outlive a single test. Without this, the office code set in the CNAE
        // test would still be selected in whichever test runs next in the same process.
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    // Creates a data module from its registered class name, opens its data set and hands ownership
    // to the caller. For a class that can't be created it records a failure and returns null, so
    // callers check the pointer with ASSERT_TRUE before using it.
    std::unique_ptr<TnDMClientDataSet> Abrir(const QString &classe)
    {
        std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(classe));
        // EXPECT and not ASSERT, because the fatal macros return without a value and can't be used
        // in a function that returns one. The null test that follows is therefore still needed.
        EXPECT_NE(dm, nullptr) << classe.toStdString();
        if (dm)
            dm->nClientDataSetOpen();
        return dm;
    }
    // A new exception of the family with every required value but the tax.
    static void Nova(TnDMClientDataSet &dm, const QString &sigla, int codigo, int variacao)
    {
        // The record stays pending after this method. The caller can overwrite fields before
        // calling Post, as the ISS storage test does with the rate and the minimum value.
        dm.nClientDataSet()->Append();
        // Description and rate fields carry the family as suffix, so "ISS" gives DESCREXCECAOISS
        // and ALIQISS. The tax fields have the same names in the three families.
        dm.Campo(S("DESCREXCECAO") + sigla)->SetAsString(S("Exceção ") + sigla);
        dm.Campo(S("CODIGOIMPOSTO"))->SetAsInteger(codigo);
        dm.Campo(S("VARIACAOIMPOSTO"))->SetAsInteger(variacao);
        dm.Campo(S("ALIQ") + sigla)->SetAsDecimal(Decimal::Parse(u"2.50"));
        // State, city, withholding and minimum-value fields are filled for ISS alone. A new
        // required field of one family belongs in a branch like this one, or the accepted cases
        // would fail at Post for the wrong reason.
        if (sigla == S("ISS")) {
            dm.Campo(S("SIGLAESTADO"))->SetAsString(S("SC"));
            dm.Campo(S("CODIGOMUNIC"))->SetAsInteger(88);
            dm.Campo(S("NORMALRETIDO"))->SetAsString(S("1;2"));
            dm.Campo(S("CFGVALORMINIMOISSRETIDO"))->SetAsInteger(1);
            dm.Campo(S("VALORMINIMOISSRETIDO"))->SetAsDecimal(Decimal::Parse(u"10.00"));
        }
    }
};

TEST_F(DbExcecaoTest, CollectionCodeMustBelongToTheFamilysTaxGroup)
{
    struct Caso {
        const char *sigla;
        int codigo, variacao;
        bool aceito;
    };
    // The rule is tried from both sides: 1002/1 has group 1.02, so ISS must refuse it and IRRF
    // accept it. 1005 has group 3.011, which starts with the characters 3.01 but is not below it,
    // whereas 3.01.02 is.
    const Caso casos[] = {
        {"ISS", 1001, 0, true},   {"ISS", 1004, 0, true},  // the group and a subgroup of it
        {"ISS", 1005, 0, false},                           // a group that only begins with the same text
        {"ISS", 1002, 1, false},  {"IRRF", 1002, 1, true}, // an IRRF tax: refused for ISS, accepted for IRRF
        {"IRRF", 1002, 0, false},                          // the code with a variation the catalogue lacks
        {"IRRF", 1001, 0, false}, {"INSS", 1003, 0, true},
        {"INSS", 1006, 0, false}, {"INSS", 9999, 0, false}, // not in the catalogue
    };
    for (const Caso &c : casos) {
        const QString sigla = S(c.sigla);
        SCOPED_TRACE(testing::Message() << c.sigla << " " << c.codigo << "/" << c.variacao);
        // A new module for each case, so the pending record of a refused Post can't reach the next
        // case.
        auto dm = Abrir(S("TKalvoDMExcecao") + sigla);
        ASSERT_TRUE(dm);
        // Accepted cases stay in the table for the rest of the loop, so the count is taken afresh
        // each time. When ISS 1005 runs, the two accepted ISS cases before it have already added
        // two rows.
        const int antes = nDMSQLDataSet::PegarQtdRegistro(S("EXCECAO") + sigla, QString(), QString());
        Nova(*dm, sigla, c.codigo, c.variacao);
        if (c.aceito) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("EXCECAO") + sigla, QString(), QString()), antes + 1);
            continue;
        }
        // A try block instead of EXPECT_THROW, since the field name and the message of the
        // exception are examined too.
        try {
            dm->nClientDataSet()->Post();
            // Records the failure without leaving the test, so the row count below is still
            // compared and the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            // The error is tied to the collection code even when only the variation is wrong, as
            // with IRRF 1002/0.
            EXPECT_EQ(e.FieldName(), S("CODIGOIMPOSTO"));
            // The message names the group the tax register must give the code.
            const QString grupo = sigla == S("ISS") ? S("3.01") : sigla == S("IRRF") ? S("1.02") : S("4.02");
            EXPECT_EQ(e.Message(), S("Imposto (código de recolhimento e variação) incorreto para %1! O imposto "
                                     "informado precisa estar cadastrado com o Grupo \"%2\" em Cadastros > Fiscal > "
                                     "Impostos.")
                                       .arg(sigla, grupo));
        }
        // A refusal must also leave the table as it was, not just raise the error.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("EXCECAO") + sigla, QString(), QString()), antes);
    }
}

TEST_F(DbExcecaoTest, IssExceptionIsNumberedAndStoredExactlyAndReadBackByItsBrowse)
{
    auto dm = Abrir(S("TKalvoDMExcecaoISS"));
    ASSERT_TRUE(dm);
    // Two records, because one alone couldn't show that the number advances. The test never
    // assigns CODIGOEXCECAOISS itself.
    for (int i = 0; i < 2; ++i) {
        Nova(*dm, S("ISS"), 1001, 0);
        // These values replace the 2.50 and 10.00 set by Nova. Neither 4.99 nor 123456789.01 has
        // an exact binary floating-point form, and the second has eleven significant digits, so a
        // detour through a narrow floating type would show up in the comparison below.
        dm->Campo(S("ALIQISS"))->SetAsDecimal(Decimal::Parse(u"4.99"));
        dm->Campo(S("VALORMINIMOISSRETIDO"))->SetAsDecimal(Decimal::Parse(u"123456789.01"));
        dm->Campo(S("CODIGOMUNICIPAL"))->SetAsString(S("1.05"));
        dm->nClientDataSet()->Post();
    }
    // The module still stands on the second record after Post, so the number given to it can be
    // read without reopening.
    EXPECT_EQ(dm->Campo(S("CODIGOEXCECAOISS"))->AsInteger(), 2);

    // A separate module, opened after both posts, so the values compared below don't come from the
    // record buffer of the module that wrote them.
    auto dc = Abrir(S("TKalvoDCExcecaoISS"));
    ASSERT_TRUE(dc);
    // Fatal, because the field checks after Last mean nothing unless both records are there.
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 2);
    dc->nClientDataSet()->Last();
    EXPECT_EQ(dc->Campo(S("CODIGOEXCECAOISS"))->AsInteger(), 2);
    EXPECT_EQ(dc->Campo(S("ALIQISS"))->AsDecimal(), Decimal::Parse(u"4.99"));
    EXPECT_EQ(dc->Campo(S("VALORMINIMOISSRETIDO"))->AsDecimal(), Decimal::Parse(u"123456789.01"));
    EXPECT_EQ(dc->Campo(S("NORMALRETIDO"))->AsString(), S("1;2"));
    EXPECT_EQ(dc->Campo(S("SIGLAESTADO"))->AsString(), S("SC"));
    EXPECT_EQ(dc->Campo(S("CFGVALORMINIMOISSRETIDO"))->AsInteger(), 1);
    EXPECT_EQ(dc->Campo(S("CODIGOMUNICIPAL"))->AsString(), S("1.05"));
    // Nova leaves this field unset, and it must come back as null rather than as zero.
    EXPECT_TRUE(dc->Campo(S("CODIGOATIVFEDERAL"))->IsNull());
    EXPECT_FALSE(dc->Campo(S("CODIGOATIVFEDERAL"))->Visible());
}

TEST_F(DbExcecaoTest, CnaeIsEnabledOnlyWhileTheSelectedOfficeIsOnNfseSystem82)
{
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (1, 82)"));
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (2, 11)"));
    // Office 1 has the system in question, office 2 has another, office 3 has no CFGESCRITORIO
    // row, and the last case has no office selected. The field must be enabled in the first case
    // alone.
    const struct {
        const char *escrit;
        bool habilitado;
    } casos[] = {{"1", true}, {"2", false}, {"3", false}, {"", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escrit);
        // Set before the module is created, so the office is already in place at whatever stage
        // the module reads it: creation, opening or form building.
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S(c.escrit));
        auto dm = Abrir(S("TKalvoDMExcecaoISS"));
        ASSERT_TRUE(dm);
        dm->SetInterativo(true);
        TnFormModel &form = dm->ConstruirForm();
        // The control must exist in all four cases; only its enabled state varies. The fatal check
        // also protects the dereference on the next line.
        ASSERT_NE(form.EdFindFieldControl(S("CODIGOATIVFEDERAL")), nullptr);
        EXPECT_EQ(form.EdFindFieldControl(S("CODIGOATIVFEDERAL"))->enabled, c.habilitado);
    }
}

TEST_F(DbExcecaoTest, ExceptionFormsShowTheirPerServicePageLinkedOnTheExceptionCode)
{
    for (const char *sigla : {"ISS", "IRRF", "INSS"}) {
        SCOPED_TRACE(sigla);
        auto dm = Abrir(S("TKalvoDMExcecao") + S(sigla));
        ASSERT_TRUE(dm);
        dm->SetInterativo(true);
        const TnFormModel &form = dm->ConstruirForm();
        // Fatal, since the lines below read element 0.
        ASSERT_EQ(form.Detalhes().size(), 1);
        EXPECT_EQ(form.Detalhes().at(0).classe, S("TKalvoDMExcecao%1ServicoEscrit").arg(S(sigla)));
        EXPECT_EQ(form.Detalhes().at(0).chaves, QStringList{S("CODIGOEXCECAO") + S(sigla)});
        // The detail page refers to its class by name only, so a misspelt name would compile.
        // Looking it up proves that the class is registered.
        EXPECT_NE(nFindClass(form.Detalhes().at(0).classe), nullptr);
    }
}

TEST_F(DbExcecaoTest, PerServiceAndContractRowsAreKeyedAsTheGenerationReadsThem)
{
    auto dm = Abrir(S("TKalvoDMExcecaoIRRFServicoEscrit"));
    ASSERT_TRUE(dm);
    dm->nClientDataSet()->AppendRecord(
        QVariantMap{{S("CODIGOEXCECAOIRRF"), 1}, {S("CODIGOSERVICOESCRIT"), 7}, {S("BASEIRRF"), -1}});
    // The row is sought by both key columns. Had it not been found, an invalid QVariant would
    // convert to 0, so the expected -1 can't be met by a missing row.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("EXCECAOIRRFSERVICOESCRIT"), S("BASEIRRF"),
                                             S("CODIGOEXCECAOIRRF = 1 and CODIGOSERVICOESCRIT = 7"))
                  .toInt(),
              -1);
    EXPECT_FALSE(dm->Campo(S("CODIGOEXCECAOIRRF"))->Visible());

    auto link = Abrir(S("TKalvoDMServicoContratoExcecaoINSS"));
    ASSERT_TRUE(link);
    link->nClientDataSet()->AppendRecord(
        QVariantMap{{S("CODIGOESCRIT"), 1}, {S("CODIGOCLIENTE"), 100}, {S("CODIGOEXCECAOINSS"), 3}});
    // The same link twice is refused by the key and leaves one row.
    try {
        link->nClientDataSet()->AppendRecord(
            QVariantMap{{S("CODIGOESCRIT"), 1}, {S("CODIGOCLIENTE"), 100}, {S("CODIGOEXCECAOINSS"), 3}});
    } catch (const EnException &) {
    }
    // The catch above accepts the exception without requiring it, so this count is what decides
    // the test: one row for client 100 after two attempts.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICOCONTRATOEXCECAOINSS"), QString(), S("CODIGOCLIENTE = 100")), 1);
    EXPECT_FALSE(link->Campo(S("CODIGOCLIENTE"))->Visible());
}

// A lookup names a browse (with or without the leading T) that holds its key and shown columns.
TEST_F(DbExcecaoTest, LookupsNameBrowsesThatHoldTheirKeyAndShownColumns)
{
    const char *entidades[] = {"TKalvoDMExcecaoISS",
                               "TKalvoDMExcecaoIRRF",
                               "TKalvoDMExcecaoINSS",
                               "TKalvoDMServicoContratoExcecaoISS",
                               "TKalvoDMServicoContratoExcecaoIRRF",
                               "TKalvoDMServicoContratoExcecaoINSS",
                               "TKalvoDMImpostoControle",
                               "TKalvoDMImpostoBaixa",
                               "TKalvoDMSERVICOCONTRATOCUSTO",
                               "TKalvoDMPESSOAFINCLIENTECUSTO"};
    // Counts the lookups actually compared, since the loop passes over fields without a lookup and
    // browses that aren't registered.
    int verificados = 0;
    for (const char *classe : entidades) {
        auto dm = Abrir(S(classe));
        ASSERT_TRUE(dm);
        for (const QString &nome : dm->nClientDataSet()->FieldNames()) {
            // A reference into the field's definition, used while dm is alive within this
            // iteration.
            const TnDefinicao &d = dm->Campo(nome)->Definicao();
            if (d.LinkLookupDataSetNome.isEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << classe << "." << nome.toStdString());
            // The name is tried as written first and with the leading T only if that finds
            // nothing.
            const TnClassInfo *info = nFindClass(d.LinkLookupDataSetNome);
            if (!info)
                info = nFindClass(S("T") + d.LinkLookupDataSetNome);
            // Browses of modules not loaded here (office services, cost centres) are looked up when there.
            if (!info)
                continue;
            // Opened by the registered name, because the name in the definition may lack the T.
            auto browse = Abrir(info->name);
            ASSERT_TRUE(browse);
            // Several key columns are held in one text separated by semicolons, so "A;B" gives two
            // columns to find. The result column, when there is one, is checked in the same way.
            QStringList colunas = d.LinkLookupKeyFields.split(u';');
            if (!d.LinkLookupResultField.isEmpty())
                colunas << d.LinkLookupResultField;
            for (const QString &c : colunas)
                EXPECT_NE(browse->nClientDataSet()->FindField(c), nullptr) << c.toStdString();
            // Local and lookup keys are paired by position, so both lists must have the same
            // length. A definition without local keys is left out of this comparison.
            if (!d.LinkKeyFields.isEmpty()) {
                EXPECT_EQ(d.LinkKeyFields.split(u';').size(), d.LinkLookupKeyFields.split(u';').size());
            }
            ++verificados;
        }
    }
    // Keeps the test from passing with nothing compared, for example if the browses stopped being
    // registered and each lookup were skipped.
    EXPECT_GE(verificados, 10);
}

// A plain TEST without the fixture: the actions are examined without the taxes or the base set-up
// the other tests use.
TEST(ExcecaoAcoes, EachClassMakesItsActionForHost7Only)
{
    struct Caso {
        const char *classe;
        const char *categoria;
        const char *caption;
        int index;
        bool criarMenu;
        bool separador;
        bool controlaDireito;
    };
    // A category is a menu path whose levels are separated by a single backslash, written doubled
    // in the literal. For the exception classes, the browse sits in a "00 Consultas" level under
    // the category of its editing module.
    const char *cfg = "10 Configurações";
    const char *cons = "10 Configurações\\00 Consultas";
    const char *cli = "01 Cadastros\\20 Clientes";
    const char *cliCons = "01 Cadastros\\20 Clientes\\00 Consultas";
    // Captions are not always shared by the two classes of a pair: TKalvoDMImpostoControle has
    // "Lançamento Impostos" and TKalvoDCImpostoControle "Pagamentos Impostos". The four cost
    // classes have index -1, no access control, and a category ending in a backslash, which is
    // part of the expected text.
    const Caso casos[] = {
        {"TKalvoDMExcecaoISS", cfg, "Exceções ISS", 15, true, true, true},
        {"TKalvoDCExcecaoISS", cons, "Exceções ISS", 15, false, false, true},
        {"TKalvoDMExcecaoISSServicoEscrit", cfg, "Exceção ISS x Serviço do Escritório", 16, false, false, true},
        {"TKalvoDCExcecaoISSServicoEscrit", cons, "Exceção ISS x Serviço do Escritório", 16, false, false, true},
        {"TKalvoDMServicoContratoExcecaoISS", cli, "Serviço do Contrato x Exceção ISS", 32, false, false, true},
        {"TKalvoDCServicoContratoExcecaoISS", cliCons, "Serviço do Contrato x Exceção ISS", 32, false, false, true},
        {"TKalvoDMExcecaoIRRF", cfg, "Exceções IRRF", 20, true, false, true},
        {"TKalvoDCExcecaoIRRF", cons, "Exceções IRRF", 20, false, false, true},
        {"TKalvoDMExcecaoIRRFServicoEscrit", cfg, "Exceção IRRF x Serviço do Escritório", 21, false, false, true},
        {"TKalvoDCExcecaoIRRFServicoEscrit", cons, "Exceção IRRF x Serviço do Escritório", 21, false, false, true},
        {"TKalvoDMServicoContratoExcecaoIRRF", cli, "Serviço do Contrato x Exceção IRRF", 31, false, false, true},
        {"TKalvoDCServicoContratoExcecaoIRRF", cliCons, "Serviço do Contrato x Exceção IRRF", 31, false, false, true},
        {"TKalvoDMExcecaoINSS", cfg, "Exceções INSS", 22, true, false, true},
        {"TKalvoDCExcecaoINSS", cons, "Exceções INSS", 22, false, false, true},
        {"TKalvoDMExcecaoINSSServicoEscrit", cfg, "Exceção INSS x Serviço do Escritório", 23, false, false, true},
        {"TKalvoDCExcecaoINSSServicoEscrit", cons, "Exceção INSS x Serviço do Escritório", 23, false, false, true},
        {"TKalvoDMServicoContratoExcecaoINSS", cli, "Serviço do Contrato x Exceção INSS", 33, false, false, true},
        {"TKalvoDCServicoContratoExcecaoINSS", cliCons, "Serviço do Contrato x Exceção INSS", 33, false, false, true},
        {"TKalvoDPConfigurarExcecaoISS", cfg, "Configurar Exceções ISS", 25, true, false, true},
        {"TKalvoDPConfigurarExcecaoIRRF", cfg, "Configurar Exceções IRRF", 30, true, false, true},
        {"TKalvoDPConfigurarExcecaoINSS", cfg, "Configurar Exceções INSS", 35, true, false, true},
        {"TKalvoDMImpostoControle", "02 Movimentos\\01 Controle Impostos", "Lançamento Impostos", 30, true, false,
         true},
        {"TKalvoDCImpostoControle", "02 Movimentos\\01 Controle Impostos\\00 Consultas", "Pagamentos Impostos", 10,
         false, false, true},
        {"TKalvoDMImpostoBaixa", "02 Movimentos\\03 Controle Impostos", "Recebimentos Impostos", 31, true, false, true},
        {"TKalvoDCImpostoBaixa", "02 Movimentos\\03 Controle Impostos\\00 Consultas", "Recebimentos Clientes", 11,
         false, false, true},
        {"TKalvoDMSERVICOCONTRATOCUSTO", "02 Movimentos\\", "Rateio Automático", -1, false, false, false},
        {"TKalvoDCSERVICOCONTRATOCUSTO", "02 Movimentos\\", "Rateio Automático", -1, false, false, false},
        {"TKalvoDMPESSOAFINCLIENTECUSTO", "02 Movimentos\\", "Centro de Custos", -1, false, false, false},
        {"TKalvoDCPESSOAFINCLIENTECUSTO", "02 Movimentos\\", "Centro de Custos", -1, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        // A new list for each class, so that element 0 below belongs to the class under test.
        TnActionList lista;
        // A fatal failure inside a helper only ends the helper. This wrapper ends the test as
        // well, so the lines below don't read an action from a list the helper found wrong.
        ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost(
            {c.classe, c.categoria, c.caption, c.index, c.criarMenu, c.controlaDireito}, lista, {0, 51, 3}));
        // The separator isn't among the values given to the helper, so it is compared here.
        // TKalvoDMExcecaoISS is the one class of the table that expects it.
        EXPECT_EQ(lista.At(0)->Separador(), c.separador);
        EXPECT_TRUE(lista.At(0)->ShortCut().isEmpty());
    }
}

} // namespace
