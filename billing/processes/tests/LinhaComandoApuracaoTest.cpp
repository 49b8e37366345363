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
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

using namespace KalvoGerarNotaTeste;

namespace
{
// What a process class is asked to make.
enum Tipo {
    Apurado,           // it tallies its items: each has a run below
    Lote,              // an RPS layout: run by itself with a lot request over an empty range
    Consulta,          // it reads and shows (queries, printed documents, the readjustments' list of services due):
                       // nothing to tally
    ConsultaLote,      // a lot consultation: it tallies the NFS-e it stores; run on a lot the office never sent
    Janela,            // its work is done by the buttons and grids of its window, item by item
    Ajuste,            // a configuration or a one-off adjustment of the installation
    ApuradoPelaJanela, // it tallies its items; its parameters are handed over by the window that opens it
    BaseDeLeiaute,     // a base of the RPS layouts, run only through the lot request that hands it its provider
};

struct Classe {
    const char *nome;
    Tipo tipo;
};

const Classe kClasses[] = {
    {"TKalvoConsultarLoteRPSAracajuSE", ConsultaLote},
    {"TKalvoConsultarLoteRPSPE0111", ConsultaLote},
    {"TKalvoConsultarLoteRPSPR0119", ConsultaLote},
    {"TKalvoConsultarLoteRPSPronim", ConsultaLote},
    {"TKalvoConsultarLoteRPSPronimVersao2", ConsultaLote},
    {"TKalvoConsultarLoteRPSSC0126", ConsultaLote},
    {"TKalvoDPConsultarLoteRPS", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSAbrasf", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSBase", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSBetha2", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSCoplan", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSDigifred", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSFissLex", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSGO0095", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSGovDigitalWS", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSMG0066", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSMG0420", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSMGM", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSPB0096", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSPR0209", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSPR0350", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSRO0017", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSRSSimplISS", ConsultaLote},
    {"TKalvoDPConsultarLoteRPSSP0032", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsAbrasfGenerico", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsDBSeller", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsIssWeb", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsObj", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsRN0089", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsRS0096", ConsultaLote},
    {"TKalvoDPConsultarLoteRpsSP0563", ConsultaLote},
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
    {"TKalvoDPDuplicarServicoVariavel", Apurado},
    {"TKalvoDPExcluirBoletos", Apurado},
    {"TKalvoDPGerarJurosNotasAberto", Apurado},
    {"TKalvoDPRecebimentoColet", Apurado},
    {"TKalvoDPServicoDiferenciado", Janela},
    {"TnDPDadosBancariosCaixaConta", Janela},
    {"TnDPDadosBancariosPessoaContaBanc", Janela},
    {"TnFprDMFPRLCTOCTB", Janela},
    {"TnFprDPAjustarHistoricos", Janela},
    {"TnFprDPAreaTrabalho", Janela},
    {"TnFprDPCompensacaoCheque", Janela},
    {"TnFprDPCompensacaoChequeDetalhamento", Janela},
    {"TnFprDPConciliacaoBancariaAgrupamento", Janela},
    {"TnFprDPConciliacaoBancariaDetalhe", Janela},
    {"TnFprDPConciliacaoBancariaParcial", Janela},
    {"TnFprDPConciliarLctoCtbAnterior", Janela},
    {"TnFprDPConfigurarTabelasContabeis", Janela},
    {"TnFprDPExcluirTransacao", Janela},
    {"TnFprDPImplantarSaldo", Janela},
    {"TnFprDPNegociacaoDetalhamento", Janela},
    {"TnFprDPNegociacaoTitulo", Janela},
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
    {"TKalvoDPCancelaReajServDif", Apurado},
    {"TKalvoDPCancelaReajusteServFixo", Apurado},
    {"TKalvoDPDividirContaReceber", Apurado},
    {"TKalvoDPExportFinFiscal", Apurado},
    {"TKalvoDPExportNF", Apurado},
    {"TKalvoDPGerarCodigoTributMunicRps", Apurado},
    {"TKalvoDPGerarContabilizacao", Apurado},
    {"TKalvoDPGerarDadosReajuste", Consulta},
    {"TKalvoDPGerarFixoVariavel", Apurado},
    {"TKalvoDPGerarImpostoNFImportadas", Apurado},
    {"TKalvoDPGerarServVariavel", Apurado},
    {"TKalvoDPImportarEstab", Apurado},
    {"TKalvoDPImportarFornecedorCliente", Apurado},
    {"TKalvoDPImportarPlanoEspec", Apurado},
    {"TKalvoDPReajusteServDiferenciado", Apurado},
    {"TKalvoDPReajusteServicoFixo", Apurado},
    {"TKalvoDpIntegrarDuplicatas", Apurado},
    {"TnFprDPCancelarZeramentoSaldo", Apurado},
    {"TnFprDPCancelarZeramentoSaldoGer", Apurado},
    {"TnFprDPGerarContabilizacao", Apurado},
    {"TnFprDPGerarIntegracaoContabil", Apurado},
    {"TnFprDPConciliacaoBancaria", Apurado},
    {"TnFprDPNegociacao", Apurado},
    {"TnFprDPTransacao", Apurado},
    {"TnFprDPReplicarContaPagar", ApuradoPelaJanela},
    {"TnFprDPZeramentoSaldo", Apurado},
    {"TnFprDPZeramentoSaldoGer", Apurado},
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
    {"TKalvoDPGerarFatPresumido", Apurado},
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
    // A trigger that refuses one row (the statement holds its own ";").
    void Gatilho(const char *sql)
    {
        QSqlQuery q(Con().Database());
        ASSERT_TRUE(q.exec(S(sql))) << q.lastError().text().toStdString();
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

// Each lot consultation, by itself and through the consultation menu, on a lot the office never sent: nothing
// stored ends with 1, and the menu's last line names why.
TEST_F(DbLinhaComandoApuracao, EachLotConsultationThatStoresNothingEndsWithOne)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const QStringList consulta{S("pCodigoEscrit=1"), S("pNumeroLoteRPS=99"), S("pPastaDestino=") + FPasta.path()};
    for (const Classe &c : kClasses) {
        if (c.tipo != ConsultaLote)
            continue;
        const TnSaidaLinhaComando r = rodar(S(c.nome), consulta);
        EXPECT_EQ(r.rc, 1) << c.nome << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_TRUE(ultimaLinha(r).startsWith(S("0\t0\tNada foi gravado"))) << c.nome << "\n" << r.out.toStdString();
    }
    EXPECT_EQ(ultimaLinha(rodar(S("TKalvoDPConsultarLoteRPSBase"), consulta)),
              S("0\t0\tNada foi gravado: Não existe protocolo de recebimento para o número de lote RPS informado."));
}

// The other processes that tally their items, each on inputs where it has nothing to write.
TEST_F(DbLinhaComandoApuracao, EachTallyingProcessThatWritesNothingEndsWithOne)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    Cliente(100, "Cem"); // a client with nothing to bill
    // The zeroing's configuration (group 3 against a counterpart account), with no balance to zero.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, BALANCOFINANCEIRO, "
         "MODALIDADECONTA) values (21, 2, '2.1', 'Contrapartida', 1, '0', 0)");
    Exec("insert into FPRCFGZERAMENTO (CODIGOZERAMENTO, CODIGOCONTACONPART, CODIGOHISTCONPART, COMPLHISTCONPART, "
         "CODIGOHISTCONREST, COMPLHISTCONREST, GERALCTOAUTO, CODIGOCONTALUCRO, CODIGOHISTCONLUCRO, CODIGOCONTAPREJU, "
         "CODIGOHISTCONPREJU, ZERAGRUPO3) values (1, 21, 1, 'Contrapartida', 1, 'Conta', '0', 21, 1, 21, 1, '1')");
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)"); // the transaction's office configuration
    // A bank account of the chart, for the reconciliation.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, BALANCOFINANCEIRO, "
         "MODALIDADECONTA, CODIGOPESSOACONTA, CODIGOCONTABANC) values (22, 2, '1.9', 'Banco', 1, '0', 4, 90, 90)");
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (90, 'Titular', 0)");
    Exec("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (90, 341, 1234)");
    Exec("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, "
         "DGCONTABANC) values (90, 90, 90, '56789', '0')");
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
        // No fixed service is due: nothing to readjust, nor to give back.
        {"TKalvoDPReajusteServicoFixo",
         {"DataIniReajuste=01/03/2024", "DataFimReajuste=31/03/2024", "Percentual=10"},
         {"--answer", "Sim"}},
        {"TKalvoDPCancelaReajusteServFixo", {"DataIniReajuste=01/03/2024", "DataFimReajuste=31/03/2024"}, {}},
        // No differentiated service.
        {"TKalvoDPReajusteServDiferenciado", {"pReajustarServ=2", "pPercentual=10"}, {"--answer", "Sim"}},
        {"TKalvoDPCancelaReajServDif", {"pReajustarServ=2"}, {"--answer", "Sim"}},
        // No fixed service to carry into the variable ones, no variable service to carry to another office.
        {"TKalvoDPGerarFixoVariavel", {"pCodigoEscrit=1", "pDataEmissao=10/03/2024", "pDataAtual=10/03/2024"}, {}},
        {"TKalvoDPGerarServVariavel",
         {"pOperacao=1", "pCodigoEscritOrig=1", "pCodigoEscritDest=1", "pDataInicial=01/03/2024",
          "pDataFinal=31/03/2024", "pConsideraServVarFat=0", "pConsClienteBaixado=1"},
         {}},
        // A receivable that does not exist.
        {"TKalvoDPDividirContaReceber", {"pCodigoEscrit=1", "pNumeroDctoCR=X1", "pParcelas=10/05/2024=1,00"}, {}},
        // No invoice in the period.
        {"TKalvoDPGerarCodigoTributMunicRps",
         {"pCodigoEscrit=1", "pDataIni=01/01/2024", "pDataFim=31/01/2024", "pSerieNS=A", "pOperacao=1",
          "pCodigoTribMunic=0107"},
         {}},
        {"TKalvoDPGerarImpostoNFImportadas", {"pDataInicial=01/01/2024", "pDataFinal=31/01/2024"}, {}},
        {"TKalvoDPExportFinFiscal",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pMovimento=2", "pTipo=1",
          S("pArqDestinoNota=") + FPasta.path()},
         {}},
        // The destination database is not there.
        {"TKalvoDPExportNF",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pBanco=3",
          S("pArquivo=") + FPasta.path() + S("/nenhum.sqlite")},
         {}},
        // No person, establishment or chart to import.
        {"TKalvoDPImportarFornecedorCliente", {"pCodigoPessoa=5"}, {}},
        {"TKalvoDPImportarEstab", {"pCodigoCaixaConta=1", "pDiaVcto=10"}, {}},
        {"TKalvoDPImportarPlanoEspec", {"pCodigoEmpresa=1"}, {}},
        // A client without variable services: nothing selected to bill.
        {"TKalvoDPGerarFatPresumido",
         {"pCodigoEscrit=1", "pCodigoCliente=100", "pDataBase=15/03/2024", "pDataEmissao=31/03/2024", "pSerie=A",
          "pNumeroInicialNota=1", "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=10/04/2024"},
         {}},
        // No payable of the period to integrate.
        {"TKalvoDpIntegrarDuplicatas",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pTipoMovimento=1"},
         {}},
        // No boleto of the document to remove.
        {"TKalvoDPExcluirBoletos", {"pCodigoEscrit=1", "pNumeroDcto=D1", "pExcluirListados=1"}, {}},
        // No variable service to duplicate.
        {"TKalvoDPDuplicarServicoVariavel",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pCodigoEscritDestino=1",
          "pDataServicoDestino=11/03/2024", "pDuplicarTodos=1"},
         {}},
        // No open receivable to charge interest on.
        {"TKalvoDPGerarJurosNotasAberto",
         {"pCodigoEscrit=1", "pCodigoServicoEscrit=11", "pDataGeracao=31/03/2024", "pTipoCalculo=3", "pValorJuros=2",
          "pDataBaseCalculo=31/03/2024", "pGerarServicos=1"},
         {}},
        // No open receivable to receive.
        {"TKalvoDPRecebimentoColet",
         {"pDataInicialVcto=01/03/2024", "pDataFinalVcto=31/03/2024", "pCodigoEscrit=1", "pCodigoContaCaixa=1",
          "pCodigoCaixaPlano=7", "pGravar=1"},
         {}},
        // No document of the period to account: no export file, no entry.
        {"TKalvoDPGerarContabilizacao",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pDestino=1", "pGerar=0",
          "pGerarInscFederal=0", S("pCaminhoArquivo=") + FPasta.path() + S("/ctb.txt")},
         {}},
        {"TnFprDPGerarContabilizacao",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pTipoCtb=2", "pGerar=3"},
         {}},
        {"TnFprDPGerarIntegracaoContabil",
         {"pCodigoEscrit=1", "pDataInicial=01/01/2024", "pDataFinal=31/01/2024", "pGerar=3", "pDeletar=0"},
         {}},
        // A transaction whose only line names an account that does not exist.
        {"TnFprDPTransacao",
         {"pCodigoEscrit=1", "pTipoOper=1", "pDataOper=05/03/2024", "pContasDestino=999=10,00"},
         {}},
        // A client without open titles: nothing to negotiate.
        {"TnFprDPNegociacao",
         {"pCodigoEscrit=1", "pDataOper=02/03/2024", "pCodigoPessoaFin=100", "pDataVencto=20/03/2024", "pParcela=2",
          "pGravar=1"},
         {}},
        // A statement file that is not there: no link to record.
        {"TnFprDPConciliacaoBancaria",
         {"pCodigoEscrit=1", "pCodigoPessoaFin=90", "pContaBco=90", "pTipoArquivo=2",
          S("pCaminhoArq=") + FPasta.path() + S("/nenhum.ofx"), "pDataInicial=01/03/2024", "pDataFinal=31/03/2024"},
         {}},
        // No zeroing to cancel; no balance to zero.
        {"TnFprDPCancelarZeramentoSaldo", {"pCodigoEscrit=1", "pDataBase=31/12/2024"}, {"--answer", "Sim"}},
        {"TnFprDPCancelarZeramentoSaldoGer", {"pCodigoEscrit=1", "pDataBase=31/12/2024"}, {"--answer", "Sim"}},
        {"TnFprDPZeramentoSaldoGer", {"pCodigoEscrit=1", "pDataBase=31/12/2024"}, {"--answer", "Sim"}},
        {"TnFprDPZeramentoSaldo", {"pCodigoEscrit=1", "pDataBase=31/12/2024"}, {"--answer", "Sim"}},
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
        if (c.tipo == Apurado && S(c.nome) != S("TKalvoDPGerarArqRPSBase")) {
            EXPECT_TRUE(rodadas.contains(S(c.nome).toLower())) << c.nome << " tallies but has no run here";
        }
}
// Processes that make several items, each on inputs where one item is refused and the others are written: the run
// ends with 3, the refused item on an error line, the tally last.
TEST_F(DbLinhaComandoApuracao, EachProcessThatRefusesSomeItemsEndsWithThree)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    Cliente(100, "Cem");
    Cliente(101, "Cento e Um");
    struct Caso {
        const char *classe;
        std::function<void()> preparar;
        QStringList params;
        QStringList outros;
        const char *recusa; // the refused item's error line
    };
    const Caso casos[] = {
        // A price the database refuses to change: the other client's is readjusted.
        {"TKalvoDPReajusteServDiferenciado",
         [this] {
             Exec("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN) "
                  "values (100, 10, 50), (101, 10, 60)");
             Gatilho("create trigger RECUSA before update on SERVICODIFERENCIADO when new.CODIGOCLIENTE = 101 "
                     "begin select raise(abort, 'recusado'); end");
         },
         {"pReajustarServ=2", "pPercentual=10"},
         {"--answer", "Sim"},
         "0\t0\tCliente: 101, Serv.: 0010 - Honorários: não alterado."},
        // A person the database refuses: the other is imported.
        {"TKalvoDPImportarFornecedorCliente",
         [this] {
             Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (5, 'Fornecedor'), (6, 'Recusado')");
             Gatilho("create trigger RECUSA before insert on PESSOAFINANCEIRO when new.CODIGOPESSOA = 6 "
                     "begin select raise(abort, 'recusado'); end");
         },
         {"pCodigoPessoa=5-6"},
         {},
         "0\t1\t"},
        // An invoice of an office without its tax configuration: the other office's invoice gets its taxes.
        {"TKalvoDPGerarImpostoNFImportadas",
         [this] {
             Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
             for (int escrit : {1, 2})
                 Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, "
                      "DATABASENS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, 'A', 1, 100, ?, ?, 1, ?, 1)",
                      {escrit, D(10, 1), D(10, 1), QDateTime(D(10, 1), QTime(8, 0))});
         },
         {"pDataInicial=01/01/2024", "pDataFinal=31/01/2024"},
         {},
         "0\t0\tNota 1 série A: o escritório 2 não tem configuração de impostos."},
    };
    for (const Caso &c : casos) {
        c.preparar();
        const TnSaidaLinhaComando r = rodar(S(c.classe), c.params, c.outros);
        EXPECT_EQ(r.rc, 3) << c.classe << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_TRUE(r.out.contains(S(c.recusa))) << c.classe << "\n" << r.out.toStdString();
        EXPECT_EQ(ultimaLinha(r), S("1\t0\tConcluído: 1 gravado, 1 recusado.")) << c.classe << "\n"
                                                                                << r.out.toStdString();
        Gatilho("drop trigger if exists RECUSA");
    }
}
} // namespace
