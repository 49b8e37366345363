// "Negociação" of one title: the fine, monthly interest rate and discount an origin of a negotiation is taken
// with, its interest and new total computed. A small dialog the negotiation opens for a title it marks (or for
// the current one, "Detalhamento"); the title travels in the context "pTitulo", the negotiation date in
// pDataNegociacao. Every close stores the charges in the title, its interest and total computed again.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;
namespace nFprNegociacao
{
struct TnTitulo;
}

class TnFprDPNegociacaoTitulo : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // Computes and shows the interest, the total and the difference, then closes.
    void Executar() override;
    // Refuses the close while a charge is negative or the total would be; else writes the title back.
    bool FormCloseQuery() override;

  private:
    nFprNegociacao::TnTitulo *Titulo() const;
    // The title with the panel's charges, its interest and total computed; throws on a negative charge or total.
    nFprNegociacao::TnTitulo Calculado();
};
