// The import of head offices as clients: which establishments come in, person, address, contacts and client as
// written, homonyms reported, the refusal once clients exist, and a failure keeping nothing.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// Fixture with two companies whose head offices qualify and three persons carrying their federal
// registrations. SetUp writes the rows, a test runs the process through Importar, and Clientes and
// Contatos read the result back as text lines, so a whole outcome is compared at once.
class DbImportarEstabTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal failure or a skip in the base only returns from the base's own SetUp; without
        // this check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The rows refer to the municipality by CODIGOMUNIC, which is looked up here from the
        // official code 4205407 rather than written as a fixed number.
        FFloripa =
            nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNIC"), S("CODIGOMUNICIPIO = 4205407")).toInt();
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        // These names, not NOMEESTAB, become the client's name: company 2 comes out as "Alfa
        // Ltda", not "Alfa". The nickname comes from NOMEFANTASIA.
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Alfa Ltda'), (3, 'Beta SA')");
        // Company 1's head office has no street type: it stays out. Establishment 2 of company 2 is no head office.
        Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, NOMEFANTASIA, TIPOINSCR, INSCRFEDERAL, "
             "CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, SIGLAESTADO, CODIGOMUNIC, DDDFONE, "
             "NUMEROFONE, EMAIL, INSCRESTAD) values "
             "(2, 1, 'Alfa', 'Alfa Fantasia', 1, '11.111.111/0001-11', 1, 'das Flores', '12', 'Centro', 'SC', ?, "
             "'48', '3334444', 'a@x.com;b@x.com;', 'ISENTO'), "
             "(2, 2, 'Alfa Filial', 'Filial', 1, '11.111.111/0002-00', 1, 'Outra', '1', 'Centro', 'SC', ?, null, "
             "null, null, null), "
             "(3, 1, 'Beta', 'Beta Fantasia', 1, '22.222.222/0001-22', 1, 'Mauro Ramos', 'S/N', 'Centro', 'SC', ?, "
             "null, '999994444', null, null)",
             {FFloripa, FFloripa, FFloripa});
        // Persons 7 and 8 share Alfa's registration and make the homonym the import must report.
        // Person 9 is alone on Beta's, so Beta gives no such message.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) values (7, 'Alfa Um', '11.111.111/0001-11'), "
             "(8, 'Alfa Dois', '11.111.111/0001-11'), (9, 'Beta', '22.222.222/0001-22')");
    }
    TnResultadoExecucao Importar()
    {
        // Both values are copied to every client made: they are the "1 10" after the colon in the
        // lines of Clientes.
        return Executar("TKalvoDPImportarEstab", {{S("pCodigoCaixaConta"), S("1")}, {S("pDiaVcto"), S("10")}});
    }
    // "code company/estab name (nickname) client: cash account, days, IRRF" of the finance persons with a client.
    static QStringList Clientes()
    {
        QStringList r;
        // The inner join leaves out finance persons without a client row, so an empty result does
        // not prove that PESSOAFINANCEIRO is empty.
        const Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select pf.CODIGOPESSOAFIN, pf.CODIGOEMPRESA, pf.CODIGOESTAB, pf.NOME, pf.APELIDO, "
                                "pc.CODIGOCAIXACONTA, pc.DIAVCTO, pc.IRRF, pc.INSCRESTAD from PESSOAFINANCEIRO pf "
                                "join PESSOAFINCLIENTE pc on pc.CODIGOPESSOAFIN = pf.CODIGOPESSOAFIN "
                                "order by pf.CODIGOPESSOAFIN"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            auto f = [&](const char *c) { return ds->FieldByName(S(c))->AsString(); };
            // The state registration closes the line. Where it is null the line ends in a blank,
            // as in Beta's "1 10 1 ".
            r << f("CODIGOPESSOAFIN") + u' ' + f("CODIGOEMPRESA") + u'/' + f("CODIGOESTAB") + u' ' + f("NOME") +
                     S(" (") + f("APELIDO") + S("): ") + f("CODIGOCAIXACONTA") + u' ' + f("DIAVCTO") + u' ' +
                     f("IRRF") + u' ' + f("INSCRESTAD");
        }
        return r;
    }
    static QStringList Contatos(int pessoa)
    {
        QStringList r;
        // Ordering by the contact's own code shows the sequence given by the import: telephone
        // first, then the e-mails as they stood in the field.
        const Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select TIPOCONTATO, VALOR from PESSOACONTATO where CODIGOPESSOAFIN = ? "
                                "order by CODIGOPESSOACONTATO"),
                              {pessoa});
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(S("TIPOCONTATO"))->AsString() + u' ' + ds->FieldByName(S("VALOR"))->AsString();
        return r;
    }
    int FFloripa = 0;
};

