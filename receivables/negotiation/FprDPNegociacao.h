// "Negociação": a person's open receivable instalments renegotiated into new ones. The open titles are listed,
// marked with Enter (each with its fine, monthly interest rate and discount: in the window typed in the title's
// own dialog, otherwise the panel's), the plan of the new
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
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // A new negotiation: the person's open titles listed, financial instalments, rental titles and sale commissions
    // (those of pTitulos marked: an instalment's code, "L" and a rental title's code, "V" sale/commission; with pGravar
    // the marked ones negotiated and saved in the same run). A stored one (pCodigoAcerto): shown, or deleted with
    // pExcluir.
    void Executar() override;

    // Enter on an origin: marked with the panel's charges, or unmarked.
    Q_INVOKABLE void AlternarSelecao(int linha);
    // "Negociar": the plan of the new instalments from the marked titles and the panel.
    Q_INVOKABLE void Negociar();
    // Saves the negotiation (after Negociar); answers its transaction code.
    Q_INVOKABLE int Gravar();
    Q_INVOKABLE void ExcluirNegociacao();
    // "Detalhamento": the charges of the current marked origin, in their own dialog.
    Q_INVOKABLE void DetalharTitulo();
    // "Imprimir Boletos": the boletos of the shown negotiation's new instalments.
    Q_INVOKABLE void ImprimirBoletos();

    TnClientDataSet &CdsOrigem() { return FCdsOrigem; }
    TnClientDataSet &CdsDestino() { return FCdsDestino; }
    const nFprNegociacao::TnNegociacao &Negociacao() const { return FNegociacao; }

  private:
    // In the window each marked title gets its charges in its own dialog, and "Negociar" opens the plan's dialog;
    // without one (the command line) the panel's values are used.
    bool FNaJanela = false;
    int FLinhaAtual = -1;
    void AbrirTitulo(nFprNegociacao::TnTitulo &titulo);
    void MostrarBoletos(int escrit, int cab, int configuracao, const QDate &data);
    bool DescartarDestinos();
    void CarregarCabecalho();
    void CarregarOrigens();
    void CarregarDestinos();
    void MostrarNegociacao(int acerto);
    void AtualizarBotoes();
    QVariant Celula(int linha, const char *campo) const;
    QString ChaveTitulo(int linha) const;
    bool EhTitulo(const nFprNegociacao::TnTitulo &t, int linha) const;

    TnClientDataSet FCdsOrigem;
    TnClientDataSet FCdsDestino;
    nFprNegociacao::TnNegociacao FNegociacao;
};
