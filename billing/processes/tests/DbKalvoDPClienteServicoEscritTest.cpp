// The per-client service grids on a database: loading every service with the client's rows, keys and marks, saving
// exactly the changed rows in one transaction.
#include "billing/model/tests/DbKalvoServicosApoio.h"

#include "framework/core/Exceptions.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QMetaObject>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace KalvoServicosTeste;

namespace
{

// Drives the three per-client service grids, for blocking, own prices and quantities to disregard,
// from loading through editing to saving or cancelling. Grade creates a process by class name,
// gives it the client and runs it; the tests then change rows through the dataset or through the
// slots behind keys and menu items, and compare both the grid and the stored table. Keys, colours
// and edits act on the dataset's current row, so a test moves there with Ir first. The last test
// repeats the blocking work through the real window.
class DbGradesClienteServicoTest : public DbServicosBase
{
  protected:
    // Leaves early when the base failed or skipped, as the services below need its tables.
    void SetUp() override
    {
        DbServicosBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Registers services 1 to 6. Tests that expect a row for some other code must store it
        // themselves, as the blocking test does with 9.
        for (int s = 1; s <= 6; ++s)
            Servico(s, QString::fromUtf8("Serviço %1").arg(s).toUtf8().constData(), "10.00");
    }
    // The grid process of `classe` loaded for a client (parameter text as typed).
    std::unique_ptr<TnDMPowerParamTab> Grade(const char *classe, const QString &cliente = S("100"))
    {
        // Checked with EXPECT because a fatal assertion cannot be used in a function that returns
        // a value. Callers therefore need their own ASSERT_TRUE on the pointer before they use it.
        std::unique_ptr<TnDMPowerParamTab> dp(CriarDMNovoAs<TnDMPowerParamTab>(S(classe)));
        EXPECT_NE(dp, nullptr) << classe;
        if (!dp)
            return dp;
        dp->Configurar();
        // The grid for quantities to disregard calls its client parameter pCliente, the other two
        // pCodigoCliente.
        const QString alias =
            QString::fromUtf8(classe) == S("TKalvoDPClienteServicoDesconsiderar") ? S("pCliente") : S("pCodigoCliente");
        // The client is given as text, the way a user would type it, so that invalid input such as
        // "abc" takes the same path.
        dp->Param(alias).SetAsString(cliente);
        const TnResultadoExecucao r = nExecutarProcesso(*dp, {.Interativo = false});
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return dp;
    }
    // Gives each message as its type number and text. In these tests 5 marks the completed save
    // and 0 the error.
    static QStringList Mensagens(TnDMPowerParam &dp)
    {
        QStringList r;
        for (const TnMsgTreeNode *n : dp.GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // A failed assertion here ends this helper but not the test that called it, which would go on
    // with the cursor on another row. The service number is printed so that such a failure can be
    // traced.
    static void Ir(TnDMPowerParamTab &dp, int servico)
    {
        ASSERT_TRUE(dp.nClientDataSet().Locate(S("CODIGOSERVICOESCRIT"), servico)) << servico;
    }
    // Edits a row through the dataset, without the grid's keys. It suits prices and quantities;
    // BLOQUEAR refuses a value set this way, so blocking is changed through Tecla.
    static void Mudar(TnDMPowerParamTab &dp, int servico, const char *campo, const QVariant &valor)
    {
        Ir(dp, servico);
        dp.nClientDataSet().Edit();
        dp.nClientDataSet().FieldByName(S(campo))->SetValue(valor);
        dp.nClientDataSet().Post();
    }
    // Returns whether the grid took the key for itself. That is not the same as whether a value
    // changed: S on a service already blocked still returns true.
    static bool Tecla(TnDMPowerParamTab &dp, int key, int mods = 0)
    {
        bool r = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&dp, "nDBGridKeyDown", Qt::DirectConnection, Q_RETURN_ARG(bool, r),
                                              Q_ARG(int, key), Q_ARG(int, mods)));
        return r;
    }
    static void Chamar(TnDMPowerParamTab &dp, const char *metodo)
    {
        EXPECT_TRUE(QMetaObject::invokeMethod(&dp, metodo, Qt::DirectConnection)) << metodo;
    }
    // Starts at -1 so that a failed call cannot pass for 0, the answer for an unchanged row. A
    // changed row gives 1, or 2 when it is selected.
    static int Cor(TnDMPowerParamTab &dp, bool selecionada = false)
    {
        int r = -1;
        EXPECT_TRUE(QMetaObject::invokeMethod(&dp, "nDBGridDrawColumnCell", Qt::DirectConnection, Q_RETURN_ARG(int, r),
                                              Q_ARG(bool, selecionada)));
        return r;
    }
    static bool TemAlteracao(TnDMPowerParamTab &dp)
    {
        bool r = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&dp, "TemAlteracao", Qt::DirectConnection, Q_RETURN_ARG(bool, r)));
        return r;
    }
    // The grid as "code=value" per row.
    static QStringList Linhas(TnDMPowerParamTab &dp, const char *campo)
    {
        QStringList r;
        TnClientDataSet &ds = dp.nClientDataSet();
        // Walking the dataset moves its cursor, and the next key or colour check would then act on
        // the wrong row. The position is kept here and put back after the loop.
        const int atual = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(S("CODIGOSERVICOESCRIT"))->AsString() + S("=") +
                     nValor::AsString(ds.FieldByName(S(campo))->Value());
        ds.SetRecNo(atual);
        return r;
    }
    // Reads the table itself, so a test sees what was written and not what the grid believes.
    // Table and field go into the SQL text, the client is bound. Passing "1" as the field yields
    // rows such as "3=1", which suits the blocking table, where the existence of a row is the
    // block.
    static QStringList Armazenados(const char *tabela, const char *campo, int cliente = 100)
    {
        QStringList r;
        Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(
            S("select CODIGOSERVICOESCRIT, %1 from %2 where CODIGOCLIENTE = ? order by CODIGOSERVICOESCRIT")
                .arg(S(campo), S(tabela)),
            {cliente});
        for (sel->First(); !sel->Eof(); sel->Next())
            r << sel->Fields(0)->AsString() + S("=") + nValor::AsString(sel->Fields(1)->Value());
        return r;
    }
};

