// The message tree of a process run: typed lines, nested under parent lines, shareable between processes.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

// Kinds of message lines. The numbers are the calling convention (MsgTree(0, ...) is an error line).
enum TnTipoMsg : int {
    tmErro = 0,
    tmAviso = 1,
    tmGrupo = 2, // a heading that holds other lines
    tmInformacao = 4,
    tmSucesso = 5,
};

class TnMsgTreeLista;

// What the runs writing into a list were asked to produce and what became of their items: the exit code and the
// last line of a run come from it (TnDMPowerParam::PedirItens, ItemGravado, ItemRecusado).
struct TnApuracaoItens {
    int Pedidos = 0;   // how many times a run said it was asked to produce items
    int Gravados = 0;  // items written (inside a transaction: once it committed)
    int Recusados = 0; // items refused, each listed on an error line
};

// One line. Owned by its list; valid until the list is cleared or destroyed.
class TnMsgTreeNode
{
  public:
    int Tipo() const { return FTipo; }
    const QString &Texto() const { return FTexto; }
    TnMsgTreeNode *Pai() const { return FPai; }
    const QList<TnMsgTreeNode *> &Filhos() const { return FFilhos; }
    int Nivel() const; // 0 for a top line
    TnMsgTreeLista *Lista() const { return FLista; }

  private:
    friend class TnMsgTreeLista;
    TnMsgTreeNode(TnMsgTreeLista *lista, int tipo, QString texto, TnMsgTreeNode *pai)
        : FLista(lista), FTipo(tipo), FTexto(std::move(texto)), FPai(pai)
    {
    }
    TnMsgTreeLista *FLista;
    int FTipo;
    QString FTexto;
    TnMsgTreeNode *FPai;
    QList<TnMsgTreeNode *> FFilhos;
};

// The lines of one or more runs. Several processes may write into one list
// (SetMsgTreeLista); a window or the command line observes it through the signals.
class TnMsgTreeLista : public QObject
{
    Q_OBJECT
  public:
    explicit TnMsgTreeLista(QObject *parent = nullptr);
    ~TnMsgTreeLista() override;

    static bool TipoValido(int tipo);
    // "Erro", "Aviso", "Grupo", "Informação", "Sucesso".
    static QString NomeTipo(int tipo);

    // Adds a line under `pai` (nullptr: a top line). Throws EnException for an
    // unknown kind, or for a parent that is not a live line of this list.
    TnMsgTreeNode *Adicionar(int tipo, const QString &texto, TnMsgTreeNode *pai = nullptr);
    // Removes every line and the tally; the nodes handed out before are gone.
    void Limpar();
    // Bumped by Limpar: work bound to a line (a transaction's outcome) checks it still holds the same lines.
    quint64 Geracao() const { return FGeracao; }

    // A success line whose work was undone (its transaction rolled back) stays, as a warning led by "Desfeito: ",
    // so that nothing reads as saved that was not. Other kinds, and a node that is not a live line, are left alone.
    void MarcarDesfeito(TnMsgTreeNode *no);
    int Desfeitos() const { return FDesfeitos; } // lines marked so since the list was last cleared

    // The tally of the items of the runs writing here.
    const TnApuracaoItens &Apuracao() const { return FApuracao; }
    void ContarPedido() { ++FApuracao.Pedidos; }
    void ContarGravados(int n) { FApuracao.Gravados += n; }
    void ContarRecusados(int n) { FApuracao.Recusados += n; }

    const QList<TnMsgTreeNode *> &Raizes() const { return FRaizes; }
    // Every line, parents before their children, in the order they were added.
    QList<TnMsgTreeNode *> Nos() const;
    int Count() const { return int(FNos.size()); }
    bool IsEmpty() const { return FNos.empty(); }
    int Quantidade(int tipo) const;
    bool TemErro() const { return Quantidade(tmErro) > 0; }
    bool Contem(const TnMsgTreeNode *no) const { return FVivos.contains(no); }

    // The tree as text, one line per node, two blanks of indent per level,
    // each line led by its kind ("Aviso: ..."); group lines show their text only.
    QString Texto() const;

  signals:
    void NoAdicionado(TnMsgTreeNode *no);
    void NoAlterado(TnMsgTreeNode *no); // its kind or text changed (MarcarDesfeito)
    void Limpa();

  private:
    std::vector<std::unique_ptr<TnMsgTreeNode>> FNos; // in order of addition
    QList<TnMsgTreeNode *> FRaizes;
    QSet<const TnMsgTreeNode *> FVivos;
    TnApuracaoItens FApuracao;
    quint64 FGeracao = 0;
    int FDesfeitos = 0;
};
