// The bank descriptions met in statement files, kept for the reconciliation rules.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnFprDMFPRCBEXTRATO : public TnDM<TnFprDMFPRCBEXTRATO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEXTRATO"); }
    // The form's "Buscar Dados Cadastrais no Extrato Bancário" (F6).
    void DepoisConfigurar(TnFormModel &form) override;
    // Opens the collection of descriptions from a statement file and reads the register again.
    Q_INVOKABLE void BuscarDadosExtrato();
};

class TnFprDCFPRCBEXTRATO : public TnDM<TnFprDCFPRCBEXTRATO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEXTRATO"); }
};
