// Field editors of the generated forms and the helpers they share with the grids.
#include "framework/ui/Editores.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// A date editor shows its minimum as blank: that is how a null date looks.
const QDate kDataNula(1900, 1, 1);

nEditores::TnSeletorLookup &seletor()
{
    static nEditores::TnSeletorLookup s;
    return s;
}

bool ehNumero(TnFieldType t)
{
    switch (t) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
    case TnFieldType::LargeInt:
    case TnFieldType::Decimal:
    case TnFieldType::Float:
        return true;
    default:
        return false;
    }
}

bool ehTexto(TnFieldType t)
{
    return t == TnFieldType::String || t == TnFieldType::FixedChar || t == TnFieldType::Memo ||
           t == TnFieldType::Unknown;
}

QStringList separar(const QString &campos)
{
    QStringList out;
    for (const QString &c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            out << c.trimmed();
    return out;
}

bool escolherPorGrade(TnDMClientDataSet &browse, QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(browse.Recurso().Caption.isEmpty() ? QStringLiteral("Consulta") : browse.Recurso().Caption);
    auto *lay = new QVBoxLayout(&dlg);
    auto *grade = new TnFrmGrid(browse, TnFrmGrid::SomenteLeitura, &dlg);
    lay->addWidget(grade);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Selecionar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    lay->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(grade->Tabela(), &QTableView::doubleClicked, &dlg, &QDialog::accept);
    dlg.resize(640, 420);
    return dlg.exec() == QDialog::Accepted && !browse.nClientDataSet()->IsEmpty();
}

} // namespace

namespace nEditores
{

QString TextoExibicao(const TnField &field, const QVariant &value)
{
    if (nValor::IsNull(value))
        return QString();
    const TnDefinicao &d = field.Definicao();
    if (!d.NomesValores.isEmpty()) {
        const QString valor = nValor::AsString(value);
        const QString caption = d.CaptionDoValor(valor);
        return caption.isEmpty() ? valor : caption;
    }
    if (field.DataType() == TnFieldType::Blob)
        return QStringLiteral("(dados)");
    if (!d.PasswordChar.isNull())
        return QString(nValor::AsString(value).size(), d.PasswordChar);
    return TnParam::Texto(value, field.DataType());
}

void GravarTexto(TnField &field, const QString &texto)
{
    if (ehTexto(field.DataType())) {
        field.SetAsString(texto);
        return;
    }
    bool ok = false;
    const QVariant v = TnParam::LerTexto(texto.trimmed(), field.DataType(), &ok);
    if (!ok)
        throw EnField(field.FieldName(),
                      QStringLiteral("Valor inválido para o campo \"%1\": %2").arg(field.DisplayLabel(), texto));
    field.SetValue(v);
}

QString ResolverClasse(const QString &nome)
{
    if (nome.isEmpty())
        return QString();
    if (const TnClassInfo *info = nFindClass(nome))
        return info->name;
    if (const TnClassInfo *info = nFindClass(QStringLiteral("T") + nome))
        return info->name;
    return QString();
}

std::unique_ptr<TnDMClientDataSet> CriarEntidade(const QString &nome)
{
    const QString classe = ResolverClasse(nome);
    if (classe.isEmpty())
        return nullptr;
    std::unique_ptr<TnComponent> obj = CriarDMNovo(classe);
    if (!qobject_cast<TnDMClientDataSet *>(obj.get()))
        return nullptr;
    return std::unique_ptr<TnDMClientDataSet>(static_cast<TnDMClientDataSet *>(obj.release()));
}

QStringList AplicarFiltroSelecao(TnDMClientDataSet &dm)
{
    struct Condicao {
        int coluna;
        QString operador;
        QVariant valor;
    };
    TnClientDataSet *ds = dm.nClientDataSet();
    QList<Condicao> condicoes;
    QStringList aplicados;
    const TnParams &params = nSelecaoAtual().GetParams();
    for (int i = 0; i < params.Count(); ++i) {
        const TnParam &p = params[i];
        if (p.IsNull())
            continue;
        const int col = ds->FieldIndex(p.Coluna());
        if (col < 0)
            continue;
        condicoes.append({col, p.Operador(), p.Value()});
        aplicados << p.Name();
    }
    if (condicoes.isEmpty()) {
        ds->SetFilter(nullptr);
        return aplicados;
    }
    ds->SetFilter([condicoes](TnClientDataSet *d) {
        for (const Condicao &c : condicoes) {
            const QVariant v = d->Fields(c.coluna)->Value();
            if (c.operador == QLatin1String("isnull")) {
                if (!nValor::IsNull(v) && nValor::Comparar(v, c.valor) != 0)
                    return false;
                continue;
            }
            if (nValor::IsNull(v))
                return false;
            const int cmp = nValor::Comparar(v, c.valor);
            if ((c.operador == QLatin1String(">=") && cmp < 0) || (c.operador == QLatin1String("<=") && cmp > 0) ||
                (c.operador == QLatin1String("=") && cmp != 0))
                return false;
        }
        return true;
    });
    ds->First();
    return aplicados;
}

TnSeletorLookup SetSeletorLookup(TnSeletorLookup s)
{
    TnSeletorLookup antes = std::move(seletor());
    seletor() = std::move(s);
    return antes;
}

QStringList LinhasRegistros(TnClientDataSet &ds)
{
    QStringList linhas;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList partes;
        for (int c = 0; c < ds.FieldCount(); ++c) {
            const TnField *f = ds.Fields(c);
            if (f->Visible())
                partes << TextoExibicao(*f, ds.ValueAt(r, c));
        }
        linhas << partes.join(QStringLiteral(" - "));
    }
    return linhas;
}

