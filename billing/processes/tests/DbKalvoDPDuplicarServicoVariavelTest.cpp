// Duplicating variable services: the candidates per destination office and date, the marks and edits of the grid,
// and the stored copies numbered after the existing rows.
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

using namespace KalvoServicoVariavelTeste;

// Offers copies of the variable services of a period in an editable grid and stores the marked
// ones under a destination office and date. The fixture seeds two January services of one client
// in office 1, plus a second office to copy to. Most checks go through Carregar, which loads the
// candidates, then Chamar and the grid to mark and edit them, and finally Gravar on the tab.
// Marks, edits and the current row live in the grid dataset, so the order of these steps matters.
// The last test drives the same process through its window.
class DbDuplicarServicoVariavelTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
        Cliente(100, "Cem");
        Variavel(100, 10, D(31, 1), 1, "2", "25.00", "50.00", 1, 7); // invoiced: offered too
        // The update has no where clause and is meant for service 10 alone, so it must run before
        // service 11 is inserted. That leaves service 11 without origin or note, which shows as
        // "-" in Linhas.
        Exec("update SERVICOVARIAVEL set ORIGEMDADO = 3, OBSERVSERVVAR = 'Importado'");
        Variavel(100, 11, D(15, 1), 1, "1", "10.00", "10.00");
    }
    // The defaults select January 2024 in office 1. An entry in mais replaces the default of the
    // same name or adds a parameter.
    TnResultadoExecucao Carregar(const std::map<QString, QString> &mais = {})
    {
        std::map<QString, QString> p{
            {S("pCodigoEscrit"), S("1")}, {S("pDataInicial"), S("2024-01-01")}, {S("pDataFinal"), S("2024-01-31")}};
        for (const auto &[k, v] : mais)
            p[k] = v;
        return Executar("TKalvoDPDuplicarServicoVariavel", p);
    }
    // Calls a method of the loaded tool by name, so the tool must exist. A failed assertion here
    // returns from this helper only; the test itself goes on.
    void Chamar(const char *metodo) { ASSERT_TRUE(QMetaObject::invokeMethod(FFerramenta.get(), metodo)); }
    int Marcados()
    {
        // Stays at -1 when the call cannot be made, which no expected count can match.
        int n = -1;
        QMetaObject::invokeMethod(FFerramenta.get(), "QtdMarcados", Q_RETURN_ARG(int, n));
        return n;
    }
    // The grid as "office client service dd.MM qty total origin mark".
    QStringList Linhas() const
    {
        QStringList r;
        TnClientDataSet &g = Grade();
        // The walk moves the cursor to the end of the grid, so a test has to position it again
        // with IrPara before it edits or marks a row.
        for (g.First(); !g.Eof(); g.Next())
            r << S("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(g.FieldByName(S("CodigoEscrit"))->AsInteger())
                     .arg(g.FieldByName(S("CodigoCliente"))->AsInteger())
                     .arg(g.FieldByName(S("CodigoServicoEscrit"))->AsInteger())
                     .arg(g.FieldByName(S("DataServico"))->AsDate().toString(S("dd.MM")))
                     .arg(g.FieldByName(S("QuantidadeServico"))->AsDecimal().ToString(2))
                     .arg(g.FieldByName(S("ValorTotalServico"))->AsDecimal().ToString(2))
                     .arg(g.FieldByName(S("OrigemDado"))->IsNull() ? S("-")
                                                                   : g.FieldByName(S("OrigemDado"))->AsString())
                     .arg(g.FieldByName(S("Selecionar"))->AsInteger());
        return r;
    }
    // Makes the first row with this office and service the current one. The key leaves out client
    // and date, so with several matches only the first is reached.
    bool IrPara(int escrit, int servico)
    {
        return Grade().Locate(S("CodigoEscrit;CodigoServicoEscrit"), {escrit, servico});
    }
};

