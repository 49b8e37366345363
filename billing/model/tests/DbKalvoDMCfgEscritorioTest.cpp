// Office finance configuration on a database: defaults, rules, accounting checks, the accounting switch kept
// equal in the financial configuration, and the field states of the form.
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QMetaObject>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// The literals here hold accented Portuguese text in UTF-8, so they are decoded explicitly. A
// plain Latin-1 conversion would turn "não" into different characters, and the comparisons with
// the module's messages would fail.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Rates go through text, not double, because a value such as 0.65 has no exact binary form. The
// argument is written with a dot as decimal separator, unlike the comma forms fed to
// VerificaTextoAliquota.
Decimal Dec(const char *s)
{
    return Decimal::Parse(QString::fromLatin1(s));
}

// The messages of the configuration rules.
namespace Texto
{
QString PlanoJuro()
{
    return S("O plano de juros dos recebimentos não pode ser uma conta sintética.");
}
QString PlanoMulta()
{
    return S("O plano de multas dos recebimentos não pode ser uma conta sintética.");
}
QString PlanoDcto()
{
    return S("O plano de descontos dos recebimentos não pode ser uma conta sintética.");
}
QString PlanoTarifa()
{
    return S("O plano de tarifas dos recebimentos não pode ser uma conta sintética.");
}
QString Troco()
{
    return S("O serviço de troco do recebimento deve ser do tipo \"troco\"");
}
// The group is picked from the tax name: "ISS" gives 3.01, "IRRF" 1.02, "INSS" 4.02, and any other
// name falls to 1.11. So "PIS" and "PIS/COFINS/CSLL" produce messages with the same group and
// differ just in the name put into %1.
QString Imposto(const char *t)
{
    const QString grupo = S(t) == S("ISS")    ? S("3.01")
                          : S(t) == S("IRRF") ? S("1.02")
                          : S(t) == S("INSS") ? S("4.02")
                                              : S("1.11");
    // Both values go into one arg call, so %1 and %2 are replaced in a single pass and text
    // inserted for the tax name is not scanned again for place markers.
    return S("Imposto (código de recolhimento e variação) incorreto para %1! O imposto informado precisa estar "
             "cadastrado com o Grupo \"%2\" em Cadastros > Fiscal > Impostos.")
        .arg(S(t), grupo);
}
QString LeiComParametros()
{
    return S("A lei da transparência informada possui parâmetros, sendo inválida quando \"Configurado Pelo "
             "Usuário\", verifique!");
}
// `label` is the caption the user reads, not the column name. For example "Tabela Contábil PIS"
// belongs to CODIGOTABCTBFINPIS, and the caller checks the column apart from this text.
QString Nulo(const char *label)
{
    return S("O campo '%1' não pode ser nulo!").arg(S(label));
}
QString EmpresaFilial()
{
    return S("Para utilizar a integração contábil, informe a empresa e o estabelecimento do escritório.");
}
} // namespace Texto

// Operations of the configuration module reached by name, as the form reaches them.
bool ChamarBool(TnDMClientDataSet &dm, const char *metodo, QGenericArgument a = QGenericArgument())
{
    // A method that cannot be found by name leaves r false, the same value as a genuine false
    // answer. The EXPECT_TRUE on the call itself tells the two apart and prints the method's name.
    // The direct connection makes r valid as soon as the call returns.
    bool r = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(&dm, metodo, Qt::DirectConnection, Q_RETURN_ARG(bool, r), a)) << metodo;
    return r;
}
int Execucoes(TnDMClientDataSet &dm)
{
    // Starts at -1 because 0 is a real answer: a module opened without its form is expected to
    // report 0 runs, and a failed call must not look like that.
    int r = -1;
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&dm, "ExecucoesConfiguradorNFSe", Qt::DirectConnection, Q_RETURN_ARG(int, r)));
    return r;
}
QString Historico(TnDMClientDataSet &dm, const char *campo)
{
    QString r;
    EXPECT_TRUE(QMetaObject::invokeMethod(&dm, "DescricaoHistorico", Qt::DirectConnection, Q_RETURN_ARG(QString, r),
                                          Q_ARG(QString, S(campo))));
    return r;
}
// Asks about the value now held by a field, named by its column. The sibling check
// VerificaTextoAliquota takes the text itself and needs no row.
bool Digitada(TnDMClientDataSet &dm, const char *campo)
{
    return ChamarBool(dm, "VerificaValorAliquota", Q_ARG(QString, S(campo)));
}

