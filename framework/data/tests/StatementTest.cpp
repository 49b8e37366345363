// Prepared statements and reading back: exact decimals, every column type, parameters, errors.
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"
#include "tests/support/DbTest.h"

#include <random>

namespace
{

using DbStatementTest = KalvoDbTest;

void exec(const QString &sql)
{
    Nutildb::ExecutarSQLDireto(sql);
}

// Builds an optional minus, up to intDigits whole digits and exactly the given number of decimals.
// Drawing no whole digit still gives a "0" before the point, so Decimal::Parse gets a complete
// number.
QString randomDecimalText(std::mt19937_64 &rng, int intDigits, int decimals)
{
    std::uniform_int_distribution<int> len(0, intDigits);
    std::uniform_int_distribution<int> digit(0, 9);
    QString s;
    if (rng() % 2)
        s += QLatin1Char('-');
    const int n = len(rng);
    QString whole;
    for (int i = 0; i < n; ++i)
        whole += QChar(u'0' + digit(rng));
    // Leading zeros go but the last digit stays: "007" becomes "7" and "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    s += whole.isEmpty() ? QStringLiteral("0") : whole;
    s += QLatin1Char('.');
    for (int i = 0; i < decimals; ++i)
        s += QChar(u'0' + digit(rng));
    return s;
}

// Amounts have at most 13 + 2 digits and rates 9 + 6, so no value passes 15 significant digits,
// within what SQLite keeps exactly although the columns are declared with 18.
TEST_F(DbStatementTest, ThousandRandomAmountsAndRatesComeBackExactly)
{
    exec(QStringLiteral(
        "CREATE TABLE T_EXATO (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(18,2), TAXA NUMERIC(18,6))"));
    // The fixed seed repeats the same values on each run with a given standard library, so a
    // failing row can be reproduced.
    std::mt19937_64 rng(20240611);
    QStringList amounts, rates;
    // The limits themselves are part of the set.
    amounts << QStringLiteral("9999999999999.99") << QStringLiteral("-9999999999999.99") << QStringLiteral("0.01");
    rates << QStringLiteral("999999999.999999") << QStringLiteral("-999999999.999999") << QStringLiteral("0.000001");
    // Both lists start with three limits and grow by one in each turn. The loop watches only
    // amounts, so an entry added to one list needs a partner in the other, or the indexes below
    // stop matching.
    while (amounts.size() < 1000) {
        amounts << randomDecimalText(rng, 13, 2);
        rates << randomDecimalText(rng, 9, 6);
    }
    Con().StartTransaction();
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_EXATO (ID, VALOR, TAXA) VALUES (?, ?, ?)"));
    // The list index is stored as ID, which lets the read loop find the expected texts from the
    // row itself.
    for (int i = 0; i < amounts.size(); ++i)
        ins.ExecSQL({i, Decimal::Parse(amounts[i]).ToVariant(), Decimal::Parse(rates[i]).ToVariant()});
    Con().Commit();

    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(QStringLiteral("SELECT ID, VALOR, TAXA FROM T_EXATO ORDER BY ID"));
    // An ASSERT, since the checks below mean little with rows missing; the field names are then
    // looked up in both lower and upper case.
    ASSERT_EQ(r->RecordCount(), 1000);
    EXPECT_EQ(r->FieldByName(QStringLiteral("valor"))->DataType(), TnFieldType::Decimal);
    EXPECT_EQ(r->FieldByName(QStringLiteral("VALOR"))->Scale(), 2);
    int bad = 0;
    for (r->First(); !r->Eof(); r->Next()) {
        const int i = r->Fields(0)->AsInteger();
        // Expected texts are written with the scale of their column, 2 and 6 decimals, so the
        // comparison is of text, trailing zeros included, and not of rounded numbers.
        const QString wantA = Decimal::Parse(amounts[i]).ToString(2), wantR = Decimal::Parse(rates[i]).ToString(6);
        if (r->Fields(1)->AsString() != wantA || r->Fields(2)->AsString() != wantR) {
            // Only the first four bad rows are printed, but each one is counted, so a general
            // failure doesn't flood the log with a thousand messages.
            if (++bad < 5)
                ADD_FAILURE() << "row " << i << ": " << r->Fields(1)->AsString().toStdString() << " / "
                              << r->Fields(2)->AsString().toStdString() << " want " << wantA.toStdString() << " / "
                              << wantR.toStdString();
        }
    }
    EXPECT_EQ(bad, 0);
}

// The expected result depends on the connection: SQLite must refuse the 18 digits, while the other
// database must give them back digit for digit.
TEST_F(DbStatementTest, DecimalBeyondWhatTheDatabaseKeepsIsRefusedNotRounded)
{
    exec(QStringLiteral("CREATE TABLE T_GRANDE (ID INTEGER, VALOR NUMERIC(18,2))"));
    const Decimal big = Decimal::Parse(u"1234567890123456.78"); // 18 significant digits
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_GRANDE (ID, VALOR) VALUES (?, ?)"));
    if (Kind() == TnTipoCon::SQLite) {
        try {
            ins.ExecSQL({1, big.ToVariant()});
            // FAIL returns from the test at once, so the checks after it run only when the insert
            // was refused.
            FAIL() << "stored a value SQLite rounds";
        } catch (const EnDatabase &e) {
            // Here the message must name the refused number, so that whoever reads it can find the
            // value.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("1234567890123456.78"))) << e.what();
        }
        // The refusal must come before anything is written: no row, not even a rounded one.
        EXPECT_EQ(Nutildb::AbrirSQL(QStringLiteral("SELECT * FROM T_GRANDE"))->RecordCount(), 0);
    } else {
        ins.ExecSQL({1, big.ToVariant()});
        EXPECT_EQ(Nutildb::AbrirSQL(QStringLiteral("SELECT VALOR FROM T_GRANDE"))->Fields(0)->AsString(),
                  QStringLiteral("1234567890123456.78"));
    }
}

// One row holds a value in each column and a second holds nulls in all but the key, so types,
// values and nulls are all checked on the way back.
TEST_F(DbStatementTest, EveryColumnTypeStoresAndReloads)
{
    const TnTableDef def = TnTableDef(QStringLiteral("T_TIPOS"))
                               .Integer(QStringLiteral("I"), true)
                               .SmallInt(QStringLiteral("S"))
                               .BigInt(QStringLiteral("B"))
                               .String(QStringLiteral("V"), 40)
                               .Char(QStringLiteral("C"), 3)
                               .Numeric(QStringLiteral("N"), 18, 2)
                               .Date(QStringLiteral("D"))
                               .Time(QStringLiteral("H"))
                               .DateTime(QStringLiteral("DT"))
                               .Memo(QStringLiteral("M"))
                               .Blob(QStringLiteral("BL"))
                               .Key({QStringLiteral("I")});
    // The dialect writes the CREATE TABLE, so the test also covers the column types it picks for
    // the definition above.
    exec(Con().Dialect().CreateTableDDL(def));
    // The length is given by hand because the first byte is zero and a length found by searching
    // for a terminator would be 0. With "á" as two bytes, 13 also takes in the closing zero of the
    // literal, so the blob has a zero at both ends.
    const QByteArray blob("\x00\x01\xff binário", 13);
    // Line break, accents, curly quotes and a backslash are the characters most easily changed by
    // a wrong encoding or by escaping.
    const QString memo = QStringLiteral("Linha 1\nLinha 2 — São João, «ação» ’aspas’ \\ barra");
    // A leap day, with milliseconds that must survive the trip.
    const QDateTime dt(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_TIPOS (I, S, B, V, C, N, D, H, DT, M, BL) "
                                    "VALUES (:I, :S, :B, :V, :C, :N, :D, :H, :DT, :M, :BL)"));
    // Values follow the order of the names in the statement above. 9007199254740993 is 2^53 + 1,
    // the first whole number a double cannot hold, so a pass through floating point would show as
    // ...992.
    ins.ExecSQL({1, 7, qint64(9007199254740993LL), QStringLiteral("Conceição"), QStringLiteral("AB"),
                 Decimal::Parse(u"-1234.50").ToVariant(), QDate(1999, 12, 31), QTime(8, 5, 3), dt, memo, blob});
    ins.ExecSQL({2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant()});

    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(QStringLiteral("SELECT * FROM T_TIPOS ORDER BY I"));
    ASSERT_EQ(r->RecordCount(), 2);
    // Expected results for the first row. The CHAR(3) column must give "AB" without its padding
    // blank.
    struct Want {
        const char *field;
        TnFieldType type;
        QVariant value;
    } want[] = {
        {"I", TnFieldType::Integer, 1},
        {"S", TnFieldType::SmallInt, 7},
        {"B", TnFieldType::LargeInt, qint64(9007199254740993LL)},
        {"V", TnFieldType::String, QStringLiteral("Conceição")},
        {"C", TnFieldType::FixedChar, QStringLiteral("AB")},
        {"N", TnFieldType::Decimal, QVariant::fromValue(Decimal::Parse(u"-1234.50"))},
        {"D", TnFieldType::Date, QDate(1999, 12, 31)},
        {"H", TnFieldType::Time, QTime(8, 5, 3)},
        {"DT", TnFieldType::DateTime, dt},
        {"M", TnFieldType::Memo, memo},
        {"BL", TnFieldType::Blob, blob},
    };
    // Type, value and meta type are checked apart: a value that compares equal but sits in another
    // C++ type still fails on the last one.
    for (const Want &w : want) {
        const TnField *f = r->FieldByName(QString::fromLatin1(w.field));
        EXPECT_EQ(f->DataType(), w.type) << w.field;
        EXPECT_TRUE(nValor::Iguais(f->Value(), w.value)) << w.field << ": " << f->AsString().toStdString();
        EXPECT_EQ(f->Value().metaType(), w.value.metaType()) << w.field;
    }
    // The text keeps the two decimals of the column: "-1234.50", not "-1234.5".
    EXPECT_EQ(r->FieldByName(QStringLiteral("N"))->AsString(), QStringLiteral("-1234.50"));
    EXPECT_EQ(r->FieldByName(QStringLiteral("V"))->Size(), 40);
    // The dataset opens on its first row, so one Next reaches the row of nulls.
    r->Next();
    // Starts at 1 because column 0 is the key I, which holds 2.
    for (int i = 1; i < r->FieldCount(); ++i)
        EXPECT_TRUE(r->Fields(i)->IsNull()) << r->Fields(i)->FieldName().toStdString();
}

