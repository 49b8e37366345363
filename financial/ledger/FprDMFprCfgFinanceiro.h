// The company financial configuration (FPRCFGFINANCEIRO): one row per office with its cash-control start, its
// accounting regime, its cost-centre use and the accounts and histories of receipts, payments and movements.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <QDate>

class TnFprDMFprCfgFinanceiro : public TnDM<TnFprDMFprCfgFinanceiro>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }

    void DataModuleCreate() override;
    // The "Macros" button (F6) of the history complements.
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void PadroesContexto() override;
    void ValidarDado() override;
    // After a post an open transaction editor reads the office's configuration again (after a delete, every
    // office's it holds).
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The history complements' tokens offered by the form.
    static QStringList MacrosHistorico(const QString &campoComplemento);

  private:
    void ValidarMudancaDataInicio();

    // The opening-balance entries to move when the row is written: the new date of the office's entries.
    QDate FNovaDataImplantacao;
    bool FImplantacaoMovida = false;
};
