// The financial module's histories are the accounting module's: FPRHISTORICO is a view over HISTORICOCTB, and a
// database that kept them in a table of their own keeps every history when converted.
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

namespace
{

// Decodes the literals as UTF-8, so accented texts such as 'Transferência' compare equal to what
// the database returns.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

using DbHistoricosFinanceirosTest = KalvoDbTest;

// Works on the table and on the view alike, because both expose the same two column names. The
// code is bound as a parameter, and a code with no row yields an empty text.
QString descricao(const char *tabela, int codigo)
{
    return nDMSQLDataSet::PegarValorCampo(S(tabela), S("DESCRHISTCTB"), S("CODIGOHISTCTB = ?"), {codigo}).toString();
}

TEST_F(DbHistoricosFinanceirosTest, AHistoryTheClerkRegistersIsTheFinancialModulesToo)
{
    // The name must be listed among the views and be absent from the tables; the table check
    // ignores case because databases differ in the case they report.
    EXPECT_TRUE(Con().Dialect().ViewNames(Con()).contains(S("FPRHISTORICO")));
    EXPECT_FALSE(Con().Dialect().TableNames(Con()).contains(S("FPRHISTORICO"), Qt::CaseInsensitive));
    // The row goes into the accounting table alone, so reading it back under the other name shows
    // that nothing was copied.
    Nutildb::ExecutarSQLDireto(S("INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES (7, 'Tarifa')"));
    EXPECT_EQ(descricao("FPRHISTORICO", 7), S("Tarifa"));
}

// An older database: the histories in a table of their own, some of them also in the accounting module's under the
// same code (the accounting module's text stays), some only there.
TEST_F(DbHistoricosFinanceirosTest, ConvertingAnOldTableKeepsItsHistoriesAndPutsTheViewInItsPlace)
{
    // A table cannot take the name while the view still holds it, so the view is dropped first.
    Nutildb::ExecutarSQLDireto(S("DROP VIEW FPRHISTORICO"));
    Nutildb::ExecutarSQLDireto(S("CREATE TABLE FPRHISTORICO (CODIGOHISTCTB SMALLINT NOT NULL, "
                                 "DESCRHISTCTB VARCHAR(100) NOT NULL, PRIMARY KEY (CODIGOHISTCTB))"));
    // Code 1 is in both tables with different texts, codes 2 and 3 are only here, and code 5 is
    // only in the accounting table.
    Nutildb::ExecutarSQLDireto(S("INSERT INTO FPRHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) VALUES "
                                 "(1, 'Recebimento'), (2, 'Pagamento a fornecedor'), (3, 'Transferência')"));
    Nutildb::ExecutarSQLDireto(S("INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES "
                                 "(1, 'Recebimento de cliente'), (5, 'Receita de honorários')"));
    // Deleting first leaves exactly one version row for the old table, whether or not the database
    // had one already.
    Nutildb::ExecutarSQLDireto(S("DELETE FROM VERSAO WHERE CHAVE = 'T:FPRHISTORICO'"));
    Nutildb::ExecutarSQLDireto(S("INSERT INTO VERSAO (CHAVE, DADO) VALUES ('T:FPRHISTORICO', '1')"));

    TnConversao conv(Con());
    conv.Converter();
    EXPECT_TRUE(conv.Log().contains(S("Tabela FPRHISTORICO substituída pela visão de mesmo nome.")))
        << conv.Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Con().Dialect().ViewNames(Con()).contains(S("FPRHISTORICO")));
    EXPECT_FALSE(Con().Dialect().TableNames(Con()).contains(S("FPRHISTORICO"), Qt::CaseInsensitive));

    // Code 1 shows the accounting text winning over 'Recebimento'; 2 and 3 were moved across; 5
    // was never touched.
    const std::pair<int, const char *> esperados[] = {{1, "Recebimento de cliente"},
                                                      {2, "Pagamento a fornecedor"},
                                                      {3, "Transferência"},
                                                      {5, "Receita de honorários"}};
    for (const auto &[codigo, texto] : esperados) {
        EXPECT_EQ(descricao("HISTORICOCTB", codigo), S(texto)) << codigo;
        EXPECT_EQ(descricao("FPRHISTORICO", codigo), S(texto)) << codigo;
    }
    // Three old rows plus two accounting rows, less the shared code 1, make 4.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("HISTORICOCTB"), S("count(*)"), QString()).toInt(), 4);
    EXPECT_TRUE(nDMSQLDataSet::PegarValorCampo(S("VERSAO"), S("DADO"), S("CHAVE = 'T:FPRHISTORICO'")).isNull())
        << "the old table's version row is gone";

    // The schema is captured after the first conversion, so the second must both log nothing and
    // leave the same description behind.
    const QStringList depois = Con().Dialect().DescribeSchema(Con());
    TnConversao outra(Con());
    outra.Converter();
    EXPECT_TRUE(outra.Log().isEmpty()) << outra.Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Con().Dialect().DescribeSchema(Con()), depois);
}

} // namespace
