// Schema declaration and conversion: idempotent, adds what is missing, runs upgrade steps, refuses newer databases.
#include "framework/data/Conversion.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleContext.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"
#include "tests/support/DbTest.h"

#include <QProcess>
#include <memory>

namespace
{

using DbConversionTest = KalvoDbTest;

// Converts a test database to the declared schema and compares what it holds before and after.
// Tests declare tables and views in the process-wide TnSchema through scope objects that take them
// out again, then run TnConversao or nConverterBanco, which work from what is declared at that
// moment, so declaring comes first. Results are read back through the dialect, and recorded
// versions through versao(): its key is "KALVO" for the whole schema and "T:" plus the table name
// for one table. The last test works on TnSchema alone, without a connection.
QString versao(const QString &key)
{
    return nDMSQLDataSet::PegarValorCampo(QStringLiteral("VERSAO"), QStringLiteral("DADO"), QStringLiteral("CHAVE = ?"),
                                          {key})
        .toString();
}

// A table declared by a module "teste" for the length of one test.
struct Declared {
    explicit Declared(const TnTableDef &def) : name(def.Name())
    {
        TnSchema::Instance().Declare(def, QStringLiteral("teste"));
    }
    // The registry outlives the test, so a table left in it would be created by later conversions
    // in the same process. As a destructor this also runs when an ASSERT returns early or an
    // exception leaves the test.
    ~Declared() { TnSchema::Instance().Remove(name, QStringLiteral("teste")); }
    QString name;
};

TEST_F(DbConversionTest, ConvertingAgainChangesNothing)
{
    const QStringList before = Con().Dialect().DescribeSchema(Con());
    // Without this, two empty descriptions would compare equal further down and the test would
    // prove nothing. It also shows that the fixture hands over a database already converted.
    ASSERT_TRUE(before.contains(QStringLiteral("TABLE VERSAO")));
    TnConversao conv(Con());
    conv.Converter();
    EXPECT_TRUE(conv.Log().isEmpty()) << conv.Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Con().Dialect().DescribeSchema(Con()), before);
    EXPECT_EQ(versao(QStringLiteral("KALVO")), QString::number(KALVO_VERSAO_ESQUEMA));
    EXPECT_EQ(versao(QStringLiteral("T:VERSAO")), QStringLiteral("1"));
    // Other units write their own rows the old way.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into versao values ('V', 0)"));
    // The insert names no columns, so it works only while VERSAO has exactly two, the key first.
    // The number 0 is read back as the text "0".
    EXPECT_EQ(versao(QStringLiteral("V")), QStringLiteral("0"));
}

// Each start of the program is a process of its own: a start on an unchanged database changes no schema.
TEST_F(DbConversionTest, AStartOfTheProgramOnAnUnchangedDatabaseRunsNoDdl)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the program is started on an SQLite file";
    const QString banco = TempPath() + QStringLiteral("/inicio.sqlite");
    // Runs the program to its end, then reads the file through a connection of its own. SQLite
    // raises schema_version with each schema change, so the number also betrays an object dropped
    // and created again alike, which a comparison of schema descriptions would miss.
    const auto iniciar = [&] {
        QProcess p;
        p.start(QStringLiteral(KALVO_BIN_DIR "/Kalvo"),
                {QStringLiteral("--database"), banco, QStringLiteral("--convert")});
        // Waits up to two minutes; the exit code and the file mean something only once the process
        // has ended.
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        TnDMConexao con;
        TnDMConexao::Params params;
        params.kind = TnTipoCon::SQLite;
        params.file = banco;
        con.Open(params);
        TnSQLDataSet q(QStringLiteral("PRAGMA schema_version"), &con);
        std::unique_ptr<TnClientDataSet> r(q.Open());
        r->First();
        const int versao = r->Fields(0)->AsInteger();
        con.Close();
        return versao;
    };
    const int primeira = iniciar();
    // A new SQLite file starts at 0, so this proves the first start created something and the
    // comparison below is not 0 with 0.
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(iniciar(), primeira) << "the second start dropped or created something";
}

