// The shared browses on a database: every select runs on the declared tables, variable-service values follow the
// user's right, transparency templates with fields are left out, and the client browse follows edition and host.
#include "framework/core/Crypto.h"
#include "framework/core/Hooks.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "shared/tests/GarvetDbTeste.h"

#include <gtest/gtest.h>

namespace
{

// Opens browse data modules by class name on a test database filled with plain inserts, then
// compares their columns, rows and field attributes with literal lists. Most tests open through
// Abrir; the client tests create the module with CriarDMNovoAs and open its dataset themselves,
// which leaves room to look at the connection first. Besides the database, the tests depend on
// process-wide state: environment variables, the host module number, the current selection and the
// logged-in user. They set that state before creating the module that should see it. TearDown puts
// back the environment and the host, while the selection is emptied by the test that fills it.
class DbGarvetConsultasTest : public GarvetDbTeste
{
  protected:
    // Environment variables and the host number outlive a test, so a value left behind would
    // change the browses of the next one. GoogleTest also runs this after an ASSERT has left the
    // test body early, so the cleanup does not depend on a test reaching its end.
    void TearDown() override
    {
        qunsetenv("KALVO_SUITE_PRODUTO");
        qunsetenv("KALVO_CRYPTO_KEY");
        qunsetenv("KALVO_KZR_DRIVER");
        qunsetenv("KALVO_KZR_FILE");
        // The edition 3 test moves the host to 76. The number restored here is also the one under
        // which the variable-service test grants its right.
        nSetHostModule(7);
        GarvetDbTeste::TearDown();
    }
    static QStringList Colunas(const TnDMClientDataSet &dm) { return dm.nClientDataSet()->FieldNames(); }
    // Returns one column as text, in dataset order, so an expectation checks values and row order
    // together. Integer keys compare as "1" and a null becomes an empty string.
    static QStringList Coluna(const TnDMClientDataSet &dm, const char *campo)
    {
        QStringList out;
        TnClientDataSet *ds = dm.nClientDataSet();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->ValueAt(r, ds->FieldIndex(S(campo))).toString();
        return out;
    }
};

// The column counts are fixed numbers, so adding or dropping a column in one of these selects
// means changing its case here. No row is inserted here for the transparency browse: its columns
// are checked without data.
TEST_F(DbGarvetConsultasTest, EveryBrowseReadsItsTableAndNamesItsEntity)
{
    Escritorio(1);
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
        "DIGITOCONTA, TAXAMULTACONTA) values (1, 'Banco', 1, 10, 12345, '7', 2.5)");
    Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF, "
        "PIS, "
        "COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) values (3, 'Honorários', 10, 1, '1', '1', '1', '1', "
        "'1', '1', '0', 1)");
    Sql("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES, TIPOAMBIENTE, SENHA) values "
        "(1, 'Sistema', 'Login=x', '1', 'enc1:AAAA')");
    Sql("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) values (101, 'Serviço', "
        "1)");
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT) values (1)");
    struct Caso {
        const char *classe;
        const char *cadCons;
        int colunas;
    };
    const Caso casos[] = {
        {"TKalvoDCServicoEscrit", "KalvoDMServicoEscrit", 3},
        {"TKalvoDCCaixaConta", "KalvoDMCaixaConta", 9},
        {"TKalvoDCCFGNFSE", "KalvoDMCFGNFSE", 5},
        {"TKalvoDCLEITRANSPSERVICO", "KalvoDMLEITRANSPSERVICO", 3},
        {"TKalvoDCCfgEscritorio", "KalvoDMCfgEscritorio", 50},
        {"TKalvoDCPessoaFinCliente", "KalvoDMPessoaFinCliente", 22},
        {"TKalvoDCLeiTransparenciaUsuario", "KalvoDMLeiTransparencia", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        auto dm = Abrir(c.classe);
        // A null module ends the whole test, so the later cases do not run; the EXPECT checks
        // below let the loop go on to the next class.
        ASSERT_TRUE(dm);
        EXPECT_EQ(dm->TipoObjeto(), 2);
        EXPECT_EQ(dm->Recurso().CadCons, S(c.cadCons));
        EXPECT_FALSE(dm->nClientDataSet()->LogChanges());
        // On a mismatch the actual field names are printed, which shows which column came or went
        // and not just the two counts.
        EXPECT_EQ(Colunas(*dm).size(), c.colunas) << Colunas(*dm).join(u',').toStdString();
    }
    auto caixa = Abrir("TKalvoDCCaixaConta");
    // The count is asserted first because the field reads below take their values from the single
    // row. The rate went in as 2.5 and must read back with two decimals, as 2.50.
    ASSERT_EQ(caixa->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(caixa->Campo(S("NUMEROCONTA"))->AsInt64(), 12345);
    EXPECT_EQ(caixa->Campo(S("TAXAMULTACONTA"))->AsDecimal().ToString(), S("2.50"));
    // The NFS-e password is never read in the clear by the list, and the settings text is not shown.
    auto nfse = Abrir("TKalvoDCCFGNFSE");
    EXPECT_EQ(nfse->Campo(S("SENHA"))->AsString(), S("enc1:AAAA"));
    EXPECT_EQ(nfse->Campo(S("SENHA"))->Definicao().PasswordChar, QChar(u'#'));
    EXPECT_FALSE(nfse->Campo(S("CONFIGURACOES"))->Visible());
    auto clientes = Abrir("TKalvoDCPessoaFinCliente");
    EXPECT_TRUE(clientes->Campo(S("CODIGOPESSOAFIN"))->Visible());
}

// Rows 3 and 4 hold only one bracket each and are still left out, so either bracket alone excludes
// a template. Row 5 holds a percent sign, a wildcard in LIKE patterns, and must stay. That leaves
// codes 1 and 5, in that order.
TEST_F(DbGarvetConsultasTest, TemplatesWithBracketedFieldsAreLeftOut)
{
    Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (1, 'Tributos aproximados')");
    Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (2, 'Federal [AliquotaFederal]')");
    Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (3, 'Só abre [')");
    Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (4, 'Só fecha ]')");
    Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (5, '100% dos tributos')");
    auto dm = Abrir("TKalvoDCLeiTransparenciaUsuario");
    ASSERT_TRUE(dm);
    EXPECT_EQ(Coluna(*dm, "CODIGOLEITRANSP"), (QStringList{S("1"), S("5")}));
}

TEST_F(DbGarvetConsultasTest, VariableServiceValuesFollowTheRightAndThePeriod)
{
    // Two rows that differ only in sequence and month: 1 in March, 2 in April. With the period set
    // to the whole of March, only sequence 1 may come back.
    for (const auto &[seq, data] : {std::pair{1, "2024-03-10"}, std::pair{2, "2024-04-10"}})
        Sql("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
            "QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR) values (1, 100, 3, ?, ?, 2, 5, 10)",
            {QDate::fromString(S(data), Qt::ISODate), seq});
    TnParams &sel = nSelecaoAtual().GetParams();
    // The selection is shared, so each parameter is created only when it is not there yet; the
    // values are then set in either case.
    for (const char *p : {"DATASERVVAR_MAIORIGUAL", "DATASERVVAR_MENORIGUAL"})
        if (!sel.FindParam(S(p)))
            sel.CreateParam(TnFieldType::Date, S(p));
    sel.SetValue(S("DATASERVVAR_MAIORIGUAL"), QDate(2024, 3, 1));
    sel.SetValue(S("DATASERVVAR_MENORIGUAL"), QDate(2024, 3, 31));
    // The class lists the selection parameters it depends on, joined by a semicolon. These names
    // must match the ones filled in above.
    EXPECT_EQ(nFindClass(S("TKalvoDCServicoVariavel"))->pegarVerificaSelecao(),
              S("DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL"));

    auto comDireito = Abrir("TKalvoDCServicoVariavel");
    ASSERT_TRUE(comDireito);
    EXPECT_EQ(Coluna(*comDireito, "SEQSERVVAR"), QStringList{S("1")});
    EXPECT_TRUE(comDireito->Campo(S("VALORUNITSERVVAR"))->Visible());
    EXPECT_TRUE(comDireito->Campo(S("VALORTOTALSERVVAR"))->Visible());

    // The new user gets the right to the browse itself and nothing more. The module therefore
    // still opens and both fields still exist, but the unit value and the total are hidden. The
    // user is switched before Abrir, so the second module is created under the new rights.
    const int usuario = nUsuarios().CriarUsuario(S("Operador"), S("operador"), S("senha-do-operador"));
    nDMDireitoUsuario().ConcederDireito(usuario, 7, S("actTKalvoDCServicoVariavel"));
    Con().SetUsuario(usuario, S("operador"));
    auto semDireito = Abrir("TKalvoDCServicoVariavel");
    ASSERT_TRUE(semDireito);
    EXPECT_FALSE(semDireito->Campo(S("VALORUNITSERVVAR"))->Visible());
    EXPECT_FALSE(semDireito->Campo(S("VALORTOTALSERVVAR"))->Visible());
    // TearDown does not touch the selection, so the period is emptied here; the parameters
    // themselves remain, without a value.
    sel.SetValue(S("DATASERVVAR_MAIORIGUAL"), QVariant());
    sel.SetValue(S("DATASERVVAR_MENORIGUAL"), QVariant());
}

TEST_F(DbGarvetConsultasTest, ClientBrowseOutsideEdition3)
{
    Pessoa(100, "Cliente Cem");
    // A person alone is not a client: the CLIENTE view takes person 100 in through this row, and
    // the last test shows person 101 staying out without one.
    Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
        "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (100, '0', '0', '0', '0', '0', '0', '0', 1, 1, 0)");
    std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCCliente")));
    ASSERT_TRUE(dm);
    dm->nClientDataSetOpen();
    EXPECT_EQ(Colunas(*dm), (QStringList{S("CODIGOCLIENTE"), S("RAZAOSOCIALCLIENTE"), S("NOMEFANTASIACLIENTE"),
                                         S("INSCRFEDERAL"), S("EMAILCLIENTE"), S("DATABAIXACLIENTE")}));
    EXPECT_TRUE(dm->Campo(S("INSCRFEDERAL"))->Definicao().Dicionario.isEmpty());
    // The property names a column that this browse selects. Under host 76 the column is not
    // selected and the property is empty, so the two have to change together.
    EXPECT_EQ(Texto(dm.get(), "CampoDataInativo"), S("DATABAIXACLIENTE"));
    EXPECT_EQ(dm->Campo(S("RAZAOSOCIALCLIENTE"))->AsString(), S("Cliente Cem"));
}

