// The process window: editors bound to the panel, the standard run, the message tree and the progress.
#include "framework/ui/FrmProcesso.h"

#include "framework/modules/JanelaProcesso.h"

#include "framework/modules/CodigoDaLista.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Dicionario.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"
#include "framework/ui/EscolhaVarios.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/GradeProcesso.h"
#include "framework/ui/QuebraBarra.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace
{

bool ehData(const TnpqParamItem &item)
{
    return item.CtrlType() == ntcActData ||
           item.Dicionario().compare(QLatin1String("DICDATA"), Qt::CaseInsensitive) == 0;
}

QString textoRotulo(const TnpqParamItem &item)
{
    // A parameter without a caption of its own is called as its dictionary entry.
    QString rotulo = item.Rotulo();
    if (rotulo.isEmpty() || rotulo == item.Alias()) {
        const QString nome = item.Alias().startsWith(QLatin1Char('p')) ? item.Alias().mid(1) : item.Alias();
        const QString dicionario = nRotuloDicionario(item.Dicionario(), nome);
        if (!dicionario.isEmpty())
            rotulo = dicionario;
    }
    return item.Requerid() ? rotulo + QStringLiteral(" *") : rotulo;
}

QColor corTipo(int tipo)
{
    switch (tipo) {
    case tmErro:
        return QColor(170, 0, 0);
    case tmAviso:
        return QColor(160, 90, 0);
    case tmSucesso:
        return QColor(0, 120, 0);
    default:
        return QColor();
    }
}

// Messages wrap inside their column instead of being cut: each row is as tall as its text needs at the column's
// width (a tree view sizes rows as if columns were endless, so the width is given here).
class TnDelegadoQuebra : public QStyledItemDelegate
{
  public:
    explicit TnDelegadoQuebra(QTreeView *arvore) : QStyledItemDelegate(arvore), FArvore(arvore) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        int largura = FArvore->header()->sectionSize(index.column());
        if (index.column() == 0) {
            int nivel = FArvore->rootIsDecorated() ? 1 : 0;
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                ++nivel;
            largura -= FArvore->indentation() * nivel;
        }
        opt.rect = QRect(0, 0, qMax(40, largura), 1);
        opt.features |= QStyleOptionViewItem::WrapText;
        return FArvore->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), FArvore);
    }

  private:
    QTreeView *FArvore;
};

bool ehDicionario(const TnpqParamItem &item, const char *nome)
{
    return item.Dicionario().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// "Filter=*.csv;DefaultExt=csv" -> "*.csv" for "Filter": a property of a file field.
QString propriedade(const TnpqParamItem &item, const QString &nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &parte : item.Propriedades().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (parte.trimmed().startsWith(prefixo, Qt::CaseInsensitive))
            return parte.trimmed().mid(prefixo.size()).trimmed();
    return QString();
}

// While a run that can be stopped shows its progress, the window lets through only what reaches its "Cancelar"
// button; Esc asks to cancel as well. Everything else waits, so nothing can start a second run or close the
// window under the first.
class TnFiltroCancelamento : public QObject
{
  public:
    TnFiltroCancelamento(QWidget *janela, QPushButton *botao, std::function<void()> cancelar)
        : QObject(janela), FJanela(janela), FBotao(botao), FCancelar(std::move(cancelar))
    {
    }
    bool eventFilter(QObject *alvo, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Escape) {
                FCancelar();
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return alvo != FBotao;
        case QEvent::Close:
            return alvo == FJanela;
        default:
            return false;
        }
    }

  private:
    QWidget *FJanela;
    QPushButton *FBotao;
    std::function<void()> FCancelar;
};

// What a field holds: blanks around a value are the editor's, except in a password, where they are part of it.
QString textoDigitado(const QLineEdit &ed)
{
    return ed.echoMode() == QLineEdit::Password ? ed.text() : ed.text().trimmed();
}

// The chooser a field opens: a file to read, a file to write, or a folder.
enum class TnEscolha { Nenhuma, Abrir, Salvar, Pasta };
TnEscolha escolhaDe(const TnpqParamItem &item)
{
    if (ehDicionario(item, "DicArquivoAbrir"))
        return TnEscolha::Abrir;
    if (ehDicionario(item, "DicArquivoSalvar"))
        return TnEscolha::Salvar;
    if (ehDicionario(item, "DicDiretorio"))
        return TnEscolha::Pasta;
    return TnEscolha::Nenhuma;
}

// The last values of each process a user ran from its window, one section per process class.
QString arquivoUltimos()
{
    return QStringLiteral("ultimos-%1.npr").arg(nDMConexao().CodigoUsuario());
}

// What is never kept: a secret typed into a process, and what the process takes afresh every time.
QString naoLembrados(const TnDMPowerParam &processo)
{
    QStringList aliases = processo.ParametrosNaoLembrados();
    for (const TnpqParamItem *item : processo.npqPowerParam().Items())
        if (item->Alias().contains(QLatin1String("senha"), Qt::CaseInsensitive) ||
            item->Alias().contains(QLatin1String("password"), Qt::CaseInsensitive))
            aliases << item->Alias();
    return aliases.join(QLatin1Char(';'));
}

// The name beside a code parameter, for the code it holds.
void mostrarNome(QWidget &janela, const TnpqParamItem &item, const QString &codigo)
{
    auto *rotulo = janela.findChild<QLabel *>(item.Alias() + QStringLiteral("_Nome"));
    if (!rotulo)
        return;
    const nCodigoDaLista::TnProcura r = nCodigoDaLista::Procurar(item, codigo);
    const bool falta = r.lido && !r.achado;
    rotulo->setText(falta ? QStringLiteral("não cadastrado") : r.nome);
    rotulo->setStyleSheet(falta ? QStringLiteral("color: #aa0000") : QString());
}

} // namespace

