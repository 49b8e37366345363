// Usage data for billing: the usage records of the period summed per company, establishment and service, counts matched
// to clients, prices, blocked services and quantities to disregard, a repeated run that replaces what it generated, and
// two counts on one client numbered apart.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

#include "framework/modules/Relatorios.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

class DbBuscarDadosFatTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int c : {100, 101, 102})
            Cliente(c, "Cliente");
        // 100 is company 5 establishment 1, 101 company 5 establishment 3, 102 company 6 establishment 1.
        Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 5, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 100");
        Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 5, CODIGOESTAB = 3 where CODIGOPESSOAFIN = 101");
        Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 6, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 102");
        Exec("update SERVICOESCRIT set VALORSERVICOESCRIT = 2.5");
        Exec("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN) "
             "values (101, 10, 1.333)");
        Exec("insert into CLISERVDESCONS (CODIGOCLIENTE, CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR) values "
             "(100, 10, 4), (102, 10, 50)");
        Exec("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (102, 11)");
        // The usage records of configuration 3 in March: company, establishment, service, typed, imported,
        // automatic.
        const QList<QVariantList> contagens = {
            {5, 1, 10, 3, 2, 0},  // with the next: 10 - 4 disregarded = 6 at the list price
            {5, 1, 10, 0, 0, 5},  // another day of the same count
            {5, 3, 10, 1, 0, 2},  // 3 at 101's own price
            {5, 9, 11, 2, 0, 0},  // establishment 9 has no client: the first of company 5 (100)
            {5, 8, 11, 1, 0, 0},  // the same client and service again
            {6, 1, 10, 10, 0, 0}, // 10 - 50: nothing
            {6, 1, 11, 7, 0, 0},  // blocked
            {7, 1, 10, 4, 0, 0},  // no client in company 7
            {5, 1, 0, 9, 0, 0},   // no service
        };
        int seq = 0;
        for (const QVariantList &c : contagens)
            Apontamento(++seq, 3, c, seq == 2 ? "2024-03-20" : "2024-03-05");
        // Outside what is asked: another configuration, April, a company outside "5-7".
        Apontamento(++seq, 4, {5, 1, 10, 100, 0, 0}, "2024-03-05");
        Apontamento(++seq, 3, {5, 1, 10, 100, 0, 0}, "2024-04-01");
        Apontamento(++seq, 3, {8, 1, 10, 100, 0, 0}, "2024-03-05");
    }
    void Apontamento(int seq, int cfg, const QVariantList &c, const char *data)
    {
        Exec("insert into APONTAMENTOMODULO (SEQAPONTAMENTO, CODIGOCFGAPONT, CODIGOEMPRESA, CODIGOESTAB, "
             "CODIGOSERVICOESCRIT, DATAAPONTAMENTO, QTDADEDIGIT, QTDADEIMPORT, QTDADEAUTOM, CODIGOUSUARIO, "
             "CODIGOMODULO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 2)",
             QVariantList{seq, cfg} + c.mid(0, 3) + QVariantList{QDate::fromString(S(data), Qt::ISODate)} + c.mid(3));
    }
    // Configuration 3's March for office 1, of the companies and establishments typed.
    TnResultadoExecucao Buscar(const char *empresas = "5-7", const char *estabs = "")
    {
        return Executar("TKalvoDPBuscarDadosFat", {{S("pDataGeracao"), S("2024-03-31")},
                                                   {S("pDataInicial"), S("2024-03-01")},
                                                   {S("pDataFinal"), S("2024-03-31")},
                                                   {S("pCodigoEscrit"), S("1")},
                                                   {S("pCodigoCfgApont"), S("3")},
                                                   {S("pCodigoEmpresa"), S(empresas)},
                                                   {S("pCodigoEstab"), S(estabs)}});
    }
};

