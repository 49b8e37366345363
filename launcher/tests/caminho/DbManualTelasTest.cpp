// The pictures of the user's manual, taken from the real windows at 1024x768 as each page of the manual reaches them:
// a window the manual shows that can no longer be opened from its menu entry fails here. A test run draws them into
// the build folder (manual/img beside bin) and leaves the source tree as it was; the manual's own copies in
// docs/manual/img are drawn again by scripts/manual-pictures.sh, which points KALVO_MANUAL_IMG_DIR there.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/ui/FrmGrid.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Registered during static initialisation, so the environment is known before any test runs.
// GoogleTest takes ownership of the object, and the pointer exists only to give the call a place
// at namespace scope.
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

// One picture: the file under docs/manual/img and the menu entry that opens its window.
struct Tela {
    // Bare name without folder or extension: "clientes" is written as clientes.png. It also labels
    // the failures of its window.
    const char *arquivo;
    // Captions from the menu bar downwards, one per level. Escriturario::Abrir compares them
    // exactly, accents included, after removing "&" from the menu's own text, so they are written
    // here without it.
    QStringList menu;
};

class DbManualTelasTest : public DbCaminhoTest
{
  protected:
    // Called at the end of SetUp, when the administrator is signed in and EscritorioCentral has
    // stored office 1, which the rows below name by its code.
    void Preparar() override
    {
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO) values (1, 'Banco do Brasil', "
            "1)");
        // From here each row names earlier ones by code: the client and its contract use cash
        // account 1, and the monthly fee joins client 100 to service 10.
        Cliente(100, "Padaria Pão Quente");
        Contrato(100);
        ServicoHonorarios();
        ServicoFixo(100, "350.00");
    }

    static QString Pasta()
    {
        const QString escolhida = qEnvironmentVariable("KALVO_MANUAL_IMG_DIR");
        // An unset variable and an empty one both read as empty and give the build folder.
        // cleanPath folds the "..", so <bin>/../manual/img becomes manual/img beside bin.
        return QDir::cleanPath(escolhida.isEmpty() ? QStringLiteral(KALVO_BIN_DIR "/../manual/img") : escolhida);
    }

    // The window drawn into its file.
    static void Fotografar(QWidget &janela, const char *arquivo)
    {
        // Pending layout and paint events run first, so that the picture shows the window settled.
        QApplication::processEvents();
        // mkpath creates missing parents and also succeeds when the folder is already there. A
        // failed ASSERT leaves only this function; the caller goes on.
        ASSERT_TRUE(QDir().mkpath(Pasta()));
        const QImage foto = janela.grab().toImage();
        ASSERT_FALSE(foto.isNull()) << arquivo;
        // The size checks do not stop the function: a window 1100 wide fails the test but its
        // picture is still saved, to show what outgrew the screen.
        EXPECT_LE(janela.width(), 1024) << arquivo;
        EXPECT_LE(janela.height(), 768) << arquivo;
        ASSERT_TRUE(foto.save(Pasta() + QLatin1Char('/') + QString::fromUtf8(arquivo) + QStringLiteral(".png")))
            << arquivo;
    }

    // Each window opened from its menu entry, drawn, and closed again. A window that asks something first (the
    // selection, a question) is answered "Cancelar" and fails: its picture would not show the window.
    void Fotografar(Escriturario &clerk, std::initializer_list<Tela> telas)
    {
        for (const Tela &t : telas) {
            SCOPED_TRACE(t.arquivo);
            // Declared before the timer, whose slot holds it by reference, so the list outlives
            // the timer. It is new for each window, and one window's questions are not counted
            // against the next.
            QStringList pedidos;
            QTimer guarda;
            QObject::connect(&guarda, &QTimer::timeout, [&pedidos] {
                // A modal dialog runs its own event loop inside Abrir, which would not return
                // until the dialog is answered. The timer still fires in that loop and rejects it;
                // since it repeats, a second dialog after the first is closed as well.
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    pedidos << d->windowTitle();
                    d->reject();
                }
            });
            guarda.start(300);
            QWidget *janela = clerk.Abrir(t.menu);
            // The guard covers the opening only; from here on no dialog is rejected by it.
            guarda.stop();
            // Not fatal, so that the titles of the cancelled dialogs are reported before the
            // missing window ends the loop below.
            EXPECT_TRUE(pedidos.isEmpty()) << pedidos.join(S(" | ")).toStdString();
            ASSERT_TRUE(janela) << t.menu.join(S(" > ")).toStdString() << " / "
                                << Dialogs().Textos().join(S(" | ")).toStdString();
            // A fatal failure in the picture returns here, so the window is still closed and the
            // next entry still tried.
            Fotografar(*janela, t.arquivo);
            janela->close();
            QApplication::processEvents();
        }
    }
};

