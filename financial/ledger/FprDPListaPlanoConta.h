// The account list dialog: the chart of accounts of the active office as a collapsible tree, searched by text, and,
// as a selection dialog, the chosen account in pResult.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPListaPlanoConta : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }

    // One row of the tree.
    struct TnLinha {
        QString controle;   // synthetic rows: "+" collapsed, "-" expanded; "" for analytic rows
        QString tipo;       // "S" for synthetic rows
        QString descrConta; // classification, five blanks, description
        int conta = 0;
        QString classifConta;
        int tipoConta = 0; // 1 synthetic, 2 analytic
        QVariant codigoEscrit;
        QString nome;
    };

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    QStringList PegarRelatorios() const override;

    const QList<TnLinha> &Grade() const { return FLinhas; }
    int Atual() const { return FAtual; }
    void SetAtual(int linha);

    // Collapses (a "-" row) or expands (a "+" row) the synthetic row; other rows change nothing.
    void Recolher(int linha);
    void Expandir(int linha);
    // Filter toggle: puts the filter text aside, or back.
    void AlternarFiltro();
    // From the current row (or the one after it) down: the first row that matches; false (cursor back) with the
    // message "Texto não encontrado!!" when none does.
    Q_INVOKABLE bool Pesquisar(const QString &texto);
    bool PesquisarProximo();
    // The current row as the selection: refused when of the wrong kind.
    void Confirmar();
    // The caller asked for an account (a filter kind, a kind of account or "selection only"), rather than the
    // chart to browse.
    bool EhSelecao() const;
    // "Pesquisar": asks for the text ("Pesquisar...", the last one proposed) and searches from the current row.
    Q_INVOKABLE bool PerguntarPesquisa();
    // "RelatorioLctoCtb" (F6): the chart as a report (nFprRRPlanoEspecSSaldo), analytic accounts under their
    // groups.
    Q_INVOKABLE void ImprimirRelatorio();
    // "FprConta": the current row's account in its entry form; the list is read again afterwards.
    Q_INVOKABLE void AbrirConta();

    // The grid as the framework's modal presenter draws it.
    Q_INVOKABLE QString Titulo() const { return npqPowerParam().Caption(); }
    Q_INVOKABLE QStringList Colunas() const;
    Q_INVOKABLE QString Rotulo(const QString &campo) const;
    Q_INVOKABLE bool Editavel(const QString &campo) const;
    Q_INVOKABLE int Linhas() const { return int(FLinhas.size()); }
    Q_INVOKABLE QVariant Valor(int linha, const QString &campo) const;
    Q_INVOKABLE int Cor(int linha) const;
    // Typing "-" or "+" in a synthetic row's control cell collapses or expands it; anything else makes the row current.
    Q_INVOKABLE bool Editar(int linha, const QString &campo, const QVariant &valor);
    Q_INVOKABLE QStringList NomesBotoes() const;
    Q_INVOKABLE bool Pressionar(const QString &botao);
    Q_INVOKABLE bool FecharComo(int modalResult);
    Q_INVOKABLE QString UltimaMensagem() const { return FMensagem; }

  private:
    struct TnFonte {
        int conta;
        int tipo;
        QString classif, descr;
        QVariant escrit;
        QString nome;
    };
    void LerFonte();
    void CarregarGrade();
    // The rows as the window's tree: each account under the synthetic account its classification descends from.
    void PreencherArvore();
    void Adicionar(const TnFonte &f, bool recolhida);
    bool Procurar(const QString &texto, int inicio);

    QList<TnFonte> FFonte;
    QList<TnLinha> FLinhas;
    int FAtual = -1;
    QString FFiltroClassifConta;
    QString FUltPesquisa;
    int FTotalRegistros = 0;
    QString FContaSelecionada;
    QString FMensagem;
    TnClientDataSet FCdsArvore;
};
