// The balance of every account of the chart for a period: opening balance, debits, credits, movement and closing
// balance, for analytic accounts and summed into their synthetic ancestors, per office or for all offices together.
// Other processes create it by name, set its parameters as text, run it and read nClientDataSet().
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>

class TnFprDPGerarSaldoContaIndividual : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    // The panel and the result (CodigoEscrit, CodigoConta, TipoConta "S" for synthetic, ClassifConta, DescrConta,
    // NaturSaldo, SaldoAnterior, ValorCredito, ValorDebito, Saldo, Movimento).
    void DataModuleCreate() override;
    // Reads the parameters; a final date before the initial date is refused.
    void ValidarDado() override;
    void Executar() override;

  private:
    struct Valores {
        Decimal Debito, Credito, Anterior;
    };
    bool FImprimirSaldoZero = true;
    bool FGerarSaldoAnterior = false;
    bool FEhRelMovCaixa = false;
    int FQuebra = 0;
    QDate FDataInicial, FDataFinal;
    QString FEscritorios, FOrigemLctoCaixa, FCodigoConta, FOmitirCodigoConta, FClassifConta, FMsgErro;
};
