// "Detalhamento de Títulos": the instalments of a payable or receivable header in a grid, their due dates and
// values adjusted by hand, checked when the window closes and handed back to the header that opened it.
#pragma once

#include "framework/finance/Parcelamento.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

// The caller hands its plan over as the context "pListaTitulos" (a nFprParcelamento::TnListaTitulos it owns)
// before the window is built; the window's close confirms it (Titulos and Confirmado) or leaves it unconfirmed.
class TnFprDPDetalhamentoTitulo : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    // The rows again from the plan handed over: the total split to the cent over the count.
    void Executar() override;
    // The confirmation: refusals ask "Corrigir" (the window stays) or "Cancelar" (it closes unconfirmed).
    bool FormCloseQuery() override;

    // A value or due date typed into row `linha` (0-based), as the person types it.
    void AlterarCelula(int linha, const QString &campo, const QString &texto);
    // The rows as they stand.
    QList<nFprParcelamento::TnParcela> Parcelas() const;
    nFprParcelamento::TnListaTitulos *ListaTitulos() const;

  private:
    void Mostrar(const QList<nFprParcelamento::TnParcela> &parcelas);
};