// Every test of this fixture starts from the rows written in SetUp, and the codes used in the case
// tables (accounts 10 and 11, services 1 to 3, templates 1 to 3, the tax codes) refer to them.
// Changing a row here can turn a refusal case into an accepted one without any edit to the tests.
class DbCfgEscritorioTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();

        // Office 1 in Florianópolis with company and establishment; office 2 without establishment;
        // office 3 in another city.
        const QVariantList floripa = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("SIGLAESTADO, CODIGOMUNIC"),
                                                                    S("CODIGORAIS = ?"), {4205407})
                                         .toList();
        // Two columns were asked for, so the result must be a list of two values. It is bound as
        // it stands to the two place markers of the ESTAB insert below; with the city absent from
        // MUNICIPIO the set-up stops here and no half-filled establishment is written.
        ASSERT_EQ(floripa.size(), 2);
        const QVariantList outra = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("SIGLAESTADO, CODIGOMUNIC"),
                                                                  S("CODIGORAIS = ?"), {4106902})
                                       .toList();
        ASSERT_EQ(outra.size(), 2);
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Contábil Sul')");
        Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
            "values (3, 1, 'Matriz', ?, ?)",
            floripa);
        Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
            "values (3, 2, 'Filial', ?, ?)",
            outra);
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 3, 1)");
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA) values (2, 'Dois', 3)");
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (3, 'Três', 3, 2)");

        // The office services of the shared finance module.
        for (const auto &[codigo, tipo] : {std::pair{1, 1}, {2, -2}, {3, 0}})
            Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
                "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO) values (?, ?, 0, ?, '0', '0', '0', '0', '0', "
                "'0', '0')",
                {codigo, S("Serviço %1").arg(codigo), tipo});

        // TIPOCONTA separates the two accounts: 10 is the kind the rules call synthetic and refuse
        // as a plan, while 11, one level below it in CLASSIFCONTA, is accepted.
        Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (10, 1, '3', 'Receitas')");
        Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (11, 2, '3.1', 'Juros')");

        // One tax per group, all with variation 0. Code 5952 sits in 1.11.01, below the group 1.11
        // named in the messages, so it covers the rule that a sub-group is accepted as well. A
        // case asking for 1708 with variation 3 finds no row.
        for (const QVariantList &t :
             {QVariantList{1000, S("ISS"), S("3.01")}, QVariantList{1708, S("IRRF"), S("1.02")},
              QVariantList{2100, S("INSS"), S("4.02")}, QVariantList{5952, S("PIS/COFINS/CSLL"), S("1.11.01")}})
            Sql("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) "
                "values (?, 0, ?, ?)",
                t);

        // The three descriptions differ in their brackets: the first has none, the second holds a
        // whole [macro], the third just a closing bracket. In user mode the last two are refused,
        // so template 1 is the one that remains usable there.
        Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (1, 'Tributos aproximados')");
        Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) "
            "values (2, 'Val Aprox. Tributos R$ [ValorFederal]')");
        Sql("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (3, 'Fonte: IBPT ]')");
    }
    void TearDown() override
    {
        // The order mirrors SetUp: there the base class runs first, here it runs last, after the
        // shared data model has been cleared.
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }

    // With comForm the form is built too, and with it the enabled states, required flags and
    // dialogs that follow field changes. Without it the module applies its save rules but shapes
    // no fields, which suits tests that look at Post alone.
    static std::unique_ptr<TnDMClientDataSet> Abrir(bool comForm = false)
    {
        // The base class name must stay. This class's Abrir(bool) hides the base overload, and a
        // string literal converts to bool, so an unqualified call would compile and call this same
        // function again without end.
        std::unique_ptr<TnDMClientDataSet> dm = KalvoDbAdminTest::Abrir("TKalvoDMCfgEscritorio");
        if (dm && comForm)
            dm->ConstruirForm();
        return dm;
    }
    // A new configuration of the office with the values the table requires; not posted.
    static void Novo(TnDMClientDataSet &dm, int escrit)
    {
        // The row is left in insert state, so a caller can add values before Post or drop the row
        // with Cancel. With a form open, setting CODIGOESCRIT also triggers the work that depends
        // on the office, such as shaping the NFS-e fields.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        dm.Campo(S("CODIGOHISTCRED"))->SetAsInteger(1);
        dm.Campo(S("CODIGOHISTCONTCRED"))->SetAsInteger(2);
    }
    // A stored configuration of the office, read back by a fresh module positioned on it.
    static std::unique_ptr<TnDMClientDataSet> Gravado(int escrit, const char *contabiliza = "0", bool comForm = false)
    {
        {
            // This first module is opened without a form and is destroyed at the end of the inner
            // block. What the caller gets was therefore read from the database and not left over
            // from the insert, and no dialog of the form can appear while the row is being stored.
            auto dm = Abrir();
            Novo(*dm, escrit);
            dm->Campo(S("CONTABILIZA"))->SetAsString(S(contabiliza));
            // Accounting demands these four histories, so a row with `contabiliza` "1" or "2"
            // could not be posted without them. They are filled for "0" too, which gives stored
            // rows the same content whatever the switch.
            for (const char *h :
                 {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBFORN", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB"})
                dm->Campo(S(h))->SetAsInteger(5);
            dm->nClientDataSet()->Post();
        }
        auto dm = Abrir(comForm);
        // The fresh module may hold other offices' rows, so it is positioned by office code. Tests
        // edit the current row straight away and rely on this.
        EXPECT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOESCRIT"), escrit));
        return dm;
    }
    // Reads the switch of the financial configuration directly from its table. An office without a
    // row there gives an invalid QVariant, which one test compares with QVariant() to show that
    // nothing was created.
    static QVariant Financeiro(int escrit)
    {
        return nDMSQLDataSet::PegarValorCampo(S("FPRCFGFINANCEIRO"), S("CONTABILIZA"), S("CODIGOESCRIT = ?"), {escrit});
    }
};

// Runs `acao` expecting a field rule to refuse it on `campo` with `mensagem`.
void EsperarRecusa(const std::function<void()> &acao, const QString &campo, const QString &mensagem)
{
    try {
        acao();
        // Reached when the action returns normally. An exception of another type than EnField is
        // not caught below and ends the test as a failure, so a database error cannot pass for a
        // rule's refusal.
        ADD_FAILURE() << "accepted; expected a refusal on " << campo.toStdString();
    } catch (const EnField &e) {
        // Field and text are compared separately: the right message attached to another field
        // still fails, because the form uses the field to show the user where to correct.
        EXPECT_EQ(e.FieldName(), campo);
        EXPECT_EQ(e.Message(), mensagem);
    }
}

// Beyond what Novo fills, just two rates are given. The remaining columns read back must come from
// the defaults applied on the way to the database, and they are read by SQL so that the module's
// own copy of the row plays no part.
TEST_F(DbCfgEscritorioTest, NewConfigurationTakesItsDefaultsAndKeepsExactRates)
{
    auto dm = Abrir();
    Novo(*dm, 1);
    dm->Campo(S("ALIQPIS"))->SetAsDecimal(Dec("0.65"));
    dm->Campo(S("ALIQUOTAISSPADRAO"))->SetAsDecimal(Dec("2.79"));
    dm->nClientDataSet()->Post();

    // The column order is tied to the indexes used below: 0 to 5 are decimals, 6 to 9 texts, 10 to
    // 13 the invoice settings and 14 the ISS rate. A column inserted in the middle shifts all that
    // follow it.
    const QVariantList v =
        nDMSQLDataSet::PegarValorCampo(
            S("CFGESCRITORIO"),
            S("ALIQISS, ALIQIRRF, ALIQPIS, VALORMINIMOINSS, LIMITEPISCONFINSCSLL, VALORMINIMOIMPFEDERAL, "
              "USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CONTABILIZA, INTEGRARRCTOCAIXA, NATUREZAOPERACAO, "
              "REGIMEESPECIALTRIBUTACAO, INCENTIVADORCULTURAL, DETALHASERVICOSNF, ALIQUOTAISSPADRAO"),
            S("CODIGOESCRIT = 1"))
            .toList();
    // Fatal on purpose: the lines below index up to v[14], which would be out of range on a
    // shorter or empty list.
    ASSERT_EQ(v.size(), 15);
    // In column order: ISS and IRRF rates default to 0, 0.65 is the PIS rate typed above, and 29,
    // 10 and 10 are the default minimum and limit amounts.
    const char *const decimais[] = {"0", "0", "0.65", "29", "10", "10"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*Decimal::FromVariant(v[i]), Dec(decimais[i])) << i;
    // The last "1" is INTEGRARRCTOCAIXA, so receipts are integrated unless someone switches it
    // off, while both transparency flags and accounting start at "0".
    const char *const textos[] = {"0", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[6 + i].toString(), S(textos[i])) << i;
    EXPECT_EQ(v[10].toInt(), 1);
    EXPECT_EQ(v[11].toInt(), 0);
    EXPECT_EQ(v[12].toString(), S("0"));
    EXPECT_EQ(v[13].toInt(), 0);
    EXPECT_EQ(*Decimal::FromVariant(v[14]), Dec("2.79"));
}

