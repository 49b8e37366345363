// "Ajustar Recebimentos": integrates into the financial module the receipts of an office, from a date on, that
// have no financial transaction yet (receipts written without integration), one transaction per receipt, all in
// the run's database transaction, and writes a log of what it did.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPAjustarDadosContaReceber : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // Where the run's log is written.
    static QString ArquivoLog();
};

// "Ajustar Contas a Pagar": runs the financial module's payables migration again, in one transaction, with two
// temporary indexes on the conversion's payables backup tables.
class TKalvoDPAjustarDadosContaPagarConv : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
};
