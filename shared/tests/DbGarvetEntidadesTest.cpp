// Office services and clients on a database: defaults, previous value, rules, and the client's contracts written and
// rolled back with it.
#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

namespace
{

// The literals hold accented Portuguese text in UTF-8, so the decoding is named explicitly;
// messages such as "Serviço" must match letter for letter.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Each test starts with offices 1 to 3 and with person 100, who is not yet a client. The office
// lists rely on this: 4, 5 and 7 are used as offices that do not exist.
class DbGarvetTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        for (int e : {1, 2, 3})
            Escritorio(e);
        Pessoa(100, "Cliente Cem Ltda");
    }
    // The unattended office list of the client entity, reached by name as other libraries do.
    static void Desassistido(TnDMClientDataSet &dm, const char *escritorios)
    {
        // The list takes single codes and ranges, such as "1,3-5". It must be set before the
        // client is posted, because the contracts are created within that post. ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(QMetaObject::invokeMethod(&dm, "SetEscritoriosDesassistido", Q_ARG(QString, S(escritorios))));
    }
    // The record is left in insert state on purpose, so that a test can overwrite one field, such
    // as the due day or the registration, and then post. The person must exist first: the test
    // that uses 200 inserts that person beforehand.
    static void NovoCliente(TnDMClientDataSet &dm, int codigo = 100)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(codigo);
        for (const char *f : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"})
            dm.Campo(S(f))->SetAsString(S("0"));
        dm.Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
        dm.Campo(S("DIAVCTO"))->SetAsInteger(10);
        // The value 1 makes the due day a fixed one. The contract rules depend on it: with a fixed
        // day, a contract refuses due day 0.
        dm.Campo(S("VENCIMENTOFIXOVAR"))->SetAsInteger(1);
        dm.Campo(S("VCTOSABDOMFER"))->SetAsInteger(0);
    }
    // The value is read from the table by office and client and not from an open dataset, so it
    // shows what was really stored.
    static QVariant Contrato(int escrit, const char *coluna, int cliente = 100)
    {
        return nDMSQLDataSet::PegarValorCampo(S("SERVICOCONTRATO"), S(coluna),
                                              S("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"), {escrit, cliente});
    }
    // Without a condition the whole table is counted. Tests that run several steps must therefore
    // delete their rows in between, or the next count is off.
    static int Contratos() { return nDMSQLDataSet::PegarQtdRegistro(S("SERVICOCONTRATO"), QString(), QString()); }
    static int Clientes() { return nDMSQLDataSet::PegarQtdRegistro(S("PESSOAFINCLIENTE"), QString(), QString()); }
    // Client 100's default address, in state `uf`.
    static void EnderecoDoCliente(const char *uf)
    {
        // The address goes in before the row that links it to person 100 as the default one. Its
        // state decides which mask and check digit rule the registration meets. The keys are
        // fixed, so a test can call this once.
        Nutildb::ExecutarSQLDireto(
            S("insert into ENDERECO (CODIGOENDERECO, SIGLAESTADO, CODIGOMUNICIPIO) values (1, ?, 3550308)"), {S(uf)});
        Nutildb::ExecutarSQLDireto(
            S("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (100, 1, 1)"));
    }
    // Posts the new client: "" when it was stored (and removed again), else the field refused; nothing is stored then.
    static QString Salvar(TnDMClientDataSet &dm)
    {
        try {
            dm.nClientDataSet()->Post();
        } catch (const EnField &e) {
            // This count holds only if the table was empty on entry, which is why an accepted
            // client is deleted again below. Exceptions other than EnField pass through and fail
            // the test.
            EXPECT_EQ(Clientes(), 0);
            return e.FieldName();
        }
        // The delete goes straight to the table, so the module passed in still holds the row.
        // Callers open a new module for each case instead of using this one again.
        Nutildb::ExecutarSQLDireto(S("delete from PESSOAFINCLIENTE"));
        return QString();
    }
};

