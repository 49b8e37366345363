// Blocked services: a row means the office service is not billed to the client (entity and browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMClienteServicoEscrit : public TnDM<TKalvoDMClienteServicoEscrit>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
};

class TKalvoDCClienteServicoEscrit : public TnDM<TKalvoDCClienteServicoEscrit>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
};