// Each case tries to insert one configuration for an office of its own. The table is counted after
// every case, so a refusal that still wrote a row, or an accepted case that wrote none, shows up
// at that case.
TEST_F(DbCfgEscritorioTest, RulesRefuseOnTheirFieldAndWriteNothing)
{
    struct Caso {
        const char *nome;
        std::function<void(TnDMClientDataSet &)> preencher;
        const char *campo; // nullptr: accepted
        QString mensagem;
    };
    // The returned function runs later, inside the loop, so field name and value are captured by
    // copy. A reference to these parameters would dangle by then.
    const auto valor = [](const char *campo, const QVariant &v) {
        return [campo, v](TnDMClientDataSet &dm) { dm.Campo(S(campo))->SetValue(v); };
    };
    // Assigns several fields in the order listed, which matters where a case shows which rule
    // speaks first.
    const auto valores = [](std::initializer_list<std::pair<const char *, QVariant>> lista) {
        // An initializer_list does not own its elements; they are gone once the case table's
        // expression ends. The copy into a QList keeps them alive for the call in the loop.
        const QList<std::pair<const char *, QVariant>> l(lista);
        return [l](TnDMClientDataSet &dm) {
            for (const auto &p : l)
                dm.Campo(S(p.first))->SetValue(p.second);
        };
    };
    // A null `campo` marks an accepted case, and its message is then unused. In the case that sets
    // both fine and interest to account 10, the fine is assigned first but the interest is
    // reported, so the order of the checks decides and not the order of typing. An unknown change
    // service (99) and a missing template give the same messages as a wrong one.
    const Caso casos[] = {
        {"synthetic interest plan", valor("CODIGOCAIXAPLANORCTOJURO", 10), "CODIGOCAIXAPLANORCTOJURO",
         Texto::PlanoJuro()},
        {"synthetic fine plan", valor("CODIGOCAIXAPLANORCTOMULTA", 10), "CODIGOCAIXAPLANORCTOMULTA",
         Texto::PlanoMulta()},
        {"synthetic discount plan", valor("CODIGOCAIXAPLANORCTODCTO", 10), "CODIGOCAIXAPLANORCTODCTO",
         Texto::PlanoDcto()},
        {"synthetic fee plan", valor("CODIGOCAIXAPLANORCTOTARIFA", 10), "CODIGOCAIXAPLANORCTOTARIFA",
         Texto::PlanoTarifa()},
        {"interest checked before fine", valores({{"CODIGOCAIXAPLANORCTOMULTA", 10}, {"CODIGOCAIXAPLANORCTOJURO", 10}}),
         "CODIGOCAIXAPLANORCTOJURO", Texto::PlanoJuro()},
        {"analytic plans",
         valores({{"CODIGOCAIXAPLANORCTOJURO", 11},
                  {"CODIGOCAIXAPLANORCTOMULTA", 11},
                  {"CODIGOCAIXAPLANORCTODCTO", 11},
                  {"CODIGOCAIXAPLANORCTOTARIFA", 11}}),
         nullptr, QString()},
        {"change service of kind 0", valor("CODIGOSERVICOESCRITTROCO", 3), "CODIGOSERVICOESCRITTROCO", Texto::Troco()},
        {"change service of normal kind", valor("CODIGOSERVICOESCRITTROCO", 1), "CODIGOSERVICOESCRITTROCO",
         Texto::Troco()},
        {"unknown change service", valor("CODIGOSERVICOESCRITTROCO", 99), "CODIGOSERVICOESCRITTROCO", Texto::Troco()},
        {"change service of change kind", valor("CODIGOSERVICOESCRITTROCO", 2), nullptr, QString()},
        {"ISS code of its group", valores({{"CODIGOIMPOSTOISS", 1000}, {"VARIACAOIMPOSTOISS", 0}}), nullptr, QString()},
        {"ISS code of the IRRF group", valores({{"CODIGOIMPOSTOISS", 1708}, {"VARIACAOIMPOSTOISS", 0}}),
         "CODIGOIMPOSTOISS", Texto::Imposto("ISS")},
        {"unknown IRRF variation", valores({{"CODIGOIMPOSTOIRRF", 1708}, {"VARIACAOIMPOSTOIRRF", 3}}),
         "CODIGOIMPOSTOIRRF", Texto::Imposto("IRRF")},
        {"INSS code of the ISS group", valores({{"CODIGOIMPOSTOINSS", 1000}, {"VARIACAOIMPOSTOINSS", 0}}),
         "CODIGOIMPOSTOINSS", Texto::Imposto("INSS")},
        {"combined code of a sub-group",
         valores({{"CODIGOIMPOSTOPISCOFINSCSLL", 5952}, {"VARIACAOIMPOSTOPISCOFINSCSLL", 0}}), nullptr, QString()},
        {"PIS code of the INSS group", valores({{"CODIGOIMPOSTOPIS", 2100}, {"VARIACAOIMPOSTOPIS", 0}}),
         "CODIGOIMPOSTOPIS", Texto::Imposto("PIS")},
        {"combined code of the ISS group",
         valores({{"CODIGOIMPOSTOPISCOFINSCSLL", 1000}, {"VARIACAOIMPOSTOPISCOFINSCSLL", 0}}),
         "CODIGOIMPOSTOPISCOFINSCSLL", Texto::Imposto("PIS/COFINS/CSLL")},
        {"user templates: plain one", valores({{"USALEITRANSPARENCIA", S("1")}, {"CODIGOLEITRANSP", 1}}), nullptr,
         QString()},
        {"user templates: one with macros", valores({{"USALEITRANSPARENCIA", S("1")}, {"CODIGOLEITRANSP", 2}}),
         "CODIGOLEITRANSP", Texto::LeiComParametros()},
        {"user templates: a lone bracket", valores({{"USALEITRANSPARENCIA", S("1")}, {"CODIGOLEITRANSP", 3}}),
         "CODIGOLEITRANSP", Texto::LeiComParametros()},
        {"user templates: none chosen", valor("USALEITRANSPARENCIA", S("1")), "CODIGOLEITRANSP",
         Texto::LeiComParametros()},
        {"IBPT index: template with macros", valores({{"USALEITRANSPARENCIA", S("2")}, {"CODIGOLEITRANSP", 2}}),
         nullptr, QString()},
    };
    int gravados = 0;
    // Offices are numbered 101, 102 and so on, away from 1 to 3 of the set-up. Every case gets a
    // new office because accepted configurations stay stored and would otherwise meet the next
    // insert for the same office.
    int escrit = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'Teste')", {++escrit});
        auto dm = Abrir();
        Novo(*dm, escrit);
        c.preencher(*dm);
        if (!c.campo) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            ++gravados;
        } else {
            EsperarRecusa([&] { dm->nClientDataSet()->Post(); }, S(c.campo), c.mensagem);
            // A refused Post leaves the row in insert state with the user's values, so they can be
            // corrected and saved again. The Cancel that follows drops the row before the module
            // goes away.
            EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
            dm->nClientDataSet()->Cancel();
        }
        // Counts the whole table with no condition. The analytic plans, sixth in the list, are the
        // first accepted case, so the expected count is 0 for the first five cases and then 1,
        // ending at 6.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("CFGESCRITORIO"), QString(), QString()), gravados);
    }
}

