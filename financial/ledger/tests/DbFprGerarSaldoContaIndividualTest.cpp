// The per-account balances on a database: they agree with the cash entries at every date after back-dated edits
// and deletions of transactions; offices apart or together with their specific plans; origins left out; credit
// groups; currency accounts and their quote warning; accounts without values; the period check.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/PowerParam.h"

#include <map>

namespace
{

struct TnSaldo {
    QString Anterior, Debito, Credito, Movimento, Saldo;
};

class DbFprGerarSaldoContaIndividualTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Odd groups debit, even groups credit; account 30 is office 2's own.
        Preparar({.Contas = {kAtivo,
                             {2, "1.1", 1, 0, "Disponível"},
                             {10, "1.1.01", 2, 1, "Caixa"},
                             {11, "1.1.02", 2, 4, "Banco"},
                             {30, "1.1.03", 2, 1, "Caixa do escritório 2"},
                             {5, "2", 1, 0, "Receitas"},
                             {20, "2.1", 2, 0, "Serviços"}},
                  .Escritorios = {1, 2, 3},
                  .Configurados = {1, 2}});
        Sql("update FPRCONTA set EHPLANOESPEC = '1', CODIGOESCRITORIO = 2 where CODIGOCONTA = 30");
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    static int Receber(int escrit, int caixa, const char *valor, const QDate &data)
    {
        return ReceberDaReceita(escrit, caixa, valor, data);
    }
    static std::unique_ptr<TnDMPowerParamGrid> Gerar(const std::map<QString, QString> &params)
    {
        std::unique_ptr<TnDMPowerParamGrid> p(CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPGerarSaldoContaIndividual")));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        for (const auto &[alias, valor] : params)
            p->Param(alias).SetAsString(valor);
        p->ExecutarExterno();
        return p;
    }
    // (office, account) -> values of the result.
    static std::map<std::pair<int, int>, TnSaldo> Saldos(TnDMPowerParamGrid &p)
    {
        std::map<std::pair<int, int>, TnSaldo> m;
        TnClientDataSet &ds = p.nClientDataSet();
        const auto txt = [&ds](const char *c) {
            return nValor::AsDecimal(ds.FieldByName(S(c))->Value(), S(c)).ToString(2);
        };
        for (ds.First(); !ds.Eof(); ds.Next())
            m[{ds.FieldByName(S("CodigoEscrit"))->AsInteger(), ds.FieldByName(S("CodigoConta"))->AsInteger()}] = {
                txt("SaldoAnterior"), txt("ValorDebito"), txt("ValorCredito"), txt("Movimento"), txt("Saldo")};
        return m;
    }
    // The balance of an account up to a day, straight from the cash entries (debit nature).
    static QString DosLancamentos(int conta, const QDate &ate) { return SaldoDosLancamentos(conta, ate).ToString(2); }
};

TEST_F(DbFprGerarSaldoContaIndividualTest, BalancesAgreeWithTheCashEntriesAfterBackDatedEditsAndDeletions)
{
    Receber(1, 10, "100.00", Dia(5));
    const int b = Receber(1, 10, "40.00", Dia(10));
    const int c = Receber(1, 11, "25.50", Dia(15));
    Receber(1, 10, "7.25", Dia(20));

    // Back-dated: the second receipt moves to the bank and to the 2nd; the third is deleted.
    ASSERT_NO_FATAL_FAILURE(MoverEApagar(b, c));

    for (const int d : {1, 2, 4, 5, 15, 19, 20, 31}) {
        SCOPED_TRACE(d);
        auto p = Gerar({{S("pQuebra"), S("1")},
                        {S("pDataInicial"), Dia(d).toString(Qt::ISODate)},
                        {S("pDataFinal"), Dia(31).toString(Qt::ISODate)},
                        {S("pGerarSaldoAnterior"), S("1")}});
        const auto s = Saldos(*p);
        for (const int conta : {10, 11}) {
            const TnSaldo &v = s.at({0, conta});
            EXPECT_EQ(v.Anterior, DosLancamentos(conta, Dia(d).addDays(-1))) << conta;
            EXPECT_EQ(v.Saldo, DosLancamentos(conta, Dia(31))) << conta;
        }
        // The synthetic account sums its two accounts; the revenue is a credit group.
        EXPECT_EQ(s.at({0, 2}).Saldo, S("167.25"));
        EXPECT_EQ(s.at({0, 1}).Saldo, S("167.25"));
        EXPECT_EQ(s.at({0, 20}).Saldo, S("167.25"));
    }
}

TEST_F(DbFprGerarSaldoContaIndividualTest, OfficesTogetherOrApartWithTheirSpecificPlans)
{
    Receber(1, 10, "10.00", Dia(5));
    Receber(2, 10, "20.00", Dia(5));
    Receber(2, 30, "5.00", Dia(6));

    auto juntos = Gerar({{S("pQuebra"), S("1")}, {S("pCODIGOESCRIT"), S("1;2")}});
    const auto j = Saldos(*juntos);
    EXPECT_EQ(j.at({0, 10}).Saldo, S("30.00"));
    EXPECT_EQ(j.at({0, 30}).Saldo, S("5.00"));
    EXPECT_EQ(j.at({0, 20}).Movimento, S("35.00"));
    EXPECT_EQ(j.size(), 7u); // the whole chart, on office 0

    auto apart = Gerar({{S("pQuebra"), S("2")}, {S("pCODIGOESCRIT"), S("1;3")}});
    const auto a = Saldos(*apart);
    EXPECT_EQ(a.at({1, 10}).Saldo, S("10.00"));
    EXPECT_EQ(a.at({3, 10}).Saldo, S("0.00"));
    EXPECT_EQ(a.count({1, 30}) + a.count({3, 30}), 0u); // office 2's own account
    EXPECT_EQ(a.count({2, 10}), 0u);

    auto dois = Gerar({{S("pQuebra"), S("2")}, {S("pCODIGOESCRIT"), S("2")}});
    EXPECT_EQ(Saldos(*dois).at({2, 30}).Saldo, S("5.00"));
}

TEST_F(DbFprGerarSaldoContaIndividualTest, LeftOutOriginsFiltersAndAccountsWithoutValues)
{
    Receber(1, 10, "100.00", Dia(5));
    Receber(1, 10, "30.00", Dia(6));
    // An opening-balance entry of its own, which only the cash entries carry.
    Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
        "VALORCAIXA) values (1, 900, ?, 1, 10, 9, 50)",
        {Dia(1)});
    Sql("insert into FPRCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED) values (1, 10, ?, 50, "
        "0)",
        {Dia(1)});