bool EscolherRegistro(TnDMClientDataSet &browse, QWidget *parent)
{
    if (seletor())
        return seletor()(browse, parent);
    if (!ModoTeste() && nDialogService().Interactive())
        return escolherPorGrade(browse, parent);
    TnClientDataSet *ds = browse.nClientDataSet();
    int escolhido = -1;
    const QString caption = browse.Recurso().Caption.isEmpty() ? QStringLiteral("Consulta") : browse.Recurso().Caption;
    if (!Ndialogs::nInputQueryListBox(caption, LinhasRegistros(*ds), escolhido))
        return false;
    ds->SetRecNo(escolhido + 1);
    return true;
}

} // namespace nEditores

// ---- TnEditorCampo

TnEditorCampo::TnEditorCampo(TnDMClientDataSet &dm, TnControleCampo &controle, QWidget *parent)
    : QWidget(parent), FDm(dm), FControle(controle), FTipo(controle.tipo)
{
    setObjectName(QStringLiteral("ed") + controle.campo);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    TnField *f = Field();
    const TnFieldType tipo = f->DataType();

    if (FTipo == ntcComboBox) {
        auto *cb = new QComboBox(this);
        cb->addItem(QString(), QString()); // null
        for (const TnNomeValor &nv : controle.valores)
            cb->addItem(nv.caption, nv.valor);
        connect(cb, &QComboBox::activated, this, [this] { MarcarETomar(); });
        FEditor = cb;
    } else if (FTipo == ntcActData) {
        auto *de = new QDateTimeEdit(this);
        de->setCalendarPopup(true);
        de->setMinimumDate(kDataNula);
        de->setSpecialValueText(QStringLiteral(" "));
        de->setDisplayFormat(tipo == TnFieldType::DateTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                                           : QStringLiteral("dd/MM/yyyy"));
        connect(de, &QDateTimeEdit::dateTimeChanged, this, [this] { Marcar(); });
        connect(de, &QDateTimeEdit::editingFinished, this, [this] {
            if (FPendente)
                emit Alterado(this);
        });
        FEditor = de;
    } else if (FTipo == ntcMemo || FTipo == ntcHistorio || (FTipo == ntcActBlob && tipo != TnFieldType::Blob)) {
        auto *memo = new QPlainTextEdit(this);
        memo->setFixedHeight(80);
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { Marcar(); });
        FEditor = memo;
    } else if (FTipo == ntcDBRichEditJedi) {
        auto *rich = new QTextEdit(this);
        rich->setAcceptRichText(true);
        rich->setFixedHeight(120);
        connect(rich, &QTextEdit::textChanged, this, [this] { Marcar(); });
        FEditor = rich;
    } else if (FTipo == ntcCheckListBox) {
        auto *lista = new QListWidget(this);
        for (const TnNomeValor &nv : controle.valores) {
            auto *item = new QListWidgetItem(nv.caption, lista);
            item->setData(Qt::UserRole, nv.valor);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        lista->setFixedHeight(qMin(160, 24 + 20 * int(controle.valores.size())));
        connect(lista, &QListWidget::itemChanged, this, [this] { MarcarETomar(); });
        FEditor = lista;
    } else if (tipo == TnFieldType::Boolean && FTipo == ntcEdit) {
        auto *cx = new QCheckBox(this);
        connect(cx, &QCheckBox::clicked, this, [this] { MarcarETomar(); });
        FEditor = cx;
    } else {
        auto *ed = new QLineEdit(this);
        if (controle.maxLength > 0)
            ed->setMaxLength(controle.maxLength);
        if (!controle.passwordChar.isNull())
            ed->setEchoMode(QLineEdit::Password);
        if (ehNumero(tipo))
            ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (FTipo == ntcActBlob)
            ed->setReadOnly(true);
        connect(ed, &QLineEdit::textEdited, this, [this] { Marcar(); });
        connect(ed, &QLineEdit::editingFinished, this, [this] {
            if (FPendente)
                emit Alterado(this);
        });
        FEditor = ed;
    }
    FEditor->setObjectName(controle.campo);
    FEditor->setToolTip(controle.hint);
    lay->addWidget(FEditor, 1);
    setFocusProxy(FEditor);

    if ((FTipo == ntcLink || FTipo == ntcLinkEdit) && !controle.lookupBrowse.isEmpty()) {
        FBotao = new QToolButton(this);
        FBotao->setObjectName(QStringLiteral("btn") + controle.campo);
        FBotao->setText(QStringLiteral("..."));
        FBotao->setToolTip(QStringLiteral("Consultar"));
        FBotao->setFocusPolicy(Qt::NoFocus);
        connect(FBotao, &QToolButton::clicked, this, [this] { emit PedirEscolha(this); });
        lay->addWidget(FBotao);
        if (!controle.lookupResultField.isEmpty()) {
            FResultado = new QLabel(this);
            FResultado->setObjectName(QStringLiteral("res") + controle.campo);
            FResultado->setMinimumWidth(160);
            lay->addWidget(FResultado, 2);
        }
    }
}

