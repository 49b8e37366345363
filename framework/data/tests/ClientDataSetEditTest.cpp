// Client dataset editing: typed field checks, states and events, change log, save points, indexes, ranges, mappers.
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FieldMapper.h"

#include <gtest/gtest.h>

namespace
{

// Drives a client dataset through edits and checks its rows, state, events and pending changes
// after each step. A test builds its own set, so nothing is shared between tests: fields are added
// first, CreateDataSet opens the set, and values are then set between Append or Edit and Post.
// Several tests start from Titulos, four rows already merged, and name a row by its two keys, as
// "2B". Refusals are read through fieldOf, which turns an EnField into "FIELD|message" and gives
// empty text when nothing was thrown; another kind of exception passes through and fails the test.
QString fieldOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EnField &e) {
        return e.FieldName() + QLatin1Char('|') + e.Message();
    }
    return QString();
}

// Describes a column in the form Load takes, for sets whose columns arrive together with their
// rows. The other tests add their fields one at a time.
TnFieldDef coluna(const QString &name, TnFieldType type, int size = 0, int precision = 0, int scale = -1)
{
    TnFieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.precision = precision;
    d.scale = scale;
    return d;
}

// The columns of a process's own in-memory set.
struct Titulos {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // three fields below are made by calls on it.
    TnClientDataSet ds;
    TnIntegerField *esc = ds.AddField<TnIntegerField>(QStringLiteral("ESC"));
    TnStringField *nosso = ds.AddField<TnStringField>(QStringLiteral("NOSSONUMERO"), 10);
    // Scale comes before precision, so this is NUMERIC(7,2), with at most five digits before the
    // point.
    TnFMTBCDField *valor = ds.AddField<TnFMTBCDField>(QStringLiteral("VALOR"), 2, 7);
    Titulos()
    {
        ds.CreateDataSet();
        // The rows are out of key order on purpose, so that a sort shows. ESC repeats and "A"
        // appears under both values of it, so only the two columns together name a row.
        ds.AppendRecord(QVariantList{2, QStringLiteral("B"), QStringLiteral("20")});
        ds.AppendRecord(QVariantList{1, QStringLiteral("C"), QStringLiteral("30")});
        ds.AppendRecord(QVariantList{2, QStringLiteral("A"), QStringLiteral("10")});
        ds.AppendRecord(QVariantList{1, QStringLiteral("A"), QStringLiteral("40")});
        // Without this the four rows would count as pending insertions, and CancelUpdates would
        // remove them.
        ds.MergeChangeLog();
    }
    // Walks the set with its own cursor, so the caller loses its place: afterwards the last row is
    // current. Only rows inside the active range and filter are listed, in the order of the index.
    QStringList Order()
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << QStringLiteral("%1%2").arg(esc->AsInteger()).arg(nosso->AsString());
        return out;
    }
};

