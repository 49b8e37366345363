// Client billing preview: which services are listed, the conversion by the quote of the day the currency names, the
// signed grand total, groups closed and opened again, and an edit in the service's own form.
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// Runs the client billing preview against a small set of stored services and checks the rows it
// leaves in the grid, its header and its messages. SetUp stores the services, Previa runs the
// preview over March 2024, and Linhas and Cabecalho turn the outcome into text that can be
// compared whole. The group and edit actions work on the grid's current row, and Linhas leaves the
// cursor past the last one, so a test has to position the grid again before it calls such an
// action.
class DbPreviaClienteTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal failure or a skip in the base SetUp ends just that function, so it is asked for
        // here; otherwise the inserts below would run on a fixture that was never set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Cliente(100, "Cem");
        Fixo(100, 10, "100.00");                                    // valid all along
        Fixo(100, 11, "40.00", "3", D(1, 1), D(29, 2));             // ended the day before the range
        Fixo(100, 11, "50.00", "3", D(31, 3));                      // valid from the last day of the range
        Variavel(100, 12, D(10, 3), 1, "1", "10.00", "10.00");      // a discount
        Variavel(100, 10, D(11, 3), 1, "2", "5.00", "10.00", 1, 3); // invoiced: not listed
        Variavel(100, 10, D(12, 3), 2, "3", "2.00", "6.00");
    }
    void TearDown() override
    {
        // The handler is set through a free function and outlives the test body, while the lambdas
        // capture locals of that body by reference. Clearing it keeps a later form from calling
        // into a dead stack frame.
        nSetExibirModal(nullptr);
        DbServicoVariavelBase::TearDown();
    }
    // Entries in mais replace the defaults of the same name or add to them, so a test states just
    // what differs.
    TnResultadoExecucao Previa(const std::map<QString, QString> &mais = {})
    {
        std::map<QString, QString> p{{S("pCodigoCliente"), S("100")},
                                     {S("pCodigoEscrit"), S("1")},
                                     {S("pDataInicial"), S("2024-03-01")},
                                     {S("pDataFinal"), S("2024-03-31")},
                                     {S("pDataBase"), S("2024-03-20")}};
        for (const auto &[k, v] : mais)
            p[k] = v;
        return Executar("TKalvoDPPreviaCliente", p);
    }
    // Gives each row as "control+origin service quantity total". Controle is empty on a service
    // row; on a group row it is "-" when open and "+" when closed. The walk ends at Eof and does
    // not restore the cursor.
    QStringList Linhas() const
    {
        QStringList r;
        TnClientDataSet &g = Grade();
        for (g.First(); !g.Eof(); g.Next())
            r << S("%1%2 %3 %4 %5")
                     .arg(g.FieldByName(S("Controle"))->AsString(), g.FieldByName(S("Origem"))->AsString())
                     .arg(g.FieldByName(S("CodigoServicoEscrit"))->AsInteger())
                     .arg(g.FieldByName(S("Qtd"))->AsDecimal().ToString(2))
                     .arg(g.FieldByName(S("ValorTotal"))->AsDecimal().ToString(2));
        return r;
    }
    // Called by name through the meta-object, so the test needs no header of the concrete tool.
    // The last entry is the grand total, already formatted with a decimal comma.
    QStringList Cabecalho() const
    {
        QStringList c;
        QMetaObject::invokeMethod(FFerramenta.get(), "Cabecalho", Q_RETURN_ARG(QStringList, c));
        return c;
    }
    // ASSERT_TRUE needs a void function and returns from this helper alone: after a failed call
    // the test goes on to its next line.
    void Chamar(const char *m) { ASSERT_TRUE(QMetaObject::invokeMethod(FFerramenta.get(), m)); }
};