// The inserted rows 1 to 5 feed the later steps: the update changes rows 4 and 5, and the cursor
// reads from row 3 on, so a change to the loop changes the expected lists too.
TEST_F(DbStatementTest, PreparedOnceRunsWithNewValuesAndCountsRows)
{
    exec(QStringLiteral("CREATE TABLE T_P (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_P (ID, NOME) VALUES (?, ?)"));
    ins.Prepare();
    for (int i = 1; i <= 5; ++i) {
        // Positions count from 0, and both values are set again before each run.
        ins.SetParam(0, i);
        ins.SetParam(1, QStringLiteral("n%1").arg(i));
        EXPECT_EQ(ins.ExecSQL(), 1);
    }
    EXPECT_TRUE(ins.Prepared());
    // :ID and :id are one parameter used twice, so ParamNames lists two names for three
    // placeholders and a single value fills both.
    TnSQLDataSet upd(QStringLiteral("UPDATE T_P SET NOME = :NOME WHERE ID >= :ID OR ID = :id"));
    EXPECT_EQ(upd.ParamNames(), (QStringList{QStringLiteral("NOME"), QStringLiteral("ID")}));
    upd.ParamByName(QStringLiteral("nome"), QStringLiteral("x"));
    // A name is found in any case, with or without its colon. With 4, the condition matches rows 4
    // and 5, hence the count of 2 below.
    upd.ParamByName(QStringLiteral(":ID"), 4);
    EXPECT_EQ(upd.ExecSQL(), 2);
    // A name that isn't in the statement throws instead of being ignored.
    EXPECT_THROW(upd.ParamByName(QStringLiteral("OUTRO"), 1), EnDatabase);
    EXPECT_THROW(ins.ExecSQL({1}), EnDatabase); // wrong number of values

    // A forward cursor reads row by row with the same typing as a dataset.
    TnSQLDataSet sel(QStringLiteral("SELECT ID, NOME FROM T_P WHERE ID > ? ORDER BY ID"));
    sel.SetParams({2});
    sel.OpenCursor();
    QStringList seen;
    // OpenCursor leaves the cursor before the first row, so Next has to run before any Value call.
    // Row 3 keeps its name and rows 4 and 5 carry the "x" of the update.
    while (sel.Next())
        seen << QString::number(sel.Value(0).toInt()) + sel.Value(1).toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("3n3"), QStringLiteral("4x"), QStringLiteral("5x")}));
    // The same statement runs again with a new value, this time as a dataset; only row 5 is above
    // 4.
    sel.SetParams({4});
    // The caller owns the dataset that Open returns, so a smart pointer takes it.
    std::unique_ptr<TnClientDataSet> ds(sel.Open());
    EXPECT_EQ(ds->RecordCount(), 1);
}

