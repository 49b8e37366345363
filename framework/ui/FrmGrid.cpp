// Grid forms and the table model over a client dataset.
#include "framework/ui/FrmGrid.h"

#include "framework/ui/CabecalhoGrade.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/GradeProcesso.h"
#include "framework/ui/PainelListaMarcacao.h"

#include <QListWidget>

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

// ---- TnModeloDataSet

TnModeloDataSet::TnModeloDataSet(TnClientDataSet &ds, bool editavel, QObject *parent)
    : QAbstractTableModel(parent), FDs(ds), FEditavel(editavel)
{
    // The first load always falls to this call: a view set on the model later finds its columns
    // already worked out.
    Recarregar();
}

// Works out which columns to show and chooses between a light refresh and a full model reset. It
// is called after any change to the dataset, whether in rows, values or structure, so it must stay
// cheap and harmless when nothing changed shape.
void TnModeloDataSet::Recarregar()
{
    // Each entry encodes one column: a field index c stands for the field itself, and -(c + 1) for
    // the column of names beside it. The extra 1 keeps field 0 distinct: its name column is -1,
    // and field 3's is -4, which CampoDoNome turns back with -(-4) - 1 = 3.
    QList<int> colunas;
    const auto mostrar = [&](int c) {
        colunas << c;
        if (FCaptionNome && !FCaptionNome(*FDs.Fields(c)).isEmpty())
            colunas << -(c + 1);
    };
    // An explicit list sets both the order and the choice: a listed field appears even when it is
    // not Visible, and a name the dataset lacks is skipped.
    for (const QString &campo : FCamposColunas)
        if (const int c = FDs.FieldIndex(campo); c >= 0)
            mostrar(c);
    // The condition on FCamposColunas makes this loop run only when no list was given; then the
    // visible fields appear in dataset order.
    for (int c = 0; FCamposColunas.isEmpty() && c < FDs.FieldCount(); ++c)
        if (FDs.Fields(c)->Visible())
            mostrar(c);
    // FLinhas is the row count at the last reset. Comparing it catches inserted and deleted rows,
    // while the structure version catches replaced fields even when the column indexes happen to
    // be equal.
    if (colunas == FColunas && FVersao == FDs.StructureVersion() && FLinhas == rowCount()) {
        // The same shape: the cells are read again and the view keeps its cursor and open editor.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // Returning before FColunas and FVersao are assigned matters: the postponed call then still
    // sees the difference and does the reset.
    if (FEmAlteracao) {
        // A typed cell is being handed over: the view is reset once that is over.
        FRecarregarDepois = true;
        return;
    }
    beginResetModel();
    FColunas = colunas;
    FVersao = FDs.StructureVersion();
    endResetModel();
    FLinhas = rowCount();
}

void TnModeloDataSet::SetColunas(const QStringList &campos)
{
    FCamposColunas = campos;
    Recarregar();
}

void TnModeloDataSet::SetEditaveis(const QStringList &campos)
{
    FEditaveis = campos;
}

// A row being inserted is not yet counted by RecordCount, so it gets one extra row at the end.
// With 5 records and an insert under way there are 6 rows, the new one at index 5. The rest of the
// code recognises it by linha == RecordCount().
int TnModeloDataSet::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !FDs.Active())
        return 0;
    return FDs.RecordCount() + (FDs.State() == dsInsert ? 1 : 0);
}

int TnModeloDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColunas.size());
}

// Answers the field shown in a column, or nullptr for a column of names. Callers rely on that null
// to keep name columns from being edited, sorted by or given a remembered width.
TnField *TnModeloDataSet::CampoDaColuna(int coluna) const
{
    // Field objects are replaced when the dataset's structure changes: never hand out a stale one.
    if (coluna < 0 || coluna >= FColunas.size() || FVersao != FDs.StructureVersion() || FColunas[coluna] < 0)
        return nullptr;
    return FDs.Fields(FColunas[coluna]);
}

// The counterpart of CampoDaColuna: it answers the code field whose name the column shows, and
// nullptr for an ordinary column. For one column at most one of the two gives a field.
TnField *TnModeloDataSet::CampoDoNome(int coluna) const
{
    if (coluna < 0 || coluna >= FColunas.size() || FVersao != FDs.StructureVersion() || FColunas[coluna] >= 0)
        return nullptr;
    return FDs.Fields(-FColunas[coluna] - 1);
}

// The caption function also decides whether a name column exists, since an empty caption means
// none. That is why the columns are worked out again here.
void TnModeloDataSet::SetNomes(std::function<QString(const TnField &)> caption,
                               std::function<QString(int, const TnField &)> nome)
{
    FCaptionNome = std::move(caption);
    FNome = std::move(nome);
    Recarregar();
}

// Reads any row without moving the dataset's cursor. The row in insert or edit is read from the
// live field, so that what was just typed counts; the others come from the stored records. Rows
// count from 0 and RecNo from 1, hence the - 1.
QVariant TnModeloDataSet::ValorNaLinha(int linha, int campo) const
{
    const TnDataSetState st = FDs.State();
    if ((st == dsInsert && linha == FDs.RecordCount()) || (st == dsEdit && linha == FDs.RecNo() - 1))
        return FDs.Fields(campo)->Value();
    if (linha >= 0 && linha < FDs.RecordCount())
        return FDs.ValueAt(linha, campo);
    return QVariant();
}

// Finds the column of the code itself, since name columns are held as negative numbers and cannot
// match. Gives -1 when the dataset lacks the field or the grid does not show it.
int TnModeloDataSet::ColunaDoCampo(const QString &campo) const
{
    const int idx = FDs.FieldIndex(campo);
    return idx < 0 ? -1 : int(FColunas.indexOf(idx));
}

