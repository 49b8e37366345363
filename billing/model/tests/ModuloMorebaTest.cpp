// The billing library as the program loads it: registration, host-7 actions, hooks, rights catalogue, unload and
// reload.
#include "billing/model/tests/ModulosFaturamento.h"
#include "framework/core/Action.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{

// Loads the billing library and its companions once for the whole test process, then checks what
// the load left in the global registries: the class list, the hook entries keyed by host number,
// the actions each class factory makes, and the rights list of the menu model. No fixture isolates
// the tests, so they share one set of loaded libraries. The last test unloads billing and loads it
// again, and has to leave it loaded, because other tests and the final teardown work on the same
// state. The module name below is the key for both the registry filter and the loader calls.
const QString kModulo = QStringLiteral("Moreba");

// Every test of this binary runs with the libraries loaded as in the program (before the
// first database is made, so their tables are in the schema).
class MorebaCarregado : public ::testing::Environment
{
  public:
    // Google Test calls this once before the first test. A fatal failure here keeps the tests from
    // running at all, so a library that does not load shows up as one set-up error instead of a
    // long run of missing classes. The ASSERT macros need a function returning void, which this
    // override is.
    void SetUp() override
    {
        // The directory comes from a macro set by the build, and it must expand to a string
        // literal because QStringLiteral accepts nothing else. The list names four libraries, and
        // its first entry, Moreba, has to stay equal to kModulo or the filter and the reload test
        // would look for the wrong module.
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), ModulosFaturamento()));
    }
    // Runs once after the last test, and expects the libraries to be loaded still or again. That
    // is why the unload test ends with billing back in place.
    void TearDown() override
    {
        // Keep this ahead of the unload. An object whose class lives in a library needs that
        // library's code for its destructor, so whatever the selection holds has to go while the
        // code is still mapped. The unload test follows the same order.
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
// The variable exists only so that the registration call runs during static initialisation, before
// main starts the tests; nothing reads it, hence maybe_unused. Google Test takes ownership of the
// environment object and deletes it, so it must not be deleted here or be made a static object.
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new MorebaCarregado);

// Walks the global class registry and keeps the names whose module is billing. The result follows
// registry order, is empty when the module has registered nothing, and holds a name twice if it
// was registered twice; the count checks depend on that. Do not keep the returned names across an
// unload: a QString built from a literal inside a library can still point at that library's data.
QStringList ClassesDoModulo()
{
    QStringList out;
    // The comparison ignores case, so a class recorded under "moreba" still counts as billing's.
    // The owner checks on the hooks further down compare exactly.
    for (const TnClassInfo *c : nRegisteredClasses())
        if (c->module.compare(kModulo, Qt::CaseInsensitive) == 0)
            out << c->name;
    return out;
}