// Names such as "senha-secreta-2" stand for private data, which must not leak into an error text
// that may be shown or logged.
TEST_F(DbStatementTest, ErrorsAreTranslatedWithoutTheValues)
{
    exec(QStringLiteral("CREATE TABLE T_E (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL)"));
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_E (ID, NOME) VALUES (?, ?)"));
    ins.ExecSQL({1, QStringLiteral("senha-secreta-1")});
    try {
        // Repeats key 1, which must surface as EnKeyClash so that callers can tell a duplicate
        // from other database errors.
        ins.ExecSQL({1, QStringLiteral("senha-secreta-2")});
        FAIL() << "duplicate key accepted";
    } catch (const EnKeyClash &e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("senha-secreta"))) << e.what();
    }
    // Handlers are tried in order, so EnKeyClash comes first: a null in a NOT NULL column must
    // arrive as EnDatabase without being a key clash.
    try {
        ins.ExecSQL({2, QVariant()});
        FAIL() << "null accepted in a NOT NULL column";
    } catch (const EnKeyClash &) {
        FAIL() << "a NOT NULL failure is not a key clash";
    } catch (const EnDatabase &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE")), EnDatabase);
    // One statement per run: a second one smuggled after ';' never runs.
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM T_E WHERE ID = ?; DROP TABLE T_E"), {1}),
                 EnDatabase);
    // The row with ID 1 is still there, so the DELETE before the ";" didn't run either: the whole
    // text is refused, not just its second half.
    EXPECT_EQ(Nutildb::AbrirSQL(QStringLiteral("SELECT * FROM T_E"))->RecordCount(), 1);
    // Text the drivers would cut or refuse never reaches them.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_THROW(ins.ExecSQL({3, withNul}), EnDatabase);
    // Half of a surrogate pair is no character and has no valid UTF-8 form.
    const QString lone(1, QChar(char16_t(0xD800)));
    EXPECT_THROW(ins.ExecSQL({3, lone}), EnDatabase);
}

