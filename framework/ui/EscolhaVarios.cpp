// The list where a person ticks several codes of a register.
#include "framework/ui/EscolhaVarios.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Turns a request for several codes into a list of strings by one of three routes: a replacement
// selector kept in a function static, a dialog with a tick column, or a typed line of codes and
// ranges. EscolherVarios picks the route at each call, and its callers must tell a cancelled
// choice (nullopt) from an empty one (a list with nothing in it). In the dialog the ticks live in
// column 0 of the table and the codes in a list parallel to its rows, so the rows must keep their
// order while it is open. Two event filters hand the keyboard back and forth between search box
// and list. CodigosDaSelecao stands apart from the dialog and applies a typed text to codes
// already known.
nEditores::TnSeletorVarios &seletor()
{
    static nEditores::TnSeletorVarios s;
    return s;
}

QString tituloDe(const TnDMClientDataSet &browse)
{
    return browse.Recurso().Caption.isEmpty() ? QStringLiteral("Consulta") : browse.Recurso().Caption;
}

// Space ticks the current row; a character typed in the list goes on in the search box.
class TnTeclasLista : public QObject
{
  public:
    TnTeclasLista(QTableWidget *tabela, QLineEdit *pesquisa) : QObject(tabela), FTabela(tabela), FPesquisa(pesquisa) {}

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Space has to be tested before the printable characters below, as it is one of them and
        // would be typed into the search. It is consumed even when there is no current row, and it
        // acts on column 0 whichever column holds the cursor.
        if (k->key() == Qt::Key_Space && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (QTableWidgetItem *item = FTabela->currentRow() >= 0 ? FTabela->item(FTabela->currentRow(), 0) : nullptr)
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
        const QString texto = k->text();
        // Enter, Esc and the arrows carry no printable text, so they fall through to the table and
        // the dialog.
        if (!texto.isEmpty() && texto.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The focus reason matters: a Tab reason would make the line edit select its whole
            // text, and insert() would then replace it. The character is inserted by hand because
            // this key event was sent to the table.
            FPesquisa->setFocus(Qt::OtherFocusReason);
            FPesquisa->insert(texto);
            return true;
        }
        return false;
    }

  private:
    QTableWidget *FTabela;
    QLineEdit *FPesquisa;
};

// Down in the search box goes to the list, on the first row shown.
class TnTeclasPesquisa : public QObject
{
  public:
    TnTeclasPesquisa(QLineEdit *pesquisa, QTableWidget *tabela) : QObject(pesquisa), FTabela(tabela) {}

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_Down)
            return false;
        // When the search has hidden every row the loop sets no cell, yet the focus still moves to
        // the list.
        for (int r = 0; r < FTabela->rowCount(); ++r)
            if (!FTabela->isRowHidden(r)) {
                FTabela->setCurrentCell(r, 0);
                break;
            }
        FTabela->setFocus(Qt::OtherFocusReason);
        return true;
    }

  private:
    QTableWidget *FTabela;
};

} // namespace