TEST_F(DbConversionTest, ViewsAreCreatedMadeAgainWhenChangedOrMissingAndLeftAloneOtherwise)
{
    // Declared before the views that select from it, and so removed after them, since locals are
    // destroyed in reverse order.
    Declared table(TnTableDef(QStringLiteral("T_VIS"))
                       .Integer(QStringLiteral("A"), true)
                       .String(QStringLiteral("B"), 10)
                       .Key({QStringLiteral("A")}));
    // Does for a view what Declared does for a table. The name is fixed, so two objects used in
    // turn declare the same view with different SELECTs.
    struct View {
        explicit View(const QString &select)
        {
            TnSchema::Instance().DeclareView({QStringLiteral("V_VIS"), select}, QStringLiteral("teste"));
        }
        ~View() { TnSchema::Instance().RemoveView(QStringLiteral("V_VIS"), QStringLiteral("teste")); }
    };
    const auto converter = [this] {
        TnConversao conv(Con());
        conv.Converter();
        return conv.Log();
    };
    // The first conversion runs with no view declared: it only has to make T_VIS, so that the row
    // can be inserted.
    converter();
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_VIS (A, B) VALUES (1, 'um')"));
    {
        View v(QStringLiteral("SELECT A, B FROM T_VIS"));
        EXPECT_TRUE(converter().contains(QStringLiteral("Visão V_VIS criada.")));
        EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("V_VIS"), QStringLiteral("B"), QStringLiteral("A = 1"))
                      .toString(),
                  QStringLiteral("um"));
        EXPECT_TRUE(converter().isEmpty()) << "unchanged: left alone";
        // Dropped without the conversion knowing. The declared SELECT is the same as before, so
        // the view comes back only if the conversion looks at what the database really has.
        Nutildb::ExecutarSQLDireto(QStringLiteral("DROP VIEW V_VIS"));
        EXPECT_TRUE(converter().contains(QStringLiteral("Visão V_VIS criada."))) << "a missing view comes back";
    }
    // The first declaration ended with its block, but no conversion ran since, so the database
    // still holds V_VIS with the old SELECT. For the row with A = 1 the new column C gives 1 + 1 =
    // 2, which shows the new text is in use.
    View outra(QStringLiteral("SELECT A, B, A + 1 AS C FROM T_VIS"));
    EXPECT_TRUE(converter().contains(QStringLiteral("Visão V_VIS criada."))) << "a changed SELECT replaces the view";
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(QStringLiteral("V_VIS"), QStringLiteral("C"), QStringLiteral("A = 1")).toInt(),
        2);
    EXPECT_TRUE(Con().Dialect().ViewNames(Con()).contains(QStringLiteral("V_VIS")));
    // The view must not be listed as a table as well. The comparison ignores case, so it would be
    // found however the dialect writes the name.
    EXPECT_FALSE(Con().Dialect().TableNames(Con()).contains(QStringLiteral("V_VIS"), Qt::CaseInsensitive));
}

TEST_F(DbConversionTest, AddsMissingTablesColumnsAndIndexesToAnExistingDatabase)
{
    // An older form of the table, with one row in it, so that adding columns is tried on data and
    // not just on an empty table.
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_CONV (A INTEGER NOT NULL, PRIMARY KEY (A))"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_CONV (A) VALUES (1)"));
    Declared table(TnTableDef(QStringLiteral("T_CONV"))
                       .Integer(QStringLiteral("A"), true)
                       .String(QStringLiteral("B"), 10, true)
                       .Default(QStringLiteral("'x'"))
                       .Numeric(QStringLiteral("C"), 18, 2)
                       .Key({QStringLiteral("A")})
                       .Index(QStringLiteral("IX_T_CONV_B"), {QStringLiteral("B"), QStringLiteral("C")}, true));
    Declared fresh(TnTableDef(QStringLiteral("T_CONV_NOVA"))
                       .Integer(QStringLiteral("X"))
                       .Index(QStringLiteral("IX_T_CONV_NOVA"), {QStringLiteral("X")}));
    TnConversao conv(Con());
    conv.Converter();
    // One log line for each of the five changes due: columns B and C, index IX_T_CONV_B, table
    // T_CONV_NOVA and index IX_T_CONV_NOVA.
    EXPECT_EQ(conv.Log().size(), 5) << conv.Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Con().Dialect().ColumnNames(Con(), QStringLiteral("T_CONV")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(Con().Dialect().IndexExists(Con(), QStringLiteral("IX_T_CONV_B")));
    EXPECT_TRUE(Con().Dialect().TableExists(Con(), QStringLiteral("T_CONV_NOVA")));
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_CONV"), QStringLiteral("B"), QStringLiteral("A = 1"))
                  .toString(),
              QStringLiteral("x"))
        << "the existing row got the default";
    // Taken after the first conversion, so the second one, through nConverterBanco, must find
    // nothing left to add.
    const QStringList after = Con().Dialect().DescribeSchema(Con());
    nConverterBanco(Con(), [] {});
    EXPECT_EQ(Con().Dialect().DescribeSchema(Con()), after);
}

