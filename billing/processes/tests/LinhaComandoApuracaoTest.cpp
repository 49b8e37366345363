// Every registered process, run from the command line on inputs where it can write nothing: a run that tallies
// its items ends with 1 and says "Nada foi gravado." whatever kinds of line it wrote. The table names every process
// class the program registers, with what it is, so a new class cannot pass unseen.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/modules/PowerParam.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

using namespace KalvoGerarNotaTeste;

namespace
{
// What a process class is asked to make.
enum Tipo {
    Apurado,          // it tallies its items: each has a run below
    Lote,             // an RPS layout: run by itself with a lot request over an empty range
    Consulta,         // it reads and shows (lot consultations, queries, printed documents): nothing to tally
    Janela,           // its work is done by the buttons and grids of its window, item by item
    Ajuste,           // a configuration or a one-off adjustment of the installation
    ItensPelasLinhas, // makes items but does not tally them yet: its code still comes from its error lines
    BaseDeLeiaute,    // a base of the RPS layouts, run only through the lot request that hands it its provider
};

struct Classe {
    const char *nome;
    Tipo tipo;
};

const Classe kClasses[] = {
    {"TKalvoConsultarLoteRPSAracajuSE", Consulta},
    {"TKalvoConsultarLoteRPSPE0111", Consulta},
    {"TKalvoConsultarLoteRPSPR0119", Consulta},
    {"TKalvoConsultarLoteRPSPronim", Consulta},
    {"TKalvoConsultarLoteRPSPronimVersao2", Consulta},
    {"TKalvoConsultarLoteRPSSC0126", Consulta},
    {"TKalvoDPConsultarLoteRPS", Consulta},
    {"TKalvoDPConsultarLoteRPSAbrasf", Consulta},
    {"TKalvoDPConsultarLoteRPSBase", Consulta},
    {"TKalvoDPConsultarLoteRPSBetha2", Consulta},
    {"TKalvoDPConsultarLoteRPSCoplan", Consulta},
    {"TKalvoDPConsultarLoteRPSDigifred", Consulta},
    {"TKalvoDPConsultarLoteRPSFissLex", Consulta},
    {"TKalvoDPConsultarLoteRPSGO0095", Consulta},
    {"TKalvoDPConsultarLoteRPSGovDigitalWS", Consulta},
    {"TKalvoDPConsultarLoteRPSMG0066", Consulta},
    {"TKalvoDPConsultarLoteRPSMG0420", Consulta},
    {"TKalvoDPConsultarLoteRPSMGM", Consulta},
    {"TKalvoDPConsultarLoteRPSPB0096", Consulta},
    {"TKalvoDPConsultarLoteRPSPR0209", Consulta},
    {"TKalvoDPConsultarLoteRPSPR0350", Consulta},
    {"TKalvoDPConsultarLoteRPSRO0017", Consulta},
    {"TKalvoDPConsultarLoteRPSRSSimplISS", Consulta},
    {"TKalvoDPConsultarLoteRPSSP0032", Consulta},
    {"TKalvoDPConsultarLoteRpsAbrasfGenerico", Consulta},
    {"TKalvoDPConsultarLoteRpsDBSeller", Consulta},
    {"TKalvoDPConsultarLoteRpsIssWeb", Consulta},
    {"TKalvoDPConsultarLoteRpsObj", Consulta},
    {"TKalvoDPConsultarLoteRpsRN0089", Consulta},
    {"TKalvoDPConsultarLoteRpsRS0096", Consulta},
    {"TKalvoDPConsultarLoteRpsSP0563", Consulta},
    {"TKalvoDPAuditoriaDados", Consulta},
    {"TKalvoDPBuscarDadosFat", Consulta},
    {"TKalvoDPConfiguradorConsultaPersonalizada", Consulta},
    {"TKalvoDPDadosImpNotaFiscal", Consulta},
    {"TKalvoDPEmitirDarfCodigoBarras", Consulta},
    {"TKalvoDPExibirParcelaNotaFiscal", Consulta},
    {"TKalvoDPGerarBoleto", Consulta},
    {"TKalvoDPGerarBoletoGrafico", Consulta},
    {"TKalvoDPGerarReciboDuplicata", Consulta},
    {"TKalvoDPImprimirNotaFiscal", Consulta},
    {"TKalvoDPListarCertificados", Consulta},
    {"TKalvoDPPreviaCliente", Consulta},
    {"TKalvoDPTesteVHSys", Consulta},
    {"TnFprDPAgendaFinanceira", Consulta},
    {"TnFprDPBuscarDadosCadastraisExtrato", Consulta},
    {"TnFprDPConferenciaTransacoes", Consulta},
    {"TnFprDPConsultaConta", Consulta},
    {"TnFprDPConsultaContaPagar", Consulta},
    {"TnFprDPConsultaExtratoCliente", Consulta},
    {"TnFprDPConsultaExtratoFornecedor", Consulta},
    {"TnFprDPConsultaFluxoCaixa", Consulta},
    {"TnFprDPConsultaNegociacao", Consulta},
    {"TnFprDPDetalhamentoTitulo", Consulta},
    {"TnFprDPGerarSaldoContaIndividual", Consulta},
    {"TnFprDPListaPlanoConta", Consulta},
    {"TnFprDPPesquisaTransacaoTitulo", Consulta},
    {"TKalvoDPCaixaItemPgtoAntecip", Janela},
    {"TKalvoDPCertificadosDigitais", Janela},
    {"TKalvoDPClienteServicoDesconsiderar", Janela},
    {"TKalvoDPClienteServicoEscrit", Janela},
    {"TKalvoDPConfigurarExcecaoINSS", Janela},
    {"TKalvoDPConfigurarExcecaoIRRF", Janela},
    {"TKalvoDPConfigurarExcecaoISS", Janela},
    {"TKalvoDPDuplicarServicoVariavel", Janela},
    {"TKalvoDPExcluirBoletos", Janela},
    {"TKalvoDPGerarJurosNotasAberto", Janela},
    {"TKalvoDPRecebimentoColet", Janela},
    {"TKalvoDPServicoDiferenciado", Janela},
    {"TnDPDadosBancariosCaixaConta", Janela},
    {"TnDPDadosBancariosPessoaContaBanc", Janela},
    {"TnFprDMFPRLCTOCTB", Janela},
    {"TnFprDPAjustarHistoricos", Janela},
    {"TnFprDPAreaTrabalho", Janela},
    {"TnFprDPCompensacaoCheque", Janela},
    {"TnFprDPCompensacaoChequeDetalhamento", Janela},
    {"TnFprDPConciliacaoBancaria", Janela},
    {"TnFprDPConciliacaoBancariaAgrupamento", Janela},
    {"TnFprDPConciliacaoBancariaDetalhe", Janela},
    {"TnFprDPConciliacaoBancariaParcial", Janela},
    {"TnFprDPConciliarLctoCtbAnterior", Janela},
    {"TnFprDPConfigurarTabelasContabeis", Janela},
    {"TnFprDPExcluirTransacao", Janela},
    {"TnFprDPImplantarSaldo", Janela},
    {"TnFprDPNegociacao", Janela},
    {"TnFprDPNegociacaoDetalhamento", Janela},
    {"TnFprDPNegociacaoTitulo", Janela},
    {"TnFprDPTransacao", Janela},
    {"TnFprDPTransacaoCheque", Janela},
    {"TnFprDPTransacaoDetalhamento", Janela},
    {"TnFprDPTransacaoRateioCentroCusto", Janela},
    {"TnFprDPTransacaoTitulo", Janela},
    {"TnFprDPTransacaoTituloFatCR", Janela},
    {"TnFprDPTransacaoTituloFatNF", Janela},
    {"TnFprDPTransacaoTituloIncorporacao", Janela},
    {"TnFprDPTransacaoTituloLocacao", Janela},
    {"TnFprDPTransacaoTituloVenda", Janela},
    {"TKalvoDPAjustarDadosContaPagarConv", Ajuste},
    {"TKalvoDPAjustarDadosContaReceber", Ajuste},
    {"TKalvoDPAlterarClassifCaixaPlano", Ajuste},
    {"TKalvoDPAssociarContaCaixaPlanoContas", Ajuste},
    {"TKalvoDPAtualizarIndiceIBPTLeiTransp", Ajuste},
    {"TKalvoDPConverterFinanceiro", Ajuste},
    {"TKalvoDPDefLctoUsu", Ajuste},
    {"TKalvoDPEscritorioCliente", Ajuste},
    {"TKalvoDPPeriodoMovimento", Ajuste},
    {"TKalvoDPTrocarCliente", Ajuste},
    {"TnFprDPEdicaoFinanceiro", Ajuste},
    {"TKalvoDPCancelaReajServDif", ItensPelasLinhas},
    {"TKalvoDPCancelaReajusteServFixo", ItensPelasLinhas},
    {"TKalvoDPDividirContaReceber", ItensPelasLinhas},
    {"TKalvoDPExportFinFiscal", ItensPelasLinhas},
    {"TKalvoDPExportNF", ItensPelasLinhas},
    {"TKalvoDPGerarCodigoTributMunicRps", ItensPelasLinhas},
    {"TKalvoDPGerarContabilizacao", ItensPelasLinhas},
    {"TKalvoDPGerarDadosReajuste", ItensPelasLinhas},
    {"TKalvoDPGerarFixoVariavel", ItensPelasLinhas},
    {"TKalvoDPGerarImpostoNFImportadas", ItensPelasLinhas},
    {"TKalvoDPGerarServVariavel", ItensPelasLinhas},
    {"TKalvoDPImportarEstab", ItensPelasLinhas},
    {"TKalvoDPImportarFornecedorCliente", ItensPelasLinhas},
    {"TKalvoDPImportarPlanoEspec", ItensPelasLinhas},
    {"TKalvoDPReajusteServDiferenciado", ItensPelasLinhas},
    {"TKalvoDPReajusteServicoFixo", ItensPelasLinhas},
    {"TKalvoDpIntegrarDuplicatas", ItensPelasLinhas},
    {"TnFprDPCancelarZeramentoSaldo", ItensPelasLinhas},
    {"TnFprDPCancelarZeramentoSaldoGer", ItensPelasLinhas},
    {"TnFprDPGerarContabilizacao", ItensPelasLinhas},
    {"TnFprDPGerarIntegracaoContabil", ItensPelasLinhas},
    {"TnFprDPReplicarContaPagar", ItensPelasLinhas},
    {"TnFprDPZeramentoSaldo", ItensPelasLinhas},
    {"TnFprDPZeramentoSaldoGer", ItensPelasLinhas},
    {"TKalvoDPGerarArqAracajuSE", Lote},
    {"TKalvoDPGerarArqRPSAbrasf", Lote},
    {"TKalvoDPGerarArqRPSAbrasfWS", Lote},
    {"TKalvoDPGerarArqRPSAbrasfWSGenerico", Lote},
    {"TKalvoDPGerarArqRPSBauhaus", Lote},
    {"TKalvoDPGerarArqRPSBetha", Lote},
    {"TKalvoDPGerarArqRPSBethaVersao2", Lote},
    {"TKalvoDPGerarArqRPSConam", Lote},
    {"TKalvoDPGerarArqRPSCoplan", Lote},
    {"TKalvoDPGerarArqRPSDSF", Lote},
    {"TKalvoDPGerarArqRPSDigifred", Lote},
    {"TKalvoDPGerarArqRPSDueto", Lote},
    {"TKalvoDPGerarArqRPSEquiplano", Lote},
    {"TKalvoDPGerarArqRPSFissLex", Lote},
    {"TKalvoDPGerarArqRPSGO0095", Lote},
    {"TKalvoDPGerarArqRPSGeisWeb", Lote},
    {"TKalvoDPGerarArqRPSGinfesGissOnline", Lote},
    {"TKalvoDPGerarArqRPSGovDigital", Lote},
    {"TKalvoDPGerarArqRPSGovDigitalWS", Lote},
    {"TKalvoDPGerarArqRPSIpm", Lote},
    {"TKalvoDPGerarArqRPSIssWeb", Lote},
    {"TKalvoDPGerarArqRPSMG0066", Lote},
    {"TKalvoDPGerarArqRPSMG0420", Lote},
    {"TKalvoDPGerarArqRPSMG0501", Lote},
    {"TKalvoDPGerarArqRPSMGM", Lote},
    {"TKalvoDPGerarArqRPSNotaControl", Lote},
    {"TKalvoDPGerarArqRPSPB0096", Lote},
    {"TKalvoDPGerarArqRPSPE0111", Lote},
    {"TKalvoDPGerarArqRPSPE0132", Lote},
    {"TKalvoDPGerarArqRPSPR0094", Lote},
    {"TKalvoDPGerarArqRPSPR0119", Lote},
    {"TKalvoDPGerarArqRPSPR0209", Lote},
    {"TKalvoDPGerarArqRPSPR0350", Lote},
    {"TKalvoDPGerarArqRPSPronim", Lote},
    {"TKalvoDPGerarArqRPSPronimVersao2", Lote},
    {"TKalvoDPGerarArqRPSRN0089", Lote},
    {"TKalvoDPGerarArqRPSRO0017", Lote},
    {"TKalvoDPGerarArqRPSRS0080", Lote},
    {"TKalvoDPGerarArqRPSRS0080Espec", Lote},
    {"TKalvoDPGerarArqRPSRS0096", Lote},
    {"TKalvoDPGerarArqRPSRS0148", Lote},
    {"TKalvoDPGerarArqRPSRS0326", Lote},
    {"TKalvoDPGerarArqRPSRS0399", Lote},
    {"TKalvoDPGerarArqRPSSC0037", Lote},
    {"TKalvoDPGerarArqRPSSC0088", Lote},
    {"TKalvoDPGerarArqRPSSC0126", Lote},
    {"TKalvoDPGerarArqRPSSC0137", Lote},
    {"TKalvoDPGerarArqRPSSP0032", Lote},
    {"TKalvoDPGerarArqRPSSP0529", Lote},
    {"TKalvoDPGerarArqRPSSP0563", Lote},
    {"TKalvoDPGerarArqRPSSimplISS", Lote},
    {"TKalvoDPGerarArqRPSSmarapd", Lote},
    {"TKalvoDPGerarArqRPSSoftplan", Lote},
    {"TKalvoDPGerarArqRPSTxt", Lote},
    {"TKalvoDPGerarArqRpsDBSeller", Lote},
    {"TKalvoDPGerarArqRpsObj", BaseDeLeiaute},
    {"TKalvoGerarArqRPS", BaseDeLeiaute},
    {"TKalvoDPCancelarExcluirNotaFiscal", Apurado},
    {"TKalvoDPGerarArqRPSBase", Apurado},
    {"TKalvoDPGerarFatPresumido", ItensPelasLinhas},
    {"TKalvoDPGerarNotaFiscal", Apurado},
    {"TKalvoDPGerarRemessa", Apurado},
    {"TKalvoDPGerarRetorno", Apurado},
};

class DbLinhaComandoApuracao : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FPasta.isValid());
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', 'URLEnvio=x')");
        Exec("update CFGESCRITORIO set CODIGOCFGNFSE = 1, NUMEROLOTE = 0 where CODIGOESCRIT = 1");
    }
    void TearDown() override
    {
        // The rest of the binary runs with the libraries it started with, whatever a run left.
        if (!Con().IsOpen())
            Con().Open(TestParams());
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento());
        DbGerarNotaBase::TearDown();
    }

    // Runs the class on a copy of the test's database, as a scheduled job would; the test's connection and
    // modules are back afterwards.
    TnSaidaLinhaComando rodar(const QString &classe, const QStringList &params, const QStringList &outros = {})
    {
        const QString banco = FPasta.path() + QStringLiteral("/cli%1.sqlite").arg(++FCopias);
        Exec("vacuum into ?", {banco});
        QStringList args{S("--user"), S("admin"), S("--run"), classe};
        for (const QString &p : params)
            args << S("--param") << p;
        const TnSaidaLinhaComando r = nRodarLinhaComando(banco, args + outros, "senha-de-teste");
        Con().Open(TestParams());
        EXPECT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
        QFile::remove(banco);
        return r;
    }
    static QString ultimaLinha(const TnSaidaLinhaComando &r)
    {
        const QStringList linhas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return linhas.isEmpty() ? QString() : linhas.last();
    }
    QStringList pedidoLote() const
    {
        return {S("pCodigoEscrit=1"), S("pSerieNF=A"), S("pNumNotaInicio=1"),
                S("pNumNotaFinal=1"), S("pLote=1"),    S("pPath=") + FPasta.path()};
    }

    QTemporaryDir FPasta;
    int FCopias = 0;
};