namespace nEditores
{

TnSeletorVarios SetSeletorVarios(TnSeletorVarios s)
{
    // The old selector is moved out before the new one takes its place, so a caller can keep the
    // answer and set it back later.
    TnSeletorVarios antes = std::move(seletor());
    seletor() = std::move(s);
    return antes;
}

QStringList CodigosDaSelecao(const QString &texto, const QStringList &codigos)
{
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    // Each part is one code or a range of two, with spaces allowed around the numbers. The limit
    // of 18 digits keeps every number within a qint64, so the conversions below cannot overflow.
    static const QRegularExpression parte(QStringLiteral("^\\s*([0-9]{1,18})\\s*(?:-\\s*([0-9]{1,18})\\s*)?$"));
    QList<QPair<qint64, qint64>> faixas;
    if (!texto.trimmed().isEmpty())
        for (const QString &p : texto.split(sep)) {
            const QRegularExpressionMatch m = parte.match(p);
            // One unreadable part voids the whole text instead of being skipped: "1,x" gives no
            // codes at all, and so does "1,,3", whose middle part is empty.
            if (!m.hasMatch())
                return {};
            const qint64 a = m.captured(1).toLongLong();
            // A single code is kept as a range of equal ends: "1,3;5-9" becomes 1-1, 3-3 and 5-9.
            faixas.append({a, m.captured(2).isEmpty() ? a : m.captured(2).toLongLong()});
        }
    QStringList out;
    for (const QString &c : codigos) {
        bool ok = false;
        // Codes are compared as numbers but answered as they were written: "007" is taken by the
        // range 5-9 and goes out as "007". A code that is not a whole number is left out.
        const qint64 n = c.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        for (const auto &[a, b] : std::as_const(faixas))
            if (n >= a && n <= b) {
                out << c;
                // Stops at the first range that holds the code, so overlapping ranges such as
                // "1-5,3-9" do not answer it twice.
                break;
            }
    }
    return out;
}

std::optional<QStringList> EscolherVarios(TnDMClientDataSet &browse, const QString &campo, const QStringList &marcados,
                                          QWidget *parent)
{
    // A selector that was set wins over everything else, test mode included.
    if (seletor())
        return seletor()(browse, campo, marcados, parent);
    if (!ModoTeste() && nDialogService().Interactive())
        return EscolherVariosPorGrade(browse, campo, marcados, parent);
    QString texto = marcados.join(QLatin1Char(','));
    if (!Ndialogs::nInputQuery(tituloDe(browse) + QStringLiteral(": códigos (1,3;5-9)"), texto))
        return std::nullopt;
    // An emptied text is a valid answer, no codes, and not a cancel. Ranges are not expanded here:
    // "1,3;5-9" answers "1", "3" and "5-9".
    return texto.trimmed().isEmpty() ? QStringList() : texto.split(QRegularExpression(QStringLiteral("\\s*[,;]\\s*")));
}

std::optional<QStringList> EscolherVariosPorGrade(TnDMClientDataSet &browse, const QString &campo,
                                                  const QStringList &marcados, QWidget *parent)
{
    TnClientDataSet *ds = browse.nClientDataSet();
    const int colCodigo = ds->FieldIndex(campo);
    if (colCodigo < 0)
        throw EnException(QStringLiteral("A consulta %1 não tem o campo %2.").arg(tituloDe(browse), campo));
    QList<int> colunas;
    // The code's column is shown even when its field is not visible. Entry i of this list is
    // column i + 1 of the table, since column 0 holds the ticks.
    for (int c = 0; c < ds->FieldCount(); ++c)
        if (ds->Fields(c)->Visible() || c == colCodigo)
            colunas << c;

    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("nDlgMarcarVarios"));
    dlg.setWindowTitle(tituloDe(browse));
    auto *lay = new QVBoxLayout(&dlg);
    auto *pesquisa = new QLineEdit(&dlg);
    pesquisa->setObjectName(QStringLiteral("Pesquisa"));
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisar (↓ vai à lista, Espaço marca)"));
    lay->addWidget(pesquisa);