TEST_F(DbImportarEstabTest, HeadOfficesBecomeClientsWithAddressAndContacts)
{
    const TnResultadoExecucao r = Importar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensFerramenta().join(u'\n').toStdString();
    // Codes 1 and 2 follow the order of the companies. Neither company 1 nor establishment 2/2
    // takes one.
    EXPECT_EQ(Clientes(), (QStringList{S("1 2/1 Alfa Ltda (Alfa Fantasia): 1 10 1 ISENTO"),
                                       S("2 3/1 Beta SA (Beta Fantasia): 1 10 1 ")}));
    // Seven digits padded with "3"; a trailing ";" adds no e-mail; no area code, no parentheses.
    EXPECT_EQ(Contatos(1), (QStringList{S("3 (48) 3333-4444"), S("8 a@x.com"), S("8 b@x.com")}));
    // Beta's nine digits are already complete, so 999994444 is only split into 99999-4444.
    EXPECT_EQ(Contatos(2), QStringList{S("3 99999-4444")});
    // Three fields asked for in one call come back as one list. "Rua" is the description of street
    // type 1, not text held in ESTAB.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("VENDERECO"), S("LOGRADOURO, ENDERECO, NUMERO"),
                                             S("CODIGOPESSOAFIN = 1 and PADRAO = 1"))
                  .toStringList(),
              (QStringList{S("Rua"), S("das Flores"), S("12")}));
    // Beta's 'S/N' is not kept as a number: the field is stored as null.
    EXPECT_TRUE(nDMSQLDataSet::PegarValorCampo(S("VENDERECO"), S("NUMERO"), S("CODIGOPESSOAFIN = 2")).isNull());
    const QStringList m = MensagensFerramenta();
    // Fatal on purpose, since the lines below index into the list.
    ASSERT_EQ(m.size(), 4) << m.join(u'\n').toStdString();
    EXPECT_TRUE(m[0].startsWith(S("1:Há empresas cuja inscrição federal pertence a mais de uma pessoa")));
    // The company is padded to four digits and each person to eight, and the two persons follow
    // one another without a separator.
    EXPECT_EQ(m[1], S("4:0002 - Alfa Ltda  (00000007 - Alfa Um00000008 - Alfa Dois)"));
    EXPECT_EQ(m[2], S("5:Concluído!"));
    EXPECT_EQ(m[3], S("5:Concluído: 2 gravados."));

    // Once a client exists, the import is refused: nothing written.
    EXPECT_EQ(Importar().CodigoSaida(), 1);
    // The list holds the second run's messages alone; the four of the first run are gone.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("1:") + S("Já existem clientes cadastrados: a importação das "
                                                              "empresas só é feita quando não há nenhum cliente."),
                                                  S("0:Nada foi gravado.")}));
    EXPECT_EQ(Clientes().size(), 2);
}

// Takes the address table away so that writing fails midway, then checks that the whole import is
// undone and not just the company that failed.
TEST_F(DbImportarEstabTest, AFailureKeepsNoEstablishment)
{
    // PostgreSQL refuses to drop a table that other objects depend on unless told to cascade,
    // while SQLite's drop table does not know the word.
    Exec(UsingPostgres() ? "drop table PESSOAENDERECO cascade" : "drop table PESSOAENDERECO");
    const TnResultadoExecucao r = Importar();
    // Both companies have an address to write, yet one error is counted: the run stops at company
    // 2, the first one, and never tries company 3.
    EXPECT_EQ(r.Erros, 1);
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3) << m.join(u'\n').toStdString();
    EXPECT_EQ(m[1], S("1:Importação cancelada na empresa 2; nenhum cliente foi gravado."));
    EXPECT_EQ(m[2], S("0:Nada foi gravado."));
    EXPECT_TRUE(Clientes().isEmpty());
    // Counted in the table itself, because Clientes would miss a finance person left behind
    // without its client row.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("PESSOAFINANCEIRO"), QString(), QString()), 0);
}

} // namespace