TEST_F(DbManualTelasTest, ImplantacaoDoEscritorio)
{
    // Kept by reference because the main window is itself a picture, besides being the window the
    // clerk works.
    TKalvoSMenu &m = AbrirMenuDoMes();
    Escriturario clerk(m);
    Fotografar(m, "janela-principal");
    Fotografar(clerk, {
                          {"escritorios", {S("Cadastros"), S("Empresas"), S("Escritórios")}},
                          {"configuracao-escritorio", {S("Configurações"), S("Configuração Escritório")}},
                          {"contas-caixa", {S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")}},
                          {"configuracao-plano-contas",
                           {S("Cadastros"), S("Contas / Centro de Custos"), S("Configuração do Plano de Contas")}},
                          {"plano-contas", {S("Cadastros"), S("Contas / Centro de Custos"), S("Plano de Contas")}},
                          {"servicos", {S("Cadastros"), S("Serviços"), S("Serviços")}},
                      });
}

TEST_F(DbManualTelasTest, ClientesEContratos)
{
    // Office 1 and 1 to 31 March 2026 are already in the selection, so a window that checks them
    // finds values there.
    Escriturario clerk(AbrirMenuDoMes());
    Fotografar(clerk, {
                          {"clientes", {S("Cadastros"), S("Clientes"), S("Clientes")}},
                          {"contratos", {S("Cadastros"), S("Clientes"), S("Contratos Clientes")}},
                          {"servicos-fixos", {S("Movimentos"), S("Faturamento"), S("Serviços Fixos")}},
                          {"servicos-variaveis", {S("Movimentos"), S("Faturamento"), S("Serviços Variáveis")}},
                      });
    // The person's form on its addresses page.
    auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    // Opened outside the list so that its pages can be checked before the picture. The cast gives
    // null both when no window opened and when it is not a record form.
    ASSERT_TRUE(pessoas);
    ASSERT_FALSE(pessoas->PageControls().isEmpty());
    Fotografar(*pessoas, "pessoas-enderecos");
}

TEST_F(DbManualTelasTest, Faturamento)
{
    Escriturario clerk(AbrirMenuDoMes());
    // Drawn before FaturarMarco, while this test has not yet generated an invoice.
    Fotografar(clerk, {
                          {"gerar-nota-fiscal", {S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}},
                      });
    // An ASSERT inside FaturarMarco returns only from that function; this wrapper ends the test
    // too. The invoices start at A/1, issued on 15 March 2026, inside the period the selection
    // holds.
    ASSERT_NO_FATAL_FAILURE(FaturarMarco());
    Fotografar(clerk,
               {
                   {"nota-fiscal", {S("Movimentos"), S("Faturamento"), S("Nota Fiscal")}},
                   {"imprimir-nota-fiscal", {S("Movimentos"), S("Faturamento"), S("Imprimir Nota Fiscal")}},
                   {"cancelar-nota-fiscal", {S("Movimentos"), S("Faturamento"), S("Cancelar/Excluir Nota Fiscal")}},
               });
}

TEST_F(DbManualTelasTest, NfseComCertificadoECidade)
{
    Escriturario clerk(AbrirMenuDoMes());
    Fotografar(clerk, {
                          {"certificados-digitais", {S("Cadastros"), S("NFSe"), S("Certificados Digitais")}},
                          {"configuracao-sistema-nfse", {S("Cadastros"), S("NFSe"), S("Configuração de Sistema NFSe")}},
                          {"complemento-rps", {S("Movimentos"), S("Faturamento"), S("Complemento Nota Fiscal - RPS")}},
                          {"gerar-rps-nfse", {S("Arquivos"), S("Gerar RPS NFSe")}},
                          {"consultar-lote-rps", {S("Arquivos"), S("Consultar Lote de RPS")}},
                      });
}

TEST_F(DbManualTelasTest, CobrancaERetornos)
{
    Escriturario clerk(AbrirMenuDoMes());
    Fotografar(
        clerk,
        {
            {"configuracoes-boleto", {S("Cadastros"), S("Bancos"), S("Configurações de Boleto")}},
            {"contas-receber", {S("Movimentos"), S("Financeiro"), S("Contas a Receber")}},
            {"boleto-grafico", {S("Movimentos"), S("Financeiro"), S("Gerar Boleto Bancário Gráfico")}},
            {"remessa", {S("Movimentos"), S("Financeiro"), S("Gerar Arquivo Remessa Bancária")}},
            {"retorno", {S("Movimentos"), S("Financeiro"), S("Gerar Recebimentos pelo Arquivo de Retorno Bancário")}},
        });
}

TEST_F(DbManualTelasTest, RecebimentosEPagamentos)
{
    Escriturario clerk(AbrirMenuDoMes());
    Fotografar(clerk, {
                          {"recebimentos", {S("Movimentos"), S("Financeiro"), S("Recebimentos")}},
                          {"area-de-trabalho", {S("Movimentos"), S("Financeiro"), S("Área de Trabalho")}},
                          {"contas-pagar", {S("Movimentos"), S("Financeiro"), S("Contas a Pagar")}},
                          {"pagamentos", {S("Movimentos"), S("Financeiro"), S("Pagamentos")}},
                      });
}

TEST_F(DbManualTelasTest, ConciliacaoBancaria)
{
    Escriturario clerk(AbrirMenuDoMes());
    Fotografar(clerk, {
                          {"contas-bancarias", {S("Cadastros"), S("Pessoas"), S("Contas Bancárias")}},
                          {"descricoes-bancarias",
                           {S("Cadastros"), S("Conciliação Bancária"), S("Descrições Bancárias para Conciliação")}},
                      });
    // Opened by class name instead of by captions, so it does not pass through the list and its
    // guard timer; a null answer is checked here.
    QWidget *conciliacao = clerk.AbrirClasse("TnFprDPConciliacaoBancaria");
    ASSERT_TRUE(conciliacao) << Dialogs().Textos().join(S(" | ")).toStdString();
    Fotografar(*conciliacao, "conciliacao-bancaria");
}

TEST_F(DbManualTelasTest, FechamentoEEntrega)
{
    Escriturario clerk(AbrirMenuDoMes());
    // Paths may differ in depth: these entries sit directly under a top menu, and Abrir goes down
    // one level per caption.
    Fotografar(clerk, {
                          {"exportacao-fiscal", {S("Arquivos"), S("Exportação/Integração Financeiro para Fiscal")}},
                          {"integrar-duplicatas", {S("Arquivos"), S("Integrar Duplicatas Pagar / Receber")}},
                          {"gerar-contabilizacao", {S("Arquivos"), S("Gerar Contabilização")}},
                          {"fluxo-caixa", {S("Consultas"), S("Fluxo de Caixa Previsto")}},
                      });
}

} // namespace
