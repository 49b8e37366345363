// Provider: opening with declared types, and applying the change log in one transaction on both databases.
#include "framework/data/Provider.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"
#include "tests/support/DbTest.h"

namespace
{

using namespace Nutildb;

// Two tables declared for the length of a test: a parent edited through a
// dataset and a child written by the update handlers.
class DbProviderTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        // The base goes first because the connection used below is ready only after it.
        KalvoDbTest::SetUp();
        // A skip raised in the base SetUp only returns from that method, so it has to be checked
        // here before the database is touched.
        if (IsSkipped())
            return;
        // Declared under the owner name "teste", the handle TearDown uses to take both tables out
        // again. Default belongs to the column declared just before it, so TIPO is NOT NULL with
        // 'E' as its default.
        TnSchema::Instance().Declare(TnTableDef(QStringLiteral("T_PRV"))
                                         .Integer(QStringLiteral("ESC"), true)
                                         .Integer(QStringLiteral("COD"), true)
                                         .String(QStringLiteral("NOME"), 20, true)
                                         .Numeric(QStringLiteral("VALOR"), 18, 2)
                                         .String(QStringLiteral("TIPO"), 1, true)
                                         .Default(QStringLiteral("'E'"))
                                         .Key({QStringLiteral("ESC"), QStringLiteral("COD")}),
                                     QStringLiteral("teste"));
        TnSchema::Instance().Declare(TnTableDef(QStringLiteral("T_PRV_FILHO"))
                                         .Integer(QStringLiteral("COD"), true)
                                         .String(QStringLiteral("OBS"), 30)
                                         .Key({QStringLiteral("COD")}),
                                     QStringLiteral("teste"));
        // Brings the declared tables into the database; the inserts below need them.
        TnConversao(Con()).Converter();
        // TIPO is left out in both rows and takes its default, which is why the rows read back end
        // in E.
        ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PRV (ESC, COD, NOME, VALOR) VALUES (1, 1, 'Ana', 10.5)"));
        ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PRV (ESC, COD, NOME, VALOR) VALUES (1, 2, 'Bruno', 0.1)"));
        provider.SetTableName(QStringLiteral("T_PRV"));
        ds.SetProvider(&provider);
    }
    // The schema is one shared instance, so declarations left in it would be seen by the tests
    // that follow.
    void TearDown() override
    {
        ds.Close();
        TnSchema::Instance().RemoveOwner(QStringLiteral("teste"));
        KalvoDbTest::TearDown();
    }

    // Turns each row into one line of text, with fields joined by a bar. A null and an empty text
    // both show as nothing between the bars, as in "1|3|Caio||E", where VALOR is null.
    static QStringList Rows(const QString &sql)
    {
        QStringList out;
        TnSQLResult r = AbrirSQL(sql);
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList cols;
            for (int i = 0; i < r->FieldCount(); ++i)
                cols << r->Fields(i)->AsString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // Sorted by key, so a comparison does not depend on the order of writing. A row looks like
    // "1|1|Ana|10.50|E".
    static QStringList Parents()
    {
        return Rows(QStringLiteral("SELECT ESC, COD, NOME, VALOR, TIPO FROM T_PRV ORDER BY ESC, COD"));
    }
    static QStringList Children() { return Rows(QStringLiteral("SELECT COD, OBS FROM T_PRV_FILHO ORDER BY COD")); }

    // VALOR and TIPO stay unset, which lets the tests see how nulls are written. After Post the
    // row is only a pending change; the table gets it on ApplyUpdates.
    void AddRow(int cod, const QString &nome)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("ESC"))->SetValue(1);
        ds.FieldByName(QStringLiteral("COD"))->SetValue(cod);
        ds.FieldByName(QStringLiteral("NOME"))->SetValue(nome);
        ds.Post();
    }
    // Each written row leaves a child row through the handler's own statement.
    void WriteChildren()
    {
        // Runs after the row itself is written and in the same transaction, so a later failure
        // takes the child row away too.
        provider.AfterUpdateRecord = [this](TnDataSetProvider *, TnClientDataSet *, TnDelta &delta, TnUpdateKind kind) {
            if (kind == ukDelete)
                return;
            // Built on the first row and used again for the next ones. Tests that retry after a
            // failed apply reset it first, so the retry starts with a new statement.
            if (!child)
                child = std::make_unique<TnSQLDataSet>(
                    QStringLiteral("INSERT INTO T_PRV_FILHO (COD, OBS) VALUES (?, ?)"), &Con());
            // PegarValorDelta gives the new value if there is one and the old one otherwise. The
            // kind prints as a number: an update of VALOR on Bruno leaves "0 Bruno" and an insert
            // of Caio leaves "1 Caio".
            child->ExecSQL(
                {PegarValorDelta(delta, QStringLiteral("COD")),
                 QStringLiteral("%1 %2").arg(kind).arg(PegarValorDelta(delta, QStringLiteral("NOME")).toString())});
        };
    }

    // Declared before the dataset that points to it, so it is destroyed after it.
    TnDataSetProvider provider;
    TnClientDataSet ds;
    std::unique_ptr<TnSQLDataSet> child;
};

