// The stand-in registers: reference data loaded by the conversion, offices and clients entered through the entities,
// creation by name.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MenuModel.h"
#include "framework/suite/SuiteDados.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

// Counts the rows of a table, all of them when the condition is left empty; the values in p fill
// the '?' marks of the condition.
int qtd(const char *table, const char *cond = "", const QVariantList &p = {})
{
    return nDMSQLDataSet::PegarQtdRegistro(L(table), QString(), L(cond), p);
}

class DbSuiteCadastrosTest : public KalvoDbTest
{
  protected:
    // Runs after the base set-up, which provides the connection. The tests work as an
    // administrator, so rights do not get in the way until one of them switches user.
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        Nutildb::ExecutarSQLDireto(
            L("insert into USUARIO (CODIGOUSUARIO, LOGIN, ATIVO, ADMINISTRADOR) values (1, 'adm', 1, 1)"));
        Con().SetUsuario(1, L("adm"));
    }
    // Creates a register by its class name and opens its data set; the caller owns the result. A
    // name that creates nothing is recorded as a failure and handed back as null, which is why the
    // tests that go through many names assert the pointer before using it.
    static std::unique_ptr<TnDMClientDataSet> Abrir(const char *classe)
    {
        std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(L(classe)));
        EXPECT_TRUE(dm) << classe;
        if (dm)
            dm->nClientDataSetOpen();
        return dm;
    }
    // Posts the new row; answers the field the entity refused (empty when it was written).
    static QString Gravar(TnDMClientDataSet &dm, const QList<QPair<const char *, QVariant>> &valores)
    {
        // After a successful post the new row stays current, so callers can read from it the codes
        // that were filled in while posting.
        TnClientDataSet *ds = dm.nClientDataSet();
        ds->Append();
        for (const auto &[campo, valor] : valores)
            dm.Campo(L(campo))->SetValue(valor);
        // Only the post is guarded: a field refusal raised there becomes the return value, while
        // any other exception ends the test.
        try {
            ds->Post();
        } catch (const EnField &e) {
            // The refused row is still pending. Cancelling it lets the same register take the next
            // Append, which the tables of cases below depend on.
            ds->Cancel();
            return e.FieldName().toUpper();
        }
        return QString();
    }
};

