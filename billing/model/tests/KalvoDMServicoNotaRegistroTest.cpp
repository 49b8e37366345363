// Invoice classes: how each is registered and the menu action it gives each host.
#include "framework/core/Action.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "tests/support/AcoesTeste.h"

#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(ServicoNotaRegistro, EachClassGivesItsActionToItsHostsOnly)
{
    // Remembers whether this test has to load the module, since another test in the same process
    // may already have done so.
    const bool carregar = !TnModuleLoader::Carregado(S("Moreba"));
    if (carregar) {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Moreba")}));
    }
    // Unloads the module on any exit after this point, an early return from a failed ASSERT
    // included, but only if this test loaded it. Being declared before the class records are
    // looked up, it also outlives their use.
    struct Descarregar {
        bool sim;
        ~Descarregar()
        {
            if (sim)
                TnModuleLoader::DescarregarModulo(QStringLiteral("Moreba"));
        }
    } descarregar{carregar};
    // One row per class: what the registry must report and the action each host in `hosts` must
    // get. Hosts left out of the list must get none.
    struct Caso {
        const char *classe;
        int tipoObjeto;
        std::initializer_list<int> hosts;
        const char *categoria, *caption;
        int index;
        bool criarMenu;
        const char *verificaSelecao;
    };
    // Shared by the two rows whose classes ask for an issue period before opening; the other rows
    // expect no selection.
    const char *periodo = "DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL";
    const Caso casos[] = {
        {"TKalvoDMServicoNota", 1, {7}, "02 Movimentos\\02 Faturamento", "Nota Fiscal", 14, true, periodo},
        {"TKalvoDCServicoNota",
         2,
         {7},
         "02 Movimentos\\02 Faturamento\\00 Consultas",
         "Nota Fiscal",
         14,
         false,
         periodo},
        {"TKalvoDCServicoNotaSerie",
         2,
         {7},
         "02 Movimentos\\02 Faturamento\\00 Consultas",
         "Nota Serviço",
         15,
         false,
         ""},
        {"TKalvoDMServicoNotaItem", 1, {7}, "02 Movimentos\\02 Faturamento", "Item da Nota de Serviço", 11, false, ""},
        {"TKalvoDCServicoNotaItem",
         2,
         {7},
         "02 Movimentos\\02 Faturamento\\00 Consultas",
         "Item da Nota de Serviço",
         15,
         false,
         ""},
        {"TKalvoDMServicoNotaImposto",
         1,
         {7},
         "02 Movimentos\\02 Faturamento",
         "Impostos da Nota Fiscal",
         12,
         false,
         ""},
        {"TKalvoDCServicoNotaImposto",
         2,
         {7},
         "02 Movimentos\\02 Faturamento\\00 Consultas",
         "Impostos da Nota Fiscal",
         12,
         false,
         ""},
        {"TKalvoDMSERVICONOTACOMPLEM",
         1,
         {7},
         "02 Movimentos\\02 Faturamento",
         "Complemento Nota Fiscal - RPS",
         14,
         true,
         ""},
        {"TKalvoDCSERVICONOTACOMPLEM", 2, {0, 7}, "01 Cadastros", "Complemento Nota Fiscal - RPS", 30, false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        const TnClassInfo *info = nFindClass(S(c.classe));
        ASSERT_NE(info, nullptr);
        // All three function pointers are called below, so a missing one ends the test here
        // instead of crashing it.
        ASSERT_TRUE(info->gerarPrincAction && info->pegarTipoObjeto && info->pegarVerificaSelecao);
        EXPECT_EQ(info->pegarTipoObjeto(), c.tipoObjeto);
        EXPECT_EQ(info->pegarVerificaSelecao(), S(c.verificaSelecao));
        // Every class is tried with the same four hosts. With {0, 7}, TKalvoDCSERVICONOTACOMPLEM
        // must give one action for 0 and 7 and none for 8 and 51.
        for (int host : {0, 7, 8, 51}) {
            TnActionList lista;
            info->gerarPrincAction(lista, host);
            const bool atende = std::find(c.hosts.begin(), c.hosts.end(), host) != c.hosts.end();
            ASSERT_EQ(lista.Count(), atende ? 1 : 0) << "host " << host;
            // With an empty list there is no action to compare, and At(0) would have nothing to
            // return.
            if (!atende)
                continue;
            // The last value is rights control, expected on all of these classes and therefore not
            // a column of the table.
            VerificarAcao(*lista.At(0), {c.classe, c.categoria, c.caption, c.index, c.criarMenu, true});
            EXPECT_EQ(lista.At(0)->VerificaSelecao(), S(c.verificaSelecao));
        }
    }
    // Found whatever the letter case, as the paired classes name them.
    EXPECT_NE(nFindClass(S("TKalvoDCServicoNotaComplem")), nullptr);
    // Mixes lower and upper case in a single name, so the lookup has to ignore case throughout and
    // not just accept one alternative spelling.
    EXPECT_NE(nFindClass(S("tkalvodmservicoNotaComplem")), nullptr);
    // The viewer is opened by the invoice entity: its action has no menu item and no rights control.
    TnActionList lista;
    // Checked apart from the table because both its flags are false, while the loop above expects
    // rights control for every class.
    ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost(
        {"TKalvoDPExibirParcelaNotaFiscal", "", "Visualizar Retidos nas Parcelas", -1, false, false}, lista));
}

} // namespace