// Every class the billing library registers, in alphabetical order.
const QStringList kClasses = {QStringLiteral("TKalvoConsultarLoteRPSPR0119"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSDigifred"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSFissLex"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSGO0095"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSMG0066"),
                              QStringLiteral("TKalvoDPGerarArqRPSDSF"),
                              QStringLiteral("TKalvoDPGerarArqRPSDigifred"),
                              QStringLiteral("TKalvoDPGerarArqRPSFissLex"),
                              QStringLiteral("TKalvoDPGerarArqRPSGO0095"),
                              QStringLiteral("TKalvoDPGerarArqRPSGinfesGissOnline"),
                              QStringLiteral("TKalvoDPGerarArqRPSIpm"),
                              QStringLiteral("TKalvoDPGerarArqRPSMG0066"),
                              QStringLiteral("TKalvoDPGerarArqRPSNotaControl"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0326"),

                              QStringLiteral("TKalvoConsultarLoteRPSPronim"),
                              QStringLiteral("TKalvoConsultarLoteRPSPronimVersao2"),
                              QStringLiteral("TKalvoDCCLIENTEAPITERCEIROS"),
                              QStringLiteral("TKalvoDMCFGNFSE"),
                              QStringLiteral("TKalvoDCLoteRPSProtocolo"),
                              QStringLiteral("TKalvoDCCaixaItem"),
                              QStringLiteral("TKalvoDCCliServDescons"),
                              QStringLiteral("TKalvoDCClienteServicoEscrit"),
                              QStringLiteral("TKalvoDCContaReceber"),
                              QStringLiteral("TKalvoDCContaRecebida"),
                              QStringLiteral("TKalvoDCESCRITORIOAPITERCEIROS"),
                              QStringLiteral("TKalvoDCExcecaoINSS"),
                              QStringLiteral("TKalvoDCExcecaoINSSServicoEscrit"),
                              QStringLiteral("TKalvoDCExcecaoIRRF"),
                              QStringLiteral("TKalvoDCExcecaoIRRFServicoEscrit"),
                              QStringLiteral("TKalvoDCExcecaoISS"),
                              QStringLiteral("TKalvoDCExcecaoISSServicoEscrit"),
                              QStringLiteral("TKalvoDCImpostoBaixa"),
                              QStringLiteral("TKalvoDCImpostoControle"),
                              QStringLiteral("TKalvoDCLEITRANSPSERVICOALIQUOTA"),
                              QStringLiteral("TKalvoDCLOTERPSAPITERCEIROS"),
                              QStringLiteral("TKalvoDCLeiTransparencia"),
                              QStringLiteral("TKalvoDCLeiTransparenciaTipo"),
                              QStringLiteral("TKalvoDCPESSOAFINCLIENTECUSTO"),
                              QStringLiteral("TKalvoDCPessoaFinClienteSegmento"),
                              QStringLiteral("TKalvoDCRelacaoLimiteUsuario"),
                              QStringLiteral("TKalvoDCSERVICOCONTRATOCUSTO"),
                              QStringLiteral("TKalvoDCSERVICONOTACOMPLEM"),
                              QStringLiteral("TKalvoDCServicoContrato"),
                              QStringLiteral("TKalvoDCServicoContratoDoc"),
                              QStringLiteral("TKalvoDCServicoContratoExcecaoINSS"),
                              QStringLiteral("TKalvoDCServicoContratoExcecaoIRRF"),
                              QStringLiteral("TKalvoDCServicoContratoExcecaoISS"),
                              QStringLiteral("TKalvoDCServicoDiferenciado"),
                              QStringLiteral("TKalvoDCServicoEscritCtb"),
                              QStringLiteral("TKalvoDCServicoFixo"),
                              QStringLiteral("TKalvoDCServicoNota"),
                              QStringLiteral("TKalvoDCServicoNotaImposto"),
                              QStringLiteral("TKalvoDCServicoNotaItem"),
                              QStringLiteral("TKalvoDCServicoNotaSerie"),
                              QStringLiteral("TKalvoDCTabelaCtbFin"),
                              QStringLiteral("TKalvoDCTabelaCtbFinCaixaConta"),
                              QStringLiteral("TKalvoDCTabelaCtbFinCaixaPlano"),
                              QStringLiteral("TKalvoDMCLIENTEAPITERCEIROS"),
                              QStringLiteral("TKalvoDMCONTARECEBERCTB"),
                              QStringLiteral("TKalvoDMCaixaConta"),
                              QStringLiteral("TKalvoDMCaixaItem"),
                              QStringLiteral("TKalvoDMCfgEscritorio"),
                              QStringLiteral("TKalvoDMCliServDescons"),
                              QStringLiteral("TKalvoDMClienteServicoEscrit"),
                              QStringLiteral("TKalvoDMContaReceber"),
                              QStringLiteral("TKalvoDMContaReceberDiv"),
                              QStringLiteral("TKalvoDMContaRecebida"),
                              QStringLiteral("TKalvoDMContaRecebidaTransacao"),
                              QStringLiteral("TKalvoDMESCRITORIOAPITERCEIROS"),
                              QStringLiteral("TKalvoDMExcecaoINSS"),
                              QStringLiteral("TKalvoDMExcecaoINSSServicoEscrit"),
                              QStringLiteral("TKalvoDMExcecaoIRRF"),
                              QStringLiteral("TKalvoDMExcecaoIRRFServicoEscrit"),
                              QStringLiteral("TKalvoDMExcecaoISS"),
                              QStringLiteral("TKalvoDMExcecaoISSServicoEscrit"),
                              QStringLiteral("TKalvoDMImpostoBaixa"),
                              QStringLiteral("TKalvoDMImpostoControle"),
                              QStringLiteral("TKalvoDMLEITRANSPSERVICO"),
                              QStringLiteral("TKalvoDMLEITRANSPSERVICOALIQUOTA"),
                              QStringLiteral("TKalvoDMLOTERPSAPITERCEIROS"),
                              QStringLiteral("TKalvoDMLeiTransparencia"),
                              QStringLiteral("TKalvoDMNumeroRecibo"),
                              QStringLiteral("TKalvoDMPESSOAFINCLIENTECUSTO"),
                              QStringLiteral("TKalvoDMPessoaFinClienteSegmento"),
                              QStringLiteral("TKalvoDMRemessa"),
                              QStringLiteral("TKalvoDMSERVICOCONTRATOCUSTO"),
                              QStringLiteral("TKalvoDMSERVICONOTACOMPLEM"),
                              QStringLiteral("TKalvoDMSERVICONOTACTB"),
                              QStringLiteral("TKalvoDMServicoContrato"),
                              QStringLiteral("TKalvoDMServicoContratoDoc"),
                              QStringLiteral("TKalvoDMServicoContratoExcecaoINSS"),
                              QStringLiteral("TKalvoDMServicoContratoExcecaoIRRF"),
                              QStringLiteral("TKalvoDMServicoContratoExcecaoISS"),
                              QStringLiteral("TKalvoDMServicoDiferenciado"),
                              QStringLiteral("TKalvoDMServicoEscritCtb"),
                              QStringLiteral("TKalvoDMServicoFixo"),
                              QStringLiteral("TKalvoDMServicoFixoReajuste"),
                              QStringLiteral("TKalvoDMServicoNota"),
                              QStringLiteral("TKalvoDMServicoNotaImposto"),
                              QStringLiteral("TKalvoDMServicoNotaItem"),
                              QStringLiteral("TKalvoDMServicoVariavel"),
                              QStringLiteral("TKalvoDMTabelaCtbFin"),
                              QStringLiteral("TKalvoDMTabelaCtbFinCaixaConta"),
                              QStringLiteral("TKalvoDMTabelaCtbFinCaixaPlano"),
                              QStringLiteral("TKalvoDPAjustarDadosContaPagarConv"),
                              QStringLiteral("TKalvoDPAjustarDadosContaReceber"),
                              QStringLiteral("TKalvoDPAlterarClassifCaixaPlano"),
                              QStringLiteral("TKalvoDPAuditoriaDados"),
                              QStringLiteral("TKalvoDPBuscarDadosFat"),
                              QStringLiteral("TKalvoDPCaixaItemPgtoAntecip"),
                              QStringLiteral("TKalvoDPCancelaReajServDif"),
                              QStringLiteral("TKalvoDPCancelaReajusteServFixo"),
                              QStringLiteral("TKalvoDPCancelarExcluirNotaFiscal"),
                              QStringLiteral("TKalvoDPCertificadosDigitais"),
                              QStringLiteral("TKalvoDPClienteServicoDesconsiderar"),
                              QStringLiteral("TKalvoDPClienteServicoEscrit"),
                              QStringLiteral("TKalvoDPConsultarLoteRPS"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSAbrasf"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSBase"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSBetha2"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSRSSimplISS"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsAbrasfGenerico"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsDBSeller"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsIssWeb"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsObj"),
                              QStringLiteral("TKalvoDPConfigurarExcecaoINSS"),
                              QStringLiteral("TKalvoDPConfigurarExcecaoIRRF"),
                              QStringLiteral("TKalvoDPConfigurarExcecaoISS"),
                              QStringLiteral("TKalvoDPDadosImpNotaFiscal"),
                              QStringLiteral("TKalvoDPDefLctoUsu"),
                              QStringLiteral("TKalvoDPDividirContaReceber"),
                              QStringLiteral("TKalvoDPDuplicarServicoVariavel"),
                              QStringLiteral("TKalvoDPExcluirBoletos"),
                              QStringLiteral("TKalvoDPExibirParcelaNotaFiscal"),
                              QStringLiteral("TKalvoDPGerarArqRPSAbrasf"),
                              QStringLiteral("TKalvoDPGerarArqRPSAbrasfWS"),
                              QStringLiteral("TKalvoDPGerarArqRPSAbrasfWSGenerico"),
                              QStringLiteral("TKalvoDPGerarArqRPSBase"),
                              QStringLiteral("TKalvoDPGerarArqRpsObj"),
                              QStringLiteral("TnRegistroProvedoresNfse"),
                              QStringLiteral("TKalvoDPGerarArqRPSBetha"),
                              QStringLiteral("TKalvoDPGerarArqRPSBethaVersao2"),
                              QStringLiteral("TKalvoDPGerarArqRPSDueto"),
                              QStringLiteral("TKalvoDPGerarArqRPSEquiplano"),
                              QStringLiteral("TKalvoDPGerarArqRPSGovDigital"),
                              QStringLiteral("TKalvoDPGerarArqRPSIssWeb"),
                              QStringLiteral("TKalvoDPGerarArqRPSPronim"),
                              QStringLiteral("TKalvoDPGerarArqRPSPronimVersao2"),
                              QStringLiteral("TKalvoDPGerarArqRPSSimplISS"),
                              QStringLiteral("TKalvoDPGerarArqRpsDBSeller"),
                              QStringLiteral("TKalvoDPGerarBoleto"),
                              QStringLiteral("TKalvoDPGerarBoletoGrafico"),
                              QStringLiteral("TKalvoDPGerarArqRPSPR0119"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0080"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0080Espec"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0399"),
                              QStringLiteral("TKalvoDPGerarArqRPSRN0089"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsRN0089"),
                              QStringLiteral("TKalvoDPGerarArqRPSMG0420"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSMG0420"),
                              QStringLiteral("TKalvoDPGerarArqAracajuSE"),
                              QStringLiteral("TKalvoConsultarLoteRPSAracajuSE"),
                              QStringLiteral("TKalvoDPGerarArqRPSPE0111"),
                              QStringLiteral("TKalvoConsultarLoteRPSPE0111"),
                              QStringLiteral("TKalvoDPGerarArqRPSPB0096"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSPB0096"),
                              QStringLiteral("TKalvoDPGerarArqRPSPR0209"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSPR0209"),
                              QStringLiteral("TKalvoDPGerarArqRPSRO0017"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSRO0017"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0148"),
                              QStringLiteral("TKalvoDPGerarArqRPSSC0126"),
                              QStringLiteral("TKalvoConsultarLoteRPSSC0126"),
                              QStringLiteral("TKalvoDPGerarArqRPSPR0350"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSPR0350"),
                              QStringLiteral("TKalvoDPGerarArqRPSPR0094"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsSP0563"),
                              QStringLiteral("TKalvoDPGerarArqRPSBauhaus"),
                              QStringLiteral("TKalvoDPGerarArqRPSGeisWeb"),
                              QStringLiteral("TKalvoDPGerarArqRPSSC0037"),
                              QStringLiteral("TKalvoDPGerarArqRPSSP0563"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSSP0032"),
                              QStringLiteral("TKalvoDPConsultarLoteRpsRS0096"),
                              QStringLiteral("TKalvoDPGerarArqRPSRS0096"),
                              QStringLiteral("TKalvoDPGerarArqRPSSP0032"),
                              QStringLiteral("TKalvoDPGerarArqRPSSoftplan"),
                              QStringLiteral("TKalvoDPGerarArqRPSMGM"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSMGM"),
                              QStringLiteral("TKalvoDPGerarArqRPSTxt"),
                              QStringLiteral("TKalvoDPGerarArqRPSPE0132"),
                              QStringLiteral("TKalvoDPGerarArqRPSSP0529"),
                              QStringLiteral("TKalvoDPGerarArqRPSSmarapd"),
                              QStringLiteral("TKalvoDPGerarArqRPSMG0501"),
                              QStringLiteral("TKalvoDPGerarArqRPSSC0088"),
                              QStringLiteral("TKalvoDPGerarArqRPSSC0137"),
                              QStringLiteral("TKalvoDPGerarArqRPSCoplan"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSCoplan"),
                              QStringLiteral("TKalvoDPGerarArqRPSGovDigitalWS"),
                              QStringLiteral("TKalvoDPConsultarLoteRPSGovDigitalWS"),
                              QStringLiteral("TKalvoDPGerarArqRPSConam"),
                              QStringLiteral("TKalvoDPGerarContabilizacao"),
                              QStringLiteral("TKalvoDPExportFinFiscal"),
                              QStringLiteral("TKalvoDpIntegrarDuplicatas"),
                              QStringLiteral("TKalvoDPEmitirDarfCodigoBarras"),
                              QStringLiteral("TKalvoDPExportNF"),
                              QStringLiteral("TKalvoDPGerarCodigoTributMunicRps"),
                              QStringLiteral("TKalvoDPGerarDadosReajuste"),
                              QStringLiteral("TKalvoDPGerarFatPresumido"),
                              QStringLiteral("TKalvoDPGerarFixoVariavel"),
                              QStringLiteral("TKalvoDPGerarImpostoNFImportadas"),
                              QStringLiteral("TKalvoDPGerarJurosNotasAberto"),
                              QStringLiteral("TKalvoDPGerarNotaFiscal"),
                              QStringLiteral("TKalvoDPGerarReciboDuplicata"),
                              QStringLiteral("TKalvoDPGerarRemessa"),
                              QStringLiteral("TKalvoDPGerarRetorno"),
                              QStringLiteral("TKalvoDPGerarServVariavel"),
                              QStringLiteral("TKalvoDPImprimirNotaFiscal"),
                              QStringLiteral("TKalvoDPImportarEstab"),
                              QStringLiteral("TKalvoDPImportarFornecedorCliente"),
                              QStringLiteral("TKalvoDPImportarPlanoEspec"),
                              QStringLiteral("TKalvoDPListarCertificados"),
                              QStringLiteral("TKalvoDPPeriodoMovimento"),
                              QStringLiteral("TKalvoDPPreviaCliente"),
                              QStringLiteral("TKalvoDPRecebimentoColet"),
                              QStringLiteral("TKalvoDPReajusteServDiferenciado"),
                              QStringLiteral("TKalvoDPReajusteServicoFixo"),
                              QStringLiteral("TKalvoDPServicoDiferenciado"),
                              QStringLiteral("TKalvoDPTesteVHSys"),
                              QStringLiteral("TKalvoRRReciboDuplicataContinuo"),
                              QStringLiteral("TKalvoRRReciboDuplicataGrafico"),
                              QStringLiteral("TKalvoRRReciboDuplicataLogotipo"),
                              QStringLiteral("TKalvoRRRemessa"),
                              QStringLiteral("TKalvoRRRetorno"),
                              QStringLiteral("TKalvoGerarArqRPS"),
                              QStringLiteral("TKalvoIntegracaoFprRecebCR"),
                              QStringLiteral("TKalvoIntegracaoFprRecebNF"),
                              QStringLiteral("TnCatDCContatoComercial")};

// Compares the registry with kClasses in both directions, so adding, renaming or removing a
// billing class means changing that list too. It then checks who holds the host entries in the two
// hook tables.
TEST(ModuloMoreba, RegistersItsClassesAndTheHooksOfHost7)
{
    const QStringList registradas = ClassesDoModulo();
    // Reports each expected class that is missing, by name, and carries on, so one run shows the
    // full set of gaps. The lookup goes by content, so the order of the entries in kClasses has no
    // effect on the result.
    for (const QString &c : kClasses)
        EXPECT_TRUE(registradas.contains(c)) << c.toStdString();
    // The loop above cannot see a surplus class; the count can. With N names expected, one
    // unlisted class or one double registration gives N + 1 and fails here although every lookup
    // passed. A name entered twice in kClasses would also upset the count. On failure the message
    // prints the whole registered list, joined by commas, to compare by eye.
    EXPECT_EQ(registradas.size(), kClasses.size()) << registradas.join(u',').toStdString();

    // The hook tables are keyed by host number, and Owner gives the module that filled an entry.
    // Checking the owner, and not merely that entry 7 exists, also catches another loaded library
    // having taken the entry.
    EXPECT_EQ(FnDMSelecaoClass().Owner(7), kModulo);
    EXPECT_EQ(FOnGerarPrincActionMods().Owner(7), kModulo);
    // Entry 51 is the receivables library's, never billing's.
    EXPECT_NE(FnDMSelecaoClass().Owner(51), kModulo);
    // The selection class is not a registered class.
    EXPECT_EQ(nFindClass(QStringLiteral("TKalvoDMSelecao")), nullptr);
}

// Runs the action factory of each listed class directly, without building a menu. For a foreign
// host the factory must add nothing, and for host 7 it must add exactly one action, whose
// properties are then compared with the table row.
TEST(ModuloMoreba, EachClassMakesItsActionForHost7Only)
{
    // One row holds a registered class name and the properties its action must have. The texts are
    // plain char literals decoded as UTF-8 when compared, so this source has to stay in UTF-8 or
    // the accented Portuguese captions stop matching.
    struct Caso {
        const char *classe;
        // A path whose levels are divided by a backslash, written double in the literal: "01
        // Cadastros\\20 Clientes" is the text 01 Cadastros\20 Clientes. It is compared character
        // by character, so numeric prefixes and a trailing backslash, as in the row of
        // TKalvoDMRemessa, are part of the expected value.
        const char *categoria;
        // Compared exactly as well, including the trailing space in the caption of
        // TKalvoDPGerarArqRPSSC0037. An editor that trims text inside literals would make that row
        // fail.
        const char *caption;
        // Not a unique key. TKalvoDPGerarArqRPSBase and TKalvoGerarArqRPS share category, caption
        // and index 15, and differ only in whether a menu item is made. The rows with -1 are
        // lookup classes that ask for neither a menu item nor a right.
        int index;
        // Independent of the next flag. TKalvoDPPeriodoMovimento makes a menu item without rights
        // control (true, false), while TKalvoDCServicoContrato has rights control but no menu item
        // (false, true).
        bool criarMenu;
        bool controlaDireito;
    };
    // Written by hand and covering only part of kClasses; a class left out gets no action check
    // from this test. When a class gains an action or its menu place changes, its row has to be
    // added or edited here. The row of TKalvoDPPeriodoMovimento is also relied on by the checks
    // after the loop.
    const Caso casos[] = {
        {"TKalvoDMServicoContrato", "01 Cadastros\\20 Clientes", "Contratos Clientes", 30, true, true},
        {"TKalvoDCServicoContrato", "01 Cadastros\\20 Clientes\\00 Consultas", "Contratos Clientes", 14, false, true},
        {"TKalvoDCRelacaoLimiteUsuario", "15 Utilitários\\01 Usuários",
         "Relação de Limites para Lançamentos do Faturamento", 11, true, true},
        {"TKalvoDPPeriodoMovimento", "10 Configurações", "Selecionar Período Movimentos", 109, true, false},
        {"TKalvoDPDefLctoUsu", "10 Configurações", "Definir Limites de Lançamentos para Usuários", 11, true, true},
        {"TKalvoDPGerarFatPresumido", "02 Movimentos\\02 Faturamento", "Gerar Faturamento Presumido", 40, true, true},
        {"TKalvoDPPreviaCliente", "03 Consultas", "Prévia do Cliente", 150, true, true},
        {"TKalvoDPBuscarDadosFat", "02 Movimentos\\02 Faturamento", "Buscar Dados para Faturamento", 12, true, true},
        {"TKalvoDPGerarFixoVariavel", "02 Movimentos\\02 Faturamento", "Gerar Serviços Fixos para Variáveis", 16, true,
         true},
        {"TKalvoDPGerarServVariavel", "15 Utilitários", "Gerar serviços variáveis", 140, true, true},
        {"TKalvoDPDuplicarServicoVariavel", "02 Movimentos\\02 Faturamento", "Duplicar Serviços Variáveis", 30, true,
         true},
        {"TKalvoDPGerarJurosNotasAberto", "00 Movimentos\\00 Faturamento", "Gerar Juros de Notas em Aberto", 12, true,
         true},
        {"TKalvoDPGerarArqRPSBase", "110 Arquivos", "Gerar RPS NFSe", 15, true, true},
        {"TKalvoDPExportFinFiscal", "110 Arquivos", "Exportação/Integração Financeiro para Fiscal", 1, true, true},
        {"TKalvoDpIntegrarDuplicatas", "110 Arquivos", "Integrar Duplicatas Pagar / Receber", 2, true, true},
        {"TKalvoDPEmitirDarfCodigoBarras", "070 Relatórios\\03 Movimentos\\02 Faturamento\\034 DARF",
         "Emitir DARF com Código de Barras", 300, true, true},
        {"TKalvoDPExportNF", "110 Arquivos", "Exportar Notas Fiscais", 5, true, true},
        {"TKalvoGerarArqRPS", "110 Arquivos", "Gerar RPS NFSe", 15, false, true},
        {"TKalvoDPGerarArqRPSRS0399", "110 Arquivos", "Gerar RPS NFSe Abrasf", 15, false, true},
        {"TKalvoDPGerarArqRPSTxt", "110 Arquivos", "Gerar RPS NFSe TXT", 15, false, true},
        {"TKalvoDPGerarArqRPSSP0563", "110 Arquivos", "Gerar RPS NFSe TXT", 15, false, true},
        {"TKalvoDPGerarArqRPSMG0501", "110 Arquivos", "Gerar RPS NFSe TXT", 15, false, true},
        {"TKalvoDPGerarArqRPSGeisWeb", "110 Arquivos", "Gerar RPS NFSe Abrasf", 15, false, true},
        {"TKalvoDPGerarArqRPSSC0037", "110 Arquivos", "Gerar Arquivo RPS (Nota Blu Blumenau - SC) ", 15, true, true},
        {"TKalvoDPConsultarLoteRpsSP0563", "00 Arquivos", "Consultar Lote de RPS", -1, false, false},
        {"TKalvoDPGerarArqRPSConam", "110 Arquivos", "Gerar RPS NFSe Abrasf", 15, false, true},
        {"TKalvoDPConsultarLoteRPSGovDigitalWS", "00 Arquivos", "Consultar Lote de RPS", -1, false, false},
        {"TKalvoDPGerarArqRpsObj", "110 Arquivos", "Gerar RPS NFSe Abrasf", 15, false, true},
        {"TKalvoDPConsultarLoteRPSBase", "110 Arquivos", "Consultar Lote de RPS", 20, true, true},
        {"TKalvoDPConsultarLoteRPSAbrasf", "00 Arquivos", "Consultar Lote de RPS", -1, false, false},
        {"TKalvoDPConsultarLoteRpsObj", "00 Arquivos", "Consultar Lote de RPS", -1, false, false},
        {"TKalvoDPGerarRemessa", "02 Movimentos\\03 Financeiro", "Gerar Arquivo Remessa Bancária", 32, true, true},
        {"TKalvoDPGerarRetorno", "02 Movimentos\\03 Financeiro", "Gerar Recebimentos pelo Arquivo de Retorno Bancário",
         33, true, true},
        {"TKalvoDMRemessa", "01 Cadastros\\", "Remessa Bancária", 60, false, false},
        {"TKalvoDPGerarBoletoGrafico", "02 Movimentos\\03 Financeiro", "Gerar Boleto Bancário Gráfico", 31, true, true},
        {"TKalvoDPGerarBoleto", "02 Movimentos\\03 Financeiro", "Gerar Boleto Bancário Pré-Impresso", 30, true, true},
        {"TKalvoDMContaRecebida", "02 Movimentos\\03 Financeiro", "Recebimentos", 21, true, true},
        {"TKalvoDMContaRecebidaTransacao", "02 Movimentos\\03 Financeiro", "Recebimentos", 21, false, false},
        {"TKalvoDCContaRecebida", "02 Movimentos\\03 Financeiro\\00 Consultas", "Recebimentos", 18, false, true},
        // A menu item only beside the financial module (the receipts' road test opens it so).
        {"TKalvoDPRecebimentoColet", "02 Movimentos\\03 Financeiro", "Recebimento Coletivo", 21, false, false},
        {"TKalvoDPGerarCodigoTributMunicRps", "15 Utilitários",
         "Gerar Código Tributação Município/Código Municipal do Serviço-RPS", 135, true, true},
        {"TKalvoDPAlterarClassifCaixaPlano", "15 Utilitários", "Alterar Estrutura do Plano Despesa / Receita", 125,
         true, true},
        {"TKalvoDPImportarPlanoEspec", "01 Cadastros\\45 -Contas / Centro de Custos",
         "Importar Plano Específico para Plano Despesa / Receita", 15, true, true},
        {"TKalvoDPExcluirBoletos", "00 Movimentos\\00 Financeiro", "Excluir Boletos", 23, true, true},
        {"TKalvoDPImportarEstab", "01 Cadastros\\20 Clientes", "Importar Empresa Matriz para Clientes", 35, true, true},
        {"TKalvoDPAjustarDadosContaReceber", "00 Utilitários", "Ajustar Recebimentos", 210, true, true},
        {"TKalvoDPAjustarDadosContaPagarConv", "00 Utilitários", "Ajustar Contas a Pagar", 200, false, false},
        {"TKalvoDPGerarImpostoNFImportadas", "15 Utilitários", "Gerar Impostos NF Importadas", 130, true, true},
        {"TKalvoDPAuditoriaDados", "01 Utilitários\\110 Auditoria", "Auditoria Dados Financeiro", 10, true, true},
        {"TKalvoDPImportarFornecedorCliente", "01 Cadastros\\20 Clientes", "Importar Fornecedores/Clientes", 40, true,
         true},
    };
    for (const Caso &c : casos) {
        // All rows pass through the same assertions, so the line of a failure does not tell which
        // class it concerns. The trace adds the class name to each failure inside this iteration.
        SCOPED_TRACE(c.classe);
        // The lookup returns null for an unregistered name, and the factory member may be unset,
        // so both are asserted before use. A failed ASSERT leaves the whole test, not just this
        // row: the rows after it are then not checked in that run.
        const TnClassInfo *info = nFindClass(QString::fromUtf8(c.classe));
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->gerarPrincAction);
        // Hosts that are not billing's: 51 is the one the rights test uses for the financial menu,
        // and 0 and 8 stand for other values. A factory that ignored its host argument would add
        // an action for these as well. The list is new on each pass, so actions cannot pile up and
        // the message names the host at fault.
        for (int outro : {0, 51, 8}) {
            TnActionList lista;
            info->gerarPrincAction(lista, outro);
            EXPECT_EQ(lista.Count(), 0) << "host " << outro;
        }
        // A fresh list again, so the count of 1 belongs to this single call. The count is
        // asserted, not merely expected, because the next line reads element 0 and an empty list
        // has none.
        TnActionList lista;
        info->gerarPrincAction(lista, 7);
        ASSERT_EQ(lista.Count(), 1);
        const TnAction *a = lista.At(0);
        // The action name is derived from the class name with the prefix act, so TKalvoDMRemessa
        // must yield actTKalvoDMRemessa. Renaming a class therefore changes the name of its action
        // too.
        EXPECT_EQ(a->Name(), QStringLiteral("act") + QString::fromUtf8(c.classe));
        EXPECT_EQ(a->Category(), QString::fromUtf8(c.categoria));
        EXPECT_EQ(a->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->Index(), c.index);
        EXPECT_EQ(a->CriarMenu(), c.criarMenu);
        EXPECT_EQ(a->ControlaDireito(), c.controlaDireito);
    }
    // Only this action has its shortcut and icon checked. Element 0 is read without a count check
    // because the loop has already asserted, for this same class and host, that it is registered
    // and makes one action; a failure there would have ended the test. Removing its row from the
    // table would remove that guard.
    TnActionList periodo;
    nFindClass(QStringLiteral("TKalvoDPPeriodoMovimento"))->gerarPrincAction(periodo, 7);
    EXPECT_TRUE(periodo.At(0)->TemAtalho(QStringLiteral("F8")));
    EXPECT_EQ(periodo.At(0)->ImageIndex(), 91);
}

// Builds the rights list for host 7 and checks it by position: first the shared rights in the
// order TnRuvPermissoes gives them, then billing's fourteen. Order is part of the expectation, so
// inserting a right in the middle fails even when all the names are present.
TEST(ModuloMoreba, RightsTreeOfHost7HoldsTheSharedRightsThenTheFourteenInOrder)
{
    TnMenuModel menu(7);
    menu.ConstruirDireitos();
    const TnActionList &d = menu.Direitos();
    // Read at run time, so a new shared right needs no change in this test; only the fourteen is
    // fixed. The cast brings the container size to int, the type used for the positions below.
    const int compartilhados = int(TnRuvPermissoes::Direitos().size());
    // Asserted because the code below indexes up to compartilhados + 13. With 10 shared rights,
    // for example, the list must hold 24 entries, and billing's stand at positions 10 to 23.
    ASSERT_EQ(d.Count(), compartilhados + 14);
    for (int i = 0; i < compartilhados; ++i)
        EXPECT_EQ(d.At(i)->Name(), TnRuvPermissoes::Direitos().at(i).nome);

    // Each pair is a right's name and its index property. The sequence here is the position in the
    // list, which does not follow the index: dirLctoFatur carries 999 yet comes second, ahead of
    // dirRecebimentoLeitura with 5. Sorting this table by index would break the test.
    const QList<QPair<QString, int>> esperados = {{"dirValorServVariavel", 1},        {"dirLctoFatur", 999},
                                                  {"dirRecebimentoLeitura", 5},       {"dirRecebimentoInclusao", 6},
                                                  {"dirRecebimentoAtualizacao", 7},   {"dirRecebimentoExclusao", 8},
                                                  {"dirPagamentoLeitura", 20},        {"dirPagamentoInclusao", 21},
                                                  {"dirPagamentoAtualizacao", 22},    {"dirPagamentoExclusao", 23},
                                                  {"dirMovimentacaoLeitura", 30},     {"dirMovimentacaoInclusao", 31},
                                                  {"dirMovimentacaoAtualizacao", 32}, {"dirMovimentacaoExclusao", 33}};
    // Skips past the shared block, so entry i of the table meets position compartilhados + i. The
    // tag is checked too, since each of these entries must be marked as a right and not as an
    // ordinary action.
    for (int i = 0; i < esperados.size(); ++i) {
        const TnAction *a = d.At(compartilhados + i);
        EXPECT_EQ(a->Name(), esperados[i].first);
        EXPECT_EQ(a->Index(), esperados[i].second) << a->Name().toStdString();
        EXPECT_EQ(a->Tag(), TnAction::TagDireito);
    }
    // The offsets follow the table above: + 1 is dirLctoFatur and + 13 is dirMovimentacaoExclusao,
    // the last entry. Reordering the table means adjusting these two offsets. The categories of
    // the other twelve are not checked here.
    EXPECT_EQ(d.At(compartilhados + 1)->Category(), QStringLiteral("03 Lançamento Faturamento"));
    EXPECT_EQ(d.At(compartilhados + 13)->Category(),
              QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Movimentação"));

    // The same libraries stay loaded, and only the host number given to the model differs.
    // Billing's right must be absent for host 51, which shows that the rights are chosen by host
    // and not merely by which libraries are present.
    TnMenuModel financeiro(51);
    financeiro.ConstruirDireitos();
    EXPECT_EQ(financeiro.Direitos().Find(QStringLiteral("dirLctoFatur")), nullptr);
}

// Takes billing out while the other three libraries stay loaded, checks that its registrations are
// gone, then loads it twice and checks that they came back once. It changes state shared by the
// whole process, so it must end with the module loaded, also for runs in shuffled order.
TEST(ModuloMoreba, UnloadWithdrawsEverythingAndLoadingAgainRegistersOnce)
{
    nLiberarSelecao();
    // Asserted because the checks that follow mean nothing if the library is still in place.
    // Pointers to class records or actions obtained before this call must not be used after it,
    // which is why each check below asks the registries afresh.
    ASSERT_TRUE(TnModuleLoader::DescarregarModulo(kModulo));
    EXPECT_TRUE(ClassesDoModulo().isEmpty());
    // Creation by name has to answer null for a class whose library is gone. A leftover registry
    // entry would instead lead the call into code that is no longer mapped.
    EXPECT_EQ(CriarDMNovo(QStringLiteral("TKalvoDMServicoContrato")), nullptr);
    // Both host entries must be withdrawn along with the classes. A hook left behind would still
    // refer to something inside the unloaded library, and the next use for host 7 would reach it.
    EXPECT_FALSE(FnDMSelecaoClass().Has(7));
    EXPECT_FALSE(FOnGerarPrincActionMods().Has(7));

    // Only billing is named, since the other libraries were not unloaded. If this load fails, the
    // test stops here and the module stays out for whatever runs next, so look at this failure
    // first when later tests fail as well.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), {kModulo}));
    // The repeated call is deliberate: loading a module that is already in must succeed and change
    // nothing. Removing it as a duplicate would drop the only check of that rule.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), {kModulo}));
    // Tells a single registration from a double one: if the second load had registered again, the
    // registry would hold two entries for each name and the count would be twice that of kClasses.
    EXPECT_EQ(ClassesDoModulo().size(), kClasses.size());
    EXPECT_TRUE(FnDMSelecaoClass().Has(7));
    // A new model is built so that the rights come from the reloaded library. The total must again
    // be the shared rights plus 14; had the rights been added once per load, it would be the
    // shared ones plus 28.
    TnMenuModel menu(7);
    menu.ConstruirDireitos();
    EXPECT_EQ(menu.Direitos().Count(), int(TnRuvPermissoes::Direitos().size()) + 14);
}

} // namespace
