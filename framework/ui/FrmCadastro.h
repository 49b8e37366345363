// The record form the framework builds from an entity's form model, and the form factory of entities and browses.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class EnException;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TnComponent;
class TnDMClientDataSet;
class TnEditorCampo;
class TnFrmGrid;

// The window for an entity or browse, built from its declaration: the dataset is
// opened when it is not, the form model built (AntesConfigurar, DepoisConfigurar),
// a browse narrowed to the current selection (and again whenever it changes), and
// then by TipoForm a record form, an editable grid or a read-only grid (browses
// always get a grid). With `dono` the window frees the object; nullptr when
// `obj` is no entity or browse. This is the factory the menu form uses.
QWidget *nCriarFormulario(TnComponent *obj, QWidget *parent, bool dono = false);
// Opens the class the object names in CadCons (its browse, or its entity) on the
// object's current key, in a window of its own that frees what it opened;
// nullptr when it names none or that class is not registered.
QWidget *nAbrirCadCons(TnDMClientDataSet &dm, QWidget *parent);

// Labels and editors for the fields (group captions above the fields that start
// one), navigation, insert/edit/post/cancel/delete, and the detail pages of the
// model's page controls, each a grid of the child entity showing the rows whose
// key fields equal this record's.
//
// A person's typing in a stored record puts it in edit. Every refusal of the
// framework (EnField from a field, ValidarDado or the required check, or a
// failed apply) is shown with its message; an EnField focuses its field's
// editor, and the record stays in edit. Key fields cannot change after the
// insert unless the class allows it (PodeAlterarChave).
class TnFrmCadastro : public QWidget
{
    Q_OBJECT
  public:
    explicit TnFrmCadastro(TnDMClientDataSet &dm, QWidget *parent = nullptr);
    ~TnFrmCadastro() override;

    TnDMClientDataSet *DM() const { return FDm; }
    void SetDono(bool dono) { FDono = dono; }

    TnEditorCampo *Editor(const QString &campo) const; // letter case ignored; nullptr for none
    QLabel *Rotulo(const QString &campo) const;
    QPushButton *Botao(const QString &nome) const; // "Primeiro" ... "Excluir", "Consulta", the class's own
    // A header row or status panel the class declared, by name; nullptr when none.
    QLabel *Texto(const QString &nome) const;
    // A box of an information panel, by name.
    QLineEdit *Caixa(const QString &nome) const;
    const QList<QTabWidget *> &PageControls() const { return FAbas; }
    // The grid of a detail page (index into the model's Detalhes()); nullptr when the class is missing.
    TnFrmGrid *Detalhe(int indice) const;
    QString TextoStatus() const;

    // Each answers false when the framework refused (its message was shown).
    bool Primeiro();
    bool Anterior();
    bool Proximo();
    bool Ultimo();
    bool Incluir();
    bool Alterar();
    bool Gravar();
    bool Cancelar();
    bool Excluir();
    QWidget *AlternarCadCons();

    // Something typed or changed that is not stored yet.
    bool TemAlteracoes() const;
    // Esc: cancels the edit (asking when something was typed), or closes the window.
    void Escapar();

    // Hands the editors' pending edits to the fields (EnField on a refusal).
    void TomarEdicoes();
    // Shows the current record again: editors, states, labels, details, buttons.
    void Atualizar();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // The detail page's grid the focus is in; nullptr in the record's own fields.
    TnFrmGrid *DetalheComFoco() const;
    // F10 and Ctrl+S: in a detail grid they save its rows (the cell being typed taken first), then the record.
    void GravarPelaTecla();
    void AoEntrar(TnEditorCampo *editor);
    void SairDoCampo(TnEditorCampo *editor);
    bool Executar(const std::function<void()> &acao);
    void Mostrar(const EnException &e);
    void Editar();
    void AoAlterar(TnEditorCampo *editor);
    // The checks of one field that need no other: required, and a CPF/CNPJ of the kind the record names.
    void ChecarCampo(TnEditorCampo *editor);
    void AoEscolher(TnEditorCampo *editor);
    void CriarDetalhes(QWidget *dono, class QVBoxLayout *layout);
    bool ChaveTravada(const QString &campo) const;

    QPointer<TnDMClientDataSet> FDm;
    QWidget *FConteudo = nullptr;
    class QScrollArea *FRolagem = nullptr; // the fields scroll in it
    class QScrollArea *FRolagemBarra = nullptr;
    bool FMedida = false; // sized to its contents once shown
    QList<TnEditorCampo *> FEditores;
    QHash<QString, QLabel *> FRotulos; // lower-case field name
    QList<QPushButton *> FBotoes;
    QList<QTabWidget *> FAbas;
    std::vector<std::unique_ptr<TnDMClientDataSet>> FFilhos;
    QHash<int, TnFrmGrid *> FGrades; // detail index -> grid
    QLabel *FStatus = nullptr;
    QList<QPushButton *> FBotoesClasse;                          // the class's tool buttons
    QList<QPair<QLabel *, std::function<QString()>>> FTextos;    // header rows, status panels, panel titles
    QList<QPair<QLineEdit *, std::function<QString()>>> FCaixas; // boxes of the information panels
    QStringList FChave;
    bool FDono = false;
    bool FAtualizando = false;
};
