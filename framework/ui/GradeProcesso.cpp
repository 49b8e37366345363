// Cell editors and the grids a process declares for its window.
#include "framework/ui/GradeProcesso.h"

#include "framework/modules/JanelaProcesso.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/CabecalhoGrade.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/TeclaCelula.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace
{

const char *const kCampo = "nCampo";
const char *const kLinha = "nLinha";
const char *const kInicial = "nTextoInicial";

bool ehData(const TnField &f)
{
    return f.DataType() == TnFieldType::Date || f.DataType() == TnFieldType::DateTime;
}

bool ehDecimal(const TnField &f)
{
    return f.DataType() == TnFieldType::Decimal || f.DataType() == TnFieldType::Float;
}

bool ehEnter(const QKeyEvent &k)
{
    return k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
}

QStringList separar(const QString &texto, QChar sep)
{
    QStringList out;
    for (const QString &p : texto.split(sep, Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

// The next cell after `de` (before it, going back) that takes typing, row by row; invalid when none.
QModelIndex proximaEditavel(const QAbstractItemModel &m, const QModelIndex &de, bool adiante)
{
    const int colunas = m.columnCount(), total = m.rowCount() * colunas;
    for (int passo = 1; passo < total; ++passo) {
        const int pos = de.row() * colunas + de.column() + (adiante ? passo : -passo);
        if (pos < 0 || pos >= total)
            break;
        const QModelIndex i = m.index(pos / colunas, pos % colunas);
        if (m.flags(i) & Qt::ItemIsEditable)
            return i;
    }
    return QModelIndex();
}

int gTeclaConfirmacao = 0;
int gModificadoresConfirmacao = 0;

const char *const kTecla = "nTeclaConfirmacao";
const char *const kTeclasDoProcesso = "nTeclasDoProcesso";
const char *const kModificadores = "nModificadoresConfirmacao";

// While a cell is handed over: the key that does it (restored afterwards, a dialog opened meanwhile may hand over
// cells of its own).
class TnTeclaEmCurso
{
  public:
    TnTeclaEmCurso(int tecla, int modificadores) : FTecla(gTeclaConfirmacao), FModificadores(gModificadoresConfirmacao)
    {
        gTeclaConfirmacao = tecla;
        gModificadoresConfirmacao = modificadores;
    }
    ~TnTeclaEmCurso()
    {
        gTeclaConfirmacao = FTecla;
        gModificadoresConfirmacao = FModificadores;
    }
    TnTeclaEmCurso(const TnTeclaEmCurso &) = delete;
    TnTeclaEmCurso &operator=(const TnTeclaEmCurso &) = delete;

  private:
    int FTecla;
    int FModificadores;
};

// The editor remembers the Enter, Tab, Up or Down pressed in it: the view hands the cell over a moment later. Any
// other key forgets it (an arrow that moved nothing is not what a later hand-over by the mouse was made with).
void lembrarTecla(QObject *editor, const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return;
    const auto *k = static_cast<const QKeyEvent *>(event);
    if (ehEnter(*k) || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Up ||
        k->key() == Qt::Key_Down) {
        editor->setProperty(kTecla, k->key());
        editor->setProperty(kModificadores, int(k->modifiers()));
    } else if (k->key() != Qt::Key_Shift && k->key() != Qt::Key_Control && k->key() != Qt::Key_Alt &&
               k->key() != Qt::Key_AltGr && k->key() != Qt::Key_Meta) {
        editor->setProperty(kTecla, QVariant());
        editor->setProperty(kModificadores, QVariant());
    }
}

// The cell refusals shown so far: tells a hand-over that was refused from one that was taken.
int gRecusas = 0;

// The editor open in `vista`'s cell that holds the focus; null when none is.
QWidget *editorAberto(const QAbstractItemView &vista)
{
    QWidget *w = QApplication::focusWidget();
    while (w && w->parentWidget() != vista.viewport())
        w = w->parentWidget();
    return w;
}

} // namespace

int nGradeTecla::TeclaConfirmacao()
{
    return gTeclaConfirmacao;
}

int nGradeTecla::ModificadoresConfirmacao()
{
    return gModificadoresConfirmacao;
}

// ---- TnDelegadoCelula

TnDelegadoCelula::TnDelegadoCelula(TnModeloDataSet &modelo, QObject *parent)
    : QStyledItemDelegate(parent), FModelo(modelo)
{
}

void TnDelegadoCelula::SetConsulta(const QStringList &campos, TnConsulta consulta)
{
    FCamposConsulta = campos;
    FConsulta = std::move(consulta);
}

bool TnDelegadoCelula::TemConsulta(const QString &campo) const
{
    return FConsulta && FCamposConsulta.contains(campo, Qt::CaseInsensitive);
}

QWidget *TnDelegadoCelula::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TnField *f = FModelo.CampoDaColuna(index.column());
    if (f && !f->Definicao().NomesValores.isEmpty()) {
        // A value list: its captions to choose from.
        auto *cb = new QComboBox(parent);
        for (const TnNomeValor &nv : f->Definicao().ListaNomesValores())
            cb->addItem(nv.caption, nv.valor);
        // A value picked (with the mouse too) is the cell's at once: a button that takes no focus saves it.
        auto *delegado = const_cast<TnDelegadoCelula *>(this);
        connect(cb, &QComboBox::activated, delegado, [delegado, cb] { emit delegado->commitData(cb); });
        return cb;
    }
    auto *ed = new QLineEdit(parent);
    ed->setFrame(false);
    if (f) {
        nEditores::LimitarDigitacao(*ed, *f);
        if (f->Size() > 0 && (f->DataType() == TnFieldType::String || f->DataType() == TnFieldType::FixedChar))
            ed->setMaxLength(f->Size());
        ed->setProperty(kCampo, f->FieldName());
        QStringList dicas;
        if (ehData(*f))
            dicas << QStringLiteral("Calendário (F2)");
        if (TemConsulta(f->FieldName()))
            dicas << QStringLiteral("Consultar (F2 ou F3)");
        ed->setToolTip(dicas.join(QStringLiteral("; ")));
    }
    ed->setProperty(kLinha, index.row());
    return ed;
}

void TnDelegadoCelula::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        cb->setCurrentIndex(cb->findData(index.data(Qt::EditRole).toString()));
        return;
    }
    auto *ed = qobject_cast<QLineEdit *>(editor);
    const TnField *f = FModelo.CampoDaColuna(index.column());
    if (!ed || !f)
        return QStyledItemDelegate::setEditorData(editor, index);
    // What a person reads and types: dates dd/MM/yyyy, amounts with a decimal comma and no grouping.
    QString texto = index.data(Qt::EditRole).toString();
    if (ehData(*f))
        texto = index.data(Qt::DisplayRole).toString();
    else if (ehDecimal(*f))
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    if (!ed->property(kInicial).isValid()) {
        ed->setProperty(kInicial, texto);
        ed->setText(texto);
    }
}

