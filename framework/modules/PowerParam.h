// Process bases: the parameter panel model, TnDMPowerParam (+ grid and tab variants) and the standard run of a process.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/TipoControle.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/Progress.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TnClientDataSet;
class TnpqPowerParam;

// What a parameter's text must be: any text, a whole number or a number with decimals (a point or a comma).
// An office parameter (its lookup the office browse, or its dictionary CODIGOESCRIT) is a whole number by itself.
enum class TnTipoValorParam { Texto, Inteiro, Decimal };

// npqptUser: shown in the panel. npqptHidden: never shown, never asked, never
// saved to a parameter file; carries what a caller hands over as text.
enum TnParType { npqptUser, npqptHidden };

// A parameter file that is missing, unreadable, lacks the section asked for or holds a value the panel refuses.
class EnArquivoParamsInvalido : public EnException
{
  public:
    using EnException::EnException;
};

// Parses "caption=value;caption=value;" (the last ";" may be left out).
// Strict: every entry has one "=", a caption and a value (blanks around them
// are dropped); no empty entry, no caption or value twice. Throws EnException
// naming the offending entry. An empty text is an empty list.
QList<TnNomeValor> nParseNomesValores(const QString &texto);

// The declaration of a parameter, in the order of the panel's resource:
//   panel.Add({.Alias = "pDataBase", .Caption = "Data Base", .CtrlType = ntcActData, .Position = 9, .Requerid = true});
struct TnpqParamDef {
    QString Alias{}; // letters, digits and "_", starting with a letter or "_"
    QString Caption{};
    TnParType ParType = npqptUser;
    TnTipoControle CtrlType = ntcEdit;
    QString CtrlNameValues{}; // value list of a combo box
    int Position = 0;
    bool Requerid = false;
    QString Value{};      // the default
    QString Dicionario{}; // DICDATA makes a date editor, DICSIMNAO a "Sim=1;Não=0" combo, when CtrlType is left ntcEdit
    QString Consult{};    // lookup browse, class name without the leading T
    QString ConsultFields{};
    bool ConsultMultSelect = false; // a list of codes and ranges may be chosen (kept as text)
    QString Hint{};
    bool Visible = true;
    bool Enabled = true;
    int MaxLength = 0; // 0: no limit
    // What the editor of a dictionary needs, "name=value;...": a file field (DicArquivoAbrir) takes
    // "Filter=*.csv;DefaultExt=csv".
    QString Propriedades{};
    QString CaptionSeparador{}; // a group title the window shows above the parameter
    TnTipoValorParam Tipo = TnTipoValorParam::Texto;
};

// A parameter of the panel. Its value is text in a canonical form: a date as
// "yyyy-MM-dd", a combo's stored value; the typed getters read that text and
// refuse, with EnField naming the parameter, a text that is not of their type.
// Setting a value never runs the panel's handlers (a person's edit does:
// TnpqPowerParam::AlterarValor); the panel's ItemAlterado signal tells the window.
class TnpqParamItem
{
  public:
    const QString &Alias() const { return FDef.Alias; }
    const QString &Caption() const { return FDef.Caption; }
    QString Rotulo() const { return FDef.Caption.isEmpty() ? FDef.Alias : FDef.Caption; } // for messages
    TnParType ParType() const { return FDef.ParType; }
    bool Oculto() const { return FDef.ParType == npqptHidden; }
    TnTipoControle CtrlType() const { return FDef.CtrlType; }
    const QString &CtrlNameValues() const { return FDef.CtrlNameValues; }
    const QList<TnNomeValor> &NomesValores() const { return FNomesValores; }
    int Position() const { return FDef.Position; }
    bool Requerid() const { return FDef.Requerid; }
    const QString &Default() const { return FDef.Value; }
    const QString &Dicionario() const { return FDef.Dicionario; }
    const QString &Consult() const { return FDef.Consult; }
    const QString &ConsultFields() const { return FDef.ConsultFields; }
    bool ConsultMultSelect() const { return FDef.ConsultMultSelect; }
    const QString &Hint() const { return FDef.Hint; }
    bool Visible() const { return FDef.Visible; }
    bool Enabled() const { return FDef.Enabled; }
    int MaxLength() const { return FDef.MaxLength; }
    const QString &Propriedades() const { return FDef.Propriedades; }
    const QString &CaptionSeparador() const { return FDef.CaptionSeparador; }
    TnTipoValorParam Tipo() const { return FDef.Tipo; }
    // One office, by its code: checked against the offices on the run's checks (ValidarParametros).
    bool EhEscritorio() const;
    // A text of several lines (a memo or a history), edited in a box of several lines.
    bool EhMemo() const;
    TnpqPowerParam *Panel() const { return FPanel; }