// A single stored row is edited case after case. Refused cases are cancelled and so return to the
// stored values; the one accepted case stands last because it really changes the row.
TEST_F(DbCfgEscritorioTest, AccountingNeedsItsHistoriesAndTheTablesOfStoredRates)
{
    struct Caso {
        const char *nome;
        const char *semValor; // the field left empty
        const char *aliquota;
        const char *valorAliquota;
        const char *campo;
        const char *label;
    };
    // The first two cases also type an IRRF rate of 1.5 without its table, yet the missing history
    // is what gets reported: histories are checked before the tables. In the later cases all four
    // histories are filled, so the missing table is the first thing wrong.
    const Caso casos[] = {
        {"client history", "CODIGOHISTCTBCLIENTE", "ALIQIRRF", "1.5", "CODIGOHISTCTBCLIENTE",
         "Histórico Contábil Cliente"},
        {"supplier history", "CODIGOHISTCTBFORN", "ALIQIRRF", "1.5", "CODIGOHISTCTBFORN",
         "Histórico Contábil Fornecedor"},
        {"client receipt history", "CODIGOHISTCTBCLIENTERECEB", nullptr, nullptr, "CODIGOHISTCTBCLIENTERECEB",
         "Histórico Contábil Cliente Recebimento"},
        {"supplier payment history", "CODIGOHISTCTBFORNRECEB", nullptr, nullptr, "CODIGOHISTCTBFORNRECEB",
         "Histórico Contábil Fornecedor Pagamento"},
        {"IRRF table", nullptr, "ALIQIRRF", "1.5", "CODIGOTABCTBFINIRRF", "Tabela Contábil IRRF"},
        {"INSS table", nullptr, "ALIQINSS", "11", "CODIGOTABCTBFININSS", "Tabela Contábil INSS"},
        // A rate below 1 is a stored rate too.
        {"PIS table for 0.65", nullptr, "ALIQPIS", "0.65", "CODIGOTABCTBFINPIS", "Tabela Contábil PIS"},
        {"CSLL table", nullptr, "ALIQCSLL", "1", "CODIGOTABCTBFINCSLL", "Tabela Contábil CSLL"},
        {"COFINS table", nullptr, "ALIQCOFINS", "3", "CODIGOTABCTBFINCOFINS", "Tabela Contábil COFINS"},
        {"zero rate needs no table", nullptr, "ALIQIRRF", "0", nullptr, nullptr},
    };
    auto dm = Gravado(1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dm->nClientDataSet()->Edit();
        // "2" switches accounting on just as "1" does for these checks. The stored row has "0", so
        // every case goes through a real change of the switch.
        dm->Campo(S("CONTABILIZA"))->SetAsString(S("2"));
        for (const char *h :
             {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBFORN", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB"})
            dm->Campo(S(h))->SetAsInteger(5);
        // Clearing comes after the loop that fills the four histories; the other way round the
        // loop would fill the emptied field again.
        if (c.semValor)
            dm->Campo(S(c.semValor))->Clear();
        if (c.aliquota)
            dm->Campo(S(c.aliquota))->SetAsDecimal(Dec(c.valorAliquota));
        if (c.campo) {
            EsperarRecusa([&] { dm->nClientDataSet()->Post(); }, S(c.campo), Texto::Nulo(c.label));
            // Office 1 has no row in FPRCFGFINANCEIRO in this test, and a refused save must not
            // create one.
            EXPECT_EQ(Financeiro(1), QVariant());
            dm->nClientDataSet()->Cancel();
        } else {
            // With all rates at zero no table is asked for. It also shows that changing the switch
            // saves normally when the office has no financial configuration to copy it to.
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            EXPECT_EQ(
                nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CONTABILIZA"), S("CODIGOESCRIT = 1")).toString(),
                S("2"));
        }
    }
}

TEST_F(DbCfgEscritorioTest, AccountingSwitchIsCopiedToTheFinancialConfigurationInTheSameTransaction)
{
    // Both offices start at 1, a value the configuration saved below does not have. That way an
    // unwanted copy, or one that reaches office 3, becomes visible.
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (3, 1)");

    // Inserting a configuration never touches it.
    auto dm = Gravado(1, "2");
    // The new configuration was stored with "2", yet the financial row still says 1: the copy
    // belongs to editing a stored row, not to inserting one.
    EXPECT_EQ(Financeiro(1).toInt(), 1);

    // Saving without changing the switch leaves it as it is.
    dm->nClientDataSet()->Edit();
    // Another field is changed so that the Post has something to write. The two tables still
    // differ here (2 against 1), so a copy made on every save would be caught.
    dm->Campo(S("SERIERPS"))->SetAsString(S("A1"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Financeiro(1).toInt(), 1);

    // A change goes to the same office's row only.
    dm->nClientDataSet()->Edit();
    dm->Campo(S("CONTABILIZA"))->SetAsString(S("0"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Financeiro(1).toInt(), 0);
    EXPECT_EQ(Financeiro(3).toInt(), 1);

    // Inside a caller's transaction the copy is undone with the configuration.
    {
        // The transaction object is destroyed at the end of the block without a commit, which
        // rolls back. Post must take part in this outer transaction; if it committed by itself,
        // the two checks after the block would still find 1.
        TnTransacao t(Con());
        dm->nClientDataSet()->Edit();
        dm->Campo(S("CONTABILIZA"))->SetAsString(S("1"));
        dm->nClientDataSet()->Post();
        EXPECT_EQ(Financeiro(1).toInt(), 1);
    } // not committed
    EXPECT_EQ(Financeiro(1).toInt(), 0);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CONTABILIZA"), S("CODIGOESCRIT = 1")).toString(),
              S("0"));
    EXPECT_GT(dm->nClientDataSet()->ChangeCount(), 0) << "the change the rollback undid is pending again";
    // The undone edit is pending in the module again. It is dropped here so that the next part
    // starts from the stored "0" and does not send that change once more.
    dm->nClientDataSet()->CancelUpdates();

    // A copy that cannot be written fails the whole save.
    Sql("drop table FPRCFGFINANCEIRO");
    // Refresh reads the rows again and may leave the cursor elsewhere, hence the Locate before the
    // edit.
    dm->nClientDataSet()->Refresh();
    dm->nClientDataSet()->Locate(S("CODIGOESCRIT"), 1);
    dm->nClientDataSet()->Edit();
    dm->Campo(S("CONTABILIZA"))->SetAsString(S("2"));
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    // The switch is still "0" although the configuration's own row could have been written: the
    // failing copy takes that write back with it, so the two tables cannot drift apart.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CONTABILIZA"), S("CODIGOESCRIT = 1")).toString(),
              S("0"));
}

