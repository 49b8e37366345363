// Differentiated services: the client's own price of an office service (entity and browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMServicoDiferenciado : public TnDM<TKalvoDMServicoDiferenciado>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
    // The previous price is shown but never typed: only the readjustment and its undo change it.
    void ConfigurarCampo(TnField *sender) override;
};

class TKalvoDCServicoDiferenciado : public TnDM<TKalvoDCServicoDiferenciado>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT"); }
};
