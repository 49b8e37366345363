// The office and working-period selection of the finance host: fields shown, period carried to every pair, checks,
// publishing.
#include "framework/core/GlobalValues.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{

QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}

// Drives the selection without a screen: the dialog is replaced by a function that runs the test's
// own script on the form, and refreshes of the visual menu are counted.
class SelecaoFaturamento : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The selection and the global values are shared by the process, so they are reset before
        // each test as well as after it.
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
        // The lambda reads roteiro when the dialog opens, so a test may assign it later, but must
        // do so before ShowSelecionar: calling an empty std::function throws.
        FAnterior = nSetSelecaoDialogo([this](TnSelecaoForm &f) { roteiro(f); });
        FOnConfigurarVisualMenu() = [this] { ++visuais; };
    }
    void TearDown() override
    {
        // Both hooks capture this test object, so they have to be removed before it is destroyed.
        nSetSelecaoDialogo(FAnterior);
        FOnConfigurarVisualMenu() = nullptr;
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
    }
    // Asks for the parameters on each call instead of keeping a reference, because nLiberarSelecao
    // releases the selection between tests.
    TnParams &Params() { return nDMSelecao().GetParams(); }

    std::function<void(TnSelecaoForm &)> roteiro;
    int visuais = 0;
    TnSelecaoDialogo FAnterior;
};

TEST_F(SelecaoFaturamento, AskedDateBoundsBecomeThePeriodAndEveryPairFollowsIt)
{
    ASSERT_EQ(Params().Count(), 23);
    QStringList campos, obrigatorios;
    // Runs inside ShowSelecionar. The field names are only collected here and compared after the
    // dialog has closed.
    roteiro = [&](TnSelecaoForm &f) {
        for (const auto &c : f.Campos()) {
            campos << c.nome;
            if (c.obrigatorio)
                obrigatorios << c.nome;
        }
        f.SetTexto(QStringLiteral("CodigoEscrit"), QStringLiteral("3"));
        f.SetTexto(QStringLiteral("DataMovFin_MAIORIGUAL"), QStringLiteral("01/02/2024"));
        f.SetTexto(QStringLiteral("DataMovFin_MENORIGUAL"), QStringLiteral("28/02/2024"));
        ASSERT_TRUE(f.Fechar(TnSelecaoForm::mrOk)) << f.Mensagem().toStdString();
    };
    // The receivable due dates are asked for, yet the form shows the DataMovFin pair; the chosen
    // period is then copied to the pair asked for.
    ASSERT_TRUE(nDMSelecao().ShowSelecionar(QStringLiteral("DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL")));

    EXPECT_EQ(campos, (QStringList{"CodigoEscrit", "DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"}));
    EXPECT_EQ(obrigatorios, (QStringList{"DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"}));
    ASSERT_EQ(Params().Count(), 23);
    // None of these pairs was typed: each start takes 1 February and each end 28 February from the
    // one period entered.
    EXPECT_EQ(Params().Value(QStringLiteral("DataVctoCR_MAIORIGUAL")).toDate(), D(1, 2));
    EXPECT_EQ(Params().Value(QStringLiteral("DataVctoCR_MENORIGUAL")).toDate(), D(28, 2));
    EXPECT_EQ(Params().Value(QStringLiteral("CompetFinalValid_MENORIGUAL")).toDate(), D(28, 2));
    EXPECT_EQ(Params().Value(QStringLiteral("DataLancamentoPagCab_MAIORIGUAL")).toDate(), D(1, 2));

    const TnValueList &g = nDMDBXDataModel().Values;
    EXPECT_EQ(g.Text(QStringLiteral("gCodigoEscrit")), QStringLiteral("3"));
    EXPECT_EQ(g.Text(QStringLiteral("pCodigoEscrit_Pad")), QStringLiteral("3"));
    EXPECT_EQ(g.Text(QStringLiteral("pDataPgtoCP_MENORIGUAL_Pad")), QStringLiteral("28/02/2024"));
    // The name is written in another letter case than the parameter's, so the lookup must ignore
    // case.
    EXPECT_EQ(g.Text(QStringLiteral("gDATAMOVFIN_MAIORIGUALAtiva")), QStringLiteral("01/02/2024"));
    EXPECT_EQ(nDMSelecao().DataPeriodoAtivo(), D(1, 2));
    EXPECT_EQ(visuais, 1) << "the status bar is refreshed once confirmed";
}