QVariant TnModeloDataSet::data(const QModelIndex &index, int role) const
{
    // Name columns answer display text only. They take no colours or alignment, and have no edit
    // text, because the name is derived from the code beside it.
    if (const TnField *codigo = CampoDoNome(index.column())) {
        if (role == Qt::DisplayRole && FNome)
            return FNome(index.row(), *codigo);
        return QVariant();
    }
    TnField *f = CampoDaColuna(index.column());
    if (!index.isValid() || !f)
        return QVariant();
    const int linha = index.row();
    const TnDataSetState st = FDs.State();
    // The value follows the same rule as ValorNaLinha: live field for the row in insert or edit,
    // stored record otherwise. It stays null for a row past the end.
    QVariant v;
    if (st == dsInsert && linha == FDs.RecordCount())
        v = f->Value();
    else if (st == dsEdit && linha == FDs.RecNo() - 1)
        v = f->Value();
    else if (linha < FDs.RecordCount())
        v = FDs.ValueAt(linha, FColunas[index.column()]);
    switch (role) {
    case Qt::DisplayRole:
        return nEditores::TextoExibicao(*f, v);
    case Qt::EditRole:
        // The editor receives plain text according to the field's type, not the display form;
        // setData takes text back.
        return nValor::IsNull(v) ? QString() : TnParam::Texto(v, f->DataType());
    case Qt::TextAlignmentRole:
        switch (f->DataType()) {
        case TnFieldType::Integer:
        case TnFieldType::SmallInt:
        case TnFieldType::LargeInt:
        case TnFieldType::Decimal:
        case TnFieldType::Float:
            // A number whose values have names is displayed as words, so it keeps the default
            // alignment instead of the right-hand one.
            if (f->Definicao().NomesValores.isEmpty())
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            break;
        }
        return QVariant();
    case Qt::BackgroundRole:
        // Colours are integers with red in the lowest byte, then green, then blue: 0x0000FF is
        // pure red and 0xFF0000 pure blue. Zero means no colour, so black cannot be asked for this
        // way. A cell's own colour wins over its row's.
        if (const int cor = CorCelula ? CorCelula(linha, index.column()) : 0; cor != 0)
            return QBrush(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
        if (const int cor = CorLinha ? CorLinha(linha) : 0; cor != 0)
            return QBrush(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
        return QVariant();
    case Qt::ForegroundRole:
        if (const int cor = CorTexto ? CorTexto(linha) : 0; cor != 0)
            return QBrush(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TnModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != TnCabecalhoDoisNiveis::GrupoRole)
        return QVariant();
    // Row headings are numbered from 1, in step with the dataset's RecNo.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    // A name column carries its caption alone and answers nothing for the group role, so it takes
    // no part in a two-level heading.
    if (const TnField *codigo = CampoDoNome(section)) {
        if (role != Qt::DisplayRole)
            return QVariant();
        return FCaptionNome ? FCaptionNome(*codigo) : QString();
    }
    const TnField *f = CampoDaColuna(section);
    if (!f)
        return QVariant();
    // A caption "Group|Column" heads the column on two levels.
    const auto [grupo, coluna] = TnCabecalhoDoisNiveis::Dividir(f->DisplayLabel());
    return role == Qt::DisplayRole ? coluna : grupo;
}

// A cell can be typed into only when the whole model is editable, its column holds a field, that
// field is neither read-only nor a blob, and the list given to SetEditaveis is empty or names it.
Qt::ItemFlags TnModeloDataSet::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const TnField *f = CampoDaColuna(index.column());
    if (FEditavel && f && !f->ReadOnly() && f->DataType() != TnFieldType::Blob &&
        (FEditaveis.isEmpty() || FEditaveis.contains(f->FieldName(), Qt::CaseInsensitive)))
        fl |= Qt::ItemIsEditable;
    return fl;
}

// Takes the typed text along one of two paths. With OnAlterar set, the owner receives row, field
// name and text and does the storing; without it the text goes into the dataset's own row.
// Refusals arrive as EnException, are passed to OnErro, and give false.
bool TnModeloDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TnField *f = CampoDaColuna(index.column());
    if (role != Qt::EditRole || !f || !FEditavel)
        return false;
    if (OnAlterar) {
        const QString campo = f->FieldName();
        bool ok = true;
        // While this is set, Recarregar postpones any reset, since the view is still in the middle
        // of committing its editor. It has to cover the handler as well as the reload after it.
        FEmAlteracao = true;
        try {
            OnAlterar(index.row(), campo, value.toString());
            Recarregar();
        } catch (const EnException &e) {
            ok = false;
            Recarregar();
            if (OnErro)
                OnErro(e);
        }
        FEmAlteracao = false;
        if (FRecarregarDepois) {
            FRecarregarDepois = false;
            // The queued call runs once control is back in the event loop, when the view has
            // finished with the index it passed in. Having the model as context drops the call if
            // the model is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { Recarregar(); }, Qt::QueuedConnection);
        }
        return ok;
    }
    try {
        // The row being inserted already has the live fields, so it is written directly; it has no
        // record number to move to.
        const bool linhaInserida = FDs.State() == dsInsert && index.row() == FDs.RecordCount();
        if (!linhaInserida) {
            // Only one row can be in edit. Typing into another row posts the earlier one first,
            // and a refusal there ends in the catch below with the new text unwritten.
            if (FDs.State() != dsBrowse && index.row() != FDs.RecNo() - 1)
                FDs.Post();
            if (FDs.RecNo() != index.row() + 1)
                FDs.SetRecNo(index.row() + 1);
            FDs.Edit();
        }
        // Kept so that a code refused further down can be undone while the rest of the row stays
        // in edit.
        const QVariant antes = f->Value();
        nEditores::GravarTexto(*f, value.toString());
        // A code taken from a register is one the register holds, as in a record form: the cell keeps what it had
        // (the name of a code the list lacks is a null text).
        if (!f->IsNull() && FCaptionNome && FNome && !FCaptionNome(*f).isEmpty() && FNome(index.row(), *f).isNull()) {
            // The refusal is built while the field still holds the refused code; only then is the
            // earlier value put back.
            const EnField recusa = nEditores::CodigoNaoCadastrado(*f);
            f->SetValue(antes);
            throw recusa;
        }
    } catch (const EnException &e) {
        // Rows may have moved or been posted before the refusal.
        Recarregar();
        if (OnErro)
            OnErro(e);
        return false;
    }
    // The whole row is announced, not just the cell: a changed code also changes the name beside
    // it, and row colours may depend on any field.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// ---- TnAjusteColunas

TnAjusteColunas::TnAjusteColunas(QTableView &tabela, TnModeloDataSet &modelo, int minimo, int maximo)
    : QObject(&tabela), FTabela(tabela), FModelo(modelo), FMinimo(minimo), FMaximo(maximo)
{
    QHeaderView *cab = tabela.horizontalHeader();
    // Remembers a width set by hand under the field's upper-case name rather than its column
    // number, so it survives resets and changes of column order. FAjustando filters out the
    // resizes that Ajustar makes itself.
    connect(cab, &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
        if (FAjustando)
            return;
        if (const TnField *f = FModelo.CampoDaColuna(coluna))
            FDoUsuario.insert(f->FieldName().toUpper(), largura);
    });
    // A reset gives the header its default sections again (and may report them as resized): not the person's doing.
    connect(&modelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FAjustando = true; });
    connect(&modelo, &QAbstractItemModel::modelReset, this, [this] {
        FAjustando = false;
        Ajustar();
    });
    // Changes of data may only widen columns. Shrinking here would make them jump about while
    // someone types or moves through the rows.
    connect(&modelo, &QAbstractItemModel::dataChanged, this, [this] { Ajustar(true); });
}