// A form is needed, since the swap between separate and combined codes happens as rates are typed.
// The row is never posted; the test reads enabled state, required flag and content after each
// step.
TEST_F(DbCfgEscritorioTest, CombinedFederalCodeReplacesTheSeparateOnesWhileAllThreeRatesAreTyped)
{
    auto dm = Gravado(1, "0", true);
    dm->nClientDataSet()->Edit();
    // The separate codes are filled first, so that there is something to clear when the third rate
    // arrives.
    for (const char *c : {"CODIGOIMPOSTOPIS", "CODIGOIMPOSTOCOFINS", "CODIGOIMPOSTOCSLL"})
        dm->Campo(S(c))->SetAsInteger(5952);
    dm->Campo(S("ALIQPIS"))->SetAsDecimal(Dec("0.65"));
    dm->Campo(S("ALIQCOFINS"))->SetAsDecimal(Dec("3"));
    // Two of three rates are typed: the combined code stays closed, the PIS code is open because
    // its rate is there, and the CSLL code is closed because its rate is not.
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOIMPOSTOPISCOFINSCSLL")));
    EXPECT_TRUE(dm->EdEnabledField(S("CODIGOIMPOSTOPIS")));
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOIMPOSTOCSLL")));
    // The third rate is the turning point. From here the combined code and variation are open and
    // required, and the three separate pairs are closed, optional and emptied, so a tax cannot
    // carry both kinds of code.
    dm->Campo(S("ALIQCSLL"))->SetAsDecimal(Dec("1"));

    for (const char *c : {"CODIGOIMPOSTOPISCOFINSCSLL", "VARIACAOIMPOSTOPISCOFINSCSLL"}) {
        EXPECT_TRUE(dm->EdEnabledField(S(c))) << c;
        EXPECT_TRUE(dm->Campo(S(c))->Required()) << c;
    }
    for (const char *c : {"CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS", "CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS",
                          "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"}) {
        EXPECT_FALSE(dm->EdEnabledField(S(c))) << c;
        EXPECT_FALSE(dm->Campo(S(c))->Required()) << c;
        EXPECT_TRUE(dm->Campo(S(c))->IsNull()) << c;
    }

    // Clearing the PIS rate: each separate pair follows its own rate, the combined pair is cleared.
    dm->Campo(S("CODIGOIMPOSTOPISCOFINSCSLL"))->SetAsInteger(5952);
    // Clearing one rate undoes the combination: the combined code just typed is emptied, PIS
    // closes for lack of a rate, and COFINS and CSLL, whose rates of 3 and 1 remain, become open
    // and required again.
    dm->Campo(S("ALIQPIS"))->Clear();
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOIMPOSTOPISCOFINSCSLL")));
    EXPECT_FALSE(dm->Campo(S("CODIGOIMPOSTOPISCOFINSCSLL"))->Required());
    EXPECT_TRUE(dm->Campo(S("CODIGOIMPOSTOPISCOFINSCSLL"))->IsNull());
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOIMPOSTOPIS")));
    for (const char *c : {"CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"}) {
        EXPECT_TRUE(dm->EdEnabledField(S(c))) << c;
        EXPECT_TRUE(dm->Campo(S(c))->Required()) << c;
    }
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbCfgEscritorioTest, TypedRatesAreNumbersOtherThanZero)
{
    struct Caso {
        const char *texto;
        bool digitada;
    };
    // No row is needed, as the method judges the text passed to it.
    auto probe = Abrir();
    // Both separators are understood: "0,65" and "0.65" count as typed, and so does "1.234,50"
    // with a dot for thousands. Blank text, text that is no number and any spelling of zero count
    // as not typed. The sign plays no part, so "-1" is a typed rate.
    for (const Caso &c : {Caso{"", false}, Caso{"   ", false}, Caso{"0", false}, Caso{"0,00", false},
                          Caso{"0.00", false}, Caso{"abc", false}, Caso{"1,5", true}, Caso{"0,65", true},
                          Caso{"0.65", true}, Caso{" 3 ", true}, Caso{"1.234,50", true}, Caso{"-1", true}})
        EXPECT_EQ(ChamarBool(*probe, "VerificaTextoAliquota", Q_ARG(QString, S(c.texto))), c.digitada) << c.texto;

    auto dm = Abrir(true);
    Novo(*dm, 1);
    // "2" comes before "0" so that the second round proves the code closes again, and not merely
    // that it starts closed.
    for (const char *valor : {"2", "0"}) {
        dm->Campo(S("ALIQIRRF"))->SetAsString(S(valor));
        // Wrapped in a QByteArray to compare the characters; comparing two const char pointers
        // with != would compare addresses.
        const bool digitada = QByteArray(valor) != "0";
        EXPECT_EQ(Digitada(*dm, "ALIQIRRF"), digitada) << valor;
        EXPECT_EQ(dm->EdEnabledField(S("CODIGOIMPOSTOIRRF")), digitada) << valor;
        EXPECT_EQ(dm->Campo(S("VARIACAOIMPOSTOIRRF"))->Required(), digitada) << valor;
    }
    // An empty field gives the same answer as a zero one.
    dm->Campo(S("ALIQIRRF"))->Clear();
    EXPECT_FALSE(Digitada(*dm, "ALIQIRRF"));
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbCfgEscritorioTest, TransparencyFieldsFollowTheMode)
{
    struct Caso {
        const char *modo;
        const char *usaPadrao;
        bool ibpt, lei, usa, aliquota, liquido, item;
    };
    // In mode "1" the standard rate and the net value close just when the flag is "0"; a blank
    // flag acts like "1". In mode "2" the flag makes no difference, the IBPT service opens and the
    // standard rate stays closed. A blank mode behaves like "0".
    const Caso casos[] = {
        {"0", "0", false, false, false, false, false, false}, {"", "", false, false, false, false, false, false},
        {"1", "", false, true, true, true, true, true},       {"1", "1", false, true, true, true, true, true},
        {"1", "0", false, true, true, false, false, true},    {"2", "0", true, true, false, false, true, true},
        {"2", "1", true, true, false, false, true, true},
    };
    auto dm = Abrir(true);
    Novo(*dm, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "modo '" << c.modo << "' padrão '" << c.usaPadrao << "'");
        // The flag is written before the mode, and the states are read after both. All cases share
        // one unsaved row, so each must also undo what the previous mode had opened.
        dm->Campo(S("USAALIQUOTAPADRAOTRANSP"))->SetAsString(S(c.usaPadrao));
        dm->Campo(S("USALEITRANSPARENCIA"))->SetAsString(S(c.modo));
        const std::pair<const char *, bool> esperado[] = {
            {"CODIGOSERVICOIBPT", c.ibpt},        {"CODIGOLEITRANSP", c.lei},        {"USAALIQUOTAPADRAOTRANSP", c.usa},
            {"ALIQUOTAPADRAOTRANSP", c.aliquota}, {"VALORLIQUIDOTRANSP", c.liquido}, {"LEITRANSPITEMNS", c.item}};
        for (const auto &[campo, valor] : esperado) {
            EXPECT_EQ(dm->EdEnabledField(S(campo)), valor) << campo;
            // The flag itself may stay blank even where it is open, as the case of mode "1" with
            // an empty flag shows, so its required state is left out of the comparison.
            if (QByteArray(campo) != "USAALIQUOTAPADRAOTRANSP") {
                EXPECT_EQ(dm->Campo(S(campo))->Required(), valor) << campo;
            }
        }
    }
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbCfgEscritorioTest, TemplateLookupOffersOnlyPlainTemplatesInUserMode)
{
    auto dm = Abrir(true);
    Novo(*dm, 1);
    // The lookup module is created by class name, as a real lookup would get it, and stays the
    // same through the loop. Each round replaces its filter and opens it again.
    std::unique_ptr<TnDMClientDataSet> dc(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCLeiTransparenciaTipo")));
    ASSERT_TRUE(dc);
    // Of the three templates of the set-up, user mode leaves the one without brackets; modes "2"
    // and "0" offer all three. Returning to 3 after 1 also shows that an earlier filter does not
    // linger.
    for (const auto &[modo, linhas] : {std::pair{"1", 1}, std::pair{"2", 3}, std::pair{"0", 3}}) {
        SCOPED_TRACE(modo);
        dm->Campo(S("USALEITRANSPARENCIA"))->SetAsString(S(modo));
        // Declared inside the loop so that every mode starts from an empty condition and list. A
        // mode without restriction may leave them as they are, and values of the previous round
        // must not remain.
        QString condicao;
        QVariantList params;
        dm->FiltroLookup(S("CODIGOLEITRANSP"), condicao, params);
        dc->SetFiltroExtra(condicao, params);
        dc->nClientDataSetOpen();
        EXPECT_EQ(dc->nClientDataSet()->RecordCount(), linhas);
    }
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbCfgEscritorioTest, TemplateButtonPutsTheChosenTemplateIntoTheRow)
{
    auto dm = Gravado(1, "0", true);
    // The scripted answer has to be queued before the button is pressed, because the dialog opens
    // and is answered within that call. The text must equal an option of the list, built as code,
    // dash and description.
    Dialogs().ResponderLista(S("2 - Val Aprox. Tributos R$ [ValorFederal]"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetCODIGOLEITRANSPDefIntButtonClick"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Lei Transparência"));
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes.size(), 3); // every template outside the user mode
    // The row was merely being browsed; choosing a template puts it into edit by itself, and code
    // 2 is taken from the option chosen.
    EXPECT_EQ(dm->nClientDataSet()->State(), dsEdit);
    EXPECT_EQ(dm->Campo(S("CODIGOLEITRANSP"))->AsInteger(), 2);
    dm->nClientDataSet()->Cancel();

    Dialogs().ResponderLista(TnScriptedDialogs::Cancelar);
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetCODIGOLEITRANSPDefIntButtonClick"));
    // With the dialog cancelled the row is not even put into edit, so looking at the list leaves
    // no change to save.
    EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse);
    EXPECT_TRUE(dm->Campo(S("CODIGOLEITRANSP"))->IsNull());
}

