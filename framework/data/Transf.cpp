/*
 * Copies the rows of a query on one connection into a table on another, one insert per row.
 * Configurar() gives the query and the target, SetColunas() the columns to be written as null, and
 * both connections must be set before Transferir() runs. Transferir() derives the column list from
 * the query's result, narrows it to the declared columns when the schema knows the table, and
 * builds its statements once for all rows. The callbacks, when set, report skipped columns and
 * progress.
 */
#include "framework/data/Transf.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"

#include <QCoreApplication>

namespace
{
// Table and column names are joined into the SQL text and cannot be bound, so only plain ASCII
// names pass: "_A1" does, "1A", "T.C" and "AÇÃO" do not.
bool NomeSimples(const QString &n)
{
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == u'_'))
        return false;
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    return true;
}
} // namespace

void TnTransf::SetColunas(const QStringList &entradas)
{
    FVazias.clear();
    for (const QString &e : entradas) {
        const QString nome = e.section(u'=', 0, 0).trimmed().toUpper();
        // An entry looks like "CLIENTE.OBS=.": table and column, then exactly a point after the
        // first '='. The part before it is stored in upper case, the form Transferir() looks up.
        if (e.section(u'=', 1) != QLatin1String(".") || !nome.contains(u'.'))
            throw EnException(QStringLiteral("Entrada de coluna inválida: %1").arg(e));
        FVazias.insert(nome);
    }
}

void TnTransf::Configurar(const QString &sql, const QString &tabela, const QVariantList &params)
{
    // Checked before anything is stored, so a refused name leaves the previous configuration as it
    // was.
    if (!NomeSimples(tabela))
        throw EnException(QStringLiteral("Nome de tabela inválido: %1").arg(tabela));
    FSql = sql;
    FTabela = tabela.toUpper();
    FParams = params;
}

int TnTransf::Transferir()
{
    if (!FOrigem || !FDestino)
        throw EnException(QStringLiteral("Transferência sem conexão de origem ou de destino."));
    // May be null. Then no column is filtered out and no key is known, so neither option for
    // existing rows has an effect.
    const TnTableDef *def = TnSchema::Instance().Find(FTabela);
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(FSql, FParams, FOrigem);
    QStringList colunas, marcas;
    QList<int> campos;
    for (int i = 0; i < r->FieldCount(); ++i) {
        const QString n = r->Fields(i)->FieldName().toUpper();
        // Drops unnamed expressions and repeated names; the first field of a name wins.
        if (!NomeSimples(n) || colunas.contains(n))
            continue;
        if (def && !def->FindColumn(n)) {
            if (OnMensagem)
                OnMensagem(QStringLiteral("Coluna %1.%2 não existe no destino e não foi copiada.").arg(FTabela, n));
            continue;
        }
        // The three lists grow together: fields A, count(*), B give columns A, B and field
        // positions 0, 2.
        colunas << n;
        marcas << QStringLiteral("?");
        campos << i;
    }
    const QStringList chave = def ? def->PrimaryKey() : QStringList{};
    QString insert =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(FTabela, colunas.join(u','), marcas.join(u','));
    // Replacing takes precedence when both options are set, since the delete has already cleared
    // the row's key.
    if (FIgnorarExistentes && !FSubstituirExistentes && !chave.isEmpty())
        insert += QStringLiteral(" on conflict (%1) do nothing").arg(chave.join(u','));
    QString apagar;
    if (FSubstituirExistentes && !chave.isEmpty()) {
        QStringList cond;
        for (const QString &k : chave)
            cond << k + QStringLiteral(" = ?");
        apagar = QStringLiteral("delete from %1 where %2").arg(FTabela, cond.join(QStringLiteral(" and ")));
    }
    const int total = r->RecordCount();
    int feitos = 0;
    for (r->First(); !r->Eof(); r->Next()) {
        // Lets pending events run, so that a handler can set FAbortado during the loop. The flag
        // is tested before the row is written; this method does not undo earlier rows.
        QCoreApplication::processEvents();
        if (FAbortado)
            throw EnAbort();
        QVariantList valores;
        for (qsizetype k = 0; k < colunas.size(); ++k) {
            TnField *f = r->Fields(campos[k]);
            valores << (FVazias.contains(FTabela + u'.' + colunas[k]) || f->IsNull() ? QVariant() : f->Value());
        }
        if (!apagar.isEmpty()) {
            QVariantList k;
            // Key values come from the row about to be inserted, so the delete looks for the very
            // key the insert writes.
            for (const QString &c : chave)
                k << valores.value(colunas.indexOf(c));
            Nutildb::ExecutarSQLDireto(apagar, k, FDestino);
        }
        Nutildb::ExecutarSQLDireto(insert, valores, FDestino);
        ++feitos;
        if (OnProgresso)
            OnProgresso(feitos, total);
    }
    return feitos;
}