    void SetCaption(const QString &caption);
    void SetRequerid(bool requerid);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetHint(const QString &hint);
    void SetMaxLength(int maxLength); // a longer current value is cleared
    // A new value list; the current value is kept when the list still holds it, else cleared.
    void SetCtrlNameValues(const QString &texto);

    // Values
    QString GetAsString() const { return FValor; }
    bool IsEmpty() const { return FValor.trimmed().isEmpty(); }
    int GetAsInteger() const;           // empty: 0
    int GetAsIntegerDef(int def) const; // empty or not a whole number: def
    Decimal GetAsDecimal() const;       // empty: 0; "." or "," as the decimal separator, no grouping
    QDate GetAsDate() const;            // empty: a null date
    bool GetAsBoolean() const;          // "1" true; "0" or empty false
    // What the editor shows: a combo's caption, a date as "dd/MM/yyyy", else the value.
    QString GetText() const;

    // Throw EnField (the value is kept) for a text the parameter cannot hold:
    // a date that is neither "yyyy-MM-dd" nor "dd/MM/yyyy", a value outside the
    // value list, a text that is not a number in a numeric parameter, a text
    // longer than MaxLength. Empty text clears.
    void SetAsString(const QString &valor);
    void SetValue(const QString &valor) { SetAsString(valor); }
    void SetAsInteger(int valor);
    void SetAsDecimal(const Decimal &valor);
    void SetAsDate(const QDate &data); // null date clears
    void SetAsBoolean(bool valor);
    // The inverse of GetText: a combo's caption (letter case ignored), a date as typed.
    void SetText(const QString &texto);
    void Clear() { SetAsString(QString()); }
    void RestaurarPadrao() { SetAsString(FDef.Value); }

    // The canonical form of `valor` for this parameter; throws EnField like SetAsString.
    QString Normalizar(const QString &valor) const;
    bool EhOpcao(const QString &valor) const;
    QString ValoresOpcoes() const;

  private:
    friend class TnpqPowerParam;
    TnpqParamItem(TnpqPowerParam *panel, TnpqParamDef def);
    void Alterado();
    [[noreturn]] void Recusar(const QString &mensagem) const;

    TnpqPowerParam *FPanel;
    TnpqParamDef FDef;
    QList<TnNomeValor> FNomesValores;
    QString FValor;
};

// The parameter panel of a process: its items by alias, the handlers a process
// binds, and what a person does in it (change, enter, leave a parameter).
// Aliases are matched without regard to letter case.
class TnpqPowerParam : public QObject
{
    Q_OBJECT
  public:
    using TnParamEvento = std::function<void(TnpqPowerParam &sender, TnpqParamItem &item)>;

    explicit TnpqPowerParam(QObject *parent = nullptr);
    ~TnpqPowerParam() override;

    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

    // Handlers of the process (npqPowerParamParamChange ...).
    TnParamEvento OnParamChange;
    TnParamEvento OnParamExit;
    TnParamEvento OnParamEnter;

    // Declares a parameter. Throws EnException for an empty or malformed alias,
    // an alias taken, a malformed value list or a default the parameter refuses.
    TnpqParamItem &Add(const TnpqParamDef &def);
    TnpqParamItem &Param(const QString &alias); // throws EnException when absent
    const TnpqParamItem &Param(const QString &alias) const;
    TnpqParamItem *ParamUnCheck(const QString &alias); // nullptr when absent
    // In panel order: by Position, then in the order declared.
    QList<TnpqParamItem *> Items() const;
    int Count() const { return int(FItems.size()); }

    // The editor state of a parameter, by alias (the window draws the item);
    // the Ed*Field setters throw EnException for an unknown alias.
    TnpqParamItem *EdFindFieldControl(const QString &alias) { return ParamUnCheck(alias); }
    void EdEnabledField(const QString &alias, bool enabled) { Param(alias).SetEnabled(enabled); }
    void EdRequiredField(const QString &alias, bool required) { Param(alias).SetRequerid(required); }
    void EdVisibleField(const QString &alias, bool visible) { Param(alias).SetVisible(visible); }

    // A person's edit: sets the value and, when it changed, runs OnParamChange.
    // An item's own change does not run its handler again while it runs.
    void AlterarValor(const QString &alias, const QString &valor);
    void EntrarParam(const QString &alias);
    void SairParam(const QString &alias);
    // Runs OnParamChange for the item as if it had just changed (after a load).
    void ExecutarParamChange(TnpqParamItem &item);