void TnDelegadoCelula::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The key that hands the cell over, once: a later hand-over (the focus leaving) has none.
    const TnTeclaEmCurso tecla(editor->property(kTecla).toInt(), editor->property(kModificadores).toInt());
    editor->setProperty(kTecla, QVariant());
    editor->setProperty(kModificadores, QVariant());
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        if (cb->currentIndex() >= 0 && cb->currentData().toString() != index.data(Qt::EditRole).toString())
            model->setData(index, cb->currentData().toString(), Qt::EditRole);
        return;
    }
    auto *ed = qobject_cast<QLineEdit *>(editor);
    const TnField *f = FModelo.CampoDaColuna(index.column());
    if (!ed || !f)
        return QStyledItemDelegate::setModelData(editor, model, index);
    QString texto = ed->text().trimmed();
    if (texto == ed->property(kInicial).toString().trimmed())
        return; // nothing typed: the handlers do not run
    if (ehData(*f))
        texto = nEditores::NormalizarData(texto);
    ed->setProperty(kInicial, texto);
    model->setData(index, texto, Qt::EditRole);
}

bool TnDelegadoCelula::eventFilter(QObject *obj, QEvent *event)
{
    lembrarTecla(obj, event);
    // Tab and Shift+Tab from a cell go to the next cell that takes typing, past the read-only ones, so what is
    // typed next lands in a cell that keeps it.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(obj);
        auto *vista = editor && editor->parentWidget()
                          ? qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget())
                          : nullptr;
        // Ctrl+Up and Ctrl+Down belong to a grid whose process takes keys (a line editor would move its cursor
        // with them): the grid hands the cell over and gives them to the process.
        if (vista && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            vista->property(kTeclasDoProcesso).toBool()) {
            QCoreApplication::sendEvent(vista, event);
            return true;
        }
        if (vista && vista->model() && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            const QModelIndex atual = vista->currentIndex();
            const QModelIndex proxima = proximaEditavel(
                *vista->model(), atual, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            if (proxima.isValid()) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QPointer<QAbstractItemView> alvo(vista);
                const QPersistentModelIndex destino(proxima);
                // The model may read its rows again after the commit: the cell is found once that is done.
                QTimer::singleShot(0, vista, [alvo, destino] {
                    if (!alvo || !destino.isValid())
                        return;
                    alvo->setCurrentIndex(destino);
                    alvo->edit(destino);
                });
                return true;
            }
        }
    }
    auto *ed = qobject_cast<QLineEdit *>(obj);
    if (ed && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString campo = ed->property(kCampo).toString();
        const int coluna = FModelo.ColunaDoCampo(campo);
        const TnField *f = FModelo.CampoDaColuna(coluna);
        if (TemConsulta(campo) && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3)) {
            // The list is modal: while it is up, the row taken may make the view read its rows again and let go
            // of this editor. The key is then spent, and the choice is already in the row.
            const QPointer<QLineEdit> guarda(ed);
            const QPointer<QWidget> vista = ed->parentWidget() ? ed->parentWidget()->parentWidget() : nullptr;
            const QString escolhido = FConsulta(ed->property(kLinha).toInt(), campo, ed);
            if (!guarda) {
                if (vista)
                    vista->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (!escolhido.isEmpty())
                ed->setText(escolhido);
            ed->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (f && ehData(*f) &&
            (k->key() == Qt::Key_F2 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)))) {
            nEditores::AbrirCalendario(*ed);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(obj, event);
}