TEST_F(DbCfgEscritorioTest, AccountingIsSwitchedOnOnlyForAStoredRowOfAnOfficeWithCompanyAndEstablishment)
{
    auto novo = Abrir(true);
    Novo(*novo, 1);
    // Office 1 has company and establishment, so the switch is closed here for one reason alone:
    // the row has not been stored yet.
    EXPECT_FALSE(novo->EdEnabledField(S("CONTABILIZA")));
    novo->nClientDataSet()->Cancel();

    // Office 2 has no establishment: the dialog tells so and the switch goes back to 0.
    auto dm = Gravado(2, "0", true);
    EXPECT_TRUE(dm->EdEnabledField(S("CONTABILIZA")));
    dm->nClientDataSet()->Edit();
    // The dialog appears inside the assignment on the next line, so its answer must be waiting.
    // When the assignment returns, the switch has already been set back to "0".
    Dialogs().Responder(S("OK"));
    dm->Campo(S("CONTABILIZA"))->SetAsString(S("1"));
    EXPECT_EQ(dm->Campo(S("CONTABILIZA"))->AsString(), S("0"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, Texto::EmpresaFilial());
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes, QStringList{S("OK")});
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOHISTCTBCLIENTE")));
    dm->nClientDataSet()->Cancel();

    // Office 1 has both: accounting goes on, its histories open and the tables of stored rates are required.
    auto um = Gravado(1, "0", true);
    um->nClientDataSet()->Edit();
    // The rate is posted before accounting is switched on, so that it is a stored rate. Its code
    // and variation are filled because a typed rate makes them required in the form.
    um->Campo(S("ALIQPIS"))->SetAsDecimal(Dec("0.65"));
    um->Campo(S("CODIGOIMPOSTOPIS"))->SetAsInteger(5952);
    um->Campo(S("VARIACAOIMPOSTOPIS"))->SetAsInteger(0);
    um->nClientDataSet()->Post();
    um->nClientDataSet()->Edit();
    um->Campo(S("CONTABILIZA"))->SetAsString(S("1"));
    EXPECT_EQ(um->Campo(S("CONTABILIZA"))->AsString(), S("1"));
    // The recorded calls add up during a test, so 1 is still the dialog of office 2: office 1 was
    // accepted without a message.
    EXPECT_EQ(Dialogs().Chamadas().size(), 1);
    for (const char *c : {"CODIGOHISTCTBCLIENTE", "COMPLHISTCTBFORNRECEB", "CODIGOTABCTBFINISSRETIDO"})
        EXPECT_TRUE(um->EdEnabledField(S(c))) << c;
    EXPECT_TRUE(um->Campo(S("CODIGOHISTCTBFORN"))->Required());
    EXPECT_TRUE(um->EdEnabledField(S("CODIGOTABCTBFINPIS")));
    EXPECT_TRUE(um->Campo(S("CODIGOTABCTBFINPIS"))->Required());
    // Of the two taxes compared, PIS has a rate of 0.65 and needs its table, while IRRF has none
    // and stays optional.
    EXPECT_FALSE(um->Campo(S("CODIGOTABCTBFINIRRF"))->Required());

    // Switching it off again clears the accounting fields.
    um->Campo(S("CODIGOHISTCTBCLIENTE"))->SetAsInteger(5);
    um->Campo(S("CODIGOTABCTBFINPIS"))->SetAsInteger(4);
    um->Campo(S("CONTABILIZA"))->SetAsString(S("0"));
    EXPECT_TRUE(um->Campo(S("CODIGOHISTCTBCLIENTE"))->IsNull());
    EXPECT_TRUE(um->Campo(S("CODIGOTABCTBFINPIS"))->IsNull());
    EXPECT_FALSE(um->EdEnabledField(S("CODIGOTABCTBFINPIS")));
    EXPECT_FALSE(um->Campo(S("CODIGOHISTCTBFORN"))->Required());
    um->nClientDataSet()->Cancel();
}

TEST_F(DbCfgEscritorioTest, OfficeDependentFieldsFollowItsCityAndNFSeSystem)
{
    struct Caso {
        int escrit;
        int sistema;
        const char *optante;
        bool aedf, simplesHabilitado, simplesRequerido;
    };
    // In these cases AEDFESCRIT opens for office 1, in Florianópolis, and stays closed for office
    // 3. The Simples code opens with systems 97 and 106 when the office has opted, but 106 leaves
    // it optional; with system 5 or 0, or without the option, it is closed.
    const Caso casos[] = {
        {1, 97, "1", true, true, true},    {1, 106, "1", true, true, false}, {3, 97, "1", false, true, true},
        {3, 97, "0", false, false, false}, {3, 5, "1", false, false, false}, {3, 0, "", false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "escritório " << c.escrit << " sistema " << c.sistema << " optante '"
                                        << c.optante << "'");
        // Gravado inserts a new row each time, and offices repeat in the list. Emptying the table
        // first also lets the update below go without a condition, as a single row exists.
        Sql("delete from CFGESCRITORIO");
        auto dm = Gravado(c.escrit, "0", true);
        // The system is written by SQL after the module has been opened, past the dataset and its
        // field events. That is why the fields are shaped again by an explicit ConfigurarCampo
        // call before they are read.
        Sql("update CFGESCRITORIO set SISTEMANFSE = ?", {c.sistema});
        dm->nClientDataSet()->Edit();
        dm->Campo(S("OPTANTESIMPLESNACIONAL"))->SetAsString(S(c.optante));
        dm->ConfigurarCampo(nullptr);
        EXPECT_EQ(dm->EdEnabledField(S("AEDFESCRIT")), c.aedf);
        EXPECT_EQ(dm->EdEnabledField(S("CODIGOTRIBMUNICSIMPLESNACIONAL")), c.simplesHabilitado);
        EXPECT_EQ(dm->Campo(S("CODIGOTRIBMUNICSIMPLESNACIONAL"))->Required(), c.simplesRequerido);
        dm->nClientDataSet()->Cancel();
    }
}

