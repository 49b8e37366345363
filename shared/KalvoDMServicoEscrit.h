// The office services catalogue: every service that contracts, fixed and variable services and invoice items name.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMServicoEscrit : public TnDM<TKalvoDMServicoEscrit>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOSERVICOESCRIT"); }
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetFieldChange(TnField *field) override;

    // Editor handlers (the form calls them by name).
    Q_INVOKABLE void nClientDataSetTIPOSERVICODefIntChange();
    Q_INVOKABLE void nClientDataSetCODIGOSERVICOESCRITAGRUPDefIntChange();
    Q_INVOKABLE void nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();

    // The seven flags saying whether the service's value enters each tax base.
    static const QStringList &FlagsBase();

  private:
    void ConfigurarTransparencia();
    bool CnaeEditavel() const;
};
