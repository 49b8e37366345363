// Browse of the office configurations.
#pragma once

#include "framework/modules/DMClientDataSet.h"

// Declares a browse keyed by CODIGOESCRIT, whose resource, main actions and column list can be had
// without an instance.
class TKalvoDCCfgEscritorio : public TnDM<TKalvoDCCfgEscritorio>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
    static void GerarPrincAction(TnActionList &list, int host);
    static const QStringList &Colunas();
};