// Shaping is counted through ExecucoesConfiguradorNFSe. The exact count at construction is left
// open, and the later steps are measured as differences from it.
TEST_F(DbCfgEscritorioTest, NFSeFieldsAreShapedAgainOnlyWhenTheOfficeChanges)
{
    // The returned module is dropped at once; just the stored row of office 3 matters, so that the
    // next module has an office to shape for when its form is built.
    Gravado(3);
    auto dm = Abrir(true);
    const int aoConstruir = Execucoes(*dm);
    EXPECT_GE(aoConstruir, 1);
    const TnControleCampo *natureza = dm->EdFindFieldControl(S("NATUREZAOPERACAO"));
    ASSERT_TRUE(natureza);
    EXPECT_EQ(natureza->tipo, ntcComboBox);
    EXPECT_FALSE(natureza->valores.isEmpty());

    Novo(*dm, 1);
    // Appending the row and setting its office together cost one run, although the row has no
    // office for a moment in between.
    const int depoisDoNovo = Execucoes(*dm);
    EXPECT_EQ(depoisDoNovo, aoConstruir + 1);
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1); // the same office again
    // Assigning the same office again is a field event without a change of value, and must not
    // repeat the work.
    EXPECT_EQ(Execucoes(*dm), depoisDoNovo);
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(2);
    EXPECT_EQ(Execucoes(*dm), depoisDoNovo + 1);
    dm->nClientDataSet()->Cancel();

    // Without its form the module shapes nothing.
    auto interno = Abrir();
    EXPECT_TRUE(ChamarBool(*interno, "EhInterno"));
    ASSERT_TRUE(QMetaObject::invokeMethod(interno.get(), "ConfigurarCamposNFSe"));
    // Zero even after ConfigurarCamposNFSe was called directly, so the check for the form sits
    // inside that path and not with its callers.
    EXPECT_EQ(Execucoes(*interno), 0);
}

TEST_F(DbCfgEscritorioTest, SwitchingReceiptIntegrationOffWarnsWhereToFindTheConfiguration)
{
    auto dm = Gravado(1, "0", true);
    dm->nClientDataSet()->Edit();
    Dialogs().Responder(S("OK"));
    // The stored value is "1" by default, so this is a real change. The dialog informs but does
    // not veto: the field keeps "0" afterwards.
    dm->Campo(S("INTEGRARRCTOCAIXA"))->SetAsString(S("0"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().last().kind, mtWarning);
    EXPECT_EQ(
        Dialogs().Chamadas().last().texto,
        S("Escritório configurado para não integrar com o Caixa. Acesse: Configurações \\ Configuração Escritório"));
    EXPECT_EQ(dm->Campo(S("INTEGRARRCTOCAIXA"))->AsString(), S("0"));
    dm->Campo(S("INTEGRARRCTOCAIXA"))->SetAsString(S("1"));
    // Still one recorded call: switching the integration on again gives no message.
    EXPECT_EQ(Dialogs().Chamadas().size(), 1);
    dm->nClientDataSet()->Post();
}

TEST_F(DbCfgEscritorioTest, HistoryDescriptionsComeFromTheHistoriesOfTheirKind)
{
    // The codes match what the helpers store: Gravado puts 5 into the accounting histories, and
    // Novo puts 1 into CODIGOHISTCRED and 2 into CODIGOHISTCONTCRED. Code 2 is left without a row,
    // so an unknown code is seen to give empty text and no error.
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (5, 'Receita de honorários')");
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento de cliente')");
    auto dm = Gravado(1);
    EXPECT_EQ(Historico(*dm, "CODIGOHISTCTBCLIENTE"), S("Receita de honorários"));
    EXPECT_EQ(Historico(*dm, "CODIGOHISTCRED"), S("Recebimento de cliente"));
    EXPECT_EQ(Historico(*dm, "CODIGOHISTCONTCRED"), QString()); // 2 is nowhere
    EXPECT_EQ(Historico(*dm, "CODIGOHISTTROCOREC"), QString()); // empty code
}

// A plain TEST, without the database fixture: it checks the menu registration of the classes and
// reads no rows.
TEST(CfgEscritorioAcoes, MenuActionsOfTheConfigurationAndTransparencyClasses)
{
    const TnAcaoEsperada casos[] = {
        {"TKalvoDMCfgEscritorio", "10 Configurações", "Configuração Escritório", 10, true, true},
        {"TKalvoDMLeiTransparencia", "02 Cadastros\\35 Serviços", "Lei Transparência", 15, true, true},
        {"TKalvoDCLeiTransparencia", "02 Cadastros\\55 Serviços/00 Consultas", "Lei Transparência", -1, false, false},
        {"TKalvoDCLeiTransparenciaTipo", "02 Cadastros\\55 Serviços/00 Consultas", "Lei Transparência", -1, false,
         false},
        {"TKalvoDMLEITRANSPSERVICO", "02 Cadastros\\35 Serviços", "Índices (%) IBPT-Lei Transparência", 40, true, true},
        {"TKalvoDMLEITRANSPSERVICOALIQUOTA", "02 Funcionários\\010 Cadastros", "Índices (%) IBPT-Lei Transparência", 2,
         false, false},
        {"TKalvoDCLEITRANSPSERVICOALIQUOTA", "01 Cadastros\\00 Consultas", "Índices (%) IBPT-Lei Transparência", 10,
         false, false},
    };
    for (const TnAcaoEsperada &c : casos) {
        SCOPED_TRACE(c.classe);
        TnActionList lista;
        // A fatal assertion inside a helper ends just the helper. The wrapper ends this test too,
        // so that At(0) below is not reached with a list that failed its checks.
        ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost(c, lista));
        if (QByteArray(c.classe) == "TKalvoDMCfgEscritorio") {
            EXPECT_EQ(lista.At(0)->ImageIndex(), 101);
        }
    }
}

} // namespace

namespace
{
// An ISS exception that withholds the ISS (NORMALRETIDO with "2") or not, linked through the contracts' page.
void Excecao(int codigo, const char *normalRetido)
{
    // The tax 1000 with variation 0 is the ISS code of the fixture's set-up. `normalRetido` is a
    // list separated by semicolons: "1" is normal, "2" withheld, "1;2" both. It is written by SQL,
    // so the rules of the exception module do not run here.
    Nutildb::ExecutarSQLDireto(S("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, "
                                 "CODIGOIMPOSTO, VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO) values (?, ?, 'SC', 88, 1000, "
                                 "0, 2, ?)"),
                               {codigo, S("Exceção %1").arg(codigo), S(normalRetido)});
}
QString Falta(const char *motivo, int escrit, const char *itens, bool dois)
{
    // The order of the arg calls counts, since each fills the lowest markers left: reason and
    // items take %1 and %2, the office %3 and the closing verb %4. `dois` selects the plural form
    // when two items are missing.
    return S("%1: o recebimento de uma nota com ISS retido pede %2 na configuração do escritório %3. %4 em "
             "Configurações > Configuração Escritório.")
        .arg(S(motivo), S(itens))
        .arg(escrit)
        .arg(dois ? S("Informe-os") : S("Informe-o"));
}
} // namespace

