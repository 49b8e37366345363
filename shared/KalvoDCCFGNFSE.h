// Browse of the NFS-e system configurations; the password never shows.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCCFGNFSE : public TnDM<TKalvoDCCFGNFSE>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGNFSE"); }
};
