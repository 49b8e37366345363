// Renumbering of persons and offices over the declared schema.
#include "shared/GarvetRenumeracao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// Moves or removes the origin's rows of one column (names come from the schema declaration).
int Carregar(const QString &tabela, const QString &coluna, int origem, int destino, bool destinoCopiado,
             TnDMConexao &con)
{
    // The destination already holds copies of these rows, so moving the origin's would double them
    // or clash with the copies' keys; deleting them leaves a single set.
    if (destinoCopiado)
        return Nutildb::ExecutarSQLDireto(L("delete from %1 where %2 = ?").arg(tabela, coluna), {origem}, &con);
    // The values bind in the order of the question marks: the new code for the set, then the old
    // one for the where.
    return Nutildb::ExecutarSQLDireto(L("update %1 set %2 = ? where %2 = ?").arg(tabela, coluna), {destino, origem},
                                      &con);
}
} // namespace

namespace Garvet
{

// Asks the database itself, because a table can be declared in the schema and still be absent from
// this database.
bool TabelaExiste(const QString &tabela, TnDMConexao &con)
{
    return con.Dialect().TableExists(con, tabela);
}

QStringList CopiarEscritorio(int origem, int destino, TnDMConexao &con, const QStringList &copiadas)
{
    QStringList log;
    // With equal codes, the delete for a table in `copiadas` would remove the very rows that are
    // to stay.
    if (origem == destino)
        return log;
    for (const TnTableDef &t : TnSchema::Instance().Tables()) {
        // Both conditions are needed: the column comes from the declaration, and a statement on a
        // table the database lacks would fail.
        if (!t.FindColumn(L("CODIGOESCRIT")) || !TabelaExiste(t.Name(), con))
            continue;
        const bool copiado = copiadas.contains(t.Name(), Qt::CaseInsensitive);
        const int n = Carregar(t.Name(), L("CODIGOESCRIT"), origem, destino, copiado, con);
        if (n > 0)
            log << L("%1: %2 linha(s) %3").arg(t.Name()).arg(n).arg(copiado ? L("removida(s)") : L("transferida(s)"));
    }
    return log;
}

} // namespace Garvet

TnTrocarCodigoPessoaFinanceiro::TnTrocarCodigoPessoaFinanceiro(int origem, bool escritorio, int destino)
    : FOrigem(origem), FEscritorio(escritorio), FDestino(destino)
{
}

void TnTrocarCodigoPessoaFinanceiro::Clear(int origem, int destino, bool escritorio)
{
    FOrigem = origem;
    FDestino = destino;
    FEscritorio = escritorio;
    FLog.clear();
}

void TnTrocarCodigoPessoaFinanceiro::Executar(TnDMConexao &con)
{
    // Cleared ahead of the checks, so that after a refused run Exportar is empty instead of
    // repeating the previous run's lines.
    FLog.clear();
    if (FOrigem <= 0 || FDestino <= 0)
        throw EnException(L("Informe códigos de pessoa válidos."));
    if (FOrigem == FDestino)
        throw EnException(L("Códigos de origem e destino devem ser diferentes!"));
    // An office skips this check and goes on even if its origin has no PESSOAFINANCEIRO row.
    if (!FEscritorio &&
        !nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {FOrigem}, &con))
        throw EnException(L("Pessoa %1 não cadastrada.").arg(FOrigem));
    // For an office an existing destination is expected, since its person was copied there
    // beforehand; for anyone else it would merge two persons under one code.
    const bool destinoExiste =
        nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {FDestino}, &con);
    if (destinoExiste && !FEscritorio)
        throw EnException(L("Código de destino já existente. Favor escolher outro código!"));

    static const QStringList colunas = {L("CODIGOPESSOAFIN"), L("CODIGOCLIENTE"), L("CODIGOPESSOATITULAR"),
                                        L("CODIGOPESSOACONTA")};
    // A table with several of these columns gets one statement per column, so a row that names the
    // person twice is changed in both places.
    for (const TnTableDef &t : TnSchema::Instance().Tables()) {
        QStringList daTabela;
        for (const QString &c : colunas)
            if (t.FindColumn(c))
                daTabela << c;
        if (daTabela.isEmpty() || !Garvet::TabelaExiste(t.Name(), con))
            continue;
        for (const QString &c : daTabela) {
            // Only the office's person and bank accounts were copied; other
            // references (a holder, a contract's client) always move.
            static const QStringList copiadas = {L("PESSOAFINANCEIRO"), L("PESSOACONTABANC")};
            // For an office going from 5 to 8, PESSOAFINANCEIRO rows with CODIGOPESSOAFIN 5 are
            // deleted, while a CODIGOPESSOATITULAR of 5 becomes 8 in whatever table has it.
            const bool copiado =
                FEscritorio && c == L("CODIGOPESSOAFIN") && copiadas.contains(t.Name(), Qt::CaseInsensitive);
            const int n = Carregar(t.Name(), c, FOrigem, FDestino, copiado, con);
            if (n > 0)
                FLog << L("%1.%2: %3 linha(s)").arg(t.Name(), c).arg(n);
        }
    }
    // Counts completed runs only: an exception above skips it, and Clear does not reset it.
    ++FExecucoes;
}
