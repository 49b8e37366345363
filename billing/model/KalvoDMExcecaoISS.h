// ISS withholding exceptions: the exception, its base treatment per office service and its link to contracts (entities
// and browses).
#pragma once

#include "billing/model/KalvoDMExcecao.h"

class TKalvoDMExcecaoISS : public KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoISS, KalvoExcecao::ISS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    void ConfigurarCampo(TnField *sender) override;
    // "Código CNAE" is typed only while the selected office's NFS-e system is 82.
    bool CnaeHabilitado() const;
};

class TKalvoDCExcecaoISS : public KalvoExcecao::TnDCExcecao<TKalvoDCExcecaoISS, TKalvoDMExcecaoISS, KalvoExcecao::ISS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
};

class TKalvoDMExcecaoISSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDMExcecaoISSServicoEscrit, KalvoExcecao::ISS, false>
{
    Q_OBJECT
};

class TKalvoDCExcecaoISSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDCExcecaoISSServicoEscrit, KalvoExcecao::ISS, true>
{
    Q_OBJECT
};

class TKalvoDMServicoContratoExcecaoISS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDMServicoContratoExcecaoISS, KalvoExcecao::ISS, false>
{
    Q_OBJECT
};

class TKalvoDCServicoContratoExcecaoISS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDCServicoContratoExcecaoISS, KalvoExcecao::ISS, true>
{
    Q_OBJECT
};