// One prepared statement run with texts of every UTF-8 length in turn (long, short, long again: the storage of a
// parameter is kept from one run to the next): each is stored as the very bytes of its UTF-8, and broken UTF-16 is
// refused wherever it stands.
TEST_F(DbStatementTest, TextsOfEveryUtf8LengthAreStoredByteForByte)
{
    exec(QStringLiteral("CREATE TABLE T_UTF (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(200))"));
    // The texts cover the edges of each UTF-8 length: U+007F takes one byte, U+0080 and U+07FF
    // two, U+0800 and U+FFFF three, U+10000 and U+10FFFF four. Qt counts a null and an empty
    // QString as equal, so the text check on the third entry doesn't tell the two apart.
    const QString textos[] = {
        QStringLiteral("Observação do lançamento — «São João» ’aspas’ €"),
        QStringLiteral("a"),
        QString(),
        QString::fromUcs4(U"\U0001F600 riso \U00010000\U0010FFFF fim"),
        QStringLiteral("\u007F\u0080\u07FF\u0800\uFFFF\uE000"),
        QStringLiteral("ç"),
        QStringLiteral("Um texto bem mais longo que os anteriores, para que o espaço guardado cresça: ") +
            QString::fromUcs4(U"\U0001F4B0\U0001F4B0 ação"),
    };
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_UTF (ID, V) VALUES (?, ?)"));
    // The database itself turns the stored text into hex, so an encoding error made on writing
    // can't be hidden by the same error on reading. SQLite's hex gives capitals and PostgreSQL's
    // encode small letters, hence upper here and toUpper on the expected side.
    TnSQLDataSet ler(
        Kind() == TnTipoCon::SQLite
            ? QStringLiteral("SELECT V, hex(V) FROM T_UTF WHERE ID = ?")
            : QStringLiteral("SELECT V, upper(encode(convert_to(V, 'UTF8'), 'hex')) FROM T_UTF WHERE ID = ?"));
    // Each try takes a new key, refused ones too: texts use 1 to 7, broken ones 8 to 10 and the
    // last insert 11. A refusal can therefore never be a key clash in disguise.
    int id = 0;
    for (const QString &t : textos) {
        ins.ExecSQL({++id, t});
        std::unique_ptr<TnClientDataSet> r(ler.Open({id}));
        ASSERT_EQ(r->RecordCount(), 1);
        EXPECT_EQ(r->Fields(0)->AsString(), t) << id;
        EXPECT_EQ(r->Fields(1)->AsString().toLatin1(), t.toUtf8().toHex().toUpper()) << id;
    }
    const QString quebrados[] = {
        QString(1, QChar(char16_t(0xDC00))) + QStringLiteral("a"),               // a low surrogate first
        QStringLiteral("a") + QChar(char16_t(0xDC00)) + QChar(char16_t(0xD800)), // a pair the wrong way round
        QStringLiteral("fim ") + QChar(char16_t(0xD83D)),                        // cut after its high half
    };
    for (const QString &t : quebrados)
        EXPECT_THROW(ins.ExecSQL({++id, t}), EnDatabase) << id;
    // The same prepared statement must still work after three refusals.
    ins.ExecSQL({++id, QStringLiteral("depois")});
    // Seven texts plus this last one make 8 rows, so the refused texts left none behind.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("T_UTF"), QString(), QString()),
              int(std::size(textos)) + 1);
}