// Sets the width of each column from its contents and heading, unless the person has chosen one.
// With somenteAlargar a column is touched only if it needs more room than it has.
void TnAjusteColunas::Ajustar(bool somenteAlargar)
{
    FAjustando = true;
    QHeaderView *cab = FTabela.horizontalHeader();
    const int caractere = FTabela.fontMetrics().averageCharWidth();
    // A stretched last column takes what the others leave of the view: sizing it too would push it past the view's
    // right edge, where its right-aligned values fall out of sight.
    const int ultima = cab->stretchLastSection() ? FModelo.columnCount() - 1 : -1;
    for (int c = 0; c < FModelo.columnCount(); ++c) {
        if (c == ultima)
            continue;
        const TnField *f = FModelo.CampoDaColuna(c);
        // A width chosen by hand is applied as it is, outside the FMinimo and FMaximo bounds.
        if (f && FDoUsuario.contains(f->FieldName().toUpper())) {
            FTabela.setColumnWidth(c, FDoUsuario.value(f->FieldName().toUpper()));
            continue;
        }
        // (QTableView hides the public virtual of its base.)
        int largura = qMax(static_cast<QAbstractItemView &>(FTabela).sizeHintForColumn(c), cab->sectionSizeHint(c)) + 8;
        // The declared width counts for at most 40 characters. With an average character of 7
        // pixels, a DisplayWidth of 60 asks for 7 * 40 + 12 = 292 pixels, which is then held
        // between FMinimo and FMaximo.
        if (f && f->DisplayWidth() > 0)
            largura = qMax(largura, caractere * qMin(f->DisplayWidth(), 40) + 12);
        largura = qBound(FMinimo, largura, FMaximo);
        if (!somenteAlargar || largura > FTabela.columnWidth(c))
            FTabela.setColumnWidth(c, largura);
    }
    FAjustando = false;
}

// ---- the names of the codes

namespace
{

// The names beside the codes of a grid's lookup fields. Each lookup's browse is read once, its names kept by key;
// a code it does not have makes it read again once (the code may have been added since).
class TnNomesConsultas
{
  public:
    explicit TnNomesConsultas(const TnClientDataSet &ds) : FDs(ds) {}

    QString Caption(const TnField &f) { return Da(f).caption; }

    // Builds the lookup key from the row's own fields and finds its name. The caller must tell two
    // empty answers apart: a null text means no name was found, a non-null empty one that the code
    // exists without a name. setData refuses a code on the first.
    QString Nome(const TnModeloDataSet &m, int linha, const TnField &f)
    {
        Consulta &c = Da(f);
        // An empty caption is the mark Da leaves on a lookup that cannot be used.
        if (c.caption.isEmpty())
            return QString();
        QStringList partes;
        for (const int i : std::as_const(c.nossos)) {
            const QVariant v = m.ValorNaLinha(linha, i);
            if (nValor::IsNull(v))
                return QString();
            partes << nValor::AsString(v);
        }
        // The separator keeps the parts of a composite key apart: without it "1" and "23" would
        // give the same key as "12" and "3". Ler must join with the same character.
        const QString chave = partes.join(QChar(0x1f));
        auto it = c.nomes.constFind(chave);
        // This runs whenever a cell is painted, so a missing code may trigger only one new read;
        // ausentes remembers it afterwards. Ler refills the hash, which invalidates the iterator,
        // hence the second search.
        if (it == c.nomes.cend() && !c.ausentes.contains(chave)) {
            Ler(c);
            it = c.nomes.constFind(chave);
            if (it == c.nomes.cend())
                c.ausentes.insert(chave);
        }
        // A code the list holds answers its name, an empty text when it has none; one it lacks answers a null text.
        if (it == c.nomes.cend())
            return QString();
        return it->isNull() ? QStringLiteral("") : *it;
    }

  private:
    // What is kept for one lookup field. The entry is usable only once caption is filled; until
    // then the other members may be empty or half filled and must not be relied on.
    struct Consulta {
        std::unique_ptr<TnDMClientDataSet> browse;
        QList<int> nossos; // our fields, by index
        QStringList deles; // the browse's fields of the same key
        QString resultado, caption;
        QHash<QString, QString> nomes;
        // Keys not found even after a fresh read. They are still found if a later read brings them
        // in, because nomes is consulted first.
        QSet<QString> ausentes;
    };

    // Finds or prepares the lookup of a field. The entry is stored before any check, so a lookup
    // that fails is remembered as unusable and not tried again for every cell. References into a
    // std::map stay valid as other entries are added, which lets callers hold the result.
    Consulta &Da(const TnField &f)
    {
        const QString nome = f.FieldName().toUpper();
        if (const auto it = FConsultas.find(nome); it != FConsultas.end())
            return it->second;
        Consulta &c = FConsultas[nome];
        const TnDefinicao &d = f.Definicao();
        if (d.LinkLookupDataSetNome.isEmpty() || d.LinkLookupResultField.isEmpty())
            return c;
        // Without declared key fields the field is its own key, and without lookup key fields the
        // names are taken to be the same on both sides.
        QStringList nossos =
            d.LinkKeyFields.isEmpty() ? QStringList{f.FieldName()} : nEditores::SepararCampos(d.LinkKeyFields);
        QStringList deles = nEditores::SepararCampos(d.LinkLookupKeyFields);
        if (deles.isEmpty())
            deles = nossos;
        // Keyed by more fields than the field itself ("SIGLAESTADO;CODIGOMUNIC" on CODIGOMUNIC): the others are the
        // row's fields of the same names.
        if (nossos.size() < deles.size()) {
            // In the example above, deles has two names and nossos one, so mid(0, 1) takes
            // SIGLAESTADO and puts it in front. The pairs then match by position.
            const QStringList antes = deles.mid(0, deles.size() - nossos.size());
            nossos = antes + nossos;
        }
        // Keys that do not pair up give no name. Nor does a lookup whose result is one of its own
        // keys, as the extra column would only repeat the code.
        if (nossos.size() != deles.size() || deles.contains(d.LinkLookupResultField, Qt::CaseInsensitive))
            return c;
        for (const QString &n : std::as_const(nossos)) {
            const int i = FDs.FieldIndex(n);
            if (i < 0)
                return c;
            c.nossos << i;
        }
        try {
            c.browse = nEditores::CriarEntidade(d.LinkLookupDataSetNome);
            if (!c.browse)
                return c;
            c.browse->nClientDataSetOpen();
        } catch (const EnException &) {
            c.browse.reset(); // a list the user may not read names nothing
            return c;
        }
        const TnClientDataSet *b = c.browse->nClientDataSet();
        const TnField *res = b->FindField(d.LinkLookupResultField);
        // One missing key field rules the lookup out, since a shorter key could match the wrong
        // rows.
        for (const QString &k : std::as_const(deles))
            if (!b->FindField(k))
                res = nullptr;
        if (!res)
            return c;
        c.deles = deles;
        c.resultado = res->FieldName();
        c.caption = res->DisplayLabel();
        // The browse was opened a moment ago, so this first read need not open it again.
        Ler(c, false);
        return c;
    }

