// Browse of the cash accounts.
#pragma once

#include "framework/modules/DMClientDataSet.h"

// Declares the cash account browse, keyed by CODIGOCAIXACONTA, with its resource and its own way
// of generating actions.
class TKalvoDCCaixaConta : public TnDM<TKalvoDCCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCAIXACONTA"); }
    static void GerarPrincAction(TnActionList &list, int host);
};
