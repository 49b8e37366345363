// Field editors of the generated forms, one per TipoControle, bound to a field of an entity or browse.
#pragma once

class QBoxLayout;
class QPushButton;

#include "framework/data/TipoControle.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TnClientDataSet;
class TnControleCampo;
class TnDMClientDataSet;
class TnField;
class QMenu;
class Decimal;
class EnField;

struct TnBotaoFormDef;

namespace nEditores
{
// A button of a form's toolbar row: named "btn" + caption, never taking the
// focus from the editors, running `fn` when pressed.
// An error as a person sees it: the error icon and "OK" (the dialogs service's message in test mode).
void MostrarErro(const QString &texto, QWidget *parent = nullptr);
// A yes/no question whose default (Enter, Esc) is "Não": for what cannot be undone.
bool Confirmar(const QString &texto, QWidget *parent = nullptr);
// Moves the focus to the next widget that takes it by Tab in the same window.
void FocarProximo(QWidget *atual);
// The refusal of a code the field's register does not hold, as the field is left (a form's editor, a grid's cell,
// a process parameter).
QString TextoCodigoNaoCadastrado(const QString &codigo, const QString &rotulo);
EnField CodigoNaoCadastrado(const TnField &campo);
// A window no larger than the screen's free area (1024x768 less a panel), placed inside it.
void CaberNaTela(QWidget &janela);
// A box of several lines for a form (80 pixels tall): Tab leaves it for the next field, Enter starts a new line,
// and `dica` shows in it while it is empty.
QPlainTextEdit *CaixaDeTexto(QWidget *dono, const QString &dica = QString());
// The size the user last left a window of this class at is taken again as it opens (within the screen), and the
// size it has when it closes is kept for the next time, per user, in the installation's settings.
void LembrarTamanho(QWidget &janela, const QString &classe);
QPushButton *BotaoBarra(QWidget *dono, QBoxLayout *barra, const QString &caption, std::function<void()> fn);
// The tool buttons a class declares for its form (TnFormModel::Botoes), added to `barra`: each runs its OnClick
// through `executar` when clicked or when its key sequence is pressed (in `contexto`: a grid inside another form
// takes its keys only while it has the focus).
QList<QPushButton *> BotoesClasse(QWidget *dono, QBoxLayout *barra, const QList<TnBotaoFormDef> &botoes,
                                  const std::function<void(const std::function<void()> &)> &executar,
                                  Qt::ShortcutContext contexto = Qt::WindowShortcut,
                                  // Whether the widget with the focus is the editor of a field (for CampoFoco).
                                  const std::function<bool(const QString &, QWidget *)> &campoComFoco = {});

// The decimals a number shows: those of its display format when it has one, else its scale.
int CasasExibicao(const TnField &field);
// The text a person reads for a stored value of the field: dates dd/MM/yyyy,
// decimals with a comma, combo values by their caption.
QString TextoExibicao(const TnField &field, const QVariant &value);
// A decimal as a person reads it: thousands dots, decimal comma, `casas` decimals
// (the field's scale; -1 as stored); quantities drop their trailing zeros.
QString TextoDecimal(const Decimal &valor, int casas, bool semZerosFinais = false);
// A CNPJ, CPF, CEP or telephone kept as digits, as a person reads it ("11.444.777/0001-61", "13015-000",
// "3232-1010", "(19) 99876-5432");
// empty for any other field or value.
QString TextoDocumento(const QString &campo, const QString &valor);
// Whether the field holds a CNPJ/CPF, CEP or telephone, typed with or without its punctuation and shown with it.
bool EhDocumento(const QString &campo);
// A document typed with its punctuation, as digits ("13015-000" -> "13015000"); other text as it was.
QString SemPontuacao(const QString &campo, const QString &texto);
// Amounts of money (decimals of two places named as values, prices, balances or totals): shown "R$ 1.250,50".
bool EhDinheiro(const TnField &field);
// Quantity fields (QTD..., QUANT...) are shown without trailing zeros.
bool EhQuantidade(const TnField &field);
// A typed date in dd/MM/yyyy: "010326", "01032026", "1/3/26" and "01/03/2026" are the 1st of March 2026;
// text that is no such date comes back as it was.
QString NormalizarData(const QString &texto);
// Sets the field from what a person typed (decimal comma or point, dd/MM/yyyy
// dates); an empty text clears it. Unreadable text throws EnField naming the field.
void GravarTexto(TnField &field, const QString &texto);

// What a line editor of the field takes: dates dd/mm/aaaa (digits and slashes), whole numbers digits and a sign,
// amounts digits, a sign and the separators, or the field's own valid characters; numbers align right.
// `comoData`: a date whatever the field's type.
void LimitarDigitacao(QLineEdit &editor, const TnField &field, bool comoData = false);
// The Portuguese calendar under `editor`, at the date typed or today; a day chosen is written into the editor
// as dd/MM/yyyy and answers true. `aberto` points at the calendar while it is shown.
bool AbrirCalendario(QLineEdit &editor, QPointer<QMenu> *aberto = nullptr);

// The registered class a form names ("KalvoDCContrato" or "TKalvoDCContrato"); empty when neither is registered.
QString ResolverClasse(const QString &nome);
// A new object of that class as an entity/browse, or nullptr (unknown class, or not an entity/browse).
std::unique_ptr<TnDMClientDataSet> CriarEntidade(const QString &nome);
// "CODIGOESCRIT; NUMERODCTOCR" -> the field names, trimmed, empty ones left out.
QStringList SepararCampos(const QString &campos);

// Narrows an open entity or browse to the current selection: every set selection
// parameter whose column is a field of the dataset (letter case ignored) must
// hold, with the parameter's comparison; a start on a field named "...INICIAL..." with an end on its "...FINAL..."
// twin is a period of validity (the record valid on some day of it). Compared in memory, never spliced into SQL.
// Answers the names of the parameters applied. `somenteIgualdades`: only the parameters that fix one value (the
// office), as a list a record form opens to take a code from is not the working period's (a receipt of March takes
// a receivable due in April).
QStringList AplicarFiltroSelecao(TnDMClientDataSet &dm, bool somenteIgualdades = false);
// The fields of the dataset that a set selection parameter fixes to one value
// (the office chosen), with that value.
QList<QPair<QString, QVariant>> ValoresSelecao(const TnClientDataSet &ds);

// Lets a person choose a row of an open browse; true leaves the browse's cursor on
// the row chosen. The default is a grid dialog for a person and the dialogs
// service's list (one line per row) in test mode or with a scripted service.
using TnSeletorLookup = std::function<bool(TnDMClientDataSet &browse, QWidget *parent)>;
TnSeletorLookup SetSeletorLookup(TnSeletorLookup seletor); // answers the one it replaces (empty: default)
bool EscolherRegistro(TnDMClientDataSet &browse, QWidget *parent);
// The person's lookup: the browse's grid with its search box in a dialog; Enter or
// a double click takes the row, Esc closes it.
bool EscolherPorGrade(TnDMClientDataSet &browse, QWidget *parent);
// One line per row of the browse's view: its visible fields as shown, joined by " - ".
QStringList LinhasRegistros(TnClientDataSet &ds);
} // namespace nEditores

