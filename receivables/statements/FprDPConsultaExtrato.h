// "Extrato Cliente" and "Extrato Fornecedor": the running statement of persons over a period, a heading row per
// person with its opening position and a row per title or settlement with debit, credit and balance. Ctrl+Enter
// opens the transaction behind a row, else its receivable or payable; F6 prints the statement.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/ExtratoPessoa.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnActionList;

class TnFprDPConsultaExtrato : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    QStringList PegarRelatorios() const override { return {Relatorio()}; }
    // The statement's own window (FrmConsultaExtrato.cpp): "TnFrmConsultaExtratoCliente" or "…Fornecedor".
    QString GetFormClass() const override;
    void DataModuleCreate() override;
    // The hidden office is the selected one, unless given.
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // A balance as the statement shows it: "##,###,##0.00" of its size, in parentheses on the side that is not
    // the person's usual one (a client's credit, a supplier's debit).
    QString FormatarSaldo(const Decimal &saldo) const;
    // Ctrl+Enter on grid row `linha` (0-based): the transaction, else the receivable or payable; false for none.
    Q_INVOKABLE bool AbrirLinha(int linha);
    // Grid row `linha` (0-based) heads a person: it has no date.
    bool LinhaCabecalho(int linha) const;
    Q_INVOKABLE void ImprimirRelatorio();
    TnDocumentoRelatorio Documento() const;

  protected:
    explicit TnFprDPConsultaExtrato(TnExtratoPessoa::Tipo tipo) : FTipo(tipo) {}
    bool Cliente() const { return FTipo == TnExtratoPessoa::Tipo::Cliente; }
    QString Relatorio() const;

  private:
    TnExtratoPessoa::Tipo FTipo;
    QDate FDataInicial, FDataFinal;
    int FCodigoEscrit = 0;
    QString FCodigoPessoa;
};

class TnFprDPConsultaExtratoCliente : public TnFprDPConsultaExtrato
{
    Q_OBJECT
  public:
    TnFprDPConsultaExtratoCliente() : TnFprDPConsultaExtrato(TnExtratoPessoa::Tipo::Cliente) {}
    static void GerarPrincAction(TnActionList &list, int host);
};

class TnFprDPConsultaExtratoFornecedor : public TnFprDPConsultaExtrato
{
    Q_OBJECT
  public:
    TnFprDPConsultaExtratoFornecedor() : TnFprDPConsultaExtrato(TnExtratoPessoa::Tipo::Fornecedor) {}
    static void GerarPrincAction(TnActionList &list, int host);
};