TEST_F(DbGradesClienteServicoTest, BlockingAndUnblockingWritesExactlyTheChangedServices)
{
    // Service 9 is not in the register and must still be listed. The row of client 200 must
    // neither show up for client 100 nor be touched by the save.
    Nutildb::ExecutarSQLDireto(S("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values "
                                 "(100, 5), (100, 6), (200, 3), (100, 9)"));
    auto dp = Grade("TKalvoDPClienteServicoEscrit");
    ASSERT_TRUE(dp);
    // Every service of the register, and the stored row of a service gone from it, without description.
    EXPECT_EQ(Linhas(*dp, "BLOQUEAR"),
              QStringList({S("1=0"), S("2=0"), S("3=0"), S("4=0"), S("5=1"), S("6=1"), S("9=1")}));
    Ir(*dp, 9);
    EXPECT_EQ(dp->nClientDataSet().FieldByName(S("DESCRSERVICOESCRIT"))->AsString(), QString());
    Ir(*dp, 2);
    EXPECT_EQ(dp->nClientDataSet().FieldByName(S("DESCRSERVICOESCRIT"))->AsString(), S("Serviço 2"));
    // Loading fills the rows but must not count as a change.
    EXPECT_FALSE(TemAlteracao(*dp));

    Ir(*dp, 3);
    EXPECT_TRUE(Tecla(*dp, Qt::Key_S));
    // The colour is asked for without moving again, so S must have left the cursor on service 3,
    // the one changed row.
    EXPECT_EQ(Cor(*dp), 1) << "a changed value is drawn green";
    EXPECT_EQ(Cor(*dp, true), 2) << "white when selected";
    Ir(*dp, 5);
    // Enter toggles: service 5 was stored as blocked, so this unblocks it.
    EXPECT_TRUE(Tecla(*dp, Qt::Key_Return));
    Ir(*dp, 6); // changed and changed back: nothing to write
    // Service 6 goes from 1 to 0 and back to 1. A change is measured against the loaded value, not
    // by whether the row was edited.
    Tecla(*dp, Qt::Key_N);
    Tecla(*dp, Qt::Key_S);
    EXPECT_TRUE(TemAlteracao(*dp));

    const TnResultadoExecucao r = dp->Gravar({.Interativo = false});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(Mensagens(*dp).last(), S("5:Concluído!"));
    // Of the stored 5, 6 and 9, service 5 was deleted, 3 was inserted, and 6 and 9 were left as
    // they were.
    EXPECT_EQ(Armazenados("CLIENTESERVICOESCRIT", "1"), QStringList({S("3=1"), S("6=1"), S("9=1")}));
    EXPECT_EQ(Armazenados("CLIENTESERVICOESCRIT", "1", 200), QStringList({S("3=1")}));
    // The grid shows the stored state, nothing green, no pending change.
    EXPECT_EQ(Linhas(*dp, "BLOQUEAR"),
              QStringList({S("1=0"), S("2=0"), S("3=1"), S("4=0"), S("5=0"), S("6=1"), S("9=1")}));
    // After saving, the stored state becomes the new basis of comparison, so service 3 keeps its 1
    // but loses its colour.
    EXPECT_FALSE(TemAlteracao(*dp));
    Ir(*dp, 3);
    EXPECT_EQ(Cor(*dp), 0);
}

