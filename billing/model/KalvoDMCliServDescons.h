// Quantities to disregard: a quantity of an office service not charged to the client (entity and browse, reached by
// name only).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMCliServDescons : public TnDM<TKalvoDMCliServDescons>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
};

class TKalvoDCCliServDescons : public TnDM<TKalvoDCCliServDescons>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
};