TEST_F(DbSuiteCadastrosTest, ConversionLoadsTheReferenceDataOnceAndTopsUpWhatIsMissing)
{
    EXPECT_EQ(qtd("ESTADO"), 27);
    // The first count compares the table with the list the program carries; the fixed 5570 next to
    // it also catches a list that has itself lost entries.
    EXPECT_EQ(qtd("MUNICIPIO"), nSuiteDados::MunicipiosIBGE().size());
    EXPECT_EQ(qtd("MUNICIPIO"), 5570);
    for (int banco : {1, 4, 33, 41, 104, 237, 341, 389, 399, 422, 748, 756, 27, 136, 275, 409})
        EXPECT_EQ(qtd("BANCO", "CODIGOBANCO = ?", {banco}), 1) << banco;
    // Asking for several columns at once returns them as a list in the order named, here indexed
    // from 0 to 4.
    const QVariantList floripa =
        nDMSQLDataSet::PegarValorCampo(L("MUNICIPIO"),
                                       L("SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC, CODIGORAIS, CODIGOFEDERAL"),
                                       L("CODIGOMUNICIPIO = ?"), {4205407})
            .toList();
    // A missing row would give a shorter list, so the size is asserted before the elements are
    // read.
    ASSERT_EQ(floripa.size(), 5);
    EXPECT_EQ(floripa[0].toString(), L("SC"));
    // The short number is the middle of the seven-digit code: 42, 0540, 7 gives 540.
    EXPECT_EQ(floripa[1].toInt(), 540);
    EXPECT_EQ(floripa[2].toString(), L("Florianópolis"));
    EXPECT_EQ(floripa[3].toInt(), 4205407);
    EXPECT_EQ(floripa[4].toInt(), 4205407);

    // A second conversion adds nothing, and leaves a user's change alone.
    Nutildb::ExecutarSQLDireto(L("update BANCO set NOMEBANCO = 'Meu Banco' where CODIGOBANCO = 1"));
    // One row renamed and one removed: the first would reveal a conversion that overwrites, the
    // second one that reloads.
    Nutildb::ExecutarSQLDireto(L("delete from MUNICIPIO where CODIGOMUNICIPIO = 4205407"));
    TnConversao conv(Con());
    conv.Converter([] {});
    // The data version is already recorded, so the loading step must be skipped and leave no line
    // in the log.
    EXPECT_FALSE(conv.Log().join(u'\n').contains(L("SUITE")));
    // 5570 less the deleted Florianópolis: the gap stays while the version is unchanged.
    EXPECT_EQ(qtd("MUNICIPIO"), 5569);

    // A raised data version tops up only the missing rows.
    Nutildb::ExecutarSQLDireto(L("delete from VERSAO where CHAVE = 'D:SUITE'"));
    conv.Converter([] {});
    // Florianópolis is back, and the states still number 27, so rows already present were not
    // inserted twice.
    EXPECT_EQ(qtd("MUNICIPIO"), 5570);
    EXPECT_EQ(qtd("ESTADO"), 27);
    // The bank renamed earlier keeps the user's text even though the load ran again: existing rows
    // are skipped, not rewritten.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(L("BANCO"), L("NOMEBANCO"), L("CODIGOBANCO = 1")).toString(),
              L("Meu Banco"));
}

