// "Gerar Dados Contábeis no Financeiro": rebuilds an office's accounting data of a period in the financial
// module's own tables (entries, management splits and document links), deleting the earlier data on request,
// all in one transaction: billing documents through the billing generation, the rest through the engine.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPGerarIntegracaoContabil : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;

    // The lists of the last run.
    const QList<int> &Gerar() const { return FGerar; }
    const QString &GerarFin() const { return FGerarFin; }
    const QList<int> &GerarFpr() const { return FGerarFpr; }
    // The keys of the office's entries of the period linked to documents of these kinds.
    QList<qint64> ChavesExistentes(const QList<int> &tipos) const;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

  private:
    // The documents of the run's kinds that already have their data in the period (an earlier run made them).
    int DocumentosExistentes() const;
    void MontarListas();
    void Deletar();
    void RotaFaturamento();
    void RotaMotor();
    int FCodigoEscrit = 0;
    QDate FDataInicial, FDataFinal;
    bool FDeletarExistente = false;
    QList<int> FGerar;
    QString FGerarFin;
    QList<int> FGerarFpr;
    int FContabilizarFinFpr = -1;
    int FContabilizarInc = -1;
    int FJaGravados = 0;
};