// ---- TnGradeProcesso

TnGradeProcesso::TnGradeProcesso(TnDMPowerParam &processo, const TnpqGradeDef &def, QWidget *parent)
    : TnGradeProcesso(&processo, def, parent)
{
}

TnGradeProcesso::TnGradeProcesso(TnDMPowerParam *processo, const TnpqGradeDef &def, QWidget *parent)
    : QWidget(parent), FProcesso(processo), FDef(def)
{
    setObjectName(def.Nome);
    if (const auto *janela = dynamic_cast<const INnJanelaProcesso *>(processo))
        FProporcoes = janela->ProporcoesColunas(def.Nome);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!def.Caption.isEmpty()) {
        // A caption's key marker belongs to the page that carries the grid: the title shows its text ("&&" an "&").
        QString texto = def.Caption;
        texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QChar(1), QLatin1Char('&'));
        auto *titulo = new QLabel(texto, this);
        titulo->setObjectName(def.Nome + QStringLiteral("_Titulo"));
        QFont negrito = titulo->font();
        negrito.setBold(true);
        titulo->setFont(negrito);
        lay->addWidget(titulo);
    }
    const bool arvore = !def.CampoChave.isEmpty() && !def.CampoPai.isEmpty();
    // The columns and labels come from the record set's fields in both kinds of grid.
    FModelo = new TnModeloDataSet(*def.DataSet, !arvore && !def.Editaveis.isEmpty(), this);
    FModelo->SetColunas(def.Colunas);
    FModelo->SetEditaveis(def.Editaveis);
    FModelo->OnErro = [this](const EnException &e) { Erro(e); };
    FModelo->CorLinha = def.CorLinha;
    if (def.CorCelula)
        FModelo->CorCelula = [this](int linha, int coluna) {
            const TnField *f = FModelo->CampoDaColuna(coluna);
            return f ? FDef.CorCelula(linha, f->FieldName()) : 0;
        };
    FModelo->OnAlterar = [this](int linha, const QString &campo, const QString &texto) {
        if (FDef.OnAlterarCelula) {
            FDef.OnAlterarCelula(linha, campo, texto);
        } else {
            TnClientDataSet &ds = *FDef.DataSet;
            ds.SetRecNo(linha + 1);
            ds.Edit();
            try {
                nEditores::GravarTexto(*ds.FieldByName(campo), texto);
                ds.Post();
            } catch (...) {
                ds.Cancel();
                throw;
            }
        }
        if (FDef.DescerAposEdicao && FTabela) {
            // Once the view has closed the cell's editor.
            const int coluna = FModelo->ColunaDoCampo(campo);
            QTimer::singleShot(0, this, [this, linha, coluna] {
                if (linha + 1 < FModelo->rowCount() && coluna >= 0)
                    FTabela->setCurrentIndex(FModelo->index(linha + 1, coluna));
            });
        }
    };
    if (arvore) {
        FArvore = new QTreeWidget(this);
        FArvore->setObjectName(QStringLiteral("nArvore"));
        FArvore->setAlternatingRowColors(true);
        FArvore->installEventFilter(this);
        connect(FArvore, &QTreeWidget::itemDoubleClicked, this, [this] { Escolher(); });
        connect(FArvore, &QTreeWidget::currentItemChanged, this, [this] { AvisarLinhaAtual(LinhaAtual()); });
        lay->addWidget(FArvore, 1);
    } else {
        FTabela = new QTableView(this);
        FTabela->setObjectName(QStringLiteral("nGrid"));
        FTabela->setHorizontalHeader(new TnCabecalhoDoisNiveis(FTabela));
        FTabela->setModel(FModelo);
        FDelegado = new TnDelegadoCelula(*FModelo, FTabela);
        QStringList consultas;
        for (const QString &par : separar(def.Consultas, QLatin1Char(';')))
            consultas << par.section(QLatin1Char('='), 0, 0).trimmed();
        FDelegado->SetConsulta(
            consultas, [this](int linha, const QString &campo, QWidget *pai) { return Consultar(linha, campo, pai); });
        FTabela->setItemDelegate(FDelegado);
        FTabela->setSelectionBehavior(def.VariasLinhas ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
        FTabela->setSelectionMode(def.VariasLinhas ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
        FTabela->setAlternatingRowColors(true);
        FTabela->verticalHeader()->setDefaultSectionSize(22);
        // Shares of the width are the columns' whole width: the last one keeps its own.
        FTabela->horizontalHeader()->setStretchLastSection(FProporcoes.isEmpty());
        if (!FProporcoes.isEmpty())
            FTabela->horizontalHeader()->setMinimumSectionSize(8); // a check box column is narrow
        FTabela->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
        FTabela->installEventFilter(this);
        FTabela->setProperty(kTeclasDoProcesso, bool(def.OnTecla));
        FAjuste = new TnAjusteColunas(*FTabela, *FModelo, 60);
        connect(FTabela, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
            if (!(FModelo->flags(i) & Qt::ItemIsEditable))
                Escolher();
        });
        // A rebuild of the rows keeps the cell under the cursor.
        auto guardado = std::make_shared<QPair<int, int>>(-1, -1);
        connect(FModelo, &QAbstractItemModel::modelAboutToBeReset, this, [this, guardado] {
            *guardado = {FTabela->currentIndex().row(), FTabela->currentIndex().column()};
        });
        connect(FModelo, &QAbstractItemModel::modelReset, this, [this, guardado] {
            const int linhas = FModelo->rowCount();
            if (linhas > 0 && guardado->first >= 0)
                FTabela->setCurrentIndex(FModelo->index(qMin(guardado->first, linhas - 1), qMax(0, guardado->second)));
        });
        connect(FTabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &atual) { AvisarLinhaAtual(atual.isValid() ? atual.row() : -1); });
        if (def.OnLinhasSelecionadas)
            connect(FTabela->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
                QList<int> linhas;
                for (const QModelIndex &i : FTabela->selectionModel()->selectedRows())
                    linhas << i.row();
                std::sort(linhas.begin(), linhas.end());
                try {
                    FDef.OnLinhasSelecionadas(linhas);
                } catch (const EnException &e) {
                    Erro(e);
                }
            });
        if (def.OnCelulaAtual)
            connect(FTabela->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this](const QModelIndex &atual) {
                        const TnField *f = atual.isValid() ? FModelo->CampoDaColuna(atual.column()) : nullptr;
                        try {
                            FDef.OnCelulaAtual(atual.isValid() ? atual.row() : -1, f ? f->FieldName() : QString());
                        } catch (const EnException &e) {
                            Erro(e);
                        }
                    });
        lay->addWidget(FTabela, 1);
    }
    QStringList dicas;
    if (def.Incluir)
        dicas << QStringLiteral("Ins: nova linha");
    if (def.Excluir)
        dicas << QStringLiteral("Del: excluir a linha");
    if (!def.Editaveis.isEmpty())
        dicas << QStringLiteral("F2: editar a célula");
    if (def.Rodape) {
        FRodape = new QLabel(this);
        FRodape->setObjectName(def.Nome + QStringLiteral("_Rodape"));
        FRodape->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lay->addWidget(FRodape);
    }
    if (!dicas.isEmpty()) {
        FStatus = new QLabel(dicas.join(QStringLiteral("  ·  ")), this);
        FStatus->setObjectName(def.Nome + QStringLiteral("_Teclas"));
        FStatus->setEnabled(false);
        lay->addWidget(FStatus);
    }
    Recarregar();
    if (FAjuste)
        AjustarColunas(false);
}

