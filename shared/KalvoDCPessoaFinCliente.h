// Browse of the client data of finance persons.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCPessoaFinCliente : public TnDM<TKalvoDCPessoaFinCliente>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOAFIN"); }
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
};