    // Fills nomes from every row of the browse. Field indexes are looked up after the reopening,
    // and the old names are cleared only then, so a reopening that fails leaves them in place.
    void Ler(Consulta &c, bool reabrir = true)
    {
        try {
            TnClientDataSet *b = c.browse->nClientDataSet();
            if (reabrir && b->State() == dsBrowse)
                c.browse->nClientDataSetOpen();
            QList<int> chave;
            for (const QString &k : std::as_const(c.deles))
                chave << b->FieldIndex(k);
            const int res = b->FieldIndex(c.resultado);
            c.nomes.clear();
            for (int r = 0; r < b->RecordCount(); ++r) {
                QStringList partes;
                for (const int i : std::as_const(chave))
                    partes << nValor::AsString(b->ValueAt(r, i));
                // When two rows share a key, the later one replaces the earlier.
                c.nomes.insert(partes.join(QChar(0x1f)), nEditores::TextoExibicao(*b->Fields(res), b->ValueAt(r, res)));
            }
        } catch (const EnException &) {
            // the names stay as they were
        }
    }

    const TnClientDataSet &FDs;
    std::map<QString, Consulta> FConsultas; // upper-case field name
};

} // namespace

namespace
{
// Runs `acao` when the watched window is asked to close (before it decides).
class TnAoFechar : public QObject
{
  public:
    // Made a child of the window it watches, so it needs no other owner and goes with it.
    TnAoFechar(QWidget *janela, std::function<void()> acao) : QObject(janela), FAcao(std::move(acao))
    {
        janela->installEventFilter(this);
    }
    // Answers false so that the window still handles the event. The window may then refuse to
    // close and be asked again, so the action can run several times and must bear it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close)
            FAcao();
        return false;
    }

  private:
    std::function<void()> FAcao;
};
} // namespace

// ---- TnFrmGrid