TEST_F(DbGradesClienteServicoTest, OnlyEnterSAndNChangeABlockingAndTheMenuMarksEveryRow)
{
    auto dp = Grade("TKalvoDPClienteServicoEscrit");
    ASSERT_TRUE(dp);
    struct Caso {
        int key, mods;
        const char *depois; // BLOQUEAR of service 1 after the key, from 0
        bool age;
    };
    // The cases build on each other, all on service 1, so their order matters. Return takes it
    // from 0 to 1 and keypad Enter back to 0; S gives 1 and a second S leaves 1, since S sets and
    // does not toggle; N gives 0. The remaining keys must leave that 0 alone and report that they
    // were not taken.
    const Caso casos[] = {
        {Qt::Key_Return, 0, "1", true},
        {Qt::Key_Enter, int(Qt::KeypadModifier), "0", true},
        {Qt::Key_S, int(Qt::ShiftModifier), "1", true},
        {Qt::Key_S, 0, "1", true},
        {Qt::Key_N, 0, "0", true},
        {Qt::Key_F2, 0, "0", false},
        {Qt::Key_1, int(Qt::KeypadModifier), "0", false},
        {Qt::Key_Space, 0, "0", false},
        {Qt::Key_Delete, int(Qt::ControlModifier), "0", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.key);
        Ir(*dp, 1);
        EXPECT_EQ(Tecla(*dp, c.key, c.mods), c.age);
        // Moves back to service 1 so that the check does not depend on where the key left the
        // cursor.
        Ir(*dp, 1);
        EXPECT_EQ(dp->nClientDataSet().FieldByName(S("BLOQUEAR"))->AsString(), S(c.depois));
    }
    // A double click acts as Enter.
    Ir(*dp, 2);
    Chamar(*dp, "nDBGridDblClick");
    Ir(*dp, 2);
    EXPECT_EQ(dp->nClientDataSet().FieldByName(S("BLOQUEAR"))->AsInteger(), 1);

    // Inverts the rows instead of marking them: service 2 was 1 after the double click and becomes
    // 0, the other five go from 0 to 1.
    Chamar(*dp, "actMarcarTodasExecuteClick");
    EXPECT_EQ(Linhas(*dp, "BLOQUEAR"), QStringList({S("1=1"), S("2=0"), S("3=1"), S("4=1"), S("5=1"), S("6=1")}));
    EXPECT_EQ(dp->nClientDataSet().RecNo(), 1) << "back on the first row";
    Chamar(*dp, "actMarcarTodasNaoExecuteClick");
    EXPECT_EQ(Linhas(*dp, "BLOQUEAR"), QStringList({S("1=0"), S("2=0"), S("3=0"), S("4=0"), S("5=0"), S("6=0")}));
    Chamar(*dp, "actMarcarTodasSimExecuteClick");
    EXPECT_EQ(Linhas(*dp, "BLOQUEAR"), QStringList({S("1=1"), S("2=1"), S("3=1"), S("4=1"), S("5=1"), S("6=1")}));
    ASSERT_TRUE(dp->Gravar({.Interativo = false}).Ok());
    // Nothing was stored when the grid was loaded, so the six blocked rows are six inserts.
    EXPECT_EQ(Contar("CLIENTESERVICOESCRIT"), 6);

    // Typing into the grid is not a way to change it.
    Ir(*dp, 1);
    dp->nClientDataSet().Edit();
    // The field itself rejects the value, even with the dataset in edit mode. The Cancel that
    // follows takes the dataset out of that mode.
    EXPECT_THROW(dp->nClientDataSet().FieldByName(S("BLOQUEAR"))->SetAsInteger(0), EnField);
    dp->nClientDataSet().Cancel();
}

