// The working period within the office's billing limits, the limits process and its list, and a run from the command
// line.
#include "billing/model/tests/ModulosFaturamento.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/LinhaComando.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Day first, as in the date texts used here, with 2024 as the default year; being a leap year, it
// makes D(29, 2) a valid date.
QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}
// Messages and names hold accented letters, so the literals are read as UTF-8.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Fixture with three offices that differ in which billing limits they have. Usuario signs someone
// in, Periodo puts the office in the global values and runs the period process, and Rodar runs any
// process and keeps its messages. Global values and the selection outlive a process, so they are
// cleared around each test.
class DbPeriodoMovimentoTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // The selection is shared by the whole program; one left by an earlier test would be taken
        // for this test's own.
        nLiberarSelecao();
        nSenha::SetParametrosParaTestes({1, 64, 1});
        // The four dates bind in order: office 1 runs from 1 to 29 February, office 2 has only the
        // end, 29 February, and office 3 only the start, 1 February.
        Nutildb::ExecutarSQLDireto(
            S("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, DATAINICIALFATUSU, DATAFINALFATUSU) values "
              "(1, 'Com limites', ?, ?), (2, 'Sem limites', null, ?), (3, 'Sem fim', ?, null)"),
            {D(1, 2), D(29, 2), D(29, 2), D(1, 2)});
    }
    void TearDown() override
    {
        // The shared state is put back before the base takes down its part.
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
        nSenha::SetParametrosParaTestes({});
        KalvoDbTest::TearDown();
    }
    // A stored user, with or without the billing right, signed in on the connection.
    void Usuario(bool comDireito)
    {
        // The administrator is created first and Maria after; she is the one signed in, so the
        // rights that count in the test are hers.
        const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(S("admin"), S("senha-de-teste"));
        const int maria = nUsuarios().CriarUsuario(S("Maria"), S("maria"), S("senha-de-teste"));
        nDMDireitoUsuario().ConcederDireito(maria, 7, nDireitoModulo(S("Moreba"))); // the period selection
        if (comDireito)
            nDMDireitoUsuario().ConcederDireito(maria, 7, S("dirLctoFatur"));
        Con().SetUsuario(maria, S("maria"));
        (void)admin;
    }
    TnResultadoExecucao Rodar(const char *nome, const QStringList &valores)
    {
        std::unique_ptr<TnDMPowerParam> dp(CriarDMNovoAs<TnDMPowerParam>(S(nome)));
        EXPECT_NE(dp, nullptr);
        // EXPECT_NE does not stop the method, and the fatal ASSERT form cannot be used where a
        // value is returned, so the null pointer needs its own exit.
        if (!dp)
            return {};
        // The process is configured before the "name=value" texts are applied to its parameters.
        dp->Configurar();
        dp->npqPowerParam().AplicarValores(valores);
        const TnResultadoExecucao r = nExecutarProcesso(*dp, {.Interativo = false});
        // Holds the last run only. The texts are copied because the message tree belongs to the
        // process, which is destroyed on return.
        FMensagens.clear();
        for (const TnMsgTreeNode *n : dp->GetMsgTreeLista()->Nos())
            FMensagens << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    TnResultadoExecucao Periodo(int escrit, const QString &inicio, const QString &fim)
    {
        // The office is not a parameter of the process: it is read from the global values, so it
        // must be set before the run.
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), QString::number(escrit));
        return Rodar("TKalvoDPPeriodoMovimento",
                     {S("pDATAMOVFIN_MAIORIGUAL=") + inicio, S("pDATAMOVFIN_MENORIGUAL=") + fim});
    }
    // Each entry is the node's type, a colon and its text, as in "5:Concluído com sucesso!".
    QStringList FMensagens;
};