TnFrmPowerParam::TnFrmPowerParam(TnDMPowerParam &processo, QWidget *parent)
    : QDialog(parent), FProcesso(&processo), FCampos(nullptr), FArvore(new QTreeWidget(this)),
      FTextoProgresso(new QLabel(this)), FTotal(new QProgressBar(this)), FParcial(new QProgressBar(this)),
      FExecutar(new QPushButton(QStringLiteral("Executar"), this))
{
    setObjectName(processo.GetFormClass());
    setWindowTitle(processo.npqPowerParam().Caption().isEmpty() ? processo.ClassName()
                                                                : processo.npqPowerParam().Caption());
    processo.AntesConfigurar(this);

    auto *lay = new QVBoxLayout(this);
    // The process's own buttons, above its parameters, in as many rows as the widest window the smallest screen
    // holds needs.
    FBarra = new QVBoxLayout;
    FBarra->addLayout(new QHBoxLayout);
    lay->addLayout(FBarra);
    // The parameters scroll when the panel is taller than the screen allows.
    FRolagem = new QScrollArea(this);
    FRolagem->setObjectName(QStringLiteral("nRolagemParametros"));
    FRolagem->setWidgetResizable(true);
    FRolagem->setFrameShape(QFrame::NoFrame);
    // Made here, with its widget: a set-up refused above (an exception) leaves nothing of the window behind.
    auto *campos = new QWidget(FRolagem);
    FCampos = new QFormLayout(campos);
    FRolagem->setWidget(campos);
    lay->addWidget(FRolagem, 2);
    for (TnpqParamItem *item : processo.npqPowerParam().Items())
        CriarEditor(item);
    FAreaGrades = new QVBoxLayout;
    lay->addLayout(FAreaGrades, 3);

    auto *botoes = new QHBoxLayout;
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    FFechar = fechar;
    FExecutar->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(FExecutar);
    if (auto *tab = qobject_cast<TnDMPowerParamTab *>(&processo)) {
        // The actions of a process that edits on its own page.
        FGravar = new QPushButton(QStringLiteral("&Gravar"), this);
        FGravar->setObjectName(QStringLiteral("btnGravar"));
        FGravar->setToolTip(QStringLiteral("Gravar (F10 ou Ctrl+S)"));
        FCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
        FCancelar->setObjectName(QStringLiteral("btnCancelar"));
        botoes->addWidget(FGravar);
        botoes->addWidget(FCancelar);
        connect(FGravar, &QPushButton::clicked, this, [this] { Acao(true); });
        connect(FCancelar, &QPushButton::clicked, this, [this] { Acao(false); });
        for (const QKeySequence &tecla : {QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_S)}) {
            auto *atalho = new QShortcut(tecla, this);
            connect(atalho, &QShortcut::activated, this, [this] {
                if (FGravar->isVisible() && FGravar->isEnabled())
                    Acao(true);
            });
        }
        connect(tab, &TnDMPowerParamTab::AcoesAlteradas, this, [this] { AtualizarBotoes(); });
    }
    botoes->addWidget(fechar);
    lay->addLayout(botoes);

    lay->addWidget(FTextoProgresso);
    lay->addWidget(FTotal);
    lay->addWidget(FParcial);
    FCancelarProgresso = new QPushButton(QStringLiteral("Cancelar"), this);
    FCancelarProgresso->setObjectName(QStringLiteral("btnCancelarProgresso"));
    FCancelarProgresso->setToolTip(QStringLiteral("Interromper a execução (Esc)"));
    FCancelarProgresso->setVisible(false);
    lay->addWidget(FCancelarProgresso, 0, Qt::AlignRight);
    connect(FCancelarProgresso, &QPushButton::clicked, this, [this] {
        if (FProcesso)
            FProcesso->Progresso().Cancelar();
    });
    FArvore->setColumnCount(2);
    FArvore->setHeaderLabels({QStringLiteral("Mensagem"), QStringLiteral("Tipo")});
    FArvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FArvore->header()->setStretchLastSection(false);
    FArvore->setMinimumHeight(140);
    FArvore->setWordWrap(true);
    FArvore->setTextElideMode(Qt::ElideNone);
    FArvore->setItemDelegate(new TnDelegadoQuebra(FArvore));
    // A wider or narrower column wraps the messages again.
    connect(FArvore->header(), &QHeaderView::sectionResized, FArvore, [this] { FArvore->doItemsLayout(); });
    lay->addWidget(FArvore, 1);

    connect(FExecutar, &QPushButton::clicked, this, [this] { Executar(); });
    connect(fechar, &QPushButton::clicked, this, [this] {
        // On a page of another process's window, Fechar closes that window (which asks each page).
        if (!isWindow()) {
            window()->close();
            return;
        }
        if (PodeFechar())
            done(FSucesso ? Accepted : Rejected);
    });

    TnpqPowerParam *panel = &processo.npqPowerParam();
    connect(panel, &TnpqPowerParam::ItemAlterado, this, [this](TnpqParamItem *item) { AtualizarEditor(item); });
    connect(panel, &TnpqPowerParam::ItemAdicionado, this, [this](TnpqParamItem *item) { CriarEditor(item); });
    connect(panel, &TnpqPowerParam::CaptionAlterado, this, [this, panel] { setWindowTitle(panel->Caption()); });
    connect(&processo.Progresso(), &TnFraProgresso::Alterado, this, [this] { AtualizarProgresso(); });
    connect(&processo, &TnDMPowerParam::GradesAlteradas, this, [this] { RecarregarGrades(); });
    connect(&processo, &TnDMPowerParam::BotoesAlterados, this, [this] { AtualizarBotoes(); });
    connect(&processo, &TnDMPowerParam::AbasAlteradas, this, [this] { AtualizarAbas(); });

    if (QSharedPointer<TnMsgTreeLista> lista = processo.GetMsgTreeLista()) {
        connect(lista.data(), &TnMsgTreeLista::NoAdicionado, this, [this](TnMsgTreeNode *no) { AdicionarNo(no); });
        connect(lista.data(), &TnMsgTreeLista::NoAlterado, this, [this](TnMsgTreeNode *no) { MostrarNo(no); });
        connect(lista.data(), &TnMsgTreeLista::Limpa, this, [this] {
            FArvore->clear();
            FItensArvore.clear();
            if (FAbasObjetos)
                FArvore->hide();
        });
        for (TnMsgTreeNode *no : lista->Nos())
            AdicionarNo(no);
    }
    AtualizarProgresso();
    processo.DepoisConfigurar(this);
    FExecutar->setVisible(processo.AcoesPadraoVisiveis());
    CriarOrientacao(*lay);
    RecarregarGrades();
    AtualizarBotoes();
    AtualizarAbas();
    // Within a 1024x768 screen: the parameters take what they need up to about half of it, less beside grids.
    const bool comGrades = !FGrades.isEmpty();
    const int altura = qMin(campos->sizeHint().height() + 8, comGrades ? 220 : 380);
    FRolagem->setMinimumHeight(qMin(altura, comGrades ? 120 : 200));
    if (comGrades) {
        FRolagem->setMaximumHeight(altura);
        FArvore->setMinimumHeight(90);
        resize(qBound(760, campos->sizeHint().width() + 40, 1000), 720);
        // A process may ask for its window to open as wide as its grids' columns (its dynamic property
        // "LarguraPelasGrades"), so the last ones do not start behind a scroll; the screen still bounds it.
        if (processo.property("LarguraPelasGrades").toBool()) {
            int colunas = 0;
            for (TnGradeProcesso *g : std::as_const(FGrades))
                if (const QTableView *t = g->Tabela()) {
                    const QHeaderView *cab = t->horizontalHeader();
                    int soma = cab->length();
                    // A stretched last column has whatever room is left: it is counted at its caption's width.
                    if (const int ultima = cab->logicalIndex(cab->count() - 1);
                        cab->stretchLastSection() && ultima >= 0)
                        soma += qMax(0, cab->sectionSizeHint(ultima) + 8 - cab->sectionSize(ultima));
                    colunas = qMax(colunas, t->verticalHeader()->sizeHint().width() + soma +
                                                t->verticalScrollBar()->sizeHint().width() + 2 * t->frameWidth());
                }
            // What surrounds a grid (the window's margins, a page's frame) is added; the rows usually run wider
            // than the captions the columns have now, so it is never less than the 1000 of a window with pages.
            resize(std::max({width(), colunas + 60, 1000}), height());
        }
    } else {
        resize(qMax(560, campos->sizeHint().width() + 40), qMin(altura + 360, 700));
    }
    // A process may ask for its panel to show every item down to one of them (its dynamic property
    // "ParametroFinalPainel", an alias): the panel is then as high as that item's top plus 40 pixels, and does not
    // scroll.
    const QString ultimo = processo.property("ParametroFinalPainel").toString();
    if (QWidget *editor = ultimo.isEmpty() ? nullptr : Editor(ultimo)) {
        // The items stand where they will once the panel has its natural height.
        campos->resize(qMax(campos->width(), campos->sizeHint().width()), campos->sizeHint().height());
        campos->layout()->activate();
        const int h = editor->mapTo(campos, QPoint(0, 0)).y() + 40;
        const int antes = FRolagem->maximumHeight() < QWIDGETSIZE_MAX ? FRolagem->maximumHeight() : altura;
        FRolagem->setMinimumHeight(h);
        FRolagem->setMaximumHeight(h);
        if (h > antes)
            resize(width(), height() + h - antes);
    }
    // A process may ask for its window to open in one of its fields (its dynamic property "CampoInicial", an
    // alias): the field has the focus when the window shows.
    if (QWidget *inicial = Editor(processo.property("CampoInicial").toString()); inicial && inicial->isEnabled())
        inicial->setFocus(Qt::OtherFocusReason);
    nEditores::CaberNaTela(*this);
}