// Company, establishment and office through the entities: the office becomes the
// finance person of its code, which the office browse shows by name.
TEST_F(DbSuiteCadastrosTest, OfficeIsCreatedWithItsEstablishmentAndPerson)
{
    // The company comes first because the establishment and the office both refer to its code.
    // That code is not supplied here; it is read from the current row after the post.
    auto empresa = Abrir("TnMobDMEmpresaGrupo");
    EXPECT_EQ(Gravar(*empresa, {{"NOMEEMPRESA", L("Contábil Sul")}}), QString());
    const int codEmpresa = empresa->Campo(L("CODIGOEMPRESA"))->AsInteger();

    auto estab = Abrir("TnMobDMEstab");
    const QVariant sc = L("SC"), floripa = 540;
    // An empty campoRecusado means the row must be accepted, matching what Gravar answers on
    // success.
    struct Caso {
        const char *nome;
        QVariant tipo, insc, uf, munic;
        QString campoRecusado;
    };
    // Each refused case differs from the valid last one in a single value, so the field named in
    // the refusal points at one check. The second gives a CPF with correct digits under type 2,
    // which expects a CNPJ; in the fourth, 9999 is no municipality of SC.
    const Caso casos[] = {
        {"CNPJ com dígito errado", 2, L("11.222.333/0001-80"), sc, floripa, L("INSCRFEDERAL")},
        {"CPF como CNPJ", 2, L("529.982.247-25"), sc, floripa, L("INSCRFEDERAL")},
        {"estado inexistente", 2, L("11.222.333/0001-81"), L("XX"), floripa, L("SIGLAESTADO")},
        {"município fora do estado", 2, L("11.222.333/0001-81"), sc, 9999, L("CODIGOMUNIC")},
        {"válido", 2, L("11.222.333/0001-81"), sc, floripa, QString()},
    };
    // All the cases go through the same open register, one after another.
    for (const Caso &c : casos)
        EXPECT_EQ(Gravar(*estab, {{"CODIGOEMPRESA", codEmpresa},
                                  {"NOMEESTAB", L("Matriz")},
                                  {"TIPOINSCR", c.tipo},
                                  {"INSCRFEDERAL", c.insc},
                                  {"SIGLAESTADO", c.uf},
                                  {"CODIGOMUNIC", c.munic}}),
                  c.campoRecusado)
            << c.nome;
    // The four refused cases wrote nothing and the valid one wrote a single row. It was given no
    // CODIGOESTAB; the office below finds it under number 1.
    EXPECT_EQ(qtd("ESTAB"), 1);

    // A client already holds code 1: the new office takes the next free code.
    Nutildb::ExecutarSQLDireto(L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) "
                                 "values (1, 'Cliente', 1, '52998224725')"));
    auto escrit = Abrir("TnMobDMEMPRESA");
    // Establishment 99 does not exist in this company, so the office is refused on that field.
    EXPECT_EQ(Gravar(*escrit, {{"NOMEESCRIT", L("Contábil Sul")}, {"CODIGOEMPRESA", codEmpresa}, {"CODIGOESTAB", 99}}),
              L("CODIGOESTAB"));
    // The establishment is now right, but the code is asked for explicitly. Office and finance
    // person share one code, so a code taken by a client cannot be given to an office.
    EXPECT_EQ(Gravar(*escrit, {{"CODIGOESCRIT", 1},
                               {"NOMEESCRIT", L("Contábil Sul")},
                               {"CODIGOEMPRESA", codEmpresa},
                               {"CODIGOESTAB", 1}}),
              L("CODIGOESCRIT"))
        << "code 1 is another person's";
    // The same office without a code is accepted, and the code is chosen while posting.
    EXPECT_EQ(Gravar(*escrit, {{"NOMEESCRIT", L("Contábil Sul")}, {"CODIGOEMPRESA", codEmpresa}, {"CODIGOESTAB", 1}}),
              QString());
    const int codEscrit = escrit->Campo(L("CODIGOESCRIT"))->AsInteger();
    // Code 1 belongs to the client inserted above, so the first code free for both tables is 2.
    EXPECT_EQ(codEscrit, 2);
    // No person was inserted for this code by the test: the row exists because posting the office
    // created it.
    const QVariantList pessoa =
        nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME, TIPOINSCFEDERAL, INSCFEDERAL"),
                                       L("CODIGOPESSOAFIN = ?"), {codEscrit})
            .toList();
    ASSERT_EQ(pessoa.size(), 3);
    EXPECT_EQ(pessoa[0].toString(), L("Contábil Sul"));
    EXPECT_EQ(pessoa[1].toInt(), 2);
    // Type and number come from the establishment, the number without its mask: 11.222.333/0001-81
    // becomes 11222333000181.
    EXPECT_EQ(pessoa[2].toString(), L("11222333000181"));

    auto browse = Abrir("nMobDCEscritorio");
    ASSERT_EQ(browse->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(browse->Campo(L("NOME"))->AsString(), L("Contábil Sul"));
}