TEST_F(DbPeriodoMovimentoTest, WithoutTheRightThePeriodMustLieWithinTheOfficesLimits)
{
    Usuario(false);
    struct Caso {
        int escrit;
        const char *inicio, *fim;
        bool aceito;
        const char *campo; // refused on
    };
    // Both limits are inclusive: 1 to 29 February is accepted, one day earlier or later is not. A
    // refusal names the start field even when the end date is the one outside. An empty period
    // passes only where no limit applies.
    const Caso casos[] = {
        {1, "01/02/2024", "29/02/2024", true, ""},
        {1, "10/02/2024", "10/02/2024", true, ""},
        {1, "31/01/2024", "29/02/2024", false, "pDATAMOVFIN_MAIORIGUAL"},
        {1, "01/02/2024", "01/03/2024", false, "pDATAMOVFIN_MAIORIGUAL"},
        {1, "", "", false, "pDATAMOVFIN_MAIORIGUAL"},
        {1, "20/02/2024", "10/02/2024", false, "pDATAMOVFIN_MAIORIGUAL"},
        {2, "01/01/2020", "31/12/2030", true, ""}, // no start limit: no limit at all
        {2, "", "", true, ""},
        {3, "01/02/2024", "02/02/2024", false, "pDATAMOVFIN_MAIORIGUAL"}, // no end limit: refuses every period
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.escrit << " " << c.inicio << " - " << c.fim);
        // Marker values planted before each case. They show whether a refused run published
        // anything, and they wipe out what the case before had accepted.
        nDMDBXDataModel().Values.SetValue(S("gDATAMOVFIN_MAIORIGUAL"), S("antes"));
        nDMSelecao().GetParams().SetValue(S("DataVctoCR_MENORIGUAL"), D(1, 1, 2000));
        const TnResultadoExecucao r = Periodo(c.escrit, S(c.inicio), S(c.fim));
        EXPECT_EQ(r.Ok(), c.aceito) << r.Mensagem.toStdString();
        if (c.aceito) {
            const QString inicio = S(c.inicio), fim = S(c.fim);
            // An accepted period is published twice: as text in the global values, and to the due,
            // competence and issue dates of the selection.
            EXPECT_EQ(nDMDBXDataModel().Values.Text(S("gDATAMOVFIN_MAIORIGUAL")), inicio);
            EXPECT_EQ(nDMDBXDataModel().Values.Text(S("pDATAMOVFIN_MENORIGUAL_Pad")), fim);
            EXPECT_EQ(nDMSelecao().GetParams().ParamByName(S("DATAVCTOCR_MENORIGUAL")).AsString(), fim);
            EXPECT_EQ(nDMSelecao().GetParams().ParamByName(S("COMPETFINALVALID_MENORIGUAL")).AsString(), fim);
            EXPECT_EQ(nDMSelecao().GetParams().ParamByName(S("DATAEMISSAONS_MAIORIGUAL")).AsString(), inicio);
        } else {
            // A refusal must point at the field and leave both markers as planted.
            EXPECT_EQ(r.Campo, S(c.campo));
            EXPECT_EQ(nDMDBXDataModel().Values.Text(S("gDATAMOVFIN_MAIORIGUAL")), S("antes")) << "nothing published";
            EXPECT_EQ(nDMSelecao().GetParams().Value(S("DataVctoCR_MENORIGUAL")).toDate(), D(1, 1, 2000));
        }
    }
}

TEST_F(DbPeriodoMovimentoTest, TheBillingRightLiftsTheLimits)
{
    Usuario(true);
    // Makes sure the right is really in force, so that the acceptances below cannot come from some
    // other cause.
    ASSERT_EQ(PegarDireito(S("dirLctoFatur")), S("8"));
    // Both offices would refuse this period without the right: it starts before either start
    // limit, and office 3 has no end.
    for (int escrit : {1, 3}) {
        const TnResultadoExecucao r = Periodo(escrit, S("01/01/2024"), S("31/12/2024"));
        EXPECT_TRUE(r.Ok()) << escrit << " " << r.Mensagem.toStdString();
    }
    EXPECT_EQ(nDMSelecao().DataPeriodoAtivo(), D(1, 1));
    EXPECT_EQ(nDMDBXDataModel().Values.Text(S("gDATAMOVFIN_MENORIGUALAtiva")), S("31/12/2024"));
}

