// Browse of the office services catalogue.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCServicoEscrit : public TnDM<TKalvoDCServicoEscrit>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOESCRIT"); }
};
