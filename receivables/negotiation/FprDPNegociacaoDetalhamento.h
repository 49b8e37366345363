// "Negociação" plan: how the negotiated value is paid. The person and account of the new receivable, the boleto
// configuration, the first due date, the count, the monthly interest rate, the fee and the spacing of the due
// dates; running it generates the new instalments into the negotiation (context "pNegociacao") and lists them.
// Opened by the negotiation's "Negociar" in the window; a close is refused while the panel is not valid.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;
namespace nFprNegociacao
{
struct TnNegociacao;
}

class TnFprDPNegociacaoDetalhamento : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // Generates and lists the new instalments; the window stays open.
    void Executar() override;
    bool FormCloseQuery() override;

  private:
    nFprNegociacao::TnNegociacao *Negociacao() const;
    void CarregarParcelas();
};