// Runs the limits process with equal dates, with a valid period and with a malformed office list,
// reading the table after each, and then opens the list of limits as the administrator.
TEST_F(DbPeriodoMovimentoTest, LimitsAreWrittenToTheChosenOfficesOnlyAndEqualDatesAreRefused)
{
    // Gives both dates as a list, start at 0 and end at 1, read from the table on every call.
    auto limites = [](int escrit) {
        return nDMSQLDataSet::PegarValorCampo(S("ESCRITORIO"), S("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                              S("CODIGOESCRIT = ?"), {escrit})
            .toList();
    };
    // Office 2 is never chosen; its values are kept to show that writing to 1 and 3 does not reach
    // it.
    const QVariantList antes2 = limites(2);
    // The limits are set by someone who holds that process's right: the administrator.
    const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(S("admin"), S("senha-de-teste"));

    TnResultadoExecucao r =
        Rodar("TKalvoDPDefLctoUsu", {S("pCodigoEscrit=1;3"), S("pDataInicial=01/03/2024"), S("pDataFinal=01/03/2024")});
    // Here start and end must differ, while the period process accepts a single day such as
    // 10/02/2024.
    EXPECT_EQ(FMensagens, QStringList{S("0:Datas inválidas")});
    // Still the fixture's own start date. The value is converted before comparing, as SQLite has
    // no date type of its own.
    EXPECT_EQ(nValor::AsDate(limites(1).value(0), QString()), D(1, 2));

    r = Rodar("TKalvoDPDefLctoUsu", {S("pCodigoEscrit=1;3"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024")});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(FMensagens, QStringList{S("5:Concluído com sucesso!")});
    for (int escrit : {1, 3}) {
        EXPECT_EQ(nValor::AsDate(limites(escrit).value(0), QString()), D(1, 3));
        EXPECT_EQ(nValor::AsDate(limites(escrit).value(1), QString()), D(31, 3));
    }
    EXPECT_EQ(limites(2), antes2);

    // A code list that is not one leaves everything as it was.
    r = Rodar("TKalvoDPDefLctoUsu",
              {S("pCodigoEscrit=1 or 1=1"), S("pDataInicial=01/04/2024"), S("pDataFinal=30/04/2024")});
    EXPECT_FALSE(r.Ok());
    // As a condition, the text would match every office, so the office never chosen is the one to
    // look at.
    EXPECT_EQ(limites(2), antes2);

    // The list shows every office, with empty dates where there are no limits.
    Con().SetUsuario(admin.codigo, S("admin"));
    std::unique_ptr<TnDMClientDataSet> dc(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDCRelacaoLimiteUsuario")));
    ASSERT_NE(dc, nullptr);
    dc->nClientDataSetOpen();
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 3);
    // Second record, office 2: the list comes ordered by office code. Its start date is null and
    // must stay so in the list.
    dc->nClientDataSet()->First();
    dc->nClientDataSet()->Next();
    EXPECT_EQ(dc->Campo(S("CODIGOESCRIT"))->AsInteger(), 2);
    EXPECT_TRUE(dc->Campo(S("DATAINICIALFATUSU"))->IsNull());
    // The end date's column is hidden when the data set opens and shown only once the form is
    // built, so the order of these three lines matters.
    EXPECT_FALSE(dc->Campo(S("DATAFINALFATUSU"))->Visible());
    dc->ConstruirForm();
    EXPECT_TRUE(dc->Campo(S("DATAFINALFATUSU"))->Visible());
}

// The program's runner loads and unloads every module itself and owns the connection.
TEST(LinhaComandoPeriodoMovimento, ChoosesThePeriodWithoutAWindow)
{
    // There is no fixture here, so this test sets the shared state itself and clears it at the
    // end.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    // Removed with its contents when the test ends. Every call of rodar uses the same file in it,
    // so the later runs find what the conversion created.
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    auto rodar = [&](QStringList args) {
        args = QStringList{S("--database"), banco} + args;
        // The password reaches the runner through the environment and is not among the arguments.
        qputenv("KALVO_PASSWORD", "senha-do-admin");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = TnLinhaComando::Executar(args, o, e, S(KALVO_BIN_DIR));
        return std::make_pair(rc, err);
    };
    // Must come first: it prepares the database, and with it the user the other runs sign in as.
    ASSERT_EQ(rodar({S("--convert"), S("--user"), S("admin")}).first, 0);
    // Common to both runs. --set fills the global value with the office, which Periodo does in the
    // tests above, and --param gives the process its dates.
    const QStringList periodo = {S("--user"), S("admin"),          S("--run"), S("TKalvoDPPeriodoMovimento"),
                                 S("--set"),  S("gCodigoEscrit=1")};

    const auto ok = rodar(periodo + QStringList{S("--param"), S("pDATAMOVFIN_MAIORIGUAL=01/02/2024"), S("--param"),
                                                S("pDATAMOVFIN_MENORIGUAL=29/02/2024")});
    EXPECT_EQ(ok.first, 0) << ok.second.toStdString();
    // The period outlives the run: the global values still hold it after the runner has returned.
    EXPECT_EQ(nDMDBXDataModel().Values.Text(S("gDATAMOVFIN_MENORIGUAL")), S("29/02/2024"));

    // The end lies before the start, which is refused with exit code 1 and a message on the error
    // stream.
    const auto recusado = rodar(periodo + QStringList{S("--param"), S("pDATAMOVFIN_MAIORIGUAL=10/02/2024"),
                                                      S("--param"), S("pDATAMOVFIN_MENORIGUAL=01/02/2024")});
    EXPECT_EQ(recusado.first, 1);
    EXPECT_TRUE(recusado.second.contains(S("menor que a data inicial"))) << recusado.second.toStdString();
    // The refused run leaves the period of the earlier one in place.
    EXPECT_EQ(nDMDBXDataModel().Values.Text(S("gDATAMOVFIN_MENORIGUAL")), S("29/02/2024"));

    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    // The rest of this binary runs with its libraries loaded again.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

} // namespace
