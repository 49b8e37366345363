// Fixed-fee readjustment and its undo: rounding, due dates, the history chain, and refused runs that write nothing.
#include "billing/processes/KalvoFuncoes.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

using namespace KalvoGerarNotaTeste;

namespace
{

// Checks the arithmetic of a readjustment on its own and then whole runs that raise fixed fees or
// undo the raise. The first two tests call the rounding and due-date functions directly and need
// no database fixture. The others go through Processo, which builds a new process object for each
// run, and compare the service row, read by Estado, with the number of rows in
// SERVICOFIXOREAJUSTE. A raise changes the service and adds a history row; the undo removes that
// row and brings back the values before it, so the two are checked together.
TEST(KalvoFuncoes, ReadjustedValueRoundsAsTheRoundingKindSays)
{
    // Kind 1 rounds to the cent, halves up: 100.005 gives 100.01. Kind 2 goes up and kind 3 down
    // to a multiple of the step: 103.33 by 5 gives 105 or 100, and 1234.56 plus 10 % is 1358.016,
    // by 10 up to 1360. A value already on a multiple stays there. Step 0 means whole units, so
    // 99.99 gives 100 or 99.
    const struct {
        const char *valor, *percentual;
        int tipo, passo;
        const char *esperado;
    } casos[] = {
        {"100", "10", 1, 0, "110.00"},    {"100", "3.333", 1, 0, "103.33"}, {"100", "-10", 1, 0, "90.00"},
        {"100.004", "0", 1, 0, "100.00"}, {"100.005", "0", 1, 0, "100.01"}, {"100", "3.333", 2, 5, "105"},
        {"100", "3.333", 3, 5, "100"},    {"100", "5", 2, 5, "105.00"},     {"100", "5", 3, 5, "105.00"},
        {"99.99", "0", 2, 0, "100"},      {"99.99", "0", 3, 0, "99"},       {"1234.56", "10", 2, 10, "1360"},
        {"0", "10", 1, 0, "0.00"},        {"100", "0", 2, 5, "100"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " " << c.percentual << "% kind " << c.tipo << " by " << c.passo);
        EXPECT_EQ(Kalvosfuncoes::ValorReajustado(Dec(c.valor), Dec(c.percentual), c.tipo, c.passo), Dec(c.esperado));
    }
}

TEST(KalvoFuncoes, NextReadjustmentKeepsTheDayAcrossYearsAndEndsOfMonths)
{
    // A day the target month lacks becomes that month's last day: 31/01 plus one month is 29/02 in
    // 2024 and 28/02 in 2023. Months carry over the year end more than once if needed (11/2023
    // plus 26 is 01/2026), and 0 months gives the base date itself.
    const struct {
        QDate base;
        int meses;
        QDate esperada;
    } casos[] = {
        {D(15, 11, 2023), 3, D(15, 2, 2024)},  {D(15, 11, 2023), 24, D(15, 11, 2025)},
        {D(15, 11, 2023), 26, D(15, 1, 2026)}, {D(1, 3, 2024), 12, D(1, 3, 2025)},
        {D(31, 1, 2024), 1, D(29, 2, 2024)},   {D(31, 1, 2023), 1, D(28, 2, 2023)},
        {D(31, 8, 2023), 3, D(30, 11, 2023)},  {D(10, 5, 2024), 0, D(10, 5, 2024)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Kalvosfuncoes::DataProximoReajuste(c.base, c.meses), c.esperada) << c.base.toString().toStdString();
}

// Fixture with two clients of one fixed service each, so that a run limited to one can be seen to
// leave the other alone.
class DbReajusteServicoFixoTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Alfa Ltda");
        Cliente(101, "Beta SA");
        Fixo(100, 10, "100");
        Fixo(101, 11, "250.50");
    }
    // Runs without a window and with the question confirmed. Tests that need the question itself,
    // or an exception thrown while values are applied, build the process by hand.
    TnResultadoExecucao Processo(const char *classe, const QStringList &valores)
    {
        FProcesso = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        EXPECT_NE(FProcesso, nullptr);
        FProcesso->Configurar();
        FProcesso->npqPowerParam().AplicarValores(valores);
        return nExecutarProcesso(*FProcesso, {.Interativo = false, .ConfirmarAutomaticamente = true});
    }
    // Dates and percentage are passed as text, as they would be typed, so unreadable input can be
    // tested too. Without the due-date option, the start of the range becomes the date of the
    // readjustment.
    TnResultadoExecucao Reajustar(const char *inicio, const char *fim, const char *percentual,
                                  const QStringList &mais = {})
    {
        return Processo("TKalvoDPReajusteServicoFixo",
                        QStringList{S("DataIniReajuste=") + S(inicio), S("DataFimReajuste=") + S(fim),
                                    S("Percentual=") + S(percentual)} +
                            mais);
    }
    // The range picks the raises to undo by their date; no percentage is needed, since the old
    // values were stored.
    TnResultadoExecucao Desfazer(const char *inicio, const char *fim, const QStringList &mais = {})
    {
        return Processo("TKalvoDPCancelaReajusteServFixo",
                        QStringList{S("DataIniReajuste=") + S(inicio), S("DataFimReajuste=") + S(fim)} + mais);
    }
    // The fixed service as "value|last readjustment|previous value|previous date".
    static QString Estado(int cliente)
    {
        // The client code alone is enough, as no client in these tests has a second fixed service.
        const QVariantList v =
            nDMSQLDataSet::PegarValorCampo(S("SERVICOFIXO"),
                                           S("VALORSERVICOFIXO, COMPETULTIMOREAJUSTE, VALORANTERIORSERVICO, "
                                             "COMPETANTERIORULTIMOREAJUSTE"),
                                           S("CODIGOCLIENTE = ?"), {cliente})
                .toList();
        auto data = [](const QVariant &d) { return d.isNull() ? S("-") : d.toDate().toString(S("dd/MM/yyyy")); };
        // Null reads "-" and zero "0.00": a service never raised shows a previous value of 0.00
        // but a previous date of "-".
        auto valor = [](const QVariant &d) { return d.isNull() ? S("-") : Decimal::FromVariant(d)->ToString(2); };
        return valor(v.value(0)) + S("|") + data(v.value(1)) + S("|") + valor(v.value(2)) + S("|") + data(v.value(3));
    }
};

