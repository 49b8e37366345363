// The custom-query builder's window.
#include "framework/query/FrmConsultaPersonalizada.h"
#include "framework/core/Literal.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Lets a person build a query in the process's TnConsultaPersonalizada by ticking links and
// columns, then run it, show its select or export its rows. The process holds the query; the lists
// are views rebuilt from it after a change, and FAtualizando keeps those rebuilds from being taken
// for clicks. Conditions are the exception: they live in the table's cell widgets and reach the
// query only through TomarCondicoes, which must run before the select is made. The process is not
// owned, so methods check the guarded pointer FProcesso before using it.
constexpr int kClasse = Qt::UserRole;
// The column list reuses both roles with other contents: there kClasse holds the entity's alias
// and kTipo the field's name.
constexpr int kTipo = Qt::UserRole + 1;

// The content takes all the stretch, so a row of buttons passed as `extra` stays at its natural
// height below it. The layout makes the new box the parent of what it receives.
QWidget *Caixa(const QString &titulo, QWidget *conteudo, QWidget *dono, QLayout *extra = nullptr)
{
    auto *g = new QGroupBox(titulo, dono);
    auto *l = new QVBoxLayout(g);
    l->addWidget(conteudo, 1);
    if (extra)
        l->addLayout(extra);
    return g;
}

} // namespace

