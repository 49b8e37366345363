// INSS withholding exceptions: the exception, its base treatment per office service and its link to contracts (entities
// and browses).
#pragma once

#include "billing/model/KalvoDMExcecao.h"

// The key, the per-service detail and the tax check come from the template; only Recurso is
// supplied here, as that base declares none.
class TKalvoDMExcecaoINSS : public KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoINSS, KalvoExcecao::INSS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso() { return KalvoExcecao::RecursoExcecaoRetencao(KalvoExcecao::INSS()); }
};

// Its resource is derived from the entity's Recurso, so a field added there also appears in this
// browse.
class TKalvoDCExcecaoINSS
    : public KalvoExcecao::TnDCExcecao<TKalvoDCExcecaoINSS, TKalvoDMExcecaoINSS, KalvoExcecao::INSS>
{
    Q_OBJECT
};

// The last argument, false, selects the editable resource; the class name is also the text
// CriarDetalheServicos builds.
class TKalvoDMExcecaoINSSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDMExcecaoINSSServicoEscrit, KalvoExcecao::INSS, false>
{
    Q_OBJECT
};

class TKalvoDCExcecaoINSSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDCExcecaoINSSServicoEscrit, KalvoExcecao::INSS, true>
{
    Q_OBJECT
};

class TKalvoDMServicoContratoExcecaoINSS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDMServicoContratoExcecaoINSS, KalvoExcecao::INSS, false>
{
    Q_OBJECT
};

// Differs from the entity above only in the true that selects the browse resource.
class TKalvoDCServicoContratoExcecaoINSS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDCServicoContratoExcecaoINSS, KalvoExcecao::INSS, true>
{
    Q_OBJECT
};