TEST_F(DbReajusteServicoFixoTest, RaisedTwiceAndUndoneStepByStep)
{
    // Each step starts from the state the one before it left. Once June is raised, the service row
    // holds 110.00 and 01/03/2024 as its previous pair, no longer the 100.00 from before March.
    // Undoing June still has to bring that 100.00 back, which is why the chain of history rows
    // matters. The last undo starts its range on 01/01 and still finds the raise dated 01/03.
    const struct {
        bool reajuste;
        const char *inicio, *fim;
        const char *estado; // of client 100 afterwards
        int historico;
        int codigo; // of the run
    } passos[] = {
        {true, "01/03/2024", "31/03/2024", "110.00|01/03/2024|100.00|-", 1, 0},
        {true, "01/06/2024", "30/06/2024", "121.00|01/06/2024|110.00|01/03/2024", 2, 0},
        {false, "01/06/2024", "30/06/2024", "110.00|01/03/2024|100.00|-", 1, 0}, // undo June keeps the March raise
        {false, "01/06/2024", "30/06/2024", "110.00|01/03/2024|100.00|-", 1, 1}, // a second undo changes nothing
        {false, "01/01/2024", "31/03/2024", "100.00|-|0.00|-", 0, 0},            // undo March: as before both
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(testing::Message() << (p.reajuste ? "raise " : "undo ") << p.inicio);
        // The undo names no client: client 101 has no history and therefore must stay as it is.
        const TnResultadoExecucao r =
            p.reajuste ? Reajustar(p.inicio, p.fim, "10", {S("CodigoCliente=100")}) : Desfazer(p.inicio, p.fim);
        // An ASSERT, because the later steps would compare against a state that was never reached.
        ASSERT_EQ(r.CodigoSaida(), p.codigo) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
        EXPECT_EQ(Estado(100), S(p.estado));
        EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE", "CODIGOCLIENTE = 100"), p.historico);
        EXPECT_EQ(Estado(101), S("250.50|-|0.00|-")) << "the other client was never chosen";
    }
}

