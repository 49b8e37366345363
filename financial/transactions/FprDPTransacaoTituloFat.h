// What a billing receipt settled, read-only: the receipts of billing receivables linked to the transaction, or the
// service invoices it received. The editor opens one of them from "Títulos Integração".
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPTransacaoTituloFatBase : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    TnClientDataSet &CdsTitulos() { return FCdsTitulos; }
    // The rows of the transaction open in the model (office and code), read again.
    void Carregar();

  protected:
    // The columns of the list (name, type, label; decimals shown as "#,##0.00").
    struct Coluna {
        const char *Nome;
        TnFieldType Tipo;
        const char *Rotulo;
        int Tamanho = 0;
    };
    virtual QList<Coluna> Colunas() const = 0;
    // The query, with the office and the transaction as its two parameters.
    virtual QString Consulta() const = 0;

  private:
    TnClientDataSet FCdsTitulos;
};

// The receipts of receivables (CONTARECEBIDA) the transaction booked, one row per receipt.
class TnFprDPTransacaoTituloFatCR : public TnFprDPTransacaoTituloFatBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

  protected:
    QList<Coluna> Colunas() const override;
    QString Consulta() const override;
};

// The service invoices (SERVICONOTA) the transaction received, with the transaction's date and value.
class TnFprDPTransacaoTituloFatNF : public TnFprDPTransacaoTituloFatBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

  protected:
    QList<Coluna> Colunas() const override;
    QString Consulta() const override;
};
