// The reconciliation rules: what a statement item with one of the rule's descriptions stands for, and the
// cash-entry histories and statement descriptions each rule covers.
#pragma once

#include "framework/modules/DMClientDataSet.h"

// Rule kind that makes a cash entry from the statement item (fees, interest).
constexpr int kTipoConciliacaoGeraCaixa = 2;

class TnFprDMFPRCBCOMPLEMENTO : public TnDM<TnFprDMFPRCBCOMPLEMENTO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    // The complement's "Macros" (F6): the chosen macro is added to the end of the complement.
    Q_INVOKABLE void InserirMacro();
    // The history text the complement is written against (empty without a history).
    Q_INVOKABLE QString TextoHistorico() const;

  private:
    // Which fields are required and editable for the rule's kind and cheque mark; while the record is being
    // edited, a field that is no longer editable is emptied when `limpar`.
    void AplicarRegras(bool cheque, bool tipo, bool limpar);
};

class TnFprDCFPRCBCOMPLEMENTO : public TnDM<TnFprDCFPRCBCOMPLEMENTO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO"); }
};

class TnFprDMFPRCBCOMPLEMENTOCX : public TnDM<TnFprDMFPRCBCOMPLEMENTOCX>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO;CODIGOHISTCTB"); }
    void ValidarDado() override;
};

class TnFprDCFPRCBCOMPLEMENTOCX : public TnDM<TnFprDCFPRCBCOMPLEMENTOCX>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO;CODIGOHISTCTB"); }
};

class TnFprDMFPRCBCOMPLEMENTOEX : public TnDM<TnFprDMFPRCBCOMPLEMENTOEX>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO;CODIGOEXTRATO"); }
};

class TnFprDCFPRCBCOMPLEMENTOEX : public TnDM<TnFprDCFPRCBCOMPLEMENTOEX>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCOMPLEMENTO;CODIGOEXTRATO"); }
};
