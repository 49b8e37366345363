// The import of persons as finance persons: what is offered, the company of the registration, sequences, address
// and contacts, and failing persons rolled back and listed while the others are imported.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// Fixture with four persons, each standing for one case: untidy text, an all-zero registration, a
// shared registration, and one who is a finance person already. Tests run the process over a list
// of person codes and read the outcome back through Financeiros, Contatos and Endereco, which turn
// rows into text.
class DbImportarFornecedorClienteTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal failure or skip in the base does not end this method by itself, and the inserts
        // need what the base prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Florianópolis, as the conversion loads it.
        FFloripa =
            nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNIC"), S("CODIGOMUNICIPIO = 4205407")).toInt();
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Dois'), (3, 'Três')");
        // The shared registration sits at 2/3 and 3/1. Smallest company and smallest establishment
        // are taken separately, so persons get 2/1, a pair that is not among these rows. The
        // all-zero establishment would match Beta if zeros counted as a registration.
        Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL) values "
             "(2, 3, 'Filial', '11.111.111/0001-11'), (3, 1, 'Matriz', '11.111.111/0001-11'), "
             "(1, 2, 'Zerado', '00.000.000/0000-00')");
        // Text to be tidied on the way: ' R. ' becomes RUA, 'das Flores, ' loses its comma and
        // blank, and the empty district becomes Centro.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA, "
             "NUMENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, CEPENDERPESSOA, DDDFONE, NUMEROFONE, EMAIL) "
             "values (1, 'Alfa Ltda', 1, '11.111.111/0001-11', ' R. ', 'das Flores, ', '12', '', 'SC', ?, "
             "'88010-000', '48', '33334444', 'a@x.com;b@x.com;')",
             {FFloripa});
        // Beta has no municipality, hence no address, and no area code, hence a telephone without
        // parentheses.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, NUMEROFONE) "
             "values (2, 'Beta', 1, '00.000.000/0000-00', '999994444')");
        // Gama repeats Alfa's registration to force a second sequence. The colon and the full stop
        // must go, the missing number stays empty, and there is nothing to make a contact from.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA, "
             "BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC) "
             "values (3, 'Gama', 1, '11.111.111/0001-11', 'Avenida:', 'Beira-Mar.', 'Agronômica', 'SC', ?)",
             {FFloripa});
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (4, 'Delta')");
        // Delta's row takes Delta out of the offer and sets the numbering: the first person
        // imported gets code 51.
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOPESSOA, NOME) values (50, 4, 'Delta')");
    }
    // "code person company/estab sequence" of the finance persons made from the register.
    static QStringList Financeiros()
    {
        QStringList r;
        // Code 50 is the fixture's own row, so it is left out and the result shows the import's
        // work alone.
        const Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select CODIGOPESSOAFIN, CODIGOPESSOA, CODIGOEMPRESA, CODIGOESTAB, SEQUENCIA, NOME "
                                "from PESSOAFINANCEIRO where CODIGOPESSOAFIN <> 50 order by CODIGOPESSOAFIN"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // Empty and null fields both become "-", which makes a person without a company read
            // "-/-".
            auto f = [&](const char *c) {
                const QString t = ds->FieldByName(S(c))->AsString();
                return t.isEmpty() ? S("-") : t;
            };
            r << f("CODIGOPESSOAFIN") + u' ' + f("CODIGOPESSOA") + u' ' + f("CODIGOEMPRESA") + u'/' + f("CODIGOESTAB") +
                     u' ' + f("SEQUENCIA");
        }
        return r;
    }
    static QStringList Contatos(int pessoa)
    {
        QStringList r;
        // The contact's code is part of the line because it restarts at 1 for each person: persons
        // 51 and 52 both have a contact 1.
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOPESSOACONTATO, TIPOCONTATO, VALOR from PESSOACONTATO where CODIGOPESSOAFIN = ? "
              "order by CODIGOPESSOACONTATO"),
            {pessoa});
        for (ds->First(); !ds->Eof(); ds->Next())
            r << S("%1:%2 %3")
                     .arg(ds->FieldByName(S("CODIGOPESSOACONTATO"))->AsInteger())
                     .arg(ds->FieldByName(S("TIPOCONTATO"))->AsInteger())
                     .arg(ds->FieldByName(S("VALOR"))->AsString());
        return r;
    }
    static QString Endereco(int pessoa)
    {
        const Nutildb::TnSQLResult r =
            Nutildb::AbrirSQL(S("select LOGRADOURO, ENDERECO, NUMERO, BAIRRO, SIGLAESTADO, CODIGOMUNIC from VENDERECO "
                                "where CODIGOPESSOAFIN = ? and PADRAO = 1"),
                              {pessoa});
        // A fixed text for no row at all, so that a missing address cannot be taken for one with
        // empty fields.
        if (r->RecordCount() == 0)
            return S("sem endereço");
        QStringList partes;
        // A null field still takes its place between the bars: Gama's missing number shows as
        // "Beira-Mar||Agronômica".
        for (int i = 0; i < r->FieldCount(); ++i)
            partes << r->Fields(i)->AsString();
        return partes.join(u'|');
    }
    int FFloripa = 0;
    void Remover(const char *tabela)
    {
        // qPrintable points into a temporary that lives until the end of this statement, so its
        // result must be used within the call and not kept. PostgreSQL needs cascade when other
        // objects depend on the table; SQLite does not accept it.
        Exec(UsingPostgres() ? qPrintable(S("drop table %1 cascade").arg(S(tabela)))
                             : qPrintable(S("drop table %1").arg(S(tabela))));
    }
};

