// The record form, the switch between an entity and its browse, and the form factory installed in the menu form.
#include "framework/ui/FrmCadastro.h"

#include "framework/modules/MenuModel.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/Selecao.h"
#include "framework/suite/SuiteDados.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmMenu.h"
#include "framework/ui/QuebraBarra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Shared by nCriarFormulario and nAbrirCadCons. The object type and the form model choose the
// widget: a browse (type 2) gets a read-only grid, an entity of form type ntfPadrao gets the
// record form, ntfCadGrid gets an editable grid, and an entity of another form type a read-only
// grid. With `dono` true the widget is made the owner of `dm`.
QWidget *construir(TnDMClientDataSet &dm, QWidget *parent, bool dono)
{
    TnClientDataSet *ds = dm.nClientDataSet();
    // The record form's constructor reads the dataset's state and may locate a row in it, so the
    // rows are opened before either widget is built.
    if (!ds->Active())
        dm.nClientDataSetOpen();
    const TnFormModel &form = dm.ConstruirForm();
    const bool browse = dm.TipoObjeto() == 2;
    if (!browse && form.TipoForm == ntfPadrao) {
        auto *frm = new TnFrmCadastro(dm, parent);
        // Ownership is set after the constructor has finished, so an exception inside the
        // constructor still leaves `dm` with the caller.
        frm->SetDono(dono);
        return frm;
    }
    auto *grade = new TnFrmGrid(
        dm, !browse && form.TipoForm == ntfCadGrid ? TnFrmGrid::Editavel : TnFrmGrid::SomenteLeitura, parent);
    grade->SetDono(dono);
    if (browse) {
        nEditores::AplicarFiltroSelecao(dm);
        grade->Recarregar();
        // The grid is the context object of the connection, so Qt drops the connection when the
        // grid is destroyed. The data object is asked for again at each signal because the grid
        // may no longer have one.
        QObject::connect(&nDMSelecao(), &TnDMSelecao::SelecaoAtualizada, grade, [grade] {
            if (TnDMClientDataSet *d = grade->DM()) {
                nEditores::AplicarFiltroSelecao(*d);
                grade->Recarregar();
            }
        });
    }
    return grade;
}

// The menu form shows entities and browses through this factory.
const bool gFabricaInstalada = [] {
    // Runs while this translation unit's statics are initialised, so linking the file is enough to
    // register the factory; the bool only gives the lambda a place to run. It passes `dono` as
    // false, so a form shown by the menu never deletes the object it shows.
    nSetFabricaForm([](TnComponent *obj, QWidget *parent) { return nCriarFormulario(obj, parent, false); });
    return true;
}();

} // namespace

// Gives null when `obj` is null or is not a TnDMClientDataSet, since qobject_cast yields null in
// both cases; the caller has to be ready for no widget.
QWidget *nCriarFormulario(TnComponent *obj, QWidget *parent, bool dono)
{
    auto *dm = qobject_cast<TnDMClientDataSet *>(obj);
    if (!dm)
        return nullptr;
    return construir(*dm, parent, dono);
}