TEST_F(DbReajusteServicoFixoTest, ReportsEachServiceWithItsCurrentAndNewValue)
{
    const TnResultadoExecucao r = Reajustar("01/03/2024", "31/03/2024", "3.333");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // 250.50 x 1.03333 = 258.849165, rounded to 258.85. Office, client and service are all named,
    // as the run was limited to none of them.
    EXPECT_EQ(Mensagens(), QStringList({S("5:Concluído!"),
                                        S("4:Esc.: 0001, Cli.: Beta SA, Serv.: 0011 - Folha, Vlr Atual: 250,50, "
                                          "Vlr Novo: 258,85."),
                                        S("4:Esc.: 0001, Cli.: Alfa Ltda, Serv.: 0010 - Honorários, Vlr Atual: "
                                          "100,00, Vlr Novo: 103,33."),
                                        S("5:Concluído: 2 gravados.")}));
    // One chosen office and service leave their parts out.
    Exec("delete from SERVICOFIXOREAJUSTE");
    // Deleting the history did not reset the fee, so this raise starts at 103.33: plus 10 % it is
    // 113.663, and up to a multiple of 5 it is 115.00.
    ASSERT_TRUE(Reajustar("01/04/2024", "30/04/2024", "10",
                          {S("CodigoEscrit=1"), S("CodigoServicoEscrit=10"), S("pArredondar=2"), S("pValorArred=5")})
                    .Ok());
    EXPECT_EQ(Mensagens(), QStringList({S("5:Concluído!"), S("4:Cli.: Alfa Ltda, Vlr Atual: 103,33, Vlr Novo: 115,00."),
                                        S("5:Concluído: 1 gravado.")}));
    // The previous value and date are right although the history was emptied, so a raise takes
    // them from the service row itself.
    EXPECT_EQ(Estado(100), S("115.00|01/04/2024|103.33|01/03/2024"));
}

TEST_F(DbReajusteServicoFixoTest, DueDatesFollowTheReadjustmentPeriodWhenAsked)
{
    // Twelve months from the last readjustment on 01/03/2024 make client 100 due on 01/03/2025.
    // Client 101 was never readjusted, so its period counts from the start of the service.
    Exec("update SERVICOFIXO set TEMPOREAJUSTE = 12, COMPETULTIMOREAJUSTE = ? where CODIGOCLIENTE = 100",
         {D(1, 3, 2024)});
    Exec("update SERVICOFIXO set TEMPOREAJUSTE = 12 where CODIGOCLIENTE = 101"); // from its start: 01/01/2025
    const QStringList tempo = {S("ConsiderarTempoReajuste=1")};
    // Nothing due in the range: nothing written, the run fails.
    EXPECT_EQ(Reajustar("01/04/2025", "30/04/2025", "10", tempo).CodigoSaida(), 1);
    EXPECT_EQ(Mensagens(),
              QStringList({S("1:Não foram encontrados serviços fixos para reajustar."), S("0:Nada foi gravado.")}));
    EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE"), 0);

    ASSERT_TRUE(Reajustar("01/02/2025", "31/03/2025", "10", tempo).Ok());
    // The due date is recorded, not the start of the range (01/02/2025), so the next period counts
    // from the right day.
    EXPECT_EQ(Estado(100), S("110.00|01/03/2025|100.00|01/03/2024")) << "due on 01/03/2025";
    EXPECT_EQ(Estado(101), S("250.50|-|0.00|-")) << "due on 01/01/2025, before the range";
}

TEST_F(DbReajusteServicoFixoTest, SelectionLeavesOutEndedIndexedAndExitedServices)
{
    Cliente(102, "Gama");
    Cliente(103, "Delta");
    Cliente(104, "Épsilon");
    // Neither option of the second run brings these two back: a service outside its validity stays
    // out whatever is asked for.
    Fixo(102, 10, "10", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 1), D(31, 1)); // ended before the start date
    Fixo(103, 10, "20", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 4));           // begins after it
    Fixo(104, 10, "30");
    Exec("insert into MOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
    Exec("update SERVICOFIXO set CODIGOMOEDA = 2 where CODIGOCLIENTE = 101");
    Exec("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 104", {D(1, 2)});

    ASSERT_TRUE(Reajustar("01/03/2024", "31/03/2024", "10").Ok());
    // Of five services just client 100's is left: 101 is tied to another currency, 104 has exited,
    // and 102 and 103 are not valid in the range.
    EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE"), 1);
    EXPECT_EQ(Estado(100), S("110.00|01/03/2024|100.00|-"));

    // Emptied so that the next count covers the second run alone.
    Exec("delete from SERVICOFIXOREAJUSTE");
    ASSERT_TRUE(
        Reajustar("01/03/2024", "31/03/2024", "10",
                  {S("ReajustarServicosIndexadosMoeda=1"), S("ConsiderCliebaixa=1"), S("CodigoCliente=101-104")})
            .Ok());
    EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE"), 2);
    EXPECT_EQ(Estado(101), S("275.55|01/03/2024|250.50|-"));
    EXPECT_EQ(Estado(104), S("33.00|01/03/2024|30.00|-"));
    EXPECT_EQ(Estado(102), S("10.00|-|0.00|-"));
    EXPECT_EQ(Estado(103), S("20.00|-|0.00|-"));
}