TEST_F(DbGradesClienteServicoTest, DifferentiatedPricesInsertUpdateAndDeleteKeepingThePreviousPrice)
{
    // Service 3 has a row with a price of zero, which the grid shows just like a service without a
    // row. Saving has to tell the two apart. Client 200 is there to show that another client's
    // price stays.
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN, "
          "VALORANTERIORDIFEREN) values (100, 1, 80, 70), (100, 2, 40, 35), (100, 3, 0, 0), "
          "(200, 1, 5, 0)"));
    auto dp = Grade("TKalvoDPServicoDiferenciado");
    ASSERT_TRUE(dp);
    EXPECT_EQ(Linhas(*dp, "VALORSERVICO"), QStringList({S("1=80.000000"), S("2=40.000000"), S("3=0.000000"),
                                                        S("4=0.000000"), S("5=0.000000"), S("6=0.000000")}));
    Mudar(*dp, 1, "VALORSERVICO", Dec("90.00").ToVariant());     // update, 80 kept
    Mudar(*dp, 2, "VALORSERVICO", Dec("0").ToVariant());         // cleared: deleted
    // Must be an update: inserting would give the client a second row for the same service.
    Mudar(*dp, 3, "VALORSERVICO", Dec("15.50").ToVariant());     // stored at zero: given a price, updated
    // Uses all six decimals, so a rounding anywhere between the grid and the table would show.
    Mudar(*dp, 4, "VALORSERVICO", Dec("12.345678").ToVariant()); // new: inserted, 0 kept
    Mudar(*dp, 5, "VALORSERVICO", Dec("7").ToVariant());         // changed and back: nothing
    Mudar(*dp, 5, "VALORSERVICO", Dec("0").ToVariant());
    EXPECT_TRUE(TemAlteracao(*dp));
    const TnResultadoExecucao r = dp->Gravar({.Interativo = false});
    EXPECT_TRUE(r.Ok()) << Mensagens(*dp).join(S(" | ")).toStdString();
    EXPECT_EQ(Armazenados("SERVICODIFERENCIADO", "VALORSERVICODIFEREN"),
              QStringList({S("1=90.000000"), S("3=15.500000"), S("4=12.345678")}));
    // The previous price is the one replaced by this save: service 1 went from 80 to 90, so 80
    // takes the place of the older 70. Services 3 and 4 had no price before and keep 0.
    EXPECT_EQ(Armazenados("SERVICODIFERENCIADO", "VALORANTERIORDIFEREN"),
              QStringList({S("1=80.000000"), S("3=0.000000"), S("4=0.000000")}));
    EXPECT_EQ(Armazenados("SERVICODIFERENCIADO", "VALORSERVICODIFEREN", 200), QStringList({S("1=5.000000")}));

    // Ctrl+Del (and its hidden menu item) clear the price: the row goes.
    Ir(*dp, 1);
    EXPECT_TRUE(Tecla(*dp, Qt::Key_Delete, int(Qt::ControlModifier)));
    // The modifiers must match exactly; with Shift added the key is not taken.
    EXPECT_FALSE(Tecla(*dp, Qt::Key_Delete, int(Qt::ControlModifier | Qt::ShiftModifier)));
    Ir(*dp, 4);
    Chamar(*dp, "miExcluirSerDifClick");
    Ir(*dp, 4);
    // Clearing service 4 does not carry its 12.345678 over into the previous price, which still
    // reads 0.
    EXPECT_EQ(nValor::AsDecimal(dp->nClientDataSet().FieldByName(S("VALORANTSERVICO"))->Value(), S("A")), Decimal(0));
    ASSERT_TRUE(dp->Gravar({.Interativo = false}).Ok());
    // Services 1 and 4 were cleared and their rows deleted, which leaves service 3.
    EXPECT_EQ(Armazenados("SERVICODIFERENCIADO", "VALORSERVICODIFEREN"), QStringList({S("3=15.500000")}));
}

