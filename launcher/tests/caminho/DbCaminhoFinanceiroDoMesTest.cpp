// The month's financial windows as a new clerk meets them at 1024x768: payables, the transactions' work area,
// balances, the ledger, a client's statement and the cash flow open inside the screen, and Tab reaches every field
// the clerk may type into, in order, without being trapped.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/EscolhaVarios.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoFinanceiroDoMesTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
        // A window that stops the walk with a modal message or question is recorded and closed.
        QObject::connect(&FVigia, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                QString texto = d->windowTitle();
                for (QLabel *l : d->findChildren<QLabel *>())
                    texto += QStringLiteral(" / ") + l->text();
                FModais << texto;
                d->reject();
            }
        });
        FVigia.start(300);
    }
    QTimer FVigia;
    QStringList FModais;

    // The fields a clerk types into or chooses in: visible, enabled and not read-only.
    static QList<QWidget *> Campos(QWidget &janela)
    {
        QList<QWidget *> out;
        for (QWidget *w : janela.findChildren<QWidget *>()) {
            if (!w->isVisibleTo(&janela) || !w->isEnabled() || qobject_cast<QAbstractItemView *>(w->parentWidget()) ||
                (w->parentWidget() && qobject_cast<QAbstractItemView *>(w->parentWidget()->parentWidget())))
                continue; // a grid's cell editor belongs to its grid
            if (auto *l = qobject_cast<QLineEdit *>(w)) {
                if (!l->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                    !qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                    out << w;
            } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
                if (!m->isReadOnly())
                    out << w;
            } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) ||
                       qobject_cast<QAbstractSpinBox *>(w)) {
                out << w;
            }
        }
        return out;
    }
    // Tab pressed from the first field round the window: the fields it never reached, by their captions.
    static QStringList SemTab(QWidget &janela)
    {
        const QList<QWidget *> campos = Campos(janela);
        if (campos.isEmpty())
            return {}; // a window of grids only
        QApplication::setActiveWindow(&janela);
        QWidget *inicio = campos.constFirst();
        inicio->setFocus(Qt::TabFocusReason);
        QSet<QWidget *> visitados;
        for (int i = 0; i < 4 * campos.size() + 20; ++i) {
            QWidget *foco = QApplication::focusWidget();
            if (!foco || !janela.isAncestorOf(foco))
                break;
            for (QWidget *w = foco; w && w != &janela; w = w->parentWidget())
                visitados.insert(w);
            QTest::keyClick(foco, Qt::Key_Tab);
        }
        QStringList faltam;
        for (QWidget *c : campos)
            if (!visitados.contains(c)) {
                QString nome = c->objectName();
                for (QWidget *w = c; nome.isEmpty() && w; w = w->parentWidget())
                    nome = w->objectName();
                faltam << nome + QStringLiteral(" (") + QString::fromLatin1(c->metaObject()->className()) +
                              QStringLiteral(")");
            }
        return faltam;
    }
};

// Each window of the month's financial work, by the class its menu entry opens.
TEST_F(DbCaminhoFinanceiroDoMesTest, TheMonthsFinancialWindowsFitTheScreenAndTabReachesEveryField)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    const struct {
        const char *classe;
        const char *foto;
    } janelas[] = {
        {"TnFprDPAreaTrabalho", "area-trabalho"},
        {"TnFprDPPesquisaTransacaoTitulo", "transacao-titulos"},
        {"TnFprDPConsultaContaPagar", "consulta-pagar"},
        {"TnFprDPImplantarSaldo", "implantar-saldo"},
        {"TnFprDPConsultaConta", "razao"},
        {"TnFprDPConsultaExtratoCliente", "extrato-cliente"},
        {"TnFprDPConsultaFluxoCaixa", "fluxo-caixa"},
    };
    for (const auto &j : janelas) {
        SCOPED_TRACE(j.classe);
        QWidget *janela = clerk.AbrirClasse(j.classe);
        ASSERT_TRUE(janela) << Dialogs().Textos().join(S(" | ")).toStdString();
        if (auto *frm = qobject_cast<TnFrmCadastro *>(janela)) {
            ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        }
        QApplication::processEvents();
        janela->grab().save(QStringLiteral("/tmp/h39-%1.png").arg(S(j.foto)));
        EXPECT_TRUE(NaTela(*janela)) << janela->frameGeometry().x() << "," << janela->frameGeometry().y() << " "
                                     << janela->frameGeometry().width() << "x" << janela->frameGeometry().height();
        const QStringList faltam = SemTab(*janela);
        EXPECT_TRUE(faltam.isEmpty()) << faltam.join(S(", ")).toStdString();
        EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
        if (auto *frm = qobject_cast<TnFrmCadastro *>(janela))
            frm->Cancelar();
        janela->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(FModais.isEmpty()) << FModais.join(S(" | ")).toStdString();
}

