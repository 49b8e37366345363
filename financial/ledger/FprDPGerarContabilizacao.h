// "Gerar Contabilização" of the financial module: checks the period's entries already generated for balance,
// then runs the accounting engine into an export file or the accounting module.
#pragma once

#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

// The office (position 5) and the period's dates, required, with their hints.
void FprParametrosPeriodoCtb(TnpqPowerParam &p, const QString &dicaInicial, const QString &dicaFinal);
// The options of "Gerar" for the running host (value list "caption=value;...").
QString FprOpcoesGerarCtb();

class TnFprDPGerarContabilizacao : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

  private:
    void AtualizarTipo();
    int FCodigoEscrit = 0;
    QDate FDataInicial, FDataFinal;
    QList<int> FGerarCtb;
};