    // What a person does in the window for one parameter: enters its field, types `texto` (a value list's value
    // or caption, a date dd/mm/yyyy or ddmmyyyy) and leaves it, so the enter, change and exit handlers run as
    // they run there. A parameter the window does not let one type (hidden, invisible, disabled) is refused
    // with EnException; a text the field refuses with EnField, the value kept.
    void DigitarValor(const QString &alias, const QString &texto);

    // Values given as "alias=value" (the command line, a scheduled job), typed
    // in the order given, each with DigitarValor. A malformed entry, an unknown
    // alias or one given twice is refused with EnException before anything is
    // typed; a refused value stops at that parameter.
    void AplicarValores(const QStringList &aliasValores);

    // Every value back to its default (no handlers run).
    void RestaurarPadroes();

    // Each parameter shown and enabled that is required must have a value, and
    // an office typed must be one of the offices; throws EnField (alias,
    // message with its caption) for the first that fails.
    void ValidarParametros() const;

    // Parameter files: a small text file of sections "[name]" holding
    // "alias=value" lines, kept in PastaParametros(). `arquivo` is a plain file
    // name (no folder, no ".."): anything else is refused, so a typed value that
    // ends up in a file name cannot reach outside that folder. Hidden parameters
    // are never written or read.
    // Writes the section `secao`; with `manterOutrasSecoes` the other sections of
    // an existing file are kept, else the file holds this section only.
    // Aliases listed in `aliasesExcluidos` (joined by ";") are left out.
    void SaveParamToFile(const QString &arquivo, const QString &secao, bool manterOutrasSecoes = true,
                         const QString &aliasesExcluidos = QString()) const;
    // The "alias=value" pairs of the section, in the file's order; empty when the file or the section is not
    // there. A damaged file throws EnArquivoParamsInvalido. Nothing of a panel changes.
    static QList<QPair<QString, QString>> LerSecaoArquivo(const QString &arquivo, const QString &secao);
    // Loads the section `secao`, except the aliases listed in `aliasesExcluidos`
    // (joined by ";"). Everything is checked before any value is set: a missing
    // file or section, a malformed line or a value a parameter refuses throws
    // EnArquivoParamsInvalido and changes nothing. Aliases the panel does not
    // have are skipped with `ignorarDesconhecidos`, else refused. No handler runs.
    void LoadParamFromFile(const QString &arquivo, const QString &secao, const QString &aliasesExcluidos = QString(),
                           bool ignorarDesconhecidos = true);
    // The installation's folder for parameter files: <data folder>/parametros.
    static QString PastaParametros();

  signals:
    void CaptionAlterado();
    void ItemAdicionado(TnpqParamItem *item);
    // Value, caption, list or state of the item changed.
    void ItemAlterado(TnpqParamItem *item);

  private:
    friend class TnpqParamItem;
    static QString CaminhoArquivo(const QString &arquivo);
    void Notificar(TnpqParamItem *item) { emit ItemAlterado(item); }

    QString FCaption;
    std::vector<std::unique_ptr<TnpqParamItem>> FItems;
    QHash<QString, TnpqParamItem *> FPorAlias; // lower-case alias
    QList<const TnpqParamItem *> FEmAlteracao; // items whose change handler runs now
};

// What a calling report offers a process that runs for it: its message list.
class TnReceptorMensagens
{
  public:
    virtual ~TnReceptorMensagens() = default;
    virtual void MsgLimparListaMensagem() = 0;
    virtual void MsgMensagem(int tipo, const QString &texto) = 0;
};

enum class TnStatusExecucao {
    Concluido, // ran to its end (its message tree may still hold error lines: see Erros)
    Recusado,  // ValidarDado refused the parameters; nothing ran
    Abortado,  // the silent abort: rolled back, nothing shown
    Erro,      // an exception: rolled back; Mensagem holds its text
};

struct TnResultadoExecucao {
    TnStatusExecucao Status = TnStatusExecucao::Concluido;
    QString Mensagem; // the exception's text (Erro, Recusado)
    QString Campo;    // the parameter refused (Recusado) or the field of an EnField
    int Erros = 0;    // error lines the run added to the message tree
    // The run kept what it could and its error lines list the items it refused (TnDMPowerParam::SetConclusaoParcial).
    bool Parcial = false;
    // The run's tally, when it said it was asked to produce items (TnDMPowerParam::PedirItens).
    bool Apurado = false;
    int Gravados = 0;
    int Recusados = 0;
    QString Conclusao; // the last line the base added to the tree (empty: none)
    bool Ok() const { return CodigoSaida() == 0; }
    // The exit code of a run, the same for every process:
    //   0 it did what was asked (warnings allowed);
    //   1 it failed (an exception, the silent abort) or wrote nothing of what was asked;
    //   2 a usage error: a parameter unknown, given twice, refused by its field or by the run's checks;
    //   3 it completed with items refused, and listed on error lines.
    // A run that tallies its items (Apurado) is judged by the tally: nothing written is 1 whatever kinds of line it
    // wrote, written with refusals (or error lines) 3, written without 0. A run that does not is judged by its error
    // lines: none 0; some 3 when it declared a partial conclusion, else 1.
    int CodigoSaida() const;
};

