// "Negociação": a person's open receivable instalments renegotiated into new ones. The open titles are listed,
// marked with Enter (each with the fine, monthly interest rate and discount of the panel), the plan of the new
// instalments is generated ("Negociar") and the whole saved as one negotiation transaction. A stored negotiation
// is reopened by its code, shown, and deleted ("Excluir Negociação").
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/finance/Negociacao.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPNegociacao : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void ValidarDado() override;
    // A new negotiation: the person's open titles listed (those of pTitulos marked; with pGravar the marked ones
    // negotiated and saved in the same run). A stored one (pCodigoAcerto): shown, or deleted with pExcluir.
    void Executar() override;

    // Enter on an origin: marked with the panel's charges, or unmarked.
    Q_INVOKABLE void AlternarSelecao(int linha);
    // "Negociar": the plan of the new instalments from the marked titles and the panel.
    Q_INVOKABLE void Negociar();
    // Saves the negotiation (after Negociar); answers its transaction code.
    Q_INVOKABLE int Gravar();
    Q_INVOKABLE void ExcluirNegociacao();

    TnClientDataSet &CdsOrigem() { return FCdsOrigem; }
    TnClientDataSet &CdsDestino() { return FCdsDestino; }
    const nFprNegociacao::TnNegociacao &Negociacao() const { return FNegociacao; }

  private:
    void CarregarCabecalho();
    void CarregarOrigens();
    void CarregarDestinos();
    void MostrarNegociacao(int acerto);
    void AtualizarBotoes();
    QVariant Celula(int linha, const char *campo) const;

    TnClientDataSet FCdsOrigem;
    TnClientDataSet FCdsDestino;
    nFprNegociacao::TnNegociacao FNegociacao;
};
