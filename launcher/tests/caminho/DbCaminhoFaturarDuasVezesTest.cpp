// A month billed twice through the program's windows: the second "Gerar Nota Fiscal" says which fixed services
// it bills again (and which it may not), and undoing the duplicates with "Cancelar/Excluir Nota Fiscal" keeps the
// marks the first invoices still hold, so a third run is told the month is billed.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/GlobalValues.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoFaturarDuasVezesTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310)");
        ServicoHonorarios();
        // The bakery's fee may be billed twice in a month (the register's default); the garage's may not.
        for (const auto &[cliente, nome, duplica] :
             {std::tuple{100, "Padaria", "1"}, std::tuple{101, "Oficina", "0"}}) {
            Cliente(cliente, nome);
            Contrato(cliente);
            Sql("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
                "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
                "values (1, ?, 10, ?, 500, 0, '3', ?)",
                {cliente, QDate(2026, 1, 1), S(duplica)});
        }
        for (const auto &[nome, valor] :
             {std::pair{"CodigoEscrit", "1"}, std::pair{"DATAEMISSAONS_MAIORIGUAL", "2026-03-01"},
              std::pair{"DATAEMISSAONS_MENORIGUAL", "2026-03-31"}})
            nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
        nDMSelecao().PublicarValoresGlobais();
    }
    static QStringList Marcas()
    {
        QStringList m;
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select CODIGOPESSOAFIN, CODIGOSERVICOESCRIT from SERVICOFIXOFATURADO order by CODIGOPESSOAFIN"));
        for (r->First(); !r->Eof(); r->Next())
            m << r->Fields(0)->AsString() + S("/") + r->Fields(1)->AsString();
        return m;
    }

    // `olhar` sees the window after the run, before it closes.
    QStringList Gerar(Escriturario &clerk, const std::function<void(TnFrmPowerParam &)> &olhar = {})
    {
        auto *gerar =
            qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}));
        EXPECT_TRUE(gerar);
        if (!gerar)
            return {};
        Escriturario::Parametro(*gerar, "pGerarValorServicoFixo", S("Sim"));
        Escriturario::Parametro(*gerar, "pGerarValoresServicoVariavel", S("Não"));
        Escriturario::Parametro(*gerar, "pHonorarioBalanco", S("Não"));
        Escriturario::Parametro(*gerar, "pDataBase", S("15032026"));
        Escriturario::Parametro(*gerar, "pDataEmissao", S("15032026"));
        Escriturario::Parametro(*gerar, "pCodigoEscrit", S("1"));
        Escriturario::Parametro(*gerar, "pSerie", S("A"));
        Escriturario::Parametro(*gerar, "pFormaPgto", S("A Prazo"));
        Escriturario::Parametro(*gerar, "pDesconsidDataVcto", S("Sim"));
        Escriturario::Parametro(*gerar, "pDataVcto", S("25032026"));
        QTest::keyClick(gerar->BotaoExecutar(), Qt::Key_Space);
        const QStringList linhas = gerar->LinhasMensagens();
        gerar->grab().save(QStringLiteral("/tmp/h39-gerar.png"));
        if (olhar)
            olhar(*gerar);
        gerar->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // as the event loop would
        return linhas;
    }

    QStringList Desfazer(Escriturario &clerk, const char *operacao, const char *numero)
    {
        auto *frm = qobject_cast<TnFrmPowerParam *>(
            clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Cancelar/Excluir Nota Fiscal")}));
        EXPECT_TRUE(frm);
        if (!frm)
            return {};
        Escriturario::Parametro(*frm, "pCodigoEscrit", S("1"));
        Escriturario::Parametro(*frm, "pDataInicial", S("01032026"));
        Escriturario::Parametro(*frm, "pDataFinal", S("31032026"));
        Escriturario::Parametro(*frm, "pSerieNS", S("A"));
        Escriturario::Parametro(*frm, "pNumeroNS", S(numero));
        Escriturario::Parametro(*frm, "pOperacao", S(operacao));
        QTest::keyClick(frm->BotaoExecutar(), Qt::Key_Space);
        const QStringList linhas = frm->LinhasMensagens();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return linhas;
    }
};