struct TnOpcoesExecucao {
    // Interactive: an error is shown to the user (nMessageDlg). Otherwise only
    // the result carries it (command line, scheduled jobs).
    bool Interativo = true;
    // Confirmations (Confirmar) are answered "Sim" without asking.
    bool ConfirmarAutomaticamente = false;
};

// A guidance strip that the window shows below the parameters: a separator titled Titulo, the text and a link
// opened with one click.
struct TnOrientacao {
    QString Titulo;
    QString Texto;
    QString Link;
};

// A grid the process window draws, over a record set the process owns and fills; the columns are headed by the
// fields' labels. A person's typing in an editable cell reaches the process as text (a date as dd/MM/yyyy, a number
// with its comma): OnAlterarCelula applies it, and an EnException it throws refuses the typing (its message shown,
// the cell kept); without a handler the text goes into that row's field. Whatever the handlers did to the record
// set is shown again after them; a process that changes it at another time calls NotificarGrades.
// With CampoChave and CampoPai the rows are drawn as a tree: a row hangs under the row whose CampoChave equals its
// CampoPai (an empty or unknown parent makes it a root); a tree is read-only.
struct TnpqGradeDef {
    QString Nome{};                     // the grid's name (its object name), one per process
    QString Caption{};                  // the title above the grid, or of its page
    TnClientDataSet *DataSet = nullptr; // the process's; it must live as long as the process
    QString Pagina{};                   // grids of one page share a tab; without a page they stand below the panel
    QStringList Colunas{};              // the fields shown, in order; empty: every visible field
    QStringList Editaveis{};            // the fields a person may type into
    // Lookups of editable cells, "FIELD=Browse;...": F2 or F3 in the cell opens the browse (class name with or
    // without its leading T) and its key field of the same name, else its last key field, comes into the cell.
    QString Consultas{};
    bool Incluir = false; // Ins adds a row (OnIncluir, or an empty row at the end)
    bool Excluir = false; // Del removes the current row after a question (OnExcluir, or the row deleted)
    QString CampoChave{};
    QString CampoPai{};
    std::function<void(int linha, const QString &campo, const QString &texto)> OnAlterarCelula{};
    std::function<void()> OnIncluir{};
    std::function<void(int linha)> OnExcluir{};
    // Enter on a cell that is not editable, Ctrl+Enter anywhere, or a double click on such a cell.
    std::function<void(int linha)> OnEscolher{};
    // A key pressed on the grid (not in an open cell editor), Qt key code and modifiers, before the grid's own keys;
    // true when the process took it. Run like a button's work (ExecutarAcao), the grid read again after it.
    std::function<bool(int linha, int tecla, int modificadores)> OnTecla{};
    // The background of a row, 0xBBGGRR; 0 leaves the grid's own.
    std::function<int(int linha)> CorLinha{};
    // After a typed cell is taken, the cursor goes down to the same cell of the next row.
    bool DescerAposEdicao = false;
    // The cursor went to another row, or the grid took the focus (-1: the grid has no row): what the process's
    // commands on "the current line" work on.
    std::function<void(int linha)> OnLinhaAtual{};
    // A line under the grid (its totals), asked again whenever the grid is read again; none when empty.
    std::function<QString()> Rodape{};
    // The grid is shown only while its record set has rows.
    bool SomenteComLinhas = false;
    // The cursor went to another cell: its row and the field of its column (OnLinhaAtual still runs on a row
    // change). A grid whose cells stand for items of their own (a calendar's days) works with it.
    std::function<void(int linha, const QString &campo)> OnCelulaAtual{};
    // The background of one cell, 0xBBGGRR, before the row's; 0 leaves it to CorLinha.
    std::function<int(int linha, const QString &campo)> CorCelula{};
    // After the grid is read again the cursor goes to this cell (row, field); a row below 0 keeps the cursor.
    std::function<std::pair<int, QString>()> CelulaAposLeitura{};
    // Rows as tall as the lines of their cells (a cell of several lines shows them all).
    bool LinhasPeloConteudo = false;
    // The grid is shown only while this answers true (asked whenever the grid is read again).
    std::function<bool()> Visivel{};
    // Whole rows are selected, several at once (Shift with the arrows, Ctrl+Space, Ctrl or Shift with a click):
    // OnLinhasSelecionadas gets the selected rows, in order, whenever they change. Reading the grid again leaves
    // only the current row selected.
    bool VariasLinhas = false;
    std::function<void(const QList<int> &linhas)> OnLinhasSelecionadas{};
    // The grid took the keyboard focus (before OnLinhaAtual): commands of the window that work on "the grid in
    // use" learn it here.
    std::function<void()> OnFoco{};
};

