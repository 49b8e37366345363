// What a transaction settled in the suite's rental, sales and incorporation modules, read-only: the editor opens
// one of these lists from "Títulos Integração" by the transaction's kind (5 rental, 6 sale, 8 incorporation).
// Each reads the office and the transaction open in the model (TTransacao::GetInstance).
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPTransacaoTituloSuiteBase : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override; // reads the rows again
    TnClientDataSet &Titulos() { return FTitulos; }

  protected:
    struct Coluna {
        const char *Nome;
        TnFieldType Tipo;
        const char *Rotulo; // nullptr: hidden
        int Tamanho = 0;    // of a text
        int Largura = 0;    // shown width in characters, 0 the grid's own
    };
    virtual QString CaptionPainel() const = 0;
    virtual QList<Coluna> Colunas() const = 0;
    virtual bool ComEscritorio() const { return true; }
    // Reads the rows of the transaction (office, code) into Titulos().
    virtual void Carregar(int escrit, int acerto) = 0;
    void Recarregar();

  private:
    TnClientDataSet FTitulos;
};

// Rental titles (TITULOSBAIXA linked by FPRACERTOCXTT), one row per title with its first settlement's values.
class TnFprDPTransacaoTituloLocacao : public TnFprDPTransacaoTituloSuiteBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();

  protected:
    QString CaptionPainel() const override;
    QList<Coluna> Colunas() const override;
    void Carregar(int escrit, int acerto) override;
};

// Sale instalments received, instalments transferred to owners, commissions received or paid: the first of the
// four kinds the transaction has links of.
class TnFprDPTransacaoTituloVenda : public TnFprDPTransacaoTituloSuiteBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

  protected:
    QString CaptionPainel() const override;
    QList<Coluna> Colunas() const override;
    bool ComEscritorio() const override { return false; }
    void Carregar(int escrit, int acerto) override;
};

// Instalments of incoming invoices of the incorporation module paid by the transaction.
class TnFprDPTransacaoTituloIncorporacao : public TnFprDPTransacaoTituloSuiteBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();

  protected:
    QString CaptionPainel() const override;
    QList<Coluna> Colunas() const override;
    void Carregar(int escrit, int acerto) override;
};
