// The accounting table of each account per kind of link, and the cost centres an account is restricted to.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnFprDMFprContaTabelaCtb : public TnDM<TnFprDMFprContaTabelaCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA;TIPOCONTACTB"); }
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
};

class TnFprDCFprContaTabelaCtb : public TnDM<TnFprDCFprContaTabelaCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA;TIPOCONTACTB"); }
};

class TnFprDMFPRCONTARATEIORESTR : public TnDM<TnFprDMFPRCONTARATEIORESTR>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA;CODIGOCENTROCUSTO"); }
    // After a post and a delete an open transaction editor reads the restrictions again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
};
