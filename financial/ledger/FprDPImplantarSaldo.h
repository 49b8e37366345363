// "Implantar Saldos": the balances an office starts the financial module with, one cash entry of origin 9 per
// account, dated the day before the office's start date of use. The whole chart is shown in a grid; the rows typed
// into are written when the user saves, through the cash-line list that moves the daily balances in the same write.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

// The grid (nClientDataSet()): Codigo, Tipo ("S" synthetic), Descricao, DesrMoeda, SaldoIncial, TipoMovimento
// (1 debit, -1 credit), with the hidden Classificacao, CodigoMoeda, TipoAlter (0 none, 1 insert, 2 update,
// 3 delete), DadoBanco (1 stored) and CodigoCaixa.
class TnFprDPImplantarSaldo : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Loads the chart with the office's stored opening balances.
    void Executar() override;
    // Writes the pending rows; rows of a currency without a quote on the date stay pending, with a warning.
    void actGravarExecute() override;
    // Drops what was typed and loads again.
    void actCancelarExecute() override;

    // A value typed into a row: the balance ("SaldoIncial") or the nature ("TipoMovimento").
    void AlterarCelula(int linha, const QString &campo, const QString &texto);
    // Del: after "Sim", the row's balance is removed.
    Q_INVOKABLE void RemoverSaldo(int linha);
    Q_INVOKABLE bool Alterado() const { return FAlterado; }
    QDate DataImplantacao() const { return FDataImplantacao; }

  private:
    void LerDataImplantacao();
    int NaturezaPadrao(const QString &classif) const;
    void Decidir(int linha);
    bool Pendente(int linha) const;
    int FCodigoEscrit = 0;
    QDate FDataImplantacao;
    int FNatureza[10] = {};
    bool FAlterado = false;
};
