// Accounting tables and their rules: the side, the source of the accounting account, the value's formula and the
// history with its complement macros of each entry a financial movement produces.
#pragma once

#include "framework/modules/DMClientDataSet.h"

// The complement macros offered for the running product (ten, and six more of sales and property in product 2).
QStringList FprMacrosComplementoRegra(int produto);
// Asks which of `macros` ("Caption [NAME]") to add and adds its bracketed name to the end of the current record's
// `campo` (the record is put in edit); a macro that no longer fits the column is refused.
void FprInserirMacroComplemento(TnDMClientDataSet &dm, const QString &campo, const QStringList &macros);

class TnFprDMTabelaCtb : public TnDM<TnFprDMTabelaCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTABELACTB"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void nClientDataSetBeforePost() override;
};

class TnFprDCTabelaCtb : public TnDM<TnFprDCTabelaCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTABELACTB"); }
};

class TnFprDMTabelaCtbRegra : public TnDM<TnFprDMTabelaCtbRegra>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTABELACTB;CODIGOREGRA"); }
    void DataModuleCreate() override;
    // The form's "Macros" button (F6).
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    bool UsaContabilidade() const { return FUsaContabilidade; }
    // "Macros" (F6): the person picks one of the history-complement macros and its bracketed name is added to the
    // end of the current rule's complement (the rule is put in edit); one that no longer fits is refused.
    Q_INVOKABLE void InserirMacro();
    // The history text the complement editor shows (empty without a history).
    Q_INVOKABLE QString TextoHistorico() const;

  private:
    bool FUsaContabilidade = false;
};

class TnFprDCTabelaCtbRegra : public TnDM<TnFprDCTabelaCtbRegra>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTABELACTB;CODIGOREGRA"); }
};
