// Field mappers: binding members to dataset fields by name.
#include "framework/data/FieldMapper.h"

#include "framework/core/Exceptions.h"

TnMapField::TnMapField(TnFieldMapper *owner, const QString &name, TnPresenca presenca)
    : FName(name), FPresenca(presenca)
{
    // The owner keeps a bare pointer to this member, so a member belongs inside the mapper it
    // registers with. Registration follows declaration order.
    owner->FCampos.push_back(this);
}

TnField *TnMapField::operator->() const
{
    if (!FField)
        throw EnException(
            QStringLiteral("O campo \"%1\" do mapeamento não está ligado a um conjunto de dados.").arg(FName));
    return FField;
}

void TnFieldMapper::MapearFields(TnClientDataSet *ds, TnFieldMapper *mapper)
{
    if (!ds || !mapper)
        throw EnException(QStringLiteral("MapearFields: conjunto de dados ou mapeamento inexistente."));
    // Every name is resolved into a local list before any member is touched, so a throw halfway
    // leaves earlier bindings as they were. An optional field that is absent is stored as nullptr.
    std::vector<TnField *> found;
    found.reserve(mapper->FCampos.size());
    for (const TnMapField *c : mapper->FCampos) {
        TnField *f = ds->FindField(c->FName);
        if (!f && !c->EhOpcional())
            throw EnException(
                QStringLiteral("O campo \"%1\" do mapeamento não existe no conjunto de dados.").arg(c->FName));
        found.push_back(f);
    }
    for (size_t i = 0; i < found.size(); ++i)
        mapper->FCampos[i]->FField = found[i];
    mapper->FDataSet = ds;
    // Mapper() compares this number with the dataset's to decide whether to bind again.
    mapper->FVersao = ds->StructureVersion();
}
