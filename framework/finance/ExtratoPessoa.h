// The rows of a person's running statement over a period, for the client and supplier statements.
//
// A client owes its receivable instalments from their entry date (debit, "D") and pays them down by the
// settlements (credit, "C"); a supplier is owed its payable instalments (credit) and is paid by the payments
// (debit). Cancelled and negotiated instalments leave the statement with their settlements (a negotiation's new
// instalments take their place). Each settlement counts what it took off the instalment (VALORBAIXA), so a
// statement closes at what the person's open instalments still hold.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

struct TnItemExtrato {
    int CodigoEscrit = 0;
    QString NomeEmpresa, InscrFederalEmpresa;
    int CodigoPessoa = 0;
    QString NomePessoa;
    QDate Data;
    QString Historico, Documento;
    Decimal Valor;
    QString CredDeb; // "D" or "C"
    int CodigoAcerto = 0;
    int CodigoCab = 0; // the receivable or the payable
};

class TnExtratoPessoa
{
  public:
    enum class Tipo { Cliente, Fornecedor };
    explicit TnExtratoPessoa(Tipo tipo) : FTipo(tipo) {}

    QDate DataInicial, DataFinal; // an invalid final date: no end
    QString CodigoPessoa;         // codes and ranges ("1;3-5"); empty: every person
    int CodigoEscrit = 0;         // 0: every office

    // Ordered by person; the first row of each person is its opening position ("Saldo Anterior", its value and
    // side), the movements of the period follow by date. A person with nothing up to the final date has no rows.
    void CarregarItens();
    const QList<TnItemExtrato> &Itens() const { return FItens; }

  private:
    Tipo FTipo;
    QList<TnItemExtrato> FItens;
};