TEST_F(DbSuiteCadastrosTest, ClientPersonWithDocumentsContactsAndAddress)
{
    auto pessoa = Abrir("TnMobDMPESSOA");
    // An empty recusado marks a row that must be accepted.
    struct Caso {
        int tipo;
        const char *insc;
        const char *recusado;
    } const casos[] = {
        {1, "529.982.247-24", "INSCFEDERAL"},
        {1, "111.111.111-11", "INSCFEDERAL"},
        {2, "11.222.333/0001-80", "INSCFEDERAL"},
        {1, "11.222.333/0001-81", "INSCFEDERAL"},
        {3, "529.982.247-25", "TIPOINSCFEDERAL"},
        {1, "529.982.247-25", ""},
        {2, "11.222.333/0001-81", ""},
    };
    // 529.982.247-25 has correct check digits, so ending it in 24 breaks them. 111.111.111-11
    // passes the check digit sum (54 times 10 leaves 1 modulo 11, and so does 65 times 10) and
    // must be refused for repeating one digit. A CNPJ under type 1 fails on the number, while the
    // unknown type 3 fails on the type itself.
    for (const Caso &c : casos)
        EXPECT_EQ(Gravar(*pessoa, {{"NOME", L("Cliente")}, {"TIPOINSCFEDERAL", c.tipo}, {"INSCFEDERAL", L(c.insc)}}),
                  L(c.recusado))
            << c.insc;
    // The search uses bare digits, so it finds the row only if the dots and the dash were removed
    // on posting.
    EXPECT_EQ(qtd("PESSOAFINANCEIRO", "INSCFEDERAL = ?", {L("52998224725")}), 1) << "kept without the mask";
    const int cliente = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"),
                                                       L("INSCFEDERAL = ?"), {L("52998224725")})
                            .toInt();

    // Contact type 7 is held to the form of an e-mail address, so a value without '@' is refused;
    // type 0 takes a telephone number.
    auto contato = Abrir("TnMobDMPessoaContato");
    EXPECT_EQ(Gravar(*contato, {{"CODIGOPESSOAFIN", cliente}, {"TIPOCONTATO", 7}, {"VALOR", L("sem-arroba.com")}}),
              L("VALOR"));
    // The address is well formed here; the refusal comes from person 999, who does not exist.
    EXPECT_EQ(Gravar(*contato, {{"CODIGOPESSOAFIN", 999}, {"TIPOCONTATO", 7}, {"VALOR", L("a@b.com")}}),
              L("CODIGOPESSOAFIN"));
    EXPECT_EQ(
        Gravar(*contato, {{"CODIGOPESSOAFIN", cliente}, {"TIPOCONTATO", 7}, {"VALOR", L("cliente@exemplo.com.br")}}),
        QString());
    EXPECT_EQ(Gravar(*contato, {{"CODIGOPESSOAFIN", cliente}, {"TIPOCONTATO", 0}, {"VALOR", L("(48) 3222-1234")}}),
              QString());
    // Four attempts, two of them refused, leave two contacts.
    EXPECT_EQ(qtd("PESSOACONTATO", "CODIGOPESSOAFIN = ?", {cliente}), 2);

    auto endereco = Abrir("TnMobDMEndereco");
    // 4299999 starts with 42 like the codes of SC but is not in the municipality register. The
    // next line uses a registered code under the wrong state, and both refusals name the
    // municipality.
    EXPECT_EQ(Gravar(*endereco, {{"SIGLAESTADO", L("SC")}, {"CODIGOMUNICIPIO", 4299999}}), L("CODIGOMUNICIPIO"));
    EXPECT_EQ(Gravar(*endereco, {{"SIGLAESTADO", L("SP")}, {"CODIGOMUNICIPIO", 4205407}}), L("CODIGOMUNICIPIO"));
    EXPECT_EQ(Gravar(*endereco, {{"SIGLAESTADO", L("SC")}, {"CODIGOMUNICIPIO", 4205407}, {"CEP", L("88010-000")}}),
              QString());
    const int codEndereco = endereco->Campo(L("CODIGOENDERECO"))->AsInteger();

    auto liga = Abrir("TnMobDMPessoaEndereco");
    // Only one address was posted through this register, so the code after it is unused and the
    // link must be refused. With the real code the link is accepted as the default address.
    EXPECT_EQ(Gravar(*liga, {{"CODIGOPESSOAFIN", cliente}, {"CODIGOENDERECO", codEndereco + 1}}), L("CODIGOENDERECO"));
    EXPECT_EQ(Gravar(*liga, {{"CODIGOPESSOAFIN", cliente}, {"CODIGOENDERECO", codEndereco}, {"PADRAO", 1}}), QString());
}

