// Client segments: the segment a client belongs to from a start date on (entity and browse).
#pragma once

#include "billing/model/KalvoDMServicoContratoDoc.h"

class TKalvoDMPessoaFinClienteSegmento : public TnDM<TKalvoDMPessoaFinClienteSegmento>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOAFIN;DATAINICIOSEGMENTO"); }
    void ValidarDado() override;
};

class TKalvoDCPessoaFinClienteSegmento : public TnDM<TKalvoDCPessoaFinClienteSegmento>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOAFIN;DATAINICIOSEGMENTO"); }
};