TEST_F(DbProviderTest, OpenTypesTheFieldsFromTheDeclaredTable)
{
    // VALOR is an expression here, so its type can only come from the declared column of the same
    // name.
    provider.SetCommandText(QStringLiteral("SELECT t_t.ESC, t_t.COD, t_t.NOME, t_t.VALOR * 3 AS VALOR, "
                                           "t_t.TIPO FROM T_PRV t_t WHERE t_t.ESC = ? ORDER BY t_t.COD"));
    provider.SetParams({1});
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2);
    auto *valor = dynamic_cast<TnFMTBCDField *>(ds.FieldByName(QStringLiteral("VALOR")));
    ASSERT_NE(valor, nullptr) << "an expression named like a NUMERIC(18,2) column is one";
    ds.Last();
    // The current row is Bruno: 0.1 * 3, shown with the two decimals of the declared column. The
    // field pointer was taken on another row and follows the cursor.
    EXPECT_EQ(valor->AsString(), QStringLiteral("0.30"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME"))->Required());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("TIPO"))->Required()) << "NOT NULL with a default";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->Size(), 20);
}

TEST_F(DbProviderTest, ApplyWritesInsertsUpdatesByTheOldKeyAndDeletes)
{
    // No command text is set; the table name given in SetUp is enough to open.
    ds.Open();
    TnField *cod = ds.FieldByName(QStringLiteral("COD"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 1));
    ds.Edit();
    cod->SetValue(5); // the key changes: found by the old one
    ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("Ana Maria"));
    ds.Post();
    AddRow(3, QStringLiteral("Caio"));
    // Must stay ahead of the delete below, which acts on the current row.
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 2));
    // Meanwhile another user changes a column this dataset did not touch.
    OpenSecondConnection().ExecuteDirect(QStringLiteral("UPDATE T_PRV SET VALOR = 99 WHERE COD = 5 OR COD = 1"));
    ds.Delete();
    // Counted by row: the edit of COD and NOME is one change, next to the insert and the delete.
    EXPECT_EQ(ds.ChangeCount(), 3);

    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // Ana's row was found by COD 1 and now has COD 5. Its 99.00 came from the other connection and
    // survived because VALOR was not changed in the dataset.
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|3|Caio||E"), QStringLiteral("1|5|Ana Maria|99.00|E")}))
        << "only changed columns are written; a null column takes its default";
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_FALSE(Con().InTransaction());

    // Applied rows are the new old values: the next change is found by key 5.
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 5));
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("Ana"));
    ds.Post();
    // Without the merge after the first apply this would still be 1, and the next update would
    // look for a key that no longer exists.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD"))->OldValue().toInt(), 5);
    ds.ApplyUpdates();
    EXPECT_EQ(Parents().last(), QStringLiteral("1|5|Ana|99.00|E"));

    // Refresh keeps the field objects and the current row.
    ds.Refresh();
    // Code that holds a field pointer may go on using it after a refresh.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD")), cod);
    EXPECT_EQ(cod->AsInteger(), 5);
}

