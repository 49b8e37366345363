// Automatic apportionment: the fixed split of an account over analytic cost centres (FPRCONTACUSTO), and the list
// of accounts under which such a split is allowed (FPRCONTARATEIOAUTOR).
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/DMClientDataSet.h"

#include <optional>

class TnFprDMFprContaCusto : public TnDM<TnFprDMFprContaCusto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA;CODIGOCENTROCUSTO"); }

    void ValidarDado() override;
    void ConfigurarCampo(TnField *sender) override;
    void nClientDataSetAfterInsert() override;
    // After a post and a delete an open transaction editor reads the splits again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The saved total percentage of an account's shares, without the share of `semCentro` when given.
    Decimal SomaGravada(const QVariant &conta, const QVariant &semCentro = QVariant()) const;

  private:
    void ProporPercentual();
    std::optional<Decimal> FProposto; // the percentage proposed for the row being inserted
};

class TnFprDMFprContaRateioAutor : public TnDM<TnFprDMFprContaRateioAutor>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA"); }
    void ValidarDado() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
};
