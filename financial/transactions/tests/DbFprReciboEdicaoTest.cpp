// The receipt a stored transaction prints (Ctrl+Shift+I) by the program's edition and the kind of transaction: which
// report, with which parameters, or none offered at all.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Settings.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <optional>

namespace
{

// Stores one receipt and one payment, then presses the receipt shortcut under different editions
// and looks at what reaches the report registry. The edition is a setting and the report viewer a
// callback, both held by singletons, so each case sets them before use and TearDown puts them
// back. The last request kept by the registry gives the report's name and parameters, while the
// viewer shows whether a document was produced at all.
class DbFprReciboEdicaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so without
        // this check the inserts would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceita, kDespesa}, .Isolar = true});
        // A receipt (1) and a payment (2) of 14/03/2026, stored.
        for (int finalidade : {1, 2})
            Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
                "VALORACERTO, ORIGEMDADO) values (1, ?, ?, 1, ?, 50, 2)",
                {finalidade, QDate(2026, 3, 14), finalidade});
    }
    // Runs even when an ASSERT leaves a test early, so no viewer that captured a test's local
    // variables by reference outlives it, and the edition does not leak into later tests.
    void TearDown() override
    {
        TnSettings::Instance().SetValue(S("financeiro/produto"), QVariant());
        TnRelatorios::Instance().SetVisualizador(nullptr);
        KalvoFinanceiroTest::TearDown();
    }
};

TEST_F(DbFprReciboEdicaoTest, TheReceiptFollowsTheEditionAndTheKindOfTransaction)
{
    const QString data = S("14/03/2026");
    // One row for each edition and kind. Edition 0 identifies the payment by its code and sends
    // the three payable codes empty; edition 2 sends a date range instead, whose two ends are the
    // transaction's own day.
    const struct {
        const char *edicao;
        int finalidade;
        const char *relatorio; // nullptr: no receipt offered
        QVariantMap parametros;
    } casos[] = {
        {"0", 1, nullptr, {}},
        {"0",
         2,
         "KalvoRRReciboTransacaoPagamento",
         {{S("pCodigoEscrit"), S("1")},
          {S("pCodigoAcerto"), S("2")},
          {S("pCodigoPagarCab"), QString()},
          {S("pCodigoPagar"), QString()},
          {S("pCodigoPagBaixa"), QString()}}},
        {"2",
         1,
         "nFprRRReciboTransacaoRecebimento",
         {{S("pCodigoEscrit"), S("1")},
          {S("pDataInicial"), data},
          {S("pDataFinal"), data},
          {S("pCodigoAcerto"), S("1")}}},
        {"2",
         2,
         "nFprRRReciboTransacaoPagamento",
         {{S("pCodigoEscrit"), S("1")},
          {S("pDataInicial"), data},
          {S("pDataFinal"), data},
          {S("pCodigoAcerto"), S("2")}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.edicao) + "/" + std::to_string(c.finalidade));
        TnSettings::Instance().SetValue(S("financeiro/produto"), S(c.edicao));
        // TTransacao is a shared instance: dropping it here keeps the code checked after Executar
        // from being one left by the previous case.
        TTransacao::Destruir();
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        ASSERT_NE(e, nullptr);
        e->Configurar();
        // Declared after the module it refers to, so it is destroyed first.
        TnFrmPowerParam frm(*e);
        KalvoTeste::Mostrar(frm);
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(c.finalidade);
        e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 14));
        e->Param(S("pCodigoAcerto")).SetAsInteger(c.finalidade);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        // Proves the stored transaction was loaded before the receipt is judged; otherwise a
        // missing receipt could merely mean that nothing was loaded.
        ASSERT_EQ(TTransacao::GetInstance().CodigoTransacao, c.finalidade);
        QPushButton *recibo = frm.BotaoProcesso(S("btnImprimirRecibo"));
        ASSERT_NE(recibo, nullptr);
        // Qt reports a widget as visible only when its ancestors are shown too, which is why the
        // form is shown first.
        EXPECT_EQ(recibo->isVisible(), c.relatorio != nullptr);

        std::optional<TnDocumentoRelatorio> mostrado;
        // Clears earlier requests, so that Ultimo() below can only return one made in this case.
        TnRelatorios::Instance().Limpar();
        TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
        QTest::keyClick(frm.Editor(S("pDataOper")), Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
        TnRelatorios::Instance().SetVisualizador(nullptr);
        // With no receipt offered, a hidden button is not enough: the shortcut must print nothing
        // either.
        if (!c.relatorio) {
            EXPECT_FALSE(mostrado.has_value());
            continue;
        }
        ASSERT_TRUE(mostrado.has_value());
        const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
        ASSERT_NE(pedido, nullptr);
        EXPECT_EQ(pedido->origem, S(c.relatorio));
        // Values are compared as text, whatever type each parameter was sent with. A raw QDate
        // would turn into 2026-03-14, so the expected 14/03/2026 also fixes the format. Comparing
        // whole maps makes an extra or missing parameter fail.
        QVariantMap recebidos;
        for (auto it = pedido->parametros.begin(); it != pedido->parametros.end(); ++it)
            recebidos.insert(it.key(), it.value().toString());
        EXPECT_EQ(recebidos, c.parametros);
    }
}

// A payable's payments print their receipt in edition 0 only: elsewhere the key prints nothing.
TEST_F(DbFprReciboEdicaoTest, APaymentsReceiptIsPrintedInEditionZeroOnly)
{
    Pessoa(5, "Fornecedor Cinco");
    PagarCab(7, 5, 1, "100", QDate(2026, 3, 1), QDate(2026, 3, 5));
    PagarParcela(7, 1, 5, "100", QDate(2026, 3, 1), QDate(2026, 3, 5), true);
    // Ties the payment to transaction 2, the one stored by SetUp.
    Sql("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
        "DATALANCAMENTOBAIXA, VALORBAIXA, CODIGOACERTO) values (1, 7, 1, 1, ?, 100, 2)",
        {QDate(2026, 3, 14)});
    // The same stored payment is opened under both editions, with a new module and form each time,
    // so only the setting differs.
    for (const char *edicao : {"2", "0"}) {
        SCOPED_TRACE(edicao);
        TnSettings::Instance().SetValue(S("financeiro/produto"), S(edicao));
        auto dm = Abrir("TnFprDMFPRCONTAPAGARBAIXA");
        ASSERT_TRUE(dm);
        std::unique_ptr<QWidget> form(nCriarFormulario(dm.get(), nullptr));
        ASSERT_NE(form, nullptr);
        form->resize(1024, 768);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        bool mostrado = false;
        TnRelatorios::Instance().Limpar();
        TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &) { mostrado = true; });
        QTest::keyClick(form.get(), Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
        TnRelatorios::Instance().SetVisualizador(nullptr);
        // Edition 2 expects false and edition 0 expects true, so the second pass also shows that
        // the key does reach the form.
        EXPECT_EQ(mostrado, S(edicao) == S("0"));
    }
}

} // namespace