TEST_F(DbProviderTest, ARowRemovedMeanwhileFailsTheWholeApplyAndARetrySucceeds)
{
    ds.Open();
    // Installed before the apply so that the row written ahead of the failure also leaves a child
    // row to be undone.
    WriteChildren();
    AddRow(3, QStringLiteral("Caio")); // written before the failing row
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 2));
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("Bruna"));
    ds.Post();
    // Goes through another connection, so the dataset still believes that row 2 exists.
    OpenSecondConnection().ExecuteDirect(QStringLiteral("DELETE FROM T_PRV WHERE COD = 2"));

    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
        ds.ApplyUpdates(0);
        FAIL() << "an update that finds no row is an error";
    } catch (const EnDatabase &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outro usuário"))) << e.what();
    }
    // Bruno is missing because the other connection deleted him; Caio because his insert was
    // rolled back.
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|E")})) << "nothing committed";
    EXPECT_TRUE(Children().isEmpty()) << "the handler's rows went with it";
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_EQ(ds.ChangeCount(), 2) << "the changes stay pending";
    EXPECT_EQ(ds.UpdateStatus(), usModified);

    // The user drops the stale change and applies again.
    ds.RevertRecord();
    // The old values come from the dataset itself, since row 2 is no longer in the table. With
    // that change dropped, only the insert of Caio is left to apply.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Bruno"));
    child.reset();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|E"), QStringLiteral("1|3|Caio||E")}));
    EXPECT_EQ(Children(), (QStringList{QStringLiteral("3|1 Caio")}));
}

TEST_F(DbProviderTest, DependentRowsRollBackWithTheRowWhenALaterRowFails)
{
    ds.Open();
    WriteChildren();
    QStringList seen;
    // Notes each row as kind, COD, old NOME and new NOME, with a dash where NOME was not changed.
    // The update of VALOR gives "0:2:Bruno:-"; an insert has no old value and gives "1:3::Caio".
    provider.BeforeUpdateRecord = [&](TnDataSetProvider *, TnClientDataSet *src, TnDelta &delta, TnUpdateKind kind,
                                      bool &) {
        EXPECT_EQ(src, &ds);
        const TnDeltaField &nome = delta.FieldByName(QStringLiteral("NOME"));
        seen << QStringLiteral("%1:%2:%3:%4")
                    .arg(kind)
                    .arg(PegarValorDelta(delta, QStringLiteral("COD")).toInt())
                    .arg(nome.OldValue().toString(), nome.Changed() ? nome.NewValue().toString() : QStringLiteral("-"));
    };
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 2));
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALOR"))->SetValue(7);
    ds.Post();
    AddRow(3, QStringLiteral("Caio"));
    // Added last, so that the two rows before it are already written, with their child rows, when
    // the key clashes.
    AddRow(1, QStringLiteral("Duplicado")); // the key of a stored row
    EXPECT_THROW(ds.ApplyUpdates(), EnKeyClash);
    // The handler also saw the clashing row: it runs before the write that fails.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0:2:Bruno:-"), QStringLiteral("1:3::Caio"),
                                 QStringLiteral("1:1::Duplicado")}));
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_EQ(Parents().size(), 2);
    // The pending 7 was written and then undone, so the stored value is back.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VALOR FROM T_PRV WHERE COD = 2")), QStringList{QStringLiteral("0.10")});
    EXPECT_EQ(ds.ChangeCount(), 3);

    // Fixing the key in the dataset is enough for the retry.
    ds.Edit();
    // The cursor is still on the row added last, so this edit reaches the clashing one.
    ds.FieldByName(QStringLiteral("COD"))->SetValue(4);
    ds.Post();
    child.reset();
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    // All three rows are applied again from the start, including the two that had gone through the
    // first time.
    EXPECT_EQ(Children(),
              (QStringList{QStringLiteral("2|0 Bruno"), QStringLiteral("3|1 Caio"), QStringLiteral("4|1 Duplicado")}));
}

TEST_F(DbProviderTest, AnApplyInsideAnOpenTransactionCommitsOnlyWithIt)
{
    ds.Open();
    AddRow(3, QStringLiteral("Caio"));
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("Ana Maria"));
    ds.Post();
    // The rows are Ana, Bruno and Caio, so one step back from the last is Bruno.
    ds.Last();
    ds.Prior();
    ds.Delete(); // Bruno
    const int pendentes = ds.ChangeCount();
    ASSERT_GT(pendentes, 0);

    Con().StartTransaction();
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    // ApplyUpdates joins a transaction that is already open and leaves its end to whoever started
    // it.
    EXPECT_TRUE(Con().InTransaction());
    EXPECT_EQ(ds.ChangeCount(), 0) << "applied, as far as the caller's transaction goes";
    Con().RollBack();
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|E"), QStringLiteral("1|2|Bruno|0.10|E")}))
        << "the outer rollback takes the apply with it";
    EXPECT_EQ(ds.ChangeCount(), pendentes) << "and the changes are pending again";
    // Ana Maria and Caio: Bruno's delete is pending again, so he stays out of the dataset while
    // the table still has him.
    EXPECT_EQ(ds.RecordCount(), 2);

    // A second apply, inside a transaction that commits, stores them all.
    AddRow(4, QStringLiteral("Davi"));
    // This apply carries the changes that came back together with the new row: Ana's update,
    // Bruno's delete and the inserts of Caio and Davi.
    Con().StartTransaction();
    ds.ApplyUpdates();
    Con().Commit();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana Maria|10.50|E"), QStringLiteral("1|3|Caio||E"),
                                      QStringLiteral("1|4|Davi||E")}));
}

