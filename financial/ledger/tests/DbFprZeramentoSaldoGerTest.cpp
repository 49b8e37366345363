// Managerial zeroing on a database: the balances of each cost centre's accounts up to the base date brought to zero
// in the nature of the centre's group; the start-date check; a date zeroed once until its cancellation.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"

namespace
{

class DbFprZeramentoSaldoGerTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{30, "3.1", 2, 0, "Despesa"}, {31, "3.2", 2, 0, "Receita"}}});
        EstruturaCentros("9.9.99");
        Sql("update FPRCFGCENTROCUSTO set NATURGRUPO2 = -1");
        Centro(100, "1.1", 2); // debit group
        Centro(200, "2.1", 2); // credit group
        Centro(300, "A.1", 2); // a letter: group 1
        Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = ? where CODIGOESCRIT = 1", {QDate(2026, 1, 1)});
        int caixa = 0;
        for (const auto &[centro, conta, natureza, valor, dia] :
             {std::tuple{100, 30, 1, "70.00", 5}, std::tuple{100, 30, -1, "20.00", 6},
              std::tuple{200, 31, -1, "90.00", 7}, std::tuple{300, 30, 1, "0.00", 8},
              std::tuple{100, 31, 1, "5.00", 40}}) {
            ++caixa;
            Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, "
                "ORIGEMLCTOCAIXA, VALORCAIXA) values (1, ?, ?, ?, ?, 1, ?)",
                {caixa, QDate(2026, 3, 1).addDays(dia - 1), natureza, conta, S(valor)});
            Sql("insert into FPRCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO) "
                "values (1, ?, ?, ?, ?)",
                {caixa, centro, S(valor), natureza});
        }
    }
    static std::string Linhas()
    {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select CODIGOCENTROCUSTO, CODIGOCONTA, NATUREZA, VALOR from FPRZERAMENTOGER "
                                      "order by CODIGOZERAGER"));
        for (ds->First(); !ds->Eof(); ds->Next())
            out << S("%1 %2 %3 %4")
                       .arg(ds->Fields(0)->AsInt64())
                       .arg(ds->Fields(1)->AsInteger())
                       .arg(ds->Fields(2)->AsInteger())
                       .arg(ds->Fields(3)->AsDecimal().ToString(2));
        return out.join(u'\n').toStdString();
    }
};

TEST_F(DbFprZeramentoSaldoGerTest, EachCentresBalancesGoToZeroInItsGroupsNature)
{
    auto p = RodarZeramento("TnFprDPZeramentoSaldoGer");
    // Centre 100 (debit): 50 of debit balance is credited; centre 200 (credit): 90 of credit balance is debited;
    // centre 300's zero balance gets nature -1; the entry after the base date is left out.
    EXPECT_EQ(Linhas(), "100 30 -1 50.00\n200 31 1 90.00\n300 30 -1 0.00");
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(S("Foram criados 3  lançamentos automáticos.")));

    auto q = RodarZeramento("TnFprDPZeramentoSaldoGer");
    EXPECT_TRUE(q->GetMsgTreeLista()->Texto().contains(S("Verifique se o zeramento já foi realizado.")));
    // A later date finds the balances at zero but for what came after the first zeroing.
    RodarZeramento("TnFprDPZeramentoSaldoGer", "2026-04-30");
    EXPECT_EQ(Contar("FPRZERAMENTOGER", "DATAZERAGER = '2026-04-30' and VALOR > 0"), 1);

    RodarZeramento("TnFprDPCancelarZeramentoSaldoGer", "2026-04-30");
    auto c = RodarZeramento("TnFprDPCancelarZeramentoSaldoGer");
    EXPECT_TRUE(c->GetMsgTreeLista()->Texto().contains(S("Foram cancelados 3 lançamentos de zeramento.")));
    EXPECT_EQ(Contar("FPRZERAMENTOGER", ""), 0);
    RodarZeramento("TnFprDPZeramentoSaldoGer");
    EXPECT_EQ(Contar("FPRZERAMENTOGER", ""), 3);
}

// What each run ends with, as its window shows it: a zeroing made, the same zeroing again (already made: done, the
// line says so), its undo, and an undo that finds nothing.
TEST_F(DbFprZeramentoSaldoGerTest, EachRunEndsWithWhatItWrote)
{
    const auto rodar = [&](const char *classe) -> QString {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Param(S("pDataBase")).SetAsString(S("2026-03-31"));
        Dialogs().Responder(S("Sim"));
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
        return QString::number(r.CodigoSaida()) + S(" ") + r.Conclusao;
    };
    EXPECT_EQ(rodar("TnFprDPZeramentoSaldoGer"), S("0 Concluído: 3 gravados."));
    EXPECT_EQ(rodar("TnFprDPZeramentoSaldoGer"),
              S("0 Concluído: nenhum lançamento novo; 3 já gravado(s) anteriormente."));
    EXPECT_EQ(Contar("FPRZERAMENTOGER", ""), 3);
    EXPECT_EQ(rodar("TnFprDPCancelarZeramentoSaldoGer"), S("0 Concluído: 3 gravados."));
    EXPECT_EQ(rodar("TnFprDPCancelarZeramentoSaldoGer"), S("1 Nada foi gravado."));
}

TEST_F(DbFprZeramentoSaldoGerTest, BeforeTheStartOfUseOrWithoutConfirmationNothingIsWritten)
{
    auto p = RodarZeramento("TnFprDPZeramentoSaldoGer", "2025-12-31");
    EXPECT_TRUE(p->GetMsgTreeLista()->Texto().contains(
        S("Data Base é menor que a data incial de utilização do financeiro. Verifique!")));
    RodarZeramento("TnFprDPZeramentoSaldoGer", "2026-03-31", "Não");
    EXPECT_EQ(Contar("FPRZERAMENTOGER", ""), 0);
    // Without a start date any base date is taken.
    Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = null");
    RodarZeramento("TnFprDPZeramentoSaldoGer", "2025-12-31");
    auto c = RodarZeramento("TnFprDPCancelarZeramentoSaldoGer", "2025-12-31");
    EXPECT_TRUE(
        c->GetMsgTreeLista()->Texto().contains(S("Não foram encontrados lançamentos de zeramento nesta data.")));
}

} // namespace
