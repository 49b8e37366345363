// "Gerar Contabilização" of the financial module: checks the period's entries already generated for balance,
// then runs the accounting engine into an export file or the accounting module.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

// How many documents of a kind of generation hold entries in the period whose debits and credits differ, or that
// lack either side.
int FprQtdDocumentosDivergentes(int tipo, int escrit, const QDate &inicio, const QDate &fim);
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