TEST_F(DbProviderTest, AnApplyUndoneByASavepointOfTheCallerIsPendingAgain)
{
    ds.Open();
    Con().StartTransaction();
    AddRow(3, QStringLiteral("Caio"));
    {
        TnSavepoint sp(Con());
        ds.ApplyUpdates();
        // Undoes the writes of the apply but leaves the outer transaction open.
        sp.RollbackTo();
        sp.Release();
    }
    // The change is pending again at once, without waiting for the outer transaction to end.
    EXPECT_EQ(ds.ChangeCount(), 1);
    AddRow(4, QStringLiteral("Davi"));
    {
        TnSavepoint sp(Con());
        // Writes Caio again along with Davi, which together with Ana and Bruno makes the four rows
        // counted at the end.
        ds.ApplyUpdates();
        sp.Release(); // kept: it now goes with the transaction
    }
    EXPECT_EQ(ds.ChangeCount(), 0);
    Con().Commit();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Parents().size(), 4);
}

TEST_F(DbProviderTest, ManyAppliesInOneTransactionAllComeBackPendingOnItsRollback)
{
    ds.Open();
    Con().StartTransaction();
    AddRow(3, QStringLiteral("Caio"));
    // Clears the change log, so the second apply below carries only Ana's update.
    ds.ApplyUpdates();
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("Ana Maria"));
    ds.Post();
    ds.ApplyUpdates();
    AddRow(4, QStringLiteral("Davi")); // added after the applies, never applied
    // Davi alone: the two applied changes do not count while the transaction is open.
    EXPECT_EQ(ds.ChangeCount(), 1);
    Con().RollBack();
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|E"), QStringLiteral("1|2|Bruno|0.10|E")}));
    // Both applies are pending again, each with its own values, and the later row is still there.
    EXPECT_EQ(ds.ChangeCount(), 3);
    // The two rows loaded plus Caio and Davi.
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana Maria|10.50|E"), QStringLiteral("1|2|Bruno|0.10|E"),
                                      QStringLiteral("1|3|Caio||E"), QStringLiteral("1|4|Davi||E")}));
}

// A set that applies and empties itself row by row inside one long transaction (a bank return posting its lines)
// keeps for the rollback only what it still could put back: the rows emptied are gone either way.
TEST_F(DbProviderTest, RowsEmptiedAfterTheirApplyDoNotComeBackOnTheRollback)
{
    ds.Open();
    // Takes the rows out of the dataset only; the two stored ones stay in the table, as the counts
    // below show.
    ds.EmptyDataSet();
    Con().StartTransaction();
    for (int cod = 3; cod <= 200; ++cod) {
        AddRow(cod, QStringLiteral("Linha %1").arg(cod));
        // An assert, so that a failure ends the test instead of repeating in each pass.
        ASSERT_EQ(ds.ApplyUpdates(), 0);
        ds.EmptyDataSet();
    }
    AddRow(500, QStringLiteral("Última"));
    ASSERT_EQ(ds.ApplyUpdates(), 0);
    // Two stored rows, 198 from the loop (COD 3 to 200) and the one with COD 500.
    EXPECT_EQ(Parents().size(), 201);
    Con().RollBack();
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|E"), QStringLiteral("1|2|Bruno|0.10|E")}));
    EXPECT_EQ(ds.RecordCount(), 1) << "only the row applied after the last emptying is there again";
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD"))->AsInteger(), 500);
}