TEST_F(DbPreviaClienteTest, ListsWhatTheNextBillingHoldsWithTheSignedTotal)
{
    ASSERT_TRUE(Previa().Ok());
    // Rows come by service code, fixed before variable within one code. Of service 11 just the
    // 50.00 period shows, as one day inside the range is enough. The discount of service 12 is
    // listed as a positive 10.00.
    EXPECT_EQ(Linhas(),
              (QStringList{S("F 10 1.00 100.00"), S("V 10 3.00 6.00"), S("F 11 1.00 50.00"), S("V 12 1.00 10.00")}))
        << Linhas().join(S(" | ")).toStdString();
    // The sign of the discount counts in the total: 100 + 6 + 50 - 10 = 146. Adding up the listed
    // amounts would give 166.
    EXPECT_EQ(Cabecalho(), (QStringList{S("100 Cem"), S("1 Banco"), S("10"), S("146,00")}))
        << Cabecalho().join(S(" | ")).toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    // The same as lines of the message tree, for a run without the grid.
    EXPECT_EQ(MensagensFerramenta().first(), S("4:Cliente: 100 Cem"));
    EXPECT_TRUE(MensagensFerramenta().contains(S("4:Variável 10 - Honorários 3,00 x 2,00 = 6,00")))
        << MensagensFerramenta().join(S(" | ")).toStdString();
    EXPECT_EQ(MensagensFerramenta().last(), S("4:Total Geral: 146,00"));
}

TEST_F(DbPreviaClienteTest, ConvertsByTheQuoteOfTheDayTheCurrencyNames)
{
    Moeda(2, 2);
    Exec("update SERVICOFIXO set CODIGOMOEDA = 2 where CODIGOSERVICOESCRIT = 10");
    ASSERT_TRUE(Previa().Ok());
    // A missing quote is no error: the run succeeds and the amount stays as stored.
    EXPECT_EQ(Linhas().first(), S("F 10 1.00 100.00")); // no quote on 01/03: unconverted
    Cotacao(2, D(20, 3), "9.000000");                   // the base date's quote is not the one
    Cotacao(2, D(1, 3), "5.123456");
    ASSERT_TRUE(Previa().Ok());
    // 100 x 5.123456 = 512.3456, shown as 512.35. Using the quote of 20/03 would give 900.00.
    EXPECT_EQ(Linhas().first(), S("F 10 1.00 512.35"));
    EXPECT_EQ(Cabecalho().last(), S("558,35")); // 512.3456 + 6 + 50 - 10
}

TEST_F(DbPreviaClienteTest, GroupsCloseAndOpenAgainWithTheTotalKept)
{
    // Set up by hand instead of through Previa, because the effect of one parameter on another has
    // to be seen before the run.
    TnDMPowerParam &dp = Ferramenta("TKalvoDPPreviaCliente");
    dp.npqPowerParam().AlterarValor(S("pSepararServicos"), S("1"));
    // Separating the services by origin switches pMostarOrigem off and also sets it to 0, so no
    // earlier choice stays behind in a disabled parameter.
    EXPECT_FALSE(dp.Param(S("pMostarOrigem")).Enabled());
    EXPECT_EQ(dp.Param(S("pMostarOrigem")).GetAsString(), S("0"));
    for (const auto &[k, v] : std::map<QString, QString>{{S("pCodigoCliente"), S("100")},
                                                         {S("pCodigoEscrit"), S("1")},
                                                         {S("pDataInicial"), S("2024-03-01")},
                                                         {S("pDataFinal"), S("2024-03-31")},
                                                         {S("pDataBase"), S("2024-03-20")}})
        dp.Param(k).SetAsString(v);
    ASSERT_TRUE(Executar().Ok());
    // With the groups separated the order is by origin first, then by service. Each group starts
    // with a row of its own whose service, quantity and total are 0, so it adds nothing to the
    // sum.
    const QStringList todas{S("-F 0 0.00 0.00"), S("F 10 1.00 100.00"), S("F 11 1.00 50.00"),
                            S("-V 0 0.00 0.00"), S("V 10 3.00 6.00"),   S("V 12 1.00 10.00")};
    EXPECT_EQ(Linhas(), todas) << Linhas().join(S(" | ")).toStdString();
    // Row 1 is the heading of the fixed group; Linhas has just left the cursor at the end.
    Grade().SetRecNo(1);
    Chamar("FecharGrupo");
    EXPECT_EQ(Linhas(),
              (QStringList{S("+F 0 0.00 0.00"), S("-V 0 0.00 0.00"), S("V 10 3.00 6.00"), S("V 12 1.00 10.00")}));
    // The closed rows still count: the visible ones alone would give 6 - 10 = -4.
    EXPECT_EQ(Cabecalho().last(), S("146,00"));
    Grade().SetRecNo(1);
    Chamar("AbrirGrupo");
    EXPECT_EQ(Linhas(), todas) << Linhas().join(S(" | ")).toStdString();
}