TnFrmGrid::TnFrmGrid(TnDMClientDataSet &dm, TnModo modo, QWidget *parent)
    : QWidget(parent), FDm(&dm), FModelo(new TnModeloDataSet(*dm.nClientDataSet(), modo == Editavel, this)),
      FTabela(new QTableView(this)), FStatus(new QLabel(this)), FEditavel(modo == Editavel)
{
    setObjectName(QStringLiteral("TnFrmGrid"));
    // Remembered for the destructor, which calls DoFormDestroy only if the module had its form
    // when the grid was built.
    FComForm = dm.Form() != nullptr;
    const QString caption = dm.Form() ? dm.Form()->Caption : dm.Recurso().Caption;
    setWindowTitle(caption.isEmpty() ? dm.ClassName() : caption);
    auto *lay = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    lay->addLayout(barra);
    // Called before the table joins the layout, which places the search line between the buttons
    // and the rows.
    CriarPesquisa(lay);
    FTabela->setObjectName(QStringLiteral("nGrid"));
    FTabela->setModel(FModelo);
    // Beside a code taken from a list, its name (a detail's link to its master needs none: the form shows it).
    auto nomes = std::make_shared<TnNomesConsultas>(*dm.nClientDataSet());
    FModelo->SetNomes(
        [this, nomes](const TnField &f) {
            // FChavesDetalhe is read at each call, so it may be filled after construction: the
            // reload that SetMestre causes then drops the name columns of the link fields.
            if (FChavesDetalhe.contains(f.FieldName(), Qt::CaseInsensitive))
                return QString();
            // The name beside a code captioned as the code itself ("Bairro" and "Bairro") says it is the name.
            const QString caption = nomes->Caption(f);
            return !caption.isEmpty() && caption.compare(f.DisplayLabel(), Qt::CaseInsensitive) == 0
                       ? caption + QStringLiteral(" (nome)")
                       : caption;
        },
        [this, nomes](int linha, const TnField &f) { return nomes->Nome(*FModelo, linha, f); });
    FTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    FTabela->setAlternatingRowColors(true);
    FTabela->verticalHeader()->setDefaultSectionSize(22);
    if (!FEditavel) {
        FTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        // Cells are typed as the record form's editors: dates with their calendar, lookups with F2/F3.
        auto *delegado = new TnDelegadoCelula(*FModelo, FTabela);
        QStringList consultas;
        const TnClientDataSet *ds = dm.nClientDataSet();
        // Fields with a lookup are handed to the delegate by name, together with the function that
        // opens the lookup for a row.
        for (int c = 0; c < ds->FieldCount(); ++c)
            if (!ds->Fields(c)->Definicao().LinkLookupDataSetNome.isEmpty())
                consultas << ds->Fields(c)->FieldName();
        delegado->SetConsulta(consultas, [this](int linha, const QString &campo, QWidget *pai) {
            return ConsultarCelula(linha, campo, pai);
        });
        FTabela->setItemDelegate(delegado);
    }
    if (const TnListaMarcacaoDef *lista = dm.Form() ? dm.Form()->ListaMarcacao() : nullptr) {
        // The grid in a left panel under its caption bar, the class's check list in the right one.
        auto *base = new QWidget(this);
        base->setObjectName(QStringLiteral("pnlBase"));
        auto *h = new QHBoxLayout(base);
        h->setContentsMargins(0, 0, 0, 0);
        auto *esquerda = new QWidget(base);
        esquerda->setObjectName(QStringLiteral("pnlEsquerda"));
        auto *ve = new QVBoxLayout(esquerda);
        ve->setContentsMargins(0, 0, 0, 0);
        ve->setSpacing(2);
        QLabel *barraGrade = nBarraCaption(QStringLiteral("(%1)").arg(lista->AtalhoGrade.toUpper()), esquerda);
        barraGrade->setObjectName(QStringLiteral("pnlEsquerda_Barra"));
        ve->addWidget(barraGrade);
        ve->addWidget(FTabela, 1);
        FPainelLista = new TnPainelListaMarcacao(*lista, base);
        h->addWidget(esquerda, 3);
        h->addWidget(FPainelLista, 1);
        lay->addWidget(base, 1);
        // Ties a key to a widget found at the moment the key is pressed. An empty key text makes
        // no shortcut.
        const auto focar = [this](const QString &tecla, std::function<QWidget *()> alvo) {
            if (tecla.isEmpty())
                return;
            auto *sc = new QShortcut(QKeySequence(tecla), this);
            sc->setContext(Qt::WindowShortcut);
            connect(sc, &QShortcut::activated, this, [alvo] {
                if (QWidget *w = alvo())
                    w->setFocus(Qt::ShortcutFocusReason);
            });
        };
        focar(lista->AtalhoGrade, [this] { return FTabela; });
        focar(lista->AtalhoLista, [this]() -> QWidget * { return FPainelLista->Lista(); });
    } else {
        lay->addWidget(FTabela, 1);
    }
    FStatus->setObjectName(QStringLiteral("nStatus"));
    // The status bar: the number of rows, then the class's panels (totals ...).
    auto *status = new QHBoxLayout;
    status->addWidget(FStatus, 1);
    if (dm.Form())
        for (const TnTextoFormDef &p : dm.Form()->PaineisStatus()) {
            auto *l = new QLabel(this);
            l->setObjectName(p.Nome);
            l->setFrameShape(QFrame::StyledPanel);
            if (p.Largura > 0)
                l->setFixedWidth(p.Largura);
            status->addWidget(l);
            // The text is a function, called again on each AtualizarBotoesEdicao, so totals follow
            // the data.
            FPaineisStatus.append({l, p.Texto});
        }
    lay->addLayout(status);

    // Buttons are later found by their captions, in Botao and in AtualizarBotoesEdicao. Changing a
    // caption here without changing it there would leave the button without its enabling rule.
    const auto botao = [&](const QString &nome, std::function<void()> fn) {
        FBotoes << nEditores::BotaoBarra(this, barra, nome, std::move(fn));
    };
    botao(QStringLiteral("Primeiro"), [this] { Primeiro(); });
    botao(QStringLiteral("Anterior"), [this] { Anterior(); });
    botao(QStringLiteral("Próximo"), [this] { Proximo(); });
    botao(QStringLiteral("Último"), [this] { Ultimo(); });
    if (FEditavel) {
        botao(QStringLiteral("Incluir"), [this] { Incluir(); });
        botao(QStringLiteral("Gravar"), [this] { Gravar(); });
        botao(QStringLiteral("Cancelar"), [this] { Cancelar(); });
        botao(QStringLiteral("Excluir"), [this] { Excluir(); });
    }
    // The switch button appears only when the counterpart class named by the resource can be
    // resolved. Its caption names where it leads: a browse offers "Cadastro", the others
    // "Consulta".
    if (!nEditores::ResolverClasse(dm.Recurso().CadCons).isEmpty())
        botao(dm.TipoObjeto() == 2 ? QStringLiteral("Cadastro") : QStringLiteral("Consulta"),
              [this] { AlternarCadCons(); });
    // The class's own tool buttons; their keys while the grid has the focus (it may stand inside a record form).
    if (dm.Form())
        FBotoes << nEditores::BotoesClasse(
            this, barra, dm.Form()->Botoes(), [this](const std::function<void()> &fn) { ExecutarBotao(fn); },
            Qt::WidgetWithChildrenShortcut);
    barra->addStretch(1);

    FModelo->OnErro = [this](const EnException &e) { Erro(e); };
    // A cell typed into puts its row in edit: the bar follows.
    connect(FModelo, &QAbstractItemModel::dataChanged, this, [this] {
        if (FDm)
            AtualizarBotoesEdicao();
    });
    // Enter on a row of a browse opened by itself brings its record form.
    connect(this, &TnFrmGrid::Escolhido, this, [this] {
        // A caller waiting for a choice comes first: it is told, and a grid that is its own window
        // then closes. Inside a selector nothing is done here, as the selector handles the signal.
        if (FRetorno && !FSeletor) {
            FRetorno();
            if (isWindow())
                close();
            return;
        }
        if (!FSeletor && FDm && FDm->TipoObjeto() == 2 && Botao(QStringLiteral("Cadastro")))
            AlternarCadCons();
    });
    // The selection model belongs to the model set on the table, so this connection has to come
    // after setModel.
    connect(FTabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { AoMudarLinha(atual.row()); });
    // Clicking a header orders the rows by that column (again: back to the class's order).
    FTabela->horizontalHeader()->setSectionsClickable(true);
    FTabela->horizontalHeader()->setSortIndicatorShown(false);
    connect(FTabela->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Ordenar(c); });
    FTabela->installEventFilter(this);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { Atualizar(); });
    // Created after the model's first resets, which it therefore did not see; the explicit
    // AjustarColunas below gives the first widths. The table is its parent and destroys it.
    FAjuste = new TnAjusteColunas(*FTabela, *FModelo);
    AjustarColunas();
    resize(760, 460);
    // Comes last because it touches the buttons, status panels and check list made above.
    Sincronizar();
}

// Adds the search line, or nothing at all when there is no index to search by. An editable grid
// gets one only if the resource declares indexes.
void TnFrmGrid::CriarPesquisa(QVBoxLayout *lay)
{
    // Search as you type over the browse's indexes (their captions name them).
    QList<TnIndiceRecurso> indices = FDm->Recurso().Indexs;
    if (indices.isEmpty() && FEditavel)
        return;
    if (indices.isEmpty()) {
        // Without declared indexes: the last key field and the first visible text (the name).
        const TnClientDataSet *ds = FDm->nClientDataSet();
        const QStringList chave = FDm->CamposChave();
        if (!chave.isEmpty())
            if (const TnField *k = ds->FindField(chave.last()))
                indices.append({k->DisplayLabel(), k->FieldName()});
        for (int c = 0; c < ds->FieldCount(); ++c) {
            const TnField *f = ds->Fields(c);
            // Fields with named values are passed over, as they hold a code from a short fixed
            // list rather than a name. The search for a text field stops at the first match.
            if (f->Visible() && f->DataType() == TnFieldType::String && f->Definicao().NomesValores.isEmpty() &&
                !chave.contains(f->FieldName(), Qt::CaseInsensitive)) {
                indices.append({f->DisplayLabel(), f->FieldName()});
                break;
            }
        }
    }
    if (indices.isEmpty())
        return;
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("&Pesquisar:"), this);
    FIndice = new QComboBox(this);
    FIndice->setObjectName(QStringLiteral("nIndice"));
    for (const TnIndiceRecurso &i : indices)
        FIndice->addItem(i.nome, i.campos);
    // A name search is what a clerk usually wants first.
    for (int i = 0; i < FIndice->count(); ++i)
        if (FIndice->itemText(i).contains(QStringLiteral("Raz"), Qt::CaseInsensitive) ||
            FIndice->itemText(i).contains(QStringLiteral("Nome"), Qt::CaseInsensitive) ||
            FIndice->itemText(i).contains(QStringLiteral("Descr"), Qt::CaseInsensitive)) {
            // Only the first caption that matches is taken; with none, the combo stays on its
            // first entry. This happens before the signals are connected, so it starts no search.
            FIndice->setCurrentIndex(i);
            break;
        }
    FPesquisa = new QLineEdit(this);
    FPesquisa->setObjectName(QStringLiteral("nPesquisa"));
    FPesquisa->setPlaceholderText(QStringLiteral("Digite para pesquisar"));
    FPesquisa->setClearButtonEnabled(true);
    FPesquisa->installEventFilter(this);
    rotulo->setBuddy(FPesquisa);
    // textEdited reports typing only, not text set by code, so filling the box from the program
    // does not move the cursor.
    connect(FPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) { Pesquisar(t); });
    connect(FIndice, &QComboBox::currentIndexChanged, this, [this] {
        if (FPesquisa)
            Pesquisar(FPesquisa->text());
    });
    linha->addWidget(rotulo);
    linha->addWidget(FIndice);
    linha->addWidget(FPesquisa, 1);
    lay->addLayout(linha);
}