    EXPECT_EQ(Saldos(*Gerar({{S("pQuebra"), S("1")}})).at({0, 10}).Saldo, S("180.00"));
    EXPECT_EQ(Saldos(*Gerar({{S("pQuebra"), S("1")}, {S("pOrigemLctoCaixa"), S("8;9")}})).at({0, 10}).Saldo,
              S("130.00"));

    // A credit group: 130 of credits and 30 of debits move it by 100.
    Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
        "VALORCAIXA) values (1, 901, ?, 1, 20, 2, 30)",
        {Dia(7)});
    EXPECT_EQ(Saldos(*Gerar({{S("pQuebra"), S("1")}, {S("pOrigemLctoCaixa"), S("9")}})).at({0, 20}).Movimento,
              S("100.00"));

    // Only the bank, by a classification prefix or by its code; without values it shows only when asked to.
    for (const auto &[alias, valor] : {std::pair{"pClassifConta", "1.1.02"}, std::pair{"pCodigoConta", "11"}}) {
        auto com = Saldos(*Gerar({{S("pQuebra"), S("1")}, {S(alias), S(valor)}}));
        EXPECT_EQ(com.size(), 3u) << alias; // 1, 1.1 and the bank
        EXPECT_EQ(com.count({0, 11}), 1u) << alias;
        auto sem = Saldos(*Gerar({{S("pQuebra"), S("1")}, {S(alias), S(valor)}, {S("pImpContaSaldoZero"), S("0")}}));
        EXPECT_TRUE(sem.empty()) << alias;
    }
    // A synthetic account selects its subtree; an omitted account leaves it.
    auto arvore =
        Saldos(*Gerar({{S("pQuebra"), S("1")}, {S("pCodigoConta"), S("2")}, {S("pOmitirContaContabil"), S("30")}}));
    EXPECT_EQ(arvore.size(), 4u);
    EXPECT_EQ(arvore.count({0, 30}), 0u);
}

TEST_F(DbFprGerarSaldoContaIndividualTest, CurrencyAccountsTakeTheLatestQuoteAndWarn)
{
    Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
    Sql("insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5.0)", {Dia(30)});
    Sql("insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 9.0)", {QDate(2026, 4, 2)});
    Conta(12, "1.1.04", 2, 5, "Conta em dólar");
    Sql("update FPRCONTA set CODIGOMOEDA = 2 where CODIGOCONTA = 12");
    Sql("insert into FPRCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED) values (1, 12, ?, 10, "
        "2)",
        {Dia(3)});
    Sql("insert into FPRCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED) values (1, 12, ?, 4, "
        "0)",
        {Dia(20)});

    auto p = Gerar({{S("pQuebra"), S("1")},
                    {S("pDataInicial"), S("2026-03-10")},
                    {S("pDataFinal"), S("2026-03-31")},
                    {S("pGerarSaldoAnterior"), S("1")}});
    const TnSaldo v = Saldos(*p).at({0, 12});
    EXPECT_EQ(v.Anterior, S("40.00"));
    EXPECT_EQ(v.Debito, S("20.00"));
    EXPECT_EQ(v.Saldo, S("60.00"));
    EXPECT_EQ(p->Param(S("pMsgErro")).GetAsString(),
              S("Não encontrada cotação para a moeda 2 - Dólar, na data de 31/03/2026 . Conversão realizada conforme "
                "cotação da data de 30/03/2026"));
    // The input parameters are cleared for the next run; the result and the warning stay.
    EXPECT_TRUE(p->Param(S("pDataFinal")).IsEmpty());
    EXPECT_EQ(p->Param(S("pImpContaSaldoZero")).GetAsString(), S("1"));
}

TEST_F(DbFprGerarSaldoContaIndividualTest, FinalDateBeforeInitialDateIsRefused)
{
    EXPECT_EQ(Falha([] {
                  Gerar({{S("pDataInicial"), S("2026-03-10")}, {S("pDataFinal"), S("2026-03-09")}});
              }),
              S("Data inicial informada é maior que data final, verifique!"));
}

} // namespace
