// The account list dialog on a database: the tree by description with its ancestors, collapse and expand, search,
// and the selection by kind.
#include "financial/ledger/FprDPListaPlanoConta.h"
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"

#include "tests/support/TextoPdf.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <optional>

namespace
{

// Runs the account list process on a chart of eight accounts, first through its invokable methods
// and then through the window that shows it. SetUp inserts the accounts whose codes,
// classifications and row positions the tests count on. The helpers create a filtered list, read
// its rows, write its control cell and press its buttons, all by name through Qt's meta-object
// system. An account that is taken comes back as its code in pResult, which stays empty while the
// user browses. Dialog answers are queued before the key or click that asks for them, and the
// report viewer and the modal hook are put back once their step is over.
class DbFprListaPlanoContaTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function, so it
        // has to be checked here before any account is inserted.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The third argument is the kind: 1 for a synthetic account, which groups others, and 2
        // for an analytic one. The parent is not given; it shows in the classification, as 1.1.01
        // lies under 1.1.
        Conta(1, "1", 1, 0, "Ativo");
        Conta(2, "1.1", 1, 0, "Circulante");
        Conta(3, "1.1.01", 1, 0, "Disponível");
        Conta(4, "1.1.01.001", 2, 1, "Caixa Geral");
        Conta(5, "1.1.01.002", 2, 4, "Banco do Brasil");
        Conta(6, "1.2", 1, 0, "Não Circulante");
        Conta(7, "2", 1, 0, "Passivo");
        Conta(8, "2.1", 2, 0, "Fornecedores banco");
    }
    // The filter is set before ExecutarExterno, so the rows and pResult can be read as soon as
    // this returns. With no arguments the whole chart is listed, expanded.
    std::unique_ptr<TnDMPowerParam> Lista(const char *tipoFiltro = "", const char *texto = "")
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPListaPlanoConta")));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        p->Param(S("pTipoFiltro")).SetAsString(S(tipoFiltro));
        p->Param(S("pTextoFiltro")).SetAsString(S(texto));
        p->ExecutarExterno();
        return p;
    }
    // Gives one string per visible row: the control sign, then the part of DescrConta before the
    // first run of five spaces. A row with "-" and "1.1     Circulante" gives "-1.1"; an analytic
    // row has no sign and gives its classification alone.
    static QStringList Classifs(QObject &p)
    {
        int n = 0;
        // If the call cannot be made by this name and signature, n stays 0 and the list comes back
        // empty, so the comparison in the test fails.
        QMetaObject::invokeMethod(&p, "Linhas", Q_RETURN_ARG(int, n));
        QStringList out;
        for (int i = 0; i < n; ++i) {
            QVariant controle, descr;
            QMetaObject::invokeMethod(&p, "Valor", Q_RETURN_ARG(QVariant, controle), Q_ARG(int, i),
                                      Q_ARG(QString, S("Controle")));
            QMetaObject::invokeMethod(&p, "Valor", Q_RETURN_ARG(QVariant, descr), Q_ARG(int, i),
                                      Q_ARG(QString, S("DescrConta")));
            out << controle.toString() + descr.toString().section(S("     "), 0, 0);
        }
        return out;
    }
    // Writes to the Controle cell of a zero-based visible row: "-" collapses it and "+" expands
    // it. The row also becomes the current one, whatever the text.
    static bool Editar(QObject &p, int linha, const char *texto)
    {
        bool ok = false;
        QMetaObject::invokeMethod(&p, "Editar", Q_RETURN_ARG(bool, ok), Q_ARG(int, linha),
                                  Q_ARG(QString, S("Controle")), Q_ARG(QVariant, QVariant(S(texto))));
        return ok;
    }
    static bool Pressionar(QObject &p, const char *botao, QString *mensagem = nullptr)
    {
        bool ok = false;
        QMetaObject::invokeMethod(&p, "Pressionar", Q_RETURN_ARG(bool, ok), Q_ARG(QString, S(botao)));
        // The message is read after the press, so it is the one this button left.
        if (mensagem)
            QMetaObject::invokeMethod(&p, "UltimaMensagem", Q_RETURN_ARG(QString, *mensagem));
        return ok;
    }
};

