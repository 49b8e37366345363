// Zeroing of the income-statement groups at a base date: the one configuration (which groups, the counterpart, the
// profit and loss accounts and the histories) and the run that writes, per account with a balance, the entry that
// cancels it and its counterpart, then closes the counterpart against the profit or the loss account.
#pragma once

#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

class TnFprDMCfgZeramento : public TnDM<TnFprDMCfgZeramento>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOZERAMENTO"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;

  private:
    // The kinds of the chart's nine groups (3 "Demonstrativo" when they cannot be read).
    static QList<int> TiposGrupos();
};

class TnFprDPZeramentoSaldo : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    int FJaGravados = 0; // entries of the date an earlier zeroing made
    TnDMPosse<TnDMPowerParamGrid> FDMGeraSaldo;
    QDate FDataBase;
    int FCodigoEscrit = 0;
    QString FComplemento, FFiltroClassifGrupo;
    bool FSeguir = false;
};
