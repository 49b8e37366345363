// Managerial zeroing: the balances kept per cost centre and account brought to zero at a base date (entries of
// FPRZERAMENTOGER), and its cancellation.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

class TnFprDPZeramentoSaldoGer : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  protected:
    // The question, the office and date, and the start-date check; false: the run ends.
    bool LerEConferir(const QString &pergunta);
    QDate FDataBase;
    int FCodigoEscrit = 0;
    bool FSeguir = false;
    int FJaGravados = 0; // entries of the date an earlier zeroing made
};

class TnFprDPCancelarZeramentoSaldoGer : public TnFprDPZeramentoSaldoGer
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
};