TEST_F(DbFprListaPlanoContaTest, ByDescriptionTheMatchesComeUnderTheirAncestors)
{
    auto p = Lista("1", "caixa");
    EXPECT_EQ(Classifs(*p), QStringList({S("-1"), S("-1.1"), S("-1.1.01"), S("1.1.01.001")}));
    EXPECT_EQ(p->Param(S("pResult")).GetAsInteger(), 4); // one analytic match: taken at once

    // Without a match only the first-level accounts, collapsed.
    auto nada = Lista("1", "inexistente");
    EXPECT_EQ(Classifs(*nada), QStringList({S("+1"), S("+2")}));
    EXPECT_TRUE(nada->Param(S("pResult")).IsEmpty());

    // A quote in the text is only text.
    auto aspas = Lista("1", "' or 1=1 --");
    // These are the same two rows as for a text without a match, so the condition after the quote
    // did not let all eight accounts in.
    EXPECT_EQ(Classifs(*aspas), QStringList({S("+1"), S("+2")}));
    // Kind 2 filters by classification and takes the account with everything below it. Unlike the
    // filter by description, it leaves the ancestor 1 out.
    auto classif = Lista("2", "1.1");
    EXPECT_EQ(Classifs(*classif), QStringList({S("-1.1"), S("-1.1.01"), S("1.1.01.001"), S("1.1.01.002")}));
}

TEST_F(DbFprListaPlanoContaTest, CollapsingAndExpandingASyntheticRow)
{
    auto p = Lista();
    ASSERT_EQ(Classifs(*p).size(), 8);
    // Collapsing 1.1 hides 1.1.01 and its two accounts, so eight rows become five. Only rows below
    // it go away, so index 1 still points to 1.1 when it is expanded again.
    ASSERT_TRUE(Editar(*p, 1, "-")); // 1.1
    EXPECT_EQ(Classifs(*p), QStringList({S("-1"), S("+1.1"), S("-1.2"), S("-2"), S("2.1")}));
    ASSERT_TRUE(Editar(*p, 1, "+"));
    EXPECT_EQ(Classifs(*p), QStringList({S("-1"), S("-1.1"), S("-1.1.01"), S("1.1.01.001"), S("1.1.01.002"), S("-1.2"),
                                         S("-2"), S("2.1")}));
    // An analytic row neither collapses nor expands.
    Editar(*p, 3, "-");
    EXPECT_EQ(Classifs(*p).size(), 8);
}

TEST_F(DbFprListaPlanoContaTest, SearchAndSelection)
{
    // An empty text filters nothing out. The row numbers used further down need the expanded
    // chart: row 1 is 1.1 and row 3 is 1.1.01.001.
    auto p = Lista("1", "");
    auto &lista = static_cast<TnFprDPListaPlanoConta &>(*p);
    const auto pesquisar = [&](const char *texto) {
        bool ok = false;
        QMetaObject::invokeMethod(p.get(), "Pesquisar", Q_RETURN_ARG(bool, ok), Q_ARG(QString, S(texto)));
        return ok;
    };
    // The search looks at classifications as well as descriptions, and both kinds of text go
    // through the same call.
    ASSERT_TRUE(pesquisar("1.1"));
    EXPECT_EQ(lista.Grade().at(lista.Atual()).classifConta, S("1.1"));
    ASSERT_TRUE(pesquisar("banco"));
    EXPECT_EQ(lista.Grade().at(lista.Atual()).conta, 5);
    ASSERT_TRUE(Pressionar(*p, "PesquisarNext"));
    EXPECT_EQ(lista.Grade().at(lista.Atual()).conta, 8);
    // Account 8 is the last match. The search does not wrap round to account 5: it returns false,
    // leaves the current row alone and shows a message.
    EXPECT_FALSE(Pressionar(*p, "PesquisarNext"));
    EXPECT_EQ(lista.Grade().at(lista.Atual()).conta, 8);
    EXPECT_TRUE(Dialogs().Textos().contains(S("Texto não encontrado!!")));

    // Kind 2 accepts analytic accounts only. It is set after the list has run and still decides
    // what Confirmar accepts.
    p->Param(S("pTipoSelecao")).SetAsString(S("2"));
    Editar(*p, 1, "x"); // 1.1 becomes the current row
    QString mensagem;
    EXPECT_FALSE(Pressionar(*p, "Confirmar", &mensagem));
    EXPECT_EQ(mensagem, S("Selecione uma conta do tipo Analítica!"));
    Editar(*p, 3, "x");
    EXPECT_TRUE(Pressionar(*p, "Confirmar"));
    EXPECT_EQ(p->Param(S("pResult")).GetAsInteger(), 4);
}

