// Carrying variable services between offices: the ratio of the fixed totals, sequences that give way to kept rows, a
// repeated generation that replaces, and the removal of what was carried.
#include "billing/processes/KalvoDPGerarServVariavel.h"
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "billing/processes/tests/LinhaComandoNoBancoTeste.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

class DbGerarServVariavelTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
        for (int c : {100, 101, 102, 103}) {
            Cliente(c, "Cliente");
            Exec("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
                 "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                 "values (2, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)",
                 {c});
        }
        // Fixed totals: 100 halves, 101 has none in the destination, 102 keeps 99.95% (counts as 1), 103 grows 20%.
        Fixo(100, 10, "600.00");
        Fixo(100, 11, "400.00");
        FixoDestino(100, 10, "500.00");
        Fixo(101, 10, "100.00");
        Fixo(102, 10, "1000.00");
        FixoDestino(102, 10, "999.50");
        Fixo(103, 10, "100.00");
        FixoDestino(103, 10, "120.00");
        FixoDestino(103, 11, "1.00", D(1, 4)); // not valid in March: left out of the total
        Variavel(100, 10, D(5, 3), 1, "2", "40.00", "80.00");
        Variavel(100, 11, D(6, 3), 1, "1", "30.00", "30.00", 1, 9); // invoiced
        Variavel(101, 10, D(5, 3), 1, "1", "10.00", "10.00");
        Variavel(102, 10, D(7, 3), 1, "1", "33.33", "33.33");
        Variavel(103, 10, D(8, 3), 3, "1", "10.00", "10.00");
        Variavel(103, 10, D(8, 4), 1, "1", "10.00", "10.00"); // outside the period
        // A typed row of the destination holding the key of the first origin row.
        Exec("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
             "QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR) values (2, 100, 10, ?, 1, 1, 7, 7)",
             {D(5, 3)});
    }
    static void FixoDestino(int cliente, int servico, const char *valor, const QDate &inicio = D(1, 1))
    {
        Exec("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
             "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
             "values (2, ?, ?, ?, ?, 0, '3', '0')",
             {cliente, servico, inicio, V(valor)});
    }
    TnResultadoExecucao Rodar(const std::map<QString, QString> &mais = {})
    {
        std::map<QString, QString> p{{S("pOperacao"), S("1")},           {S("pCodigoEscritOrig"), S("1")},
                                     {S("pCodigoEscritDest"), S("2")},   {S("pDataInicial"), S("2024-03-01")},
                                     {S("pDataFinal"), S("2024-03-31")}, {S("pConsideraServVarFat"), S("0")}};
        for (const auto &[k, v] : mais)
            p[k] = v;
        return Executar("TKalvoDPGerarServVariavel", p);
    }
};

TEST(GerarServVariavel, RatioOfTheFixedTotals)
{
    // The rule is static: reached through the class's declaration, no database needed.
    struct Caso {
        const char *origem, *destino, *razao;
    };
    const Caso casos[] = {{"1000.00", "500.00", "0.5"},   {"1000.00", "999.50", "1"}, {"1000.00", "1200.00", "1.2"},
                          {"1000.00", "999.00", "0.999"}, {"0.00", "100.00", "0"},    {"100.004", "50.004", "0.5"}};
    for (const Caso &c : casos)
        EXPECT_EQ(TKalvoDPGerarServVariavel::Razao(Dec(c.origem), Dec(c.destino)), Dec(c.razao))
            << c.origem << " -> " << c.destino;
    EXPECT_TRUE(TKalvoDPGerarServVariavel::Razao(std::nullopt, Dec("1")).IsZero());
    EXPECT_TRUE(TKalvoDPGerarServVariavel::Razao(Dec("1"), std::nullopt).IsZero());
}

TEST_F(DbGerarServVariavelTest, CarriesScaledServicesAndReplacesThemOnASecondRun)
{
    const QStringList esperado{S("2/100/10/05.03/1 1.00 7.00 7.00"), S("2/100/10/05.03/2 1.00 40.00 40.00 #1 SV"),
                               S("2/102/10/07.03/1 1.00 33.33 33.33 #1 SV"),
                               S("2/103/10/08.03/3 1.00 12.00 12.00 #1 SV")};
    ASSERT_TRUE(Rodar().Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:Processo concluído! "), S("5:Concluído: 3 gravados.")}));
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2"), esperado) << Variaveis("CODIGOESCRIT = 2").join(S(" | ")).toStdString();

    ASSERT_TRUE(Rodar().Ok());
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2"), esperado) << Variaveis("CODIGOESCRIT = 2").join(S(" | ")).toStdString();

    // With the invoiced ones, restricted to client 100: its invoiced service comes along, not invoiced.
    ASSERT_TRUE(Rodar({{S("pConsideraServVarFat"), S("1")}, {S("pCodigoCliente"), S("100")}}).Ok());
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2 and CODIGOCLIENTE = 100"),
              (QStringList{S("2/100/10/05.03/1 1.00 7.00 7.00"), S("2/100/10/05.03/2 1.00 40.00 40.00 #1 SV"),
                           S("2/100/11/06.03/1 1.00 15.00 15.00 #1 SV")}));
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2").size(), 5);
}