TEST_F(DbConversionTest, RunsUpgradeStepsOnceAndCallsTheHookAfterCommitting)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE TABLE T_UPG (A INTEGER, B INTEGER)"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_UPG (A) VALUES (5)"));
    // The upgrade steps hold this list by reference, so it is declared before the table and
    // outlives its declaration.
    QList<int> ran;
    // The steps are declared as 3, then 2, to show that they run by version number and not in the
    // order written. The table was made by hand, with no version recorded for it, so both are due.
    // Step 3 writes C, which the database lacks, so the missing columns have to be added before
    // the steps run.
    Declared table(TnTableDef(QStringLiteral("T_UPG"))
                       .Integer(QStringLiteral("A"))
                       .Integer(QStringLiteral("B"))
                       .Integer(QStringLiteral("C"))
                       .Version(3)
                       .Upgrade(3,
                                [&](TnDMConexao &con) {
                                    ran << 3;
                                    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE T_UPG SET C = A * 2"), {}, &con);
                                })
                       .Upgrade(2, [&](TnDMConexao &con) {
                           ran << 2;
                           Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE T_UPG SET B = A + 1"), {}, &con);
                       }));
    // Starts false, so the test fails both when the hook runs inside the transaction and when it
    // is not called at all.
    bool hookSawCommit = false;
    nConverterBanco(Con(), [&] { hookSawCommit = !Con().InTransaction(); });
    EXPECT_TRUE(hookSawCommit);
    EXPECT_EQ(ran, (QList<int>{2, 3}));
    EXPECT_EQ(versao(QStringLiteral("T:T_UPG")), QStringLiteral("3"));
    // Two fields in one call come back as a list. From A = 5, step 2 gives B = 5 + 1 = 6 and step
    // 3 gives C = 5 * 2 = 10.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_UPG"), QStringLiteral("B, C"), QString()).toList(),
              (QVariantList{6, 10}));
    nConverterBanco(Con(), [] {});
    // Version 3 is now recorded, so neither step runs again; a repeat would make the list longer
    // than 2.
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(DbConversionTest, RefusesADatabaseNewerThanTheProgramAndChangesNothing)
{
    // Serves as a probe: declared but absent from the database, it would be created by any
    // conversion that got past the version check.
    Declared table(TnTableDef(QStringLiteral("T_NAO_CRIADA")).Integer(QStringLiteral("A")));
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAO SET DADO = '999' WHERE CHAVE = 'KALVO'"));
    try {
        nConverterBanco(Con(), [] { ADD_FAILURE() << "hook after a refused conversion"; });
        FAIL() << "converted a newer database";
    } catch (const EnDatabase &e) {
        // The message has to carry the version found in the database.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("999"))) << e.what();
    }
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_FALSE(Con().Dialect().TableExists(Con(), QStringLiteral("T_NAO_CRIADA")));

    // Puts the schema version back to the program's own, so the next refusal can come only from
    // the table's row.
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAO SET DADO = ? WHERE CHAVE = 'KALVO'"),
                               {QString::number(KALVO_VERSAO_ESQUEMA)});
    // A table recorded newer than its declaration is refused as well.
    Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE VERSAO SET DADO = '7' WHERE CHAVE = 'T:VERSAO'"));
    // VERSAO is now recorded at 7, while its declaration stands at 1, the value the first test
    // reads back.
    EXPECT_THROW(nConverterBanco(Con(), [] {}), EnDatabase);
}

TEST(Schema, OwnersMergeTheirColumnsAndTakeThemAwayAgain)
{
    TnSchema &s = TnSchema::Instance();
    s.Declare(TnTableDef(QStringLiteral("t_merge")).Integer(QStringLiteral("A"), true).Key({QStringLiteral("A")}),
              QStringLiteral("um"));
    // The names differ from the first declaration in case only, so this is the same table and "a"
    // is the same column as "A". The merge has two columns, A and B, and takes version 2 from this
    // owner.
    s.Declare(
        TnTableDef(QStringLiteral("T_MERGE")).Integer(QStringLiteral("a")).String(QStringLiteral("B"), 5).Version(2),
        QStringLiteral("dois"));
    const TnTableDef *t = s.Find(QStringLiteral("T_Merge"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Columns().size(), 2);
    EXPECT_TRUE(t->FindColumn(QStringLiteral("A"))->notNull) << "the first owner's column leads";
    EXPECT_EQ(t->PrimaryKey(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(t->TableVersion(), 2);
    s.RemoveOwner(QStringLiteral("dois"));
    // Looked up again after the owner is removed, so nothing rests on the earlier pointer still
    // being valid.
    t = s.Find(QStringLiteral("T_MERGE"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FindColumn(QStringLiteral("B")), nullptr);
    // The last owner leaves, and the table goes with it.
    s.Remove(QStringLiteral("t_merge"), QStringLiteral("um"));
    EXPECT_EQ(s.Find(QStringLiteral("T_MERGE")), nullptr);

    {
        // The declarer is created second and destroyed first, so its table is removed while the
        // module scope is still in place.
        TnModuleScope scope(QStringLiteral("modulo-x"));
        TnTableDeclarer decl([] { return TnTableDef(QStringLiteral("T_DECL")).Integer(QStringLiteral("A")); });
        EXPECT_NE(s.Find(QStringLiteral("T_DECL")), nullptr);
    }
    EXPECT_EQ(s.Find(QStringLiteral("T_DECL")), nullptr);
    EXPECT_NE(s.Find(QStringLiteral("VERSAO")), nullptr) << "a declarer removes only its own table";
    // Column names are compared without regard to case, so "a" repeats "A" and is refused.
    EXPECT_THROW(TnTableDef(QStringLiteral("X")).Integer(QStringLiteral("A")).Integer(QStringLiteral("a")),
                 EnException);
    // A scale of 20 digits does not fit in a precision of 18.
    EXPECT_THROW(TnTableDef(QStringLiteral("X")).Numeric(QStringLiteral("N"), 18, 20), EnException);
}

} // namespace