void TnGradeProcesso::SetAjusteColunas(std::function<void()> ajustar)
{
    FAjusteProprio = std::move(ajustar);
    if (FTabela)
        AjustarColunas(false);
}

void TnGradeProcesso::AjustarColunas(bool somenteAlargar)
{
    if (FAjusteProprio) {
        FAjusteProprio();
        return;
    }
    if (FProporcoes.isEmpty()) {
        FAjuste->Ajustar(somenteAlargar);
        return;
    }
    // A share too narrow for its cells' text widens to it and the widest column that has room gives that up, so
    // the whole stays the grid's width and no amount is cut on a small screen.
    const int util = FTabela->width() - 50; // the room of the row marks
    const QAbstractItemView *vista = FTabela;
    QList<QPair<int, int>> larguras; // column, width
    int excesso = 0, maior = -1;
    for (const auto &[campo, fracao] : std::as_const(FProporcoes)) {
        const int c = FModelo->ColunaDoCampo(campo);
        if (c < 0)
            continue;
        int largura = qMax(0, int(util * fracao));
        if (const int texto = vista->sizeHintForColumn(c); texto > largura) {
            excesso += texto - largura;
            largura = texto;
        } else if (maior < 0 || largura > larguras.at(maior).second) {
            maior = int(larguras.size());
        }
        larguras.append({c, largura});
    }
    if (excesso > 0 && maior >= 0)
        larguras[maior].second =
            qMax(vista->sizeHintForColumn(larguras.at(maior).first), larguras.at(maior).second - excesso);
    for (const auto &[c, largura] : std::as_const(larguras))
        FTabela->setColumnWidth(c, largura);
}