TEST_F(DbCaminhoFaturarDuasVezesTest, ASecondRunSaysWhatItBillsAgainAndUndoingItKeepsTheFirstInvoicesMarks)
{
    Escriturario clerk(AbrirMenu());

    const QStringList primeira = Gerar(clerk);
    EXPECT_TRUE(primeira.contains(S("Foram geradas 2 nota(s)")))
        << primeira.join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_FALSE(primeira.join(u'|').contains(S("já faturado"))) << primeira.join(S(" | ")).toStdString();
    EXPECT_EQ(Marcas(), (QStringList{S("100/10"), S("101/10")}));

    // The same month again: the bakery is billed again and told so, the garage is refused by its register.
    const QStringList segunda = Gerar(clerk);
    const QString texto = segunda.join(S(" | "));
    EXPECT_TRUE(segunda.contains(S("Foram geradas 1 nota(s)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Serviço fixo 10 - Honorários, cliente 100 - Padaria, já faturado no período: "
                                 "faturado novamente")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Serviço fixo 10 - Honorários, cliente 101 - Oficina, configurado para não faturar "
                                 "duplicado no período!")))
        << texto.toStdString();

    // Deleting the duplicate (A3) leaves the marks A1 and A2 still hold.
    const QStringList excluida = Desfazer(clerk, "Excluir", "3");
    EXPECT_EQ(Nutildb::AbrirSQL(S("select count(*) from SERVICONOTA"))->Fields(0)->AsInteger(), 2)
        << excluida.join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Marcas(), (QStringList{S("100/10"), S("101/10")}));

    // Cancelling A1, the bakery's last invoice of the month, frees its mark; the garage keeps its own.
    Desfazer(clerk, "Cancelar", "1");
    EXPECT_EQ(Marcas(), QStringList{S("101/10")});
}

// The generation window proposes what the last run used (the payment back at "A Vista", the number the next free
// one of the series) and asks before Esc drops a value typed and not run, also one still in its field.
TEST_F(DbCaminhoFaturarDuasVezesTest, TheProcessWindowProposesTheLastRunAndAsksBeforeEscDropsWhatWasTyped)
{
    Escriturario clerk(AbrirMenu());
    const QStringList primeira = Gerar(clerk);
    ASSERT_TRUE(primeira.contains(S("Foram geradas 2 nota(s)"))) << primeira.join(S(" | ")).toStdString();

    auto *gerar =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}));
    ASSERT_TRUE(gerar);
    const auto mostra = [gerar](const char *alias) {
        QWidget *ed = gerar->Editor(S(alias));
        if (auto *combo = qobject_cast<QComboBox *>(ed))
            return combo->currentText();
        auto *linha = qobject_cast<QLineEdit *>(ed);
        return linha ? linha->text() : QString();
    };
    EXPECT_EQ(mostra("pDataBase"), S("15/03/2026"));
    EXPECT_EQ(mostra("pSerie"), S("A"));
    EXPECT_EQ(mostra("pNumeroInicialNota"), S("3"));
    EXPECT_EQ(mostra("pFormaPgto"), S("A Vista"));
    EXPECT_TRUE(gerar->Editor(S("pCodigoCaixaConta"))->isEnabled());
    EXPECT_EQ(mostra("pGerarValoresServicoVariavel"), S("Não"));
    gerar->grab().save(QStringLiteral("/tmp/h39-lembrados.png"));

    // A date typed and not yet left: Esc asks, "Não" keeps the window and what was typed.
    auto *data = qobject_cast<QLineEdit *>(gerar->Editor(S("pDataEmissao")));
    ASSERT_TRUE(data);
    QApplication::setActiveWindow(gerar);
    data->setFocus(Qt::TabFocusReason);
    data->selectAll();
    Escriturario::Teclar(data, S("20032026"));
    Dialogs().Responder(S("Não"));
    QTest::keyClick(data, Qt::Key_Escape);
    EXPECT_TRUE(gerar->isVisible());
    EXPECT_TRUE(Dialogs().Textos().join(u'|').contains(S("descartar")))
        << Dialogs().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(data->text().remove(u'/'), S("20032026"));
    Dialogs().Responder(S("Sim"));
    QTest::keyClick(data, Qt::Key_Escape);
    EXPECT_FALSE(gerar->isVisible());

    // A fixed service's value in reais shows with the field's two decimals, in the form and in its list.
    auto *fixos = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Serviços Fixos")}));
    ASSERT_TRUE(fixos);
    const QString valor = qobject_cast<QLineEdit *>(fixos->Editor(S("VALORSERVICOFIXO"))->Editor())->text();
    EXPECT_TRUE(valor.endsWith(S("500,00")) && !valor.contains(S("500,000"))) << valor.toStdString();
}