// A payable of three instalments typed by keyboard: saved without "Primeiro Vencimento" the form names that field by
// its caption; with it, the instalments show on their page at once.
TEST_F(DbCaminhoFinanceiroDoMesTest, APayableWithInstalmentsIsTypedByKeyboard)
{
    Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, NATURGRUPO1, TIPOGRUPO1, MASCGRUPO2, NATURGRUPO2, "
        "TIPOGRUPO2) values ('1', '9.9', 1, 1, '9.9', -1, 2)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
        "BALANCOFINANCEIRO) values (4, 1, '4', 'Despesas', 1, 0, '0'), (21, 2, '4.1', 'Aluguel', 1, 0, '0')");
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Imobiliária Cinco', 0)");
    Escriturario clerk(AbrirMenu());
    // The office and the period of payables, as the selection leaves them.
    for (const auto &[nome, valor] :
         {std::pair{"CodigoEscrit", "1"}, std::pair{"DataLancamentoPagCab_MAIORIGUAL", "2026-01-01"},
          std::pair{"DataLancamentoPagCab_MENORIGUAL", "2026-01-31"}})
        nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
    nDMSelecao().PublicarValoresGlobais();
    QWidget *aberta = clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Contas a Pagar")});
    auto *frm = qobject_cast<TnFrmCadastro *>(aberta);
    ASSERT_TRUE(frm) << (aberta ? aberta->metaObject()->className() : "nada") << " "
                     << FModais.join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
    ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
    QApplication::processEvents();
    frm->grab().save(QStringLiteral("/tmp/h39-contas-pagar.png"));
    EXPECT_TRUE(NaTela(*frm)) << frm->frameGeometry().width() << "x" << frm->frameGeometry().height();
    // Every button of the bar shows whole, none cut at the edge or scrolled out of sight.
    QStringList cortados;
    auto *incluir = frm->findChild<QPushButton *>(S("btnIncluir"));
    ASSERT_TRUE(incluir && incluir->parentWidget());
    for (QPushButton *b : incluir->parentWidget()->findChildren<QPushButton *>())
        if (b->isVisibleTo(frm) && b->visibleRegion().boundingRect() != b->rect())
            cortados << b->text();
    EXPECT_GE(incluir->parentWidget()->findChildren<QPushButton *>().size(), 12);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(S(", ")).toStdString();
    const QStringList semTab = SemTab(*frm);
    EXPECT_TRUE(semTab.isEmpty()) << semTab.join(S(", ")).toStdString();
    // The new payable belongs to the office of the selection.
    EXPECT_EQ(frm->DM()->Campo(S("CODIGOESCRIT"))->AsString(), S("1"));
    Escriturario::Digitar(*frm, "CODIGOPESSOAFIN", S("5"));
    Escriturario::Digitar(*frm, "DATALANCAMENTOPAGCAB", S("10012026"));
    Escriturario::Digitar(*frm, "CODIGOCONTA", S("21"));
    Escriturario::Opcao(*frm, "TIPOVENCTOCAB", S("Data Fixa"));
    Escriturario::Digitar(*frm, "PARCELASCAB", S("3"));
    Escriturario::Digitar(*frm, "VALORPAGCAB", S("100,00"));
    EXPECT_FALSE(Escriturario::Gravar(*frm));
    QTest::qWait(700);
    const QString falta = frm->TextoStatus() + FModais.join(S(" | ")) + Dialogs().Textos().join(S(" | "));
    FModais.clear();
    EXPECT_TRUE(falta.contains(S("Primeiro Vencimento"))) << falta.toStdString();

    Escriturario::Digitar(*frm, "DATAVENCTOPAGCAB", S("31012026"));
    QApplication::processEvents();
    frm->grab().save(QStringLiteral("/tmp/h39-conta-pagar-digitada.png"));
    ASSERT_TRUE(Escriturario::Gravar(*frm))
        << frm->TextoStatus().toStdString() << " / " << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Nutildb::AbrirSQL(S("select count(*) from FPRCONTAPAGAR where CODIGOESCRIT = 1"))->Fields(0)->AsInteger(),
              3);
    TnFrmGrid *parcelas = nullptr;
    for (TnFrmGrid *g : frm->findChildren<TnFrmGrid *>())
        if (g->DM() && g->DM()->ClassName().compare(S("TnFprDMFPRCONTAPAGAR"), Qt::CaseInsensitive) == 0)
            parcelas = g;
    ASSERT_TRUE(parcelas);
    EXPECT_EQ(parcelas->Tabela()->model()->rowCount(), 3);
    QApplication::processEvents();
    frm->grab().save(QStringLiteral("/tmp/h39-conta-pagar-gravada.png"));
    EXPECT_TRUE(FModais.isEmpty()) << FModais.join(S(" | ")).toStdString();
}