TEST_F(DbGarvetTest, ServiceDefaultsTypeFlagsAndPreviousValue)
{
    // The class name is in lower case here and in mixed case in the other tests, so the lookup
    // must ignore case.
    auto dm = Abrir("tkalvodmservicoescrit");
    ASSERT_TRUE(dm);
    dm->nClientDataSet()->Append();
    EXPECT_EQ(dm->Campo(S("TIPOSERVICO"))->AsInteger(), 1);
    EXPECT_EQ(dm->Campo(S("FORMAQTDADE"))->AsInteger(), 1);
    for (const char *f : {"IRRF", "ISS", "INSS"})
        EXPECT_EQ(dm->Campo(S(f))->AsString(), S("1")) << f;
    dm->Campo(S("DESCRSERVICOESCRIT"))->SetAsString(S("Honorários"));
    dm->Campo(S("VALORSERVICOESCRIT"))->SetAsDecimal(Decimal::Parse(u"100.00"));
    // With type -2 the change handler must clear all seven flags, including IRRF, ISS and INSS,
    // which had started as "1". The test calls the handler itself, by name, after setting the
    // field.
    dm->Campo(S("TIPOSERVICO"))->SetAsInteger(-2);
    QMetaObject::invokeMethod(dm.get(), "nClientDataSetTIPOSERVICODefIntChange");
    for (const char *f : {"IRRF", "PIS", "COFINS", "CSLL", "ISS", "INSS", "HONORARIOSALARIO"})
        EXPECT_EQ(dm->Campo(S(f))->AsString(), S("0")) << f;
    // Going back to type 1 must set all seven flags, not just the three that Append fills by
    // default.
    dm->Campo(S("TIPOSERVICO"))->SetAsInteger(1);
    QMetaObject::invokeMethod(dm.get(), "nClientDataSetTIPOSERVICODefIntChange");
    for (const char *f : {"IRRF", "PIS", "COFINS", "CSLL", "ISS", "INSS", "HONORARIOSALARIO"})
        EXPECT_EQ(dm->Campo(S(f))->AsString(), S("1")) << f;
    dm->nClientDataSet()->Post();
    const int codigo = dm->Campo(S("CODIGOSERVICOESCRIT"))->AsInteger();
    // No code was typed, so the post had to assign one, and the first service in the table gets 1.
    // INTEGRACAOFISCAL was not set either and is still stored as "O".
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICOESCRIT"), S("INTEGRACAOFISCAL"), S("CODIGOSERVICOESCRIT = 1"))
                  .toString(),
              S("O"));

    // A lambda, so that the stored value is read anew after each post.
    auto valorAnterior = [] {
        return nDMSQLDataSet::PegarValorCampo(S("SERVICOESCRIT"), S("VALORANTSERVICOESCRIT"),
                                              S("CODIGOSERVICOESCRIT = 1"));
    };
    dm->nClientDataSet()->Edit();
    dm->Campo(S("VALORSERVICOESCRIT"))->SetAsDecimal(Decimal::Parse(u"120.00"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Decimal::FromVariant(valorAnterior()).value(), Decimal::Parse(u"100"));
    // Only the description changes now, while the value stays at 120. The previous value must
    // remain 100: it moves only when the value itself changes, otherwise this post would have
    // overwritten it with 120.
    dm->nClientDataSet()->Edit();
    dm->Campo(S("DESCRSERVICOESCRIT"))->SetAsString(S("Honorários mensais"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Decimal::FromVariant(valorAnterior()).value(), Decimal::Parse(u"100"));
}

TEST_F(DbGarvetTest, ServiceGroupingRules)
{
    auto dm = Abrir("TKalvoDMServicoEscrit");
    ASSERT_TRUE(dm);
    // The service is filled in but not posted, and a grupo of 0 leaves it without a grouping
    // service. The code is set first, so a code out of range raises its error before the other
    // fields are touched.
    auto novo = [&](int codigo, int grupo) {
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(codigo);
        dm->Campo(S("DESCRSERVICOESCRIT"))->SetAsString(S("Serviço %1").arg(codigo));
        dm->Campo(S("VALORSERVICOESCRIT"))->SetAsDecimal(Decimal::Parse(u"10"));
        for (const char *f : {"PIS", "COFINS", "CSLL", "HONORARIOSALARIO"}) // no default: the user decides
            dm->Campo(S(f))->SetAsString(S("0"));
        if (grupo)
            dm->Campo(S("CODIGOSERVICOESCRITAGRUP"))->SetAsInteger(grupo);
    };
    // Service 1 stands alone and 2 is grouped under 1. This makes 2 unusable as a group for
    // others, which the second refused case needs.
    novo(1, 0);
    dm->nClientDataSet()->Post();
    novo(2, 1);
    dm->nClientDataSet()->Post();
    struct Caso {
        int codigo, grupo;
        const char *mensagem;
    };
    // The cases are a service grouped under itself, a second level of grouping (3 under 2, which
    // is already under 1) and a code beyond the accepted range.
    const Caso recusados[] = {
        {3, 3, "O código para Serviço e Serviço Agrupamento devem ser diferentes!"},
        {3, 2, "O Serviço 2 não pode ser usado pois ele também está sendo agrupado em outro Serviço!"},
        {10000, 0, "Código do serviço inválido!"},
    };
    for (const Caso &c : recusados) {
        SCOPED_TRACE(c.mensagem);
        try {
            // An out-of-range code is refused as soon as it is typed.
            novo(c.codigo, c.grupo);
            dm->nClientDataSet()->Post();
            // Reached only when neither the typing nor the post raised an error; without this line
            // an accepted record would let the case pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.Message(), S(c.mensagem));
        }
        // The refused insert is still pending in the shared module and has to be dropped before
        // the next case appends its own record.
        dm->nClientDataSet()->Cancel();
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICOESCRIT"), QString(), QString()), 2);
}

// The check digits of each state's registration, checked when the client is saved; "ISENTO" and empty pass.
TEST_F(DbGarvetTest, StateRegistrationCheckDigitsOfEachState)
{
    struct Caso {
        const char *uf;
        const char *valida;
        const char *invalida; // a neighbour: one digit off, or another start
    };
    const Caso casos[] = {
        {"SP", "110.042.490.114", "110.042.490.115"},
        {"SP", "110.042.490.114", "110.042.491.114"},
        {"CE", "06000001-5", "06000001-6"},
        {"ES", "082.000.12-3", "082.000.12-4"},
        {"PB", "16.000.500-0", "16.000.500-1"},
        {"PI", "19.301.656-7", "19.301.656-8"},
        {"SC", "251.040.348", "251.040.349"},
        {"SE", "27.123.456-3", "27.123.456-4"},
        {"MA", "12.000.038-5", "12.000.038-6"},
        {"MA", "12.000.038-5", "13.000.038-5"},
        {"MS", "28.310.520-8", "28.310.520-9"},
        {"MS", "28.310.520-8", "29.310.520-8"},
        {"PA", "15-999999-5", "15-999999-6"},
        {"PA", "15-999999-5", "16-999999-5"},
        // With a mask, the count of digits too.
        {"GO", "10.987.654-7", "10.987.654"},
        {"SP", "P-01100424.3/002", "P-01100424.4/002"},
    };
    // Masks are removed for all states so that the check digit rules are tested alone. GO then
    // gets one back: its refused number has 8 digits where the mask asks for 9.
    Nutildb::ExecutarSQLDireto(S("update ESTADO set MASCINSCRESTAD = null"));
    Nutildb::ExecutarSQLDireto(S("update ESTADO set MASCINSCRESTAD = '99.999.999-9' where SIGLAESTADO = 'GO'"));
    EnderecoDoCliente("SP");
    for (const Caso &c : casos) {
        // The one address is moved from state to state before the module is opened, so each client
        // is checked by the rule of the state in its case.
        Nutildb::ExecutarSQLDireto(S("update ENDERECO set SIGLAESTADO = ? where CODIGOENDERECO = 1"), {S(c.uf)});
        for (const char *inscricao : {c.valida, c.invalida, "", "ISENTO"}) {
            SCOPED_TRACE(testing::Message() << c.uf << " " << inscricao);
            auto dm = Abrir("TKalvoDMPessoaFinCliente");
            NovoCliente(*dm);
            dm->Campo(S("INSCRESTAD"))->SetAsString(S(inscricao));
            // This compares pointers, not text. It works because the loop copies the pointers of
            // the case itself, and the refused text differs from the other three, so the field
            // name is expected for that entry alone.
            EXPECT_EQ(Salvar(*dm), inscricao == c.invalida ? S("INSCRESTAD") : QString());
            // After an accepted post the dataset is back in browse state and there is nothing to
            // cancel. After a refusal the insert is still open and is dropped before the module
            // goes away.
            if (dm->nClientDataSet()->State() != dsBrowse)
                dm->nClientDataSet()->Cancel();
        }
    }
}

TEST_F(DbGarvetTest, ClientRulesRefuseOnTheFieldAndImportSkipsThem)
{
    struct Caso {
        int dia;
        const char *inscricao;
        const char *campoRecusado; // nullptr: accepted
    };
    Nutildb::ExecutarSQLDireto(S("update ESTADO set MASCINSCRESTAD = '999.999.999.999' where SIGLAESTADO = 'SP'"));
    EnderecoDoCliente("SP");
    // The accepted days include 31, 98 and 99, while 32 is refused. The registrations fail against
    // the SP mask, "12345" by being too short and "11A..." by a letter where a digit belongs. Each
    // refused case has one bad field, so the field reported is not in doubt.
    const Caso casos[] = {{31, "", nullptr},   {98, "ISENTO", nullptr},     {99, "110.042.490.114", nullptr},
                          {32, "", "DIAVCTO"}, {10, "12345", "INSCRESTAD"}, {10, "11A.042.490.114", "INSCRESTAD"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.dia << " " << c.inscricao);
        auto dm = Abrir("TKalvoDMPessoaFinCliente");
        NovoCliente(*dm);
        dm->Campo(S("DIAVCTO"))->SetAsInteger(c.dia);
        dm->Campo(S("INSCRESTAD"))->SetAsString(S(c.inscricao));
        EXPECT_EQ(Salvar(*dm), c.campoRecusado ? S(c.campoRecusado) : QString());
        if (!c.campoRecusado)
            continue;
        // In import mode the same record is taken as it comes.
        auto imp = Abrir("TKalvoDMPessoaFinCliente");
        // Import mode is switched on before the record is filled, so that neither typing nor
        // posting applies the rules that refused the same values above.
        imp->SetImportacao(true);
        NovoCliente(*imp);
        imp->Campo(S("DIAVCTO"))->SetAsInteger(c.dia);
        imp->Campo(S("INSCRESTAD"))->SetAsString(S(c.inscricao));
        EXPECT_NO_THROW(imp->nClientDataSet()->Post());
        EXPECT_EQ(Clientes(), 1);
        // Client 100 must be gone before the next case, which inserts it again and whose refusal
        // check expects an empty table.
        Nutildb::ExecutarSQLDireto(S("delete from PESSOAFINCLIENTE"));
    }
}

TEST_F(DbGarvetTest, NewClientGetsContractsInTheOfficesChosenBeforeTheApply)
{
    // Interactive: "Não" writes the client only.
    {
        auto dm = Abrir("TKalvoDMPessoaFinCliente");
        dm->SetInterativo(true);
        // Answers are queued before the post, since the question about contracts is asked while
        // Post is running.
        Dialogs().Responder(S("Não"));
        NovoCliente(*dm);
        dm->nClientDataSet()->Post();
        EXPECT_EQ(Clientes(), 1);
        EXPECT_EQ(Contratos(), 0);
        Nutildb::ExecutarSQLDireto(S("delete from PESSOAFINCLIENTE"));
    }
    // Interactive: "Sim", then the prompt cancelled: no office, said so, the client alone.
    {
        auto dm = Abrir("TKalvoDMPessoaFinCliente");
        dm->SetInterativo(true);
        // Three answers are queued in the order they are used: "Sim" to creating contracts, the
        // cancelled office prompt, and "Ok" to the notice that no valid office was chosen.
        Dialogs().Responder(S("Sim"));
        Dialogs().CancelarTexto();
        Dialogs().Responder(S("Ok"));
        NovoCliente(*dm);
        dm->nClientDataSet()->Post();
        EXPECT_EQ(Contratos(), 0);
        EXPECT_TRUE(Dialogs().Textos().contains(
            S("Não há escritórios válidos selecionados. O(s) contrato(s) não será(ão) gerado(s).")));
        Nutildb::ExecutarSQLDireto(S("delete from PESSOAFINCLIENTE"));
    }
    // Interactive: "Sim" and offices typed as codes and ranges; office 7 does not exist.
    {
        auto dm = Abrir("TKalvoDMPessoaFinCliente");
        dm->SetInterativo(true);
        Dialogs().Responder(S("Sim"));
        // The text stands for offices 2, 3 and 7. The missing office 7 is left out without
        // stopping the others, so two contracts result.
        Dialogs().ResponderTexto(S("2-3;7"));
        NovoCliente(*dm);
        // An empty due day is carried to the contract as null and not replaced by a default. The
        // contract accepts it even with a fixed due day, unlike the value 0.
        dm->Campo(S("DIAVCTO"))->Clear();
        dm->nClientDataSet()->Post();
        EXPECT_EQ(Contratos(), 2);
        EXPECT_TRUE(Contrato(2, "DIAVCTO").isNull());
        EXPECT_EQ(Contrato(2, "LOCALPRESTACAOSERVICO").toString(), S("E"));
        EXPECT_EQ(Contrato(3, "LOCALPRESTACAOSERVICO").toString(), S("E"));
        Nutildb::ExecutarSQLDireto(S("delete from PESSOAFINCLIENTE"));
        // The contracts are removed too, because the last step counts the whole table again.
        Nutildb::ExecutarSQLDireto(S("delete from SERVICOCONTRATO"));
    }
    // Unattended, a range naming a missing office: one contract per existing office, exit data carried.
    auto dm = Abrir("TKalvoDMPessoaFinCliente");
    // The list stands for 1, 3, 4 and 5, of which 1 and 3 exist, so two contracts are expected. No
    // dialog answer is queued: the offices come from the list alone.
    Desassistido(*dm, "1,3-5");
    NovoCliente(*dm);
    dm->Campo(S("DATABAIXACLIENTE"))->SetAsDate(QDate(2024, 6, 30));
    dm->Campo(S("OBSERVBAIXACLIENTE"))->SetAsString(S("Encerrou"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contratos(), 2);
    EXPECT_EQ(Contrato(3, "DIAVCTO").toInt(), 10);
    EXPECT_EQ(Contrato(1, "OBSERVBAIXACLIENTE").toString(), S("Encerrou"));
    EXPECT_EQ(nValor::AsDate(Contrato(3, "DATABAIXACLIENTE"), S("d")), QDate(2024, 6, 30));
}

TEST_F(DbGarvetTest, ContractFailureRollsTheNewClientBack)
{
    // A contract already there for office 1 makes the insert fail inside the client's apply.
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
          "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
          "values (1, 100, '1', '1', '1', '1', '1', '1', 1, 5, 1, 0)"));
    auto dm = Abrir("TKalvoDMPessoaFinCliente");
    // Office 2 is named first so that, taken in list order, its contract is already inserted when
    // office 1 fails. The count staying at 1 then shows that this earlier insert was undone
    // together with the client.
    Desassistido(*dm, "2,1");
    NovoCliente(*dm);
    EXPECT_ANY_THROW(dm->nClientDataSet()->Post());
    EXPECT_EQ(Clientes(), 0);
    EXPECT_EQ(Contratos(), 1);
    // The failed client stays as a pending change in the dataset, so what was typed is not lost
    // with the rollback.
    EXPECT_GT(dm->nClientDataSet()->ChangeCount(), 0);
}

TEST_F(DbGarvetTest, ChangedDefaultsReachEveryContractAndAFailureRollsBothBack)
{
    auto dm = Abrir("TKalvoDMPessoaFinCliente");
    Desassistido(*dm, "1-3");
    NovoCliente(*dm);
    dm->nClientDataSet()->Post();
    ASSERT_EQ(Contratos(), 3);
    // Office 2 gets a due day of its own, 20 against the client's 10. If the update copied the
    // whole client instead of the changed fields, this value would be overwritten.
    Nutildb::ExecutarSQLDireto(S("update SERVICOCONTRATO set DIAVCTO = 20 where CODIGOESCRIT = 2"));

    dm->nClientDataSet()->Edit();
    dm->Campo(S("IRRF"))->SetAsString(S("1"));
    dm->nClientDataSet()->Post();
    for (int e : {1, 2, 3}) {
        EXPECT_EQ(Contrato(e, "IRRF").toString(), S("1")) << e;
        EXPECT_EQ(Contrato(e, "PIS").toString(), S("0")) << e;
    }
    EXPECT_EQ(Contrato(2, "DIAVCTO").toInt(), 20); // not changed on the client: kept

    // Due day 0 is a valid client value but not for a contract with a fixed due day:
    // the contract refuses it, and neither the client nor any contract changes.
    dm->nClientDataSet()->Edit();
    // PIS is a valid change posted together with the refused due day. Finding it still "0" on the
    // client and on the three contracts shows that the post was undone as a whole and not field by
    // field.
    dm->Campo(S("DIAVCTO"))->SetAsInteger(0);
    dm->Campo(S("PIS"))->SetAsString(S("1"));
    EXPECT_ANY_THROW(dm->nClientDataSet()->Post());
    // Read from the table, since the dataset may still hold the typed values after the failed
    // post.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("PESSOAFINCLIENTE"), S("PIS"), S("CODIGOPESSOAFIN = 100")).toString(),
              S("0"));
    for (int e : {1, 2, 3})
        EXPECT_EQ(Contrato(e, "PIS").toString(), S("0")) << e;

    // A client without contracts changes alone.
    Nutildb::ExecutarSQLDireto(
        S("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (200, 'Outro', 0)"));
    // Another module is used because the refused edit of client 100 was not cancelled in the first
    // one.
    auto outro = Abrir("TKalvoDMPessoaFinCliente");
    NovoCliente(*outro, 200);
    outro->nClientDataSet()->Post();
    outro->nClientDataSet()->Edit();
    outro->Campo(S("IRRF"))->SetAsString(S("1"));
    outro->nClientDataSet()->Post();
    // The three contracts are those of client 100. Client 200 was posted without an office list,
    // so neither its insert nor its edit may add one.
    EXPECT_EQ(Contratos(), 3);
}

} // namespace

