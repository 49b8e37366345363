// "Selecionar" of the search of transactions by title: the bar's button (Ctrl+Enter) opens the transaction under
// the cursor of the transactions grid in the work area's editor.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/core/Hooks.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprPesquisaSelecionarTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        nSetHostModule(51);
        nLiberarSelecao();
        Preparar({.Contas = {kAtivo, kCaixa, kDespesa}, .Pessoas = {{5, "Fornecedor Cinco"}}});
        nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
        // Instalment 1 of payable 7 paid by transactions 1 (day 10) and 2 (day 11), instalment 2 by 3 (day 12).
        PagarCab(7, 5, 2, "200", QDate(2026, 3, 1), QDate(2026, 3, 5));
        PagarParcela(7, 1, 5, "100", QDate(2026, 3, 1), QDate(2026, 3, 5), true);
        PagarParcela(7, 2, 5, "100", QDate(2026, 3, 1), QDate(2026, 3, 6), true);
        for (int c : {1, 2, 3})
            Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
                "VALORACERTO, ORIGEMDADO) values (1, ?, ?, 1, 2, 50, 2)",
                {c, QDate(2026, 3, 9 + c)});
        Sql("insert into FPRACERTOCP (CODIGOESCRIT, CODIGOACERTO, CODIGOPAGARCAB, CODIGOPAGAR, OPERACAOACERTO) "
            "values (1, 1, 7, 1, 1), (1, 2, 7, 1, 1), (1, 3, 7, 2, 1)");
    }
    void TearDown() override
    {
        nLiberarSelecao();
        nSetHostModule(7);
        TTransacao::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    // The code of the transaction the work area's editor holds (-1: none open).
    static int TransacaoNoEditor()
    {
        TnComponent *e = CriarDM(S("TnFprDPTransacao"), nullptr, TnFprDPAreaTrabalho::NomeInstancia());
        const int codigo = e ? static_cast<TnDMPowerParam *>(e)->Param(S("pCodigoAcerto")).GetAsIntegerDef(0) : -1;
        DestruirDM(e);
        return codigo;
    }
};

TEST_F(DbFprPesquisaSelecionarTest, TheBarsSelecionarOpensTheTransactionUnderTheCursor)
{
    std::unique_ptr<TnDMPowerParam> area(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAreaTrabalho")));
    ASSERT_NE(area, nullptr);
    area->Configurar();
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPPesquisaTransacaoTitulo")));
    ASSERT_NE(p, nullptr);
    p->Configurar();
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pTipoTitulo")).SetAsString(S("2"));
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    QPushButton *selecionar = frm.BotaoProcesso(S("btnSelecionar"));
    ASSERT_NE(selecionar, nullptr);
    EXPECT_EQ(selecionar->text(), S("Selecionar"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();

    TnGradeProcesso *titulos = frm.Grade(S("grdTitulos"));
    TnGradeProcesso *transacoes = frm.Grade(S("grdTransacoes"));
    ASSERT_TRUE(titulos && transacoes);
    // The button takes the row the cursor is on: the second payment of the first instalment, then, after the
    // titles' cursor moved on, the only payment of the second.
    const struct {
        int titulo, transacao, aberta;
    } casos[] = {{0, 1, 2}, {0, 0, 1}, {1, 0, 3}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aberta);
        titulos->SetLinhaAtual(c.titulo);
        QCoreApplication::processEvents();
        transacoes->Tabela()->setFocus();
        transacoes->SetLinhaAtual(c.transacao);
        selecionar->click();
        EXPECT_EQ(TransacaoNoEditor(), c.aberta);
        EXPECT_EQ(TTransacao::GetInstance().CodigoTransacao, c.aberta);
    }
    // Ctrl+Enter from the titles grid is the button's too.
    titulos->SetLinhaAtual(0);
    QCoreApplication::processEvents();
    transacoes->SetLinhaAtual(1);
    titulos->Tabela()->setFocus();
    QTest::keyClick(titulos->Tabela(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(TransacaoNoEditor(), 2);
}

} // namespace
