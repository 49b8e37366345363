// The stand-in registers of the rental module as a clerk uses them: a rent receipt and the person who pays it typed
// by keyboard in their windows at 1024x768, and the negotiation offering the receipt.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/Negociacao.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace
{

// Drives registered data modules through their own windows with simulated key presses, then asks
// the negotiation code which titles are open. SetUp leaves office 1 and person 5 in place;
// Cadastrar builds a module by class name, fills its form and saves one row. The test enters the
// receipt first and then its link to the person, and both rows must carry office 1 and receipt 21
// for TitulosAbertos to offer them.
class DbImoveisCadastrosTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that call, so it has to be
        // tested here before rows are created.
        if (HasFatalFailure() || IsSkipped())
            return;
        Escritorio(1);
        Pessoa(5, "Inquilino Cinco");
    }
    // Types each value into its field by keyboard and saves the new row.
    static void Cadastrar(const char *classe, std::initializer_list<std::pair<const char *, const char *>> valores)
    {
        // Declared before the form so that it is destroyed after it; the form is built on this
        // module.
        auto dm = CriarDMNovoAs<TnDMClientDataSet>(S(classe));
        ASSERT_TRUE(dm) << classe;
        std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
        ASSERT_TRUE(frm) << classe;
        frm->resize(1024, 768);
        frm->show();
        QApplication::setActiveWindow(frm.get());
        ASSERT_TRUE(frm->Incluir());
        for (const auto &[campo, texto] : valores) {
            TnEditorCampo *ed = frm->Editor(S(campo));
            ASSERT_TRUE(ed) << campo;
            auto *l = qobject_cast<QLineEdit *>(ed->Editor());
            ASSERT_TRUE(l) << campo;
            l->setFocus();
            // Typing then replaces a value already in the field instead of adding to it.
            l->selectAll();
            QTest::keyClicks(l, S(texto));
            // Leaving the field ends its editing, as a clerk would.
            QTest::keyClick(l, Qt::Key_Tab);
        }
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/%1.png").arg(S(classe)));
        ASSERT_TRUE(frm->Gravar()) << classe;
    }
};

TEST_F(DbImoveisCadastrosTest, ARentReceiptTypedByTheClerkIsOfferedToTheNegotiation)
{
    // Typed in the Brazilian form, day first and comma for decimals: 01/02/2026 is checked below
    // as 1 February.
    Cadastrar("TnLocDMRecibo", {{"CODIGOESCRIT", "1"},
                                {"CODIGORECIBO", "21"},
                                {"CODIGOIMOVEL", "3"},
                                {"DTLANCAMENTO", "01/02/2026"},
                                {"DTVENCIMENTO", "10/02/2026"},
                                {"VLRALUGUEL", "1.200,00"},
                                {"VLRMULTA", "1.224,00"}});
    Cadastrar("TnLocDMReciboEvento",
              {{"CODIGOESCRIT", "1"}, {"CODIGORECIBO", "21"}, {"CODIGOPESSOAFIN", "5"}, {"TIPOPESSOA", "2"}});
    const QList<nFprNegociacao::TnTitulo> abertos = nFprNegociacao::TitulosAbertos(1, 5);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0].CodigoRecibo, 21);
    EXPECT_EQ(abertos[0].Nominal, Decimal::Parse(S("1200.00")));
    // VLRMULTA was typed as the amount with the fine included, so the fine is 1224.00 - 1200.00 =
    // 24.00.
    EXPECT_EQ(abertos[0].Multa, Decimal::Parse(S("24.00")));
    EXPECT_EQ(abertos[0].Lancamento, QDate(2026, 2, 1));
}

} // namespace