TnGradeProcesso::~TnGradeProcesso()
{
    if (FTabela)
        FTabela->setModel(nullptr);
}

void TnGradeProcesso::Recarregar()
{
    if (FDef.SomenteComLinhas || FDef.Visivel)
        setVisible(
            (!FDef.SomenteComLinhas || (FDef.DataSet && FDef.DataSet->Active() && FDef.DataSet->RecordCount() > 0)) &&
            (!FDef.Visivel || FDef.Visivel()));
    if (FRodape)
        FRodape->setText(FDef.Rodape());
    if (FArvore) {
        // Asked before the tree is rebuilt: rebuilding moves its cursor, which the process may follow.
        const int alvo = FDef.CelulaAposLeitura ? FDef.CelulaAposLeitura().first : -1;
        MontarArvore();
        if (alvo >= 0)
            SetLinhaAtual(alvo);
        return;
    }
    FModelo->Recarregar();
    // The rows read again may be others: of a selection of several, only the current row stays selected.
    if (FDef.VariasLinhas && FTabela->selectionModel()->selectedRows().size() > 1) {
        const QModelIndex atual = FTabela->currentIndex();
        if (atual.isValid())
            FTabela->selectionModel()->select(atual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            FTabela->selectionModel()->clearSelection();
    }
    AjustarColunas(true);
    if (FDef.LinhasPeloConteudo)
        FTabela->resizeRowsToContents();
    if (FDef.CelulaAposLeitura) {
        const auto [linha, campo] = FDef.CelulaAposLeitura();
        const auto ir = [this, linha, campo] {
            const int coluna = FModelo->ColunaDoCampo(campo);
            if (linha >= 0 && linha < FModelo->rowCount() && coluna >= 0)
                FTabela->setCurrentIndex(FModelo->index(linha, coluna));
        };
        // A cell being handed over closes its editor first: moving now would close it twice. The move waits for
        // that, and a key reaching the grid before it is made makes it first (IrACelulaPendente).
        const QWidget *foco = QApplication::focusWidget();
        if (linha >= 0 && foco && foco != FTabela && FTabela->isAncestorOf(foco)) {
            FCelulaPendente = ir;
            QTimer::singleShot(0, this, [this] { IrACelulaPendente(); });
        } else {
            if (linha >= 0)
                FCelulaPendente = nullptr;
            ir();
        }
    }
}

// Keys a clerk types at once after a cell (Enter, then Ins) come after the move the process asked for: an insert
// or a cell typed before it was made would otherwise be moved away from by it, closing its editor.
void TnGradeProcesso::IrACelulaPendente()
{
    if (const std::function<void()> ir = std::exchange(FCelulaPendente, nullptr))
        ir();
}

void TnGradeProcesso::MontarArvore()
{
    TnClientDataSet &ds = *FDef.DataSet;
    const int atual = LinhaAtual();
    FArvore->clear();
    const int colunas = FModelo->columnCount();
    FArvore->setColumnCount(colunas);
    QStringList cabecalhos;
    for (int c = 0; c < colunas; ++c)
        cabecalhos << QString(FModelo->headerData(c, Qt::Horizontal, TnCabecalhoDoisNiveis::GrupoRole).toString() +
                              QLatin1Char(' ') + FModelo->headerData(c, Qt::Horizontal).toString())
                          .trimmed();
    FArvore->setHeaderLabels(cabecalhos);
    const int chave = ds.FieldIndex(FDef.CampoChave), pai = ds.FieldIndex(FDef.CampoPai);
    if (!ds.Active() || chave < 0 || pai < 0)
        return;
    QHash<QString, QTreeWidgetItem *> porChave;
    QList<QTreeWidgetItem *> itens;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < colunas; ++c)
            item->setText(c, FModelo->data(FModelo->index(r, c), Qt::DisplayRole).toString());
        item->setData(0, Qt::UserRole, r);
        porChave.insert(ds.ValueAt(r, chave).toString(), item);
        itens << item;
    }
    for (int r = 0; r < itens.size(); ++r) {
        const QVariant p = ds.ValueAt(r, pai);
        QTreeWidgetItem *dono = nValor::IsNull(p) ? nullptr : porChave.value(p.toString());
        if (dono && dono != itens[r])
            dono->addChild(itens[r]);
        else
            FArvore->addTopLevelItem(itens[r]);
    }
    FArvore->expandAll();
    for (int c = 0; c < colunas; ++c)
        FArvore->resizeColumnToContents(c);
    SetLinhaAtual(atual < 0 ? 0 : atual);
}

