// The client browse, and its variant for the suite's host 0.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCCliente : public TnDM<TKalvoDCCliente>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
};

class TKalvoDCClienteKzr : public TKalvoDCCliente
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static void GerarPrincAction(TnActionList &list, int host);
    TnRecursoDM RecursoDM() const override { return Recurso(); }
};