// Only the "?" after ID is a placeholder, so one value is enough. Those in the literal and in the
// comment don't count, and the unpaired quote in the comment must not open a literal that would
// swallow the rest of the statement.
TEST_F(DbStatementTest, FirstRowMacroAndQuestionMarksInLiteralsWork)
{
    exec(QStringLiteral("CREATE TABLE T_M (ID INTEGER, NOME VARCHAR(20))"));
    TnSQLDataSet ins(QStringLiteral("INSERT INTO T_M (ID, NOME) VALUES (?, ?)"));
    for (int i = 1; i <= 3; ++i)
        ins.ExecSQL({i, QStringLiteral("n%1").arg(i)});
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral(
            "SELECT 'quem? :nada' AS TXT, (SELECT {LIMIT(1, 1)} m.NOME FROM T_M m ORDER BY m.ID DESC) AS SEGUNDO "
            "-- comentário com ? e 'aspas\n"
            "FROM T_M WHERE ID = ?"),
        {1});
    ASSERT_EQ(r->RecordCount(), 1);
    EXPECT_EQ(r->FieldByName(QStringLiteral("TXT"))->AsString(), QStringLiteral("quem? :nada"));
    // LIMIT(1, 1) skips one row and takes one: in descending order the IDs are 3, 2, 1, so the
    // result is n2.
    EXPECT_EQ(r->FieldByName(QStringLiteral("SEGUNDO"))->AsString(), QStringLiteral("n2"));
}

} // namespace
