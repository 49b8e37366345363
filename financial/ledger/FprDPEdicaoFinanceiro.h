// "Edição do Financeiro": the installation's edition of the financial program (setting "financeiro/produto"),
// chosen in a window that says what each edition offers. The edition changes the work area's buttons, where the
// office comes from, the receipts' titles, the chart of accounts and the receipt print of the whole installation.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPEdicaoFinanceiro : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // What an edition offers, as the window says it; empty for a number that is no edition.
    static QString DescricaoEdicao(int edicao);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    // The window proposes the edition in use, never the last run's, and the texts are always the current ones.
    QStringList ParametrosNaoLembrados() const override
    {
        return {QStringLiteral("pProduto"), QStringLiteral("pEdicoes")};
    }
};