// The work area's pages of receipts, payments and transfers open inside the window, inside the screen, and Tab
// reaches every field of the transaction editor.
TEST_F(DbCaminhoFinanceiroDoMesTest, TheWorkAreasTransactionPagesFitAndTakeTab)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    auto *area = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse("TnFprDPAreaTrabalho"));
    ASSERT_TRUE(area);
    for (const char *botao : {"btnExRecebimento", "btnExPagamento", "btnExMovimentacao"}) {
        SCOPED_TRACE(botao);
        auto *b = area->findChild<QPushButton *>(S(botao));
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isEnabled()) << b->toolTip().toStdString();
        b->click();
        QApplication::processEvents();
        area->grab().save(QStringLiteral("/tmp/h39-%1.png").arg(S(botao)));
        EXPECT_TRUE(NaTela(*area)) << area->frameGeometry().width() << "x" << area->frameGeometry().height();
        // The page's parameters show whole down to the operation's date; a new transaction shows no code.
        QWidget *pagina = area->findChild<QTabWidget *>(S("nAbasObjetos"))->currentWidget();
        ASSERT_TRUE(pagina);
        for (const char *alias : {"pCodigoAcerto", "pTipoOper", "pGerarUmaTransacaoPorTitulo", "pDataOper"}) {
            auto *ed = pagina->findChild<QWidget *>(S(alias));
            ASSERT_TRUE(ed) << alias;
            EXPECT_EQ(ed->visibleRegion().boundingRect(), ed->rect()) << alias;
        }
        EXPECT_EQ(pagina->findChild<QLineEdit *>(S("pCodigoAcerto"))->text(), QString());
        const QStringList faltam = SemTab(*area);
        EXPECT_TRUE(faltam.isEmpty()) << faltam.join(S(", ")).toStdString();
    }
    EXPECT_TRUE(FModais.isEmpty()) << FModais.join(S(" | ")).toStdString();
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

} // namespace

