// "Conciliação Caixa Parcial": how much of one cash entry the next link covers, with what is left of it.
#pragma once

#include "framework/modules/PowerParam.h"

// An amount as a panel field shows it to the person ("1234,56"); GetAsDecimal reads it back.
QString nTextoValor(const Decimal &valor);

class TnFprDPConciliacaoBancariaParcial : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The caller fills pCodigoEscrit, pCodigoCaixa, pValorCaixa, pValorConciliado, pValorConciliar and pSaldo
    // before the form shows, and reads pValorConciliar back when it was confirmed.
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    // pValorCaixa - pValorConciliado - pValorConciliar (0 for a text that is not a number).
    Decimal Saldo();
};
