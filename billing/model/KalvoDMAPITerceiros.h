// Identifiers that integrator services gave offices, clients and the invoices of lots (entities and browses).
#pragma once

#include "framework/modules/DMClientDataSet.h"

// Declares, for offices, clients and invoices of lots, an entity that edits one table of
// integrator ids and a browse that lists it. The classes hold no state: Recurso describes the
// class to the framework and ChavePrimaria names the key fields. The entity and the browse of a
// table give the same key, so a row picked in the list can be found in the entity.
class TKalvoDMESCRITORIOAPITERCEIROS : public TnDM<TKalvoDMESCRITORIOAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
};

class TKalvoDCESCRITORIOAPITERCEIROS : public TnDM<TKalvoDCESCRITORIOAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
};

class TKalvoDMCLIENTEAPITERCEIROS : public TnDM<TKalvoDMCLIENTEAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
};

class TKalvoDCCLIENTEAPITERCEIROS : public TnDM<TKalvoDCCLIENTEAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
};

class TKalvoDMLOTERPSAPITERCEIROS : public TnDM<TKalvoDMLOTERPSAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    // The key has four fields parted by semicolons, in the order of the table's key.
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS"); }
};

class TKalvoDCLOTERPSAPITERCEIROS : public TnDM<TKalvoDCLOTERPSAPITERCEIROS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS"); }
};