// In its window the chart is a tree: each account under its synthetic parent; Enter takes the account chosen.
TEST_F(DbFprListaPlanoContaTest, TheWindowShowsTheChartAsATreeAndEnterTakesAnAccount)
{
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPListaPlanoConta")));
    ASSERT_NE(p, nullptr);
    TnFrmPowerParam frm(*p);
    frm.show();
    QApplication::setActiveWindow(&frm);
    TnGradeProcesso *g = frm.Grade(S("arvPlanoContas"));
    ASSERT_NE(g, nullptr);
    QTreeWidget *a = g->Arvore();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->topLevelItemCount(), 2);
    QTreeWidgetItem *ativo = a->topLevelItem(0);
    EXPECT_EQ(ativo->text(0), S("1"));
    EXPECT_EQ(ativo->text(1), S("Ativo"));
    ASSERT_EQ(ativo->childCount(), 2); // 1.1 and 1.2
    // Goes from 1 to 1.1 to 1.1.01. The pointer serves until the first Enter; after that the next
    // item is looked up from the top again.
    QTreeWidgetItem *disponivel = ativo->child(0)->child(0);
    ASSERT_EQ(disponivel->childCount(), 2);
    EXPECT_EQ(disponivel->child(1)->text(1), S("Banco do Brasil"));

    p->Param(S("pTipoSelecao")).SetAsString(S("2"));
    a->setFocus();
    a->setCurrentItem(disponivel);
    // The refusal opens its message while the key is being handled, so the answer must already be
    // waiting.
    Dialogs().Responder(S("OK"));
    QTest::keyClick(a, Qt::Key_Return); // a synthetic account is refused
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Selecione uma conta do tipo Analítica!"));
    // (The tree is drawn again after each choice.)
    a->setCurrentItem(a->topLevelItem(0)->child(0)->child(0)->child(1));
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(p->Param(S("pResult")).GetAsInteger(), 5);
}

// The toolbar of the browsing list: the search asks for its text, F6 prints the chart, and the account's form
// opens on the current row (the list is read again after it).
TEST_F(DbFprListaPlanoContaTest, TheToolbarSearchesPrintsAndOpensTheAccount)
{
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPListaPlanoConta")));
    ASSERT_NE(p, nullptr);
    auto &lista = static_cast<TnFprDPListaPlanoConta &>(*p);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    frm.show();
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QPushButton *pesquisar = frm.BotaoProcesso(S("Pesquisar"));
    ASSERT_NE(pesquisar, nullptr);
    // With neither a filter nor a selection kind the list is for browsing: it offers the account's
    // form and hides Confirmar.
    EXPECT_TRUE(frm.BotaoProcesso(S("FprConta"))->isVisible());
    EXPECT_FALSE(frm.BotaoProcesso(S("Confirmar"))->isVisible());

    Dialogs().ResponderTexto(S("fornecedores"));
    pesquisar->click();
    EXPECT_EQ(lista.Grade().at(lista.Atual()).conta, 8);
    // An empty answer does nothing.
    Dialogs().ResponderTexto(QString());
    pesquisar->click();
    EXPECT_EQ(lista.Grade().at(lista.Atual()).conta, 8);

    std::optional<TnDocumentoRelatorio> mostrado;
    // Cleared first, so that the request read from Ultimo below can only come from this F6.
    TnRelatorios::Instance().Limpar();
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    QTest::keyClick(frm.Grade(S("arvPlanoContas"))->Arvore(), Qt::Key_F6);
    // The viewer holds a reference to a local variable, so it is removed before the first
    // assertion that could leave the test early.
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->origem, S("nFprRRPlanoEspecSSaldo"));
    EXPECT_EQ(pedido->parametros.value(S("pImpSinteticas")).toString(), S("0"));
    const QString pdf = TempPath() + S("/plano.pdf");
    mostrado->SalvarPDF(pdf);
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado : {"1 - Ativo", "1.1.01.001 Caixa Geral 4", "2 - Passivo", "2.1 Fornecedores banco 8"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << " / " << texto.toStdString();
    // 1.1.01 is synthetic and below the first level, so it is left out, while the first-level
    // Ativo and Passivo are printed as groups.
    EXPECT_FALSE(texto.contains(S("Disponível"))) << texto.toStdString(); // no synthetic rows but the groups

    // The account's form shows the current account; a description changed there is listed afterwards.
    TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        auto *dm = qobject_cast<TnDMClientDataSet *>(&obj);
        EXPECT_NE(dm, nullptr);
        if (!dm)
            return false;
        EXPECT_EQ(dm->Campo(S("CODIGOCONTA"))->AsInteger(), 8);
        Sql("update FPRCONTA set DESCRCONTA = 'Fornecedores diversos' where CODIGOCONTA = 8");
        return true;
    });
    frm.BotaoProcesso(S("FprConta"))->click();
    nSetExibirModal(std::move(antes));
    // The row is still account 8 after the reading. The check is on the ending because descrConta
    // starts with the classification.
    EXPECT_TRUE(lista.Grade().at(lista.Atual()).descrConta.endsWith(S("Fornecedores diversos")));
}