void TnFrmPowerParam::CriarGrades()
{
    if (!FProcesso)
        return;
    std::vector<TnpqGradeDef> defs = FProcesso->GradesDeclaradas();
    // A grid process that declares no grid shows its own record set, read-only, once it has fields.
    if (auto *grade = qobject_cast<TnDMPowerParamGrid *>(FProcesso.data());
        grade && defs.empty() && grade->nClientDataSet().FieldCount() > 0)
        defs.push_back({.Nome = QStringLiteral("nGradeProcesso"), .DataSet = &grade->nClientDataSet()});
    for (const TnpqGradeDef &def : defs) {
        if (Grade(def.Nome))
            continue;
        if (def.Pagina.isEmpty()) {
            auto *g = new TnGradeProcesso(*FProcesso, def, this);
            FAreaGrades->addWidget(g, 1);
            FGrades << g;
            continue;
        }
        if (!FPaginas) {
            FPaginas = new QTabWidget(this);
            FPaginas->setObjectName(QStringLiteral("nPaginasGrades"));
            FAreaGrades->addWidget(FPaginas, 1);
        }
        QWidget *pagina = nullptr;
        for (int i = 0; i < FPaginas->count() && !pagina; ++i)
            if (FPaginas->tabText(i) == def.Pagina)
                pagina = FPaginas->widget(i);
        if (!pagina) {
            pagina = new QWidget(FPaginas);
            new QVBoxLayout(pagina);
            FPaginas->addTab(pagina, def.Pagina);
        }
        auto *g = new TnGradeProcesso(*FProcesso, def, pagina);
        static_cast<QVBoxLayout *>(pagina->layout())->addWidget(g, 1);
        FGrades << g;
    }
}

void TnFrmPowerParam::RecarregarGrades()
{
    CriarGrades();
    for (TnGradeProcesso *g : std::as_const(FGrades))
        g->Recarregar();
    // A process hands the focus to one of its grids (a key that leaves one grid for another) by naming it in its
    // dynamic property "GradeEmFoco" before the grids are read again; the name is taken once.
    const QString foco = FProcesso ? FProcesso->property("GradeEmFoco").toString() : QString();
    if (foco.isEmpty())
        return;
    FProcesso->setProperty("GradeEmFoco", QVariant());
    if (TnGradeProcesso *g = Grade(foco); g && !g->isHidden()) {
        QWidget *vista = g->Tabela() ? static_cast<QWidget *>(g->Tabela()) : g->Arvore();
        if (vista)
            vista->setFocus(Qt::OtherFocusReason);
    }
}

