// "Alterar Estrutura do Plano Despesa / Receita": gives groups of the revenue/expense plan a new classification mask
// and rewrites every account of those groups under it, in one transaction, only when each account keeps the number
// of each of its levels; otherwise nothing changes and the accounts that do not fit are listed.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPAlterarClassifCaixaPlano : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // Whether `nova` keeps the levels of `atual`: as many levels, each the same whole number.
    static bool MesmosNiveis(const QString &atual, const QString &nova);

  private:
    void Alterar();
};