TEST(ClientDataSetEdit, SettingAValueConvertsAndRefusesWithTheFieldName)
{
    TnClientDataSet ds;
    auto *nome = ds.AddField<TnStringField>(QStringLiteral("NOME"), 5);
    auto *uf = ds.AddField<TnStringField>(QStringLiteral("UF"), 2);
    auto *valor = ds.AddField<TnFMTBCDField>(QStringLiteral("VALOR"), 2, 5); // NUMERIC(5,2)
    auto *qtd = ds.AddField<TnSmallIntField>(QStringLiteral("QTD"));
    auto *dia = ds.AddField<TnIntegerField>(QStringLiteral("DIAVCTO"));
    auto *data = ds.AddField<TnDateField>(QStringLiteral("DATA"));
    // Upper case is applied to the value as it is set, so "sp" is stored as "SP".
    uf->Definicao().CharCase = ecUpperCase;
    dia->SetMinValue(1);
    dia->SetMaxValue(31);
    dia->SetDisplayLabel(QStringLiteral("Dia de vencimento"));
    ds.CreateDataSet();

    // The set is still in browse state here, and even then the error carries the name of the
    // field.
    EXPECT_TRUE(fieldOf([&] { nome->SetAsString(QStringLiteral("x")); }).startsWith(QStringLiteral("NOME|")))
        << "a value needs edit or insert";
    ds.Append();
    struct Case {
        TnField *field;
        QVariant in;
        QString stored; // empty: refused (unless `null`)
        bool null = false;
    };
    // The cases run in order on one open record, so each starts from what the one before left:
    // after "Ana" is stored, "Anabela", seven characters for a size of five, must leave "Ana".
    // Halves round away from zero, 2.345 to 2.35 and -2.345 to -2.35, and the digit count is
    // checked after rounding. Empty text, or blanks for a number, means null and is no error.
    const Case cases[] = {
        {nome, QStringLiteral("Ana"), QStringLiteral("Ana")},
        {nome, QStringLiteral("Anabela"), QString()},
        {nome, QString(), QString(), true},
        {uf, QStringLiteral("sp"), QStringLiteral("SP")},
        {valor, QStringLiteral("2.345"), QStringLiteral("2.35")},
        {valor, QStringLiteral("-2.345"), QStringLiteral("-2.35")},
        {valor, QStringLiteral("999.994"), QStringLiteral("999.99")},
        {valor, QStringLiteral("999.995"), QString()}, // rounds to 1000.00: four integer digits
        {valor, QStringLiteral("1234"), QString()},
        {valor, QStringLiteral("abc"), QString()},
        {valor, QStringLiteral("  "), QString(), true},
        {qtd, 32767, QStringLiteral("32767")},
        {qtd, 32768, QString()},
        {dia, QStringLiteral("31"), QStringLiteral("31")},
        {dia, 0, QString()},
        {dia, QString(), QString(), true},
        {data, QStringLiteral("2024-02-30"), QString()},
        {data, QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->FieldName().toStdString() + " <- " + c.in.toString().toStdString());
        const QString before = c.field->AsString();
        const QString err = fieldOf([&] { c.field->SetValue(c.in); });
        // Null is tested first because such a case also has an empty `stored`, which would
        // otherwise read as a refusal.
        if (c.null) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            EXPECT_TRUE(c.field->IsNull());
        } else if (c.stored.isEmpty()) {
            EXPECT_TRUE(err.startsWith(c.field->FieldName() + QLatin1Char('|'))) << err.toStdString();
            EXPECT_EQ(c.field->AsString(), before) << "a refused value leaves the old one";
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            EXPECT_EQ(c.field->AsString(), c.stored);
        }
    }
    // 40 is above the maximum of 31. The standard message speaks of the field by its display
    // label.
    EXPECT_TRUE(fieldOf([&] { dia->SetValue(40); }).contains(QStringLiteral("Dia de vencimento")));
    dia->SetConstraintErrorMessage(QStringLiteral("Dia inválido."));
    // A message set on the field replaces the whole text, while the exception still carries the
    // field name.
    EXPECT_EQ(fieldOf([&] { dia->SetValue(40); }), QStringLiteral("DIAVCTO|Dia inválido."));
    valor->SetReadOnly(true);
    // 1 would fit the column, so only the read-only mark can refuse it.
    EXPECT_FALSE(fieldOf([&] { valor->SetValue(1); }).isEmpty());
    // None of the refusals closed the insert; the record can still be corrected and posted.
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST(ClientDataSetEdit, RequiredFieldsAreCheckedAtPostAndTheRecordStaysInEdit)
{
    TnClientDataSet ds;
    auto *cod = ds.AddField<TnIntegerField>(QStringLiteral("COD"));
    auto *nome = ds.AddField<TnStringField>(QStringLiteral("NOME"), 10);
    nome->SetRequired(true);
    nome->SetDisplayLabel(QStringLiteral("Nome"));
    ds.CreateDataSet();
    ds.Append();
    cod->SetValue(1);
    // Clearing a required field is accepted while the record is being edited; the requirement is
    // checked only by Post.
    nome->SetValue(QString());
    EXPECT_EQ(fieldOf([&] { ds.Post(); }), QStringLiteral("NOME|O campo \"Nome\" deve ser preenchido."));
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(cod->AsInteger(), 1) << "the buffer is kept";
    EXPECT_EQ(ds.RecordCount(), 0);
    nome->SetValue(QStringLiteral("Ana"));
    ds.Post();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 1);

    // AppendRecord refuses the same way and leaves nothing half inserted.
    EXPECT_THROW(ds.AppendRecord(QVariantList{2}), EnField);
    // The row gave COD alone, so NOME was null and the post inside AppendRecord failed. Unlike a
    // direct Post, which stays in insert, the call takes its half-made record back.
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(ClientDataSetEdit, EventsRunInOrderAndFieldChangesDoNotLoop)
{
    TnClientDataSet ds;
    auto *cod = ds.AddField<TnIntegerField>(QStringLiteral("COD"));
    auto *local = ds.AddField<TnStringField>(QStringLiteral("LOCAL"), 1);
    auto *obs = ds.AddField<TnStringField>(QStringLiteral("OBS"), 20);
    // The inner quotes belong to the expression, as in SQL text; the value stored is the single
    // letter E, which fits the size of 1.
    local->SetDefaultExpression(QStringLiteral("'E'"));
    ds.CreateDataSet();
    QStringList log;
    const auto note = [&](const char *name) {
        // `log` is held by reference, so it must outlive the handlers' use; `name` is a pointer to
        // a string literal and can be copied.
        return [&log, name](TnClientDataSet *) { log << QString::fromLatin1(name); };
    };
    ds.BeforeInsert = note("BeforeInsert");
    ds.OnNewRecord = [&](TnClientDataSet *d) {
        // Reading LOCAL here proves that defaults are filled in before this event: the log shows
        // "NewRecord:E".
        log << QStringLiteral("NewRecord:") + d->FieldByName(QStringLiteral("LOCAL"))->AsString();
        // Setting a value inside the event starts the field events at once, so they are logged
        // before AfterInsert.
        cod->SetValue(7);
    };
    ds.AfterInsert = note("AfterInsert");
    ds.BeforeEdit = note("BeforeEdit");
    ds.BeforePost = note("BeforePost");
    ds.AfterPost = note("AfterPost");
    ds.AfterCancel = note("AfterCancel");
    ds.BeforeDelete = note("BeforeDelete");
    ds.AfterDelete = note("AfterDelete");
    // A field handler that changes its own field and another one.
    cod->OnChange = [&](TnField *f) {
        log << QStringLiteral("COD:") + f->AsString();
        // Sets the field from within its own handler. The handler is not entered again, so 7
        // becomes 70 and stops there, and "COD:7" is logged once.
        f->SetValue(f->AsInteger() * 10);
        // Reads the value just changed, giving "de 70". This nested change is complete, with its
        // own dataset event, before the event for COD is raised, hence "campo OBS" ahead of "campo
        // COD".
        obs->SetValue(QStringLiteral("de %1").arg(f->AsInteger()));
    };
    ds.OnFieldChange = [&](TnField *f) { log << QStringLiteral("campo ") + f->FieldName(); };

    ds.Append();
    EXPECT_EQ(cod->AsInteger(), 70);
    EXPECT_EQ(obs->AsString(), QStringLiteral("de 70"));
    ds.Post();
    ds.Edit();
    ds.Cancel();
    ds.Delete();
    // The edit that was cancelled leaves BeforeEdit and AfterCancel with no post events between
    // them, and COD is reported to the dataset once although it was set twice.
    EXPECT_EQ(log, (QStringList{QStringLiteral("BeforeInsert"), QStringLiteral("NewRecord:E"), QStringLiteral("COD:7"),
                                QStringLiteral("campo OBS"), QStringLiteral("campo COD"), QStringLiteral("AfterInsert"),
                                QStringLiteral("BeforePost"), QStringLiteral("AfterPost"), QStringLiteral("BeforeEdit"),
                                QStringLiteral("AfterCancel"), QStringLiteral("BeforeDelete"),
                                QStringLiteral("AfterDelete")}));

    // A handler that refuses stops the operation and leaves the state.
    ds.BeforePost = [](TnClientDataSet *) { throw EnField(QStringLiteral("OBS"), QStringLiteral("não")); };
    ds.Append();
    EXPECT_THROW(ds.Post(), EnField);
    EXPECT_EQ(ds.State(), dsInsert);
    // The refused post left the insert open, so it is cancelled before the next Append. The row
    // posted earlier was deleted, so the set is empty again.
    ds.Cancel();
    EXPECT_TRUE(ds.IsEmpty());
    ds.OnNewRecord = [](TnClientDataSet *) { throw EnException(QStringLiteral("sem contexto")); };
    EXPECT_THROW(ds.Append(), EnException);
    EXPECT_EQ(ds.State(), dsBrowse) << "a failed new record is not left half made";
}