TEST_F(DbDuplicarServicoVariavelTest, OffersEachServiceToEveryOfficeOneMonthLater)
{
    ASSERT_TRUE(Carregar().Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    // The day is kept where the next month has it, so 15.01 becomes 15.02, while 31.01 falls back
    // to 29.02, the last day of February 2024. Origin 3 of service 10 is shown only for its own
    // office 1; the candidate for office 2 has none.
    EXPECT_EQ(Linhas(), (QStringList{S("1 100 11 15.02 1.00 10.00 - 0"), S("1 100 10 29.02 2.00 50.00 3 0"),
                                     S("2 100 11 15.02 1.00 10.00 - 0"), S("2 100 10 29.02 2.00 50.00 - 0")}));
    // With office, date and service given, the four candidates shrink to one, and the fixed date
    // replaces the one month shift.
    ASSERT_TRUE(Carregar({{S("pCodigoEscritDestino"), S("2")},
                          {S("pDataServicoDestino"), S("2024-03-05")},
                          {S("pCodigoServicoEscrit"), S("10")}})
                    .Ok());
    EXPECT_EQ(Linhas(), QStringList{S("2 100 10 05.03 2.00 50.00 - 0")});

    // An end date before the start of 2024-01-01 is refused, and the result names the parameter at
    // fault.
    const TnResultadoExecucao r = Carregar({{S("pDataFinal"), S("2023-12-31")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(r.Campo, S("pDataFinal"));
    EXPECT_EQ(r.Mensagem, S("A data final não pode anteceder a inicial, verifique!"));
}

TEST_F(DbDuplicarServicoVariavelTest, MarksEditsAndStoresTheMarkedCopiesAfterTheHighestSequence)
{
    Variavel(100, 10, D(5, 3), 4, "1", "1.00", "1.00"); // already there on the destination date
    Exec("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
         "QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR) values (1, 100, 10, ?, 2, 1, 5, 5)",
         {D(20, 1)});
    ASSERT_TRUE(Carregar({{S("pDataServicoDestino"), S("2024-03-05")}}).Ok());
    // Three January services for two offices make six. The row of 5 March lies outside the period
    // and is not offered.
    ASSERT_EQ(Grade().RecordCount(), 6);

    // Changing the quantity of an unmarked row marks it and computes its total.
    ASSERT_TRUE(IrPara(1, 10));
    TnClientDataSet &g = Grade();
    g.Edit();
    g.FieldByName(S("QuantidadeServico"))->SetAsDecimal(Dec("3"));
    g.Post();
    EXPECT_EQ(g.FieldByName(S("ValorTotalServico"))->AsDecimal().ToString(2), S("15.00"));
    EXPECT_EQ(g.FieldByName(S("Selecionar"))->AsInteger(), 1);
    EXPECT_EQ(Marcados(), 1);

    // "Marcar Todos" toggles: exactly the other rows are marked.
    Chamar("MarcarTodos");
    // One of six rows was marked, so the toggle leaves the other five marked and clears the edited
    // one.
    EXPECT_EQ(Marcados(), 5);
    ASSERT_TRUE(IrPara(1, 10));
    EXPECT_EQ(g.FieldByName(S("Selecionar"))->AsInteger(), 0);
    // Works on the current row, which IrPara has just selected, and brings the count from 5 to 6.
    Chamar("Marcar");
    EXPECT_EQ(Marcados(), 6);
    // Two office-2 rows of one key: unmark the service 11 rows.
    for (int e : {1, 2}) {
        ASSERT_TRUE(IrPara(e, 11));
        Chamar("Marcar");
    }
    EXPECT_EQ(Marcados(), 4);

    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(MensagensFerramenta().last(), S("5:Serviços variáveis duplicados com sucesso."));
    // Office 1 already has sequence 4 on this date, so its copies get 5 and 6; office 2 has none
    // and starts at 1. The edited quantity reaches only the office 1 copy, and the note
    // "Importado" follows both copies of the 31 January service.
    EXPECT_EQ(Variaveis("DATASERVVAR = ?", {D(5, 3)}),
              (QStringList{S("1/100/10/05.03/4 1.00 1.00 1.00"), S("1/100/10/05.03/5 3.00 5.00 15.00 #4"),
                           S("1/100/10/05.03/6 2.00 25.00 50.00 Importado #4"), S("2/100/10/05.03/1 1.00 5.00 5.00 #4"),
                           S("2/100/10/05.03/2 2.00 25.00 50.00 Importado #4")}))
        << Variaveis("DATASERVVAR = ?", {D(5, 3)}).join(S(" | ")).toStdString();
    // After saving, the stored candidates are gone from the grid and the two unmarked rows remain.
    EXPECT_EQ(Linhas(), (QStringList{S("1 100 11 05.03 1.00 10.00 - 0"), S("2 100 11 05.03 1.00 10.00 - 0")}))
        << Linhas().join(S(" | ")).toStdString();

    // A person cannot type a row into the grid.
    EXPECT_THROW(g.Append(), EnAbort);
    // The refused append must not leave the grid in insert state.
    EXPECT_EQ(g.State(), dsBrowse);
}

TEST_F(DbDuplicarServicoVariavelTest, AFailedSaveKeepsNothingAndReloads)
{
    // Service 11 has no sequence left on the destination date: its copy cannot be stored, nor the other.
    Exec("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR) "
         "values (2, 100, 11, ?, 32767)",
         {D(5, 3)});
    ASSERT_TRUE(Carregar({{S("pCodigoEscritDestino"), S("2")}, {S("pDataServicoDestino"), S("2024-03-05")}}).Ok());
    Chamar("MarcarTodos");
    const TnResultadoExecucao r = Tab().Gravar({.Interativo = false});
    EXPECT_FALSE(r.Ok());
    ASSERT_FALSE(MensagensFerramenta().isEmpty());
    // Only the start is compared, because the text after the line break depends on the error
    // raised.
    EXPECT_TRUE(
        MensagensFerramenta().last().startsWith(S("0:Erro ao tentar suplicar os serviços variáveis, verifique!\n")))
        << MensagensFerramenta().last().toStdString();
    // The one row is the one inserted above with sequence 32767. The copy of service 10 had a free
    // sequence but is not kept either, so the save is all or nothing.
    EXPECT_EQ(Variaveis("CODIGOESCRIT = 2").size(), 1);
    // The reload brings both candidates back without their marks.
    EXPECT_EQ(Marcados(), 0);
    EXPECT_EQ(Grade().RecordCount(), 2);
}

// In the window: a quantity typed into a cell marks its row, "Marcar Todos" toggles the others, "Gravar" stores.
TEST_F(DbDuplicarServicoVariavelTest, TheCandidatesAreEditedAndMarkedInTheWindowGrid)
{
    // Stored in the fixture member because Marcados calls that object. The window only refers to
    // it and, as a local, is destroyed first.
    FFerramenta = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPDuplicarServicoVariavel"));
    ASSERT_NE(FFerramenta, nullptr);
    TnFrmPowerParam frm(*FFerramenta);
    frm.resize(1024, 768);
    frm.show();
    QApplication::setActiveWindow(&frm);
    for (const auto &[k, v] : {std::pair{"pCodigoEscrit", "1"}, std::pair{"pDataInicial", "2024-01-01"},
                               std::pair{"pDataFinal", "2024-01-31"}, std::pair{"pCodigoEscritDestino", "1"}})
        FFerramenta->Param(S(k)).SetAsString(S(v));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    TnGradeProcesso *g = frm.Grade(S("grdServicos"));
    ASSERT_NE(g, nullptr);
    QTableView *t = g->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 2);
    const int qtd = g->Modelo()->ColunaDoCampo(S("QuantidadeServico"));
    const int total = g->Modelo()->ColunaDoCampo(S("ValorTotalServico"));
    ASSERT_GE(qtd, 0);
    // The total is computed from the quantity and cannot be typed.
    EXPECT_FALSE(t->model()->flags(t->model()->index(0, total)) & Qt::ItemIsEditable);
    // Row 0 is service 11, as the earlier service date comes first, so the total becomes 3 x 10,00
    // = 30,00.
    KalvoTeste::DigitarCelula(t, 0, qtd, S("3")); // service 11, 10,00 each
    EXPECT_EQ(t->model()->index(0, total).data().toString(), S("30,00"));
    EXPECT_EQ(Marcados(), 1);
    frm.BotaoProcesso(S("btnMarcarTodos"))->click();
    EXPECT_EQ(Marcados(), 1); // the typed row unmarked, the other marked
    t->setCurrentIndex(t->model()->index(0, 0));
    // Return toggles the mark of the current row. Row 0 was cleared by the button, so both rows
    // are marked now.
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(Marcados(), 2);
    frm.BotaoGravar()->click();
    // Counting from 1 February leaves out the January originals, so the two rows found are the
    // copies of 15 and 29 February.
    EXPECT_EQ(Variaveis("DATASERVVAR >= ?", {D(1, 2)}).size(), 2) << frm.LinhasMensagens().join(S("|")).toStdString();
}

} // namespace