TEST_F(DbPreviaClienteTest, AServiceDeletedInItsFormLeavesTheGridAndTheTotal)
{
    ASSERT_TRUE(Previa().Ok());
    // EditarServico works on the current row, so the discount is located by origin and code
    // together; the code alone does not tell a fixed row from a variable one, as service 10 shows.
    ASSERT_TRUE(Grade().Locate(S("Origem;CodigoServicoEscrit"), {S("V"), 12}));
    int mostrados = 0;
    // Stands in for showing the form: the handler gets the form's module, acts as the user would
    // and returns true.
    nSetExibirModal([&](TnComponent &obj, int, int) {
        ++mostrados;
        auto &dm = dynamic_cast<TnDMClientDataSet &>(obj);
        // The form is opened on the one chosen service, so Delete cannot hit a neighbour.
        EXPECT_EQ(dm.nClientDataSet()->RecordCount(), 1);
        dm.nClientDataSet()->Delete();
        return true;
    });
    Chamar("EditarServico");
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(Linhas(), (QStringList{S("F 10 1.00 100.00"), S("V 10 3.00 6.00"), S("F 11 1.00 50.00")}))
        << Linhas().join(S(" | ")).toStdString();
    // Removing a discount raises the total: 146 + 10 = 156.
    EXPECT_EQ(Cabecalho().last(), S("156,00")) << Cabecalho().last().toStdString();
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "CODIGOSERVICOESCRIT = 12"), 0);

    // An edit of the quantity follows into the row and the total.
    ASSERT_TRUE(Grade().Locate(S("Origem;CodigoServicoEscrit"), {S("V"), 10}));
    nSetExibirModal([&](TnComponent &obj, int, int) {
        auto &dm = dynamic_cast<TnDMClientDataSet &>(obj);
        TnClientDataSet *e = dm.nClientDataSet();
        e->Edit();
        // Quantity and total are both written, since the test does not count on the form working
        // out 5 x 2.00 by itself.
        dm.Campo(S("QTDADESERVVAR"))->SetAsDecimal(Dec("5"));
        dm.Campo(S("VALORTOTALSERVVAR"))->SetAsDecimal(Dec("10.00"));
        e->Post();
        return true;
    });
    Chamar("EditarServico");
    EXPECT_EQ(Linhas().at(1), S("V 10 5.00 10.00"));
    // The total moves by the difference of the row: 156 - 6 + 10 = 160.
    EXPECT_EQ(Cabecalho().last(), S("160,00"));
}

TEST_F(DbPreviaClienteTest, TheRangeMustLieWithinTheUsersBillingLimits)
{
    const int maria = nUsuarios().CriarUsuario(S("Maria"), S("maria"), S("senha-de-teste"));
    nDMDireitoUsuario().ConcederDireito(maria, 7, S("actTKalvoDPPreviaCliente"));
    struct Caso {
        const char *nome;
        QVariant inicio, fim;
        bool direito;
        const char *erro; // empty: the preview runs
    };
    // The limits are inclusive: "dentro" equals the previewed range exactly, and one day less at
    // either end is refused with the date of that limit. Missing limits block the run too. The
    // case with the right has to stay last, because the right is not taken away again.
    const Caso casos[] = {
        {"sem limites", QVariant(), QVariant(), false, "falta a data inicial ou a final"},
        {"dentro", D(1, 3), D(31, 3), false, ""},
        {"começa depois", D(2, 3), D(31, 3), false, "02/03/2024"},
        {"termina antes", D(1, 3), D(30, 3), false, "30/03/2024"},
        {"com o direito", D(2, 3), D(30, 3), true, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update ESCRITORIO set DATAINICIALFATUSU = ?, DATAFINALFATUSU = ? where CODIGOESCRIT = 1",
             {c.inicio, c.fim});
        // The limits are changed and the right granted as the administrator; the run itself must
        // be made as the restricted user, or the limits would not be put to the test.
        Con().SetUsuario(FAdmin, S("admin"));
        if (c.direito)
            nDMDireitoUsuario().ConcederDireito(maria, 7, S("dirLctoFatur"));
        Con().SetUsuario(maria, S("maria"));
        const TnResultadoExecucao r = Previa();
        if (*c.erro) {
            EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
            EXPECT_TRUE(r.Mensagem.contains(S(c.erro))) << r.Mensagem.toStdString();
        } else {
            EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
            // The right lifts the limits without changing what is listed: the same four rows as in
            // the first test.
            EXPECT_EQ(Grade().RecordCount(), 4);
        }
    }
}

} // namespace
