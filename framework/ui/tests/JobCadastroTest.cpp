// The standard jobs: inserted once, brought back to the standard, what the office chose kept.
#include "framework/ui/JobCadastro.h"

#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

using DbJobCadastroTest = KalvoDbTest;

// Executar runs twice on the same table: the first run has to fill it, the second meets rows
// altered in between, so one test covers both the insert and the update path.
TEST_F(DbJobCadastroTest, InsertsOrUpdatesTheStandardJobsIdempotently)
{
    const int n = TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao().size();
    // An empty list ends the test here, before first() is called on it.
    ASSERT_GT(n, 0);
    const TnJobCadastroPadrao primeiro = TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao().first();
    TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("JOBCADASTRO"), QString(), QString()), n);

    // The office switched a job on and changed its interval; someone renamed it.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update JOBCADASTRO set ATIVO = 1, INTERVALOMINUTOS = 5, NOME = 'x' where CODIGOJOB = ?"),
        {primeiro.codigo});
    // All n rows exist by now, so a run that inserted again would raise the count above n.
    TnInserirOuAtualizarJobCadastroPadrao::Executar(nullptr);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("JOBCADASTRO"), QString(), QString()), n);
    const QVariantList row = nDMSQLDataSet::PegarValorCampo(QStringLiteral("JOBCADASTRO"),
                                                            QStringLiteral("NOME, ATIVO, INTERVALOMINUTOS, PADRAO"),
                                                            QStringLiteral("CODIGOJOB = ?"), {primeiro.codigo})
                                 .toList();
    // Guards the indexing below, where row[0] to row[3] follow the order of the field list: NOME,
    // ATIVO, INTERVALOMINUTOS, PADRAO.
    ASSERT_EQ(row.size(), 4);
    // NOME returns from 'x' to the standard name, while ATIVO stays 1 and INTERVALOMINUTOS stays 5
    // as the update left them.
    EXPECT_EQ(row[0].toString(), primeiro.nome);
    EXPECT_EQ(row[1].toInt(), 1);
    EXPECT_EQ(row[2].toInt(), 5);
    EXPECT_EQ(row[3].toInt(), 1);
}