namespace
{
// Text compared without letter case or accents ("Sao" finds "São").
QString semAcento(const QString &t)
{
    QString out;
    // Decomposition splits an accented letter into its base and a combining mark, and the marks
    // are dropped: "São" becomes S, a, tilde, o and ends as "sao".
    for (const QChar c : t.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    return out;
}
} // namespace

// Moves the cursor to the best match and answers whether there was one; on false the cursor stays
// where it was. Both sides are compared through semAcento, on the text as displayed.
bool TnFrmGrid::Pesquisar(const QString &texto)
{
    if (!FIndice || FIndice->currentIndex() < 0)
        return false;
    const QString alvo = semAcento(texto.trimmed());
    if (alvo.isEmpty())
        return false;
    TnClientDataSet *ds = FDm->nClientDataSet();
    QList<int> colunas;
    for (const QString &c : FIndice->currentData().toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const int i = ds->FieldIndex(c.trimmed()); i >= 0)
            colunas << i;
    // With a row in edit the search does nothing, since moving the cursor would leave that row.
    if (colunas.isEmpty() || ds->State() != dsBrowse)
        return false;
    // A row whose indexed value is the text itself (a code, a state's letters), else the
    // first that starts with it in the chosen index, else the first that holds it there.
    QList<int> todas;
    for (int i = 0; i < FIndice->count(); ++i)
        for (const QString &c : FIndice->itemData(i).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const int k = ds->FieldIndex(c.trimmed()); k >= 0 && !todas.contains(k))
                todas << k;
    const auto valor = [ds](int r, int c) {
        return semAcento(nEditores::TextoExibicao(*ds->Fields(c), ds->ValueAt(r, c)));
    };
    int achada = -1;
    // Pass 0 wants equality in the fields of any index, pass 1 a beginning and pass 2 a part, both
    // in the chosen index only. With the name index chosen, typing "12" goes to the row whose code
    // is 12 if an index covers the code, and otherwise to a name that starts with 12.
    for (int pass = 0; pass < 3 && achada < 0; ++pass)
        for (int r = 0; r < ds->RecordCount() && achada < 0; ++r)
            for (int c : pass == 0 ? todas : colunas) {
                const QString v = valor(r, c);
                if (pass == 0 ? v == alvo : pass == 1 ? v.startsWith(alvo) : v.contains(alvo)) {
                    achada = r;
                    break;
                }
            }
    if (achada < 0)
        return false;
    // Only the cursor moved, so Sincronizar is enough and the model need not be reloaded.
    ds->SetRecNo(achada + 1);
    Sincronizar();
    return true;
}

void TnFrmGrid::Ordenar(int coluna)
{
    const TnField *f = FModelo->CampoDaColuna(coluna);
    TnClientDataSet *ds = FDm->nClientDataSet();
    if (!f || ds->State() != dsBrowse)
        return;
    const QString atual = ds->IndexFieldNames();
    // The first click on a column sorts by it; a second finds it already in IndexFieldNames and
    // sets an empty index, which brings back the class's order and hides the arrow.
    ds->SetIndexFieldNames(atual.compare(f->FieldName(), Qt::CaseInsensitive) == 0 ? QString() : f->FieldName());
    FTabela->horizontalHeader()->setSortIndicatorShown(!ds->IndexFieldNames().isEmpty());
    FTabela->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
    Recarregar();
}

// Runs a class button's action. EnAbort ends it silently, while other framework errors are shown.
// The reload follows in each of these cases, because the action may have changed rows before it
// stopped.
void TnFrmGrid::ExecutarBotao(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        Erro(e);
    }
    Recarregar();
}

void TnFrmGrid::AjustarColunas()
{
    FAjuste->Ajustar();
}

void TnFrmGrid::Atualizar()
{
    try {
        TnClientDataSet *ds = FDm->nClientDataSet();
        if (ds->State() != dsBrowse || ds->ChangeCount() > 0)
            return; // pending changes stay until saved or cancelled
        FDm->Refresh();
        // After the refresh the narrowing is applied anew: a detail grid by its master's current
        // key, a browse on its own by the selection filter.
        if (FMestre)
            AtualizarMestre();
        else if (FDm->TipoObjeto() == 2)
            nEditores::AplicarFiltroSelecao(*FDm);
    } catch (const EnException &e) {
        Erro(e);
    }
    Recarregar();
}

bool TnFrmGrid::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (obj == FPesquisa && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
            // The arrow key leaves the search box for the rows. Focus moves first, then the same
            // event is sent to the table so that the cursor moves with that very keystroke; true
            // keeps it from the box.
            FTabela->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(FTabela, event);
            return true;
        }
        // (Keys typed into a cell's editor go to the editor, not to the table.)
        if (enter && (obj == FPesquisa || (obj == FTabela && !FEditavel))) {
            // In an editable grid Enter on the table is left alone, since there it belongs to the
            // cells.
            emit Escolhido();
            return true;
        }
        // Esc closes a list that is a window of its own (inside a lookup or a form, the window decides).
        if (k->key() == Qt::Key_Escape && isWindow() && !FSeletor && (obj == FPesquisa || obj == FTabela)) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

TnFrmGrid::~TnFrmGrid()
{
    // The view lets go of the model before the module may be deleted, because the model refers to
    // the module's dataset by reference.
    FTabela->setModel(nullptr);
    if (FComForm && FDm)
        FDm->DoFormDestroy();
    // The module is deleted only when this grid owns it, and after DoFormDestroy, which still
    // needs it.
    if (FDono && FDm)
        delete FDm.data();
}