// Creates the counterpart named by CadCons, carries the current row over by its key and returns a
// window that is not yet shown; the caller shows it. The result is null when the counterpart
// cannot be created.
QWidget *nAbrirCadCons(TnDMClientDataSet &dm, QWidget *parent)
{
    std::unique_ptr<TnDMClientDataSet> par = nEditores::CriarEntidade(dm.Recurso().CadCons);
    if (!par)
        return nullptr;
    dm.PrepararCadCons(*par);
    par->nClientDataSetOpen();
    TnClientDataSet *ds = dm.nClientDataSet();
    const QStringList chave = dm.CamposChave();
    QVariantList valores;
    // The row is carried over only when there is a key, a current row and no insert under way. One
    // key field missing on either side gives up the positioning, and the window still opens. For a
    // key of fields A and B the search is on "A;B" with two values in that same order.
    bool completa = !chave.isEmpty() && !ds->IsEmpty() && ds->State() != dsInsert;
    for (const QString &k : chave) {
        const TnField *f = ds->FindField(k);
        if (!f || !par->nClientDataSet()->FindField(k)) {
            completa = false;
            break;
        }
        valores << f->Value();
    }
    // The form built next is given ownership and deletes the object in its own destructor, so the
    // unique_ptr has to let go of it first.
    TnDMClientDataSet *bruto = par.release();
    QWidget *w = nullptr;
    try {
        w = construir(*bruto, parent, true);
    } catch (...) {
        delete bruto;
        throw;
    }
    nEditores::LembrarTamanho(*w, bruto->ClassName());
    // Comes after the form is built because the record form's constructor may itself move to the
    // row of the current selection; this later search makes the caller's row win.
    if (completa)
        bruto->nClientDataSet()->Locate(chave.join(QLatin1Char(';')), valores);
    // The widget was filled before the search above moved the cursor, so it is read again to show
    // the row found.
    if (auto *g = qobject_cast<TnFrmGrid *>(w))
        g->Recarregar();
    else if (auto *c = qobject_cast<TnFrmCadastro *>(w))
        c->Atualizar();
    // The widget keeps its parent but becomes a window of its own, so isWindow() holds: Esc may
    // close it and showEvent measures it. Closing it destroys it, and with it the object it owns.
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

// ---- TnFrmCadastro

TnFrmCadastro::TnFrmCadastro(TnDMClientDataSet &dm, QWidget *parent) : QWidget(parent), FDm(&dm)
{
    // The constructor stacks the parts from top to bottom: button bar, header texts, fields,
    // details, field panels, information boxes and status line. Shortcuts, size and the starting
    // row come after, and Atualizar then fills everything. Until that call the labels and boxes
    // bound to functions hold no text.
    setObjectName(QStringLiteral("TnFrmCadastro"));
    // construir has already built the model by the time it gets here; the fallback serves a form
    // constructed directly.
    TnFormModel *form = dm.Form();
    if (!form)
        form = &dm.ConstruirForm();
    setWindowTitle(form->Caption.isEmpty() ? dm.ClassName() : form->Caption);
    // Kept for the life of the form: ChaveTravada, the searches by key and the return from the
    // list all rely on this order of fields.
    FChave = dm.CamposChave();

    auto *raiz = new QVBoxLayout(this);
    // The bar of buttons wraps onto further rows when a class's own buttons make it wider than the widest window
    // the smallest screen holds; it scrolls sideways only past that.
    auto *barraWidget = new QWidget;
    auto *linhasBarra = new QVBoxLayout(barraWidget);
    linhasBarra->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QHBoxLayout;
    linhasBarra->addLayout(barra);
    auto *rolagemBarra = new QScrollArea(this);
    FRolagemBarra = rolagemBarra;
    rolagemBarra->setFrameShape(QFrame::NoFrame);
    rolagemBarra->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagemBarra->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rolagemBarra->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    raiz->addWidget(rolagemBarra);
    // The caption doubles as the button's identity: Atualizar, Botao and the tooltips below find
    // buttons by this text. Changing a caption means changing those comparisons too, or the button
    // stops being enabled and disabled.
    const auto botao = [&](const QString &nome, std::function<void()> fn) {
        FBotoes << nEditores::BotaoBarra(this, barra, nome, std::move(fn));
    };
    // The record actions the class offers (ConfigurarActionForm).
    const auto oferece = [form](TnAcaoForm a) { return form->OfereceAcao(a); };
    botao(QStringLiteral("Primeiro"), [this] { Primeiro(); });
    botao(QStringLiteral("Anterior"), [this] { Anterior(); });
    botao(QStringLiteral("Próximo"), [this] { Proximo(); });
    botao(QStringLiteral("Último"), [this] { Ultimo(); });
    if (oferece(TnAcaoForm::Incluir))
        botao(QStringLiteral("Incluir"), [this] { Incluir(); });
    if (oferece(TnAcaoForm::Alterar))
        botao(QStringLiteral("Alterar"), [this] { Alterar(); });
    if (oferece(TnAcaoForm::Gravar))
        botao(QStringLiteral("Gravar"), [this] { Gravar(); });
    if (oferece(TnAcaoForm::Cancelar))
        botao(QStringLiteral("Cancelar"), [this] { Cancelar(); });
    if (oferece(TnAcaoForm::Excluir))
        botao(QStringLiteral("Excluir"), [this] { Excluir(); });
    // Offered only when the counterpart's name resolves to a class, so the button does not appear
    // where there is nothing to switch to.
    if (oferece(TnAcaoForm::Consulta) && !nEditores::ResolverClasse(dm.Recurso().CadCons).isEmpty())
        botao(QStringLiteral("Consulta"), [this] { AlternarCadCons(); });
    // The class's own tool buttons.
    FBotoesClasse = nEditores::BotoesClasse(
        this, barra, form->Botoes(), [this](const std::function<void()> &fn) { Executar(fn); }, Qt::WindowShortcut,
        [this](const QString &campo, QWidget *foco) {
            // True when the focus is on the field's editor or on a widget inside it, since an
            // editor made of several widgets gives the focus to one of its children.
            const TnEditorCampo *e = Editor(campo);
            return e && foco && e->Editor() && (foco == e->Editor() || e->Editor()->isAncestorOf(foco));
        });
    {
        const QMargins m = raiz->contentsMargins();
        // Its buttons may be shown later: a hidden one keeps its room.
        nEditores::QuebrarBarra(*linhasBarra, nEditores::LarguraMaximaBarra - m.left() - m.right() - 24, true);
    }
    // QScrollArea wants the widget's layout in place before setWidget, so the bar is handed over
    // only once its buttons are in and wrapped.
    rolagemBarra->setWidget(barraWidget);
    rolagemBarra->setWidgetResizable(true);
    rolagemBarra->setMinimumWidth(0);
    // The height always includes room for the horizontal scroll bar. Vertical scrolling is off
    // here, so without that room a scroll bar that appeared would cover the lowest row of buttons
    // with no way to reach it.
    rolagemBarra->setFixedHeight(barraWidget->sizeHint().height() +
                                 rolagemBarra->horizontalScrollBar()->sizeHint().height());

    // Header rows of the class, above the fields.
    for (const TnTextoFormDef &c : form->Cabecalhos()) {
        auto *l = new QLabel(this);
        l->setObjectName(c.Nome);
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        l->setWordWrap(true); // a long notice takes a second line rather than widening the window
        if (!c.Cor.isEmpty())
            l->setStyleSheet(QStringLiteral("color: %1").arg(c.Cor));
        raiz->addWidget(l);
        // Pairs the label with the function that gives its text. Atualizar calls the function
        // again at each refresh and hides the label while the text is empty.
        FTextos.append({l, c.Texto});
    }

    // Holds the field editors and the detail grids under one parent, so that the destructor can
    // take them all down with a single delete before the data objects go.
    FConteudo = new QWidget(this);
    auto *layConteudo = new QVBoxLayout(FConteudo);
    layConteudo->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(FConteudo, 1);

    auto *rolagem = new QScrollArea(FConteudo);
    FRolagem = rolagem;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *campos = new QWidget(rolagem);
    // The class may lay its fields out in header rows and bottom panels; the rest go one per line.
    const bool disposto = !form->LinhasCampos().isEmpty() || !form->PaineisCampos().isEmpty();
    // Names, in upper case, of the fields that a row or panel places. They are gathered before the
    // editors are created because the loop over the controls uses them to decide which fields get
    // a line of their own.
    QSet<QString> dispostos;
    const auto dispor = [&](const TnItemLayoutDef &i) {
        if (!i.Campo.isEmpty())
            dispostos.insert(i.Campo.toUpper());
    };
    for (const TnLinhaCamposDef &l : form->LinhasCampos())
        for (const TnItemLayoutDef &i : l.Itens)
            dispor(i);
    for (const TnPainelCamposDef &p : form->PaineisCampos()) {
        for (const TnLinhaGradeCamposDef &l : p.Linhas)
            for (const QString &c : l.Campos)
                dispostos.insert(c.toUpper());
        for (const TnItemLayoutDef &i : p.Coluna)
            dispor(i);
    }
    auto *camposLay = new QVBoxLayout(campos);
    auto *linhasLay = new QVBoxLayout;
    linhasLay->setSpacing(2);
    camposLay->addLayout(linhasLay);
    auto *formLay = new QFormLayout;
    formLay->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    camposLay->addLayout(formLay);
    if (disposto)
        camposLay->addStretch(1);
    QHash<QString, TnEditorCampo *> porCampo; // upper case
    // Each control gets its editor and label here, even one placed by a row or panel. Those are
    // only created at this point and wait outside the line-by-line layout until `item` or the
    // panel loop takes them. A separator caption is dropped for them, as it belongs to the
    // one-per-line list.
    for (const auto &c : form->Controles()) {
        const bool fora = dispostos.contains(c->campo.toUpper());
        if (!fora && !c->captionSeparador.isEmpty()) {
            auto *sep = new QLabel(c->captionSeparador, campos);
            QFont fonte = sep->font();
            fonte.setBold(true);
            sep->setFont(fonte);
            formLay->addRow(sep);
        }
        auto *ed = new TnEditorCampo(dm, *c, campos);
        auto *rotulo = new QLabel(ed->TextoRotulo(), campos);
        rotulo->setObjectName(QStringLiteral("lbl") + c->campo);
        rotulo->setBuddy(ed->Editor());
        if (!fora)
            formLay->addRow(rotulo, ed);
        // The editors only report; storing the value, choosing from a list and running the entry
        // handler are done by the form, which owns the order of those steps.
        connect(ed, &TnEditorCampo::Alterado, this, [this](TnEditorCampo *e) { AoAlterar(e); });
        connect(ed, &TnEditorCampo::PedirEscolha, this, [this](TnEditorCampo *e) { AoEscolher(e); });
        connect(ed, &TnEditorCampo::Entrou, this, [this](TnEditorCampo *e) { AoEntrar(e); });
        FEditores << ed;
        // The two maps fold case differently: FRotulos is keyed in lower case and porCampo in
        // upper case. A lookup has to fold the name the same way or it finds nothing.
        FRotulos.insert(c->campo.toLower(), rotulo);
        porCampo.insert(c->campo.toUpper(), ed);
    }
    // An item of a row or panel: the field's label and editor, or a computed box with its caption.
    const auto item = [&](QWidget *dono, const TnItemLayoutDef &i) -> QPair<QLabel *, QWidget *> {
        if (!i.Campo.isEmpty()) {
            // A name in the layout with no control behind it gives a pair of nulls, and both
            // callers skip the item.
            TnEditorCampo *ed = porCampo.value(i.Campo.toUpper());
            if (!ed)
                return {nullptr, nullptr};
            // The editor was created under the scrolled fields, but a panel lies outside them, so
            // the editor and its label move to whichever widget will lay them out.
            ed->setParent(dono);
            QLabel *rotulo = FRotulos.value(i.Campo.toLower());
            rotulo->setParent(dono);
            if (i.Largura > 0)
                ed->setFixedWidth(i.Largura);
            return {rotulo, ed};
        }
        auto *rotulo = new QLabel(i.Caixa.Label, dono);
        auto *caixa = new QLineEdit(dono);
        caixa->setObjectName(i.Caixa.Nome);
        caixa->setReadOnly(true);
        // The box only displays a computed text, so Tab passes over it and goes from one editable
        // field to the next.
        caixa->setFocusPolicy(Qt::NoFocus);
        // The width given by the layout item wins over the box's own; an item with width 0 falls
        // back to the latter.
        caixa->setFixedWidth(i.Largura > 0 ? i.Largura : i.Caixa.Largura);
        caixa->setAlignment(i.Caixa.Direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        caixa->setToolTip(i.Caixa.Hint);
        rotulo->setToolTip(i.Caixa.Hint);
        rotulo->setBuddy(caixa);
        FCaixas.append({caixa, i.Caixa.Texto});
        return {rotulo, caixa};
    };
    for (const TnLinhaCamposDef &l : form->LinhasCampos()) {
        auto *linha = new QHBoxLayout;
        linha->setSpacing(6);
        for (const TnItemLayoutDef &i : l.Itens) {
            const auto [rotulo, editor] = item(campos, i);
            if (!editor)
                continue;
            linha->addWidget(rotulo);
            // Items with a set width and computed boxes get no stretch, while a field without a
            // width gets 1 and grows into the spare room. In a row with one field of 120 and one
            // of 0, only the second widens, sharing the room with the stretch at the end of the
            // row.
            linha->addWidget(editor, i.Largura > 0 || i.Campo.isEmpty() ? 0 : 1);
            linha->addSpacing(12);
        }
        linha->addStretch(1);
        linhasLay->addLayout(linha);
    }
    rolagem->setWidget(campos);
    // Without a layout of the class's own the fields take two parts of the spare height to one for
    // each grid or tab set below. Laid-out fields get none, because their height is fixed at the
    // end of the constructor.
    layConteudo->addWidget(rolagem, disposto ? 0 : 2);
    CriarDetalhes(FConteudo, layConteudo);

    // The class's panels of fields below the details: the grid in the middle, the column on the right.
    for (const TnPainelCamposDef &p : form->PaineisCampos()) {
        auto *painel = new QFrame(FConteudo);
        painel->setObjectName(p.Nome);
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setFixedHeight(p.Altura);
        auto *h = new QHBoxLayout(painel);
        h->addStretch(1);
        auto *grade = new QGridLayout;
        grade->setHorizontalSpacing(6);
        grade->setVerticalSpacing(2);
        // Row 0 holds the headings and column 0 the captions of the lines, so everything else is
        // shifted by one: the second field of the first line goes to row 1, column 2.
        for (int c = 0; c < p.Titulos.size(); ++c) {
            auto *t = new QLabel(p.Titulos[c], painel);
            QFont negrito = t->font();
            negrito.setBold(true);
            t->setFont(negrito);
            grade->addWidget(t, 0, c + 1, Qt::AlignHCenter);
        }
        for (int r = 0; r < p.Linhas.size(); ++r) {
            const TnLinhaGradeCamposDef &l = p.Linhas[r];
            auto *caption = new QLabel(l.Caption, painel);
            grade->addWidget(caption, r + 1, 0);
            for (int c = 0; c < l.Campos.size(); ++c) {
                TnEditorCampo *ed = porCampo.value(l.Campos[c].toUpper());
                // An unknown field leaves its cell empty; the fields after it keep their columns
                // and stay under their own headings.
                if (!ed)
                    continue;
                ed->setParent(painel);
                ed->setFixedWidth(110);
                // The column heading and the line's caption name the cell; the field's own label is not shown.
                delete FRotulos.take(l.Campos[c].toLower());
                if (c == 0)
                    caption->setBuddy(ed->Editor());
                grade->addWidget(ed, r + 1, c + 1);
            }
        }
        // The row after the last line absorbs the spare height, keeping the lines together at the
        // top: three lines fill rows 1 to 3 and row 4 stretches.
        grade->setRowStretch(int(p.Linhas.size()) + 1, 1);
        h->addLayout(grade);
        h->addSpacing(24);
        auto *coluna = new QFormLayout;
        coluna->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const TnItemLayoutDef &i : p.Coluna) {
            const auto [rotulo, editor] = item(painel, i);
            if (!editor)
                continue;
            // Fields without a width of their own get the same 130 pixels so that the column lines
            // up. Computed boxes already had their width set in `item`.
            if (i.Largura <= 0 && !i.Campo.isEmpty())
                editor->setFixedWidth(130);
            coluna->addRow(rotulo, editor);
        }
        auto *v = new QVBoxLayout;
        v->addLayout(coluna);
        v->addStretch(1);
        h->addLayout(v);
        layConteudo->addWidget(painel, 0);
    }

    // The class's information panels, below the fields.
    for (const TnPainelInfoDef &p : form->PaineisInfo()) {
        auto *painel = new QWidget(this);
        painel->setObjectName(p.Nome);
        painel->setFixedHeight(p.Altura);
        auto *v = new QVBoxLayout(painel);
        v->setContentsMargins(10, 2, 10, 2);
        auto *titulo = new QLabel(painel);
        titulo->setObjectName(p.Nome + QStringLiteral("Titulo"));
        QFont negrito = titulo->font();
        negrito.setBold(true);
        titulo->setFont(negrito);
        v->addWidget(titulo);
        FTextos.append({titulo, p.Titulo});
        auto *linha = new QHBoxLayout;
        linha->setSpacing(6);
        for (const TnCaixaInfoDef &c : p.Caixas) {
            auto *rotulo = new QLabel(c.Label, painel);
            auto *caixa = new QLineEdit(painel);
            caixa->setObjectName(c.Nome);
            caixa->setReadOnly(true);
            caixa->setFocusPolicy(Qt::NoFocus);
            caixa->setFixedWidth(c.Largura);
            caixa->setAlignment(c.Direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            caixa->setToolTip(c.Hint);
            rotulo->setToolTip(c.Hint);
            linha->addWidget(rotulo);
            linha->addWidget(caixa);
            linha->addSpacing(14);
            FCaixas.append({caixa, c.Texto});
        }
        linha->addStretch(1);
        v->addLayout(linha);
        v->addStretch(1);
        raiz->addWidget(painel);
    }

    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("nStatus"));
    // The status bar: the record's position, then the class's panels.
    auto *status = new QHBoxLayout;
    status->addWidget(FStatus, 1);
    for (const TnTextoFormDef &p : form->PaineisStatus()) {
        auto *l = new QLabel(this);
        l->setObjectName(p.Nome);
        l->setFrameShape(QFrame::StyledPanel);
        if (p.Largura > 0)
            l->setFixedWidth(p.Largura);
        status->addWidget(l);
        FTextos.append({l, p.Texto});
    }
    raiz->addLayout(status);
    // Keys of every record form: F10 or Ctrl+S saves, Esc cancels the edit (asking
    // when something was typed) or closes the window, F5 reads the rows again.
    const auto atalho = [this](const QKeySequence &k, std::function<void()> fn) {
        auto *sc = new QShortcut(k, this);
        // The key works only while the focus is inside this form. Several forms in the same window
        // can then use the same keys without Qt treating them as ambiguous.
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(sc, &QShortcut::activated, this, std::move(fn));
    };
    // The save keys exist only where the class offers saving. Esc and Ins are always registered,
    // as they also serve the detail grids and the closing of the window.
    if (oferece(TnAcaoForm::Gravar)) {
        atalho(QKeySequence(Qt::Key_F10), [this] { GravarPelaTecla(); });
        atalho(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { GravarPelaTecla(); });
    }
    atalho(QKeySequence(Qt::Key_Escape), [this] { Escapar(); });
    // Ins in a detail grid that takes rows begins a row there, as its F10 and Esc act on that grid; elsewhere it
    // begins a new record.
    atalho(QKeySequence(Qt::Key_Insert), [this, incluir = oferece(TnAcaoForm::Incluir)] {
        // A grid that does not offer Incluir does not keep the key: it falls through and begins a
        // new record on the form, if the class allows one.
        if (TnFrmGrid *g = DetalheComFoco(); g && g->Botao(QStringLiteral("Incluir"))) {
            g->Incluir();
            return;
        }
        if (incluir)
            Incluir();
    });
    const QList<QPair<QString, QString>> teclas = {{QStringLiteral("Incluir"), QStringLiteral("Ins")},
                                                   {QStringLiteral("Gravar"), QStringLiteral("F10")},
                                                   {QStringLiteral("Cancelar"), QStringLiteral("Esc")}};
    for (QPushButton *b : std::as_const(FBotoes))
        for (const auto &[nome, tecla] : teclas)
            if (b->text() == nome)
                b->setToolTip(QStringLiteral("%1 (%2)").arg(nome, tecla));
    // Fits a 1024x768 screen; the fields scroll when the form is taller. As wide as its buttons and fields need
    // (the bar scrolls only beyond the screen's width).
    const int largura = qMax(barraWidget->sizeHint().width(), campos->sizeHint().width()) + 48;
    resize(qBound(760, largura, 1000), form->DetalhesNoForm() ? 700 : FAbas.isEmpty() ? 520 : 660);
    nEditores::CaberNaTela(*this);
    // Opened on the chosen office's record when the selection names the whole key.
    TnClientDataSet *ds = dm.nClientDataSet();
    const auto selecao = nEditores::ValoresSelecao(*ds);
    QVariantList valores;
    // The outer loop follows the key, so the values come out in the order that Locate needs
    // whatever the order of the selection.
    for (const QString &k : FChave)
        for (const auto &[campo, valor] : selecao)
            if (campo.compare(k, Qt::CaseInsensitive) == 0)
                valores << valor;
    // A partial key does not move the form: a key of two fields with only one of them selected
    // gives one value against two names, and the row stays as it was. A record already being
    // edited is not left either.
    if (!FChave.isEmpty() && valores.size() == FChave.size() && ds->State() == dsBrowse)
        ds->Locate(FChave.join(QLatin1Char(';')), valores);
    // Has to run before the measuring below, because it is what hides the fields that are not
    // visible.
    Atualizar();
    // Laid-out rows keep their height (the fields hidden by now take none); the details take the rest.
    if (disposto) {
        // Drops the sizes cached before Atualizar hid some of the fields; otherwise the height
        // could still count them.
        campos->layout()->invalidate();
        int altura =
            camposLay->contentsMargins().top() + camposLay->contentsMargins().bottom() + linhasLay->sizeHint().height();
        for (int i = 0; i < formLay->rowCount(); ++i) {
            QLayoutItem *campo = formLay->itemAt(i, QFormLayout::FieldRole);
            // isHidden asks whether the widget itself was hidden. isVisible would be false for all
            // of them here, since the window is not on screen yet.
            if (campo && campo->widget() && !campo->widget()->isHidden())
                altura += campo->sizeHint().height() + formLay->verticalSpacing();
        }
        // Rows adding up to 210 give a fixed height of 214; rows adding up to 400 are held at 300
        // and scroll.
        FRolagem->setFixedHeight(qMin(altura + 4, 300));
    }
}

// Looks in three places: text typed but not yet stored, the record being edited, and rows posted
// but not yet applied. An insert counts as a change even while blank, whereas an edit counts only
// if something differs; Escapar drops an untouched edit without asking because of that difference.
bool TnFrmCadastro::TemAlteracoes() const
{
    if (!FDm)
        return false;
    for (TnEditorCampo *e : FEditores)
        if (e->Pendente())
            return true;
    const TnClientDataSet *ds = FDm->nClientDataSet();
    return ds->State() == dsInsert || (ds->State() == dsEdit && FDm->HouveAlteracoes()) || ds->ChangeCount() > 0;
}

// Climbs from the focused widget towards this form and stops at the first grid met. The result is
// null when the focus is on the form's own fields, outside the form, or in a grid that no longer
// has its data object.
TnFrmGrid *TnFrmCadastro::DetalheComFoco() const
{
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto *g = qobject_cast<TnFrmGrid *>(w))
            return g->DM() ? g : nullptr;
    return nullptr;
}

