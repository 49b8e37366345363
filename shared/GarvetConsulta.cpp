// The module's browse helpers.
#include "shared/GarvetConsulta.h"

#include "framework/data/Schema.h"
#include "framework/data/TipoCampo.h"

namespace Garvet
{

// Gives a browse its starting resource; CamposDaTabela can then type its fields from the declared
// schema, and SelectDe can write the query from the same column list.
TnRecursoDM RecursoConsulta(const QString &caption, const QString &cadCons)
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = caption;
    r.CadCons = cadCons;
    r.PodeAlterarChave = false;
    r.nLogChanges = false;
    return r;
}

TnRecursoDM &CamposDaTabela(TnRecursoDM &r, const QString &tabela, const QStringList &colunas)
{
    const TnTableDef *t = TnSchema::Instance().Find(tabela);
    for (const QString &nome : colunas) {
        TnCampoRecurso &c = r.Campo(nome);
        // A field typed before the call keeps its type and its required flag, so special columns
        // are declared first.
        if (c.Tipo != TnFieldType::Unknown)
            continue;
        const TnColumnDef *col = t ? t->FindColumn(nome) : nullptr;
        // An undeclared table or column ends here, as text of 100, and is not marked required.
        if (!col) {
            c.Tipagem(TnFieldType::String, 100);
            continue;
        }
        const TnFieldType tipo = nTipoCampo(col->type);
        // For decimals the scale goes before the precision.
        if (tipo == TnFieldType::Decimal)
            c.Tipagem(tipo, col->scale, col->precision);
        else
            c.Tipagem(tipo, col->size);
        c.Requerido(col->notNull);
    }
    return r;
}

// Only the start of `ordem` gets the alias, so it is meant for one column.
QString SelectDe(const QString &tabela, const QStringList &colunas, const QString &ordem)
{
    QStringList cols;
    for (const QString &c : colunas)
        cols << QStringLiteral("t_t.") + c;
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + tabela +
           QStringLiteral(" t_t order by t_t.") + ordem;
}

} // namespace Garvet