namespace
{

TEST_F(DbGarvetTest, StateMaskProducerRegistrationAndEstablishmentDefaults)
{
    Nutildb::ExecutarSQLDireto(S("update ESTADO set MASCINSCRESTAD = '999.999.999.999' where SIGLAESTADO = 'SP'"));
    Nutildb::ExecutarSQLDireto(
        S("insert into ENDERECO (CODIGOENDERECO, SIGLAESTADO, CODIGOMUNICIPIO) values (1, 'SP', 3550308)"));
    Nutildb::ExecutarSQLDireto(
        S("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (100, 1, 1)"));
    auto dm = Abrir("TKalvoDMPessoaFinCliente");
    NovoCliente(*dm);
    EXPECT_EQ(dm->Campo(S("PRODUTRURAL"))->AsString(), S("0"));
    EXPECT_TRUE(dm->Campo(S("PAGINAINTERNETCLIENTE"))->IsNull()); // person without establishment
    EXPECT_FALSE(dm->Campo(S("INSCRPROD"))->Required());
    // Whether INSCRPROD is required follows the producer flag as soon as that field is set, in
    // both directions and before any post.
    dm->Campo(S("PRODUTRURAL"))->SetAsString(S("1"));
    EXPECT_TRUE(dm->Campo(S("INSCRPROD"))->Required());
    dm->Campo(S("PRODUTRURAL"))->SetAsString(S("0"));
    EXPECT_FALSE(dm->Campo(S("INSCRPROD"))->Required());
    // Typed as bare digits, the registration must be stored with the state's punctuation:
    // 110042490114 becomes 110.042.490.114.
    dm->Campo(S("INSCRESTAD"))->SetAsString(S("110042490114"));
    dm->nClientDataSet()->Post();
    QString mascara;
    // The method is reached by name and fills the local string. ASSERT keeps a failed call from
    // being reported as a wrong mask.
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "MascaraInscrEstad", Q_RETURN_ARG(QString, mascara)));
    EXPECT_EQ(mascara, S("999.999.999.999"));
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("PESSOAFINCLIENTE"), S("INSCRESTAD"), S("CODIGOPESSOAFIN = 100")).toString(),
        S("110.042.490.114"));
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("PESSOAFINCLIENTE"), S("SITUACAOCLIENTE"), S("CODIGOPESSOAFIN = 100"))
                  .toString(),
              S("0"));

    // A person of an establishment takes its web page, start date and registration; a state without mask gives none.
    Nutildb::ExecutarSQLDireto(S("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Grupo')"));
    // The establishment is identified by company and number together, here 1 and 2, and person 300
    // below carries both. Its registration "ISENTO" is one that has no digits to check.
    Nutildb::ExecutarSQLDireto(
        S("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, PAGINAINTERNET, DATAINICIOATIV, "
          "INSCRESTAD) values (1, 2, 'Matriz', 'www.exemplo.com.br', ?, 'ISENTO')"),
        {QDate(2020, 3, 1)});
    Nutildb::ExecutarSQLDireto(
        S("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA, CODIGOEMPRESA, CODIGOESTAB) "
          "values (300, 'Com Estab', 0, 1, 2)"));
    auto outro = Abrir("TKalvoDMPessoaFinCliente");
    // The defaults come on insert from the key the caller gives (as a detail of the person form does).
    outro->nClientDataSet()->Append();
    outro->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(300);
    // The handler is called again by hand because the key was still empty when Append ran, so no
    // establishment could be found then. With person 300 in place it can fetch the page, the start
    // date and the registration.
    outro->nClientDataSetAfterInsert();
    EXPECT_EQ(outro->Campo(S("PAGINAINTERNETCLIENTE"))->AsString(), S("www.exemplo.com.br"));
    EXPECT_EQ(outro->Campo(S("DATAINICIOATIVCLIENTE"))->AsDate(), QDate(2020, 3, 1));
    EXPECT_EQ(outro->Campo(S("INSCRESTAD"))->AsString(), S("ISENTO"));
    outro->nClientDataSet()->Cancel();
}

