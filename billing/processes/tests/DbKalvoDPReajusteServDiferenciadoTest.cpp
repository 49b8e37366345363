// Readjustment of service prices and differentiated prices, with the variable services still to bill, and the
// one-level undo of each.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

using namespace KalvoGerarNotaTeste;

namespace
{

// Raises prices by a percentage, either in the services register (target "1") or in the clients'
// differentiated prices (target "2"), and takes the raise back, checking prices and unbilled
// variable services after each run. Reajustar and Desfazer both go through Rodar, which builds a
// new process object per run, so what links a raise to its undo is the price kept in the database.
// Servico, Diferenciado and Variaveis read the current and the kept price back as one string.
class DbReajusteServDiferenciadoTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Alfa");
        Cliente(101, "Beta");
        // Service 12 gets no price here; the first test relies on it being 0.
        Exec("update SERVICOESCRIT set VALORSERVICOESCRIT = 100 where CODIGOSERVICOESCRIT = 10");
        Exec("update SERVICOESCRIT set VALORSERVICOESCRIT = 40 where CODIGOSERVICOESCRIT = 11");
        // Client 100 with service 11 is the one pair with a differentiated price. It decides which
        // target reaches a variable service: target "1" those without such a price, target "2"
        // those with one.
        Exec("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN) "
             "values (100, 11, 50)");
        Variavel(100, 10, D(10, 3), 1, "3", "10", "30");       // no differentiated price
        Variavel(100, 11, D(10, 3), 1, "2", "50", "100");      // with one
        Variavel(100, 10, D(10, 1), 1, "1", "10", "10");       // before "Data Inicial"
        Variavel(100, 10, D(11, 3), 1, "1", "10", "10", 1, 7); // invoiced
    }
    // Runs the process of the given class without a window and with its question confirmed. The
    // values are "name=value" texts, applied after Configurar and before the run.
    TnResultadoExecucao Rodar(const char *classe, const QStringList &valores)
    {
        FProcesso = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        EXPECT_NE(FProcesso, nullptr);
        FProcesso->Configurar();
        FProcesso->npqPowerParam().AplicarValores(valores);
        return nExecutarProcesso(*FProcesso, {.Interativo = false, .ConfirmarAutomaticamente = true});
    }
    // Variable services are included from 01/03/2024 on; entries in mais are added after the fixed
    // ones.
    TnResultadoExecucao Reajustar(const char *alvo, const char *percentual, const QStringList &mais = {})
    {
        return Rodar("TKalvoDPReajusteServDiferenciado",
                     QStringList{S("pReajustarServ=") + S(alvo), S("pPercentual=") + S(percentual),
                                 S("pReajustarServicosVariaveis=1"), S("pDataInicial=01/03/2024")} +
                         mais);
    }
    // Takes the same target and start date as the raise but no percentage, as the old price comes
    // from the kept column.
    TnResultadoExecucao Desfazer(const char *alvo, const QStringList &mais = {})
    {
        return Rodar("TKalvoDPCancelaReajServDif",
                     QStringList{S("pReajustarServ=") + S(alvo), S("pReajustarServicosVariaveis=1"),
                                 S("pDataInicial=01/03/2024")} +
                         mais);
    }
    // "current|kept" price of a service in the register.
    static QString Servico(int codigo)
    {
        const QVariantList v =
            nDMSQLDataSet::PegarValorCampo(S("SERVICOESCRIT"), S("VALORSERVICOESCRIT, VALORANTSERVICOESCRIT"),
                                           S("CODIGOSERVICOESCRIT = ?"), {codigo})
                .toList();
        return Txt(v.value(0)) + S("|") + Txt(v.value(1));
    }
    static QString Diferenciado()
    {
        const QVariantList v =
            nDMSQLDataSet::PegarValorCampo(S("SERVICODIFERENCIADO"), S("VALORSERVICODIFEREN, VALORANTERIORDIFEREN"),
                                           S("CODIGOCLIENTE = 100 and CODIGOSERVICOESCRIT = 11"))
                .toList();
        return Txt(v.value(0)) + S("|") + Txt(v.value(1));
    }
    // The variable service as "unit|total|kept unit".
    static QString Variaveis(int servico, const QDate &data)
    {
        // Client, service and date identify one row here because the tests store no two variable
        // services that share all three.
        const QVariantList v =
            nDMSQLDataSet::PegarValorCampo(
                S("SERVICOVARIAVEL"), S("VALORUNITSERVVAR, VALORTOTALSERVVAR, VALORANTERIORUNITSERVVAR"),
                S("CODIGOCLIENTE = 100 and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?"), {servico, data})
                .toList();
        return Txt(v.value(0)) + S("|") + Txt(v.value(1)) + S("|") + Txt(v.value(2));
    }
    // Null reads "-" and zero reads "0.00". The tests depend on the difference: a variable
    // service's kept price goes back to null after the undo.
    static QString Txt(const QVariant &v) { return v.isNull() ? S("-") : Decimal::FromVariant(v)->ToString(2); }
};