namespace
{
// An office not chosen yet, or chosen but without its person row, is empty everywhere: in the selection, in the
// globals that forms read, and in a payable opened then.
TEST_F(DbCaminhoFinanceiroDoMesTest, AnUnsetOfficeStaysEmpty)
{
    Escriturario clerk(AbrirMenu());
    const auto vazio = [](const char *quando) {
        SCOPED_TRACE(quando);
        EXPECT_EQ(nSelecaoAtual().GetParams().ParamByName(S("CodigoEscrit")).AsString(), QString());
        for (const char *g : {"gCodigoEscrit", "pCodigoEscrit", "gCodigoEscritAtiva"})
            EXPECT_EQ(nDMDBXDataModel().ExternalVar(S(g)).toString(), QString()) << g;
    };
    vazio("first session");
    // Office 1 has no person row: the menu's refresh clears it instead of leaving 0.
    nSelecaoAtual().GetParams().ParamByName(S("CodigoEscrit")).SetAsString(S("1"));
    nDMSelecao().PublicarValoresGlobais();
    nConfigurarVisualMenu();
    vazio("office without its person row");

    QWidget *aberta = clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Contas a Pagar")});
    auto *frm = qobject_cast<TnFrmCadastro *>(aberta);
    // The payables ask for the office first; a form that opens anyway has none.
    if (frm) {
        ASSERT_TRUE(frm->Incluir()) << frm->TextoStatus().toStdString();
        EXPECT_EQ(frm->DM()->Campo(S("CODIGOESCRIT"))->AsString(), QString());
        frm->Cancelar();
    } else {
        EXPECT_TRUE(FModais.join(S(" | ")).contains(S("Escritório"))) << FModais.join(S(" | ")).toStdString();
    }
    FModais.clear();
}
} // namespace

namespace
{
// The cash flow's origins to include and the ledger's origins to hide are ticked in the list of cash-entry origins
// (F2 in the field); what was typed before comes ticked, and the ticked codes replace the text.
TEST_F(DbCaminhoFinanceiroDoMesTest, CashEntryOriginsAreTickedInTheirList)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    QStringList oferecidos, marcadosAoAbrir;
    const nEditores::TnSeletorVarios anterior = nEditores::SetSeletorVarios(
        [&](TnDMClientDataSet &browse, const QString &campo, const QStringList &marcados, QWidget *) {
            oferecidos.clear();
            TnClientDataSet *ds = browse.nClientDataSet();
            for (int r = 0; r < ds->RecordCount(); ++r)
                oferecidos << nValor::AsString(ds->ValueAt(r, ds->FieldIndex(campo))) + S(" ") +
                                  nValor::AsString(ds->ValueAt(r, ds->FieldIndex(S("DESCRICAO"))));
            marcadosAoAbrir = marcados;
            return std::optional<QStringList>(QStringList{S("1"), S("9")});
        });
    const struct {
        const char *classe, *campo;
    } casos[] = {{"TnFprDPConsultaFluxoCaixa", "pOrigemLctoCaixaCh"}, {"TnFprDPConsultaConta", "pOrigemDados"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        QWidget *janela = clerk.AbrirClasse(c.classe);
        ASSERT_TRUE(janela);
        auto *campo = janela->findChild<QLineEdit *>(S(c.campo));
        ASSERT_TRUE(campo);
        EXPECT_TRUE(janela->findChild<QToolButton *>(S(c.campo) + S("_Consultar")));
        campo->setText(S("8-9"));
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_EQ(oferecidos, QStringList({S("1 Transação"), S("2 Saldo Convertido"), S("5 Nota Fiscal de Serviço"),
                                           S("8 Zeramento de Saldo"), S("9 Implantação de Saldo")}));
        EXPECT_EQ(marcadosAoAbrir, QStringList({S("8"), S("9")}));
        EXPECT_EQ(campo->text(), S("1,9"));
        Dialogs().Responder(S("Sim")); // closed without running
        janela->close();
        QApplication::processEvents();
    }
    nEditores::SetSeletorVarios(anterior);
    EXPECT_TRUE(FModais.isEmpty()) << FModais.join(S(" | ")).toStdString();
}
} // namespace