// A button the process window draws in a bar above the panel (the process's own actions beside Execute).
struct TnpqBotaoDef {
    QString Nome{};    // its object name
    QString Caption{}; // "&" marks the Alt letter
    QString Hint{};
    QString Atalho{}; // a key sequence, "Shift+Ctrl+T"
    bool Visivel = true;
    bool Habilitado = true;
    std::function<void()> OnClick{}; // run with the protections of a run (TnDMPowerParam::ExecutarAcao)
};

// A page of the process window holding another object's window (a process's, an entity's form), the way a work
// area keeps the processes it opened. The object stays the process's.
struct TnpqAbaObjeto {
    QString Nome{};
    QString Caption{};
    QPointer<TnComponent> Objeto{};
};

// Base of every process. A subclass declares its panel in DataModuleCreate
// (after the base) and does its work in Executar; the framework runs it through
// nExecutarProcesso (menu, panel) or ExecutarExterno (another class).
//
// The standard run: ValidarDado, AntesExecutareAbrirTransacao (opens the
// process's transaction), Executar, DepoisExecutareFecharTransacao (commits it).
// Whatever escapes rolls back every transaction level opened during the run,
// so a failure never leaves work half saved, however the process nested its
// own StartTransaction/Commit; EnAbort (Abort()) does the same and shows nothing.
//
// A process may serve a report: a caller that hands over its report
// (SetRelatorioProcesso) makes the run a report run: EhProcesso() is false,
// nothing may be written (the base opens no transaction), confirmations are not
// asked and Msg goes to the report. Objects a caller hands over travel typed
// (SetContexto), never as addresses in text.
class TnDMPowerParam : public TnComponent
{
    Q_OBJECT
  public:
    // A process created by name checks the user's right to it, as its menu action does.
    void DataModuleCreate() override;
    explicit TnDMPowerParam(QObject *parent = nullptr);
    ~TnDMPowerParam() override;

    // Class operation: the selection parameters a run needs (none).
    static QString PegarVerificaSelecao() { return QString(); }

    // Virtual operations in their slot order (Refresh is TnComponent's; the
    // class operations GerarPrincAction and PegarVerificaSelecao are static).
    // Overrides call the base first.
    virtual QString GetFormClass() const;          // the form that hosts the panel: "TnFrmPowerParam"
    virtual void ValidarDado();                    // base: required parameters (TnpqPowerParam::ValidarParametros)
    virtual void ExecutarExterno();                // base: the standard run; exceptions go to the caller
    virtual void Executar();                       // base: the progress starts over
    virtual void AntesConfigurar(QObject *form);   // before the window builds the panel (nullptr without one)
    virtual void DepoisConfigurar(QObject *form);  // after it: handlers, initial states, values from the context
    virtual void DepoisExecutareFecharTransacao(); // base: commits the transaction of the run
    // base: opens it (process runs only, with the connection open and TransacaoExecucao on)
    virtual void AntesExecutareAbrirTransacao();
    virtual QStringList PegarRelatorios() const; // report names offered after a run (none)
    // Asked when the person closes the process's window (its Fechar button, Esc, the window's close): false keeps
    // the window open. Base: true.
    virtual bool FormCloseQuery();
    // Parameters the window does not propose again from the last run (a number taken afresh, a value whose
    // default holds every time).
    virtual QStringList ParametrosNaoLembrados() const { return {}; }

    // AntesConfigurar and DepoisConfigurar in a row, for runs without a window.
    void Configurar(QObject *form = nullptr);

    // The panel.
    TnpqPowerParam &npqPowerParam() { return *FPanel; }
    const TnpqPowerParam &npqPowerParam() const { return *FPanel; }
    TnpqParamItem &Param(const QString &alias) { return FPanel->Param(alias); }
    TnpqParamItem *EdFindFieldControl(const QString &alias) { return FPanel->EdFindFieldControl(alias); }
    void EdEnabledField(const QString &alias, bool enabled) { FPanel->EdEnabledField(alias, enabled); }
    void EdRequiredField(const QString &alias, bool required) { FPanel->EdRequiredField(alias, required); }
    void EdVisibleField(const QString &alias, bool visible) { FPanel->EdVisibleField(alias, visible); }

