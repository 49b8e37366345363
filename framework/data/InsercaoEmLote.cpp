/*
 * Gathers rows in one flat list of values and writes them with two prepared texts, one for a full
 * block and one for a single row. Adicionar runs the block statement whenever the list reaches a
 * full block; if the database refuses it, the same values go through GravarUmaAUma, which finds
 * the failing row. Gravar sends the incomplete remainder down that row-by-row path, so it must be
 * called after the last Adicionar.
 */
#include "framework/data/InsercaoEmLote.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"

namespace
{

// Two columns and two rows give "insert into T (A, B) values (?, ?), (?, ?)", with the suffix once
// at the end.
QString Texto(const QString &tabela, const QStringList &colunas, const QString &sufixo, int linhas)
{
    QString uma = QStringLiteral("(");
    for (qsizetype i = 0; i < colunas.size(); ++i)
        uma += i ? QStringLiteral(", ?") : QStringLiteral("?");
    uma += u')';
    QString sql = QStringLiteral("insert into %1 (%2) values ").arg(tabela, colunas.join(QStringLiteral(", ")));
    for (int i = 0; i < linhas; ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += uma;
    }
    if (!sufixo.isEmpty())
        sql += u' ' + sufixo;
    return sql;
}

} // namespace

TnInsercaoEmLote::TnInsercaoEmLote(const QString &tabela, const QStringList &colunas, const QString &sufixo,
                                   TnDMConexao *con)
    : FCon(con ? *con : nDMConexao()), FColunas(int(colunas.size())),
      FLote(std::make_unique<TnSQLDataSet>(Texto(tabela, colunas, sufixo, LinhasPorComando()), &FCon)),
      FUma(std::make_unique<TnSQLDataSet>(Texto(tabela, colunas, sufixo, 1), &FCon))
{
    // Also guarantees that FColunas is not zero, since Gravar divides by it.
    if (colunas.isEmpty())
        throw EnException(QStringLiteral("Inserção em lote em %1 sem colunas.").arg(tabela));
    FValores.reserve(qsizetype(FColunas) * LinhasPorComando());
}

TnInsercaoEmLote::~TnInsercaoEmLote() = default;

void TnInsercaoEmLote::Adicionar(const QVariantList &linha)
{
    if (linha.size() != FColunas)
        throw EnException(QStringLiteral("Linha de %1 valores para %2 colunas.").arg(linha.size()).arg(FColunas));
    // Appends the row's values one by one, not as a nested list: row k starts at k * FColunas.
    FValores.append(linha);
    if (FValores.size() < qsizetype(FColunas) * LinhasPorComando())
        return;
    // The buffer is emptied before anything runs, so if an error leaves this method the block is
    // not sent again by a later call.
    const QVariantList valores = std::exchange(FValores, {});
    FValores.reserve(valores.size());
    if (FCon.PegarTipoCon() == TnTipoCon::SQLite || !FCon.InTransaction()) {
        // A statement that fails is undone by itself (SQLite, or a statement outside a transaction); the
        // transaction, if any, goes on.
        try {
            // The count grows only when ExecSQL returns, so a refused block adds nothing before
            // its rows are run again.
            FGravadas += FLote->ExecSQL(valores);
            return;
        } catch (const EnDatabase &) {
        }
    } else {
        // Inside a transaction PostgreSQL refuses everything after a failure until a savepoint is rolled back.
        TnSavepoint ponto(FCon);
        try {
            FGravadas += FLote->ExecSQL(valores);
            ponto.Release();
            return;
        } catch (const EnDatabase &) {
            // The rollback makes the transaction usable again; the savepoint is then released
            // before the rows are repeated.
            ponto.RollbackTo();
            ponto.Release();
        }
    }
    GravarUmaAUma(valores, LinhasPorComando());
}

void TnInsercaoEmLote::Gravar()
{
    // With nothing held this yields zero rows and no statement runs.
    const QVariantList valores = std::exchange(FValores, {});
    GravarUmaAUma(valores, valores.size() / FColunas);
}

void TnInsercaoEmLote::GravarUmaAUma(const QVariantList &valores, qsizetype linhas)
{
    for (qsizetype i = 0; i < linhas; ++i) {
        const QVariantList linha = valores.mid(i * FColunas, FColunas);
        try {
            FGravadas += FUma->ExecSQL(linha);
        } catch (const EnKeyClash &) {
            if (FAoColidir)
                FAoColidir(linha);
            // Reached also when the handler returns normally, so a clash always stops the run;
            // rows before it have already been executed and counted.
            throw;
        }
    }
}