TEST_F(DbGarvetConsultasTest, Edition3DeciphersNamesAndEachAddressAndHost76ListsActiveClients)
{
    // The key must be set before the first Criptografar call below, because the browse later
    // deciphers those same values with it.
    qputenv("KALVO_CRYPTO_KEY", QByteArray("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
    qputenv("KALVO_SUITE_PRODUTO", "3");
    // The Kzr module's client table, as that module keeps it in its own database (here the test's database
    // stands in for it, so the suite's client view gives way).
    Sql("drop view CLIENTE");
    Sql("create table CLIENTE (CODIGOCLIENTE integer not null primary key, RAZAOSOCIALCLIENTE varchar(400), "
        "NOMEFANTASIACLIENTE varchar(400), INSCRFEDERAL varchar(18), EMAILCLIENTE varchar(1000), DATABAIXACLIENTE "
        "date, "
        "CODIGOREVENDA integer, CLIENTEATIVO char(1))");
    // Each address is enciphered on its own and the semicolon between them stays plain. The browse
    // has to split the text first and decipher piece by piece; the whole string is not one
    // ciphertext.
    const QString emails = nCrypto::Criptografar(S("a@x.com.br")) + S(";") + nCrypto::Criptografar(S("b@y.com.br"));
    // These inserts name no columns, so the values follow the order of the create table above: the
    // 7 is CODIGOREVENDA and the last '1' is CLIENTEATIVO. A column added in the middle would
    // shift them.
    Sql("insert into CLIENTE values (1, ?, ?, '1', ?, null, 7, '1')",
        {nCrypto::Criptografar(S("Alfa Ltda")), nCrypto::Criptografar(S("Alfa")), emails});
    // Client 2 carries the edge cases: an empty name stays empty, a name that was never enciphered
    // comes back unchanged, and a single address has no semicolon.
    Sql("insert into CLIENTE values (2, '', ?, '2', ?, ?, 8, '0')",
        {S("nao-cifrado"), nCrypto::Criptografar(S("c@z.com")), QDate(2024, 1, 31)});

    std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCCliente")));
    ASSERT_TRUE(dm);
    dm->nClientDataSetOpen();
    // Compared with the browse outside edition 3, INSCRFEDERAL is gone although the table has it,
    // and CODIGOREVENDA comes last.
    EXPECT_EQ(Colunas(*dm), (QStringList{S("CODIGOCLIENTE"), S("RAZAOSOCIALCLIENTE"), S("NOMEFANTASIACLIENTE"),
                                         S("EMAILCLIENTE"), S("DATABAIXACLIENTE"), S("CODIGOREVENDA")}));
    EXPECT_EQ(Coluna(*dm, "RAZAOSOCIALCLIENTE"), (QStringList{S("Alfa Ltda"), S("")}));
    EXPECT_EQ(Coluna(*dm, "NOMEFANTASIACLIENTE"), (QStringList{S("Alfa"), S("nao-cifrado")}));
    EXPECT_EQ(Coluna(*dm, "EMAILCLIENTE"), (QStringList{S("a@x.com.br;b@y.com.br"), S("c@z.com")}));
    EXPECT_EQ(Coluna(*dm, "CODIGOREVENDA"), (QStringList{S("7"), S("8")}));

    // The edition is still 3 here and only the host changes, before a second module is created.
    // Client 2 has a closing date and CLIENTEATIVO '0', client 1 has neither, so only code 1
    // remains.
    nSetHostModule(76);
    std::unique_ptr<TnDMClientDataSet> ativos(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCCliente")));
    ASSERT_TRUE(ativos);
    ativos->nClientDataSetOpen();
    EXPECT_EQ(ativos->Recurso().Caption, S("Cliente ativo"));
    EXPECT_EQ(Coluna(*ativos, "CODIGOCLIENTE"), QStringList{S("1")});
    EXPECT_EQ(ativos->nClientDataSet()->FindField(S("DATABAIXACLIENTE")), nullptr);
    EXPECT_TRUE(Texto(ativos.get(), "CampoDataInativo").isEmpty());
    EXPECT_EQ(Inteiro(ativos.get(), "TipoFormLista"), 2);
}

TEST_F(DbGarvetConsultasTest, KzrVariantReadsThroughAConnectionOfItsOwn)
{
    Pessoa(100, "Cliente Cem");
    Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
        "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (100, '0', '0', '0', '0', '0', '0', '0', 1, 1, 0)");
    // The class name is in lower case here and in mixed case in the next test, and both create the
    // module, so the lookup ignores case.
    std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S("tkalvodcclientekzr")));
    ASSERT_TRUE(dm);
    // Addresses are compared, so this proves a separate connection object. It is already open
    // before the dataset is, and with no KALVO_KZR variable set it still reaches the client
    // inserted above.
    EXPECT_NE(&dm->Conexao(), &nDMConexao());
    EXPECT_TRUE(dm->Conexao().IsOpen());
    dm->nClientDataSetOpen();
    EXPECT_EQ(Coluna(*dm, "CODIGOCLIENTE"), QStringList{S("100")});
}

