// Items of service invoices: the entity (written by the billing processes; only the observation is typed) and its
// browse.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <QSet>

class TKalvoDMServicoNotaItem : public TnDM<TKalvoDMServicoNotaItem>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;SEQSERVNOTAITEM"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarCampo(TnField *sender) override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // Whether "Antecipação" is shown: the system option TIPOCONTROLECAIXA is 2.
    bool MostraAntecipacao() const;

  private:
    void CalcularTotal();
    void AtualizarNotasAbertas();
};

class TKalvoDCServicoNotaItem : public TnDM<TKalvoDCServicoNotaItem>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;SEQSERVNOTAITEM"); }
};
