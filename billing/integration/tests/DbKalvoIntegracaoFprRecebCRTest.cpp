// A billing receipt booked as a financial transaction with its link, found again by its receipt, and removed.
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Fields.h"
#include "tests/support/DbAdminTest.h"

namespace
{

// Decodes the literal as UTF-8, so accented text in the tests reaches the code under test
// unchanged.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class DbKalvoIntegracaoFprRecebCRTest : public KalvoDbAdminTest
{
  protected:
    // A fatal failure or a skip in the base SetUp leaves only that function, so it is checked
    // again before any SQL runs here.
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
        // Accounts 310 and 320 are the ones Recebimento names as PlanoCaixa and PlanoValor; 999,
        // used further down, is left out of the chart on purpose.
        for (const auto &[codigo, classif] : {std::pair{310, "1.1"}, std::pair{320, "3.1"}})
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, 2, ?, 'Conta')",
                {codigo, S(classif)});
    }
    static TnRecebimentoCR Recebimento()
    {
        TnRecebimentoCR r;
        r.CodigoEscrit = 1;
        r.NumeroDctoCR = S("A15");
        r.SeqCR = 2;
        r.DataRcto = QDate(2026, 4, 6);
        r.ValorBaixado = Decimal(100);
        r.Juro = Decimal(3);
        r.Multa = Decimal(2);
        r.Desconto = Decimal(5);
        r.PlanoValor = 320;
        r.PlanoCaixa = 310;
        r.Observacao = S("Recebimento A15");
        return r;
    }
    static int Linhas(const char *t) { return nDMSQLDataSet::PegarQtdRegistro(S(t), QString(), QString()); }
};

TEST_F(DbKalvoIntegracaoFprRecebCRTest, ReceiptIsBookedLinkedAndRemoved)
{
    auto integ = CriarDMNovoAs<IKalvoIntegracaoRecebimentoCR>(S("TKalvoIntegracaoFprRecebCR"));
    integ->Importar(Recebimento());
    // SalvarTransacao runs inside a transaction that its caller opens and ends: committed here,
    // rolled back in the refusal test.
    Con().StartTransaction();
    const int codigo = integ->SalvarTransacao();
    Con().Commit();
    ASSERT_GT(codigo, 0);
    // A receipt is found by office, document and sequence together: sequence 3 of the same
    // document gives 0, not a neighbour's code.
    EXPECT_EQ(integ->TransacaoDoRecebimento(1, S("A15"), 2), codigo);
    EXPECT_EQ(integ->TransacaoDoRecebimento(1, S("A15"), 3), 0);
    // The cash account gets the money: 100 + 3 + 2 - 5.
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCAIXA", "VALORCAIXA", "CODIGOCONTA = 310 and TIPOMOVCAIXA = 1"), S("V")),
              Decimal(100));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRACERTO", "TIPOACERTO"), S("T")), 7);
    EXPECT_EQ(integ->SalvarTransacao(), 0); // nothing prepared any more

    integ->DeletarTransacao(1, codigo);
    for (const char *t : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRACERTOCXFINCR"})
        EXPECT_EQ(Linhas(t), 0) << t;
}

// There are two moments of refusal. A cash account of 0 is thrown out by Importar, before a
// transaction exists. An account number missing from the chart passes Importar and fails in
// SalvarTransacao, so the empty tables are checked after the rollback.
TEST_F(DbKalvoIntegracaoFprRecebCRTest, ARefusedReceiptWritesNothing)
{
    auto integ = CriarDMNovoAs<IKalvoIntegracaoRecebimentoCR>(S("TKalvoIntegracaoFprRecebCR"));
    TnRecebimentoCR r = Recebimento();
    r.PlanoCaixa = 0;
    EXPECT_THROW(integ->Importar(r), EnException);
    r.PlanoCaixa = 999; // not in the chart
    integ->Importar(r);
    Con().StartTransaction();
    EXPECT_THROW(integ->SalvarTransacao(), EnException);
    Con().RollBack();
    for (const char *t : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRCONTASALDO", "FPRACERTOCXFINCR"})
        EXPECT_EQ(Linhas(t), 0) << t;
}

} // namespace