TEST_F(DbGarvetConsultasTest, KzrConnectionComesFromItsSettings)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the settings name a database file";
    Pessoa(100, "Cliente Cem");
    Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
        "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (100, '0', '0', '0', '0', '0', '0', '0', 1, 1, 0)");
    qputenv("KALVO_KZR_DRIVER", "sqlite");
    qputenv("KALVO_KZR_FILE", TestParams().file.toLocal8Bit());
    std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCClienteKzr")));
    ASSERT_TRUE(dm);
    EXPECT_EQ(dm->Conexao().CurrentParams().file, TestParams().file);
    EXPECT_EQ(dm->Conexao().CodigoUsuario(), FAdmin);
    dm->nClientDataSetOpen();
    EXPECT_EQ(Coluna(*dm, "CODIGOCLIENTE"), QStringList{S("100")});

    qputenv("KALVO_KZR_DRIVER", "firebird");
    // The unknown driver must be refused while the module is being created, before any dataset is
    // opened. Without the ADD_FAILURE, a creation that did not throw would pass unnoticed.
    try {
        std::unique_ptr<TnComponent> outro(CriarDMNovo(S("TKalvoDCClienteKzr")));
        ADD_FAILURE() << "opened";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Banco de dados \"firebird\" desconhecido em kzr/driver (use sqlite ou postgresql)."));
    }
    qunsetenv("KALVO_KZR_DRIVER");
    qunsetenv("KALVO_KZR_FILE");
}