TEST_F(DbReajusteServDiferenciadoTest, ServicesRegisterRaisedTwiceAndUndoneOnce)
{
    // The steps build on each other. Raises: 100 to 110 to 121 in the register, 10 to 11 to 12.10
    // in the variable service, whose total follows as 3 x 12.10 = 36.30. The undo goes back one
    // level, to 110 and 11. The register still keeps 110 afterwards while the variable service's
    // kept price is cleared, so the second undo finds nothing left to change, yet succeeds.
    const struct {
        bool reajuste;
        const char *servico10, *variavel, *diferenciado;
    } passos[] = {
        {true, "110.00|100.00", "11.00|33.00|10.00", "50.00|0.00"},
        {true, "121.00|110.00", "12.10|36.30|11.00", "50.00|0.00"},
        {false, "110.00|110.00", "11.00|33.00|-", "50.00|0.00"},
        {false, "110.00|110.00", "11.00|33.00|-", "50.00|0.00"},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.servico10);
        const TnResultadoExecucao r = p.reajuste ? Reajustar("1", "10") : Desfazer("1");
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        EXPECT_EQ(Servico(10), S(p.servico10));
        EXPECT_EQ(Variaveis(10, D(10, 3)), S(p.variavel));
        EXPECT_EQ(Diferenciado(), S(p.diferenciado));
        EXPECT_EQ(Variaveis(11, D(10, 3)), S("50.00|100.00|-")) << "has a differentiated price";
        EXPECT_EQ(Variaveis(10, D(10, 1)), S("10.00|10.00|-")) << "before the start date";
        EXPECT_EQ(Variaveis(10, D(11, 3)), S("10.00|10.00|-")) << "invoiced";
    }
    EXPECT_EQ(Servico(12), S("0.00|0.00")) << "a price of 0 stays 0";
}

// The undo gives each variable service back its total as quantity times the kept price, exact to the cent: in
// binary floating point 3 x 0,10 is 0,30000000000000004 and 1,5 x 0,35 is 0,52499999999999991.
TEST_F(DbReajusteServDiferenciadoTest, TheUndoRestoresExactTotals)
{
    // 1.5 x 0.35 = 0.525 has to round up to 0.53; the binary product lies just below the half and
    // would give 0.52.
    const struct {
        int dia;
        const char *qtd, *anterior, *total;
    } casos[] = {{12, "3", "0.10", "0.30"}, {13, "1.5", "0.35", "0.53"}, {14, "7", "1.15", "8.05"}};
    for (const auto &c : casos) {
        // Unit 9.99 and total 99.99 fit neither the quantity nor the kept price, so the expected
        // total can come from nothing but quantity times kept price.
        Variavel(100, 10, D(c.dia, 3), 1, c.qtd, "9.99", "99.99");
        // The date alone picks the row: the fixture stores nothing on 12, 13 or 14 March.
        Exec("update SERVICOVARIAVEL set VALORANTERIORUNITSERVVAR = ? where DATASERVVAR = ?",
             {V(c.anterior), D(c.dia, 3)});
    }
    const TnResultadoExecucao r = Desfazer("1");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(Variaveis(10, D(c.dia, 3)), S(c.anterior) + S("|") + S(c.total) + S("|-"));
        // Compared in the database because Variaveis formats to two places, and there
        // 0.30000000000000004 would also read 0.30.
        EXPECT_EQ(Qtd("SERVICOVARIAVEL", "DATASERVVAR = ? and VALORTOTALSERVVAR = ?", {D(c.dia, 3), V(c.total)}), 1)
            << "the stored total is the exact amount";
    }
}