    // Messages. MsgTree adds a line to the message tree (kinds of TnTipoMsg).
    // Msg sends a line where the run's messages go: the calling report in a
    // report run (when it takes messages), else the tree.
    TnMsgTreeNode *MsgTree(int tipo, const QString &texto, TnMsgTreeNode *pai = nullptr);
    void Msg(int tipo, const QString &texto);
    QSharedPointer<TnMsgTreeLista> GetMsgTreeLista() const { return FMsgTree; }
    // Writes into `lista` from now on (another process's tree); nullptr gives the process a tree of its own again.
    // A run clears the tree only when it is the process's own.
    void SetMsgTreeLista(QSharedPointer<TnMsgTreeLista> lista);
    bool MsgTreeCompartilhada() const { return FMsgTreeCompartilhada; }
    // Show the tree after running (the window reads it).
    void SetMsgTreeExibir(bool exibir) { FMsgTreeExibir = exibir; }
    bool MsgTreeExibir() const { return FMsgTreeExibir; }

    // The window's own Executar and Fechar (set in DepoisConfigurar): a process that works by its own buttons and
    // the pages it holds hides its Executar, and its Fechar while a page shows one (a page's Fechar closes the
    // window).
    void SetAcoesPadraoVisiveis(bool visiveis) { FAcoesPadraoVisiveis = visiveis; }
    bool AcoesPadraoVisiveis() const { return FAcoesPadraoVisiveis; }

    // Guidance for the window (set in DepoisConfigurar; an empty title shows none).
    void SetOrientacao(const TnOrientacao &orientacao) { FOrientacao = orientacao; }
    const TnOrientacao &Orientacao() const { return FOrientacao; }

    // Progress of the run (hidden again when the run ends).
    TnFraProgresso &Progresso() { return *FProgresso; }
    void SetProgressoVisivel(bool visivel);
    void ConfigurarProgressoTotal(int inicio, int quantidade, const QString &texto = QString());
    void IncProgressoTotal(int passos = 1);

    // Asks "Sim"/"Não" (true for "Sim"). Not asked in a report run or when the
    // run was started with ConfirmarAutomaticamente.
    bool Confirmar(const QString &texto);

    // What a caller hands over, by alias. A QObject is held guarded (it reads as
    // nullptr once destroyed); any other pointer must outlive the run. Read back
    // with the type it was given (nullptr when absent or of another type).
    void SetContexto(const QString &alias, QObject *objeto);
    template <class T>
    requires(!std::derived_from<T, QObject>) void SetContexto(const QString &alias, T *ponteiro)
    {
        SetContextoAny(alias, ponteiro ? std::any(ponteiro) : std::any());
    }
    template <class T> T *Contexto(const QString &alias) const
    {
        if constexpr (std::derived_from<T, QObject>) {
            return dynamic_cast<T *>(ContextoObjeto(alias));
        } else {
            const std::any *a = ContextoAny(alias);
            if (!a)
                return nullptr;
            if (T *const *p = std::any_cast<T *>(a))
                return *p;
            return nullptr;
        }
    }

    // The calling report (alias "pRelatorioProcesso"). Once a report was handed
    // over the run stays a report run, even if the report is destroyed meanwhile.
    void SetRelatorioProcesso(QObject *relatorio);
    QObject *RelatorioProcesso() const { return ContextoObjeto(QStringLiteral("pRelatorioProcesso")); }
    template <class T> T *RelatorioProcessoAs() const { return dynamic_cast<T *>(RelatorioProcesso()); }
    bool EhProcesso() const { return !FModoRelatorio; }

    // Whether the base opens a transaction around Executar (default true). A
    // process that must commit for real inside its run (before calling a
    // remote service, say) turns it off and manages its own.
    void SetTransacaoExecucao(bool usar) { FTransacaoExecucao = usar; }
    bool TransacaoExecucao() const { return FTransacaoExecucao; }
    bool EmExecucao() const { return FEmExecucao; }
    // Whether the run under way was started from a window (TnOpcoesExecucao::Interativo): a person is there to
    // answer a question that is not part of the work (offer a report) and to look at what is shown. False for
    // runs from the command line, scheduled jobs and another class (ExecutarExterno), and outside a run.
    bool ExecucaoInterativa() const { return FEmExecucao && FInterativo; }
    // A dialog process: its window closes, confirmed, after a run that ended without error (an exception of the run
    // keeps it open, the refused parameter focused).
    void SetFecharAposExecutar(bool fechar) { FFecharAposExecutar = fechar; }
    bool FecharAposExecutar() const { return FFecharAposExecutar; }
    // A run that keeps the items it could (committed) and lists the ones it refused on error lines says so here:
    // it ends with exit code 3 instead of 1. Each run starts without it. A run that tallies its items needs not.
    void SetConclusaoParcial(bool parcial) { FConclusaoParcial = parcial; }
    bool ConclusaoParcial() const { return FConclusaoParcial; }

