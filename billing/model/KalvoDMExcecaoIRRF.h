// IRRF withholding exceptions: the exception, its base treatment per office service and its link to contracts (entities
// and browses).
#pragma once

#include "billing/model/KalvoDMExcecao.h"

// Recurso is the one member written here: TnDMExcecao brings the key, the detail and the post
// check, but no resource.
class TKalvoDMExcecaoIRRF : public KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoIRRF, KalvoExcecao::IRRF>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso() { return KalvoExcecao::RecursoExcecaoRetencao(KalvoExcecao::IRRF()); }
};

// Names the entity as a template argument because the browse starts from that entity's Recurso and
// inherits its fields.
class TKalvoDCExcecaoIRRF
    : public KalvoExcecao::TnDCExcecao<TKalvoDCExcecaoIRRF, TKalvoDMExcecaoIRRF, KalvoExcecao::IRRF>
{
    Q_OBJECT
};

// CriarDetalheServicos composes this class name from the sigla, so the two must change together;
// false selects the entity.
class TKalvoDMExcecaoIRRFServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDMExcecaoIRRFServicoEscrit, KalvoExcecao::IRRF, false>
{
    Q_OBJECT
};

class TKalvoDCExcecaoIRRFServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDCExcecaoIRRFServicoEscrit, KalvoExcecao::IRRF, true>
{
    Q_OBJECT
};

class TKalvoDMServicoContratoExcecaoIRRF
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDMServicoContratoExcecaoIRRF, KalvoExcecao::IRRF, false>
{
    Q_OBJECT
};

// With true, RecursoContrato hands its finished resource to TornarBrowse, giving the read-only
// grid.
class TKalvoDCServicoContratoExcecaoIRRF
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDCServicoContratoExcecaoIRRF, KalvoExcecao::IRRF, true>
{
    Q_OBJECT
};