TEST_F(DbBuscarDadosFatTest, CountsBecomeVariableServicesOfTheMatchingClients)
{
    const TnResultadoExecucao r = Buscar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(MensagensFerramenta(), QStringList{S("5:Processo concluído.")});
    const QStringList esperado{S("1/100/10/31.03/1 6.00 2.50 15.00 #1 0103202431032024"),
                               S("1/100/11/31.03/1 1.00 2.50 2.50 #1 0103202431032024"),
                               S("1/100/11/31.03/2 2.00 2.50 5.00 #1 0103202431032024"),
                               S("1/101/10/31.03/1 3.00 1.33 4.00 #1 0103202431032024")};
    EXPECT_EQ(Variaveis(), esperado) << Variaveis().join(S(" | ")).toStdString();

    // The report: generated rows and the count of company 7, valued at the list price.
    static_cast<void>(QMetaObject::invokeMethod(FFerramenta.get(), "ImprimirConferencia", Q_ARG(int, 1)));
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo(S("KalvoRRServVarGerado"));
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->linhas.size(), 4);
    const QVariantList nao = pedido->parametros.value(S("pNaoGerados")).toList();
    ASSERT_EQ(nao.size(), 1);
    EXPECT_EQ(nao[0].toMap().value(S("CodigoEmpresa")).toInt(), 7);
    EXPECT_EQ(nValor::AsDecimal(nao[0].toMap().value(S("ValorTotalServVar")), QString()), Dec("10"));
    // Laid out: both lists, the generated total (15 + 2.50 + 5 + 4) and company 7's count.
    QString conferencia;
    QMetaObject::invokeMethod(FFerramenta.get(), "Conferencia", Q_RETURN_ARG(QString, conferencia));
    for (const char *esperado : {"Conferência dos Serviços Variáveis Gerados", "Serviços gerados",
                                 "Apontamentos sem cliente", "<b>26,50</b>", "<td align='right'>7</td>"})
        EXPECT_TRUE(conferencia.contains(S(esperado))) << esperado << "\n" << conferencia.toStdString();

    // Again for the same period: what is not invoiced is replaced, the invoiced row stays and the new one follows.
    Exec("update SERVICOVARIAVEL set SERIENS = 'A', NUMERONS = 1 where CODIGOCLIENTE = 101");
    ASSERT_TRUE(Buscar().Ok());
    EXPECT_EQ(Variaveis(), (QStringList{esperado[0], esperado[1], esperado[2], esperado[3] + S(" nf"),
                                        S("1/101/10/31.03/2 3.00 1.33 4.00 #1 0103202431032024")}))
        << Variaveis().join(S(" | ")).toStdString();
}

TEST_F(DbBuscarDadosFatTest, ACompanyListThatIsNotCodesAndRangesWritesNothing)
{
    const TnResultadoExecucao r = Buscar("5' or 1=1");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(Variaveis().isEmpty());
}

// The company and establishment typed must be registered, the establishment one of the companies typed beside it;
// a range is a filter and is not checked.
TEST_F(DbBuscarDadosFatTest, ACompanyOrEstablishmentNotRegisteredIsRefusedNamingItsField)
{
    Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (5, 'Cinco'), (6, 'Seis'), (7, 'Sete')");
    Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (5, 1, 'A', "
         "'SP', 100), (5, 3, 'B', 'SP', 100), (6, 1, 'C', 'SP', 100), (7, 2, 'D', 'SP', 100)");
    const struct {
        const char *empresas, *estabs;
        const char *recusa; // empty: the run goes on
    } casos[] = {
        {"5-7", "2", ""},
        {"5;6", "1;3", ""},
        {"5;6", "2", "O código 2 informado em \"Estabelecimento\" não está cadastrado."},
        {"6", "3", "O código 3 informado em \"Estabelecimento\" não está cadastrado."},
        {"5;9", "", "O código 9 informado em \"Empresa\" não está cadastrado."},
        {"", "2-4", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.empresas) + " / " + c.estabs);
        const TnResultadoExecucao r = Buscar(c.empresas, c.estabs);
        if (*c.recusa) {
            EXPECT_FALSE(r.Ok());
            EXPECT_EQ(r.Mensagem, S(c.recusa));
        } else {
            EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        }
    }
}

} // namespace
