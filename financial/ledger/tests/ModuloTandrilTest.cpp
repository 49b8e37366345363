// The financial libraries as the program loads them; the class catalogue of each and the actions per host.
#include "financial/ledger/tests/ModulosFinanceiro.h"
#include "framework/core/Action.h"
#include "framework/core/Hooks.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{

// Loads the real financial libraries once for the whole test program and checks what they put into
// the shared registries: classes, menu actions per host, the selection class and the rights of
// host 51. ClassesDoModulo and Lista give sorted name lists to compare, and Acoes runs a class's
// action generator for one host and returns plain copies. The tests share the loaded libraries, so
// the one that unloads Lusend must load it again before it ends.
class FinanceiroCarregado : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        // A fatal failure here, in a global environment, makes GoogleTest skip the tests, so none
        // of them runs against an empty registry.
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), ModulosFinanceiro()));
    }
    void TearDown() override
    {
        // The selection is released before the libraries go, because the selection class of host
        // 51 is supplied by one of them; the reverse order would unload the code behind it first.
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
// Registered while the program's statics are initialised, which is before RUN_ALL_TESTS, as
// GoogleTest requires. GoogleTest takes ownership of the object, so nothing here deletes it; the
// variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new FinanceiroCarregado);

} // namespace

namespace
{

// Selects by the module recorded with the class, not by its name, so TnVenDMFprAcertoCXVCR still
// counts under Lusend. Repeated names are kept: a class registered twice makes the comparison
// fail.
QStringList ClassesDoModulo(const char *modulo)
{
    QStringList out;
    for (const TnClassInfo *c : nRegisteredClasses())
        if (c->module.compare(QString::fromUtf8(modulo), Qt::CaseInsensitive) == 0)
            out << c->name;
    // Must use the same order as Lista, otherwise equal sets would compare as different.
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Sorting here lets the expected names be written in any order, grouped as the reader likes, and
// makes the result independent of the order in which the classes were registered.
QStringList Lista(std::initializer_list<const char *> nomes)
{
    QStringList out;
    for (const char *n : nomes)
        out << QString::fromUtf8(n);
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The actions a class makes for a host.
struct Acao {
    // Acoes fills this by position, so the order of the fields is part of its meaning; the three
    // flags in particular could be swapped without the compiler objecting.
    QString categoria, caption;
    int index;
    bool criarMenu, controlaDireito, separador;
};
// Asks one class for the actions it offers one host. An empty list can mean three things: the
// generator made nothing for that host, the class has no generator, or the class is unknown. Only
// the last is reported as a failure here.
QList<Acao> Acoes(const char *classe, int host)
{
    const TnClassInfo *info = nFindClass(QString::fromUtf8(classe));
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. The test
    // below it therefore has to handle the null pointer itself.
    EXPECT_NE(info, nullptr) << classe;
    QList<Acao> out;
    if (!info || !info->gerarPrincAction)
        return out;
    TnActionList lista;
    info->gerarPrincAction(lista, host);
    for (const TnAction *a : lista.Actions()) {
        // Each action is named after its class, for example actTnFprDMFPRCONTA for
        // TnFprDMFPRCONTA. Checked here, it holds for every class and host the tests ask about.
        EXPECT_EQ(a->Name(), QStringLiteral("act") + QString::fromUtf8(classe));
        // Values are copied out because `lista` ends with this function; a returned TnAction
        // pointer could outlive its list.
        out << Acao{a->Category(), a->Caption(), a->Index(), a->CriarMenu(), a->ControlaDireito(), a->Separador()};
    }
    return out;
}

} // namespace

TEST(ModuloTandril, RegistersTheFinancialClassesAndNoHook)
{
    // The whole list is compared, so it fails for a class that vanished and also for a new one.
    // Adding or removing a class in the library means editing this list too.
    EXPECT_EQ(ClassesDoModulo("Tandril"), Lista({"TnFprDMFPRCFGCONTA",
                                                 "TnFprDMFprCfgCentroCusto",
                                                 "TnFprDMFPRCONTA",
                                                 "TnFprDCFPRCONTA",
                                                 "TnFprDCFprContaPlanoPadrao",
                                                 "TnFprDCFPRCONTAMovCaixa",
                                                 "TnFprDMFPRCENTROCUSTO",
                                                 "TnFprDCFPRCENTROCUSTO",
                                                 "TnFprDMFprContaCusto",
                                                 "TnFprDMFprContaRateioAutor",
                                                 "TnFprDMFprCfgFinanceiro",
                                                 "TnFprDPEdicaoFinanceiro",
                                                 "TnFprDCFprAcerto",
                                                 "TnFprDPAreaTrabalho",
                                                 "TnFprDPListaPlanoConta",
                                                 "TnFprDPTransacao",
                                                 "TnFprDPTransacaoCheque",
                                                 "TnFprDPTransacaoRateioCentroCusto",
                                                 "TnFprDPTransacaoDetalhamento",
                                                 "TnFprDPTransacaoTitulo",
                                                 "TnFprDMFPRContaPagarCab",
                                                 "TnFprDMFPRCONTAPAGAR",
                                                 "TnFprDMFPRCONTAPAGARBAIXA",
                                                 "TnFprDCFPRContaPagarCab",
                                                 "TnFprDPDetalhamentoTitulo",
                                                 "TnFprDPReplicarContaPagar",
                                                 "TnFprDPConsultaContaPagar",
                                                 "TnFprDMFPRLCTOCTB",
                                                 "TnFprDMTabelaCtb",
                                                 "TnFprDCTabelaCtb",
                                                 "TnFprDMTabelaCtbRegra",
                                                 "TnFprDCTabelaCtbRegra",
                                                 "TnFprDMFprLctoGer",
                                                 "TnFprDCFprLctoGer",
                                                 "TnFprDMFprAcertoCtb",
                                                 "TnFprDMFPRContaPagarCabCtb",
                                                 "TnFprDPGerarContabilizacao",
                                                 "TnFprDPGerarIntegracaoContabil",
                                                 "TnFprDPGerarSaldoContaIndividual",
                                                 "TnFprDPConsultaConta",
                                                 "TnFprDPConferenciaTransacoes",
                                                 "TnFprDPConsultaFluxoCaixa",
                                                 "TnFprDCOrigemLctoCaixa",
                                                 "TnFprDPCancelarZeramentoSaldo",
                                                 "TnFprDMCfgZeramento",
                                                 "TnFprDPZeramentoSaldo",
                                                 "TnFprDPZeramentoSaldoGer",
                                                 "TnFprDPCancelarZeramentoSaldoGer",
                                                 "TnFprDPImplantarSaldo",
                                                 "TnFprDMFprContaTabelaCtb",
                                                 "TnFprDCFprContaTabelaCtb",
                                                 "TnFprDMFPRCONTARATEIORESTR",
                                                 "TnFprDPConfigurarTabelasContabeis",
                                                 "TnFprDPAjustarHistoricos",
                                                 "TnFprDMFPRCBEXTRATO",
                                                 "TnFprDCFPRCBEXTRATO",
                                                 "TnFprDMFPRCBCOMPLEMENTO",
                                                 "TnFprDCFPRCBCOMPLEMENTO",
                                                 "TnFprDMFPRCBCOMPLEMENTOCX",
                                                 "TnFprDCFPRCBCOMPLEMENTOCX",
                                                 "TnFprDMFPRCBCOMPLEMENTOEX",
                                                 "TnFprDCFPRCBCOMPLEMENTOEX",
                                                 "TnFprDPConciliacaoBancaria",
                                                 "TnFprDPConciliacaoBancariaDetalhe",
                                                 "TnFprDPConciliacaoBancariaParcial",
                                                 "TnFprDPConciliacaoBancariaAgrupamento",
                                                 "TnFprDPBuscarDadosCadastraisExtrato",
                                                 "TnFprDPConciliarLctoCtbAnterior",
                                                 "TnFprDPCompensacaoCheque",
                                                 "TnFprDPCompensacaoChequeDetalhamento",
                                                 "TnFprDPPesquisaTransacaoTitulo",
                                                 "TnFprDCTipoTitulo",
                                                 "TnFprDPTransacaoTituloFatCR",
                                                 "TnFprDPTransacaoTituloFatNF",
                                                 "TnFprDPExcluirTransacao",
                                                 "TnFprDCFPRACERTODOC",
                                                 "TnFprDMFPRACERTODOC"}));
    // The slot of host 51 belongs to the other library, as the Lusend test confirms. Were Tandril
    // to install a selection class of its own there, this would show it.
    EXPECT_NE(FnDMSelecaoClass().Owner(51), QStringLiteral("Tandril"));
}

TEST(ModuloTandril, EachBranchMeetingTheHostMakesOneAction)
{
    // Each row is one class seen from one host. The same class may differ in every column between
    // hosts: TnFprDMFprContaRateioAutor has index 25 and no rights control on host 51, but index
    // 20 with rights control on host 7.
    struct Caso {
        const char *classe;
        int host;
        // Category and caption are compared to the letter, including digits, hyphens, accents and
        // closing backslashes. A row such as "01 Cadastros\\45 -Contas / Centro de Custos" is
        // therefore not interchangeable with its neighbour under 40.
        const char *categoria, *caption;
        int index;
        bool criarMenu, controlaDireito, separador;
    } casos[] = {
        {"TnFprDMFPRCFGCONTA", 51, "01 Cadastros\\40 Contas / Centro de Custos", "Configuração do Plano de Contas", 10,
         true, true, false},
        {"TnFprDMFPRCFGCONTA", 7, "01 Cadastros\\45 -Contas / Centro de Custos", "Configuração do Plano de Contas", 10,
         true, true, false},
        {"TnFprDMFPRCONTA", 53, "01 Cadastros\\40 Contas / Centro de Custos", "Plano de Contas", 5, true, true, true},
        {"TnFprDCFPRCONTA", 11, "01 Cadastros\\40 Contas / Centro de Custos", "Plano de Contas", 5, false, false,
         false},
        {"TnFprDCFPRCENTROCUSTO", 7, "01 Cadastros\\40 Contas / Centro de Custo", "Centro de Custos", 15, false, false,
         true},
        {"TnFprDMFPRCENTROCUSTO", 51, "01 Cadastros\\40 Contas / Centro de Custos", "Centro de Custos", 15, true, true,
         true},
        {"TnFprDMFprContaRateioAutor", 51, "01 Cadastros\\30 Contas / Centro de Custos", "Contas com Rateio", 25, true,
         false, false},
        {"TnFprDMFprContaRateioAutor", 7, "01 Cadastros\\45 -Contas / Centro de Custos", "Contas com Rateio", 20, true,
         true, false},
        {"TnFprDMFprContaCusto", 54, "01 Cadastros\\40 Contas / Centro de Custos", "Rateio Automático", 99, false,
         false, false},
        {"TnFprDMFprCfgFinanceiro", 51, "10 Configurações", "Configuração Escritório - Novo", 10, true, true, false},
        {"TnFprDPEdicaoFinanceiro", 7, "10 Configurações", "Edição do Financeiro", 5, true, true, false},
        {"TnFprDPImplantarSaldo", 51, "05 Utilitários\\", "Implantar Saldos", 3, true, true, true},
        {"TnFprDPImplantarSaldo", 7, "05 Utilitários\\", "Implantar Saldos", 3, true, true, true},
        {"TnFprDPAreaTrabalho", 51, "02 Movimentos", "Área de Trabalho", 49, true, false, false},
        {"TnFprDPAreaTrabalho", 7, "02 Movimentos\\03 Financeiro", "Área de Trabalho", 55, true, false, true},
        {"TnFprDPListaPlanoConta", 7, "04 Consultas", "Plano de Contas", 10, true, true, true},
        {"TnFprDPListaPlanoConta", 52, "", "Plano de Contas", -1, false, false, false},
        {"TnFprDCFprAcerto", 51, "01 Cadastros\\00 Consultas", "Transação", -1, false, false, false},
        {"TnFprDMFPRContaPagarCab", 51, "02 Movimentos", "Contas a Pagar", 40, true, true, false},
        {"TnFprDMFPRContaPagarCab", 7, "02 Movimentos\\03 Financeiro", "Contas a Pagar", 35, true, true, true},
        {"TnFprDMFPRCONTAPAGAR", 7, "02 Movimentos", "Parcelamento", 20, false, false, false},
        {"TnFprDCFPRContaPagarCab", 51, "01 Cadastros", "Contas a Pagar", 10, false, false, false},
        {"TnFprDPConsultaContaPagar", 51, "01 Consultas", "Contas a Pagar", 210, true, true, true},
        {"TnFprDMCfgZeramento", 51, "05 Utilitários\\03 -Zeramento", "Configuração dos Zeramentos Contábeis", 5, true,
         true, false},
        {"TnFprDPZeramentoSaldo", 7, "05 Utilitários\\03 Zeramento", "Zeramento dos Saldos Contábeis", 10, true, true,
         false},
        {"TnFprDPConferenciaTransacoes", 51, "01 Consultas", "Conferência Transações", 200, true, true, true},
        {"TnFprDPConsultaConta", 51, "04 Consultas", "Razão de Contas Contábeis", 15, true, true, false},
        {"TnFprDPConsultaConta", 7, "04 Consultas", "Razão de Contas Contábeis", 15, true, true, false},
        {"TnFprDPConsultaFluxoCaixa", 51, "04 Consultas", "Fluxo de Caixa Previsto", 20, true, true, true},
        {"TnFprDPConsultaFluxoCaixa", 7, "04 Consultas", "Fluxo de Caixa Previsto", 155, true, true, false},
        {"TnFprDPReplicarContaPagar", 7, "01 Cadastros", "Replicar Contas a Pagar", 120, false, false, false},
        {"TnFprDPTransacaoCheque", 53, "", "Transação - Cheques", 3, false, false, false},
        {"TnFprDPTransacaoRateioCentroCusto", 51, "", "Transação - Rateio de Centros de Custo", 4, false, false, false},
        {"TnFprDPDetalhamentoTitulo", 5, "", "Detalhamento de Títulos", -1, false, false, false},
        {"TnFprDPTransacaoDetalhamento", 51, "", "Transação - Detalhamento", 3, false, false, false},
        {"TnFprDPTransacaoTitulo", 7, "", "Transação - Títulos", 3, false, false, false},
        {"TnFprDPPesquisaTransacaoTitulo", 51, "02 Movimentos\\Área de Trabalho\\Transação",
         "Pesquisa de Transações por Título", -1, false, false, false},
        {"TnFprDPTransacaoTituloFatCR", 7, "", "Transação - Títulos Faturamento Conta Receber", 3, false, false, false},
        {"TnFprDPTransacaoTituloFatNF", 7, "", "Transação - Títulos Faturamento NF", 3, false, false, false},
        {"TnFprDPTransacaoTituloLocacao", 51, "", "Transação - Títulos Locação", 3, false, false, false},
        {"TnFprDPTransacaoTituloVenda", 51, "", "Transação - Títulos Locação", 3, false, false, false},
        {"TnFprDPTransacaoTituloIncorporacao", 51, "", "Transação - Titulos Incorporação", 3, false, false, false},
        {"TnFprDPExcluirTransacao", 51, "02 Movimentos\\Área de Trabalho\\Transação", "Exclusão", -1, false, true,
         false},
        {"TnFprDCFPRACERTODOC", 7, "01 Cadastros\\Consultas", "Documentos Diversos", -1, false, false, false},
        {"TnFprDMFPRACERTODOC", 51, "01 Cadastros\\", "Documentos Diversos", -1, false, false, false},
    };
    // Not all rows belong to Tandril: the Locacao, Venda and Incorporacao title classes are
    // registered by Lusend, so both libraries must be loaded for this test.
    for (const Caso &c : casos) {
        // Names the failing row, for example "TnFprDMFPRCONTA 53"; without it a failure in the
        // loop would not tell which class and host it came from.
        SCOPED_TRACE(std::string(c.classe) + " " + std::to_string(c.host));
        const QList<Acao> acoes = Acoes(c.classe, c.host);
        // Fatal because the checks after it index element 0. It also ends the test, so the rows
        // after the failing one are not checked in that run.
        ASSERT_EQ(acoes.size(), 1);
        EXPECT_EQ(acoes[0].categoria, QString::fromUtf8(c.categoria));
        EXPECT_EQ(acoes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(acoes[0].index, c.index);
        EXPECT_EQ(acoes[0].criarMenu, c.criarMenu);
        EXPECT_EQ(acoes[0].controlaDireito, c.controlaDireito);
        EXPECT_EQ(acoes[0].separador, c.separador);
    }
    // Hosts outside every branch get nothing: module 7 has no default-plan browse, 11 no chart entity.
    EXPECT_TRUE(Acoes("TnFprDCFprContaPlanoPadrao", 7).isEmpty());
    // Host 11 does get the browse TnFprDCFPRCONTA, as the table shows, so this pins the entity
    // alone being withheld.
    EXPECT_TRUE(Acoes("TnFprDMFPRCONTA", 11).isEmpty());
    // The plan's configuration is offered on hosts 51 and 7 only among those tried here, although
    // host 53 receives the plan itself.
    EXPECT_TRUE(Acoes("TnFprDMFPRCFGCONTA", 53).isEmpty());
    // The table has this class with one action on host 7, so an empty result here comes from the
    // host and not from a class without a generator.
    EXPECT_TRUE(Acoes("TnFprDPTransacaoTituloFatCR", 51).isEmpty()); // the billing lists serve the finance program
}

TEST(ModuloLusend, RegistersTheTransactionEntitiesAndHost51sSelectionAndRights)
{
    // As with Tandril, the comparison is exact in both directions and must be edited whenever the
    // library gains or loses a class.
    EXPECT_EQ(ClassesDoModulo("Lusend"), Lista({"TnFprDMFprExtrato",
                                                "TnFprDMFPRContaReceberBaixa",
                                                "TnFprDMChequeDetalhe",
                                                "TnFprDMFPRCONTASALDO",
                                                "TnFprDMFprAcerto",
                                                "TnFprDMFPRACERTOCH",
                                                "TnFprDMFPRACERTOCP",
                                                "TnFprDMFPRACERTOCR",
                                                "TnFprDMFPRACERTOCX",
                                                "TnFprDMFPRCAIXA",
                                                "TnFprDMFPRCAIXACUSTO",
                                                "TnFprDMFprAcertoCxTT",
                                                "TnFprDMFprAcertoRemessa",
                                                "TnFprDMFPRACERTOTT",
                                                "TnFprDMFprContaReceberCab",
                                                "TnFprDMFprContaReceber",
                                                "TnFprDCFprContaReceberCab",
                                                "TnFprDMFPRCONTARECEBERFIADOR",
                                                "TnFprDCFPRCONTARECEBERFIADOR",
                                                "TnFprDPNegociacao",
                                                "TnFprDPNegociacaoTitulo",
                                                "TnFprDPNegociacaoDetalhamento",
                                                "TnFprDPConsultaNegociacao",
                                                "TnFprDPConsultaExtratoCliente",
                                                "TnFprDPConsultaExtratoFornecedor",
                                                "TnFprDPAgendaFinanceira",
                                                "TnFprDPTransacaoTituloLocacao",
                                                "TnFprDPTransacaoTituloVenda",
                                                "TnFprDPTransacaoTituloIncorporacao",
                                                "TnVenDMFprAcertoCXVCR"}));
    // Ownership is recorded per host, and the unloading test relies on the same two slots being
    // emptied when Lusend goes.
    EXPECT_EQ(FnDMSelecaoClass().Owner(51), QStringLiteral("Lusend"));
    EXPECT_EQ(FOnGerarPrincActionMods().Owner(51), QStringLiteral("Lusend"));

    // Walks the registry and not a written list, so a class added to Lusend is held to the rules
    // below at once: one action on host 51, and none on host 7 unless it is one of the three
    // named.
    for (const QString &c : ClassesDoModulo("Lusend")) {
        SCOPED_TRACE(c.toStdString());
        // The finance program lists the financial receivables, the negotiation and its query too, in every edition.
        const bool noFinanceiro = c == QStringLiteral("TnFprDMFprContaReceberCab") ||
                                  c == QStringLiteral("TnFprDPNegociacao") ||
                                  c == QStringLiteral("TnFprDPConsultaNegociacao");
        const QList<Acao> doFinanceiro = Acoes(qPrintable(c), 7);
        // The expected size depends on the class: exactly one action for the three named above,
        // none for the others. It is fatal because element 0 is read next.
        ASSERT_EQ(doFinanceiro.size(), noFinanceiro ? 1 : 0);
        if (noFinanceiro) {
            EXPECT_TRUE(doFinanceiro[0].criarMenu);
        }
        const QList<Acao> acoes = Acoes(qPrintable(c), 51);
        // Every Lusend class must answer host 51 with exactly one action, even those without a
        // menu item. The unguarded [0] accesses on host 51 further down rest on this having
        // passed.
        ASSERT_EQ(acoes.size(), 1);
        // The receivable is the one item of host 51's menu, under the user's rights; the guarantors' browse is
        // under them too, without an item.
        const bool receber =
            c == QStringLiteral("TnFprDMFprContaReceberCab") || c == QStringLiteral("TnFprDPConsultaNegociacao") ||
            c.startsWith(QStringLiteral("TnFprDPConsultaExtrato")) || c == QStringLiteral("TnFprDPAgendaFinanceira");
        // The menu items are the receivable head, the negotiation query, the agenda and the two
        // statement queries, which the startsWith above matches together (Cliente and Fornecedor).
        // Any other class must make its action without an item.
        EXPECT_EQ(acoes[0].criarMenu, receber);
        // Rights control covers the menu items and two classes more. TnFprDPNegociacao shows the
        // difference: on host 51 it is under rights but has no item, while on host 7 it has one.
        EXPECT_EQ(acoes[0].controlaDireito, receber || c == QStringLiteral("TnFprDCFPRCONTARECEBERFIADOR") ||
                                                c == QStringLiteral("TnFprDPNegociacao"));
    }
    // Where the three classes appear in host 7's menu. The loop above already settled that they
    // have an item there; this pins its place and wording.
    struct NoFinanceiro {
        const char *classe, *categoria, *caption;
    };
    for (const NoFinanceiro &f :
         {NoFinanceiro{"TnFprDMFprContaReceberCab", "02 Movimentos\\03 Financeiro", "Contas a Receber do Financeiro"},
          NoFinanceiro{"TnFprDPNegociacao", "02 Movimentos\\03 Financeiro", "Negociação"},
          NoFinanceiro{"TnFprDPConsultaNegociacao", "01 Consultas", "Consulta Negociações"}}) {
        const QList<Acao> a = Acoes(f.classe, 7);
        // Fatal before the indexing; the class name is added to each message because this loop
        // sets no trace.
        ASSERT_EQ(a.size(), 1) << f.classe;
        EXPECT_EQ(a[0].categoria, QString::fromUtf8(f.categoria)) << f.classe;
        EXPECT_EQ(a[0].caption, QString::fromUtf8(f.caption)) << f.classe;
    }
    // The same class carries another caption and category here than on host 7: "Contas a Receber"
    // directly under "02 Movimentos", without the words that mark it as the financial one.
    const QList<Acao> receber = Acoes("TnFprDMFprContaReceberCab", 51);
    EXPECT_EQ(receber[0].categoria, QStringLiteral("02 Movimentos"));
    EXPECT_EQ(receber[0].caption, QStringLiteral("Contas a Receber"));
    EXPECT_EQ(receber[0].index, 35);
    const QList<Acao> agenda = Acoes("TnFprDPAgendaFinanceira", 51);
    // With the other movements: a "20 Movimentos" would make a second "Movimentos" menu holding the agenda alone.
    EXPECT_EQ(agenda[0].categoria, QStringLiteral("02 Movimentos"));
    EXPECT_EQ(agenda[0].caption, QStringLiteral("Agenda Financeira"));
    EXPECT_EQ(agenda[0].index, 55);
    // The name of the selection value the class asks for, compared with case: the agenda answers
    // "CodigoEscrit", while the transaction entity below answers "CODIGOESCRIT". Neither spelling
    // can replace the other here.
    EXPECT_EQ(nFindClass(QStringLiteral("TnFprDPAgendaFinanceira"))->pegarVerificaSelecao(),
              QStringLiteral("CodigoEscrit"));
    const QList<Acao> extrato = Acoes("TnFprDMFprExtrato", 51);
    EXPECT_EQ(extrato[0].categoria, QStringLiteral("01 Cadastros\\040 Tabelas"));
    EXPECT_EQ(extrato[0].index, 100);
    // The closing backslash is part of the expected category; the comparison does not normalise it
    // away.
    EXPECT_EQ(Acoes("TnFprDMFprAcertoRemessa", 51)[0].categoria, QStringLiteral("01 Cadastros\\"));
    EXPECT_EQ(nFindClass(QStringLiteral("TnFprDMFprAcerto"))->pegarVerificaSelecao(), QStringLiteral("CODIGOESCRIT"));

    // The rights catalogue: the agenda's first, without a number, then the twelve transaction rights.
    TnActionList direitos;
    // The rights do not come from a class but from the generator installed for host 51, so it is
    // fetched from its slot and called directly with the same host number.
    FOnGerarPrincActionMods().Get(51)(direitos, 51);
    // 1 for the agenda + 12 transaction rights = 13. Fatal, since the checks below read up to
    // position 12.
    ASSERT_EQ(direitos.Count(), 13);
    EXPECT_EQ(direitos.At(0)->Index(), -1);
    EXPECT_FALSE(direitos.At(0)->CriarMenu());
    EXPECT_TRUE(direitos.At(0)->ControlaDireito());
    // Positions 1, 8 and 12 are sampled with their names. A right inserted, removed or moved ahead
    // of one of them shifts it and is caught, even if the total stays at 13.
    EXPECT_EQ(direitos.At(1)->Name(), QStringLiteral("dirRecebimentoLeitura"));
    EXPECT_EQ(direitos.At(1)->Index(), 5);
    EXPECT_EQ(direitos.At(1)->Category(), QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Recebimento"));
    EXPECT_EQ(direitos.At(8)->Name(), QStringLiteral("dirPagamentoExclusao"));
    EXPECT_EQ(direitos.At(8)->Index(), 23);
    EXPECT_EQ(direitos.At(12)->Name(), QStringLiteral("dirMovimentacaoExclusao"));
    EXPECT_EQ(direitos.At(12)->Caption(), QStringLiteral("Exclusão"));
    // Starts at 1 because the agenda's entry at 0 is not part of the claim; the twelve after it
    // must all carry the rights tag.
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(direitos.At(i)->Tag(), TnAction::TagDireito);
}

// Unloading clears what the library installed: its classes, and the selection class and rights of host 51.
TEST(ModuloLusend, UnloadingClearsItsClassesAndHost51sTables)
{
    // Fatal: if the library did not unload, nothing below would mean anything, and as it is then
    // still loaded there is nothing to restore.
    ASSERT_TRUE(TnModuleLoader::DescarregarModulo(QStringLiteral("Lusend")));
    // These checks are EXPECT on purpose of order: a failure among them does not leave the test,
    // so the reload below is still reached and the other tests keep their library.
    EXPECT_TRUE(ClassesDoModulo("Lusend").isEmpty());
    EXPECT_EQ(nFindClass(QStringLiteral("TnFprDMFprAcerto")), nullptr);
    // Has is asked and not Owner, so the slot itself must be gone and not merely pass to another
    // library.
    EXPECT_FALSE(FnDMSelecaoClass().Has(51));
    EXPECT_FALSE(FOnGerarPrincActionMods().Has(51));
    // Puts back what the environment loaded, because it does so only once before the tests, and a
    // test running later would otherwise miss Lusend. Only this library is named; Tandril was
    // never unloaded.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), {QStringLiteral("Lusend")}));
    // The reload must fill the slot again, which shows that installing works a second time in the
    // same process and not only at the first load.
    EXPECT_EQ(FnDMSelecaoClass().Owner(51), QStringLiteral("Lusend"));
    EXPECT_NE(nFindClass(QStringLiteral("TnFprDMFprAcerto")), nullptr);
}
