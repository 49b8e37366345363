// The migrations the finance conversion runs inside its own step transactions: the old payables (CONTAPAGAR with
// their payments CONTAPAGA) into the financial payables, and the old cash book (CAIXA) into financial
// transactions. Each is all or nothing: a row that cannot be moved stops it with the row named.
#pragma once

#include "framework/contracts/MigracaoFinanceira.h"
#include "framework/core/Registry.h"

class TKalvoMigracaoContasPagar : public TnComponent, public IKalvoMigracaoFinanceira
{
    Q_OBJECT
  public:
    // Each old document becomes a payable of one instalment due on its date, in the supplier's financial person,
    // on its expense account; its payments settle that instalment (their cash is the cash book's, moved by the
    // cash migration, so no transaction is written for them here).
    void Migrar() override;
};

class TKalvoMigracaoFpr : public TnComponent, public IKalvoMigracaoFinanceira
{
    Q_OBJECT
  public:
    // Each old cash entry becomes a financial transaction between its plan account and its cash account's chart
    // account: a payment when a payable's payment was booked from it, a receipt otherwise.
    void Migrar() override;
    void MigrarDadosCaixa() { Migrar(); }
};
