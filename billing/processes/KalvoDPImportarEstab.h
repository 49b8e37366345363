// "Importar Empresa Matriz para Clientes": loads the billing clients for the first time from the head-office
// establishments of the companies the suite knows: each becomes a finance person with its default address, its
// telephone and e-mail contacts, and a client with default tax flags, the chosen cash account and due-day offset.
// Runs only while no client exists; everything in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPImportarEstab : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // The telephone text of an establishment: "(48) 3333-4444"; a number shorter than 8 digits is left-padded
    // with "3".
    static QString Telefone(const QString &ddd, const QString &numero);
};
