// Browse of the IBPT service codes.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCLEITRANSPSERVICO : public TnDM<TKalvoDCLEITRANSPSERVICO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOIBPT"); }
};