TEST_F(DbImportarFornecedorClienteTest, ImportsThePersonsNotYetFinancePersonsWithAddressAndContacts)
{
    // The range takes in code 5, which no person has; it neither fails the run nor enters the
    // counts.
    TnResultadoExecucao r = Executar("TKalvoDPImportarFornecedorCliente", {{S("pCodigoPessoa"), S("1-5")}});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The two totals differ: 3 persons are new, and the 4 of the closing line include Delta, who
    // was there before.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:3 Registros Foram Importados."),
                                                  S("5:Concluído: 4 gravados (1 já gravado(s) anteriormente).")}))
        << MensagensFerramenta().join(u'\n').toStdString();
    // The registration's smallest company and, on its own, smallest establishment; none for the all-zero one;
    // the second person of one registration takes sequence 2.
    EXPECT_EQ(Financeiros(), (QStringList{S("51 1 2/1 1"), S("52 2 -/- 1"), S("53 3 2/1 2")}));
    // Eight digits are only split, 33334444 to 3333-4444, with the area code in front. The ";" at
    // the end of the e-mail field gives no fourth contact.
    EXPECT_EQ(Contatos(51), (QStringList{S("1:3 (48) 3333-4444"), S("2:7 a@x.com"), S("3:7 b@x.com")}));
    EXPECT_EQ(Contatos(52), QStringList{S("1:3 99999-4444")});
    EXPECT_TRUE(Contatos(53).isEmpty());
    EXPECT_EQ(Endereco(51), S("RUA|das Flores|12|Centro|SC|%1").arg(FFloripa));
    EXPECT_EQ(Endereco(52), S("sem endereço")); // no municipality
    EXPECT_EQ(Endereco(53), S("Avenida|Beira-Mar||Agronômica|SC|%1").arg(FFloripa));

    // Nobody is offered twice; the persons asked for are there (Delta was before the first run), which is what was
    // asked.
    r = Executar("TKalvoDPImportarFornecedorCliente", {{S("pCodigoPessoa"), S("1-5")}});
    EXPECT_TRUE(r.Ok());
    // The four are persons 1 to 3 from the first run and Delta. Finding nothing new still counts
    // as success.
    EXPECT_EQ(MensagensFerramenta(),
              (QStringList{S("1:Nenhum Registro foi Importado."),
                           S("5:Concluído: nenhuma pessoa nova; 4 já gravado(s) anteriormente.")}))
        << MensagensFerramenta().join(u'\n').toStdString();
    EXPECT_EQ(Financeiros().size(), 3);

    // An empty selection is refused; a malformed one too, before anything is read.
    EXPECT_EQ(Executar("TKalvoDPImportarFornecedorCliente", {}).Status, TnStatusExecucao::Recusado);
    // The two refusals differ in status: no selection ends as Recusado, while text that is not a
    // code list ends as Erro.
    EXPECT_EQ(Executar("TKalvoDPImportarFornecedorCliente", {{S("pCodigoPessoa"), S("1 or 1=1")}}).Status,
              TnStatusExecucao::Erro);
}

// Each person stands or falls alone: a failed address undoes that person, a failed contact does
// not, and the rest of the selection goes on.
TEST_F(DbImportarFornecedorClienteTest, AFailingPersonIsRolledBackAndListedAndContactsNeverFailAPerson)
{
    Remover("PESSOACONTATO");
    Remover("PESSOAENDERECO"); // persons 1 and 3 have an address: they fail
    TnResultadoExecucao r = Executar("TKalvoDPImportarFornecedorCliente", {{S("pCodigoPessoa"), S("1;2;3")}});
    // Failing persons do not change the status, which stays Concluido; the exit code is what tells
    // a partial run (3) from one that wrote nothing (1, further down).
    EXPECT_EQ(r.Status, TnStatusExecucao::Concluido);
    QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 5) << m.join(u'\n').toStdString();
    EXPECT_EQ(r.CodigoSaida(), 3);
    EXPECT_EQ(m[4], S("1:Concluído: 1 gravado, 2 recusados."));
    EXPECT_EQ(m[0], S("5:1 Registro Foi Importado."));
    EXPECT_EQ(m[1], S("0:Houve 2 Registro(s) não Importado(s), Verifique!"));
    // Only the start of the line is fixed here; the cause of the error follows it.
    EXPECT_TRUE(m[2].startsWith(S("0:Erro na Importação da Pessoa 1 - Alfa Ltda: "))) << m[2].toStdString();
    EXPECT_TRUE(m[3].startsWith(S("0:Erro na Importação da Pessoa 3 - Gama: "))) << m[3].toStdString();
    // Person 1 was tried first and rolled back, yet Beta gets 51: the failed attempt used up no
    // code.
    EXPECT_EQ(Financeiros(), QStringList{S("51 2 -/- 1")}); // its telephone could not be stored

    // Asks again for just the two that fail, so that nothing at all is written. The count of
    // refused persons stays, but the closing line turns from a partial result into "Nada foi
    // gravado".
    r = Executar("TKalvoDPImportarFornecedorCliente", {{S("pCodigoPessoa"), S("1;3")}});
    m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 5);
    EXPECT_EQ(r.CodigoSaida(), 1);
    EXPECT_EQ(m[0], S("1:Nenhum Registro foi Importado."));
    EXPECT_EQ(m[1], S("0:Houve 2 Registro(s) não Importado(s), Verifique!"));
    EXPECT_EQ(m[4], S("0:Nada foi gravado: 2 recusados."));
    // Beta's row from the first run is still there, and nothing was added to it.
    EXPECT_EQ(Financeiros().size(), 1);
}

} // namespace
