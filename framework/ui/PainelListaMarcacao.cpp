// The check-list panel beside a grid: entries that may be checked, their status line and the running totals.
#include "framework/ui/PainelListaMarcacao.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/Editores.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

QLabel *nBarraCaption(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    l->setFixedHeight(20);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

TnPainelListaMarcacao::TnPainelListaMarcacao(const TnListaMarcacaoDef &def, QWidget *parent)
    : QWidget(parent), FDef(def)
{
    setObjectName(def.Nome);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    QLabel *barra = nBarraCaption(QStringLiteral("(%1)").arg(def.AtalhoLista.toUpper()), this);
    barra->setObjectName(def.Nome + QStringLiteral("_Barra"));
    v->addWidget(barra);
    FTitulo = new QLabel(this);
    FTitulo->setObjectName(def.Nome + QStringLiteral("_Titulo"));
    QFont negrito = FTitulo->font();
    negrito.setBold(true);
    FTitulo->setFont(negrito);
    FTitulo->setAlignment(Qt::AlignCenter);
    v->addWidget(FTitulo);
    FCabecalho = new QLabel(this);
    FCabecalho->setObjectName(def.Nome + QStringLiteral("_Cabecalho"));
    FCabecalho->setWordWrap(true);
    v->addWidget(FCabecalho);
    FLista = new QListWidget(this);
    FLista->setObjectName(def.Nome + QStringLiteral("_Lista"));
    FLista->installEventFilter(this);
    barra->setBuddy(FLista);
    v->addWidget(FLista, 1);
    FTotais = new QWidget(this);
    FTotais->setObjectName(def.Nome + QStringLiteral("_Totais"));
    auto *g = new QGridLayout(FTotais);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(0);
    FStatus = new QLabel(FTotais);
    FStatus->setObjectName(def.Nome + QStringLiteral("_Status"));
    FStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    g->addWidget(FStatus, 0, 0, 1, 3);
    for (int i = 0; i < def.Totais.size(); ++i) {
        auto *caption = new QLabel(def.Totais[i].first, FTotais);
        auto *valor = new QLabel(FTotais);
        valor->setObjectName(def.Nome + QStringLiteral("_Total%1").arg(i));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(caption, i + 1, 0);
        g->addWidget(valor, i + 1, 1, 1, 2);
        FLinhasTotais.append(qMakePair(caption, valor));
    }
    // Captions take a third of the width, values two thirds.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    v->addWidget(FTotais);

    connect(FLista, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (FCarregando || !item || item->checkState() != Qt::Checked)
            return; // unchecking books nothing
        Marcar(FLista->row(item));
    });
    connect(FLista, &QListWidget::currentRowChanged, this, [this] { AtualizarStatus(); });
    connect(FLista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { Abrir(FLista->row(item)); });
    Recarregar();
}

QLabel *TnPainelListaMarcacao::Total(const QString &caption) const
{
    for (const auto &[c, v] : FLinhasTotais)
        if (c->text() == caption)
            return v;
    return nullptr;
}

void TnPainelListaMarcacao::Recarregar()
{
    const auto ler = [](const std::function<QString()> &f) {
        try {
            return f ? f() : QString();
        } catch (const EnException &) {
            return QString();
        }
    };
    FCarregando = true;
    const int atual = FLista->currentRow();
    FTitulo->setText(ler(FDef.Titulo));
    FCabecalho->setText(ler(FDef.Cabecalho));
    FLista->clear();
    const QStringList itens = FDef.Itens ? FDef.Itens() : QStringList();
    for (int i = 0; i < itens.size(); ++i) {
        auto *item = new QListWidgetItem(itens[i], FLista);
        if (!FDef.Marcavel || FDef.Marcavel(i)) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
    FLista->setEnabled(!FDef.Habilitada || FDef.Habilitada());
    if (atual >= 0 && atual < FLista->count())
        FLista->setCurrentRow(atual);
    for (int i = 0; i < FLinhasTotais.size(); ++i)
        FLinhasTotais[i].second->setText(ler(FDef.Totais[i].second));
    FCarregando = false;
    AtualizarStatus();
}

void TnPainelListaMarcacao::AtualizarStatus()
{
    const int linha = FLista->currentRow();
    FStatus->setText(linha >= 0 && FDef.Status ? FDef.Status(linha) : QString());
}

bool TnPainelListaMarcacao::Marcar(int linha)
{
    if (linha < 0 || linha >= FLista->count() || !FLista->isEnabled() ||
        !(FLista->item(linha)->flags() & Qt::ItemIsUserCheckable))
        return false;
    bool ok = true;
    try {
        if (FDef.Marcar)
            FDef.Marcar(linha);
    } catch (const EnAbort &) {
        ok = false;
    } catch (const EnException &e) {
        ok = false;
        nEditores::MostrarErro(e.Message(), this);
    }
    // What was booked leaves the list (or shows what is left open); a refusal leaves the entry unchecked.
    Recarregar();
    return ok;
}

void TnPainelListaMarcacao::Abrir(int linha)
{
    if (FLista->count() == 0)
        return;
    if (linha < 0 || linha >= FLista->count())
        linha = 0; // none selected: the first
    FLista->setCurrentRow(linha);
    try {
        if (FDef.Abrir)
            FDef.Abrir(linha);
    } catch (const EnAbort &) {
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
    }
    Recarregar();
}

bool TnPainelListaMarcacao::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == FLista && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            Abrir(FLista->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void TnPainelListaMarcacao::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The totals take a quarter of the list's height when the list is at least 288 pixels high, else 72; each row
    // a quarter of that above 71 pixels, else 18.
    const int alturaLista = FLista->height() + FTotais->height();
    const int totais = alturaLista >= 288 ? alturaLista / 4 : 72;
    FTotais->setFixedHeight(totais);
    const int linha = totais > 71 ? totais / 4 : 18;
    FStatus->setFixedHeight(linha);
    for (const auto &[c, v] : std::as_const(FLinhasTotais)) {
        c->setFixedHeight(linha);
        v->setFixedHeight(linha);
    }
}