// The receipt of an invoice whose ISS is withheld asks the office's "Plano Receita / Despesa ISS Recebimentos" and
// "Histórico ISS Recebimentos": a contract takes an exception that withholds ISS only while its office's configuration
// has both, an exception linked to contracts turns to withholding only then, and the configuration of such an office
// keeps them.
TEST_F(DbCfgEscritorioTest, AnOfficeWhoseContractsWithholdIssKeepsTheReceiptsIssAccountAndHistory)
{
    const char *ambos = "\"Plano Receita / Despesa ISS Recebimentos\" e \"Histórico ISS Recebimentos\"";
    // Account 40 is the valid one for this test; 41 is deliberately not created, so that a case
    // can name an account the chart lacks.
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (40, 2, '3.2', 'ISS retido')");
    {
        auto cfg = Abrir();
        Novo(*cfg, 1);
        cfg->nClientDataSet()->Post();
    }
    Excecao(5, "2");
    Excecao(6, "1");
    Excecao(7, "1;2");
    auto link = KalvoDbAdminTest::Abrir("TKalvoDMServicoContratoExcecaoISS");
    ASSERT_TRUE(link);
    // Links one exception to client 100 of office 1. The rule runs while the record is appended,
    // so a refusal comes out of this call as an exception and leaves the record pending until
    // Cancel.
    const auto ligar = [&](int excecao) {
        link->nClientDataSet()->AppendRecord(
            QVariantMap{{S("CODIGOESCRIT"), 1}, {S("CODIGOCLIENTE"), 100}, {S("CODIGOEXCECAOISS"), excecao}});
    };
    const auto ligados = [] {
        return nDMSQLDataSet::PegarQtdRegistro(S("SERVICOCONTRATOEXCECAOISS"), QString(), S("CODIGOESCRIT = 1"));
    };
    struct Caso {
        const char *nome;
        QVariant conta, historico; // the office's ISS account and history before linking
        int excecao;
        const char *faltam; // nullptr: linked
        bool dois;
    };
    // Items count as missing when null, when the account is not in the chart (41) or when the
    // history is 0, and the message lists just what is missing. Exception 7 allows both normal and
    // withheld ISS and is treated as withholding. The first case runs with nothing set and still
    // links, since normal ISS asks for nothing.
    const Caso casos[] = {
        {"normal ISS needs nothing", {}, {}, 6, nullptr, false},
        {"withheld without either", {}, {}, 5, ambos, true},
        {"withheld and normal without either", {}, {}, 7, ambos, true},
        {"an account the chart lacks", 41, 3, 5, "\"Plano Receita / Despesa ISS Recebimentos\"", false},
        {"history 0", 40, 0, 5, "\"Histórico ISS Recebimentos\"", false},
        {"both given", 40, 3, 5, nullptr, false},
    };
    int esperados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Written directly to the table, since the configuration module has rules of its own for
        // these fields. The already open link module must therefore look at the stored values each
        // time it checks.
        Sql("update CFGESCRITORIO set CODIGOCONTAISS = ?, CODIGOHISTISS = ? where CODIGOESCRIT = 1",
            {c.conta, c.historico});
        if (!c.faltam) {
            EXPECT_NO_THROW(ligar(c.excecao));
            ++esperados;
        } else {
            // Both %1 markers are filled by the one arg call, so exception 5 gives "A exceção ISS
            // 5 - Exceção 5 retém o ISS". The temporary bytes live until Falta has returned, which
            // is long enough because it copies them into a QString.
            EsperarRecusa([&] { ligar(c.excecao); }, S("CODIGOEXCECAOISS"),
                          Falta(S("A exceção ISS %1 - Exceção %1 retém o ISS").arg(c.excecao).toUtf8().constData(), 1,
                                c.faltam, c.dois));
            link->nClientDataSet()->Cancel();
        }
        EXPECT_EQ(ligados(), esperados);
    }

    // Contracts take exceptions 6 (normal) and 5 (withheld): the office's configuration keeps the ISS items.
    for (const char *campo : {"CODIGOCONTAISS", "CODIGOHISTISS"}) {
        SCOPED_TRACE(campo);
        auto cfg = Abrir();
        ASSERT_TRUE(cfg->nClientDataSet()->Locate(S("CODIGOESCRIT"), 1));
        cfg->nClientDataSet()->Edit();
        // The two items are emptied in different ways, the account with null and the history with
        // 0, so both forms of missing are refused from this side too.
        cfg->Campo(S(campo))->SetValue(S(campo) == S("CODIGOHISTISS") ? QVariant(0) : QVariant());
        EsperarRecusa([&] { cfg->nClientDataSet()->Post(); }, S(campo),
                      Falta("Contratos do escritório 1 têm exceção ISS que retém o ISS", 1,
                            S(campo) == S("CODIGOCONTAISS") ? "\"Plano Receita / Despesa ISS Recebimentos\""
                                                            : "\"Histórico ISS Recebimentos\"",
                            false));
        cfg->nClientDataSet()->Cancel();
        // Looks for the complete pair 40 and 3, left by the last case of the table above: the
        // refused save changed neither field.
        EXPECT_EQ(Contar("CFGESCRITORIO", "CODIGOESCRIT = 1 and CODIGOCONTAISS = 40 and CODIGOHISTISS = 3"), 1);
    }

    // Exception 6 turns to withholding: refused while an office of its contracts lacks the items, then taken.
    auto excecao = KalvoDbAdminTest::Abrir("TKalvoDMExcecaoISS");
    ASSERT_TRUE(excecao);
    ASSERT_TRUE(excecao->nClientDataSet()->Locate(S("CODIGOEXCECAOISS"), 6));
    // Exception 6 is in a contract of office 1 since the first case. The history is removed by SQL
    // because the configuration module would refuse it, as the loop above has shown.
    Sql("update CFGESCRITORIO set CODIGOHISTISS = null where CODIGOESCRIT = 1");
    excecao->nClientDataSet()->Edit();
    excecao->Campo(S("NORMALRETIDO"))->SetAsString(S("1;2"));
    EsperarRecusa([&] { excecao->nClientDataSet()->Post(); }, S("NORMALRETIDO"),
                  Falta("A exceção ISS 6 está nos contratos do escritório 1 e passa a reter o ISS", 1,
                        "\"Histórico ISS Recebimentos\"", false));
    // The refused edit of exception 6 is not cancelled. Once the office has its history back, the
    // same pending change is posted again and goes through, so the rule reads the configuration
    // anew at every attempt.
    Sql("update CFGESCRITORIO set CODIGOHISTISS = 3 where CODIGOESCRIT = 1");
    EXPECT_NO_THROW(excecao->nClientDataSet()->Post());
    EXPECT_EQ(Valor("EXCECAOISS", "NORMALRETIDO", "CODIGOEXCECAOISS = 6").toString(), S("1;2"));
}
