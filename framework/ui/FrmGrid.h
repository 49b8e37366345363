// Grid forms over an entity or browse: the editable grid (ntfCadGrid) and the read-only browse grid (ntfConGrid).
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class EnException;
class QLabel;
class QPushButton;
class QComboBox;
class QLineEdit;
class QTableView;
class QVBoxLayout;
class TnClientDataSet;
class TnDMClientDataSet;
class TnField;

// The rows of a client dataset's view as a table: one column per visible field,
// headed by its label, cells as a person reads them (TextoExibicao). While the
// dataset edits a row that row shows the edit buffer; an insert shows as one
// more row at the end. The model does not watch the dataset: whoever changes
// it outside the model calls Recarregar.
class TnModeloDataSet : public QAbstractTableModel
{
    Q_OBJECT
  public:
    TnModeloDataSet(TnClientDataSet &ds, bool editavel, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves the dataset to the row (posting another row's edit), edits it and sets
    // the field from the text; a refusal goes to OnErro and answers false.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Only these fields, in this order (empty: every visible field).
    void SetColunas(const QStringList &campos);
    // Only these fields take typing (empty: every field that is not read-only).
    void SetEditaveis(const QStringList &campos);
    // Takes a person's typing in place of the model (an EnException refuses it, as the field would); the rows are
    // read again after it, as it may have rebuilt them.
    std::function<void(int linha, const QString &campo, const QString &texto)> OnAlterar;

    TnField *CampoDaColuna(int coluna) const;      // nullptr for a name column too
    int ColunaDoCampo(const QString &campo) const; // -1 when not shown
    // A read-only column after each field `caption` answers a caption for, showing what `nome` answers for the
    // row (the name of the code a lookup field holds). The rows are read again.
    void SetNomes(std::function<QString(const TnField &campo)> caption,
                  std::function<QString(int linha, const TnField &campo)> nome);
    // The field whose name a column shows; nullptr for any other column.
    TnField *CampoDoNome(int coluna) const;
    // A field's value in a row as the view shows it (the row in edit or being inserted: what is typed).
    QVariant ValorNaLinha(int linha, int campo) const;
    void Recarregar();
    bool Editavel() const { return FEditavel; }

    std::function<void(const EnException &erro)> OnErro;
    // The background of a row, 0xBBGGRR (0: the view's own).
    std::function<int(int linha)> CorLinha;
    // The background of one cell, 0xBBGGRR, before the row's (0: the row's).
    std::function<int(int linha, int coluna)> CorCelula;
    // The text colour of a row, 0xBBGGRR (0: the view's own; a selected row keeps the highlight's).
    std::function<int(int linha)> CorTexto;

  private:
    TnClientDataSet &FDs;
    QList<int> FColunas; // field indexes shown; -(index + 1): the name of that field
    std::function<QString(const TnField &)> FCaptionNome;
    std::function<QString(int, const TnField &)> FNome;
    QStringList FCamposColunas;
    QStringList FEditaveis;
    int FLinhas = -1;               // rows the view was last told of
    bool FEmAlteracao = false;      // OnAlterar runs
    bool FRecarregarDepois = false; // a reset asked for while it ran
    int FVersao = -1;
    bool FEditavel;
    bool FSeletor = false;
    QComboBox *FIndice = nullptr;
    QLineEdit *FPesquisa = nullptr;
};

// Keeps the columns of a table over a TnModeloDataSet as wide as what they show: when the rows are read again (the
// model reset, as when a detail's master gets its rows) every column takes the width of its texts and caption,
// within [minimo, maximo] and at least what its field declares (DisplayWidth); when values change a column only
// widens. A width the person set (by dragging the header) stays for that field. It belongs to the table.
class TnAjusteColunas : public QObject
{
  public:
    TnAjusteColunas(QTableView &tabela, TnModeloDataSet &modelo, int minimo = 48, int maximo = 360);
    void Ajustar(bool somenteAlargar = false);

  private:
    QTableView &FTabela;
    TnModeloDataSet &FModelo;
    int FMinimo, FMaximo;
    QHash<QString, int> FDoUsuario; // upper-case field name -> width the person set
    bool FAjustando = false;
};

// A grid of an entity or browse, with navigation and, when editable, insert,
// post, cancel and delete through the framework (validation refusals are shown
// and the row stays in edit). As a detail (SetMestre) it shows only the rows
// whose key fields equal the master's current row, and new rows take them.
// The form does not own the object unless told (SetDono).
class TnFrmGrid : public QWidget
{
    Q_OBJECT
  public:
    enum TnModo { SomenteLeitura, Editavel };
    TnFrmGrid(TnDMClientDataSet &dm, TnModo modo, QWidget *parent = nullptr);
    ~TnFrmGrid() override;

    TnDMClientDataSet *DM() const { return FDm; }
    TnModeloDataSet *Modelo() const { return FModelo; }
    QTableView *Tabela() const { return FTabela; }
    QPushButton *Botao(const QString &nome) const; // "Primeiro", "Incluir", "Gravar", "Cadastro" ...
    void SetDono(bool dono) { FDono = dono; }

    // The search box over the browse's indexes and the index it searches (nullptr without indexes).
    QLineEdit *Pesquisa() const { return FPesquisa; }
    QComboBox *Indice() const { return FIndice; }
    // The check list the class declared beside the grid; nullptr when none.
    class TnPainelListaMarcacao *PainelLista() const { return FPainelLista; }
    // Moves to the first row whose index columns start with the text (else hold it),
    // ignoring letter case and accents; false when none does.
    bool Pesquisar(const QString &texto);
    // Orders the rows by the column (again: the class's own order).
    void Ordenar(int coluna);
    // Reads the rows again (F5); nothing while changes are pending.
    void Atualizar();
    void AjustarColunas();
    // A class button's work: a refusal shown, the rows read again after it.
    void ExecutarBotao(const std::function<void()> &acao);
    // In a lookup, Enter takes the row instead of opening its record form.
    void SetSeletor(bool v) { FSeletor = v; }
    // A list opened from a record form: Enter hands the row to `retorno` and closes the list.
    void SetRetorno(std::function<void()> retorno) { FRetorno = std::move(retorno); }

    void SetMestre(TnClientDataSet *mestre, const QStringList &chaves);
    // Filters again for the master's current row (after it moved or was posted).
    void AtualizarMestre();
    void Recarregar();

    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    void Incluir();
    // False when the framework refused the row (its message was shown).
    bool Gravar();
    void Cancelar();
    bool Excluir();
    // Opens the paired class (CadCons) on the current row in a window of its own;
    // nullptr when the class names none or it is not registered.
    QWidget *AlternarCadCons();

  signals:
    // Enter on a row (or in the search box).
    void Escolhido();

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    void AtualizarBotoesEdicao();
    void CriarPesquisa(QVBoxLayout *lay);
    void CriarBotoes();
    void Sincronizar(); // dataset cursor -> grid selection, buttons
    void AoMudarLinha(int linha);
    void Erro(const EnException &e);
    // A lookup from a cell: the row in edit, the field's lookup as the record form has it; the key chosen as text.
    QString ConsultarCelula(int linha, const QString &campo, QWidget *pai);

    QPointer<TnDMClientDataSet> FDm;
    TnModeloDataSet *FModelo;
    QTableView *FTabela;
    QLabel *FStatus;
    QList<QPair<QLabel *, std::function<QString()>>> FPaineisStatus; // the class's status panels
    QList<QPushButton *> FBotoes;
    TnClientDataSet *FMestre = nullptr;
    QStringList FChaves;        // the master's link fields
    QStringList FChavesDetalhe; // the same, as this dataset names them
    bool FDono = false;
    bool FComForm = false; // built as the object's form: the form model goes with it
    bool FSincronizando = false;
    TnAjusteColunas *FAjuste = nullptr; // child of the table
    bool FEditavel;
    bool FSeletor = false;
    std::function<void()> FRetorno;
    QComboBox *FIndice = nullptr;
    QLineEdit *FPesquisa = nullptr;
    class TnPainelListaMarcacao *FPainelLista = nullptr; // a child of the form
};
