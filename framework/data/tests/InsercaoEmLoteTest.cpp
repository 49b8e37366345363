// Rows inserted many per statement: every row written with its own values, a failing statement's row named.
#include "framework/data/InsercaoEmLote.h"
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "tests/support/DbTest.h"

#include <QDate>

namespace
{

using DbInsercaoEmLoteTest = KalvoDbTest;

void exec(const QString &sql)
{
    Nutildb::ExecutarSQLDireto(sql);
}

// The order here is the order of the values in Linha, so a column added or moved in one must be
// added or moved in the other.
const QStringList kColunas = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                              QStringLiteral("DATA")};

// Gives both the row to insert and the row expected back, so it must depend on id alone. Row 7 is
// "linha 7", 7.07, 2024-01-08; row 5 has a null NOME, 5.05, 2024-01-06. The cents are padded to
// two digits, otherwise 5 would give 5.5.
QVariantList Linha(int id)
{
    return {id, id % 5 ? QVariant(QStringLiteral("linha %1").arg(id)) : QVariant(),
            Decimal::Parse(QStringLiteral("%1.%2").arg(id).arg(id % 100, 2, 10, QLatin1Char('0'))).ToVariant(),
            QDate(2024, 1, 1).addDays(id)};
}

// Only ID is required, which lets the tests store a row beforehand with the other columns left
// out.
void CriarTabela()
{
    exec(QStringLiteral("CREATE TABLE T_LOTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), VALOR NUMERIC(18,2), "
                        "DATA DATE)"));
}

// Whole statements, the rows left for the last one and fewer rows than a statement holds: each row as given.
TEST_F(DbInsercaoEmLoteTest, EveryRowIsWrittenWithItsValuesWhateverTheCount)
{
    // Asked from the class, so the counts below stay on the edges of a statement if its size
    // changes.
    const int n = TnInsercaoEmLote::LinhasPorComando();
    for (const int linhas : {0, 1, n - 1, n, 2 * n + 3}) {
        SCOPED_TRACE(linhas);
        CriarTabela();
        Con().StartTransaction();
        TnInsercaoEmLote lote(QStringLiteral("T_LOTE"), kColunas);
        for (int i = 1; i <= linhas; ++i)
            lote.Adicionar(Linha(i));
        // Has to come before the count and the commit: the rows that did not fill a statement are
        // still waiting.
        lote.Gravar();
        EXPECT_EQ(lote.Gravadas(), linhas);
        Con().Commit();

        Nutildb::TnSQLResult r =
            Nutildb::AbrirSQL(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM T_LOTE ORDER BY ID"));
        int id = 0;
        for (r->First(); !r->Eof(); r->Next()) {
            ++id;
            const QVariantList esperada = Linha(id);
            EXPECT_EQ(r->Fields(0)->AsInteger(), id);
            // Checked apart from the text, because a null also reads as an empty string.
            EXPECT_EQ(r->Fields(1)->IsNull(), esperada[1].isNull());
            EXPECT_EQ(r->Fields(1)->AsString(), esperada[1].toString());
            EXPECT_EQ(r->Fields(2)->AsDecimal(), esperada[2].value<Decimal>());
            EXPECT_EQ(r->Fields(3)->AsDate(), esperada[3].toDate());
        }
        // With zero rows the loop body never runs and this is the check that counts.
        EXPECT_EQ(id, linhas);
        exec(QStringLiteral("DROP TABLE T_LOTE"));
    }
}

// A clash inside a full statement and one among the last rows: the handler sees the clashing row itself.
TEST_F(DbInsercaoEmLoteTest, AKeyClashNamesItsOwnRow)
{
    const int n = TnInsercaoEmLote::LinhasPorComando();
    // Of the 2n + 2 rows added, n / 2 falls in the first statement and 2n + 1 is the first of the
    // two left over.
    for (const int existente : {n / 2, 2 * n + 1}) {
        SCOPED_TRACE(existente);
        CriarTabela();
        // Stored before the transaction starts, so it survives the rollback and is the one row
        // counted at the end.
        exec(QStringLiteral("INSERT INTO T_LOTE (ID) VALUES (%1)").arg(existente));
        Con().StartTransaction();
        QVariantList vista;
        bool lancou = false;
        // Adicionar is inside the try as well, since a full statement may go out before Gravar is
        // called.
        try {
            TnInsercaoEmLote lote(QStringLiteral("T_LOTE"), kColunas);
            lote.AoColidir([&](const QVariantList &linha) { vista = linha; });
            for (int i = 1; i <= 2 * n + 2; ++i)
                lote.Adicionar(Linha(i));
            lote.Gravar();
        } catch (const EnKeyClash &) {
            lancou = true;
        }
        // Comes before the count: PostgreSQL refuses further queries in a transaction where a
        // statement failed.
        Con().RollBack();
        EXPECT_TRUE(lancou);
        EXPECT_EQ(vista, Linha(existente));
        EXPECT_EQ(Nutildb::AbrirSQL(QStringLiteral("SELECT count(*) FROM T_LOTE"))->Fields(0)->AsInteger(), 1);
        exec(QStringLiteral("DROP TABLE T_LOTE"));
    }
}

// With a conflict clause a row already there (or given twice) is skipped, and only the rows written are counted.
TEST_F(DbInsercaoEmLoteTest, AConflictClauseSkipsRowsAlreadyThere)
{
    CriarTabela();
    exec(QStringLiteral("INSERT INTO T_LOTE (ID, NOME) VALUES (3, 'antes')"));
    const int n = TnInsercaoEmLote::LinhasPorComando();
    Con().StartTransaction();
    TnInsercaoEmLote lote(QStringLiteral("T_LOTE"), kColunas, QStringLiteral("on conflict (ID) do nothing"));
    for (int i = 1; i <= n + 5; ++i)
        lote.Adicionar(Linha(i));
    lote.Adicionar(Linha(1));
    lote.Gravar();
    Con().Commit();
    // Of the n + 6 rows given, ID 3 and the second ID 1 are skipped, leaving n + 4. With the row
    // stored before, the table holds n + 5.
    EXPECT_EQ(lote.Gravadas(), n + 4);
    EXPECT_EQ(Nutildb::AbrirSQL(QStringLiteral("SELECT count(*) FROM T_LOTE"))->Fields(0)->AsInteger(), n + 5);
    // Linha(3) would have brought "linha 3", so the old text shows the stored row was not
    // overwritten.
    EXPECT_EQ(nValor::AsString(nDMSQLDataSet::PegarValorCampo(QStringLiteral("T_LOTE"), QStringLiteral("NOME"),
                                                              QStringLiteral("ID = ?"), {3})),
              QStringLiteral("antes"));
}

} // namespace