TEST(ClientDataSetEdit, ChangeLogKeepsOldValuesUntilMergedAndCancelUpdatesRestoresAll)
{
    Titulos t;
    TnClientDataSet &ds = t.ds;
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.First(); // 2B 20
    ds.Edit();
    t.valor->SetValue(25);
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), usModified);
    // The old value is the one from the last merge, shown at the scale of the column: 20.00.
    EXPECT_EQ(t.valor->OldValue().value<Decimal>().ToString(), QStringLiteral("20.00"));
    ds.Edit();
    t.valor->SetValue(20); // back to what was read: no change left
    ds.Post();
    // The row is compared with its old values and not merely marked as touched, so setting 20
    // again takes it out of the log.
    EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
    EXPECT_EQ(ds.ChangeCount(), 0);

    ds.Next(); // 1C
    ds.Delete();
    ds.AppendRecord(QVariantList{3, QStringLiteral("Z"), 1});
    EXPECT_EQ(ds.UpdateStatus(), usInserted);
    // An inserted row has no earlier version, so its old value is a null QVariant.
    EXPECT_TRUE(t.valor->OldValue().isNull());
    ds.First();
    ds.Edit();
    t.nosso->SetValue(QStringLiteral("BB"));
    ds.Post();
    // One deletion (1C), one insertion (3Z) and one modification (2B). The row count is back at
    // four because one row went and one came.
    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_EQ(ds.RecordCount(), 4);

    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    // The deleted row returns to its former place between 2B and 2A, not to the end.
    EXPECT_EQ(t.Order(),
              (QStringList{QStringLiteral("2B"), QStringLiteral("1C"), QStringLiteral("2A"), QStringLiteral("1A")}));

    ds.First();
    ds.Delete();
    // After the merge the deletion is final, and the CancelUpdates below finds nothing to undo.
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.CancelUpdates();
    EXPECT_EQ(ds.RecordCount(), 3) << "merged changes stay";
}