int TnGradeProcesso::LinhaAtual() const
{
    if (FArvore) {
        const QTreeWidgetItem *i = FArvore->currentItem();
        return i ? i->data(0, Qt::UserRole).toInt() : -1;
    }
    return FTabela->currentIndex().isValid() ? FTabela->currentIndex().row() : -1;
}

void TnGradeProcesso::SetLinhaAtual(int linha)
{
    if (FArvore) {
        for (QTreeWidgetItemIterator it(FArvore); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == linha) {
                FArvore->setCurrentItem(*it);
                return;
            }
        return;
    }
    if (linha >= 0 && linha < FModelo->rowCount())
        FTabela->setCurrentIndex(FModelo->index(linha, qMax(0, FTabela->currentIndex().column())));
}

void TnGradeProcesso::Erro(const EnException &e)
{
    ++gRecusas;
    nEditores::MostrarErro(e.Message(), this);
    if (!FTabela)
        return;
    // The cell refused keeps the cursor, to be typed again.
    const QModelIndex i = FTabela->currentIndex();
    int coluna = i.column();
    if (const auto *ef = dynamic_cast<const EnField *>(&e))
        if (const int c = FModelo->ColunaDoCampo(ef->FieldName()); c >= 0)
            coluna = c;
    if (i.isValid() && coluna >= 0)
        FTabela->setCurrentIndex(FModelo->index(i.row(), coluna));
    FTabela->setFocus(Qt::OtherFocusReason);
}

