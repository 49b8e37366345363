// Cancelling a zeroing on a database: only the office's entries of origin 8 at the base date go, with the daily
// balances they moved; nothing goes without the confirmation; a date without entries is told.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"

namespace
{

class DbFprCancelarZeramentoSaldoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{30, "3.1", 2, 0, "Receita"}, {40, "5.1", 2, 0, "Contrapartida"}},
                  .Escritorios = {1, 2},
                  .Configurados = {}});
        // Zeroing entries of office 1 on the 31st and the 30th, and of office 2 on the 31st.
        Lancar(1, QDate(2026, 3, 31), 8);
        Lancar(1, QDate(2026, 3, 30), 8);
        Lancar(2, QDate(2026, 3, 31), 8);
        Lancar(1, QDate(2026, 3, 31), 2);
    }
    // 100.00 debited to the revenue against its counterpart.
    static void Lancar(int escrit, const QDate &data, int origem)
    {
        LancarAvulso(escrit, 30, 1, "100", data, origem);
        LancarAvulso(escrit, 40, -1, "100", data, origem);
    }
    static int Entradas(const char *filtro) { return Contar("FPRCAIXA", filtro); }
    // Debits minus credits of the daily totals of office 1 on the 31st.
    static QString Totais()
    {
        const QVariant v = Valor("FPRCONTASALDO", "sum(VALORDEB - VALORCRED)",
                                 "CODIGOESCRIT = 1 and CODIGOCONTA = 30 and DATACAIXA = ?", {QDate(2026, 3, 31)});
        return (nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("V"))).ToString(2);
    }
    std::unique_ptr<TnDMPowerParam> Cancelar(const char *resposta)
    {
        return RodarZeramento("TnFprDPCancelarZeramentoSaldo", "2026-03-31", resposta);
    }
};

TEST_F(DbFprCancelarZeramentoSaldoTest, RemovesTheDatesEntriesWithTheirDailyTotalsAfterConfirmation)
{
    EXPECT_EQ(Totais(), S("200.00"));
    Cancelar("Não");
    EXPECT_EQ(Entradas("ORIGEMLCTOCAIXA = 8"), 6);

    auto p = Cancelar("Sim");
    EXPECT_EQ(Entradas("ORIGEMLCTOCAIXA = 8"), 4) << "the 30th and office 2 stay";
    EXPECT_EQ(Entradas("ORIGEMLCTOCAIXA = 2"), 2);
    EXPECT_EQ(Totais(), S("100.00"));
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(S("Foram cancelados 2 lançamentos de zeramento.")));

    auto q = Cancelar("Sim");
    EXPECT_TRUE(
        q->GetMsgTreeLista()->Texto().contains(S("Não foram encontrados lançamentos de zeramento nesta data.")));
}

} // namespace
