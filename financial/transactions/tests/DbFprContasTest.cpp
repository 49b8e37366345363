// Cash entries written by their state: inserted, updated and deleted entries keep the daily balances equal to the
// entries, and a failed write leaves the list and the tables as they were.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/Contas.h"

namespace
{

class DbFprContasTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, {11, "1.2", 2, 4, "Banco"}}, .Configurados = {}});
    }
    static std::unique_ptr<TConta> Entrada(int conta, int tipo, const char *valor)
    {
        auto c = std::make_unique<TConta>();
        c->CodigoEscrit = 1;
        c->CodigoConta = conta;
        c->TipoMovimento = tipo;
        c->ValorConta = Decimal::Parse(S(valor));
        c->Operacao = 1;
        return c;
    }
    // Debit minus credit per account in FPRCONTASALDO.
    static Decimal Saldo(int conta)
    {
        const QVariant v = Valor("FPRCONTASALDO", "sum(VALORDEB - VALORCRED)", "CODIGOCONTA = ?", {conta});
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("S"));
    }
};

TEST_F(DbFprContasTest, EntriesAreInsertedUpdatedAndDeletedWithTheirBalances)
{
    const QDate dia(2026, 2, 28);
    TnContas contas;
    contas.AddConta(Entrada(10, 1, "100.00"));
    contas.AddConta(Entrada(11, -1, "40.50"));
    contas.SalvarNoDB(dia, 9);
    ASSERT_EQ(contas.Count(), 2);
    EXPECT_EQ(contas.Conta(0).CodigoCaixa, 1);
    EXPECT_EQ(contas.Conta(1).CodigoCaixa, 2);
    EXPECT_EQ(contas.Conta(0).Operacao, 0);
    EXPECT_EQ(Contar("FPRCAIXA", "ORIGEMLCTOCAIXA = 9 and DATACAIXA = ?", {dia}), 2);
    EXPECT_EQ(Saldo(10), Decimal(100));
    EXPECT_EQ(Saldo(11), Decimal::Parse(u"-40.50"));

    // The cash entry moves to the bank with another value; the bank's entry goes.
    contas.Conta(0).CodigoConta = 11;
    contas.Conta(0).ValorConta = Decimal(70);
    contas.Conta(0).Operacao = 2;
    contas.Conta(1).Operacao = 3;
    contas.SalvarNoDB(dia, 9);
    ASSERT_EQ(contas.Count(), 1);
    EXPECT_EQ(Contar("FPRCAIXA"), 1);
    for (int conta : {10, 11})
        EXPECT_EQ(Saldo(conta), SaldoDosLancamentos(conta, dia)) << conta;
    EXPECT_EQ(Saldo(11), Decimal(70));

    // An update of an entry that is not stored fails and writes nothing, the new one included.
    contas.AddConta(Entrada(10, 1, "5"));
    contas.Conta(0).CodigoCaixa = 99;
    contas.Conta(0).Operacao = 2;
    EXPECT_THROW(contas.SalvarNoDB(dia, 9), EnException);
    EXPECT_EQ(contas.Count(), 2);
    EXPECT_EQ(contas.Conta(1).CodigoCaixa, 0);
    EXPECT_EQ(Contar("FPRCAIXA"), 1);
    EXPECT_EQ(Saldo(10), Decimal());
}

} // namespace