TnGradeProcesso *TnFrmPowerParam::Grade(const QString &nome) const
{
    for (TnGradeProcesso *g : FGrades)
        if (g->Def().Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

QPushButton *TnFrmPowerParam::BotaoProcesso(const QString &nome) const
{
    return FBotoesProcesso.value(nome.toLower());
}

void TnFrmPowerParam::AtualizarBotoes()
{
    if (!FProcesso)
        return;
    bool rearranjar = false;
    for (const TnpqBotaoDef &def : FProcesso->BotoesDeclarados()) {
        QPushButton *b = FBotoesProcesso.value(def.Nome.toLower());
        if (!b) {
            rearranjar = true;
            b = new QPushButton(def.Caption, this);
            b->setObjectName(def.Nome);
            if (!def.Atalho.isEmpty()) {
                // A window shortcut, so the key works wherever the focus is in the window (a grid included).
                auto *atalho = new QShortcut(QKeySequence(def.Atalho), b);
                atalho->setContext(Qt::WindowShortcut);
                connect(atalho, &QShortcut::activated, b, [b] {
                    if (b->isVisible() && b->isEnabled())
                        b->click();
                });
            }
            const QString nome = def.Nome;
            connect(b, &QPushButton::clicked, this, [this, nome] {
                if (!FProcesso)
                    return;
                for (const TnpqBotaoDef &d : FProcesso->BotoesDeclarados())
                    if (d.Nome == nome && d.OnClick) {
                        TomarEdicoes();
                        const std::function<void()> trabalho = d.OnClick;
                        FProcesso->ExecutarAcao(trabalho);
                        RecarregarGrades();
                        return;
                    }
            });
            auto *ultima = static_cast<QHBoxLayout *>(FBarra->itemAt(FBarra->count() - 1)->layout());
            ultima->addWidget(b);
            FBotoesProcesso.insert(def.Nome.toLower(), b);
        }
        if (b->text() != def.Caption || b->isHidden() == def.Visivel)
            rearranjar = true;
        b->setText(def.Caption);
        b->setToolTip(def.Hint);
        b->setVisible(def.Visivel);
        b->setEnabled(def.Habilitado);
    }
    if (rearranjar) {
        const QMargins m = layout()->contentsMargins();
        nEditores::QuebrarBarra(*FBarra, nEditores::LarguraMaximaBarra - m.left() - m.right() - 24);
    }
    if (auto *tab = qobject_cast<TnDMPowerParamTab *>(FProcesso.data())) {
        FGravar->setVisible(tab->ActionGravar());
        FCancelar->setVisible(tab->ActionCancelar());
    }
}

QWidget *TnFrmPowerParam::JanelaDaAba(const TnComponent *objeto) const
{
    return FJanelasAbas.value(objeto).data();
}

void TnFrmPowerParam::AtualizarAbas()
{
    if (!FProcesso)
        return;
    const QList<TnpqAbaObjeto> &abas = FProcesso->AbasObjetos();
    if (abas.isEmpty() && !FAbasObjetos)
        return;
    if (!FAbasObjetos) {
        FAbasObjetos = new QTabWidget(this);
        FAbasObjetos->setObjectName(QStringLiteral("nAbasObjetos"));
        FAreaGrades->addWidget(FAbasObjetos, 1);
        // The pages take the room: the process's own parameters and messages shrink around them.
        FRolagem->setMaximumHeight(qMin(FRolagem->maximumHeight(), 160));
        FRolagem->setVisible(!FLinhas.isEmpty());
        FArvore->setMinimumHeight(60);
        FArvore->setMaximumHeight(100);
        // Each page shows the messages of its own process: the window's list, stacked over the page's, shows only
        // while it holds messages of its own.
        FArvore->setVisible(FArvore->topLevelItemCount() > 0);
        resize(qMax(width(), 1000), qMax(height(), 720));
        if (isWindow())
            nEditores::CaberNaTela(*this);
    }
    // Pages of objects gone or closed leave; the others keep their window.
    QSet<const TnComponent *> vivos;
    for (const TnpqAbaObjeto &a : abas)
        if (a.Objeto)
            vivos.insert(a.Objeto.data());
    // Taking a page out shows its neighbour, which may be the window of an object gone too: the grids of every
    // page whose object is gone let go of its record sets first.
    for (auto it = FJanelasAbas.cbegin(); it != FJanelasAbas.cend(); ++it)
        if (!vivos.contains(it.key()) && it.value())
            for (QTableView *t : it.value()->findChildren<QTableView *>())
                t->setModel(nullptr);
    for (auto it = FJanelasAbas.begin(); it != FJanelasAbas.end();) {
        if (!vivos.contains(it.key()) || it.value().isNull()) {
            if (QWidget *w = it.value().data()) {
                FAbasObjetos->removeTab(FAbasObjetos->indexOf(w));
                delete w;
            }
            it = FJanelasAbas.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < abas.size(); ++i) {
        TnComponent *obj = abas[i].Objeto.data();
        if (!obj)
            continue;
        QWidget *w = FJanelasAbas.value(obj).data();
        if (!w) {
            if (auto *pp = qobject_cast<TnDMPowerParam *>(obj)) {
                TnFrmPowerParam *frm = nCriarJanelaProcesso(*pp, FAbasObjetos);
                frm->setWindowFlags(Qt::Widget);
                // A page's parameters show some five rows, its messages give way: the page's grids share what is
                // left.
                frm->FRolagem->setMinimumHeight(
                    qMax(frm->FRolagem->minimumHeight(), qMin(frm->FRolagem->maximumHeight(), 163)));
                frm->FArvore->setMinimumHeight(60);
                frm->FArvore->setMaximumHeight(80);
                w = frm;
            } else {
                w = nCriarFormulario(obj, FAbasObjetos, false);
            }
            if (!w)
                continue;
            w->setObjectName(abas[i].Nome);
            FJanelasAbas.insert(obj, w);
            FAbasObjetos->addTab(w, abas[i].Caption);
        }
        FAbasObjetos->setTabText(FAbasObjetos->indexOf(w), abas[i].Caption);
    }
    const int ativa = FProcesso->AbaObjetoAtiva();
    if (ativa >= 0 && ativa < abas.size())
        if (QWidget *w = FJanelasAbas.value(abas[ativa].Objeto.data()).data())
            FAbasObjetos->setCurrentWidget(w);
    // Without actions of its own, the window's Fechar is there while no page shows one.
    if (!FProcesso->AcoesPadraoVisiveis())
        FFechar->setVisible(FJanelasAbas.isEmpty());
}

TnResultadoExecucao TnFrmPowerParam::Acao(bool gravar)
{
    TnResultadoExecucao r;
    auto *tab = qobject_cast<TnDMPowerParamTab *>(FProcesso.data());
    if (!tab) {
        r.Status = TnStatusExecucao::Erro;
        return r;
    }
    TomarEdicoes();
    // A cell being typed into is taken first.
    if (QWidget *foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    r = gravar ? tab->Gravar({.Interativo = true}) : tab->Cancelar({.Interativo = true});
    RecarregarGrades();
    FArvore->expandAll();
    return r;
}

// The values of the last run from this window, proposed as a person would type them (their change and exit
// handlers run), in panel order, where the opening left the parameter empty or at its default. A value the
// parameter no longer takes is passed over.
void TnFrmPowerParam::LembrarUltimosValores()
{
    FLembrar = true;
    if (!FProcesso || FProcesso->ClassName().isEmpty())
        return;
    QList<QPair<QString, QString>> ultimos;
    try {
        ultimos = TnpqPowerParam::LerSecaoArquivo(arquivoUltimos(), FProcesso->ClassName());
    } catch (const EnException &) {
        return; // a damaged file proposes nothing; the next run writes it again
    }
    if (ultimos.isEmpty())
        return;
    QHash<QString, QString> valores;
    for (const auto &[alias, valor] : std::as_const(ultimos))
        valores.insert(alias.toLower(), valor);
    QSet<QString> excluidos;
    for (const QString &a : naoLembrados(*FProcesso).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        excluidos.insert(a.toLower());
    TnpqPowerParam &panel = FProcesso->npqPowerParam();
    for (TnpqParamItem *item : panel.Items()) {
        const QString chave = item->Alias().toLower();
        if (item->Oculto() || !item->Visible() || !item->Enabled() || excluidos.contains(chave) ||
            !valores.contains(chave))
            continue;
        const QString valor = valores.value(chave);
        if (valor == item->GetAsString() || (!item->IsEmpty() && item->GetAsString() != item->Default()))
            continue;
        try {
            panel.AlterarValor(item->Alias(), valor);
            panel.SairParam(item->Alias());
        } catch (const EnException &) {
        }
    }
}

void TnFrmPowerParam::LembrarValores()
{
    if (!FProcesso || FProcesso->ClassName().isEmpty())
        return;
    try {
        FProcesso->npqPowerParam().SaveParamToFile(arquivoUltimos(), FProcesso->ClassName(), true,
                                                   naoLembrados(*FProcesso));
    } catch (const EnException &) {
        // Not remembering the values never stops the work.
    }
}

// Typed into the focused editor and not yet taken: it counts as typed.
bool TnFrmPowerParam::EdicaoPendente() const
{
    if (!FProcesso)
        return false;
    for (auto it = FLinhas.cbegin(); it != FLinhas.cend(); ++it) {
        auto *ed = qobject_cast<QLineEdit *>(it->editor);
        const TnpqParamItem *item = FProcesso->npqPowerParam().ParamUnCheck(it.key());
        if (!ed || !item || !ed->isEnabled() || ed->isReadOnly())
            continue;
        const QString texto = ehData(*item) ? nEditores::NormalizarData(ed->text()) : textoDigitado(*ed);
        if (texto != item->GetText() && texto != item->GetAsString() && textoDigitado(*ed) != item->GetText())
            return true;
    }
    return false;
}

void TnFrmPowerParam::reject()
{
    // Esc or the close button: parameters typed and not run are not dropped without asking.
    if ((FAlterado || EdicaoPendente()) && !FProcesso.isNull()) {
        bool fechar = true;
        try {
            fechar =
                nEditores::Confirmar(QStringLiteral("Fechar sem executar e descartar os parâmetros informados?"), this);
        } catch (const EnException &) {
        }
        if (!fechar)
            return;
    }
    if (PodeFechar())
        QDialog::reject();
}

bool TnFrmPowerParam::PodeFechar()
{
    if (FProcesso.isNull())
        return true;
    // A cell or parameter being typed is taken first.
    if (QWidget *foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    TomarEdicoes();
    bool pode = true;
    try {
        pode = FProcesso->FormCloseQuery();
    } catch (const EnAbort &) {
        pode = false;
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
        pode = false;
    }
    RecarregarGrades();
    return pode;
}

bool TnFrmPowerParam::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // A question or message the window's work asks is part of that work: coming back from it is no return.
        FDesativadaPorDialogo = QApplication::activeModalWidget() && QApplication::activeModalWidget() != this;
    } else if (event->type() == QEvent::WindowActivate) {
        const bool doDialogo = std::exchange(FDesativadaPorDialogo, false);
        if (!doDialogo && FProcesso && !FProcesso->EmExecucao() && !FAtualizando) {
            bool mudou = false;
            if (auto *janela = dynamic_cast<INnJanelaProcesso *>(FProcesso.data()))
                FProcesso->ExecutarAcao([&] { mudou = janela->FormActivate(); });
            if (mudou)
                RecarregarGrades();
        }
    }
    return QDialog::event(event);
}

bool TnFrmPowerParam::eventFilter(QObject *obj, QEvent *event)
{
    // A parameter's enter handler runs when its field takes the focus, as the command line runs it before typing.
    // Focus coming back with the window (after a message) is not entering the field again.
    if (event->type() == QEvent::FocusIn && FProcesso && !FAtualizando &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        if (auto *w = qobject_cast<QWidget *>(obj); w && FLinhas.contains(w->objectName().toLower()))
            try {
                FProcesso->npqPowerParam().EntrarParam(w->objectName());
            } catch (const EnException &e) {
                nEditores::MostrarErro(e.Message(), this);
            }
    // Enter in a parameter goes on to the next one instead of running the process.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *ed = qobject_cast<QLineEdit *>(obj);
        if (ed && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3)) {
            const auto linha = FLinhas.constFind(ed->objectName().toLower());
            if (linha != FLinhas.cend() && linha->botao && linha->botao->isEnabled()) {
                if (auto *botao = qobject_cast<QAbstractButton *>(linha->botao))
                    botao->click();
                return true;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (ed || qobject_cast<QComboBox *>(obj))) {
            if (ed)
                emit ed->editingFinished();
            nEditores::FocarProximo(static_cast<QWidget *>(obj));
            // Past the last field Enter goes on to "Executar" (where Enter runs the process), not to "Fechar".
            if (QApplication::focusWidget() == FFechar && FExecutar->isVisible() && FExecutar->isEnabled())
                FExecutar->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

TnFrmPowerParam::~TnFrmPowerParam()
{
    if (FFiltroCancelamento)
        qApp->removeEventFilter(FFiltroCancelamento);
    // The process may go with this window (its owner frees it once the window is gone) and take the objects of its
    // pages with it: nothing it says reaches this window any more, and the pages go now, while what they show lives.
    if (FProcesso)
        disconnect(FProcesso.data(), nullptr, this, nullptr);
    const QList<QPointer<QWidget>> paginas = FJanelasAbas.values();
    FJanelasAbas.clear();
    for (const QPointer<QWidget> &p : paginas)
        delete p.data();
    // Hiding the window on its way down takes the focus from an editor: nothing may answer that now.
    for (const Linha &l : std::as_const(FLinhas)) {
        disconnect(l.editor, nullptr, this, nullptr);
        l.editor->removeEventFilter(this);
    }
}

void TnFrmPowerParam::CriarEditor(TnpqParamItem *item)
{
    if (item->Oculto() || FLinhas.contains(item->Alias().toLower()))
        return;
    const QString alias = item->Alias();
    Linha linha;
    linha.rotulo = new QLabel(textoRotulo(*item), this);
    if (!item->NomesValores().isEmpty()) {
        auto *combo = new QComboBox(this);
        for (const TnNomeValor &nv : item->NomesValores())
            combo->addItem(nv.caption, nv.valor);
        connect(combo, &QComboBox::activated, this, [this, alias] { EditorAlterado(alias); });
        linha.editor = combo;
    } else if (item->EhMemo()) {
        auto *memo = nEditores::CaixaDeTexto(this);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, alias] { EditorAlterado(alias); });
        linha.editor = memo;
    } else {
        auto *ed = new QLineEdit(this);
        // A secret (the password dictionary, or "Senha=1" among the properties) is typed unseen.
        if (ehDicionario(*item, "DicSenha") || propriedade(*item, QStringLiteral("Senha")) == QLatin1String("1"))
            ed->setEchoMode(QLineEdit::Password);
        if (ehData(*item)) {
            ed->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
            ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), ed));
        }
        const bool data = ehData(*item);
        connect(ed, &QLineEdit::editingFinished, this, [this, alias, ed, data] {
            // A date typed without its slashes shows as it is taken, as in the record forms.
            if (data)
                if (const QString normal = nEditores::NormalizarData(ed->text()); normal != ed->text())
                    ed->setText(normal);
            EditorAlterado(alias);
            EditorDeixado(alias);
        });
        linha.editor = ed;
        const TnEscolha escolha = escolhaDe(*item);
        if (escolha != TnEscolha::Nenhuma) {
            // A file or folder field: typed, or chosen with the button beside it (F2 or F3 in the field).
            auto *botao = new QToolButton(this);
            botao->setText(QStringLiteral("..."));
            botao->setObjectName(alias + QStringLiteral("_Escolher"));
            botao->setToolTip(escolha == TnEscolha::Pasta ? QStringLiteral("Escolher o diretório (F2)")
                                                          : QStringLiteral("Escolher o arquivo (F2)"));
            botao->setFocusPolicy(Qt::TabFocus);
            connect(botao, &QToolButton::clicked, this, [this, alias, escolha, ed] {
                TnpqParamItem *it = FProcesso ? FProcesso->npqPowerParam().ParamUnCheck(alias) : nullptr;
                if (!it || !it->Enabled())
                    return;
                const QString filtro = propriedade(*it, QStringLiteral("Filter"));
                const QString filtros =
                    filtro.isEmpty() ? QString() : QStringLiteral("Arquivos (%1);;Todos os arquivos (*)").arg(filtro);
                QString escolhido;
                if (escolha == TnEscolha::Abrir) {
                    escolhido = QFileDialog::getOpenFileName(this, it->Rotulo(), ed->text(), filtros);
                } else if (escolha == TnEscolha::Salvar) {
                    // The process itself asks before it replaces a file.
                    QFileDialog dlg(this, it->Rotulo(), ed->text(), filtros);
                    dlg.setAcceptMode(QFileDialog::AcceptSave);
                    dlg.setFileMode(QFileDialog::AnyFile);
                    dlg.setOption(QFileDialog::DontConfirmOverwrite);
                    dlg.setDefaultSuffix(propriedade(*it, QStringLiteral("DefaultExt")));
                    if (!ed->text().isEmpty())
                        dlg.selectFile(ed->text());
                    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
                        escolhido = dlg.selectedFiles().constFirst();
                } else {
                    escolhido = QFileDialog::getExistingDirectory(this, it->Rotulo(), ed->text());
                }
                if (escolhido.isEmpty())
                    return;
                ed->setText(QDir::toNativeSeparators(escolhido));
                EditorAlterado(alias);
                ed->setFocus();
            });
            linha.botao = botao;
        } else if (!item->Consult().isEmpty()) {
            // A code from a register: typed, or taken from its list with the button beside it (F2 or F3); several
            // codes (typed as codes and ranges) are ticked in the list.
            auto *botao = new QToolButton(this);
            botao->setText(QStringLiteral("..."));
            botao->setObjectName(alias + QStringLiteral("_Consultar"));
            botao->setToolTip(item->ConsultMultSelect() ? QStringLiteral("Marcar na lista (F2)")
                                                        : QStringLiteral("Consultar (F2)"));
            botao->setFocusPolicy(Qt::NoFocus);
            connect(botao, &QToolButton::clicked, this, [this, alias, ed] { ConsultarNaLista(alias, ed); });
            linha.botao = botao;
            if (nCodigoDaLista::EhCodigoDaLista(*item)) {
                // The name of the code typed, as the list gives it.
                auto *nome = new QLabel(this);
                nome->setObjectName(alias + QStringLiteral("_Nome"));
                nome->setMinimumWidth(200);
            }
        }
    }
    linha.editor->setObjectName(alias);
    linha.editor->installEventFilter(this);
    linha.editor->setToolTip(item->Hint());
    linha.rotulo->setBuddy(linha.editor);
    if (!item->CaptionSeparador().isEmpty()) {
        auto *titulo = new QLabel(item->CaptionSeparador(), this);
        titulo->setObjectName(alias + QStringLiteral("_Separador"));
        QFont negrito = titulo->font();
        negrito.setBold(true);
        titulo->setFont(negrito);
        FCampos->addRow(titulo);
        linha.separador = titulo;
    }
    FLinhas.insert(alias.toLower(), linha);
    if (linha.botao) {
        auto *caixa = new QHBoxLayout;
        caixa->addWidget(linha.editor, 1);
        caixa->addWidget(linha.botao);
        if (auto *nome = findChild<QLabel *>(alias + QStringLiteral("_Nome")))
            caixa->addWidget(nome, 1);
        FCampos->addRow(linha.rotulo, caixa);
    } else {
        FCampos->addRow(linha.rotulo, linha.editor);
    }
    AtualizarEditor(item);
}

void TnFrmPowerParam::ConsultarNaLista(const QString &alias, QLineEdit *ed)
{
    TnpqParamItem *it = FProcesso ? FProcesso->npqPowerParam().ParamUnCheck(alias) : nullptr;
    if (!it || !it->Enabled())
        return;
    try {
        std::unique_ptr<TnDMClientDataSet> lista = nEditores::CriarEntidade(it->Consult());
        if (!lista) {
            nEditores::MostrarErro(QStringLiteral("A consulta %1 não está disponível.").arg(it->Consult()), this);
            return;
        }
        const QStringList campos =
            nEditores::SepararCampos(it->ConsultFields().isEmpty() ? it->Dicionario() : it->ConsultFields());
        if (campos.isEmpty())
            return;
        // The rows of the code typed in the parameter the list follows (the office's transactions).
        nCodigoDaLista::Estreitar(*lista, *it);
        lista->nClientDataSetOpen();
        if (it->ConsultMultSelect()) {
            TnClientDataSet *ds = lista->nClientDataSet();
            const int col = ds->FieldIndex(campos.constFirst());
            QStringList codigos;
            for (int r = 0; col >= 0 && r < ds->RecordCount(); ++r)
                codigos << nValor::AsString(ds->ValueAt(r, col));
            const std::optional<QStringList> marcados = nEditores::EscolherVarios(
                *lista, campos.constFirst(), nEditores::CodigosDaSelecao(ed->text(), codigos), this);
            if (!marcados)
                return;
            ed->setText(marcados->join(QLatin1Char(',')));
        } else {
            if (!nEditores::EscolherRegistro(*lista, this))
                return;
            ed->setText(lista->Campo(campos.constFirst())->AsString());
        }
        EditorAlterado(alias);
        EditorDeixado(alias);
        ed->setFocus();
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
    }
}

void TnFrmPowerParam::AtualizarEditor(TnpqParamItem *item)
{
    const auto it = FLinhas.constFind(item->Alias().toLower());
    if (it == FLinhas.cend())
        return;
    FAtualizando = true;
    it->rotulo->setText(textoRotulo(*item));
    it->rotulo->setVisible(item->Visible());
    it->editor->setVisible(item->Visible());
    it->editor->setEnabled(item->Enabled());
    it->editor->setToolTip(item->Hint());
    if (it->separador)
        it->separador->setVisible(item->Visible());
    if (it->botao) {
        it->botao->setVisible(item->Visible());
        it->botao->setEnabled(item->Enabled());
    }
    if (auto *nome = findChild<QLabel *>(item->Alias() + QStringLiteral("_Nome")))
        nome->setVisible(item->Visible());
    if (auto *combo = qobject_cast<QComboBox *>(it->editor)) {
        // The value list may have changed with the item.
        bool igual = combo->count() == item->NomesValores().size();
        for (int i = 0; igual && i < combo->count(); ++i)
            igual = combo->itemData(i).toString() == item->NomesValores()[i].valor &&
                    combo->itemText(i) == item->NomesValores()[i].caption;
        if (!igual) {
            combo->clear();
            for (const TnNomeValor &nv : item->NomesValores())
                combo->addItem(nv.caption, nv.valor);
        }
        combo->setCurrentIndex(item->IsEmpty() ? -1 : combo->findData(item->GetAsString()));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(it->editor)) {
        if (memo->toPlainText() != item->GetText())
            memo->setPlainText(item->GetText());
    } else if (auto *ed = qobject_cast<QLineEdit *>(it->editor)) {
        ed->setMaxLength(item->MaxLength() > 0 ? item->MaxLength() : 32767);
        if (ed->text() != item->GetText()) {
            ed->setText(item->GetText());
            mostrarNome(*this, *item, ed->text());
        }
    }
    FAtualizando = false;
}

void TnFrmPowerParam::EditorAlterado(const QString &alias)
{
    if (FAtualizando || !FProcesso)
        return;
    TnpqParamItem *item = FProcesso->npqPowerParam().ParamUnCheck(alias);
    const auto it = FLinhas.constFind(alias.toLower());
    if (!item || it == FLinhas.cend())
        return;
    QString valor;
    if (auto *combo = qobject_cast<QComboBox *>(it->editor))
        valor = combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(it->editor))
        valor = memo->toPlainText();
    else if (auto *ed = qobject_cast<QLineEdit *>(it->editor))
        valor = ehData(*item) ? nEditores::NormalizarData(ed->text()) : textoDigitado(*ed);
    if (valor == item->GetText() || valor == item->GetAsString())
        return;
    try {
        FProcesso->npqPowerParam().AlterarValor(alias, valor);
        FAlterado = true;
    } catch (const EnException &e) {
        // The value was refused: the editor keeps what was typed, with the focus, to be mended.
        nEditores::MostrarErro(e.Message(), this);
        it->editor->setFocus();
    }
}

void TnFrmPowerParam::EditorDeixado(const QString &alias)
{
    // The process's exit handler of the parameter (a proposal that follows the office typed, for one).
    if (FAtualizando || !FProcesso || !FProcesso->npqPowerParam().ParamUnCheck(alias))
        return;
    // A code of a register's list is named beside it as the parameter is left (a code the list lacks is marked so).
    if (auto *ed = qobject_cast<QLineEdit *>(Editor(alias)))
        mostrarNome(*this, *FProcesso->npqPowerParam().ParamUnCheck(alias), ed->text());
    try {
        FProcesso->npqPowerParam().SairParam(alias);
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
    }
}

void TnFrmPowerParam::TomarEdicoes()
{
    for (auto it = FLinhas.cbegin(); it != FLinhas.cend(); ++it)
        if (qobject_cast<QLineEdit *>(it->editor))
            EditorAlterado(it->editor->objectName());
}

QWidget *TnFrmPowerParam::Editor(const QString &alias) const
{
    return FLinhas.value(alias.toLower()).editor;
}

QLabel *TnFrmPowerParam::Rotulo(const QString &alias) const
{
    return FLinhas.value(alias.toLower()).rotulo;
}

TnResultadoExecucao TnFrmPowerParam::Executar()
{
    TnResultadoExecucao r;
    if (!FProcesso) {
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = QStringLiteral("O processo não está mais disponível.");
        return r;
    }
    TomarEdicoes();
    FExecutar->setEnabled(false);
    r = nExecutarProcesso(*FProcesso, TnOpcoesExecucao{.Interativo = true});
    FExecutar->setEnabled(true);
    AtualizarProgresso(); // the run is over: the window takes input again
    RecarregarGrades();
    FSucesso = FSucesso || r.Ok();
    if (r.Ok()) {
        // What was typed served its run: closing asks again only for what is typed after it.
        FAlterado = false;
        if (FLembrar)
            LembrarValores();
    }
    if (!r.Campo.isEmpty())
        if (QWidget *ed = Editor(r.Campo))
            ed->setFocus();
    FArvore->expandAll();
    if (r.Ok() && FProcesso && FProcesso->FecharAposExecutar())
        done(Accepted);
    return r;
}

void TnFrmPowerParam::MostrarNo(TnMsgTreeNode *no)
{
    QTreeWidgetItem *item = FItensArvore.value(no);
    if (!item)
        return;
    item->setText(0, no->Texto());
    item->setToolTip(0, no->Texto());
    item->setText(1, no->Tipo() == tmGrupo ? QString() : TnMsgTreeLista::NomeTipo(no->Tipo()));
    const QColor cor = corTipo(no->Tipo());
    item->setForeground(0, cor.isValid() ? QBrush(cor) : QBrush());
    item->setForeground(1, cor.isValid() ? QBrush(cor) : QBrush());
}

void TnFrmPowerParam::AdicionarNo(TnMsgTreeNode *no)
{
    QTreeWidgetItem *pai = no->Pai() ? FItensArvore.value(no->Pai()) : nullptr;
    auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(FArvore);
    FItensArvore.insert(no, item);
    MostrarNo(no);
    if (no->Tipo() == tmGrupo) {
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
    }
    if (pai)
        pai->setExpanded(true);
    if (FAbasObjetos)
        FArvore->show();
}

QStringList TnFrmPowerParam::LinhasMensagens() const
{
    QStringList out;
    std::function<void(QTreeWidgetItem *, int)> visitar = [&](QTreeWidgetItem *it, int nivel) {
        out.append(QString(nivel * 2, QLatin1Char(' ')) + it->text(0));
        for (int i = 0; i < it->childCount(); ++i)
            visitar(it->child(i), nivel + 1);
    };
    for (int i = 0; i < FArvore->topLevelItemCount(); ++i)
        visitar(FArvore->topLevelItem(i), 0);
    return out;
}

void TnFrmPowerParam::CriarOrientacao(QVBoxLayout &lay)
{
    const TnOrientacao &o = FProcesso->Orientacao();
    if (o.Titulo.isEmpty())
        return;
    auto *titulo = new QLabel(o.Titulo, this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto *traco = new QFrame(this);
    traco->setFrameShape(QFrame::HLine);
    traco->setFrameShadow(QFrame::Sunken);
    auto *separador = new QHBoxLayout;
    separador->addWidget(titulo);
    separador->addWidget(traco, 1);

    auto *texto = new QLabel(o.Texto, this);
    texto->setFont(negrito);
    texto->setWordWrap(true);
    FLinkOrientacao = new QLabel(this);
    FLinkOrientacao->setObjectName(QStringLiteral("LinkOrientacao"));
    FLinkOrientacao->setTextFormat(Qt::RichText);
    FLinkOrientacao->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(o.Link.toHtmlEscaped(), o.Link.toHtmlEscaped()));
    FLinkOrientacao->setTextInteractionFlags(Qt::TextBrowserInteraction);
    FLinkOrientacao->setOpenExternalLinks(true);
    FLinkOrientacao->setCursor(Qt::PointingHandCursor);
    auto *linha = new QHBoxLayout;
    linha->addWidget(texto, 1);
    linha->addWidget(FLinkOrientacao);

    lay.insertLayout(1, separador);
    lay.insertLayout(2, linha);
}

void TnFrmPowerParam::AtualizarProgresso()
{
    if (!FProcesso)
        return;
    // A run works on this thread: let the window draw the progress now and then.
    if (FProcesso->EmExecucao() && (!FRedesenho.isValid() || FRedesenho.elapsed() >= 100)) {
        FRedesenho.start();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    TnFraProgresso &p = FProcesso->Progresso();
    // A run that can be stopped takes the clicks on its "Cancelar" (and only those) while it works.
    const bool cancelavel = FProcesso->EmExecucao() && p.Visivel() && p.Cancelavel() && !p.Cancelado();
    FCancelarProgresso->setVisible(p.Visivel() && p.Cancelavel());
    FCancelarProgresso->setEnabled(cancelavel);
    if (cancelavel && !FFiltroCancelamento) {
        FFiltroCancelamento = new TnFiltroCancelamento(this, FCancelarProgresso, [this] {
            if (FProcesso)
                FProcesso->Progresso().Cancelar();
        });
        qApp->installEventFilter(FFiltroCancelamento);
    } else if (!cancelavel && FFiltroCancelamento) {
        qApp->removeEventFilter(FFiltroCancelamento);
        FFiltroCancelamento->deleteLater(); // Esc may be asking from inside it
        FFiltroCancelamento = nullptr;
    }
    if (FFiltroCancelamento && (!FRedesenho.isValid() || FRedesenho.elapsed() >= 50)) {
        FRedesenho.start();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    FTextoProgresso->setVisible(p.Visivel());
    FTotal->setVisible(p.Visivel());
    FParcial->setVisible(p.Visivel() && p.Modo() == TnFraProgresso::Multiplo);
    FTextoProgresso->setText(p.Texto());
    FTotal->setRange(0, qMax(0, p.QuantidadeTotal()));
    FTotal->setValue(p.PosicaoTotal());
    FParcial->setRange(0, qMax(0, p.QuantidadeParcial()));
    FParcial->setValue(p.PosicaoParcial());
    // A long run repaints its progress now and then (input waits for the end of the run).
    static QElapsedTimer relogio;
    if (!relogio.isValid() || relogio.elapsed() > 100) {
        relogio.restart();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// ---- process windows of a class of their own

namespace
{
QHash<QString, TnFabricaJanelaProcesso> &janelasProcesso()
{
    static QHash<QString, TnFabricaJanelaProcesso> fabricas; // lower-case class name
    return fabricas;
}
} // namespace

void nRegistrarJanelaProcesso(const QString &classe, TnFabricaJanelaProcesso fabrica)
{
    janelasProcesso().insert(classe.toLower(), std::move(fabrica));
}

void nRemoverJanelaProcesso(const QString &classe)
{
    janelasProcesso().remove(classe.toLower());
}

TnFrmPowerParam *nCriarJanelaProcesso(TnDMPowerParam &processo, QWidget *parent)
{
    const TnFabricaJanelaProcesso fabrica = janelasProcesso().value(processo.GetFormClass().toLower());
    return fabrica ? fabrica(processo, parent) : new TnFrmPowerParam(processo, parent);
}