// The table is the program's list: every process class the modules register is in it, and nothing else.
TEST_F(DbLinhaComandoApuracao, TheTableNamesEveryRegisteredProcessClass)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the classes do not depend on the database";
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR)));
    const QStringList modulos = TnModuleLoader::ModulosPadrao();
    QHash<QString, Tipo> tabela;
    for (const Classe &c : kClasses) {
        EXPECT_FALSE(tabela.contains(S(c.nome).toLower())) << c.nome << " twice";
        tabela.insert(S(c.nome).toLower(), c.tipo);
    }
    QSet<QString> registradas;
    for (const TnClassInfo *info : nRegisteredClasses()) {
        if (!modulos.contains(info->module) || !info->factory)
            continue;
        std::unique_ptr<TnComponent> objeto(info->factory());
        if (!dynamic_cast<TnDMPowerParam *>(objeto.get()))
            continue;
        registradas.insert(info->name.toLower());
        EXPECT_TRUE(tabela.contains(info->name.toLower())) << info->name.toStdString() << " is not in the table";
    }
    for (const Classe &c : kClasses)
        EXPECT_TRUE(registradas.contains(S(c.nome).toLower())) << c.nome << " is not a registered process";
}

// "Gerar RPS NFSe" over a range without invoices, for systems of every family (text layouts, ABRASF web
// services, own formats, object-model providers): no lot, whatever the layout says about it, ends with 1.
TEST_F(DbLinhaComandoApuracao, TheLotRequestThatWritesNoLotEndsWithOne)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    for (const int sistema : {1, 2, 10, 13, 14, 20, 40, 46, 51, 56, 69, 74, 79, 82, 83, 98, 108, 152, 159}) {
        Exec("update CFGESCRITORIO set SISTEMANFSE = ? where CODIGOESCRIT = 1", {sistema});
        const TnSaidaLinhaComando r = rodar(S("TKalvoDPGerarArqRPSBase"), pedidoLote());
        EXPECT_EQ(r.rc, 1) << "system " << sistema << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_EQ(ultimaLinha(r), S("0\t0\tNada foi gravado.")) << "system " << sistema << "\n" << r.out.toStdString();
    }
}