    auto *tabela = new QTableWidget(ds->RecordCount(), int(colunas.size()) + 1, &dlg);
    tabela->setObjectName(QStringLiteral("Lista"));
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the next widget instead of walking through the cells.
    tabela->setTabKeyNavigation(false);
    tabela->verticalHeader()->hide();
    QStringList cabecalho{QStringLiteral("Marcar")};
    for (int c : std::as_const(colunas))
        cabecalho << ds->Fields(c)->DisplayLabel();
    tabela->setHorizontalHeaderLabels(cabecalho);
    QStringList codigos;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        // The stored value is kept beside the table because the cells hold display text, which may
        // be formatted. Ticks are matched by exact text, so "007" in `marcados` does not tick a
        // row whose code is "7".
        const QString codigo = nValor::AsString(ds->ValueAt(r, colCodigo));
        codigos << codigo;
        auto *marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        marca->setCheckState(marcados.contains(codigo) ? Qt::Checked : Qt::Unchecked);
        tabela->setItem(r, 0, marca);
        for (int i = 0; i < colunas.size(); ++i) {
            const TnField *f = ds->Fields(colunas[i]);
            auto *item = new QTableWidgetItem(TextoExibicao(*f, ds->ValueAt(r, colunas[i])));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            tabela->setItem(r, i + 1, item);
        }
    }
    tabela->resizeColumnsToContents();
    tabela->horizontalHeader()->setStretchLastSection(true);
    if (tabela->rowCount() > 0)
        tabela->setCurrentCell(0, 0);
    lay->addWidget(tabela, 1);

    auto *contagem = new QLabel(&dlg);
    contagem->setObjectName(QStringLiteral("Marcados"));
    // Reads column 0 of every row, so it may run only once the table is filled. Hidden rows count
    // too, as they are part of the answer.
    auto contar = [tabela, contagem] {
        int n = 0;
        for (int r = 0; r < tabela->rowCount(); ++r)
            n += tabela->item(r, 0)->checkState() == Qt::Checked;
        contagem->setText(n == 1 ? QStringLiteral("1 marcado") : QStringLiteral("%1 marcados").arg(n));
    };
    contar();
    // Connected after the filling, so building the rows does not trigger a recount for each item.
    QObject::connect(tabela, &QTableWidget::itemChanged, &dlg, [contar](QTableWidgetItem *i) {
        if (i->column() == 0)
            contar();
    });

    auto *botoes = new QDialogButtonBox(&dlg);
    QPushButton *todos = botoes->addButton(QStringLiteral("Marcar todos"), QDialogButtonBox::ActionRole);
    QPushButton *nenhum = botoes->addButton(QStringLiteral("Desmarcar todos"), QDialogButtonBox::ActionRole);
    todos->setObjectName(QStringLiteral("MarcarTodos"));
    nenhum->setObjectName(QStringLiteral("DesmarcarTodos"));
    QPushButton *ok = botoes->addButton(QStringLiteral("Selecionar"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // Without this, Enter on one of these two buttons would press it instead of "Selecionar".
    for (QPushButton *b : {todos, nenhum})
        b->setAutoDefault(false);
    auto marcarMostrados = [tabela](Qt::CheckState s) {
        for (int r = 0; r < tabela->rowCount(); ++r)
            if (!tabela->isRowHidden(r))
                tabela->item(r, 0)->setCheckState(s);
    };
    QObject::connect(todos, &QPushButton::clicked, &dlg, [marcarMostrados] { marcarMostrados(Qt::Checked); });
    QObject::connect(nenhum, &QPushButton::clicked, &dlg, [marcarMostrados] { marcarMostrados(Qt::Unchecked); });
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(contagem, 1);
    rodape->addWidget(botoes);
    lay->addLayout(rodape);

    // The search narrows the rows shown to those holding the text in any column; ticks stay as they are.
    QObject::connect(pesquisa, &QLineEdit::textChanged, &dlg, [tabela](const QString &t) {
        const QString busca = t.trimmed();
        int primeira = -1;
        for (int r = 0; r < tabela->rowCount(); ++r) {
            bool mostra = busca.isEmpty();
            // Starts at column 1, past the tick column, and compares the text as displayed,
            // ignoring letter case.
            for (int c = 1; !mostra && c < tabela->columnCount(); ++c)
                mostra = tabela->item(r, c)->text().contains(busca, Qt::CaseInsensitive);
            tabela->setRowHidden(r, !mostra);
            if (mostra && primeira < 0)
                primeira = r;
        }
        // Space acts on the current row, so when the search hides that row the cursor goes to the
        // first one still shown. A current row that stays visible is left alone.
        if (primeira >= 0 && (tabela->currentRow() < 0 || tabela->isRowHidden(tabela->currentRow())))
            tabela->setCurrentCell(primeira, 0);
    });
    // Each filter is a child of the widget it watches and is deleted along with it.
    tabela->installEventFilter(new TnTeclasLista(tabela, pesquisa));
    pesquisa->installEventFilter(new TnTeclasPesquisa(pesquisa, tabela));
    pesquisa->setFocus(Qt::OtherFocusReason);

    // As wide as its columns and as tall as its rows, within a 1024x768 screen.
    int largura = tabela->frameWidth() * 2 + 60;
    for (int c = 0; c < tabela->columnCount(); ++c)
        largura += tabela->columnWidth(c);
    const int altura = tabela->rowCount() * tabela->verticalHeader()->defaultSectionSize() + 190;
    // With rows 30 pixels tall, 10 rows ask for 490; 1 row asks for 220 and gets 300, 40 rows ask
    // for 1390 and get 700.
    dlg.resize(qBound(480, largura, 1000), qBound(300, altura, 700));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList out;
    // Goes over the hidden rows as well: a row ticked before the search was narrowed is still
    // answered.
    for (int r = 0; r < tabela->rowCount(); ++r)
        if (tabela->item(r, 0)->checkState() == Qt::Checked)
            out << codigos[r];
    return out;
}

} // namespace nEditores
