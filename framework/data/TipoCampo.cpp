// From a declared column to a dataset field.
#include "framework/data/TipoCampo.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"

// The switch has no default, so a compiler that checks enum switches can point out a column type
// added without a mapping. Unknown is returned only for a value outside the enumeration.
TnFieldType nTipoCampo(TnColType type)
{
    switch (type) {
    case TnColType::Integer:
        return TnFieldType::Integer;
    case TnColType::SmallInt:
        return TnFieldType::SmallInt;
    case TnColType::BigInt:
        return TnFieldType::LargeInt;
    case TnColType::String:
        return TnFieldType::String;
    case TnColType::Char:
        return TnFieldType::FixedChar;
    case TnColType::Numeric:
        return TnFieldType::Decimal;
    case TnColType::Date:
        return TnFieldType::Date;
    case TnColType::Time:
        return TnFieldType::Time;
    case TnColType::DateTime:
        return TnFieldType::DateTime;
    case TnColType::Memo:
        return TnFieldType::Memo;
    case TnColType::Blob:
        return TnFieldType::Blob;
    }
    return TnFieldType::Unknown;
}

TnFieldDef nDefinicaoCampo(const TnColumnDef &col)
{
    TnFieldDef def;
    def.name = col.name;
    def.type = nTipoCampo(col.type);
    switch (col.type) {
    case TnColType::String:
    case TnColType::Char:
        def.size = col.size;
        break;
    case TnColType::Numeric:
        def.precision = col.precision;
        def.scale = col.scale;
        // For NUMERIC the size repeats the scale: NUMERIC(15, 2) gives precision 15, scale 2 and
        // size 2.
        def.size = col.scale;
        break;
    default:
        break;
    }
    return def;
}

void nEstruturaDaTabela(TnClientDataSet &ds, const QString &tabela, const QStringList &colunas)
{
    const TnTableDef *t = TnSchema::Instance().Find(tabela);
    if (!t)
        throw EnException(QStringLiteral("A tabela %1 não está declarada.").arg(tabela));
    // Holds pointers into the schema's own columns, so the schema must not change until the fields
    // have been added.
    QList<const TnColumnDef *> escolhidas;
    if (colunas.isEmpty()) {
        for (const TnColumnDef &c : t->Columns())
            escolhidas.append(&c);
    } else {
        for (const QString &nome : colunas) {
            // The lookup ignores case and outer blanks, and the field takes the declared name, not
            // the spelling given here.
            const TnColumnDef *c = t->FindColumn(nome.trimmed());
            if (!c)
                throw EnException(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(t->Name(), nome.trimmed()));
            escolhidas.append(c);
        }
    }
    // Every column has been resolved by now, so an undeclared name throws before the dataset loses
    // its current fields.
    ds.Close();
    ds.ClearFields();
    for (const TnColumnDef *c : escolhidas)
        ds.AddField(nDefinicaoCampo(*c))->SetRequired(c->notNull);
}