// Each RPS layout run by itself (its own menu, a scheduled job) on the same empty range.
TEST_F(DbLinhaComandoApuracao, EachRpsLayoutThatWritesNoLotEndsWithOne)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    for (const Classe &c : kClasses) {
        if (c.tipo != Lote)
            continue;
        const TnSaidaLinhaComando r = rodar(S(c.nome), pedidoLote());
        EXPECT_EQ(r.rc, 1) << c.nome << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_EQ(ultimaLinha(r), S("0\t0\tNada foi gravado.")) << c.nome << "\n" << r.out.toStdString();
    }
}

// The other processes that tally their items, each on inputs where it has nothing to write.
TEST_F(DbLinhaComandoApuracao, EachTallyingProcessThatWritesNothingEndsWithOne)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const QString retorno = FPasta.path() + S("/vazio.ret");
    {
        QFile f(retorno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(400, ' ').replace(0, 9, "02RETORNO") + "\r\n" + QByteArray(400, ' ').replace(0, 1, "9") +
                "\r\n");
    }
    struct Caso {
        const char *classe;
        QStringList params;
        QStringList outros;
    };
    const Caso casos[] = {
        // No client has a fixed service: nothing to bill.
        {"TKalvoDPGerarNotaFiscal",
         {"pGerarValorServicoFixo=1", "pGerarValoresServicoVariavel=0", "pHonorarioBalanco=0", "pDataBase=15/03/2024",
          "pPeriodoBase=Março/2024", "pCodigoEscrit=1", "pDataEmissao=15/03/2024", "pSerie=A", "pNumeroInicialNota=1",
          "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=25/03/2024"},
         {}},
        // No invoice in the period: none is cancelled.
        {"TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pSerieNS=A", "pOperacao=1"},
         {"--answer", "Sim"}},
        // No open title of the account: every title skipped, no file.
        {"TKalvoDPGerarRemessa",
         {"pCodigoEscrit=1", "pContaCaixa=1", "pLayout=1", "pEmissaoBoleto=1", "pData=20/12/2026", "pCarteira=17",
          S("pCaminhoArquivo=") + FPasta.path() + S("/rem.txt")},
         {}},
        // A return file of header and trailer only.
        {"TKalvoDPGerarRetorno", {"pCodigoEscrit=1", "pLayout=1", S("pCaminhoArquivo=") + retorno}, {}},
    };
    QSet<QString> rodadas;
    for (const Caso &c : casos) {
        rodadas.insert(S(c.classe).toLower());
        QStringList params;
        for (const QString &p : c.params)
            params << p;
        const TnSaidaLinhaComando r = rodar(S(c.classe), params, c.outros);
        EXPECT_EQ(r.rc, 1) << c.classe << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_TRUE(ultimaLinha(r).startsWith(S("0\t0\tNada foi gravado"))) << c.classe << "\n" << r.out.toStdString();
    }
    for (const Classe &c : kClasses)
        if (c.tipo == Apurado && S(c.nome) != S("TKalvoDPGerarArqRPSBase"))
            EXPECT_TRUE(rodadas.contains(S(c.nome).toLower())) << c.nome << " tallies but has no run here";
}
} // namespace
