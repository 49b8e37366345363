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
    // Removes every line; the nodes handed out before are gone.
    void Limpar();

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
    void Limpa();

  private:
    std::vector<std::unique_ptr<TnMsgTreeNode>> FNos; // in order of addition
    QList<TnMsgTreeNode *> FRaizes;
    QSet<const TnMsgTreeNode *> FVivos;
};