TEST_F(DbGerarServVariavelTest, RemovesOnlyWhatWasCarriedAndListsWhatStays)
{
    ASSERT_TRUE(Rodar().Ok());
    Exec("update SERVICOVARIAVEL set SERIENS = 'A', NUMERONS = 3 where CODIGOESCRIT = 2 and CODIGOCLIENTE = 102");
    // The invoiced carried service is refused; the typed one is listed as staying.
    EXPECT_EQ(Rodar({{S("pOperacao"), S("2")}}).CodigoSaida(), 3) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2"),
              (QStringList{S("2/100/10/05.03/1 1.00 7.00 7.00"), S("2/102/10/07.03/1 1.00 33.33 33.33 #1 SV nf")}));
    EXPECT_EQ(MensagensFerramenta(),
              (QStringList{S("0:Serviço variável do escritório 2, cliente 102, serviço 10, de 07/03/2024 não foi "
                             "excluído: já faturado na nota A 3."),
                           S("1:Os seguintes serviços variáveis não foram excluidos: "),
                           S("4:Escritório: 2  Cliente: 100  Serviço: 10"), S("5:Processo concluído! "),
                           S("1:Concluído: 2 gravados, 1 recusado.")}))
        << MensagensFerramenta().join(S(" | ")).toStdString();
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 1").size(), 6); // the origin is never touched
}

// The removal from the command line: each carried service it keeps because it is invoiced is refused by name, and
// a removal of nothing says why.
TEST_F(DbGerarServVariavelTest, TheRemovalRefusesEachInvoicedServiceByName)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against the test's SQLite file";
    const auto recusa = [](int cliente, const char *dia) {
        return S("0\t0\tServiço variável do escritório 2, cliente %1, serviço 10, de %2/03/2024 não foi excluído: já "
                 "faturado na nota A 3.")
            .arg(cliente)
            .arg(S(dia));
    };
    const struct {
        const char *caso;
        const char *faturados; // the carried clients invoiced before the removal (empty: nothing carried)
        const char *clientes;  // the removal's clients (empty: all)
        int codigo;
        QStringList recusas;
        const char *fim;
        int ficam; // rows of the destination afterwards
    } casos[] = {
        {"one invoiced", "102", "", 3, {recusa(102, "07")}, "1\t0\tConcluído: 2 gravados, 1 recusado.", 2},
        {"every one invoiced",
         "100, 102, 103",
         "",
         1,
         {recusa(100, "05"), recusa(102, "07"), recusa(103, "08")},
         "0\t0\tNada foi gravado: 3 recusados.",
         4},
        {"nothing carried",
         "",
         "",
         1,
         {},
         "0\t0\tNada foi gravado: não há serviços variáveis gerados a excluir no período.",
         1},
        // What another client keeps is none of this removal's items.
        {"another client's invoiced", "102", "100", 0, {}, "5\t0\tConcluído: 1 gravado.", 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("delete from SERVICOVARIAVEL where CODIGOESCRIT = 2 and CHAVEORIGEM = 'SV'");
        if (*c.faturados) {
            ASSERT_TRUE(Rodar().Ok());
            FFerramenta.reset();
            Nutildb::ExecutarSQLDireto(S("update SERVICOVARIAVEL set SERIENS = 'A', NUMERONS = 3 where CODIGOESCRIT = "
                                         "2 and CHAVEORIGEM = 'SV' and CODIGOCLIENTE in (%1)")
                                           .arg(S(c.faturados)));
        }
        QStringList params{S("pOperacao=2"), S("pCodigoEscritOrig=1"), S("pCodigoEscritDest=2"),
                           S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024")};
        if (*c.clientes)
            params << S("pCodigoCliente=") + S(c.clientes);
        const TnSaidaLinhaComando r =
            nRodarNoBancoDoTeste(TestParams(), FAdmin, S("TKalvoDPGerarServVariavel"), params);
        const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(r.rc, c.codigo) << QString(r.out + r.err).toStdString();
        QStringList erros;
        for (const QString &l : linhas)
            if (l.startsWith(S("0\t")))
                erros << l;
        if (!erros.isEmpty() && erros.last() == S(c.fim))
            erros.removeLast();
        EXPECT_EQ(erros, c.recusas) << r.out.toStdString();
        EXPECT_EQ(linhas.value(linhas.size() - 1), S(c.fim)) << r.out.toStdString();
        EXPECT_EQ(Variaveis("CODIGOESCRIT = 2").size(), c.ficam);
    }
}

TEST_F(DbGerarServVariavelTest, AnOriginWithoutServicesWritesNothing)
{
    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (3, 'Três')");
    EXPECT_EQ(Rodar({{S("pCodigoEscritOrig"), S("3")}}).CodigoSaida(), 1); // nothing carried
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2").size(), 1);
    // Clients with an exit date count only when asked: without the destination contract, 103 is not carried.
    Exec("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOESCRIT = 2 and CODIGOCLIENTE = 103", {D(1, 2)});
    ASSERT_TRUE(Rodar().Ok());
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2 and CODIGOCLIENTE = 103").size(), 0);
    ASSERT_TRUE(Rodar({{S("pConsClienteBaixado"), S("0")}}).Ok());
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2 and CODIGOCLIENTE = 103").size(), 1);
}

} // namespace