TnFrmConsultaPersonalizada::TnFrmConsultaPersonalizada(TnDPConfiguradorConsultaPersonalizada &processo, QWidget *parent)
    : QDialog(parent), FProcesso(&processo), FEntidades(new QTreeWidget(this)), FLigacoes(new QListWidget(this)),
      FColunas(new QListWidget(this)), FCondicoes(new QTableWidget(0, 3, this)), FGrade(new QTableView(this)),
      FTotal(new QLabel(this)), FExportar(new QPushButton(L("E&xportar CSV..."), this))
{
    setObjectName(processo.GetFormClass());
    setWindowTitle(L("Gerador de Consultas"));
    // Must come before MontarNavegacao below, because configuring is what lets the module fill the
    // catalogue read there.
    processo.Configurar(this);

    FEntidades->setHeaderHidden(true);
    FEntidades->setObjectName(L("Entidades"));
    FLigacoes->setObjectName(L("Ligacoes"));
    FColunas->setObjectName(L("Colunas"));
    FCondicoes->setObjectName(L("Condicoes"));
    FGrade->setObjectName(L("Resultado"));
    auto *iniciar = new QPushButton(L("&Nova consulta"), this);
    iniciar->setToolTip(L("Começa uma consulta sobre a entidade escolhida"));
    auto *botaoEntidade = new QHBoxLayout;
    botaoEntidade->addWidget(iniciar);

    FCondicoes->setHorizontalHeaderLabels({L("Campo"), L("Operador"), L("Valor")});
    FCondicoes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FCondicoes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    FCondicoes->setColumnWidth(1, 170);
    FCondicoes->verticalHeader()->hide();
    FCondicoes->setMinimumHeight(90);
    auto *botoesCond = new QHBoxLayout;
    auto *maisCond = new QPushButton(L("&Adicionar Condição"), this);
    auto *menosCond = new QPushButton(L("&Remover Condição"), this);
    botoesCond->addWidget(maisCond);
    botoesCond->addWidget(menosCond);
    botoesCond->addStretch();

    auto *topo = new QHBoxLayout;
    topo->addWidget(Caixa(L("Entidades"), FEntidades, this, botaoEntidade), 1);
    topo->addWidget(Caixa(L("Ligações"), FLigacoes, this), 1);
    topo->addWidget(Caixa(L("Colunas"), FColunas, this), 1);

    auto *executar = new QPushButton(L("&Executar"), this);
    auto *sql = new QPushButton(L("&Mostrar SQL"), this);
    auto *fechar = new QPushButton(L("&Fechar"), this);
    executar->setDefault(true);
    // Stays off until a run has produced a dataset; Executar switches it on and off.
    FExportar->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(FTotal, 1);
    botoes->addWidget(executar);
    botoes->addWidget(sql);
    botoes->addWidget(FExportar);
    botoes->addWidget(fechar);

    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(topo, 3);
    lay->addWidget(Caixa(L("Condições"), FCondicoes, this, botoesCond), 2);
    lay->addLayout(botoes);
    lay->addWidget(Caixa(L("Resultado"), FGrade, this), 4);

    // Group nodes carry no class, so an empty kClasse means a heading is current and nothing is
    // started.
    connect(iniciar, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *it = FEntidades->currentItem(); it && !it->data(0, kClasse).toString().isEmpty())
            IniciarConsulta(it->data(0, kClasse).toString());
    });
    connect(FEntidades, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) {
        if (!it->data(0, kClasse).toString().isEmpty())
            IniciarConsulta(it->data(0, kClasse).toString());
    });
    // itemChanged also fires when the code itself sets a check state. Without the flag, filling
    // the list would add or remove entities as if the user had clicked.
    connect(FLigacoes, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        if (!FAtualizando)
            MarcarLigacao(FLigacoes->row(it), it->checkState() == Qt::Checked);
    });
    connect(FColunas, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        if (!FAtualizando)
            MarcarColuna(FColunas->row(it), it->checkState() == Qt::Checked);
    });
    connect(maisCond, &QPushButton::clicked, this, [this] { AdicionarCondicao(); });
    connect(menosCond, &QPushButton::clicked, this, [this] {
        if (FCondicoes->currentRow() >= 0)
            FCondicoes->removeRow(FCondicoes->currentRow());
    });
    connect(executar, &QPushButton::clicked, this, [this] { Executar(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] { Executar(); });
    connect(sql, &QPushButton::clicked, this, [this] { MostrarSQL(); });
    // The lambda drops the signal's bool, so Exportar runs with its default empty name and asks
    // for the file.
    connect(FExportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after Configurar, so a catalogue change announced during configuration is not
    // heard here; the direct call to MontarNavegacao below covers it.
    connect(&processo.FormConfig(), &TnFrmConfiguradorConsultaPersonalizada::NavBarAlterada, this,
            [this] { MontarNavegacao(); });

    MontarNavegacao();
    // Filled even at the start, since the process may already hold a query when the window opens.
    AtualizarLigacoes();
    AtualizarColunas();
    resize(1000, 720);
}

TnFrmConsultaPersonalizada::~TnFrmConsultaPersonalizada() = default;

// Rebuilds the tree from the registered catalogue entries. An entry is left out when its module
// cannot be created or is not a TnDMClientDataSet, and the caption falls back from the entry's to
// the module's and then to the class name.
void TnFrmConsultaPersonalizada::MontarNavegacao()
{
    FEntidades->clear();
    if (!FProcesso)
        return;
    QHash<QString, QTreeWidgetItem *> grupos;
    for (const TnTabelaConsulta &t : FProcesso->FormConfig().TabelasDisponiveis()) {
        // Only the entities the user may open are offered (opening one checks the right).
        QString caption = t.Caption;
        try {
            // A throwaway instance, made to test access and to read the caption; it is destroyed
            // at the end of each pass.
            std::unique_ptr<TnComponent> obj(CriarDMNovo(t.Classe));
            auto *dm = dynamic_cast<TnDMClientDataSet *>(obj.get());
            if (!dm)
                continue;
            if (caption.isEmpty())
                caption = dm->Recurso().Caption;
        } catch (const EnException &) {
            continue;
        }
        // A reference into the hash: an unknown group yields a null pointer, and assigning through
        // `g` stores the new node for later entries. Coming after the checks above, this creates
        // no heading for a group whose entries were all skipped.
        QTreeWidgetItem *&g = grupos[t.Grupo];
        if (!g) {
            g = new QTreeWidgetItem(FEntidades, {t.Grupo});
            // Enabled but not selectable, as a heading is no entity.
            g->setFlags(Qt::ItemIsEnabled);
        }
        auto *it = new QTreeWidgetItem(g, {caption.isEmpty() ? t.Classe : caption});
        it->setData(0, kClasse, t.Classe);
        it->setData(0, kTipo, t.Tipo);
    }
    FEntidades->expandAll();
}

// Replaces the current query by one whose only entity is the catalogue entry of that class,
// matched without regard to case. Returns false when no available entry has the class or when its
// entity cannot be added; the latter is also shown to the user.
bool TnFrmConsultaPersonalizada::IniciarConsulta(const QString &classe)
{
    if (!FProcesso)
        return false;
    for (const TnTabelaConsulta &t : FProcesso->FormConfig().TabelasDisponiveis()) {
        if (t.Classe.compare(classe, Qt::CaseInsensitive) != 0)
            continue;
        // The first entity added becomes the main one, so the query has to be empty before the
        // add.
        FProcesso->Consulta().Limpar();
        try {
            FProcesso->Consulta().AdicionarEntidade(t);
        } catch (const EnException &e) {
            Ndialogs::nShowMessage(e.Message());
            return false;
        }
        // The rows name fields by the aliases of the query just discarded, so they go with it.
        FCondicoes->setRowCount(0);
        AtualizarLigacoes();
        AtualizarColunas();
        return true;
    }
    return false;
}

// Asks the constructor for the links of the current query and lists them in the same order as
// FLinks. MarcarLigacao depends on that: row n of the list is FLinks[n].
void TnFrmConsultaPersonalizada::AtualizarLigacoes()
{
    FAtualizando = true;
    FLigacoes->clear();
    FLinks = FProcesso ? FProcesso->Construtor().Joins(FProcesso->TipoConsulta()).Links : QList<TJoinTable>();
    for (const TJoinTable &j : FLinks) {
        QString segunda = j.Segunda ? j.Segunda->Caption : QString();
        // The second entity is not in the query yet, so it has no object to give a caption; the
        // catalogue entry of its class supplies one.
        if (!j.Segunda)
            for (const TnTabelaConsulta &t : FProcesso->FormConfig().TabelasDisponiveis())
                if (t.Classe.compare(j.ClasseSegunda, Qt::CaseInsensitive) == 0)
                    segunda = !t.Caption.isEmpty() ? t.Caption : t.Classe;
        // The three texts go into a single arg call, so a caption that happens to contain "%2" is
        // not substituted again.
        auto *it = new QListWidgetItem(
            L("%1 → %2 (%3)").arg(j.Primeira->Caption, segunda, j.CamposPrimeira.join(L(", "))), FLigacoes);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A tick means that the second entity is part of the query, not that the user once clicked
        // this row.
        it->setCheckState(j.Segunda ? Qt::Checked : Qt::Unchecked);
    }
    FAtualizando = false;
}

// Ticking a link adds its second entity to the query, unticking removes that entity. Rows out of
// range are ignored.
void TnFrmConsultaPersonalizada::MarcarLigacao(int linha, bool marcada)
{
    if (!FProcesso || linha < 0 || linha >= FLinks.size())
        return;
    const TJoinTable j = FLinks[linha];
    TnConsultaPersonalizada &q = FProcesso->Consulta();
    try {
        if (marcada && !j.Segunda) {
            // Class and type must both match, because the catalogue can offer one class under
            // several types and the link asks for a particular one.
            for (const TnTabelaConsulta &t : FProcesso->FormConfig().TabelasDisponiveis())
                if (t.Classe.compare(j.ClasseSegunda, Qt::CaseInsensitive) == 0 &&
                    t.Tipo.compare(j.TipoSegunda, Qt::CaseInsensitive) == 0) {
                    q.AdicionarEntidade(t);
                    break;
                }
        } else if (!marcada && j.Segunda && j.Segunda != q.Entidades().value(0)) {
            q.RemoverEntidade(j.Segunda->Alias);
        }
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
    // Refreshed whatever happened above: if the add failed or nothing was done, this puts the
    // check box back to what the query really holds.
    AtualizarLigacoes();
    AtualizarColunas();
}

// Lists every field of every entity, ticked when the query's columns hold that alias and name. It
// ends by refreshing the condition rows, so callers that change the entities need no separate call
// for them.
void TnFrmConsultaPersonalizada::AtualizarColunas()
{
    FAtualizando = true;
    FColunas->clear();
    if (FProcesso) {
        TnConsultaPersonalizada &q = FProcesso->Consulta();
        for (TnEntidadeConsulta *e : q.Entidades())
            for (const TnCampoConsulta &c : e->Campos) {
                auto *it = new QListWidgetItem(e->Caption + L(" - ") + c.Caption, FColunas);
                it->setData(kClasse, e->Alias);
                it->setData(kTipo, c.Nome);
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                bool marcada = false;
                for (const TnColunaConsulta &col : q.Colunas())
                    marcada = marcada || (col.Alias == e->Alias && col.Campo == c.Nome);
                it->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
            }
    }
    FAtualizando = false;
    AtualizarCondicoesCampos();
}

void TnFrmConsultaPersonalizada::MarcarColuna(int linha, bool marcada)
{
    QListWidgetItem *it = FColunas->item(linha);
    if (!FProcesso || !it)
        return;
    TnConsultaPersonalizada &q = FProcesso->Consulta();
    const QString alias = it->data(kClasse).toString(), campo = it->data(kTipo).toString();
    // Removing first keeps a column from appearing twice if it is ticked when already present; for
    // an untick this is the whole job.
    q.Colunas().removeIf([&](const TnColunaConsulta &c) { return c.Alias == alias && c.Campo == campo; });
    if (marcada)
        q.AdicionarColuna(alias, campo);
}

// Appends a row of three editors to the table. The query itself is untouched until TomarCondicoes
// reads the row, and without an entity there is no field to offer, so nothing happens.
void TnFrmConsultaPersonalizada::AdicionarCondicao()
{
    if (!FProcesso || FProcesso->Consulta().Entidades().isEmpty())
        return;
    const int linha = FCondicoes->rowCount();
    FCondicoes->insertRow(linha);
    auto *campo = new QComboBox(FCondicoes);
    auto *operador = new QComboBox(FCondicoes);
    // The operator travels as an int in the item's data, and TomarCondicoes casts it back to the
    // enum.
    for (const auto &[op, texto] : nOperadoresConsulta())
        operador->addItem(texto, int(op));
    auto *valor = new QLineEdit(FCondicoes);
    valor->setPlaceholderText(L("datas dd/mm/aaaa"));
    FCondicoes->setCellWidget(linha, 0, campo);
    FCondicoes->setCellWidget(linha, 1, operador);
    FCondicoes->setCellWidget(linha, 2, valor);
    // Must follow setCellWidget, since it finds the combos through the table. The new combo has no
    // previous choice and so ends on the first field.
    AtualizarCondicoesCampos();
    FCondicoes->setCurrentCell(linha, 0);
    campo->setFocus();
}

// Refills the field combo of each row from the current entities while keeping its choice. Items
// are keyed "alias|field": a row on "E2|NOME" finds its key again while E2 is in the query, and is
// removed once E2 has left.
void TnFrmConsultaPersonalizada::AtualizarCondicoesCampos()
{
    if (!FProcesso)
        return;
    // Goes from last to first because removeRow shifts the rows below it; counting up would skip
    // the row after a removed one.
    for (int r = FCondicoes->rowCount() - 1; r >= 0; --r) {
        auto *campo = qobject_cast<QComboBox *>(FCondicoes->cellWidget(r, 0));
        // Read before clear(), which would lose the choice.
        const QString antes = campo->currentData().toString();
        campo->clear();
        for (TnEntidadeConsulta *e : FProcesso->Consulta().Entidades())
            for (const TnCampoConsulta &c : e->Campos)
                campo->addItem(e->Caption + L(" - ") + c.Caption, QString(e->Alias + QLatin1Char('|') + c.Nome));
        const int i = campo->findData(antes);
        if (!antes.isEmpty() && i < 0)
            FCondicoes->removeRow(r); // its entity left the query
        else
            campo->setCurrentIndex(qMax(0, i));
    }
}

// Replaces the query's conditions by what the table shows. Callers must have checked FProcesso and
// must catch EnException, which AdicionarCondicao throws for a field the query does not hold.
void TnFrmConsultaPersonalizada::TomarCondicoes()
{
    TnConsultaPersonalizada &q = FProcesso->Consulta();
    q.Condicoes().clear();
    for (int r = 0; r < FCondicoes->rowCount(); ++r) {
        const QStringList campo =
            qobject_cast<QComboBox *>(FCondicoes->cellWidget(r, 0))->currentData().toString().split(QLatin1Char('|'));
        // "E1|NOME" splits into two parts; a combo with no choice gives an empty text, which
        // splits into one, and its row is passed over.
        if (campo.size() != 2)
            continue;
        const auto op =
            TnOperadorConsulta(qobject_cast<QComboBox *>(FCondicoes->cellWidget(r, 1))->currentData().toInt());
        // The value goes in as typed; it is read as the field's type only when the select is put
        // together.
        q.AdicionarCondicao({campo[0], campo[1], op, qobject_cast<QLineEdit *>(FCondicoes->cellWidget(r, 2))->text()});
    }
}

// Takes the conditions from the table, runs the process and shows its rows. If the conditions are
// refused, it returns Erro before touching the grid, so the rows of the previous run remain
// visible.
TnResultadoExecucao TnFrmConsultaPersonalizada::Executar()
{
    TnResultadoExecucao r;
    if (!FProcesso) {
        r.Status = TnStatusExecucao::Erro;
        return r;
    }
    try {
        TomarCondicoes();
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = e.Message();
        return r;
    }
    // The model was built on the dataset of the previous run, which a new run may replace. The
    // view lets go of it and it is deleted before the process runs.
    FGrade->setModel(nullptr);
    delete FModelo;
    FModelo = nullptr;
    r = nExecutarProcesso(*FProcesso, TnOpcoesExecucao{.Interativo = true});
    // The dataset is taken only from a successful run; otherwise the grid stays empty and the
    // total is cleared.
    if (TnClientDataSet *ds = r.Ok() ? FProcesso->Resultado() : nullptr) {
        FModelo = new TnModeloDataSet(*ds, false, this);
        FGrade->setModel(FModelo);
        FGrade->resizeColumnsToContents();
        FTotal->setText(L("%1 registro(s) encontrado(s).").arg(ds->RecordCount()));
    } else {
        FTotal->clear();
    }
    // Depends on there being a dataset, not on its row count: a run that finds 0 rows can still be
    // exported.
    FExportar->setEnabled(FModelo != nullptr);
    return r;
}

void TnFrmConsultaPersonalizada::MostrarSQL()
{
    if (!FProcesso)
        return;
    try {
        // Without this the select would show the conditions of the last run rather than those now
        // in the table.
        TomarCondicoes();
        Ndialogs::nShowMessage(FProcesso->ActMostrarSQLExecute());
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}

// Writes the rows of the last run, whatever has been ticked or typed since. Does nothing before a
// run.
void TnFrmConsultaPersonalizada::Exportar(const QString &arquivo)
{
    TnClientDataSet *ds = FProcesso ? FProcesso->Resultado() : nullptr;
    if (!ds)
        return;
    const QString destino = arquivo.isEmpty() ? QFileDialog::getSaveFileName(this, L("Exportar CSV"), L("consulta.csv"),
                                                                             L("Arquivos CSV (*.csv)"))
                                              : arquivo;
    // The dialog returns an empty name when the user cancels.
    if (destino.isEmpty())
        return;
    try {
        nExportarCSV(*ds, destino);
        Ndialogs::nShowMessage(L("Arquivo \"%1\" gravado.").arg(destino));
    } catch (const EnException &e) {
        Ndialogs::nShowMessage(e.Message());
    }
}