// A start number the series has used already is replaced by the next free one, and the clerk is told so.
TEST_F(DbCaminhoFaturarDuasVezesTest, AStartNumberTheSeriesHasUsedIsReplacedWithAWord)
{
    Escriturario clerk(AbrirMenu());
    ASSERT_TRUE(Gerar(clerk).contains(S("Foram geradas 2 nota(s)")));
    auto *gerar =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}));
    ASSERT_TRUE(gerar);
    auto *numero = qobject_cast<QLineEdit *>(gerar->Editor(S("pNumeroInicialNota")));
    ASSERT_TRUE(numero);
    ASSERT_EQ(numero->text(), S("3"));
    Escriturario::Parametro(*gerar, "pNumeroInicialNota", S("1"));
    EXPECT_EQ(numero->text(), S("3"));
    EXPECT_TRUE(
        Dialogs().Textos().contains(S("A série A já usou o número 1: a geração começa no próximo número livre, 3.")))
        << Dialogs().Textos().join(S(" | ")).toStdString();
    // A number above the next free one is still the clerk's to keep, as before.
    Dialogs().Responder(S("Sim"));
    Escriturario::Parametro(*gerar, "pNumeroInicialNota", S("7"));
    EXPECT_EQ(numero->text(), S("7"));
}

// An ISS exception linked to the client's contract whose service grid is empty applies to nothing: the run says so
// (once per client, in a line that wraps in the message grid) and bills with the office's ISS.
TEST_F(DbCaminhoFaturarDuasVezesTest, AnExceptionWithoutServicesIsReportedInAMessageThatIsNotCut)
{
    Sql("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
        "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO) values (5, 'Retido na fonte', 'SP', 100, 1, 0, 2, '2')");
    Sql("insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 5)");
    Escriturario clerk(AbrirMenu());
    const QString aviso =
        S("Cliente 0100: a exceção ISS 5 - Retido na fonte não tem serviços e não foi aplicada; o ISS "
          "segue a configuração do escritório. Informe os serviços em Configurações > Exceções "
          "ISS, página \"Exceção ISS x Serviço do Escritório\".");
    int alturaAviso = 0, alturaCurta = 0;
    const QStringList linhas = Gerar(clerk, [&](TnFrmPowerParam &janela) {
        // (A date typed without slashes shows as it was taken.)
        EXPECT_EQ(qobject_cast<QLineEdit *>(janela.Editor(S("pDataEmissao")))->text(), S("15/03/2026"));
        auto *arvore = janela.findChild<QTreeWidget *>();
        ASSERT_TRUE(arvore);
        for (QTreeWidgetItem *it : arvore->findItems(S("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
            const int altura = arvore->visualItemRect(it).height();
            if (it->text(0) == aviso)
                alturaAviso = altura;
            else if (it->text(0).size() < 30 && it->text(0).size() > 0)
                alturaCurta = altura;
        }
        // Wide enough for the whole text, line by line, within its column.
        const int largura = arvore->header()->sectionSize(0) - arvore->indentation();
        const QRect preciso =
            arvore->fontMetrics().boundingRect(QRect(0, 0, largura - 16, 10000), Qt::TextWordWrap, aviso);
        EXPECT_GE(alturaAviso, preciso.height()) << largura;
    });
    EXPECT_EQ(linhas.filter(S("não tem serviços")).size(), 1) << linhas.join(S(" | ")).toStdString();
    EXPECT_TRUE(linhas.contains(S("  ") + aviso) || linhas.contains(aviso)) << linhas.join(S(" | ")).toStdString();
    EXPECT_TRUE(linhas.contains(S("Foram geradas 2 nota(s)"))) << linhas.join(S(" | ")).toStdString();
    EXPECT_GT(alturaCurta, 0);
    EXPECT_GT(alturaAviso, alturaCurta * 3 / 2) << "a mensagem longa quebra em linhas";
}

// What the billing left, in the windows that show it: the receipt's document list offers the open receivables, the
// invoice's items name their service.
TEST_F(DbCaminhoFaturarDuasVezesTest, TheReceiptsListTheOpenDocumentsAndTheInvoiceItemsNameTheirService)
{
    Escriturario clerk(AbrirMenu());
    ASSERT_TRUE(Gerar(clerk).contains(S("Foram geradas 2 nota(s)")));
    // April's work, as the selection leaves it for every kind of date: receiving what fell due in March.
    for (const auto &[nome, valor] :
         {std::pair{"CodigoEscrit", "1"}, std::pair{"DataRctoCR_MAIORIGUAL", "2026-04-01"},
          std::pair{"DataRctoCR_MENORIGUAL", "2026-04-30"}, std::pair{"DataVctoCR_MAIORIGUAL", "2026-04-01"},
          std::pair{"DataVctoCR_MENORIGUAL", "2026-04-30"}})
        nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
    nDMSelecao().PublicarValoresGlobais();

    auto *recebimentos =
        qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Recebimentos")}));
    ASSERT_TRUE(recebimentos);
    ASSERT_TRUE(recebimentos->Incluir()) << recebimentos->TextoStatus().toStdString() << " / "
                                         << Dialogs().Textos().join(S(" | ")).toStdString();
    QStringList documentos;
    const auto anterior = nEditores::SetSeletorLookup([&documentos](TnDMClientDataSet &browse, QWidget *) {
        TnClientDataSet *ds = browse.nClientDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            documentos << ds->FindField(S("NUMERODCTOCR"))->AsString();
        return false;
    });
    TnEditorCampo *documento = recebimentos->Editor(S("NUMERODCTOCR"));
    ASSERT_TRUE(documento);
    QApplication::setActiveWindow(recebimentos);
    documento->Editor()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(documento->Editor(), Qt::Key_F2);
    nEditores::SetSeletorLookup(anterior);
    EXPECT_EQ(documentos, (QStringList{S("A1"), S("A2")})) << Dialogs().Textos().join(S(" | ")).toStdString();
    recebimentos->Cancelar();
    recebimentos->close();

    auto *notas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Nota Fiscal")}));
    ASSERT_TRUE(notas);
    TnFrmGrid *itens = nullptr;
    for (TnFrmGrid *g : notas->findChildren<TnFrmGrid *>())
        if (g->DM() && g->DM()->ClassName().compare(S("TKalvoDMServicoNotaItem"), Qt::CaseInsensitive) == 0)
            itens = g;
    ASSERT_TRUE(itens);
    const TnModeloDataSet *m = itens->Modelo();
    const int servico = m->ColunaDoCampo(S("CODIGOSERVICOESCRIT"));
    ASSERT_GE(servico, 0);
    ASSERT_GT(m->rowCount(), 0);
    EXPECT_EQ(m->data(m->index(0, servico + 1)).toString(), S("Honorários"));
    QApplication::processEvents();
    notas->grab().save(QStringLiteral("/tmp/h39-nota.png"));

    // The invoices' list ("Consulta") names each invoice's client.
    const QWidgetList antes = QApplication::topLevelWidgets();
    QTest::mouseClick(notas->Botao(S("Consulta")), Qt::LeftButton);
    auto *lista = qobject_cast<TnFrmGrid *>(Escriturario::NovaJanela(antes));
    ASSERT_TRUE(lista);
    const TnModeloDataSet *l = lista->Modelo();
    const int razao = l->ColunaDoCampo(S("RAZAOSOCIALCLIENTE"));
    ASSERT_GE(razao, 0);
    EXPECT_EQ(l->headerData(razao, Qt::Horizontal).toString(), S("Razão Social"));
    QStringList clientes;
    for (int r = 0; r < l->rowCount(); ++r)
        clientes << l->data(l->index(r, razao)).toString();
    EXPECT_EQ(clientes, (QStringList{S("Padaria"), S("Oficina")}));
}

} // namespace
