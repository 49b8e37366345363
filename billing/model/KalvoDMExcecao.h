// Withholding exceptions: what the ISS, IRRF and INSS families share (tax-group check, resources, and the bases of the
// exception, per-service and contract-link classes).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnDMConexao;

namespace KalvoExcecao
{

// One family: "ISS", "IRRF" or "INSS", and the group of the tax catalogue its collection codes belong to.
struct TnFamilia {
    QString sigla;
    QString grupo;
    // Menu indexes: exception, per-service table, contract link.
    int indexExcecao;
    int indexServico;
    int indexContrato;
};

const TnFamilia &ISS();
const TnFamilia &IRRF();
const TnFamilia &INSS();

// Whether the tax catalogue (IMPOSTO) holds the code and variation in the group
// `grupo` (the group itself or one of its subgroups, "3.01" or "3.01.xx").
// A code the catalogue does not have belongs to no group.
bool ImpostoDoGrupo(const QVariant &codigo, const QVariant &variacao, const QString &grupo, TnDMConexao *con = nullptr);

// The collection-code rule of an exception entity: with the code enabled and
// filled, the code and variation must belong to the family's group.
void ValidarImposto(TnDMClientDataSet &dm, const TnFamilia &familia);

// The key field of the family's exception, "CODIGOEXCECAOISS".
QString CampoCodigo(const TnFamilia &f);

// The exception entity's resource up to its key field (table, caption, menu entry), and the collection code and
// variation fields.
TnRecursoDM RecursoExcecao(const TnFamilia &f);
void CamposImposto(TnRecursoDM &r);
// The whole resource of an exception that holds only its tax, description and rate (IRRF, INSS).
TnRecursoDM RecursoExcecaoRetencao(const TnFamilia &f);
// The browse of an exception from its entity's resource: same columns, read-only grid, its own menu entry.
TnRecursoDM RecursoExcecaoBrowse(const TnFamilia &f, TnRecursoDM entidade);
// Resources of the per-service and contract-link tables (entity, or its browse).
TnRecursoDM RecursoServicoEscrit(const TnFamilia &f, bool browse);
TnRecursoDM RecursoContrato(const TnFamilia &f, bool browse);

// The exception's detail grid of its base treatment per office service.
void CriarDetalheServicos(TnDMClientDataSet &dm, const TnFamilia &f);

// What the classes of one family share; each class derives from the one that fits, naming itself and its family:
// class TKalvoDMExcecaoIRRF : public KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoIRRF, KalvoExcecao::IRRF>.
using FnFamilia = const TnFamilia &(*)();

// The exception entity: keyed by its code, the per-service detail on the form, the collection-code rule on post.
template <class T, FnFamilia F> class TnDMExcecao : public TnDM<T>
{
  public:
    QString ChavePrimaria() const override { return CampoCodigo(F()); }
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        CriarDetalheServicos(*this, F());
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        ValidarImposto(*this, F());
    }
};

// The exception's browse, from the entity `TEntidade`'s resource.
template <class T, class TEntidade, FnFamilia F> class TnDCExcecao : public TnDM<T>
{
  public:
    static TnRecursoDM Recurso() { return RecursoExcecaoBrowse(F(), TEntidade::Recurso()); }
    QString ChavePrimaria() const override { return CampoCodigo(F()); }
};

// The base treatment per office service (entity, or its browse with `Browse`).
template <class T, FnFamilia F, bool Browse> class TnDMExcecaoServicoEscrit : public TnDM<T>
{
  public:
    static TnRecursoDM Recurso() { return RecursoServicoEscrit(F(), Browse); }
    QString ChavePrimaria() const override { return CampoCodigo(F()) + QStringLiteral(";CODIGOSERVICOESCRIT"); }
};

// The link of a client's contract to an exception (entity, or its browse with `Browse`).
template <class T, FnFamilia F, bool Browse> class TnDMExcecaoContrato : public TnDM<T>
{
  public:
    static TnRecursoDM Recurso() { return RecursoContrato(F(), Browse); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;") + CampoCodigo(F()); }
};

} // namespace KalvoExcecao