// The keys of the list. Opened to browse the chart, Enter asks for a text and the tree's cursor goes to the account
// found (F3 to the next one), and Ctrl+Enter or a double click opens the account's form; where a caller asks for an
// account, Ctrl+Enter confirms the current one.
TEST_F(DbFprListaPlanoContaTest, EnterSearchesTheChartAndCtrlEnterOpensOrConfirmsTheAccount)
{
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPListaPlanoConta")));
    ASSERT_NE(p, nullptr);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    frm.show();
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QTreeWidget *a = frm.Grade(S("arvPlanoContas"))->Arvore();
    a->setFocus();
    // Starting from the first row, the first match for "banco" is account 5 and the next is
    // account 8.
    a->setCurrentItem(a->topLevelItem(0));
    Dialogs().ResponderTexto(S("banco"));
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(Dialogs().Chamadas().last().titulo, S("Pesquisar..."));
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Informe um texto para pesquisa:"));
    ASSERT_NE(a->currentItem(), nullptr);
    EXPECT_EQ(a->currentItem()->text(1), S("Banco do Brasil"));
    EXPECT_TRUE(p->Param(S("pResult")).IsEmpty()) << "browsing takes no account";
    QTest::keyClick(a, Qt::Key_F3);
    EXPECT_EQ(a->currentItem()->text(1), S("Fornecedores banco"));

    QList<int> abertas;
    TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        if (auto *dm = qobject_cast<TnDMClientDataSet *>(&obj))
            abertas << dm->Campo(S("CODIGOCONTA"))->AsInteger();
        return false;
    });
    QTest::keyClick(a, Qt::Key_Return, Qt::ControlModifier);
    // Looked up only after the form has closed, because the list is read again then.
    QTreeWidgetItem *banco = a->topLevelItem(0)->child(0)->child(0)->child(1);
    a->setCurrentItem(banco);
    // The rectangle is in viewport coordinates, so the mouse events are sent to the viewport and
    // not to the tree itself.
    const QPoint ponto = a->visualItemRect(banco).center();
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(a->viewport(), Qt::LeftButton, {}, ponto);
    nSetExibirModal(std::move(antes));
    // Ctrl+Enter opened account 8, where F3 had left the cursor, and the double click opened 5.
    // The single click before it opened nothing, or 5 would be there twice.
    EXPECT_EQ(abertas, (QList<int>{8, 5}));
    EXPECT_TRUE(p->Param(S("pResult")).IsEmpty());

    // A caller's filter kind makes it a selection: Ctrl+Enter confirms the account under the cursor.
    std::unique_ptr<TnDMPowerParam> s(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPListaPlanoConta")));
    ASSERT_NE(s, nullptr);
    // Set before the window is built, so that it opens as a selection. The text stays empty, so
    // the whole chart is there to choose from.
    s->Param(S("pTipoFiltro")).SetAsString(S("1"));
    TnFrmPowerParam sel(*s);
    sel.resize(1024, 768);
    sel.show();
    QApplication::setActiveWindow(&sel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sel));
    EXPECT_TRUE(sel.BotaoProcesso(S("Confirmar"))->isVisible());
    QTreeWidget *b = sel.Grade(S("arvPlanoContas"))->Arvore();
    b->setFocus();
    b->setCurrentItem(b->topLevelItem(0)->child(0)->child(0)->child(0));
    QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(s->Param(S("pResult")).GetAsInteger(), 4);
}

} // namespace
