// "Agrupamento Extrato/Caixa": the cash entries and statement lines of one group link, to be looked at.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

struct TnCaixaExtrato;
class TnConciliacaoBancaria;

class TnFprDPConciliacaoBancariaAgrupamento : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TnFprDPConciliacaoBancariaAgrupamento();
    ~TnFprDPConciliacaoBancariaAgrupamento() override;
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    void DataModuleCreate() override;
    // The link whose items are shown; before the form.
    void DeterminarExtrato(TnConciliacaoBancaria &conciliacao, const TnCaixaExtrato &ligacao);
    // Only closes the form.
    void Executar() override;
    TnClientDataSet &CdsCaixa() { return *FCdsCaixa; }
    TnClientDataSet &CdsExtrato() { return *FCdsExtrato; }

  private:
    std::unique_ptr<TnClientDataSet> FCdsCaixa, FCdsExtrato;
};