TnEditorCampo::~TnEditorCampo() = default;

const QString &TnEditorCampo::Campo() const
{
    return FControle.campo;
}

TnField *TnEditorCampo::Field() const
{
    return FDm.Campo(FControle.campo);
}

void TnEditorCampo::Marcar()
{
    if (!FCarregando)
        FPendente = true;
}

void TnEditorCampo::MarcarETomar()
{
    if (FCarregando)
        return;
    FPendente = true;
    emit Alterado(this);
}

QStringList TnEditorCampo::ValoresMarcados() const
{
    QStringList out;
    auto *lista = static_cast<QListWidget *>(FEditor);
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->data(Qt::UserRole).toString();
    return out;
}

void TnEditorCampo::Carregar()
{
    FCarregando = true;
    const TnField *f = Field();
    const QVariant v = f->DataSet()->Active() ? f->Value() : QVariant();
    if (auto *cb = qobject_cast<QComboBox *>(FEditor)) {
        const int i = nValor::IsNull(v) ? 0 : cb->findData(nValor::AsString(v));
        cb->setCurrentIndex(qMax(0, i));
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(FEditor)) {
        if (nValor::IsNull(v))
            de->setDateTime(QDateTime(kDataNula, QTime(0, 0)));
        else if (f->DataType() == TnFieldType::DateTime)
            de->setDateTime(nValor::AsDateTime(v, f->FieldName()));
        else
            de->setDateTime(QDateTime(nValor::AsDate(v, f->FieldName()), QTime(0, 0)));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor)) {
        memo->setPlainText(nValor::AsString(v));
    } else if (auto *rich = qobject_cast<QTextEdit *>(FEditor)) {
        const QString t = nValor::AsString(v);
        if (Qt::mightBeRichText(t))
            rich->setHtml(t);
        else
            rich->setPlainText(t);
    } else if (auto *lista = qobject_cast<QListWidget *>(FEditor)) {
        const QStringList marcados = nValor::AsString(v).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(
                marcados.contains(lista->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    } else if (auto *cx = qobject_cast<QCheckBox *>(FEditor)) {
        cx->setChecked(!nValor::IsNull(v) && nValor::AsBoolean(v, f->FieldName()));
    } else if (auto *ed = qobject_cast<QLineEdit *>(FEditor)) {
        ed->setText(nValor::IsNull(v) ? QString() : TnParam::Texto(v, f->DataType()));
    }
    if (FResultado)
        FResultado->setText(TextoResultado());
    FPendente = false;
    FCarregando = false;
}

void TnEditorCampo::Gravar()
{
    if (!FPendente)
        return;
    TnField *f = Field();
    if (auto *cb = qobject_cast<QComboBox *>(FEditor)) {
        const QString valor = cb->currentData().toString();
        if (valor.isEmpty())
            f->Clear();
        else
            f->SetAsString(valor);
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(FEditor)) {
        if (de->date() == kDataNula)
            f->Clear();
        else if (f->DataType() == TnFieldType::DateTime)
            f->SetAsDateTime(de->dateTime());
        else
            f->SetAsDate(de->date());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor)) {
        f->SetAsString(memo->toPlainText());
    } else if (auto *rich = qobject_cast<QTextEdit *>(FEditor)) {
        f->SetAsString(rich->toPlainText().isEmpty() ? QString() : rich->toHtml());
    } else if (qobject_cast<QListWidget *>(FEditor)) {
        f->SetAsString(ValoresMarcados().join(QLatin1Char(';')));
    } else if (auto *cx = qobject_cast<QCheckBox *>(FEditor)) {
        f->SetAsBoolean(cx->isChecked());
    } else if (auto *ed = qobject_cast<QLineEdit *>(FEditor)) {
        nEditores::GravarTexto(*f, ed->text());
    }
    FPendente = false;
}