// Answers nullptr when the grid has no such button, so callers can also use it to ask whether an
// action is offered.
QPushButton *TnFrmGrid::Botao(const QString &nome) const
{
    for (QPushButton *b : FBotoes)
        if (b->text().compare(nome, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void TnFrmGrid::Erro(const EnException &e)
{
    nEditores::MostrarErro(e.Message(), this);
    if (const auto *ef = dynamic_cast<const EnField *>(&e)) {
        // An error about a field also takes the person to its cell. FSincronizando keeps that move
        // from reaching AoMudarLinha, which would post the refused row again and raise the same
        // error. Callers that changed rows reload before calling here, so that the row number fits
        // the view.
        const int col = FModelo->ColunaDoCampo(ef->FieldName());
        const int linha = FDm->nClientDataSet()->State() == dsInsert ? FDm->nClientDataSet()->RecordCount()
                                                                     : FDm->nClientDataSet()->RecNo() - 1;
        if (col >= 0 && linha >= 0) {
            FSincronizando = true;
            FTabela->setCurrentIndex(FModelo->index(linha, col));
            FSincronizando = false;
            FTabela->setFocus();
        }
    }
}

// A reset makes the view lose its current cell and may signal a row change. The guard keeps that
// away from the dataset, whose own cursor is then shown again by Sincronizar.
void TnFrmGrid::Recarregar()
{
    FSincronizando = true;
    FModelo->Recarregar();
    FSincronizando = false;
    Sincronizar();
}

// Carries the dataset's cursor to the view; AoMudarLinha does the reverse. FSincronizando stops
// the one from setting off the other. The current column is kept, or column 0 is taken when there
// was none.
void TnFrmGrid::Sincronizar()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    FSincronizando = true;
    int linha = -1;
    if (ds->Active())
        linha = ds->State() == dsInsert ? ds->RecordCount() : ds->RecNo() - 1;
    if (linha >= 0 && linha < FModelo->rowCount()) {
        const int col = qMax(0, FTabela->currentIndex().column());
        FTabela->setCurrentIndex(FModelo->index(linha, col));
    }
    FSincronizando = false;
    AtualizarBotoesEdicao();
    // The totals beside the grid follow the rows posted.
    if (FPainelLista)
        FPainelLista->Recarregar();
}

// Gravar and Cancelar while a row is in edit (a stored one changed in its cell too), Excluir while there is one.
void TnFrmGrid::AtualizarBotoesEdicao()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    const bool editando = ds->State() == dsEdit || ds->State() == dsInsert;
    for (QPushButton *b : FBotoes) {
        const QString t = b->text();
        // ChangeCount covers rows that were posted but not yet applied, so they can still be saved
        // or cancelled once editing is over.
        if (t == QLatin1String("Gravar") || t == QLatin1String("Cancelar"))
            b->setEnabled(editando || ds->ChangeCount() > 0);
        else if (t == QLatin1String("Excluir"))
            b->setEnabled(!ds->IsEmpty() || ds->State() == dsInsert);
    }
    FStatus->setText(QStringLiteral("%1 registro(s)").arg(ds->Active() ? ds->RecordCount() : 0));
    for (const auto &[rotulo, texto] : std::as_const(FPaineisStatus))
        if (texto)
            rotulo->setText(texto());
}

// Carries a row chosen in the view, or by the navigation buttons, to the dataset. A row in edit is
// posted on the way, even when it is the one asked for; a negative row is ignored, which covers an
// empty grid.
void TnFrmGrid::AoMudarLinha(int linha)
{
    if (FSincronizando || linha < 0)
        return;
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        if (ds->State() == dsInsert && linha == ds->RecordCount())
            return;
        if (ds->State() != dsBrowse)
            ds->Post();
        // Tested after the post, since posting can change the number of rows.
        if (linha < ds->RecordCount())
            ds->SetRecNo(linha + 1);
    } catch (const EnException &e) {
        // A refused post leaves the row in edit. The reload first returns the view to that row,
        // and only then does Erro move to the field at fault.
        Recarregar();
        Erro(e);
        return;
    }
    Recarregar();
}

// Ties this grid to a master dataset through the given key fields, each paired by position with a
// field of the detail. The master is not owned here.
void TnFrmGrid::SetMestre(TnClientDataSet *mestre, const QStringList &chaves)
{
    FMestre = mestre;
    FChaves = chaves;
    // A link field the detail does not have by name is the detail's key field
    // in the same place (the client's code is CODIGOCLIENTE in its details).
    FChavesDetalhe.clear();
    const QStringList chaveDetalhe = FDm->CamposChave();
    for (int i = 0; i < chaves.size(); ++i)
        FChavesDetalhe << (FDm->nClientDataSet()->FindField(chaves[i]) || i >= chaveDetalhe.size() ? chaves[i]
                                                                                                   : chaveDetalhe[i]);
    AtualizarMestre();
}

// Narrows the detail to the master's current record. The master's values are copied into the
// filter, so this has to be called again whenever the master moves to another record.
void TnFrmGrid::AtualizarMestre()
{
    if (!FMestre)
        return;
    TnClientDataSet *ds = FDm->nClientDataSet();
    QList<int> colunas;
    QVariantList valores;
    // A master still being inserted counts as having a record, although the dataset may be empty.
    bool vazio = FMestre->IsEmpty() && FMestre->State() != dsInsert;
    for (int i = 0; i < FChaves.size(); ++i) {
        const QString &k = FChaves[i];
        const TnField *m = FMestre->FindField(k);
        const int c = ds->FieldIndex(FChavesDetalhe.value(i, k));
        if (!m || c < 0)
            throw EnException(
                QStringLiteral("O detalhe \"%1\" não tem o campo de ligação \"%2\".").arg(FDm->ClassName(), k));
        colunas << c;
        valores << (vazio ? QVariant() : m->Value());
    }
    // A detail row still in edit is dropped, not posted, before the filter changes under it.
    if (ds->State() != dsBrowse)
        ds->Cancel();
    ds->SetFilter([colunas, valores](TnClientDataSet *d) {
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = d->Fields(colunas[i])->Value();
            // A null on either side matches nothing. An empty master gives only null values, so
            // the detail then shows no rows.
            if (nValor::IsNull(v) || nValor::IsNull(valores[i]) || !nValor::Iguais(v, valores[i]))
                return false;
        }
        return true;
    });
    ds->First();
    Recarregar();
}

void TnFrmGrid::Primeiro()
{
    AoMudarLinha(0);
}

void TnFrmGrid::Anterior()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    // From the row being inserted, index 5 with 5 records, this goes to row 4; from RecNo 3, which
    // is row 2, to row 1. The first row stays where it is.
    AoMudarLinha(qMax(0, (ds->State() == dsInsert ? ds->RecordCount() : ds->RecNo() - 1) - 1));
}