TEST_F(DbReajusteServDiferenciadoTest, DifferentiatedPricesAndTheirVariableServices)
{
    ASSERT_TRUE(Reajustar("2", "10").Ok());
    // The two records written are the differentiated price and the variable service that follows
    // it.
    EXPECT_EQ(Mensagens(), QStringList({S("5:Concluído!"),
                                        S("4:Cliente: 100, Serv.: 0011 - Folha, Vlr Atual: 50,00, Vlr Novo: 55,00."),
                                        S("5:Concluído: 2 gravados.")}))
        << Mensagens().join(u'\n').toStdString();
    EXPECT_EQ(Diferenciado(), S("55.00|50.00"));
    // Quantity 2 x 55.00 = 110.00, with the old unit price kept for the undo.
    EXPECT_EQ(Variaveis(11, D(10, 3)), S("55.00|110.00|50.00"));
    EXPECT_EQ(Variaveis(10, D(10, 3)), S("10.00|30.00|-")) << "no differentiated price";
    // Target "2" leaves the register alone: the kept price is still null, not merely equal.
    EXPECT_EQ(Servico(11), S("40.00|-"));

    ASSERT_TRUE(Desfazer("2", {S("pCodigoCliente=100"), S("pCodigoServicoEscrit=11")}).Ok());
    // With one client and one service chosen, the line leaves out the client and service parts
    // that the raise's message showed.
    EXPECT_EQ(Mensagens(), QStringList({S("5:Concluído!"), S("4:Vlr Atual: 55,00, Vlr Retornado: 50,00."),
                                        S("5:Concluído: 2 gravados.")}))
        << Mensagens().join(u'\n').toStdString();
    // As in the register, the undo leaves the kept price in place, so current and kept are now
    // equal.
    EXPECT_EQ(Diferenciado(), S("50.00|50.00"));
    EXPECT_EQ(Variaveis(11, D(10, 3)), S("50.00|100.00|-"));
}

TEST_F(DbReajusteServDiferenciadoTest, RoundingExitedClientsAndRefusedPercentages)
{
    // A client whose only contract has an exit date is left out unless exited clients count.
    Exec("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 100", {D(1, 2)});
    EXPECT_EQ(Reajustar("2", "10").CodigoSaida(), 1); // nothing readjusted
    EXPECT_EQ(Diferenciado(), S("50.00|0.00"));
    // 50 x 1.03333 = 51.6665; rounding kind 2 goes up to the next multiple of 5, giving 55.
    ASSERT_TRUE(Reajustar("2", "3.333", {S("pConsideraClieBaixa=1"), S("pArredondar=2"), S("pValorArred=5")}).Ok());
    EXPECT_EQ(Diferenciado(), S("55.00|50.00"));

    // A price cannot fall by more than 100 %, and rounding kind 3 needs a step. Each refusal names
    // the parameter at fault.
    const struct {
        const char *percentual;
        QStringList mais;
        const char *campo;
    } recusados[] = {{"-150", {}, "pPercentual"}, {"10", {S("pArredondar=3")}, "pValorArred"}};
    for (const auto &c : recusados) {
        const TnResultadoExecucao r = Reajustar("1", c.percentual, c.mais);
        EXPECT_EQ(r.Status, TnStatusExecucao::Recusado) << c.percentual;
        EXPECT_EQ(r.Campo, S(c.campo));
    }
    // A percentage of 0 changes nothing: nothing written.
    EXPECT_EQ(Reajustar("1", "0").CodigoSaida(), 1);
    EXPECT_EQ(Mensagens(), QStringList{S("0:Nada foi gravado.")});
    // The kept price is still null, so neither the refused runs nor the 0 % run wrote to the
    // register; a write would have left 100.00 there.
    EXPECT_EQ(Servico(10), S("100.00|-"));
}

} // namespace