    // The tally of a run that produces items (a lot and its RPS, a file and its titles, a receipt of a return
    // line, an invoice, a cancellation with the city): the run says it was asked to produce them (PedirItens, at
    // the start of Executar, before any early return), counts each item it wrote (ItemGravado) and each it refused
    // (ItemRecusado, which lists it on an error line). The exit code and the tree's last line come from the tally
    // (TnResultadoExecucao::CodigoSaida, TextoConclusao), never from the kinds of line: a refusal written as a
    // warning still leaves a run that wrote nothing at 1.
    // An item counted inside a transaction counts once that transaction commits, and not at all when it is undone;
    // a success line written inside a transaction that is undone becomes a warning "Desfeito: ...". The tally lives
    // with the message tree: a class that another runs with its tree (SetMsgTreeLista) counts for that run.
    void PedirItens();
    void ItemGravado(int quantidade = 1);
    TnMsgTreeNode *ItemRecusado(const QString &texto, TnMsgTreeNode *pai = nullptr);
    // Items refused that the run already listed on error lines of its own.
    void ItensRecusados(int quantidade = 1);
    // The last line of a run that tallies its items, its kind following the exit code (0 success, 3 warning,
    // 1 error). Base: "Concluído: 3 gravados, 2 recusados.", "Nada foi gravado." ...; a process may put it in its
    // own words.
    virtual QString TextoConclusao(const TnResultadoExecucao &r) const;

    // Grids and buttons of the window, declared in DataModuleCreate or DepoisConfigurar. AdicionarGrade throws
    // EnException for a grid without name or record set, or a name taken; AdicionarBotao for a name taken.
    void AdicionarGrade(const TnpqGradeDef &def);
    const std::vector<TnpqGradeDef> &GradesDeclaradas() const { return FGrades; }
    const TnpqGradeDef *Grade(const QString &nome) const;
    void AdicionarBotao(const TnpqBotaoDef &def);
    const std::vector<TnpqBotaoDef> &BotoesDeclarados() const { return FBotoes; }
    // A button's state changes; the window follows (BotoesAlterados). Throws EnException for an unknown button.
    void SetBotaoVisivel(const QString &nome, bool visivel);
    void SetBotaoHabilitado(const QString &nome, bool habilitado);
    void SetBotaoCaption(const QString &nome, const QString &caption);
    // The window reads the grids again (after the process changed their record sets outside a handler).
    void NotificarGrades() { emit GradesAlteradas(); }
    // The pages of other objects the window shows, and the one in front (-1: none); the window follows (AbasAlteradas).
    void SetAbasObjetos(const QList<TnpqAbaObjeto> &abas, int ativa);
    const QList<TnpqAbaObjeto> &AbasObjetos() const { return FAbasObjetos; }
    int AbaObjetoAtiva() const { return FAbaObjetoAtiva; }
    // Runs a button's or grid handler's work the way a run protects it: every transaction level it opened rolled
    // back on failure, the error shown unless the silent abort.
    TnResultadoExecucao ExecutarAcao(const std::function<void()> &trabalho, const TnOpcoesExecucao &opcoes = {});

  signals:
    void GradesAlteradas();
    void BotoesAlterados();
    void AbasAlteradas();

  protected:
    // The standard run, throwing: what ExecutarExterno and nExecutarProcesso do.
    void ExecutarPadrao();
    // Runs `trabalho` as one step of the process: refused while a run is under
    // way; on any exception every transaction level opened inside is rolled
    // back and the exception goes on; a level left open is rolled back and
    // reported; the progress is hidden at the end.
    void ExecutarProtegido(const std::function<void()> &trabalho);
    // ExecutarProtegido's outcome as a result, shown to the user when interactive.
    TnResultadoExecucao Resultado(const std::function<void()> &trabalho, const TnOpcoesExecucao &opcoes);

