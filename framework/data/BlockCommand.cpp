// An ordered batch of SQL commands.
#include "framework/data/BlockCommand.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"

// Collects SQL texts with their parameters and runs them in order as one transaction, adding up
// the affected rows. The database kind fixed at construction has to match the connection passed to
// Executar.
TBlockCommand::TBlockCommand() : FKind(nDMConexao().PegarTipoCon()) {}

TBlockCommand::TBlockCommand(TnTipoCon kind) : FKind(kind) {}

void TBlockCommand::Add(const QString &sql, const QVariantList &params)
{
    if (sql.trimmed().isEmpty())
        throw EnException(QStringLiteral("Comando SQL vazio no lote."));
    FCommands.append({sql, params});
}

QStringList TBlockCommand::ToCommandList() const
{
    QStringList out;
    for (const TnComando &c : FCommands)
        out.append(c.sql);
    return out;
}

int TBlockCommand::Executar(TnDMConexao *con) const
{
    TnDMConexao &c = con ? *con : nDMConexao();
    if (c.PegarTipoCon() != FKind)
        throw EnDatabase(QStringLiteral("O lote de comandos foi montado para %1 e a conexão é %2.")
                             .arg(Dialect().Name(), c.Dialect().Name()));
    // A command that throws skips Commit, so tr goes out of scope uncommitted. Rows add up:
    // commands touching 2 and 3 rows answer 5.
    TnTransacao tr(c);
    int rows = 0;
    for (const TnComando &cmd : FCommands) {
        TnSQLDataSet q(cmd.sql, &c);
        rows += q.ExecSQL(cmd.params);
    }
    tr.Commit();
    return rows;
}