TEST_F(DbSuiteCadastrosTest, MunicipalityEntityChecksTheIbgeCodeAgainstItsState)
{
    // The conversion already loaded this municipality. Removing it leaves the code free, so the
    // refusals below come from the checks on the code and not from a duplicate.
    Nutildb::ExecutarSQLDireto(L("delete from MUNICIPIO where CODIGOMUNICIPIO = 4205407"));
    auto m = Abrir("TnMobDMMunicipio");
    // The first two digits of the code name the state: 42 is SC, so PR is refused.
    EXPECT_EQ(Gravar(*m, {{"SIGLAESTADO", L("PR")}, {"CODIGOMUNICIPIO", 4205407}, {"NOMEMUNIC", L("Florianópolis")}}),
              L("CODIGOMUNICIPIO"));
    // The state digits agree this time, but five digits are not a full seven-digit code.
    EXPECT_EQ(Gravar(*m, {{"SIGLAESTADO", L("SC")}, {"CODIGOMUNICIPIO", 42054}, {"NOMEMUNIC", L("Florianópolis")}}),
              L("CODIGOMUNICIPIO"));
    // The state is accepted in lower case.
    EXPECT_EQ(Gravar(*m, {{"SIGLAESTADO", L("sc")}, {"CODIGOMUNICIPIO", 4205407}, {"NOMEMUNIC", L("Florianópolis")}}),
              QString());
    // Only the state, the long code and the name were given. Finding the row by CODIGORAIS shows
    // that column was filled from the long code, and 540 shows the short number was derived from
    // it.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(L("MUNICIPIO"), L("CODIGOMUNIC"), L("CODIGORAIS = ?"), {4205407}).toInt(),
              540);
}

// Every name the finance modules pass resolves to an open register; the menu
// of the finance program shows each entity once, under "01 Cadastros".
TEST_F(DbSuiteCadastrosTest, EveryStandInIsCreatedByNameAndReachedFromTheMenu)
{
    // Several entries differ only in case or prefix, as with TnMobDMPESSOA and TnMobDMPessoa,
    // because callers use these spellings; dropping one would break creation by that name.
    for (const char *nome : {"TnMobDMPESSOA",
                             "TnMobDMPessoa",
                             "TnMobDMPESSOAContato",
                             "TnMobDMPessoaEndereco",
                             "nMobDCPESSOA",
                             "TnMobDMEMPRESA",
                             "nMobDMEmpresa",
                             "nMobDCEmpresa",
                             "TnMobDCEmpresa",
                             "nMobDCEscritorio",
                             "DrunvelDCServicoMunicipal",
                             "TDrunvelDCBanco",
                             "DrunvelDCBanco",
                             "TDrunvelDCAgencia",
                             "DrunvelDCAgencia",
                             "DrunvelDMImposto",
                             "DrunvelDCImposto",
                             "TDrunvelDMOpcaoSistema",
                             "TnMobDMEstado",
                             "TnMobDCEstado",
                             "TnMobDMMunicipio",
                             "TnMobDCMunicipio",
                             "TDrunvelDMBanco",
                             "TDrunvelDMAgencia",
                             "TnMobDMMoeda",
                             "TnMobDMCotacao",
                             "TnMobDMHistoricoCtb",
                             "TnMobDMTabFeriado",
                             "TnMobDMFeriado",
                             "TnMobDMEmpresaGrupo",
                             "TnMobDMEstab",
                             "TnMobDCEstab",
                             "TnMobDMEndereco",
                             "TDrunvelDMServicoMunicipal",
                             "TnLocDMTitulos",
                             "TnLocDCTitulos",
                             "TnLocDMRecibo",
                             "TnLocDCRecibo",
                             "TnLocDMReciboEvento",
                             "TnLocDCReciboEvento",
                             "TnVenDMVenda",
                             "TnVenDCVenda",
                             "TnIncDMObraOrcamento",
                             "TnIncDCObraOrcamento",
                             "TnIncDMNotaEntrada",
                             "TnIncDCNotaEntrada"}) {
        auto dm = Abrir(nome);
        // Asserted, because the next line reads through the pointer.
        ASSERT_TRUE(dm) << nome;
        EXPECT_FALSE(dm->Recurso().Caption.isEmpty()) << nome;
    }
    // A lower bound, so banks added to the shipped data do not break the check.
    EXPECT_GE(Abrir("TDrunvelDCBanco")->nClientDataSet()->RecordCount(), 12);

    // Building collects its problems in Erros and does not stop at them, so the list has to be
    // checked before the tree is trusted.
    TnMenuModel menu(7);
    menu.Construir();
    EXPECT_TRUE(menu.Erros().isEmpty());
    const TnMenuNo *cadastros = menu.Raiz().Find(L("01 Cadastros"));
    ASSERT_NE(cadastros, nullptr);
    int entradasEscritorio = 0;
    // Goes through the flat list of actions and counts those that carry the office entity's name
    // and ask for a menu entry; a second spelling registered as an entry of its own would raise
    // the count to 2.
    for (int i = 0; i < menu.Actions().Count(); ++i) {
        const TnAction *a = menu.Actions().At(i);
        if (a->Name() == L("actTnMobDMEMPRESA") && a->CriarMenu())
            ++entradasEscritorio;
    }
    EXPECT_EQ(entradasEscritorio, 1) << "the second name adds no menu entry";

    // The second name is under the first one's right.
    Nutildb::ExecutarSQLDireto(
        L("insert into USUARIO (CODIGOUSUARIO, LOGIN, ATIVO, ADMINISTRADOR) values (2, 'op', 1, 0)"));
    // Replaces the administrator set in SetUp with a plain user who has been granted nothing, so
    // the answers below depend on the rights.
    Con().SetUsuario(2, L("op"));
    EXPECT_FALSE(nPodeExecutar(L("TnMobDMEMPRESA")));
    // Refused like the first name. If the alias were looked up as a right of its own, it could
    // open the office register to users denied it.
    EXPECT_FALSE(nPodeExecutar(L("nMobDMEmpresa")));
    EXPECT_TRUE(nPodeExecutar(L("nMobDCEmpresa"))) << "browses are free";

    // The shared rights are the suite's own short list.
    TnActionList direitos;
    // Fills the list passed in; finding one known entry shows that the suite's shared rights were
    // added.
    TnRuvPermissoes::nRuvDoGerarPrincAction(direitos);
    EXPECT_NE(direitos.Find(L("dirSuiteExcluirPessoa")), nullptr);
}

} // namespace