TEST_F(DbGradesClienteServicoTest, AFailedSaveRollsBackEverythingReportsTheErrorAndKeepsTheEdits)
{
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN, "
          "VALORANTERIORDIFEREN) values (100, 1, 80, 70)"));
    auto dp = Grade("TKalvoDPServicoDiferenciado");
    ASSERT_TRUE(dp);
    Mudar(*dp, 2, "VALORSERVICO", Dec("20").ToVariant()); // an insert that would succeed
    Mudar(*dp, 1, "VALORSERVICO", Dec("90").ToVariant()); // an update of a row another user removes meanwhile
    // Removes the row behind the grid's back. The update for service 1 then finds nothing to
    // change, and this has to be reported as an error instead of passing as a save.
    Nutildb::ExecutarSQLDireto(
        S("delete from SERVICODIFERENCIADO where CODIGOCLIENTE = 100 and CODIGOSERVICOESCRIT = 1"));
    const TnResultadoExecucao r = dp->Gravar({.Interativo = false});
    EXPECT_FALSE(r.Ok());
    ASSERT_FALSE(Mensagens(*dp).isEmpty());
    EXPECT_TRUE(Mensagens(*dp).last().startsWith(S("0:O serviço 1 deste cliente foi excluído por outro usuário")))
        << Mensagens(*dp).last().toStdString();
    // Service 1 was deleted above and service 2 must not remain, so a partly completed save would
    // show as a count of 1.
    EXPECT_EQ(Contar("SERVICODIFERENCIADO"), 0) << "the insert was rolled back with the failed update";
    // What the user typed is still there; cancelling brings back the database's state.
    EXPECT_EQ(Linhas(*dp, "VALORSERVICO").mid(0, 2), QStringList({S("1=90.000000"), S("2=20.000000")}));
    EXPECT_TRUE(TemAlteracao(*dp));
    // Cancelling reads the database again instead of restoring what was first loaded: service 1
    // comes back as 0, not as 80, because its row is gone.
    EXPECT_TRUE(dp->Cancelar({.Interativo = false}).Ok());
    EXPECT_EQ(Linhas(*dp, "VALORSERVICO").mid(0, 2), QStringList({S("1=0.000000"), S("2=0.000000")}));
    EXPECT_FALSE(TemAlteracao(*dp));
}

