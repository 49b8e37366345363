// Form model: what the framework builds from an entity's fields (labels, editors, lookups, value lists, detail pages),
// as plain data for the UI to render.
#pragma once

#include <functional>

#include "framework/data/TipoControle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TnClientDataSet;
class TnField;

// How an entity or browse is shown: the default record form, an editable grid, or a read-only grid (browses).
enum TnTipoForm { ntfPadrao, ntfCadGrid, ntfConGrid };

// The editor of one field. Built from the field and its Definicao; the Ed*
// calls of the class change its state afterwards.
struct TnControleCampo {
    QString campo; // field name
    QString label; // DisplayLabel
    TnTipoControle tipo = ntcEdit;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    int displayWidth = 0;
    int maxLength = 0;
    QString hint;
    QString displayFormat;
    QChar passwordChar;
    QString captionSeparador;
    QList<TnNomeValor> valores; // combo box entries
    // Lookup (ntcLink / ntcLinkEdit): browse to search and how its row maps to the field.
    QString linkKeyFields;
    QString lookupBrowse;
    QString lookupKeyFields;
    QString lookupResultField;
    QString lookupCadastro;
    bool lookupAtivo = true; // false while the class asked to ignore lookups (SetIgnorarLookup)
};

// A page of a page control showing a child entity filtered by the parent's key fields.
struct TnPaginaDetalhe {
    QString classe;     // child entity class name
    QStringList chaves; // key fields shared with the parent, in order
    QString caption;
    int pageControl = -1; // the page control holding the page
    bool opcao = false;   // the caller's flag, kept for the renderer
};

struct TnPageControl {
    int id = 0;
    QList<int> paginas; // indexes into Detalhes()
};

// One Ed* change as it was asked, in order (for the renderer and for tests).
struct TnMudancaCampo {
    enum Tipo { Enabled, Visible, ReadOnly, Required } tipo;
    QString campo;
    bool valor;
};

// A tool button the record form adds to its bar, after the record buttons.
struct TnBotaoFormDef {
    QString Nome{};
    QString Caption{};
    QString Hint{};
    QString Atalho{}; // a key sequence, "F6", "Ctrl+I"
    std::function<void()> OnClick{};
    // A button of a menu: it shows these items under the field being typed, and OnMenu gets the chosen one's
    // index (0-based) in place of OnClick.
    QStringList Menu{};
    std::function<void(int)> OnMenu{};
    // When set, the button (and its shortcut) works only while this field's editor has the focus; several fields
    // may be listed, separated by ";".
    QString CampoFoco{};
    // A menu that follows the field being typed (one of CampoFoco): the items of that field (none: the button is
    // disabled there), and OnMenuCampo gets the field and the chosen index.
    std::function<QStringList(const QString &campo)> MenuCampo{};
    std::function<void(const QString &campo, int)> OnMenuCampo{};
};

// A text the record form shows and reads again whenever the record moves or changes: a header row above the
// fields or a panel of the status bar.
struct TnTextoFormDef {
    QString Nome{};
    std::function<QString()> Texto{};
    QString Cor{};   // the text's colour ("red"); empty: the window's
    int Largura = 0; // a status panel's width in pixels; 0: as its text needs
};

// A box of an information panel: a caption and a read-only text (no tab stop), read again like a header row.
struct TnCaixaInfoDef {
    QString Nome{};
    QString Label{};
    int Largura = 100;
    bool Direita = false; // right-aligned
    QString Hint{};
    std::function<QString()> Texto{};
};

// A panel at the bottom of the record form, above the status bar: a bold title and a row of labelled boxes.
struct TnPainelInfoDef {
    QString Nome{};
    std::function<QString()> Titulo{};
    int Altura = 80;
    QList<TnCaixaInfoDef> Caixas{};
};

// A place in a header row or a panel of the record form: a field's editor with its label, or (no field) a computed
// read-only box.
struct TnItemLayoutDef {
    QString Campo{};        // the field; empty: Caixa
    int Largura = 0;        // the editor's width in pixels; 0: its own
    TnCaixaInfoDef Caixa{}; // the computed box
};

// A row of the record form's header: its items side by side, each label as wide as its text.
struct TnLinhaCamposDef {
    QList<TnItemLayoutDef> Itens{};
};

// One line of a grid of fields: its caption and the fields of the columns, in order.
struct TnLinhaGradeCamposDef {
    QString Caption{};
    QStringList Campos{};
};

// A panel at the bottom of the record form's detail area: a grid of fields in the middle (captions on the left,
// the columns under their headings) and a column of items on the right.
struct TnPainelCamposDef {
    QString Nome{};
    int Altura = 230;
    QStringList Titulos{}; // the grid's column headings
    QList<TnLinhaGradeCamposDef> Linhas{};
    QList<TnItemLayoutDef> Coluna{};
};

// A panel beside the grid of an editable grid form: a check list with its title, column heading, status line and
// rows of totals. The grid goes into a left panel (three quarters of the width) under a caption bar naming its key,
// the list into the right one; the keys of both bars move the focus there.
struct TnListaMarcacaoDef {
    QString Nome{};
    QString AtalhoGrade{}; // key of the grid's bar ("Alt+2"); its caption is "(ALT+2)"
    QString AtalhoLista{}; // key of the list's bar
    std::function<QString()> Titulo{};
    std::function<QString()> Cabecalho{};
    std::function<QStringList()> Itens{};
    std::function<bool(int)> Marcavel{};  // whether the entry may be checked (it carries a title)
    std::function<bool()> Habilitada{};   // whether the list takes checks
    std::function<QString(int)> Status{}; // the status line for the entry selected
    // An entry checked by the person: the list and totals are read again afterwards; a refusal throws EnException.
    std::function<void(int)> Marcar{};
    std::function<void(int)> Abrir{}; // a double click or Ctrl+Enter on an entry
    QList<QPair<QString, std::function<QString()>>> Totais{};
};

