// Grid forms and the table model over a client dataset.
#include "framework/ui/FrmGrid.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// ---- TnModeloDataSet

TnModeloDataSet::TnModeloDataSet(TnClientDataSet &ds, bool editavel, QObject *parent)
    : QAbstractTableModel(parent), FDs(ds), FEditavel(editavel)
{
    Recarregar();
}

void TnModeloDataSet::Recarregar()
{
    beginResetModel();
    FColunas.clear();
    for (int c = 0; c < FDs.FieldCount(); ++c)
        if (FDs.Fields(c)->Visible())
            FColunas << c;
    FVersao = FDs.StructureVersion();
    endResetModel();
}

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

TnField *TnModeloDataSet::CampoDaColuna(int coluna) const
{
    // Field objects are replaced when the dataset's structure changes: never hand out a stale one.
    if (coluna < 0 || coluna >= FColunas.size() || FVersao != FDs.StructureVersion())
        return nullptr;
    return FDs.Fields(FColunas[coluna]);
}

int TnModeloDataSet::ColunaDoCampo(const QString &campo) const
{
    const int idx = FDs.FieldIndex(campo);
    return idx < 0 ? -1 : int(FColunas.indexOf(idx));
}

QVariant TnModeloDataSet::data(const QModelIndex &index, int role) const
{
    TnField *f = CampoDaColuna(index.column());
    if (!index.isValid() || !f)
        return QVariant();
    const int linha = index.row();
    const TnDataSetState st = FDs.State();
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
        return nValor::IsNull(v) ? QString() : TnParam::Texto(v, f->DataType());
    case Qt::TextAlignmentRole:
        switch (f->DataType()) {
        case TnFieldType::Integer:
        case TnFieldType::SmallInt:
        case TnFieldType::LargeInt:
        case TnFieldType::Decimal:
        case TnFieldType::Float:
            if (f->Definicao().NomesValores.isEmpty())
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            break;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TnModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const TnField *f = CampoDaColuna(section);
    return f ? f->DisplayLabel() : QVariant();
}

Qt::ItemFlags TnModeloDataSet::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const TnField *f = CampoDaColuna(index.column());
    if (FEditavel && f && !f->ReadOnly() && f->DataType() != TnFieldType::Blob)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TnModeloDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TnField *f = CampoDaColuna(index.column());
    if (role != Qt::EditRole || !f || !FEditavel)
        return false;
    try {
        const bool linhaInserida = FDs.State() == dsInsert && index.row() == FDs.RecordCount();
        if (!linhaInserida) {
            if (FDs.State() != dsBrowse && index.row() != FDs.RecNo() - 1)
                FDs.Post();
            if (FDs.RecNo() != index.row() + 1)
                FDs.SetRecNo(index.row() + 1);
            FDs.Edit();
        }
        nEditores::GravarTexto(*f, value.toString());
    } catch (const EnException &e) {
        // Rows may have moved or been posted before the refusal.
        Recarregar();
        if (OnErro)
            OnErro(e);
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// ---- TnFrmGrid

TnFrmGrid::TnFrmGrid(TnDMClientDataSet &dm, TnModo modo, QWidget *parent)
    : QWidget(parent), FDm(&dm), FModelo(new TnModeloDataSet(*dm.nClientDataSet(), modo == Editavel, this)),
      FTabela(new QTableView(this)), FStatus(new QLabel(this)), FEditavel(modo == Editavel)
{
    setObjectName(QStringLiteral("TnFrmGrid"));
    FComForm = dm.Form() != nullptr;
    const QString caption = dm.Form() ? dm.Form()->Caption : dm.Recurso().Caption;
    setWindowTitle(caption.isEmpty() ? dm.ClassName() : caption);
    auto *lay = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    lay->addLayout(barra);
    FTabela->setObjectName(QStringLiteral("nGrid"));
    FTabela->setModel(FModelo);
    FTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    FTabela->setAlternatingRowColors(true);
    FTabela->verticalHeader()->setDefaultSectionSize(22);
    if (!FEditavel)
        FTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(FTabela, 1);
    FStatus->setObjectName(QStringLiteral("nStatus"));
    lay->addWidget(FStatus);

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
    if (!nEditores::ResolverClasse(dm.Recurso().CadCons).isEmpty())
        botao(dm.TipoObjeto() == 2 ? QStringLiteral("Cadastro") : QStringLiteral("Consulta"),
              [this] { AlternarCadCons(); });
    barra->addStretch(1);

    FModelo->OnErro = [this](const EnException &e) { Erro(e); };
    connect(FTabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { AoMudarLinha(atual.row()); });
    // Column widths from the fields (DisplayWidth is in characters).
    for (int c = 0; c < FModelo->columnCount(); ++c)
        if (const TnField *f = FModelo->CampoDaColuna(c); f && f->DisplayWidth() > 0)
            FTabela->setColumnWidth(c, FTabela->fontMetrics().averageCharWidth() * f->DisplayWidth() + 12);
    resize(720, 420);
    Sincronizar();
}

TnFrmGrid::~TnFrmGrid()
{
    FTabela->setModel(nullptr);
    if (FComForm && FDm)
        FDm->DoFormDestroy();
    if (FDono && FDm)
        delete FDm.data();
}

QPushButton *TnFrmGrid::Botao(const QString &nome) const
{
    for (QPushButton *b : FBotoes)
        if (b->text().compare(nome, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void TnFrmGrid::Erro(const EnException &e)
{
    Ndialogs::nShowMessage(e.Message());
    if (const auto *ef = dynamic_cast<const EnField *>(&e)) {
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

void TnFrmGrid::Recarregar()
{
    FSincronizando = true;
    FModelo->Recarregar();
    FSincronizando = false;
    Sincronizar();
}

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
    const bool editando = ds->State() == dsEdit || ds->State() == dsInsert;
    for (QPushButton *b : FBotoes) {
        const QString t = b->text();
        if (t == QLatin1String("Gravar") || t == QLatin1String("Cancelar"))
            b->setEnabled(editando || ds->ChangeCount() > 0);
        else if (t == QLatin1String("Excluir"))
            b->setEnabled(!ds->IsEmpty() || ds->State() == dsInsert);
    }
    FStatus->setText(QStringLiteral("%1 registro(s)").arg(ds->Active() ? ds->RecordCount() : 0));
}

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
        if (linha < ds->RecordCount())
            ds->SetRecNo(linha + 1);
    } catch (const EnException &e) {
        Recarregar();
        Erro(e);
        return;
    }
    Recarregar();
}

void TnFrmGrid::SetMestre(TnClientDataSet *mestre, const QStringList &chaves)
{
    FMestre = mestre;
    FChaves = chaves;
    AtualizarMestre();
}

void TnFrmGrid::AtualizarMestre()
{
    if (!FMestre)
        return;
    TnClientDataSet *ds = FDm->nClientDataSet();
    QList<int> colunas;
    QVariantList valores;
    bool vazio = FMestre->IsEmpty() && FMestre->State() != dsInsert;
    for (const QString &k : FChaves) {
        const TnField *m = FMestre->FindField(k);
        const int c = ds->FieldIndex(k);
        if (!m || c < 0)
            throw EnException(
                QStringLiteral("O detalhe \"%1\" não tem o campo de ligação \"%2\".").arg(FDm->ClassName(), k));
        colunas << c;
        valores << (vazio ? QVariant() : m->Value());
    }
    if (ds->State() != dsBrowse)
        ds->Cancel();
    ds->SetFilter([colunas, valores](TnClientDataSet *d) {
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = d->Fields(colunas[i])->Value();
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
    AoMudarLinha(qMax(0, (ds->State() == dsInsert ? ds->RecordCount() : ds->RecNo() - 1) - 1));
}

void TnFrmGrid::Proximo()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    if (ds->State() != dsInsert)
        AoMudarLinha(qMin(ds->RecordCount() - 1, ds->RecNo()));
}

void TnFrmGrid::Ultimo()
{
    AoMudarLinha(FDm->nClientDataSet()->RecordCount() - 1);
}

void TnFrmGrid::Incluir()
{
    TnClientDataSet *ds = FDm->nClientDataSet();
    try {
        ds->Append();
        if (FMestre)
            for (const QString &k : FChaves)
                ds->FieldByName(k)->SetValue(FMestre->FieldByName(k)->Value());
    } catch (const EnException &e) {
        Recarregar();
        Erro(e);
        return;
    }
    Recarregar();
}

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
        if (ds->State() == dsInsert) {
            ds->Cancel();
        } else {
            if (ds->IsEmpty())
                return false;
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

QWidget *TnFrmGrid::AlternarCadCons()
{
    try {
        if (!Gravar())
            return nullptr;
        QWidget *w = nAbrirCadCons(*FDm, window());
        if (w)
            w->show();
        return w;
    } catch (const EnException &e) {
        Erro(e);
        return nullptr;
    }
}
