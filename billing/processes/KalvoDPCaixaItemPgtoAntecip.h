// Advance payments of a client's variable services from a cash entry: the services that may still be paid in
// advance, and the payment of one as an item of the cash entry.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QString>

class TnActionList;

class TKalvoDPCaixaItemPgtoAntecip : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Lists the variable services of pCodigoEscrit and pCodigoCliente that are neither "Normal" nor of the
    // situation pSitAntecipacao, not invoiced and without an advance key.
    void Executar() override;

    // Pays the current row of the list: a cash item of pSeqLcto marked "Pagamento de Antecipação" with the
    // service's value, and the service marked as paid in advance with the cash-item key, in one transaction.
    // The row is hidden once paid; a failure writes nothing, leaves the row and goes on to the caller.
    Q_INVOKABLE virtual void Pagar();
    // The window's caption for the situation asked.
    const QString &Titulo() const { return FTitulo; }

  private:
    int Inteiro(const char *alias) const;
    QString FTitulo;
};
