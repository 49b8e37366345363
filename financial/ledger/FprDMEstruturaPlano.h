// The structures of the two financial charts: per group its mask and nature (and, for accounts, its kind), one row
// for the whole database (FPRCFGCONTA for the chart of accounts, FPRCFGCENTROCUSTO for cost centres).
#pragma once

#include "framework/modules/DMClientDataSet.h"

// What the two structure modules share: the masks' checks, the defaults spread from the first mask, and the lock
// of a group's mask once the chart holds the group's first-level row.
class TnFprDMEstruturaPlano : public TnDMClientDataSet
{
    Q_OBJECT
  public:
    void nClientDataSetAfterOpen() override;
    void ConfigurarTabela(TnClientDataSet *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    // Leaving the first mask while inserting fills the other groups.
    Q_INVOKABLE void nClientDataSetMASCGRUPO1DefIntExit();

  protected:
    struct Estrutura {
        QString chave;              // CODIGOCFGCONTA / CODIGOCFGCUSTO
        QString tabelaPlano;        // FPRCONTA / FPRCENTROCUSTO
        QString campoClassif;       // CLASSIFCONTA / CLASSIFCENTROCUSTO
        QString campoCodigo;        // CODIGOCONTA / CODIGOCENTROCUSTO
        bool temTipos = false;      // TIPOGRUPOn columns
        bool naturezaGrupo1 = true; // the exit rule sets group 1's nature too
    };
    virtual Estrutura DadosEstrutura() const = 0;
    // The fields of the groups, in column order (mask, nature[, kind] for n = 1..9).
    static void CamposGrupos(TnRecursoDM &r, bool temTipos, bool rotulosLongos);
};

class TnFprDMFPRCFGCONTA : public TnDM<TnFprDMFPRCFGCONTA, TnFprDMEstruturaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGCONTA"); }

  protected:
    Estrutura DadosEstrutura() const override;
};

class TnFprDMFprCfgCentroCusto : public TnDM<TnFprDMFprCfgCentroCusto, TnFprDMEstruturaPlano>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGCUSTO"); }

  protected:
    Estrutura DadosEstrutura() const override;
};