TEST_F(DbGradesClienteServicoTest, QuantitiesToDisregardAreWholeNumbersWrittenPerService)
{
    Nutildb::ExecutarSQLDireto(
        S("insert into CLISERVDESCONS (CODIGOCLIENTE, CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR) "
          "values (100, 1, 3), (100, 2, 8)"));
    auto dp = Grade("TKalvoDPClienteServicoDesconsiderar");
    ASSERT_TRUE(dp);
    EXPECT_EQ(Linhas(*dp, "QUANTIDADEDESCONSIDERAR").mid(0, 3), QStringList({S("1=3"), S("2=8"), S("3=0")}));
    // Three kinds of change go into one save: service 1 is updated from 3 to 5, service 2 is
    // cleared and deleted, service 6 is inserted with 2.
    Mudar(*dp, 1, "QUANTIDADEDESCONSIDERAR", 5);
    Ir(*dp, 2);
    EXPECT_TRUE(Tecla(*dp, Qt::Key_Delete, int(Qt::ControlModifier)));
    Mudar(*dp, 6, "QUANTIDADEDESCONSIDERAR", 2);
    Ir(*dp, 3);
    dp->nClientDataSet().Edit();
    // A fraction is rejected when the value is set, so service 3 has nothing to save.
    EXPECT_THROW(dp->nClientDataSet().FieldByName(S("QUANTIDADEDESCONSIDERAR"))->SetValue(S("2,5")), EnField);
    dp->nClientDataSet().Cancel();
    ASSERT_TRUE(dp->Gravar({.Interativo = false}).Ok()) << Mensagens(*dp).join(S(" | ")).toStdString();
    EXPECT_EQ(Armazenados("CLISERVDESCONS", "QUANTIDADEDESCONSIDERAR"), QStringList({S("1=5"), S("6=2")}));
}

TEST_F(DbGradesClienteServicoTest, CancelBringsBackTheStoredValues)
{
    Nutildb::ExecutarSQLDireto(
        S("insert into CLISERVDESCONS (CODIGOCLIENTE, CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR) "
          "values (100, 1, 3)"));
    auto dp = Grade("TKalvoDPClienteServicoDesconsiderar");
    ASSERT_TRUE(dp);
    // One stored value and one service without a row are changed, so cancelling has to undo a
    // pending update and a pending insert.
    Mudar(*dp, 1, "QUANTIDADEDESCONSIDERAR", 9);
    Mudar(*dp, 4, "QUANTIDADEDESCONSIDERAR", 1);
    EXPECT_TRUE(dp->Cancelar({.Interativo = false}).Ok());
    EXPECT_EQ(Linhas(*dp, "QUANTIDADEDESCONSIDERAR").mid(0, 4), QStringList({S("1=3"), S("2=0"), S("3=0"), S("4=0")}));
    EXPECT_FALSE(TemAlteracao(*dp));
    // Saving with nothing pending must succeed and leave the table as it was; the cancelled 9 and
    // 1 must not be written now.
    ASSERT_TRUE(dp->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Armazenados("CLISERVDESCONS", "QUANTIDADEDESCONSIDERAR"), QStringList({S("1=3")}));
}

// A client code is a whole number: "abc" is refused as it is typed, before any grid is read or saved.
TEST_F(DbGradesClienteServicoTest, AClientThatIsNotANumberIsRefusedAsTypedAndNothingIsSaved)
{
    // A row stored in advance, so that the final count of 1 shows that the refused attempt neither
    // removed nor added one.
    Nutildb::ExecutarSQLDireto(
        S("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (-1, 2)"));
    try {
        Grade("TKalvoDPClienteServicoEscrit", S("abc"));
        // Reached just when Grade returns normally; the expected way out is the exception, whose
        // text must say that a whole number is required.
        ADD_FAILURE() << "a client \"abc\" was taken";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(S("deve ser um número inteiro"))) << e.what();
    }
    EXPECT_EQ(Contar("CLIENTESERVICOESCRIT"), 1);
}