  private:
    friend TnResultadoExecucao nExecutarProcesso(TnDMPowerParam &, const TnOpcoesExecucao &);
    void SetContextoAny(const QString &alias, std::any valor);
    const std::any *ContextoAny(const QString &alias) const;
    QObject *ContextoObjeto(const QString &alias) const;
    void DesfazerTransacoes(int profundidade);

    struct TnContexto {
        bool objeto = false;
        QPointer<QObject> qobj;
        std::any valor;
    };

    TnpqPowerParam *FPanel;     // child QObject
    TnFraProgresso *FProgresso; // child QObject
    QSharedPointer<TnMsgTreeLista> FMsgTree;
    bool FMsgTreeCompartilhada = false;
    bool FMsgTreeExibir = false;
    bool FAcoesPadraoVisiveis = true;
    TnOrientacao FOrientacao;
    QHash<QString, TnContexto> FContexto; // lower-case alias
    bool FModoRelatorio = false;
    bool FTransacaoExecucao = true;
    bool FFecharAposExecutar = false;
    bool FTransacaoAberta = false;
    bool FEmExecucao = false;
    bool FValidou = false; // ValidarDado passed in the current run
    bool FConfirmarAutomatico = false;
    bool FInterativo = false;
    bool FConclusaoParcial = false;
    int FErrosNoInicio = 0;
    TnApuracaoItens FApuracaoNoInicio;
    int FDesfeitosNoInicio = 0;
    void MarcarInicio();
    void Concluir(TnResultadoExecucao &r);
    std::vector<TnpqGradeDef> FGrades;
    std::vector<TnpqBotaoDef> FBotoes;
    QList<TnpqAbaObjeto> FAbasObjetos;
    int FAbaObjetoAtiva = -1;
};

// A process whose result is a grid over an in-memory dataset of its own.
class TnDMPowerParamGrid : public TnDMPowerParam
{
    Q_OBJECT
  public:
    explicit TnDMPowerParamGrid(QObject *parent = nullptr);
    ~TnDMPowerParamGrid() override;
    QString GetFormClass() const override; // "TnFrmPowerParamGrid"
    TnClientDataSet &nClientDataSet() { return *FDataSet; }
    const TnClientDataSet &nClientDataSet() const { return *FDataSet; }

  private:
    std::unique_ptr<TnClientDataSet> FDataSet;
};

// A grid process on a page of its own, with the actions "Gravar" and "Cancelar"
// (hidden until the process shows them).
class TnDMPowerParamTab : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    explicit TnDMPowerParamTab(QObject *parent = nullptr);
    QString GetFormClass() const override; // "TnFrmPowerParamTab"

    void SetActionGravar(bool visivel);
    void SetActionCancelar(bool visivel);
    bool ActionGravar() const { return FActionGravar; }
    bool ActionCancelar() const { return FActionCancelar; }

    // The actions' work (base: nothing).
    virtual void actGravarExecute();
    virtual void actCancelarExecute();
    // What the buttons call: the action with the protections of a run (every
    // transaction level it opened rolled back on failure, the error shown
    // unless silent abort).
    TnResultadoExecucao Gravar(const TnOpcoesExecucao &opcoes = {});
    TnResultadoExecucao Cancelar(const TnOpcoesExecucao &opcoes = {});

  signals:
    void AcoesAlteradas();

  private:
    bool FActionGravar = false;
    bool FActionCancelar = false;
};

// Runs the process the standard way and reports how it ended. Interactive
// runs show an error (a refused parameter as a warning) but never the silent
// abort. The message tree of the process is cleared first when it is its own.
TnResultadoExecucao nExecutarProcesso(TnDMPowerParam &processo, const TnOpcoesExecucao &opcoes = {});

// The one road of a run without a window (the command line, scheduled jobs, tests): the panel set up as the
// window sets it up (Configurar: setup, defaults, initial states), the "alias=value" parameters typed and left
// in the order given (AplicarValores: change, enter and exit handlers, proposals, states), then the standard run
// with the checks the window's Execute runs. A set-up that fails ends as Erro; a parameter refused (unknown,
// given twice, not typable, refused by its field) as Recusado, nothing run.
TnResultadoExecucao nExecutarProcessoSemJanela(TnDMPowerParam &processo, const QStringList &aliasValores,
                                               const TnOpcoesExecucao &opcoes = {.Interativo = false});

// Creates the registered process `className`, runs it with nExecutarProcessoSemJanela and destroys it.
// `mensagens` receives the message tree as text. An unknown class or a class that is not a process ends as Erro.
TnResultadoExecucao nExecutarProcessoPorNome(const QString &className, const QStringList &aliasValores,
                                             QString *mensagens = nullptr,
                                             const TnOpcoesExecucao &opcoes = {.Interativo = false});
