// Cost-centre splits of a service's revenue, per contract and per client, never above one hundred per cent (entities
// and browses).
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/DMClientDataSet.h"

class TnActionList;
class TnDMConexao;

namespace KalvoCentroCusto
{
// Texts of the financial module's rules.
QString CentroCustoAnalitica();
QString MaximoPercentual();
// Whether the cost centre is an analytic one (TIPOCENTROCUSTO 2) of the financial module.
bool Analitico(const QVariant &codigoCentroCusto, TnDMConexao *con = nullptr);
// Whether the office's financial configuration uses accounting cost centres.
bool EscritorioUsaCentroCusto(int codigoEscrit, TnDMConexao *con = nullptr);
} // namespace KalvoCentroCusto

// What the two split entities share: the proposal of the remainder, the
// analytic and percentage rules, and the sum checked again inside the write.
class TKalvoDMRateioCentroCusto : public TnDMClientDataSet
{
    Q_OBJECT
  public:
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The stored sum of the percentages of the current row's service (0 when none).
    Decimal SomaServico() const;

  protected:
    // The columns that make one service's split, besides the service (office and client, or client).
    virtual QStringList CamposGrupo() const = 0;
    // Locks the row the splits of a service hang on, so that two users writing
    // splits of the same service at once read each other's rows.
    virtual void BloquearGrupo(const TnDelta &delta) = 0;
    // The stored sum of one service's split under the given group values.
    Decimal SomaGravada(const QVariantList &grupo, const QVariant &servico) const;
    void ProporPercentual();
};

class TKalvoDMSERVICOCONTRATOCUSTO : public TnDM<TKalvoDMSERVICOCONTRATOCUSTO, TKalvoDMRateioCentroCusto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO");
    }
    void ValidarDado() override;

  protected:
    QStringList CamposGrupo() const override;
    void BloquearGrupo(const TnDelta &delta) override;
};

class TKalvoDCSERVICOCONTRATOCUSTO : public TnDM<TKalvoDCSERVICOCONTRATOCUSTO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO");
    }
};

class TKalvoDMPESSOAFINCLIENTECUSTO : public TnDM<TKalvoDMPESSOAFINCLIENTECUSTO, TKalvoDMRateioCentroCusto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO");
    }
    void nClientDataSetBeforeEdit() override;
    void nClientDataSetBeforeDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

  protected:
    QStringList CamposGrupo() const override;
    void BloquearGrupo(const TnDelta &delta) override;
};

class TKalvoDCPESSOAFINCLIENTECUSTO : public TnDM<TKalvoDCPESSOAFINCLIENTECUSTO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO");
    }
};