namespace
{
// Wider than the edit test in TemAlteracoes: a dataset out of browse state counts as pending even
// when no value was changed.
bool pendente(const TnClientDataSet &ds)
{
    return ds.State() != dsBrowse || ds.ChangeCount() > 0;
}
} // namespace

// With the focus in a detail grid the row there is saved first, and a refusal stops the key before
// the record is touched. The record is then saved only if it has something pending itself; with
// the focus elsewhere, Gravar runs at once.
void TnFrmCadastro::GravarPelaTecla()
{
    if (TnFrmGrid *g = DetalheComFoco()) {
        g->Tabela()->setFocus(Qt::OtherFocusReason); // a cell being typed hands its text over
        if (pendente(*g->DM()->nClientDataSet()) && !g->Gravar())
            return;
        if (!pendente(*FDm->nClientDataSet()) && !TemAlteracoes())
            return;
    }
    Gravar();
}

// Each press undoes one level, the innermost first: an open drop-down, the row being typed in a
// detail, the record's changes, an edit with no changes, and last the window itself. The order
// matters, as testing the record first would throw away more than the user was looking at.
void TnFrmCadastro::Escapar()
{
    if (!FDm)
        return;
    // Esc on an open drop-down (a list's values, a search's matches) closes the drop-down only.
    if (QWidget *lista = QApplication::activePopupWidget()) {
        lista->close();
        return;
    }
    // In a detail grid, Esc drops the row being typed there (the record stays as it is).
    if (TnFrmGrid *g = DetalheComFoco(); g && pendente(*g->DM()->nClientDataSet())) {
        g->Tabela()->setFocus(Qt::OtherFocusReason);
        g->Cancelar();
        return;
    }
    const TnClientDataSet *ds = FDm->nClientDataSet();
    if (TemAlteracoes()) {
        // A refusal leaves the record and the typed text as they are, and the window stays open.
        if (nEditores::Confirmar(QStringLiteral("Descartar as alterações do registro?"), this))
            Cancelar();
        return;
    }
    // Reached in an edit where nothing was changed, so it is cancelled with no question.
    if (ds->State() != dsBrowse) {
        Cancelar();
        return;
    }
    // A form embedded in another window does not close on Esc; only one standing as its own window
    // does.
    if (isWindow())
        close();
}

