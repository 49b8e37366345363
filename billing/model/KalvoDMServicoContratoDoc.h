// Documents attached to a client's service contract (entity and browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMServicoContratoDoc : public TnDM<TKalvoDMServicoContratoDoc>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;SEQDOC"); }
};

class TKalvoDCServicoContratoDoc : public TnDM<TKalvoDCServicoContratoDoc>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;SEQDOC"); }
};