// The record actions of a form (ConfigurarActionForm).
enum class TnAcaoForm { Navegar, Incluir, Alterar, Gravar, Cancelar, Excluir, Consulta };

class TnFormModel
{
  public:
    TnFormModel() = default;
    TnFormModel(const TnFormModel &) = delete;
    TnFormModel &operator=(const TnFormModel &) = delete;

    QString Caption;
    TnTipoForm TipoForm = ntfPadrao;

    // One editor per field of the dataset, in field order (replaces what was built).
    // A value list that does not parse throws EnException naming the line.
    void Construir(const TnClientDataSet &ds);
    bool Construido() const { return FConstruido; }

    const std::vector<std::unique_ptr<TnControleCampo>> &Controles() const { return FControles; }
    // The editor of a field (letter case ignored); nullptr when the form has none.
    TnControleCampo *EdFindFieldControl(const QString &campo) const;

    // State changes of an editor; a field without editor throws EnException
    // naming it (a misspelt name in a class would otherwise go unnoticed).
    void EdEnabledField(const QString &campo, bool valor);
    void EdVisibleField(const QString &campo, bool valor);
    void EdReadOnlyField(const QString &campo, bool valor);
    void EdRequiredField(const QString &campo, bool valor);
    bool EdEnabledField(const QString &campo) const;
    const QList<TnMudancaCampo> &Mudancas() const { return FMudancas; }

    void SetIgnorarLookup(bool v);
    bool IgnorarLookup() const { return FIgnorarLookup; }

    // A new page control; answers its id.
    int CriarPageControl();
    // A detail page on `pageControl` (a new page control when -1). Key fields are joined by ";".
    // Answers the page's index in Detalhes().
    int CriarDetalhe(const QString &classe, const QString &chaves, const QString &caption, int pageControl = -1,
                     bool opcao = false);
    const QList<TnPaginaDetalhe> &Detalhes() const { return FDetalhes; }
    const QList<TnPageControl> &PageControls() const { return FPageControls; }

    // What the class adds to the window (in DepoisConfigurar): tool buttons, header rows, status-bar panels,
    // information panels.
    void AdicionarBotao(const TnBotaoFormDef &botao) { FBotoes.append(botao); }
    void AdicionarCabecalho(const TnTextoFormDef &linha) { FCabecalhos.append(linha); }
    void AdicionarPainelStatus(const TnTextoFormDef &painel) { FPaineis.append(painel); }
    void AdicionarPainelInfo(const TnPainelInfoDef &painel) { FPaineisInfo.append(painel); }
    const QList<TnPainelInfoDef> &PaineisInfo() const { return FPaineisInfo; }
    const QList<TnBotaoFormDef> &Botoes() const { return FBotoes; }
    const QList<TnTextoFormDef> &Cabecalhos() const { return FCabecalhos; }
    const QList<TnTextoFormDef> &PaineisStatus() const { return FPaineis; }

    // Header rows and a bottom panel in place of one field per line: the fields they do not place follow the rows,
    // one per line. A field named twice, or one the form has no editor for, throws EnException naming it.
    void AdicionarLinhaCampos(const TnLinhaCamposDef &linha);
    void AdicionarPainelCampos(const TnPainelCamposDef &painel);
    const QList<TnLinhaCamposDef> &LinhasCampos() const { return FLinhas; }
    const QList<TnPainelCamposDef> &PaineisCampos() const { return FPaineisCampos; }
    // Detail grids on the form itself, between the header and the bottom panels, instead of in pages.
    void SetDetalhesNoForm(bool v) { FDetalhesNoForm = v; }
    bool DetalhesNoForm() const { return FDetalhesNoForm; }

    // A check-list panel beside the grid of an editable grid form (at most one).
    void SetListaMarcacao(const TnListaMarcacaoDef &lista)
    {
        FListaMarcacao = std::make_unique<TnListaMarcacaoDef>(lista);
    }
    const TnListaMarcacaoDef *ListaMarcacao() const { return FListaMarcacao.get(); }

    // The record actions the form offers: mode 1 leaves out the kinds given, mode 2 offers only them (navigation
    // always stays). Any other mode throws EnException.
    void ConfigurarActionForm(const QList<TnAcaoForm> &acoes, int modo);
    bool OfereceAcao(TnAcaoForm acao) const;

  private:
    TnControleCampo &Exigir(const QString &campo);
    void Mudar(TnMudancaCampo::Tipo tipo, const QString &campo, bool valor);

    std::vector<std::unique_ptr<TnControleCampo>> FControles;
    QList<TnMudancaCampo> FMudancas;
    QList<TnPaginaDetalhe> FDetalhes;
    QList<TnPageControl> FPageControls;
    QList<TnBotaoFormDef> FBotoes;
    QList<TnTextoFormDef> FCabecalhos, FPaineis;
    QList<TnPainelInfoDef> FPaineisInfo;
    QList<TnLinhaCamposDef> FLinhas;
    QList<TnPainelCamposDef> FPaineisCampos;
    QStringList FCamposDispostos; // upper case
    bool FDetalhesNoForm = false;
    std::unique_ptr<TnListaMarcacaoDef> FListaMarcacao;
    QList<TnAcaoForm> FAcoes{TnAcaoForm::Navegar,  TnAcaoForm::Incluir, TnAcaoForm::Alterar, TnAcaoForm::Gravar,
                             TnAcaoForm::Cancelar, TnAcaoForm::Excluir, TnAcaoForm::Consulta};
    void Dispor(const QString &campo);
    bool FIgnorarLookup = false;
    bool FConstruido = false;
};