TEST_F(DbReajusteServicoFixoTest, RefusedRunsWriteNothing)
{
    // Just beyond -100 %, text that is no number, a rounding kind with no step or a step of 0, and
    // a malformed client list. The rounding function itself accepts step 0; the process does not.
    // An empty campo means that the field is not checked.
    const struct {
        const char *percentual;
        QStringList mais;
        const char *campo;
    } casos[] = {
        {"-100.01", {}, "Percentual"},
        {"dez", {}, "Percentual"},
        {"10", {S("pArredondar=2")}, "pValorArred"},
        {"10", {S("pArredondar=3"), S("pValorArred=0")}, "pValorArred"},
        {"10", {S("CodigoCliente=1;x")}, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.percentual);
        FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPReajusteServicoFixo"));
        FProcesso->Configurar();
        TnResultadoExecucao r;
        // Bad input may be refused while the values are applied, by an exception, or by the run,
        // in its result. Both are brought into the same result so that the checks below hold for
        // either. Handlers are tried in order, so the one that can name the field stands first.
        try {
            FProcesso->npqPowerParam().AplicarValores(QStringList{S("DataIniReajuste=01/03/2024"),
                                                                  S("DataFimReajuste=31/03/2024"),
                                                                  S("Percentual=") + S(c.percentual)} +
                                                      c.mais);
            r = nExecutarProcesso(*FProcesso, {.Interativo = false, .ConfirmarAutomaticamente = true});
        } catch (const EnField &e) { // refused as typed, as the window's field refuses it
            r.Status = TnStatusExecucao::Recusado;
            r.Mensagem = e.Message();
            r.Campo = e.FieldName();
        } catch (const EnException &e) {
            r.Status = TnStatusExecucao::Recusado;
            r.Mensagem = e.Message();
        }
        EXPECT_FALSE(r.Ok());
        if (*c.campo) {
            EXPECT_EQ(r.Campo, S(c.campo)) << r.Mensagem.toStdString();
        }
        EXPECT_EQ(Estado(100), S("100.00|-|0.00|-"));
        EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE"), 0);
    }
    // -100 % brings a fee to nothing, which is allowed.
    ASSERT_TRUE(Reajustar("01/03/2024", "31/03/2024", "-100", {S("CodigoCliente=100")}).Ok());
    EXPECT_EQ(Estado(100), S("0.00|01/03/2024|100.00|-"));
}

TEST_F(DbReajusteServicoFixoTest, AFailureLeavesNoValueWithoutItsHistory)
{
    // Client 101 comes first; client 100's history is full, so its row cannot be written.
    Exec("insert into SERVICOFIXOREAJUSTE (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, SEQ, "
         "DATAREAJUSTE, VALORSERVICOFIXO) values (1, 100, 10, ?, 32767, ?, 90)",
         {D(1, 1), D(1, 12, 2023)});
    // Client 101 can be raised without trouble before the run reaches client 100, so its unchanged
    // fee below shows the rollback, not a run that stopped early.
    const TnResultadoExecucao r = Reajustar("01/03/2024", "31/03/2024", "10");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(Mensagens().contains(S("0:Ocorreram erros no reajuste!"))) << Mensagens().join(u'\n').toStdString();
    EXPECT_EQ(Estado(101), S("250.50|-|0.00|-")) << "rolled back with the rest of the run";
    EXPECT_EQ(Estado(100), S("100.00|-|0.00|-"));
    // The one row is the one inserted above; the history row of client 101 went back together with
    // its fee.
    EXPECT_EQ(Qtd("SERVICOFIXOREAJUSTE"), 1);
}

TEST_F(DbReajusteServicoFixoTest, AnsweringNoOrUndoingWithoutHistoryChangesNothing)
{
    // Built by hand because Processo confirms the question automatically, and here it has to be
    // asked.
    FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPReajusteServicoFixo"));
    FProcesso->Configurar();
    FProcesso->npqPowerParam().AplicarValores(
        {S("DataIniReajuste=01/03/2024"), S("DataFimReajuste=31/03/2024"), S("Percentual=10")});
    // The answer has to be in place before the run; a run without a window still puts the question
    // when automatic confirmation is not set.
    Dialogs().Responder(S("Não"));
    EXPECT_EQ(nExecutarProcesso(*FProcesso, {.Interativo = false}).CodigoSaida(), 1);
    EXPECT_EQ(Estado(100), S("100.00|-|0.00|-"));

    // The range covers the whole year, so the undo fails for lack of any raise, not because of its
    // dates. Ending without a write gives exit code 1, the same as answering no.
    EXPECT_EQ(Desfazer("01/01/2024", "31/12/2024").CodigoSaida(), 1);
    EXPECT_EQ(Mensagens(), QStringList({S("0:Nada foi gravado.")}));
    EXPECT_EQ(Estado(100), S("100.00|-|0.00|-"));
}

} // namespace