// The editor of one field of a record form. A person's edits stay in the editor
// (Pendente) until the form hands them to the field (Gravar), so the field's
// conversion, checks and change handlers run as for any other writer; Carregar
// shows the field again. Editors whose change is a single act (combo, check,
// check list, lookup pick) ask the form to take it at once (Alterado).
class QComboBox;

class TnEditorCampo : public QWidget
{
    Q_OBJECT
  public:
    TnEditorCampo(TnDMClientDataSet &dm, TnControleCampo &controle, QWidget *parent = nullptr);
    ~TnEditorCampo() override;

    const QString &Campo() const;
    TnTipoControle Tipo() const { return FTipo; }
    TnControleCampo &Controle() const { return FControle; }
    TnField *Field() const;
    // QLineEdit, QComboBox, QDateTimeEdit, QPlainTextEdit, QTextEdit, QListWidget or QCheckBox.
    QWidget *Editor() const { return FEditor; }
    QLabel *Resultado() const { return FResultado; }             // lookups: the result field shown
    QToolButton *Botao() const { return FBotao; }                // lookups: opens the browse
    QToolButton *BotaoCalendario() const { return FCalendario; } // dates: opens the calendar
    // A refusal of the field, shown beside the editor (and as its tooltip) until the field takes a value.
    void MostrarAviso(const QString &texto);
    void LimparAviso();
    QLabel *Aviso() const { return FAviso; } // nullptr before the first refusal
    // Dates: the calendar under the editor (F2 or Alt+Down), at the date typed or today.
    void AbrirCalendario();
    QMenu *CalendarioAberto() const; // while it is shown

    void Carregar();
    bool Pendente() const { return FPendente; }
    // The pending edit into the field (nothing when none); EnField when the field refuses it.
    void Gravar();
    // Enabled, visible, read-only and required mark from the form model;
    // `travado`: read-only whatever the model says (a key field of a stored row).
    void AplicarEstado(bool travado = false);
    // The required mark is part of the label text the form shows.
    QString TextoRotulo() const;

    // Lookups: opens the browse for a choice and copies its key fields into this
    // dataset's (the dataset must be editing). False when cancelled or not a lookup.
    bool Escolher();
    // The value of the result field for the key now in the record; empty when none.
    QString TextoResultado();

  signals:
    // A person finished a change: the form takes it (Gravar) now.
    void Alterado(TnEditorCampo *editor);
    // The lookup button was pressed: the form puts the record in edit and calls Escolher.
    void PedirEscolha(TnEditorCampo *editor);
    // The editor took the focus (the field's OnEnter handler runs).
    void Entrou(TnEditorCampo *editor);

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

  private:
    // Value lists longer than this are searched by what is typed (TornarPesquisavel).
    static constexpr int kItensComboPesquisavel = 30;
    void TornarPesquisavel(QComboBox *cb);
    void Marcar();
    void MarcarETomar();
    QStringList ValoresMarcados() const;
    TnDMClientDataSet *Browse();
    // This record's key fields and the browse's, paired in order.
    void ParesChave(QStringList &nossos, QStringList &deles) const;

    TnDMClientDataSet &FDm;
    TnControleCampo &FControle;
    TnTipoControle FTipo;
    QWidget *FEditor = nullptr;
    QLabel *FResultado = nullptr;
    QToolButton *FBotao = nullptr;
    QToolButton *FCalendario = nullptr;
    QLabel *FAviso = nullptr;
    QPointer<QMenu> FCalendarioAberto;
    std::unique_ptr<TnDMClientDataSet> FBrowse;
    bool FBrowseTentado = false;
    bool FCarregando = false;
    bool FPendente = false;
};