TEST_F(SelecaoFaturamento, StartAfterEndIsRefusedWithFocusOnStartAndCancelRestoresEverything)
{
    Params().SetValue(QStringLiteral("CodigoEscrit"), 5);
    Params().SetValue(QStringLiteral("DataRctoCR_MAIORIGUAL"), D(1, 1));
    // Taken before the dialog opens, to compare names and values one by one after cancelling.
    const TnParams antes = Params();

    QString mensagem;
    int foco = -1;
    roteiro = [&](TnSelecaoForm &f) {
        f.SetTexto(QStringLiteral("DataMovFin_MAIORIGUAL"), QStringLiteral("10/03/2024"));
        f.SetTexto(QStringLiteral("DataMovFin_MENORIGUAL"), QStringLiteral("09/03/2024"));
        // Fechar returns false and the form stays open, which lets the script read the message and
        // the focus and then leave by cancelling.
        EXPECT_FALSE(f.Fechar(TnSelecaoForm::mrOk));
        mensagem = f.Mensagem();
        foco = f.CampoFocado();
        EXPECT_TRUE(f.Fechar(TnSelecaoForm::mrCancel));
    };
    EXPECT_FALSE(nDMSelecao().ShowSelecionar(QString()));
    EXPECT_FALSE(mensagem.isEmpty());
    // Fields count from 0: the office comes first, so 1 is the start date, 10 March, which lies
    // after the end, 9 March.
    EXPECT_EQ(foco, 1);
    ASSERT_EQ(Params().Names(), antes.Names());
    for (int i = 0; i < antes.Count(); ++i)
        EXPECT_EQ(Params()[i].Value(), antes[i].Value()) << antes[i].Name().toStdString();
    // A cancelled selection publishes no global value and, as the next line checks, refreshes no
    // menu.
    EXPECT_FALSE(nDMDBXDataModel().Values.Contains(QStringLiteral("gCodigoEscrit")));
    EXPECT_EQ(visuais, 0);
}

TEST_F(SelecaoFaturamento, HalfAPeriodCountsAsNoPeriod)
{
    // A bound set beforehand, so the test shows that confirming half a period clears old dates and
    // does not merely ignore the new one.
    Params().SetValue(QStringLiteral("DataEmissaoNS_MENORIGUAL"), D(31, 12));
    roteiro = [&](TnSelecaoForm &f) {
        f.SetTexto(QStringLiteral("CodigoEscrit"), QStringLiteral("2"));
        f.SetTexto(QStringLiteral("DataMovFin_MAIORIGUAL"), QStringLiteral("01/02/2024"));
        ASSERT_TRUE(f.Fechar(TnSelecaoForm::mrOk)) << f.Mensagem().toStdString();
    };
    ASSERT_TRUE(nDMSelecao().ShowSelecionar(QString()));
    // Starts at 1 to pass over the office, which keeps its value; every date after it must be
    // null, the 31 December set above included.
    for (int i = 1; i < Params().Count(); ++i)
        EXPECT_TRUE(Params()[i].IsNull()) << Params()[i].Name().toStdString();
    EXPECT_EQ(nDMDBXDataModel().Values.Text(QStringLiteral("gDataMovFin_MAIORIGUAL")), QString());
    EXPECT_EQ(nDMDBXDataModel().Values.Text(QStringLiteral("gCodigoEscrit")), QStringLiteral("2"));
}

} // namespace
