// "Conciliação Bancária": the cash entries of a bank account and the lines of its statement file side by side,
// matched automatically, linked and unlinked by hand, and saved. Each process (each tab) has its own engine.
#pragma once

#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/modules/PowerParam.h"

#include <QHash>
#include <QSet>

// The statement file's kind and path, as the reconciliation and the description collection ask for them.
void FprParametrosArquivoExtrato(TnpqPowerParam &p);

class TnFprDPConciliacaoBancaria : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    TnFprDPConciliacaoBancaria();
    ~TnFprDPConciliacaoBancaria() override;
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    // Saves the links; a failed save keeps them on the screen and in the engine.
    void actGravarExecute() override;
    // Undoes every link, automatic ones included.
    void actCancelarExecute() override;

    // Enter on a cash row: it takes (or gives back) its open value; on a statement row: it is marked or not.
    Q_INVOKABLE void SelecionarCaixa(int linha);
    Q_INVOKABLE void SelecionarExtrato(int linha);
    // "Adicionar Caixa/Extrato" (F6): a link of the selected rows, refused when the two sides do not add up. In the
    // link grid: the cash entry the save makes for the current link, edited in the detail; with several link rows
    // selected, the office of their entries, asked once.
    Q_INVOKABLE void AdicionarCaixaExtrato();
    // Delete on a link row: the link is undone and its items come back.
    Q_INVOKABLE void DesfazerLigacao(int linha);
    // "Conciliação Parcial" (Shift+Alt+P): how much of the current cash row the next link takes, asked in its
    // dialog.
    Q_INVOKABLE void ConciliacaoParcial();
    // "Agrupamento Caixa/Extrato" (Ctrl+Shift+A): the items of the current link, when it groups several.
    Q_INVOKABLE void Agrupamento();
    // "Desfazer Conciliação" (Ctrl+Shift+D): what was saved for the lines of the statement read is taken back,
    // after a question; the lines and their cash entries are open again.
    Q_INVOKABLE void DesfazerConciliacao();

    TnConciliacaoBancaria &Motor() { return *FMotor; }
    TnClientDataSet &CdsCaixa() { return *FCdsCaixa; }
    TnClientDataSet &CdsExtrato() { return *FCdsExtrato; }
    TnClientDataSet &CdsCaixaExtrato() { return *FCdsCaixaExtrato; }
    int CodigoConta() const { return FCodigoConta; }

  private:
    void Mostrar();
    // The part of a cash item the next link takes: 0 unselects it; outside 0..open is refused.
    void DefinirValorConciliar(int hash, const Decimal &parte);
    void AtualizarBotoes();
    void NaGradeLigacoes(bool nela);
    QList<TnCaixaExtrato *> LigacoesSelecionadas();
    void Recarregar();
    void MensagensDoMotor();
    std::unique_ptr<TnConciliacaoBancaria> FMotor;
    int FContarLigacoes = 0; // links the run without a window records: its items
    std::unique_ptr<TnClientDataSet> FCdsCaixa, FCdsExtrato, FCdsCaixaExtrato;
    QHash<int, Decimal> FSelCaixa; // cash item -> the part the next link takes
    QSet<int> FSelExtrato;
    int FCodigoConta = 0;
    int FGrupoCaixa = 0, FGrupoExtrato = 0;
    int FLinhaLigacao = -1;
    QList<int> FLinhasLigacao;     // the link rows selected
    bool FNaGradeLigacoes = false; // the link grid is the one in use
    int FLinhaCaixa = -1;
};
