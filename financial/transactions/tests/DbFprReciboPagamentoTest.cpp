// The payment receipt printed from a payable's payments: the row's codes go to the report, and the receipt names
// the supplier with its document and the value paid with its charges.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmCadastro.h"
#include "tests/support/TextoPdf.h"

#include <QTest>
#include <QWidget>
#include <optional>

namespace
{

// Stores a single payment of a payable's second instalment, prints its receipt with the shortcut
// and checks it twice: first the parameters of the request, then the text of the PDF made from the
// captured document. The codes 7, 2, 3 and 12 all differ, so a swapped parameter cannot pass
// unnoticed.
class DbFprReciboPagamentoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kDespesa}, .Escritorios = {{1, "Escritório Central"}}, .Configurados = {}});
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA, INSCFEDERAL) values (5, 'Fornecedor "
            "Cinco', 0, '11222333000181')");
        // The payable totals 200 in two instalments; only the second, of 100 and due on
        // 05/04/2026, is stored, and the receipt shows it as 2/2.
        PagarCab(7, 5, 2, "200", QDate(2026, 3, 1), QDate(2026, 3, 5));
        PagarParcela(7, 2, 5, "100", QDate(2026, 3, 1), QDate(2026, 4, 5), true);
        // The amount paid is 100 + 2.50 interest + 1.00 fine - 0.50 discount = 103.00, the total
        // the receipt must state.
        Sql("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
            "DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA, CODIGOACERTO) values "
            "(1, 7, 2, 3, ?, 100, 2.5, 1, 0.5, 12)",
            {QDate(2026, 4, 8)});
    }
};

TEST_F(DbFprReciboPagamentoTest, ShiftCtrlIPrintsTheReceiptOfThePaymentUnderTheCursor)
{
    auto dm = Abrir("TnFprDMFPRCONTAPAGARBAIXA");
    ASSERT_TRUE(dm);
    std::unique_ptr<QWidget> form(nCriarFormulario(dm.get(), nullptr));
    ASSERT_NE(form, nullptr);
    form->resize(1024, 768);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().Limpar();
    // Keeps a copy of the document, which is still needed for the PDF after the viewer is removed.
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->origem, S("KalvoRRReciboTransacaoPagamento"));
    // The transaction code is expected empty although the payment carries 12: the row is
    // identified by its payable, instalment and payment codes.
    const QVariantMap esperados{{S("pCodigoEscrit"), 1},
                                {S("pCodigoAcerto"), QString()},
                                {S("pCodigoPagarCab"), 7},
                                {S("pCodigoPagar"), 2},
                                {S("pCodigoPagBaixa"), 3}};
    // Both sides are compared as text, so 7 and "7" match; an absent parameter reads as empty.
    // Parameters outside this list are not checked.
    for (auto it = esperados.begin(); it != esperados.end(); ++it)
        EXPECT_EQ(pedido->parametros.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    const QString pdf = TempPath() + S("/recibo-pagamento.pdf");
    mostrado->SalvarPDF(pdf);
    const QString texto = nTextoPdfCompacto(pdf);
    // The literals hold accented letters, hence fromUtf8. The supplier's document is stored as
    // bare digits and must come out punctuated, and the dates are the due date followed by the
    // payment date.
    for (const char *esperado : {"Recibo de Pagamento", "Recebi(emos) de Escritório Central a importância de R$ 103,00",
                                 "7 2/2 05/04/2026 08/04/2026", "100,00 2,50 1,00 0,50 103,00", "Transação Nº 12",
                                 "Fornecedor Cinco", "CNPJ/CPF 11.222.333/0001-81"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << " / " << texto.toStdString();
}

} // namespace