// The payments register offers the list of every code it holds (office, person, cash account, plans), so the
// clerk picks them with F2/F3 and sees their names.
TEST_F(DbSuiteCadastrosTest, PaymentsOfferTheListsOfTheirCodes)
{
    auto dm = Abrir("TKalvoDMContaPaga");
    // Stops here when the register cannot be created, since the loop below reads its fields.
    ASSERT_TRUE(dm);
    // The four plan codes (payment, fine, interest, discount) share one list, so the clerk picks
    // from the same plans in each.
    const std::pair<const char *, const char *> esperados[] = {
        {"CODIGOESCRIT", "TnMobDCEscritorio"},          {"CODIGOPESSOA", "nMobDCPESSOA"},
        {"CODIGOCAIXACONTA", "TKalvoDCCaixaConta"},     {"CODIGOCAIXAPLANOCP", "TnFprDCFPRCONTA"},
        {"CODIGOCAIXAPLANOCPMULTA", "TnFprDCFPRCONTA"}, {"CODIGOCAIXAPLANOCPJURO", "TnFprDCFPRCONTA"},
        {"CODIGOCAIXAPLANOCPDCTO", "TnFprDCFPRCONTA"}};
    // Reads the lookup name from the field's definition; the lists themselves are not opened here.
    for (const auto &[campo, lista] : esperados)
        EXPECT_EQ(dm->Campo(L(campo))->Definicao().LinkLookupDataSetNome, L(lista)) << campo;
}
