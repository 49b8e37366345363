// IBPT index of the tax-transparency law: service codes and their rates per state and validity period.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMLEITRANSPSERVICO : public TnDM<TKalvoDMLEITRANSPSERVICO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOIBPT"); }
    void DepoisConfigurar(TnFormModel &form) override;
};

// The rates of one IBPT service code (detail of the service code).
class TKalvoDMLEITRANSPSERVICOALIQUOTA : public TnDM<TKalvoDMLEITRANSPSERVICOALIQUOTA>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA"); }
    void ValidarDado() override;
};

class TKalvoDCLEITRANSPSERVICOALIQUOTA : public TnDM<TKalvoDCLEITRANSPSERVICOALIQUOTA>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA"); }
};
