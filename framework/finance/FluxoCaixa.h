// The figures of the projected cash flow of an office: its current accounts (cash and bank accounts) with their
// balance before the period and their credit limits, and the dated items of the period: the entries received and
// paid on those accounts and the open instalments to receive and to pay by their due date.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

struct TnContaCorrente {
    int Codigo = 0;
    QString Nome;
    Decimal Limite, Saldo;
};

// Analytic accounts of modality 1 (cash) or 4 (bank) of the office's plan; the balance is what the cash entries
// of the origins given hold before the initial date; the limit is that of the bank account the account names.
class TnDadosContasCorrentes
{
  public:
    int CodigoEscrit = 0;
    QDate DataInicial;
    QString CodigoConta; // codes and ranges; empty: every current account
    QString Origens;     // cash-entry origins taken; empty: every origin
    void CarregarItensCC();
    const QList<TnContaCorrente> &Contas() const { return FContas; }

  private:
    QList<TnContaCorrente> FContas;
};

struct TnItemFluxoCaixa {
    QDate Data;
    Decimal Receber, Recebido, Pagar, Pago;
    QString Descricao;
};

class TnItensFluxoCaixa
{
  public:
    int CodigoEscrit = 0;
    QDate DataInicial, DataFinal; // an invalid final date: no end
    QString CodigoConta, Origens;
    // By date: the entries of the current accounts (received, paid), then the open receivable and payable
    // instalments falling due (to receive, to pay, by what they still hold).
    void CarregarItens();
    // The current accounts' balance before the initial date.
    void CarregarSaldoAnterior();
    const QList<TnItemFluxoCaixa> &Itens() const { return FItens; }
    const Decimal &SaldoAnterior() const { return FSaldoAnterior; }

  private:
    QList<TnItemFluxoCaixa> FItens;
    Decimal FSaldoAnterior;
};