TEST_F(DbGarvetTest, ClientBrowseListsClientsWithTheirPersonAndFirstEmail)
{
    auto cliente = Abrir("TKalvoDMPessoaFinCliente");
    NovoCliente(*cliente);
    cliente->nClientDataSet()->Post();
    // This is the person's only contact, so the browse must return its VALOR as EMAILCLIENTE. It
    // is inserted before the browses are opened.
    Nutildb::ExecutarSQLDireto(S("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) "
                                 "values (100, 1, 8, 'fin@cem.com.br')"));
    // Two browse classes have to give the same columns and values for the same client; the second
    // is named in lower case.
    for (const char *classe : {"TKalvoDCCliente", "tkalvodcclientekzr"}) {
        SCOPED_TRACE(classe);
        auto dc = Abrir(classe);
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc->TipoObjeto(), 2);
        // ASSERT because the fields read next belong to the current record, which must exist.
        ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 1);
        EXPECT_EQ(dc->Campo(S("CODIGOCLIENTE"))->AsInteger(), 100);
        EXPECT_EQ(dc->Campo(S("RAZAOSOCIALCLIENTE"))->AsString(), S("Cliente Cem Ltda"));
        EXPECT_EQ(dc->Campo(S("EMAILCLIENTE"))->AsString(), S("fin@cem.com.br"));
    }
}

} // namespace

