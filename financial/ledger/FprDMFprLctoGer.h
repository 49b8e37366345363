// Management entries (FPRLCTOGER): the split of an accounting entry per cost centre, whose total per side never
// passes the entry's value; and the links of transactions and payables to their accounting entries.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnFprDMFprLctoGer : public TnDM<TnFprDMFprLctoGer>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;FPRCHAVELCTOCTB;CODIGOCENTROCUSTO;SEQ");
    }
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The accounting entry the row splits: its accounts (0 when absent), value and date.
    struct TnMestre {
        bool existe = false;
        qint64 ContaDebito = 0, ContaCredito = 0;
        Decimal Valor;
        QDate Data;
    };
    TnMestre Mestre() const;
    // What the entry's side already holds in the database, leaving out one cost centre (0: none left out).
    Decimal TotalLado(int natureza, qint64 excetoCentro = 0) const;
    // The totals panel: "Total Crédito " and "Total Débito ".
    Q_INVOKABLE QString TotalCredito() const;
    Q_INVOKABLE QString TotalDebito() const;
};

class TnFprDCFprLctoGer : public TnDM<TnFprDCFprLctoGer>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;FPRCHAVELCTOCTB;CODIGOCENTROCUSTO;SEQ");
    }
};

class TnFprDMFprAcertoCtb : public TnDM<TnFprDMFprAcertoCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;FPRCHAVELCTOCTB"); }
};

class TnFprDMFPRContaPagarCabCtb : public TnDM<TnFprDMFPRContaPagarCabCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB;FPRCHAVELCTOCTB"); }
};