TEST(ClientDataSetEdit, ManyEditsThenAMergeKeepEveryRowsValues)
{
    Titulos t;
    TnClientDataSet &ds = t.ds;
    // Each of the 300 rounds adds 1 to all four rows, 1200 posts in all, taking 20, 30, 10 and 40
    // to 320, 330, 310 and 340. No index is set, so a post does not move the row and the walk
    // meets each one once.
    for (int round = 1; round <= 300; ++round)
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            t.valor->SetAsDecimal(t.valor->AsDecimal() + 1);
            ds.Post();
        }
    ds.Last();
    // Removes 1A, the row that stood at 340; the merge then makes both this and the new values the
    // base for later changes.
    ds.Delete();
    ds.MergeChangeLog();
    ds.First();
    ds.Edit();
    t.valor->SetValue(0);
    ds.Post();
    // The 0 just posted is undone back to the merged 320, not to the 20 the row began with.
    ds.CancelUpdates();
    QStringList valores;
    for (ds.First(); !ds.Eof(); ds.Next())
        valores << t.valor->AsString();
    EXPECT_EQ(valores, (QStringList{QStringLiteral("320.00"), QStringLiteral("330.00"), QStringLiteral("310.00")}));

    // A working set that logs nothing writes in place and has nothing pending.
    ds.SetLogChanges(false);
    ds.First();
    ds.Edit();
    t.valor->SetValue(1);
    ds.Post();
    ds.Next();
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.CancelUpdates();
    // Of three rows one was deleted, and cancelling could not bring it back; the 1 written in the
    // first row stays for the same reason.
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(t.valor->AsString(), QStringLiteral("1.00"));
}