namespace
{

TEST_F(DbGarvetTest, ServiceFormStatesAndDescriptionComplement)
{
    auto dm = Abrir("TKalvoDMServicoEscrit");
    dm->SetInterativo(true);
    dm->ConstruirForm();
    dm->nClientDataSet()->Append();
    EXPECT_FALSE(dm->EdEnabledField(S("VALORANTSERVICOESCRIT")));
    EXPECT_FALSE(dm->EdEnabledField(S("FORMAQTDADE"))); // no grouping service
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOATIVFEDERAL")));
    // Service 7 does not exist in the table. The quantity field is enabled merely because a
    // grouping service is filled in, and the record is cancelled in the end, so the code is not
    // checked by a post.
    dm->Campo(S("CODIGOSERVICOESCRITAGRUP"))->SetAsInteger(7);
    EXPECT_TRUE(dm->EdEnabledField(S("FORMAQTDADE")));

    struct Caso {
        const char *usa;
        bool habilitados;
    };
    // Only "0" disables the three transparency fields; an empty value leaves them enabled just as
    // "1" does.
    for (const Caso &c : {Caso{"0", false}, Caso{"1", true}, Caso{"", true}}) {
        SCOPED_TRACE(c.usa);
        dm->Campo(S("USALEITRANSPARENCIA"))->SetAsString(S(c.usa));
        for (const char *f : {"CODIGOLEITRANSP", "ALIQUOTALEITRANSP", "CODIGOSERVICOIBPT"})
            EXPECT_EQ(dm->EdEnabledField(S(f)), c.habilitados) << f;
    }

    dm->Campo(S("COMPLDESCRSERVICOESCRIT"))->SetAsString(S("Ref. "));
    // The choice is queued before the button handler runs. Only the bracketed part of the chosen
    // line is appended to the text already there: "Ref. " plus "[DICDATAEMISSAO]", without "Data
    // emissão".
    Dialogs().ResponderLista(S("Data emissão [DICDATAEMISSAO]"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick"));
    EXPECT_EQ(dm->Campo(S("COMPLDESCRSERVICOESCRIT"))->AsString(), S("Ref. [DICDATAEMISSAO]"));
    ASSERT_FALSE(Dialogs().Chamadas().isEmpty());
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Dicionários"));
    // The whole list is compared, so adding, removing or reordering a dictionary entry must be
    // reflected here.
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes,
              (QStringList{S("Data base [DICDATABASE]"), S("Data emissão [DICDATAEMISSAO]")}));
    dm->nClientDataSet()->Cancel();
}

} // namespace

namespace
{

TEST_F(DbGarvetTest, ClientCategoryMustBeOneOfTheCatalogue)
{
    // Category 4 is the only one this test adds to the catalogue, and it is the one expected to
    // pass.
    Nutildb::ExecutarSQLDireto(
        S("insert into CATEGEMPRESACLIENTE (CODIGOCATEGEMPRESACLIENTE, DESCRCATEGEMPRESACLIENTE) "
          "values (4, 'Comércio')"));
    // The value 0 is refused like any unknown code and does not mean "no category". The accepted
    // case comes last because it leaves client 100 stored, and a later case could not insert that
    // client again.
    for (const auto &[categoria, aceita] : {std::pair{7, false}, std::pair{0, false}, std::pair{4, true}}) {
        SCOPED_TRACE(categoria);
        auto dm = Abrir("TKalvoDMPessoaFinCliente");
        NovoCliente(*dm);
        dm->Campo(S("CODIGOCATEGEMPRESACLIENTE"))->SetAsInteger(categoria);
        if (aceita) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            continue;
        }
        try {
            dm->nClientDataSet()->Post();
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            // Both the field and the text are checked, since the same exception type also reports
            // the other client rules.
            EXPECT_EQ(e.FieldName(), S("CODIGOCATEGEMPRESACLIENTE"));
            EXPECT_EQ(e.Message(), S("Categoria selecionada é inválida!"));
        }
    }
}

} // namespace