void TnGradeProcesso::Incluir()
{
    if (!FDef.Incluir || !FProcesso)
        return;
    const TnResultadoExecucao r = FProcesso->ExecutarAcao([this] {
        if (FDef.OnIncluir) {
            FDef.OnIncluir();
        } else {
            FDef.DataSet->Append();
            FDef.DataSet->Post();
        }
    });
    Recarregar();
    if (r.Status != TnStatusExecucao::Concluido || !FTabela)
        return;
    // The new row is the last; typing starts in its first editable cell.
    const int linha = FModelo->rowCount() - 1;
    int coluna = 0;
    for (int c = 0; c < FModelo->columnCount(); ++c)
        if (FModelo->flags(FModelo->index(qMax(0, linha), c)) & Qt::ItemIsEditable) {
            coluna = c;
            break;
        }
    if (linha >= 0) {
        FTabela->setCurrentIndex(FModelo->index(linha, coluna));
        FTabela->setFocus(Qt::OtherFocusReason);
    }
}

bool TnGradeProcesso::Excluir()
{
    const int linha = LinhaAtual();
    if (!FDef.Excluir || !FProcesso || linha < 0)
        return false;
    if (!nEditores::Confirmar(QStringLiteral("Excluir a linha %1?").arg(linha + 1), this))
        return false;
    const TnResultadoExecucao r = FProcesso->ExecutarAcao([this, linha] {
        if (FDef.OnExcluir) {
            FDef.OnExcluir(linha);
        } else {
            FDef.DataSet->SetRecNo(linha + 1);
            FDef.DataSet->Delete();
        }
    });
    Recarregar();
    return r.Status == TnStatusExecucao::Concluido;
}

void TnGradeProcesso::Escolher()
{
    const int linha = LinhaAtual();
    if (!FDef.OnEscolher || !FProcesso || linha < 0)
        return;
    FProcesso->ExecutarAcao([this, linha] { FDef.OnEscolher(linha); });
    Recarregar();
}

QString TnGradeProcesso::Consultar(int, const QString &campo, QWidget *parent)
{
    QString classe;
    for (const QString &par : separar(FDef.Consultas, QLatin1Char(';')))
        if (par.section(QLatin1Char('='), 0, 0).trimmed().compare(campo, Qt::CaseInsensitive) == 0)
            classe = par.section(QLatin1Char('='), 1).trimmed();
    std::unique_ptr<TnDMClientDataSet> &browse = FConsultas[campo.toUpper()];
    try {
        if (!browse) {
            browse = nEditores::CriarEntidade(classe);
            if (!browse)
                throw EnException(QStringLiteral("A consulta \"%1\" não está disponível.").arg(classe));
            browse->nClientDataSetOpen();
        }
        nEditores::AplicarFiltroSelecao(*browse, true);
        if (!nEditores::EscolherRegistro(*browse, parent))
            return QString();
        const TnClientDataSet *ds = browse->nClientDataSet();
        const TnField *f = ds->FindField(campo);
        if (!f && !browse->CamposChave().isEmpty())
            f = ds->FindField(browse->CamposChave().last());
        if (!f)
            throw EnException(QStringLiteral("A consulta \"%1\" não tem o campo \"%2\".").arg(classe, campo));
        return f->IsNull() ? QString() : TnParam::Texto(f->Value(), f->DataType());
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
        return QString();
    }
}

void TnGradeProcesso::AvisarLinhaAtual(int linha)
{
    if (!FDef.OnLinhaAtual)
        return;
    try {
        FDef.OnLinhaAtual(linha);
    } catch (const EnException &e) {
        Erro(e);
    }
}

