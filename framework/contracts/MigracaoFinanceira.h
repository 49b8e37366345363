// Moving the old payables and cash rows into the financial module's tables.
#pragma once

// Implemented by the financial module's migration classes ("TKalvoMigracaoContasPagar"
// for the payables, "TKalvoMigracaoFpr" for the cash entries). The conversion of
// the finance data runs it inside its own transaction; an error is an EnException.
class IKalvoMigracaoFinanceira
{
  public:
    virtual ~IKalvoMigracaoFinanceira();

    virtual void Migrar() = 0;
};
