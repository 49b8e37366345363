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
};

// A text the record form shows and reads again whenever the record moves or changes: a header row above the
// fields or a panel of the status bar.
struct TnTextoFormDef {
    QString Nome{};
    std::function<QString()> Texto{};
    QString Cor{}; // the text's colour ("red"); empty: the window's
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
    bool FIgnorarLookup = false;
    bool FConstruido = false;
};