void TnFrmGrid::Proximo()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    // RecNo is already the index of the next row, as it counts from 1. The inserted row is the
    // last one, so nothing follows it. With no records the result is -1, which AoMudarLinha
    // ignores.
    if (ds->State() != dsInsert)
        AoMudarLinha(qMin(ds->RecordCount() - 1, ds->RecNo()));
}

void TnFrmGrid::Ultimo()
{
    AoMudarLinha(FDm->nClientDataSet()->RecordCount() - 1);
}

// Opens a new row and, in a detail grid, copies the master's key into it, so that the row belongs
// to the master shown and passes its filter.
void TnFrmGrid::Incluir()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        ds->Append();
        if (FMestre)
            for (int i = 0; i < FChaves.size(); ++i)
                ds->FieldByName(FChavesDetalhe.value(i, FChaves[i]))
                    ->SetValue(FMestre->FieldByName(FChaves[i])->Value());
    } catch (const EnException &e) {
        Recarregar();
        Erro(e);
        return;
    }
    Recarregar();
}

// Answers false when the row was refused; it then stays on screen with the error. AlternarCadCons
// depends on this answer to go no further.
bool TnFrmGrid::Gravar()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        if (ds->State() != dsBrowse)
            ds->Post();
        else if (ds->ChangeCount() > 0)
            FDm->AplicarAlteracoes(); // a row posted earlier whose apply failed
    } catch (const EnException &e) {
        Recarregar();
        Erro(e);
        return false;
    }
    Recarregar();
    return true;
}

// Drops the row in edit. Outside editing it reverts the current record alone, if it has changes
// not yet applied; other changed rows keep theirs.
void TnFrmGrid::Cancelar()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        if (ds->State() != dsBrowse)
            ds->Cancel();
        else if (ds->UpdateStatus() != usUnmodified)
            ds->RevertRecord();
    } catch (const EnException &e) {
        Erro(e);
    }
    Recarregar();
}

bool TnFrmGrid::Excluir()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        // A row not yet posted is just dropped, without asking.
        if (ds->State() == dsInsert) {
            ds->Cancel();
        } else {
            if (ds->IsEmpty())
                return false;
            // The answer is the position of the chosen button, so 0 is "Sim" and anything else
            // leaves the record alone.
            if (Ndialogs::nMessageDlg(QStringLiteral("Confirma a exclusão do registro?"), mtConfirmation,
                                      {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
                return false;
            ds->Delete();
        }
    } catch (const EnException &e) {
        Recarregar();
        Erro(e);
        return false;
    }
    Recarregar();
    return true;
}

// Opens the lookup for a cell and returns the chosen code as edit text. A null text comes back
// when the person gave up, the field ended up null or an error was shown.
QString TnFrmGrid::ConsultarCelula(int linha, const QString &campo, QWidget *)
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        // The row to fill is the one being typed into, in edit.
        const bool inserida = ds->State() == dsInsert && linha == ds->RecordCount();
        if (!inserida) {
            // Brings the row into edit by the same steps as setData, because the lookup writes
            // into the live fields.
            if (ds->State() != dsBrowse && linha != ds->RecNo() - 1)
                ds->Post();
            if (ds->RecNo() != linha + 1)
                ds->SetRecNo(linha + 1);
            ds->Edit();
        }
        TnField *f = ds->FieldByName(campo);
        // Declared out here because controle may point to it until the editor is done.
        TnControleCampo proprio;
        TnControleCampo *controle = FDm->Form() ? FDm->Form()->EdFindFieldControl(campo) : nullptr;
        // The control of the record form is preferred. If there is none, or it names no browse, an
        // equivalent one is put together from the field's definition.
        if (!controle || controle->lookupBrowse.isEmpty()) {
            const TnDefinicao &d = f->Definicao();
            proprio.campo = f->FieldName();
            proprio.tipo = ntcLink;
            proprio.linkKeyFields = d.LinkKeyFields.isEmpty() ? f->FieldName() : d.LinkKeyFields;
            proprio.lookupBrowse = d.LinkLookupDataSetNome;
            proprio.lookupKeyFields = d.LinkLookupKeyFields;
            proprio.lookupResultField = d.LinkLookupResultField;
            controle = &proprio;
        }
        // The record form's own lookup, with its paired keys and narrowing, on this row.
        TnEditorCampo editor(*FDm, *controle, this);
        // The editor serves only for its lookup and is never shown; it is gone when this method
        // returns.
        editor.hide();
        if (!editor.Escolher())
            return QString();
        return f->IsNull() ? QString() : TnParam::Texto(f->Value(), f->DataType());
    } catch (const EnException &e) {
        Erro(e);
        return QString();
    }
}

// Saves first, then opens the counterpart form and returns its window. The answer is nullptr when
// the save was refused, no form opened or an error was shown.
QWidget *TnFrmGrid::AlternarCadCons()
{
    try {
        if (!Gravar())
            return nullptr;
        QWidget *w = nAbrirCadCons(*FDm, window());
        if (!w)
            return nullptr;
        // Back from the record form the list shows what was added or changed there, on the record left in it.
        auto deixado = std::make_shared<QVariantList>();
        const QStringList chave = FDm->CamposChave();
        // The key must be read at closing time, because when destroyed is signalled the form and
        // its dataset can no longer be used.
        new TnAoFechar(w, [w, deixado, chave] {
            TnDMClientDataSet *dm = nullptr;
            if (auto *c = qobject_cast<TnFrmCadastro *>(w))
                dm = c->DM();
            else if (auto *g = qobject_cast<TnFrmGrid *>(w))
                dm = g->DM();
            deixado->clear();
            const TnClientDataSet *ds = dm ? dm->nClientDataSet() : nullptr;
            // A form closed with a row still in edit, or with none, leaves no key, and the list
            // then stays on its own row.
            if (!ds || ds->IsEmpty() || ds->State() != dsBrowse)
                return;
            for (const QString &k : chave) {
                const TnField *f = ds->FindField(k);
                if (!f) {
                    // Part of a key could locate the wrong record, so it is all fields or none.
                    deixado->clear();
                    return;
                }
                *deixado << f->Value();
            }
        });
        // With the grid as context the connection disappears if the grid goes first.
        connect(w, &QObject::destroyed, this, [this, deixado, chave] {
            // Refreshing comes before Locate, since a record added in the form is not in the list
            // until then.
            Atualizar();
            if (FDm && !deixado->isEmpty() && FDm->nClientDataSet()->State() == dsBrowse &&
                FDm->nClientDataSet()->Locate(chave.join(QLatin1Char(';')), *deixado))
                Sincronizar();
        });
        w->show();
        return w;
    } catch (const EnException &e) {
        Erro(e);
        return nullptr;
    }
}
