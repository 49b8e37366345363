// Tax lines of service invoices (types 1 ISS to 8 INSS): the entity and its browse.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMServicoNotaImposto : public TnDM<TKalvoDMServicoNotaImposto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;SEQNOTAIMPOSTO"); }
};

class TKalvoDCServicoNotaImposto : public TnDM<TKalvoDCServicoNotaImposto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;SEQNOTAIMPOSTO"); }
};