QString TnEditorCampo::TextoRotulo() const
{
    return FControle.required ? FControle.label + QStringLiteral(" *") : FControle.label;
}

void TnEditorCampo::AplicarEstado(bool travado)
{
    setVisible(FControle.visible);
    FEditor->setEnabled(FControle.enabled);
    const bool soLeitura = travado || FControle.readOnly || Field()->ReadOnly();
    if (auto *ed = qobject_cast<QLineEdit *>(FEditor))
        ed->setReadOnly(soLeitura || FTipo == ntcActBlob);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor))
        memo->setReadOnly(soLeitura);
    else if (auto *rich = qobject_cast<QTextEdit *>(FEditor))
        rich->setReadOnly(soLeitura);
    else if (auto *de = qobject_cast<QDateTimeEdit *>(FEditor))
        de->setReadOnly(soLeitura);
    else
        FEditor->setEnabled(FControle.enabled && !soLeitura);
    if (FBotao)
        FBotao->setEnabled(FControle.enabled && !soLeitura && FControle.lookupAtivo);
}

TnDMClientDataSet *TnEditorCampo::Browse()
{
    if (!FBrowseTentado) {
        FBrowseTentado = true;
        FBrowse = nEditores::CriarEntidade(FControle.lookupBrowse);
        if (FBrowse)
            FBrowse->nClientDataSetOpen();
    }
    return FBrowse.get();
}

QString TnEditorCampo::TextoResultado()
{
    if (!FControle.lookupAtivo || FControle.lookupResultField.isEmpty())
        return QString();
    const QStringList nossos = separar(FControle.linkKeyFields);
    QStringList deles = separar(FControle.lookupKeyFields);
    if (deles.isEmpty())
        deles = nossos;
    if (nossos.isEmpty() || nossos.size() != deles.size())
        return QString();
    QVariantList valores;
    for (const QString &k : nossos) {
        const TnField *f = FDm.nClientDataSet()->FindField(k);
        if (!f || f->IsNull())
            return QString();
        valores << f->Value();
    }
    TnDMClientDataSet *b = Browse();
    if (!b)
        return QString();
    TnClientDataSet *ds = b->nClientDataSet();
    const TnField *res = ds->FindField(FControle.lookupResultField);
    if (!res)
        return QString();
    ds->SetFilter(nullptr);
    if (!ds->Locate(deles.join(QLatin1Char(';')), valores))
        return QString();
    return nEditores::TextoExibicao(*res, res->Value());
}

bool TnEditorCampo::Escolher()
{
    if (!FControle.lookupAtivo)
        return false;
    TnDMClientDataSet *b = Browse();
    if (!b)
        throw EnException(QStringLiteral("A consulta \"%1\" não está disponível.").arg(FControle.lookupBrowse));
    QString condicao;
    QVariantList params;
    FDm.FiltroLookup(FControle.campo, condicao, params);
    if (b->SetFiltroExtra(condicao, params))
        b->nClientDataSetOpen();
    nEditores::AplicarFiltroSelecao(*b);
    TnClientDataSet *ds = b->nClientDataSet();
    if (!nEditores::EscolherRegistro(*b, this))
        return false;
    const QStringList nossos = separar(FControle.linkKeyFields);
    QStringList deles = separar(FControle.lookupKeyFields);
    if (deles.isEmpty())
        deles = nossos;
    for (int i = 0; i < nossos.size() && i < deles.size(); ++i) {
        TnField *origem = ds->FindField(deles[i]);
        TnField *destino = FDm.nClientDataSet()->FindField(nossos[i]);
        if (!origem || !destino)
            throw EnException(QStringLiteral("A consulta \"%1\" não tem o campo \"%2\".")
                                  .arg(FControle.lookupBrowse, origem ? nossos[i] : deles[i]));
        destino->SetValue(origem->Value());
    }
    FPendente = false;
    return true;
}

QPushButton *nEditores::BotaoBarra(QWidget *dono, QBoxLayout *barra, const QString &caption, std::function<void()> fn)
{
    auto *b = new QPushButton(caption, dono);
    b->setObjectName(QStringLiteral("btn") + caption);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, dono, std::move(fn));
    barra->addWidget(b);
    return b;
}