TEST_F(DbProviderTest, ReconcileSkipsARowUndoingItsOwnWrites)
{
    ds.Open();
    // The handler writes a child row before the default write of each row.
    provider.BeforeUpdateRecord = [this](TnDataSetProvider *, TnClientDataSet *, TnDelta &delta, TnUpdateKind, bool &) {
        ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PRV_FILHO (COD) VALUES (?)"),
                          {PegarValorDelta(delta, QStringLiteral("COD"))});
    };
    QStringList errors;
    // The handler captures this by reference, so each apply below can be given another answer by
    // changing it.
    TnReconcileAction action = raSkip;
    // With this handler set, a refused row is reported here and counted in the result of
    // ApplyUpdates, instead of being thrown as in the tests without one.
    ds.OnReconcileError = [&](TnClientDataSet *, const EnException &e, TnUpdateKind kind, TnDelta &delta) {
        errors << QStringLiteral("%1:%2").arg(kind).arg(delta.FieldByName(QStringLiteral("COD")).AsInteger());
        EXPECT_FALSE(e.Message().isEmpty());
        return action;
    };
    // Clashes with the stored COD 1 and comes before the good row, so the second apply shows that
    // work goes on after an error.
    AddRow(1, QStringLiteral("Duplicado"));
    AddRow(3, QStringLiteral("Caio"));

    // More errors than allowed: everything rolled back, nothing merged.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    // The answer was raSkip, yet Caio is not stored either: one error is more than the zero
    // allowed.
    EXPECT_EQ(Parents().size(), 2);
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_EQ(ds.ChangeCount(), 2);

    // A budget of one error: the refused row is skipped and the other written.
    EXPECT_EQ(ds.ApplyUpdates(1), 1);
    // One entry for each of the two applies, both for the insert of COD 1.
    EXPECT_EQ(errors, (QStringList{QStringLiteral("1:1"), QStringLiteral("1:1")}));
    // The handler had written a child row with COD 1 before the clash. Only that write is undone,
    // while the one for COD 3 stays.
    EXPECT_EQ(Children(), QStringList{QStringLiteral("3|")}) << "the skipped row's own write is undone";
    EXPECT_EQ(Parents().size(), 3);
    EXPECT_EQ(ds.ChangeCount(), 1) << "the skipped row stays pending";

    // Unlike a skip, this gives up the change itself, so nothing stays pending although the row
    // was never written.
    action = raCancel;
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_FALSE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("Duplicado"))) << "cancelled: gone from the dataset";

    action = raAbort;
    AddRow(1, QStringLiteral("Outro"));
    // raAbort throws the original error to the caller, whatever number of errors was allowed, and
    // the row stays pending.
    EXPECT_THROW(ds.ApplyUpdates(-1), EnKeyClash);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(DbProviderTest, AHandlerMayWriteTheRowItselfOrChangeWhatIsWritten)
{
    ds.Open();
    provider.BeforeUpdateRecord = [](TnDataSetProvider *, TnClientDataSet *, TnDelta &delta, TnUpdateKind kind,
                                     bool &applied) {
        if (kind == ukInsert) {
            // Changes what goes to the table, and the dataset takes the same value once the apply
            // has succeeded.
            delta.FieldByName(QStringLiteral("NOME"))
                .SetNewValue(delta.FieldByName(QStringLiteral("NOME")).AsString().toUpper());
            // NOME is declared with 20 characters. The refused value leaves the earlier one in
            // place, so CAIO is what gets written.
            EXPECT_THROW(delta.FieldByName(QStringLiteral("NOME")).SetNewValue(QString(30, QLatin1Char('x'))), EnField);
        } else if (kind == ukDelete) {
            // The row is found by the old value of COD, the key it has in the table.
            ExecutarSQLDireto(QStringLiteral("UPDATE T_PRV SET TIPO = 'X' WHERE COD = ?"),
                              {delta.FieldByName(QStringLiteral("COD")).OldValue()});
            // Tells the provider to leave out its own DELETE; without it the row just marked would
            // be removed.
            applied = true; // kept, marked instead of removed
        }
    };
    AddRow(3, QStringLiteral("caio"));
    ds.First();
    ds.Delete();
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_EQ(Parents(), (QStringList{QStringLiteral("1|1|Ana|10.50|X"), QStringLiteral("1|2|Bruno|0.10|E"),
                                      QStringLiteral("1|3|CAIO||E")}));
    ASSERT_TRUE(ds.Locate(QStringLiteral("COD"), 3));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("CAIO"))
        << "the dataset holds what was written";
    // The value set by the handler was merged as stored data and does not count as a new change.
    EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
}

} // namespace