TEST_F(DbGarvetConsultasTest, ClientViewReadsTheDefaultAddressAndTheFirstContacts)
{
    Pessoa(100, "Cliente Cem");
    Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
        "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER, INSCRESTAD) values (100, '0', '0', '0', '0', '0', '0', "
        "'0', 1, 1, 0, '123')");
    Sql("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua')");
    Sql("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values (1, 1, 'das Flores')");
    Sql("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro')");
    Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, SIGLAESTADO, CEP) values "
        "(1, 1, 1, 'SP', '01001-000')");
    Sql("insert into ENDERECO (CODIGOENDERECO, SIGLAESTADO, CEP) values (2, 'RJ', '20000-000')");
    // The address that is not the default is linked first, so a view that simply took the first
    // link would answer RJ and 5 instead of SP and 42.
    Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (100, 2, 0, 5)");
    Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (100, 1, 1, 42)");
    // The type 8 contact has the lower code and is inserted first, yet the view must answer with
    // the type 7 value below. The type decides here, not the order of entry; the phone comes from
    // type 1.
    Sql("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
        "(100, 1, 8, 'b@cem.com.br')");
    Sql("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
        "(100, 2, 7, 'a@cem.com.br')");
    Sql("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
        "(100, 3, 1, '11 5555-0000')");

    // Both addresses count although the second has no street and no district; an inner join on
    // those tables would give 1.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("VENDERECO"), QString(), S("CODIGOPESSOAFIN = ?"), {100}), 2);
    // Several field names in one call come back as a list in the order asked, so the expected
    // texts below must follow the order of this string.
    const QVariantList c =
        nDMSQLDataSet::PegarValorCampo(S("CLIENTE"),
                                       S("RAZAOSOCIALCLIENTE, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE, "
                                         "BAIRROENDERCLIENTE, SIGLAESTADO, CEPENDERCLIENTE, EMAILCLIENTE, "
                                         "NUMEROFONECLIENTE, INSCRESTAD"),
                                       S("CODIGOCLIENTE = ?"), {100})
            .toList();
    ASSERT_EQ(c.size(), 10);
    QStringList textos;
    for (const QVariant &v : c)
        textos << nValor::AsString(v);
    EXPECT_EQ(textos, (QStringList{S("Cliente Cem"), S("Rua"), S("das Flores"), S("42"), S("Centro"), S("SP"),
                                   S("01001-000"), S("a@cem.com.br"), S("11 5555-0000"), S("123")}));

    // A finance person that is not a client is not in the view.
    Pessoa(101, "Fornecedor");
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("CLIENTE"), S("CODIGOCLIENTE = ?"), {101}));
}

} // namespace
