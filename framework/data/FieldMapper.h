// Field mappers: plain classes whose members are bound by name to the fields of a client dataset.
#pragma once

#include "framework/data/ClientDataSet.h"

#include <QString>
#include <vector>

class TnFieldMapper;

// A member of a mapper: the dataset field of its name once mapped. Reads like
// a field pointer: m.CodigoEscrit->AsInteger().
class TnMapField
{
  public:
    enum TnPresenca { Obrigatorio, Opcional };
    TnMapField(TnFieldMapper *owner, const QString &name, TnPresenca presenca = Obrigatorio);
    TnMapField(const TnMapField &) = delete;
    TnMapField &operator=(const TnMapField &) = delete;

    const QString &Name() const { return FName; }
    bool EhOpcional() const { return FPresenca == Opcional; }
    TnField *Field() const { return FField; } // nullptr before mapping, or an optional field the dataset lacks
    TnField *operator->() const;              // throws EnException when not bound
    operator TnField *() const { return FField; }
    explicit operator bool() const { return FField != nullptr; }

  private:
    friend class TnFieldMapper;
    QString FName;
    TnPresenca FPresenca;
    TnField *FField = nullptr;
};

// Base of the mappers. A mapper declares one TnMapField per column it reads:
//   class TnMapperEscritorio : public TnFieldMapper {
//     public:
//       TnMapField CodigoEscrit{this, "CodigoEscrit"};
//       TnMapField Nome{this, "Nome"};
//   };
//   auto &m = TnFieldMapper::Mapper<TnMapperEscritorio>(ds); // bound once, kept with the dataset
//   for (ds->First(); !ds->Eof(); ds->Next()) use(m.CodigoEscrit->AsInteger());
class TnFieldMapper
{
  public:
    TnFieldMapper() = default;
    virtual ~TnFieldMapper() = default;
    TnFieldMapper(const TnFieldMapper &) = delete;
    TnFieldMapper &operator=(const TnFieldMapper &) = delete;

    // Binds each member of `mapper` to the field of `ds` of the same name (any
    // letter case). A required member whose field is missing throws
    // EnException naming it, and nothing is bound.
    static void MapearFields(TnClientDataSet *ds, TnFieldMapper *mapper);

    // The mapper of class M kept with `ds`: made and bound on first use, bound
    // again when the dataset's field objects were replaced since.
    template <class M> static M &Mapper(TnClientDataSet &ds);

    TnClientDataSet *DataSet() const { return FDataSet; }

  private:
    friend class TnMapField;
    std::vector<TnMapField *> FCampos;
    TnClientDataSet *FDataSet = nullptr;
    int FVersao = -1;
};

template <class M> M &TnFieldMapper::Mapper(TnClientDataSet &ds)
{
    M *m = ds.Objeto<M>();
    if (!m)
        m = &ds.GuardarObjeto(std::make_unique<M>());
    if (m->FDataSet != &ds || m->FVersao != ds.StructureVersion())
        MapearFields(&ds, m);
    return *m;
}