TEST_F(DbGradesClienteServicoTest, MenuActionsOfTheGrids)
{
    struct Caso {
        const char *classe, *caption, *painel;
        int index;
    };
    // The menu caption and the title of the parameter panel are checked separately because they
    // can differ: the price grid uses the plural in the menu and the singular on the panel.
    const Caso casos[] = {
        {"TKalvoDPClienteServicoEscrit", "Bloquear Serviços", "Bloquear Serviços", 31},
        {"TKalvoDPServicoDiferenciado", "Serviços Diferenciados", "Serviço Diferenciado", 31},
        {"TKalvoDPClienteServicoDesconsiderar", "Quantidades Serviços Desconsiderar",
         "Quantidades Serviços Desconsiderar", 30},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        const TnAcaoClasse a = AcaoDe(S(c.classe));
        EXPECT_EQ(a.nome, S("act") + S(c.classe));
        EXPECT_EQ(a.categoria, S("01 Cadastros\\20 Clientes"));
        EXPECT_EQ(a.caption, S(c.caption));
        EXPECT_EQ(a.index, c.index);
        EXPECT_TRUE(a.criarMenu);
        EXPECT_TRUE(AcaoDe(S(c.classe), 51).nome.isEmpty());
        std::unique_ptr<TnDMPowerParamTab> dp(CriarDMNovoAs<TnDMPowerParamTab>(S(c.classe)));
        ASSERT_TRUE(dp);
        // The process was merely created, without a client or a run, so its title and both actions
        // must be there from the start.
        EXPECT_EQ(dp->npqPowerParam().Caption(), S(c.painel));
        EXPECT_TRUE(dp->ActionGravar());
        EXPECT_TRUE(dp->ActionCancelar());
    }
}

// The blocking grid in its window, by keyboard: Enter and S change the service under the cursor, a changed row is
// drawn green, the marking buttons stand above it and Gravar writes what changed.
TEST_F(DbGradesClienteServicoTest, TheBlockingGridIsWorkedInItsWindowByKeyboard)
{
    // Created here and not through Grade, because the window is to run the process itself. The
    // window holds a reference to it, so the process is declared first and destroyed last.
    std::unique_ptr<TnDMPowerParamTab> dp(CriarDMNovoAs<TnDMPowerParamTab>(S("TKalvoDPClienteServicoEscrit")));
    ASSERT_TRUE(dp);
    TnFrmPowerParam frm(*dp);
    KalvoTeste::Mostrar(frm);
    // Goes through the parameter panel, as typing in the window does, instead of setting the
    // parameter directly.
    dp->npqPowerParam().AlterarValor(S("pCodigoCliente"), S("100"));
    ASSERT_TRUE(frm.Executar().Ok());
    TnGradeProcesso *grade = frm.Grade(S("grdServicos"));
    ASSERT_TRUE(grade);
    QTableView *t = grade->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 6);
    const int bloquear = grade->Modelo()->ColunaDoCampo(S("BLOQUEAR"));
    ASSERT_GE(bloquear, 0);
    // The cell must not open an editor, as an editor would swallow the Enter and S that the grid
    // handles itself.
    EXPECT_FALSE(t->model()->flags(t->model()->index(0, bloquear)) & Qt::ItemIsEditable);
    for (const char *botao : {"btnInverterSelecao", "btnMarcarTodasSim", "btnMarcarTodasNao"})
        EXPECT_TRUE(frm.BotaoProcesso(S(botao))) << botao;

    t->setFocus();
    // View rows count from zero, so row 2 is service 3, and after the Down key row 3 is service 4.
    t->setCurrentIndex(t->model()->index(2, 0));
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_S);
    // The view shows the text "Sim" where the dataset holds 1.
    EXPECT_EQ(t->model()->index(2, bloquear).data().toString(), S("Sim"));
    EXPECT_EQ(t->model()->index(3, bloquear).data().toString(), S("Sim"));
    // S must not move the cursor on to the next service.
    EXPECT_EQ(t->currentIndex().row(), 3);
    // A changed row has a background of its own; row 1 was not touched and must have none.
    EXPECT_TRUE(t->model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(t->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    // A picture of the window is saved just when the environment names a folder for it. The test
    // result does not depend on it.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/bloquear_servicos.png"));

    frm.BotaoGravar()->click();
    EXPECT_EQ(Armazenados("CLIENTESERVICOESCRIT", "1"), QStringList({S("3=1"), S("4=1")}));
    // Once saved, the row matches the database again and loses its background.
    EXPECT_FALSE(t->model()->index(2, 0).data(Qt::BackgroundRole).isValid());
}

} // namespace