TEST(ClientDataSetEdit, SavePointUndoesOnlyWhatCameAfterIt)
{
    Titulos t;
    TnClientDataSet &ds = t.ds;
    ds.First();
    ds.Edit();
    t.valor->SetValue(21); // before the point: stays
    ds.Post();
    // The mark is a position in the change log, so the change to 21 lies before it and is kept on
    // return.
    const int point = ds.SavePoint();

    ds.Edit();
    t.valor->SetValue(22);
    ds.Post();
    ds.Next();
    ds.Delete(); // 1C
    ds.AppendRecord(QVariantList{9, QStringLiteral("N"), 5});
    // The columns may be named in an order of the caller's choosing, with the values in that same
    // order. ESC is needed because "A" alone would match 1A as well.
    ds.Locate(QStringLiteral("NOSSONUMERO;ESC"), {QStringLiteral("A"), 2});
    ds.Edit();
    t.nosso->SetValue(QStringLiteral("AA"));
    ds.Post();
    // This row was edited and then deleted after the mark, so going back must undo both, the later
    // one first.
    ds.Delete();
    // Four rows, less 1C, plus 9N, less the edited 2A.
    ASSERT_EQ(ds.RecordCount(), 3);

    ds.SetSavePoint(point);
    EXPECT_EQ(t.Order(),
              (QStringList{QStringLiteral("2B"), QStringLiteral("1C"), QStringLiteral("2A"), QStringLiteral("1A")}));
    ds.First();
    EXPECT_EQ(t.valor->AsString(), QStringLiteral("21.00"));
    // Only the change from 20 to 21 is still pending.
    EXPECT_EQ(ds.ChangeCount(), 1);
    // Going back also cut the log, which now ends at `point`, so a later position no longer
    // exists.
    EXPECT_THROW(ds.SetSavePoint(point + 1), EnException) << "a point beyond the log";
    // Zero is the start of the log: everything since the last merge is undone, including the
    // change made before the mark.
    ds.SetSavePoint(0);
    EXPECT_EQ(t.valor->AsString(), QStringLiteral("20.00"));
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST(ClientDataSetEdit, IndexFindKeyAndRangeOnAProcessSet)
{
    Titulos t;
    TnClientDataSet &ds = t.ds;
    ds.SetIndexFieldNames(QStringLiteral("ESC;NOSSONUMERO"));
    EXPECT_EQ(t.Order(),
              (QStringList{QStringLiteral("1A"), QStringLiteral("1C"), QStringLiteral("2A"), QStringLiteral("2B")}));

    ASSERT_TRUE(ds.FindKey({2, QStringLiteral("B")}));
    EXPECT_EQ(t.valor->AsString(), QStringLiteral("20.00"));
    ASSERT_TRUE(ds.FindKey({QStringLiteral("2")})) << "a prefix of the index, value converted";
    // Both 2A and 2B match the prefix; the search stops on the first in index order.
    EXPECT_EQ(t.nosso->AsString(), QStringLiteral("A"));
    EXPECT_FALSE(ds.FindKey({1, QStringLiteral("B")}));
    // A value that cannot be converted to the key's type counts as not found and does not throw.
    EXPECT_FALSE(ds.FindKey({QStringLiteral("x")}));
    // Still on 2A, third in the order 1A, 1C, 2A, 2B, after two failed searches.
    EXPECT_EQ(ds.RecNo(), 3) << "not found leaves the cursor";
    ds.FindNearest({1, QStringLiteral("B")});
    // With no 1B present, the nearest row is the next one in index order, 1C.
    EXPECT_EQ(t.nosso->AsString(), QStringLiteral("C"));

    // Rows posted go to their place in the index; a changed key moves the row.
    ds.AppendRecord(QVariantList{1, QStringLiteral("B"), 1});
    // The new 1B comes between 1A and 1C, and the cursor is on it.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Edit();
    t.esc->SetValue(3);
    ds.Post();
    // The row is now 3B, the last of five, and the cursor moved with it.
    EXPECT_EQ(ds.RecNo(), 5);

    ds.SetRange({2}, {2});
    EXPECT_EQ(t.Order(), (QStringList{QStringLiteral("2A"), QStringLiteral("2B")}));
    ds.AppendRecord(QVariantList{1, QStringLiteral("D"), 1}); // outside the range: kept, not shown
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.First();
    ds.Edit();
    t.esc->SetValue(4); // leaves the range
    ds.Post();
    // Row 2A became 4A, so 2B alone is left between the bounds.
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.CancelRange();
    // The four first rows, the one that became 3B, and 1D, which was added while the range hid it.
    EXPECT_EQ(ds.RecordCount(), 6);
    // The bounds may differ in length. The start names a full key and leaves out 1A; the end is a
    // prefix that takes in every row with ESC 3 and leaves out 4A.
    ds.SetRange({1, QStringLiteral("B")}, {3});
    EXPECT_EQ(t.Order(),
              (QStringList{QStringLiteral("1C"), QStringLiteral("1D"), QStringLiteral("2B"), QStringLiteral("3B")}));

    // Without an index: the order rows were added, Insert before the current row.
    ds.SetIndexFieldNames(QString());
    // Removing the index also ends the range, so all six rows show again.
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_THROW(ds.FindKey({1}), EnException);
    ds.First();
    ds.Next();
    ds.InsertRecord(QVariantList{5, QStringLiteral("I"), 1});
    // The cursor stood on 1C, the second row added, so the new row goes between 2B and 1C.
    EXPECT_EQ(t.Order().mid(0, 3), (QStringList{QStringLiteral("2B"), QStringLiteral("5I"), QStringLiteral("1C")}));
}

TEST(ClientDataSetEdit, LocateFilterAndBookmarks)
{
    Titulos t;
    TnClientDataSet &ds = t.ds;
    ds.First();
    ds.Edit();
    t.nosso->SetValue(QStringLiteral("Banco"));
    ds.Post();
    // Both options are needed for "ban" to match "Banco": one for the capital letter, one for the
    // missing end. The two searches below drop one each and fail.
    EXPECT_TRUE(ds.Locate(QStringLiteral("NOSSONUMERO"), {QStringLiteral("ban")}, loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_FALSE(ds.Locate(QStringLiteral("NOSSONUMERO"), {QStringLiteral("ban")}, loPartialKey));
    EXPECT_FALSE(ds.Locate(QStringLiteral("NOSSONUMERO"), {QStringLiteral("ban")}, loCaseInsensitive));

    ds.Last();
    // Called without a number, this remembers the place of the cursor and not a point in the
    // change log; RestoreSavePoint goes back to that row.
    ds.SetSavePoint();
    ds.First();
    ds.RestoreSavePoint();
    EXPECT_EQ(t.nosso->AsString(), QStringLiteral("A"));
    EXPECT_EQ(t.esc->AsInteger(), 1);

    ds.SetFilter([](TnClientDataSet *d) { return d->FieldByName(QStringLiteral("VALOR"))->AsDecimal() >= 30; });
    // The values are 20, 30, 10 and 40, and the row at exactly 30 passes the test.
    EXPECT_EQ(t.Order(), (QStringList{QStringLiteral("1C"), QStringLiteral("1A")}));
    ds.SetFilter(nullptr);
    EXPECT_EQ(ds.RecordCount(), 4);
}

// A mapper as the processes declare them.
class TnMapperTitulo : public TnFieldMapper
{
  public:
    // Each member registers itself with the mapper through `this`. The names are matched to
    // columns without regard to case, so "Esc" and "valor" find ESC and VALOR.
    TnMapField Esc{this, QStringLiteral("Esc")};
    TnMapField Valor{this, QStringLiteral("valor")};
    // An optional field whose column is absent stays unbound and tests as false, so it must be
    // tested before use.
    TnMapField Extra{this, QStringLiteral("EXTRA"), TnMapField::Opcional};
};

// Asks for a column Titulos does not have and does not mark it optional, so binding must fail
// after ESC could have been found.
class TnMapperFaltando : public TnFieldMapper
{
  public:
    TnMapField Esc{this, QStringLiteral("ESC")};
    TnMapField Falta{this, QStringLiteral("FALTA")};
};

TEST(ClientDataSetEdit, FieldMapperBindsByNameAndFollowsTheDataSet)
{
    Titulos t;
    auto &m = TnFieldMapper::Mapper<TnMapperTitulo>(t.ds);
    EXPECT_EQ(&TnFieldMapper::Mapper<TnMapperTitulo>(t.ds), &m) << "kept with the dataset";
    t.ds.First();
    EXPECT_EQ(m.Esc->AsInteger(), 2);
    // The mapper points at the dataset's own field object, not at a copy.
    EXPECT_EQ(static_cast<TnField *>(m.Valor), t.valor);
    EXPECT_FALSE(m.Extra);

    TnMapperFaltando f;
    try {
        TnFieldMapper::MapearFields(&t.ds, &f);
        FAIL() << "a missing field is refused";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("FALTA"))) << e.what();
    }
    // ESC exists and is declared first, yet it is unbound too: binding is all or nothing.
    EXPECT_FALSE(f.Esc) << "nothing bound after a refusal";

    // Rows read again with other columns replace the field objects: the mapper binds again.
    TnClientDataSet lido;
    const TnFieldDef a = coluna(QStringLiteral("ESC"), TnFieldType::Integer);
    const TnFieldDef v = coluna(QStringLiteral("VALOR"), TnFieldType::Decimal, 0, 18, 2);
    // The values come in one flat list, row after row; two values for two columns make one row.
    lido.Load({a, v}, QVector<QVariant>{1, QVariant::fromValue(Decimal(5))});
    auto &ml = TnFieldMapper::Mapper<TnMapperTitulo>(lido);
    TnField *before = ml.Valor;
    lido.Load({a, v}, QVector<QVariant>{2, QVariant::fromValue(Decimal(6))});
    // The values changed but the columns did not, so field pointers taken before this load remain
    // good.
    EXPECT_EQ(TnFieldMapper::Mapper<TnMapperTitulo>(lido).Valor.Field(), before) << "same columns: same fields";
    const TnFieldDef x = coluna(QStringLiteral("EXTRA"), TnFieldType::String);
    // EXTRA comes first now and shifts the others, so binding by position would read the wrong
    // column.
    lido.Load({x, a, v}, QVector<QVariant>{QStringLiteral("e"), 3, QVariant::fromValue(Decimal::Parse(u"7.00"))});
    EXPECT_EQ(TnFieldMapper::Mapper<TnMapperTitulo>(lido).Valor->AsString(), QStringLiteral("7.00"));
    // `ml` was taken before the reloads and is the same mapper, so it sees the new binding,
    // including the optional field that had no column until now.
    EXPECT_EQ(ml.Extra->AsString(), QStringLiteral("e"));
}

TEST(ClientDataSetEdit, DefinitionValueListAndFieldClasses)
{
    TnClientDataSet ds;
    auto *local = ds.AddField<TnStringField>(QStringLiteral("LOCALPRESTACAOSERVICO"), 1);
    local->Definicao().TipoControle = ntcComboBox;
    local->Definicao().NomesValores = {QStringLiteral("Escritório=E"), QStringLiteral(" Cliente = C "), QString()};
    // Entries are "caption=value", trimmed on both sides, so " Cliente = C " gives Cliente and C.
    // The empty third entry is skipped.
    EXPECT_EQ(local->Definicao().ListaNomesValores(),
              (QList<TnNomeValor>{{QStringLiteral("Escritório"), QStringLiteral("E")},
                                  {QStringLiteral("Cliente"), QStringLiteral("C")}}));
    EXPECT_EQ(local->Definicao().CaptionDoValor(QStringLiteral("C")), QStringLiteral("Cliente"));
    local->Definicao().NomesValores << QStringLiteral("sem igual");
    // An entry without an equals sign makes the whole list fail, even though the others are well
    // formed.
    EXPECT_THROW(local->Definicao().ListaNomesValores(), EnException);

    // Columns read from the database get the typed class of their kind.
    TnClientDataSet lido;
    lido.Load({coluna(QStringLiteral("V"), TnFieldType::Decimal, 0, 18, 2),
               coluna(QStringLiteral("D"), TnFieldType::DateTime),
               coluna(QStringLiteral("C"), TnFieldType::FixedChar, 3)},
              QVector<QVariant>{QVariant::fromValue(Decimal::Parse(u"1.50")), QVariant(), QStringLiteral("ab")});
    EXPECT_NE(dynamic_cast<TnFMTBCDField *>(lido.Fields(0)), nullptr);
    // For a decimal field the size is its scale, 2, although the column was described with size 0.
    EXPECT_EQ(lido.Fields(0)->Size(), 2);
    EXPECT_NE(dynamic_cast<TnSQLTimeStampField *>(lido.Fields(1)), nullptr);
    auto *c = dynamic_cast<TnStringField *>(lido.Fields(2));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->FixedChar());
    lido.Edit();
    // Four characters go into a column of three: the padding blanks of a fixed-length field are
    // dropped and do not count against its size.
    c->SetValue(QStringLiteral("xy  "));
    EXPECT_EQ(c->AsString(), QStringLiteral("xy"));
}

} // namespace