// Once styled and shown, the form takes the width its buttons and fields need, within the screen: the bar and
// the fields scroll sideways only beyond it.
void TnFrmCadastro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Measured once, on the first showing as a window. Later showings keep the size the user gave
    // it.
    if (FMedida || !isWindow() || !FRolagem || !FRolagemBarra)
        return;
    FMedida = true;
    // Margins, frames and scroll bars around the viewport have to be added to what the content
    // needs. In a window 900 wide whose bar viewport is 870, a bar needing 950 asks for 950 + 30 =
    // 980. The fields also reserve the width of a vertical scroll bar, which may appear later.
    const int sobra = width() - FRolagem->viewport()->width();
    int largura = 0;
    if (QWidget *barra = FRolagemBarra->widget())
        largura = barra->sizeHint().width() + width() - FRolagemBarra->viewport()->width();
    if (QWidget *campos = FRolagem->widget())
        largura = qMax(largura,
                       campos->minimumSizeHint().width() + sobra + FRolagem->verticalScrollBar()->sizeHint().width());
    // The form is only ever widened here, up to 1000; one that is already wide enough keeps its
    // width.
    if (largura > width()) {
        resize(qMin(largura, 1000), height());
        nEditores::CaberNaTela(*this);
    }
}

void TnFrmCadastro::closeEvent(QCloseEvent *event)
{
    // Starts as true so that an exception from the question, which leaves the assignment undone,
    // still lets the window close.
    bool fechar = true;
    try {
        if (TemAlteracoes()) {
            fechar = nEditores::Confirmar(QStringLiteral("Há alterações não gravadas. Fechar e descartá-las?"), this);
            if (fechar)
                Cancelar();
        }
    } catch (const EnException &) {
        // Nobody to answer (a window closed by a script): what was not stored is dropped.
    }
    if (!fechar) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TnFrmCadastro::AoEntrar(TnEditorCampo *editor)
{
    // The field taking the focus (Tab, or the first refused one after a save) comes into sight.
    if (FRolagem && FRolagem->widget() && FRolagem->widget()->isAncestorOf(editor))
        FRolagem->ensureWidgetVisible(editor, 8, 16);
    // Filling the editors or a missing data object must not set off the entry handler.
    if (FAtualizando || !FDm)
        return;
    TnField *f = editor->Field();
    if (!f || f->Definicao().OnEnter.isEmpty())
        return;
    // The handler runs only during an edit or an insert, so walking through the fields of a record
    // being viewed changes nothing.
    const TnDataSetState st = FDm->nClientDataSet()->State();
    if (st != dsEdit && st != dsInsert)
        return;
    Executar([this, f] {
        // The handler reads the record, so what is still only in the editors is stored first.
        TomarEdicoes();
        FDm->ExecutarManipulador(f->Definicao().OnEnter);
    });
}

TnFrmCadastro::~TnFrmCadastro()
{
    // Editors refer to the form model and grids to the child objects: they go first.
    delete FConteudo;
    // The delete above left these lists with pointers to widgets that are gone, so they are
    // emptied before DoFormDestroy runs the class's code. Clearing FFilhos is what destroys the
    // detail objects, by then free of their grids.
    FEditores.clear();
    FGrades.clear();
    FFilhos.clear();
    // DoFormDestroy is called whether or not the form owns the object; only an owned object is
    // then deleted.
    if (FDm) {
        FDm->DoFormDestroy();
        if (FDono)
            delete FDm.data();
    }
}

// Creates a grid for each detail, either straight on the form or inside tabs. A page the user may
// not open, or whose class cannot be created, gets a label with the reason instead. FGrades is
// keyed by the detail's position in the model, so such a page leaves a gap and the others keep
// their numbers. FFilhos owns the data objects and the grids only refer to them.
void TnFrmCadastro::CriarDetalhes(QWidget *dono, QVBoxLayout *layout)
{
    const TnFormModel *form = FDm->Form();
    // The pages of a form the user may open come with it.
    const TnDependenciasConcedidas concedidas;
    // A page whose class has a right of its own the user lacks shows why in its place; the form still opens.
    const auto recusada = [](const QString &nome) {
        const QString classe = nEditores::ResolverClasse(nome);
        // An empty text means the page may go on. A name that resolves to no class is let through
        // here as well, and ends in the notice of an unavailable detail.
        if (classe.isEmpty() || nPodeExecutar(classe))
            return QString();
        // The answer is already known to be no; the check is repeated for the message its
        // exception carries, which becomes the text of the page.
        try {
            nVerificarPodeExecutar(classe);
        } catch (const EnException &e) {
            return e.Message();
        }
        return QString();
    };
    if (form->DetalhesNoForm()) {
        // Each detail's grid on the form itself.
        for (int indice = 0; indice < form->Detalhes().size(); ++indice) {
            const TnPaginaDetalhe &pag = form->Detalhes()[indice];
            if (const QString motivo = recusada(pag.classe); !motivo.isEmpty()) {
                layout->addWidget(new QLabel(motivo, dono));
                continue;
            }
            std::unique_ptr<TnDMClientDataSet> filho = nEditores::CriarEntidade(pag.classe);
            if (!filho) {
                auto *aviso = new QLabel(QStringLiteral("O detalhe %1 não está disponível.").arg(pag.classe), dono);
                layout->addWidget(aviso);
                continue;
            }
            filho->nClientDataSetOpen();
            filho->ConstruirForm();
            auto *grade = new TnFrmGrid(*filho, TnFrmGrid::Editavel, dono);
            grade->setObjectName(QStringLiteral("nDetalhe%1").arg(indice));
            // Ties the grid to the record's dataset through the page's keys. From then on
            // Atualizar calls AtualizarMestre on each grid so that its rows follow the record
            // shown.
            grade->SetMestre(FDm->nClientDataSet(), pag.chaves);
            layout->addWidget(grade, 1);
            FGrades.insert(indice, grade);
            // The unique_ptr is handed over last, so the detail object is still freed if building
            // its grid throws.
            FFilhos.push_back(std::move(filho));
        }
        return;
    }
    for (const TnPageControl &pc : form->PageControls()) {
        auto *abas = new QTabWidget(dono);
        abas->setObjectName(QStringLiteral("nPageControl%1").arg(pc.id));
        for (int indice : pc.paginas) {
            const TnPaginaDetalhe &pag = form->Detalhes()[indice];
            if (const QString motivo = recusada(pag.classe); !motivo.isEmpty()) {
                auto *aviso = new QLabel(motivo, abas);
                aviso->setAlignment(Qt::AlignCenter);
                aviso->setWordWrap(true);
                // A page without a caption of its own is named as its menu entry is.
                QString titulo = pag.caption;
                if (const TnClassInfo *info = nFindClass(nEditores::ResolverClasse(pag.classe));
                    titulo.isEmpty() && info && info->gerarPrincAction) {
                    // A temporary list that the class fills with its menu actions; the first one's
                    // caption names the tab. With no action the tab stays without a title.
                    TnActionList acoes;
                    info->gerarPrincAction(acoes, nHostModule());
                    if (acoes.Count() > 0)
                        titulo = acoes.At(0)->Caption();
                }
                abas->addTab(aviso, titulo);
                continue;
            }
            std::unique_ptr<TnDMClientDataSet> filho = nEditores::CriarEntidade(pag.classe);
            if (!filho) {
                auto *aviso = new QLabel(QStringLiteral("O detalhe %1 não está disponível.").arg(pag.classe), abas);
                aviso->setAlignment(Qt::AlignCenter);
                abas->addTab(aviso, pag.caption);
                continue;
            }
            filho->nClientDataSetOpen();
            filho->ConstruirForm();
            auto *grade = new TnFrmGrid(*filho, TnFrmGrid::Editavel, abas);
            grade->SetMestre(FDm->nClientDataSet(), pag.chaves);
            // A page without a caption of its own takes the detail's.
            abas->addTab(grade, pag.caption.isEmpty() ? filho->Recurso().Caption : pag.caption);
            FGrades.insert(indice, grade);
            FFilhos.push_back(std::move(filho));
        }
        layout->addWidget(abas, 1);
        // The constructor looks at this list to choose the starting height, so the details have to
        // be created before the form is sized.
        FAbas << abas;
    }
}

TnEditorCampo *TnFrmCadastro::Editor(const QString &campo) const
{
    for (TnEditorCampo *e : FEditores)
        if (e->Campo().compare(campo, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QLabel *TnFrmCadastro::Rotulo(const QString &campo) const
{
    return FRotulos.value(campo.toLower());
}

// The standard buttons are searched first, by caption; the class's own buttons come after, by
// caption or object name. A class button with the same caption as a standard one is therefore
// reached only through its object name, or when the form lacks the standard one.
QPushButton *TnFrmCadastro::Botao(const QString &nome) const
{
    for (QPushButton *b : FBotoes)
        if (b->text().compare(nome, Qt::CaseInsensitive) == 0)
            return b;
    for (QPushButton *b : FBotoesClasse)
        if (b->text().compare(nome, Qt::CaseInsensitive) == 0 ||
            b->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QLineEdit *TnFrmCadastro::Caixa(const QString &nome) const
{
    for (const auto &[caixa, texto] : FCaixas)
        if (caixa->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return caixa;
    return nullptr;
}

QLabel *TnFrmCadastro::Texto(const QString &nome) const
{
    for (const auto &[rotulo, texto] : FTextos)
        if (rotulo->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return rotulo;
    return nullptr;
}

// Null for a page that has no grid, such as one refused to the user or one whose class is
// unavailable.
TnFrmGrid *TnFrmCadastro::Detalhe(int indice) const
{
    return FGrades.value(indice);
}

QString TnFrmCadastro::TextoStatus() const
{
    return FStatus->text();
}

// Key fields are locked on a record that already exists, unless the resource allows changing them.
// They stay open during an insert and on an empty dataset, where beginning to type starts an
// insert.
bool TnFrmCadastro::ChaveTravada(const QString &campo) const
{
    if (FDm->Recurso().PodeAlterarChave)
        return false;
    const TnClientDataSet *ds = FDm->nClientDataSet();
    if (ds->State() == dsInsert || ds->IsEmpty())
        return false;
    for (const QString &k : FChave)
        if (k.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TnFrmCadastro::Atualizar()
{
    if (!FDm)
        return;
    // Loading a value can make an editor signal a change or an entry. While this flag is up
    // AoAlterar and AoEntrar ignore those signals, which would otherwise put the record into edit
    // just by showing it.
    FAtualizando = true;
    for (TnEditorCampo *e : FEditores) {
        // Text typed but not yet stored is left alone, so a refresh set off by another field does
        // not wipe it.
        if (!e->Pendente())
            e->Carregar();
        e->AplicarEstado(ChaveTravada(e->Campo()));
        // A field placed in a panel's grid had its label deleted in the constructor, so finding
        // none here is normal.
        if (QLabel *r = Rotulo(e->Campo())) {
            r->setText(e->TextoRotulo());
            r->setVisible(e->Controle().visible);
        }
    }
    TnClientDataSet *ds = FDm->nClientDataSet();
    const TnDataSetState st = ds->State();
    for (TnFrmGrid *g : std::as_const(FGrades)) {
        g->AtualizarMestre();
        // A record still being inserted has not been stored, so detail rows would have no master
        // to belong to; the grids open up once it has been saved.
        g->setEnabled(st != dsInsert);
    }
    const bool editando = st == dsEdit || st == dsInsert;
    // Rows posted but not yet applied keep Gravar and Cancelar enabled in browse state, so that a
    // save that failed can be tried again or undone.
    const bool pendente = editando || ds->ChangeCount() > 0;
    // Buttons with other captions keep the state they have. Excluir stays enabled during an insert
    // because there it drops the new record.
    for (QPushButton *b : FBotoes) {
        const QString t = b->text();
        if (t == QLatin1String("Gravar") || t == QLatin1String("Cancelar"))
            b->setEnabled(pendente);
        else if (t == QLatin1String("Alterar"))
            b->setEnabled(!editando && !ds->IsEmpty());
        else if (t == QLatin1String("Excluir"))
            b->setEnabled(st == dsInsert || !ds->IsEmpty());
    }
    QString estado;
    if (st == dsInsert)
        estado = QStringLiteral("Incluindo");
    else if (st == dsEdit)
        estado = QStringLiteral("Alterando");
    // The third of ten records being edited reads "Registro 3 de 10 - Alterando"; outside an edit
    // the part after the position is left out.
    const QString posicao = ds->IsEmpty() ? QStringLiteral("Nenhum registro")
                                          : QStringLiteral("Registro %1 de %2").arg(ds->RecNo()).arg(ds->RecordCount());
    FStatus->setText(estado.isEmpty() ? posicao : posicao + QStringLiteral(" - ") + estado);
    // A text the class cannot give now shows empty.
    const auto ler = [](const std::function<QString()> &texto) {
        try {
            return texto ? texto() : QString();
        } catch (const EnException &) {
            return QString();
        }
    };
    for (const auto &[rotulo, texto] : std::as_const(FTextos)) {
        const QString t = ler(texto);
        rotulo->setText(t);
        // A text with nothing to say gives its room back, while the computed boxes below stay in
        // place even when empty.
        rotulo->setVisible(!t.isEmpty());
    }
    for (const auto &[caixa, texto] : std::as_const(FCaixas))
        caixa->setText(ler(texto));
    FAtualizando = false;
}

void TnFrmCadastro::Mostrar(const EnException &e)
{
    nEditores::MostrarErro(e.Message(), this);
    // A refusal that names a field takes the user to it, provided its editor is shown and enabled.
    // isVisibleTo(this) also works when the form itself is not on screen.
    if (const auto *ef = dynamic_cast<const EnField *>(&e))
        if (TnEditorCampo *ed = Editor(ef->FieldName()); ed && ed->isVisibleTo(this) && ed->Editor()->isEnabled())
            ed->Editor()->setFocus(Qt::OtherFocusReason);
}

// The buttons' actions pass through here, so that errors end the same way and the form is
// refreshed after success and failure alike. EnAbort is a silent stop that returns false; an
// EnException refreshes first and shows its message after, so the focus Mostrar sets is the last
// word. Other kinds of exception are not caught.
bool TnFrmCadastro::Executar(const std::function<void()> &acao)
{
    if (!FDm)
        return false;
    bool ok = true;
    try {
        acao();
    } catch (const EnAbort &) {
        ok = false;
    } catch (const EnException &e) {
        ok = false;
        Atualizar();
        Mostrar(e);
        return false;
    }
    Atualizar();
    return ok;
}

// Brings the record level with the screen before an action. A shortcut does not move the focus, so
// the text of the current field may still exist only in its editor. The first pass looks for such
// text, because without it the record must not be put into edit.
void TnFrmCadastro::TomarEdicoes()
{
    bool algum = false;
    for (TnEditorCampo *e : FEditores)
        algum = algum || e->Pendente();
    if (!algum)
        return;
    Editar();
    for (TnEditorCampo *e : FEditores)
        e->Gravar();
}

// Does nothing during an edit or an insert, so it can be called ahead of each change without
// disturbing the one under way.
void TnFrmCadastro::Editar()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    if (ds->State() == dsBrowse)
        ds->Edit(); // an empty dataset starts an insert
}

namespace
{
bool ehTextoCampo(const TnField &f)
{
    return f.DataType() == TnFieldType::String || f.DataType() == TnFieldType::FixedChar;
}
} // namespace

// Does not go through Executar because a refusal of this very field is shown beside it and not in
// a box. The value is stored before ChecarCampo, which reads the field and not the editor, and the
// exit handler runs last, only for an accepted value.
void TnFrmCadastro::AoAlterar(TnEditorCampo *editor)
{
    if (FAtualizando || !FDm)
        return;
    // A refusal of the field just left is said beside it, with the focus kept there; other refusals in a box.
    try {
        Editar();
        editor->Gravar();
        ChecarCampo(editor);
        editor->LimparAviso();
        SairDoCampo(editor);
    } catch (const EnAbort &) {
    } catch (const EnField &e) {
        Atualizar();
        // The exit handler may refuse a different field from the one just left; that refusal goes
        // to a box and Mostrar moves the focus to the field it names.
        if (e.FieldName().compare(editor->Campo(), Qt::CaseInsensitive) != 0) {
            Mostrar(e);
            return;
        }
        editor->MostrarAviso(e.Message());
        editor->Editor()->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const EnException &e) {
        Atualizar();
        Mostrar(e);
        return;
    }
    Atualizar();
}

// Refuses by throwing; returning normally means the value is accepted. The checks go from the
// general to the particular: filling of required fields, codes taken from a register, then federal
// registration numbers.
void TnFrmCadastro::ChecarCampo(TnEditorCampo *editor)
{
    const TnField *f = editor->Field();
    if (!f)
        return;
    // A text of blanks only counts as not filled, so "   " is refused, while a number 0 is a value
    // and passes.
    if (f->Required() && (f->IsNull() || (ehTextoCampo(*f) && f->AsString().trimmed().isEmpty())))
        throw EnField(f->FieldName(), QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(f->DisplayLabel()));
    // A code taken from a register is one the register holds: the name shows beside it, and an unknown code is
    // refused as the field is left (a register this installation does not have is not asked).
    const TnControleCampo &c = editor->Controle();
    // An empty result text beside a filled code is the sign that the register does not hold it. A
    // lookup without a result field, or with its lookup turned off, is not checked.
    if (!f->IsNull() && c.lookupAtivo && !c.lookupResultField.isEmpty() && editor->Resultado() &&
        !nEditores::ResolverClasse(c.lookupBrowse).isEmpty() && editor->TextoResultado().isEmpty())
        throw nEditores::CodigoNaoCadastrado(*f);
    const QString n = f->FieldName().toUpper();
    // Both spellings of the column name are accepted. The type of the number comes from
    // TIPOINSCFEDERAL in the same record, and 0 is passed when that field is missing or null.
    if (n == QLatin1String("INSCFEDERAL") || n == QLatin1String("INSCRFEDERAL")) {
        const TnField *tipo = FDm->nClientDataSet()->FindField(QStringLiteral("TIPOINSCFEDERAL"));
        nSuiteDados::ValidarInscricao(f->FieldName(), tipo && !tipo->IsNull() ? tipo->AsInteger() : 0,
                                      f->IsNull() ? QString() : f->AsString());
    }
}

// The field's exit handler (copying defaults of a client just chosen, say)
// runs once its value is in the record; the editors then show what it set.
void TnFrmCadastro::SairDoCampo(TnEditorCampo *editor)
{
    TnField *f = editor->Field();
    if (!f || f->Definicao().OnExit.isEmpty())
        return;
    // The handler may read other fields, so what is pending in their editors is stored first as
    // well.
    TomarEdicoes();
    if (FDm->ExecutarManipulador(f->Definicao().OnExit))
        Atualizar();
}

void TnFrmCadastro::AoEscolher(TnEditorCampo *editor)
{
    // The choice writes into the record, so the edit is started even when nothing was typed. A
    // chosen value then goes through the same exit handler as a typed one.
    Executar([this, editor] {
        TomarEdicoes();
        Editar();
        editor->Escolher();
        SairDoCampo(editor);
    });
}

// Like the other three moves, first stores what was typed, so that the cursor leaves a record that
// matches the screen. The result is false when storing or moving is refused.
bool TnFrmCadastro::Primeiro()
{
    return Executar([this] {
        TomarEdicoes();
        FDm->nClientDataSet()->First();
    });
}

bool TnFrmCadastro::Anterior()
{
    return Executar([this] {
        TomarEdicoes();
        FDm->nClientDataSet()->Prior();
    });
}

bool TnFrmCadastro::Proximo()
{
    return Executar([this] {
        TomarEdicoes();
        FDm->nClientDataSet()->Next();
    });
}

bool TnFrmCadastro::Ultimo()
{
    return Executar([this] {
        TomarEdicoes();
        FDm->nClientDataSet()->Last();
    });
}

bool TnFrmCadastro::Incluir()
{
    const bool ok = Executar([this] {
        TomarEdicoes();
        TnClientDataSet *ds = FDm->nClientDataSet();
        ds->Append();
        // A new record belongs to the office chosen, unless the class said otherwise.
        for (const auto &[campo, valor] : nEditores::ValoresSelecao(*ds))
            if (TnField *f = ds->FindField(campo); f && f->IsNull() && !f->ReadOnly())
                f->SetValue(valor);
    });
    // Done after Executar because its refresh is what shows, hides and enables the editors for the
    // new record, key fields included. Earlier, the first usable field could be the wrong one.
    if (ok) {
        for (TnEditorCampo *e : FEditores)
            if (e->isVisibleTo(this) && e->Editor()->isEnabled()) {
                e->Editor()->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    return ok;
}

bool TnFrmCadastro::Alterar()
{
    return Executar([this] { Editar(); });
}

// Gives true also when there was nothing to save, which AlternarCadCons counts on to go ahead from
// an unchanged record. A refusal gives false and leaves the notices beside the fields, since they
// are cleared only at the end.
bool TnFrmCadastro::Gravar()
{
    return Executar([this] {
        TomarEdicoes();
        TnClientDataSet *ds = FDm->nClientDataSet();
        if (ds->State() != dsBrowse)
            ds->Post();
        else if (ds->ChangeCount() > 0)
            FDm->AplicarAlteracoes(); // a record posted earlier whose apply failed
        // A save may write detail rows too (instalments of a header, say): pages with nothing pending read
        // their rows again.
        if (ds->ChangeCount() == 0)
            for (const auto &filho : FFilhos)
                if (filho && filho->nClientDataSet()->State() == dsBrowse &&
                    filho->nClientDataSet()->ChangeCount() == 0)
                    filho->Refresh();
        for (TnEditorCampo *e : FEditores)
            e->LimparAviso();
    });
}

bool TnFrmCadastro::Cancelar()
{
    return Executar([this] {
        // The editors are reloaded before the dataset is cancelled so that none is left pending.
        // The refresh at the end skips pending editors and would otherwise leave the discarded
        // text on screen.
        for (TnEditorCampo *e : FEditores) {
            e->Carregar(); // drops what was typed
            e->LimparAviso();
        }
        TnClientDataSet *ds = FDm->nClientDataSet();
        if (ds->State() != dsBrowse)
            ds->Cancel();
        else if (ds->UpdateStatus() != usUnmodified)
            ds->RevertRecord();
    });
}

// During an insert this just drops the new record, with no question. On an empty dataset it does
// nothing and still gives true.
bool TnFrmCadastro::Excluir()
{
    return Executar([this] {
        TnClientDataSet *ds = FDm->nClientDataSet();
        if (ds->State() == dsInsert) {
            ds->Cancel();
            return;
        }
        if (ds->IsEmpty())
            return;
        // A refusal leaves the action before Delete is reached; Executar ends an EnAbort with no
        // message and gives false.
        if (!nEditores::Confirmar(QStringLiteral("Confirma a exclusão do registro?"), this))
            Abort();
        ds->Delete();
    });
}

QWidget *TnFrmCadastro::AlternarCadCons()
{
    // The current record has to be saved before the counterpart opens; a refused save shows its
    // message and the form stays where it is.
    if (!Gravar())
        return nullptr;
    QWidget *w = nullptr;
    Executar([this, &w] { w = nAbrirCadCons(*FDm, window()); });
    // Only a list can send a row back, and only by a key. For another kind of window, or when the
    // opening failed and `w` stayed null, no return is set.
    auto *lista = qobject_cast<TnFrmGrid *>(w);
    if (lista && lista->DM() && !FChave.isEmpty()) {
        // The row chosen in the list (Enter) is the one this form shows.
        QPointer<TnFrmCadastro> form(this);
        // The list and this form are separate windows and either may be gone when a row is chosen.
        // The callback therefore holds guarded pointers and its own copy of the key, and does
        // nothing if one of them has gone.
        QPointer<TnDMClientDataSet> dm(lista->DM());
        const QStringList chave = FChave;
        lista->SetRetorno([form, dm, chave] {
            if (!form || !form->FDm || !dm || dm->nClientDataSet()->IsEmpty())
                return;
            QVariantList valores;
            for (const QString &k : chave) {
                const TnField *f = dm->nClientDataSet()->FindField(k);
                if (!f)
                    return;
                valores << f->Value();
            }
            TnClientDataSet *ds = form->FDm->nClientDataSet();
            // If an edit was begun on this form while the list was open, the choice is ignored
            // rather than moving the cursor away from the record being typed.
            if (ds->State() != dsBrowse)
                return;
            ds->Locate(chave.join(QLatin1Char(';')), valores);
            form->Atualizar();
            form->window()->raise();
            form->window()->activateWindow();
            QApplication::setActiveWindow(form->window());
        });
    }
    if (w)
        w->show();
    return w;
}
