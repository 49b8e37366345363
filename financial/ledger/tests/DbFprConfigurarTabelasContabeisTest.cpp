// The bulk configuration of the accounts' accounting tables: passing down from synthetic accounts, the module's
// tables only, and a save that replaces the kind's links of every account.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// Checks the grid that gives each analytic account its accounting table, first by calling the
// grid's callbacks and then through the window. Edits stay in the grid's dataset until Gravar,
// which asks for confirmation and then replaces the stored links of kind 1 with what the grid
// holds. Each test therefore compares the dataset after the edits and the FPRCONTATABELACTB table
// after the save.
class DbFprConfigurarTabelasContabeisTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Grid rows follow this order, so row n is account n + 1. Account "2" has no accounts
        // below it, which gives the case of a synthetic row directly followed by another.
        Preparar({.Estrutura = "9.9.99.999",
                  .Contas = {{1, "1", 1}, {2, "1.1", 2}, {3, "1.2", 2}, {4, "2", 1}, {5, "3", 1}, {6, "3.1", 2}},
                  .Escritorios = {},
                  .Configurados = {}});
        // Table 1 belongs to the current module, whose tables carry the host module's number plus
        // 1; table 2 belongs to another and must be refused.
        Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Deste', ?), (2, "
            "'Outro', ?)",
            {nHostModule() + 1, nHostModule() + 50});
        // The kind 1 link is the one the grid shows and replaces; the kind 2 link is there to
        // prove that a save leaves it alone.
        Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (6, 1, 1), (6, 2, 1)");
    }
    std::unique_ptr<TnDMPowerParamTab> Processo()
    {
        auto p = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPConfigurarTabelasContabeis"));
        p->Configurar();
        // The chart is read by this run, so the grid has its rows only from here on.
        p->Executar();
        return p;
    }
    static const TnpqGradeDef &Grade(TnDMPowerParam &p) { return *p.Grade(S("grdContas")); }
    // The tables in row order, with 0 for a row that has none; the cursor is not moved.
    static QList<int> Tabelas(TnDMPowerParam &p)
    {
        QList<int> t;
        const TnClientDataSet &ds = *Grade(p).DataSet;
        for (int i = 0; i < ds.RecordCount(); ++i)
            t << ds.ValueAt(i, ds.FieldIndex(S("CODIGOTABELACTB"))).toInt();
        return t;
    }
    // What typing into the table's cell does.
    static void Digitar(TnDMPowerParam &p, int linha, const char *texto)
    {
        Grade(p).OnAlterarCelula(linha, S("CODIGOTABELACTB"), S(texto));
    }
    // True when the process took the key, false when it is left to the grid.
    static bool Tecla(TnDMPowerParam &p, int linha, int tecla, int modificadores = 0)
    {
        return Grade(p).OnTecla(linha, tecla, modificadores);
    }
};

TEST_F(DbFprConfigurarTabelasContabeisTest, SyntheticAccountsPassTheirTableDownAndTheSaveReplacesTheKind)
{
    auto p = Processo();
    ASSERT_TRUE(p->Grade(S("grdContas")));
    ASSERT_EQ(Grade(*p).DataSet->RecordCount(), 6);
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Grade(*p).Editaveis, QStringList{S("CODIGOTABELACTB")});
    // A table of another module is refused at the row.
    EXPECT_EQ(Falha([&] { Digitar(*p, 1, "2"); }), S("Tabela não cadastrada ou inválida para o módulo atual."));
    // On a synthetic account: its accounts get it, the synthetic row none.
    Digitar(*p, 0, "1");
    // Typed on account "1", the table goes to rows 1 and 2 ("1.1" and "1.2") and stops at the next
    // synthetic account, so row 5 keeps what it had.
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 1, 0, 0, 1}));
    // A synthetic account followed by another changes no analytic row.
    Digitar(*p, 3, "1");
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 1, 0, 0, 1}));
    EXPECT_NE(Grade(*p).CorLinha(1), 0) << "changed rows are green";
    EXPECT_EQ(Grade(*p).CorLinha(4), 0);
    // Delete, copy and paste; other keys are the grid's.
    EXPECT_TRUE(Tecla(*p, 5, Qt::Key_Delete));
    // Row 5 has just been emptied, so the 1 it holds after the paste can only come from row 1.
    EXPECT_TRUE(Tecla(*p, 1, Qt::Key_C, int(Qt::ControlModifier)));
    EXPECT_TRUE(Tecla(*p, 5, Qt::Key_V, int(Qt::ControlModifier)));
    EXPECT_TRUE(Tecla(*p, 2, Qt::Key_Delete));
    EXPECT_FALSE(Tecla(*p, 2, Qt::Key_Down));
    // Without Ctrl the letter is no paste, even with a copied table at hand.
    EXPECT_FALSE(Tecla(*p, 2, Qt::Key_V));
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 0, 0, 0, 1}));

    Dialogs().Responder(S("Não"));
    // Declining is not an error: the result is Ok, the stored link stays and the edits remain in
    // the grid for the next save.
    EXPECT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1"), 1);
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Grade(*p).CorLinha(1), 0) << "saved rows are no longer changed";
    // Rows 1 and 5 hold a table, so accounts 2 and 6 have a link each; the old link of account 6
    // is replaced, not doubled.
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1"), 2);
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1 and CODIGOCONTA in (2, 6)"), 2);
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 2"), 1) << "other kinds stay";
    // Cancelar reads the chart again.
    Digitar(*p, 2, "1");
    EXPECT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    // The 1 typed on row 2 is dropped, and the rows are again those of the last save.
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 0, 0, 0, 1}));
}

// The same through the window by keyboard: a table typed on a synthetic account, Delete on a row, Gravar.
TEST_F(DbFprConfigurarTabelasContabeisTest, TheChartIsConfiguredInItsWindowByKeyboard)
{
    auto p = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPConfigurarTabelasContabeis"));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    // The window runs the process, which fills the grid; before this there are no rows to type in.
    ASSERT_TRUE(frm.Executar().Ok());
    TnGradeProcesso *grade = frm.Grade(S("grdContas"));
    ASSERT_TRUE(grade);
    QTableView *t = grade->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 6);
    // The column is looked up by its field, so the test doesn't depend on the order of the
    // columns.
    const int tabela = grade->Modelo()->ColunaDoCampo(S("CODIGOTABELACTB"));
    KalvoTeste::DigitarCelula(t, 0, tabela, S("1"));
    // Delete acts on the current row, so the cell of account "3.1" has to be made current first.
    t->setCurrentIndex(t->model()->index(5, tabela));
    QTest::keyClick(t, Qt::Key_Delete);
    // Read from the process's dataset and not from the view, which shows that the keys reached it.
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(t->model()->index(1, 0).data(Qt::BackgroundRole).isValid()) << "changed rows are green";
    EXPECT_EQ(KalvoTeste::CelulasCortadas(t), QStringList());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/tabelas_contabeis.png"));
    // Queued before the click, because the save asks its question while the click is being
    // handled.
    Dialogs().Responder(S("Sim"));
    frm.BotaoGravar()->click();
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1 and CODIGOTABELACTB = 1 and CODIGOCONTA in (2, 3)"), 2);
    // With accounts 2 and 3 already found above, a total of two means that the link of account 6,
    // deleted in the grid, is gone from the database.
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1"), 2);
}

} // namespace
