// The shared finance library as the program loads it: its classes, their actions for hosts 7 and 51, creation by name.
#include "framework/core/Action.h"
#include "framework/core/Registry.h"
#include "shared/tests/GarvetAmbiente.h"

#include <gtest/gtest.h>

namespace
{

// Loads the libraries for the test run, then checks which classes the shared finance library
// registers and which menu actions they make. The environment is handed to Google Test while
// static objects are being initialised, so its SetUp runs before the first test and fills the
// registry that the tests read. Google Test owns the object and deletes it; the pointer exists
// only to make the call happen. One test compares the registered names with a fixed list, the
// other runs action generators against a table.
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new GarvetCarregado);

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Keeps one entry for each registration, duplicates included, so that a class registered twice can
// be noticed by counting. The module name is compared without regard to case.
QStringList ClassesDoModulo()
{
    QStringList out;
    for (const TnClassInfo *c : nRegisteredClasses())
        if (c->module.compare(S("Garvet"), Qt::CaseInsensitive) == 0)
            out << c->name;
    return out;
}

TEST(ModuloGarvet, RegistersItsClassesOnceAndCreatesThemByNameInAnyCase)
{
    // The module's 24 classes: browses, entities, processes, the forms of its dialogs and the conversion's two
    // migrations.
    const QStringList esperadas = {S("TKalvoDCCFGNFSE"),
                                   S("TKalvoDCCaixaConta"),
                                   S("TKalvoDCCfgEscritorio"),
                                   S("TKalvoDCCliente"),
                                   S("TKalvoDCClienteKzr"),
                                   S("TKalvoDCLEITRANSPSERVICO"),
                                   S("TKalvoDCLeiTransparenciaUsuario"),
                                   S("TKalvoDCPessoaFinCliente"),
                                   S("TKalvoDCServicoEscrit"),
                                   S("TKalvoDCServicoVariavel"),
                                   S("TKalvoDMPessoaFinCliente"),
                                   S("TKalvoDMServicoEscrit"),
                                   S("TKalvoDPAssociarContaCaixaPlanoContas"),
                                   S("TnFrmAssociarContaCaixaPlanoConta"),
                                   S("TKalvoDPConverterFinanceiro"),
                                   S("TKalvoDPEscritorioCliente"),
                                   S("TnFrmEscritorioCliente"),
                                   S("TKalvoDPTrocarCliente"),
                                   S("TnDPDadosBancariosCaixaConta"),
                                   S("TnFrmDPDadosBancariosCaixaConta"),
                                   S("TnDPDadosBancariosPessoaContaBanc"),
                                   S("TnFrmDPDadosBancariosPessoaContaBanc"),
                                   S("TKalvoMigracaoContasPagar"),
                                   S("TKalvoMigracaoFpr")};
    const QStringList registradas = ClassesDoModulo();
    for (const QString &c : esperadas) {
        SCOPED_TRACE(c.toStdString());
        // The count is case-sensitive, so 1 means registered once and with exactly this spelling.
        EXPECT_EQ(registradas.count(c), 1);
        ASSERT_NE(nFindClass(c.toLower()), nullptr);
        // Whatever case is asked for, the entry found keeps the name as it was registered.
        EXPECT_EQ(nFindClass(c.toUpper())->name, c);
    }
    // Each expected name was found once, so equal sizes mean there is no further class. A class
    // added to the module has to be added to the list as well; the message prints what is
    // registered.
    EXPECT_EQ(registradas.size(), esperadas.size()) << registradas.join(u',').toStdString();
}

TEST(ModuloGarvet, ActionsOfHosts7And51)
{
    struct Caso {
        const char *classe;
        int host;
        // Number of actions expected; with 0 the fields that follow are not compared.
        int quantas;
        const char *categoria;
        const char *caption;
        int index;
        bool criarMenu;
        bool controlaDireito;
    };
    // TKalvoDCClienteKzr makes its action for host 0 only, with the same category, caption and
    // index as TKalvoDCCliente for host 7 but the two flags reversed. TKalvoDMPessoaFinCliente
    // makes an action for both hosts, without a category and with index -1 for 51.
    const Caso casos[] = {
        {"TKalvoDCCliente", 7, 1, "01 Cadastros\\00 Consultas", "Clientes", 13, false, true},
        {"TKalvoDCCliente", 51, 0, "", "", 0, false, false},
        {"TKalvoDCClienteKzr", 7, 0, "", "", 0, false, false},
        {"TKalvoDCClienteKzr", 51, 0, "", "", 0, false, false},
        {"TKalvoDCClienteKzr", 0, 1, "01 Cadastros\\00 Consultas", "Clientes", 13, true, false},
        {"TKalvoDMServicoEscrit", 7, 1, "02 Cadastros\\35 Serviços", "Serviços", 5, true, true},
        {"TKalvoDMServicoEscrit", 51, 0, "", "", 0, false, false},
        {"TKalvoDMPessoaFinCliente", 7, 1, "01 Cadastros\\20 Clientes", "Clientes", 10, true, false},
        {"TKalvoDMPessoaFinCliente", 51, 1, "", "Cliente", -1, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.classe << " host " << c.host);
        const TnClassInfo *info = nFindClass(S(c.classe));
        ASSERT_NE(info, nullptr);
        // Stops the test before an empty generator could be called.
        ASSERT_TRUE(info->gerarPrincAction);
        TnActionList lista;
        info->gerarPrincAction(lista, c.host);
        // ASSERT rather than EXPECT, because the first action is read below. A failure ends the
        // whole test, so the remaining rows are not tried.
        ASSERT_EQ(lista.Count(), c.quantas);
        if (!c.quantas)
            continue;
        const TnAction *a = lista.At(0);
        // The name is built from the class, for example actTKalvoDCCliente.
        EXPECT_EQ(a->Name(), S("act") + S(c.classe));
        EXPECT_EQ(a->Category(), S(c.categoria));
        EXPECT_EQ(a->Caption(), S(c.caption));
        EXPECT_EQ(a->Index(), c.index);
        EXPECT_EQ(a->CriarMenu(), c.criarMenu);
        EXPECT_EQ(a->ControlaDireito(), c.controlaDireito);
    }
}

} // namespace