bool TnGradeProcesso::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (obj == FTabela || obj == FArvore)) {
        if (FDef.OnFoco) {
            try {
                FDef.OnFoco();
            } catch (const EnException &e) {
                Erro(e);
            }
        }
        AvisarLinhaAtual(LinhaAtual());
    }
    if (event->type() == QEvent::Resize && obj == FTabela && !FProporcoes.isEmpty())
        AjustarColunas(false);
    // Up and Down with the cell open hand it over here, before the row moves (the view would move first and hand
    // it over under rows the process reads again): Up and Down then go to the row above or below when there is
    // one (on the last row Down hands the cell over where it is); Ctrl+Up and Ctrl+Down are the process's keys as
    // with the cell closed. A refused cell keeps the cursor and the key goes no further.
    if (event->type() == QEvent::KeyPress && FTabela && obj == FTabela)
        IrACelulaPendente();
    if (event->type() == QEvent::KeyPress && FTabela && obj == FTabela && FDelegado) {
        const auto *k = static_cast<const QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool vertical = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
        const bool doProcesso = vertical && mods == Qt::ControlModifier && FDef.OnTecla && FProcesso;
        QWidget *editor = vertical && (doProcesso || mods == Qt::NoModifier) ? editorAberto(*FTabela) : nullptr;
        if (editor) {
            const QModelIndex de = FTabela->currentIndex();
            const int recusas = gRecusas;
            emit FDelegado->commitData(editor);
            emit FDelegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (gRecusas != recusas)
                return true;
            if (QApplication::focusWidget() != FTabela)
                FTabela->setFocus(Qt::OtherFocusReason);
            if (!doProcesso) {
                const int linha = de.row() + (k->key() == Qt::Key_Down ? 1 : -1);
                if (de.isValid() && linha >= 0 && linha < FModelo->rowCount())
                    FTabela->setCurrentIndex(FModelo->index(linha, de.column()));
                return true;
            }
        }
    }
    // Keys that reach the view from an open cell editor are the editor's.
    if (event->type() == QEvent::KeyPress && (obj == FTabela || obj == FArvore) && QApplication::focusWidget() == obj) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (FDef.OnTecla && FProcesso && k->key() != Qt::Key_unknown) {
            bool tomada = false;
            const int linha = LinhaAtual();
            const int tecla = k->key(), modificadores = int(k->modifiers());
            const TnResultadoExecucao r =
                FProcesso->ExecutarAcao([&] { tomada = FDef.OnTecla(linha, tecla, modificadores); });
            // A key whose handler refused was the process's all the same: the grid's own meaning of it is not run
            // after the refusal.
            if (tomada || r.Status != TnStatusExecucao::Concluido) {
                Recarregar();
                return true;
            }
        }
        if (k->key() == Qt::Key_Insert && FDef.Incluir) {
            Incluir();
            return true;
        }
        if (k->key() == Qt::Key_Delete && FDef.Excluir) {
            Excluir();
            return true;
        }
        if (FTabela && k->key() == Qt::Key_F3 && FDelegado) {
            // F3 on a lookup cell opens the lookup without typing first.
            const QModelIndex i = FTabela->currentIndex();
            const TnField *f = FModelo->CampoDaColuna(i.column());
            if (f && FDelegado->TemConsulta(f->FieldName()) && (FModelo->flags(i) & Qt::ItemIsEditable)) {
                const QString escolhido = Consultar(i.row(), f->FieldName(), this);
                if (!escolhido.isEmpty())
                    FModelo->setData(i, escolhido, Qt::EditRole);
                return true;
            }
        }
        if (ehEnter(*k)) {
            // Enter types into an editable cell and takes any other row; Ctrl+Enter always takes the row.
            const bool editavel = FTabela && (FModelo->flags(FTabela->currentIndex()) & Qt::ItemIsEditable);
            if (editavel && !(k->modifiers() & Qt::ControlModifier)) {
                FTabela->edit(FTabela->currentIndex());
                return true;
            }
            if (FDef.OnEscolher) {
                Escolher();
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, event);
}
