// Menu actions of the shared finance module's browses, dialogs and utilities for the finance (7) and financial (51)
// hosts.
#include "framework/core/Action.h"
#include "framework/core/Registry.h"
#include "tests/support/AcoesTeste.h"

#include <gtest/gtest.h>

namespace
{

// Finds registered classes by name, lets each fill an empty action list for one host, and compares
// the outcome with a row of the table. Forms are checked apart: they have no action generator but
// can be created by name. The registry must already be filled, so the libraries have to be loaded
// before these tests start. T reads the literals as UTF-8 because captions and categories hold
// accented letters.
QString T(const char *s)
{
    return QString::fromUtf8(s);
}

// What one class must give for one host. When quantas is 0 the fields after it are placeholders
// that are not compared.
struct Acao {
    const char *classe;
    int host;
    int quantas;
    const char *categoria;
    const char *caption;
    int index;
    bool criarMenu;
    bool controlaDireito;
    // Checked on its own in the test, since VerificarAcao does not compare it.
    bool separador;
};

// A class can differ by host: TKalvoDCCaixaConta has a category and index 12 for host 7, but no
// category and -1 for host 51. Categories are compared as exact text, so the slash in "55
// Serviços/00 Consultas" and the backslash ending "05 Utilitários\\" count.
const Acao kAcoes[] = {
    {"TKalvoDCServicoEscrit", 7, 1, "01 Cadastros\\00 Consultas", "Serviços", 16, false, true, false},
    {"TKalvoDCServicoEscrit", 51, 0, "", "", 0, false, false, false},
    {"TKalvoDCServicoVariavel", 7, 1, "02 Movimentos\\03 Faturamento\\00 Consultas", "Serviços Variáveis", 12, false,
     true, false},
    {"TKalvoDCCfgEscritorio", 7, 1, "01 Cadastros\\00 Consultas", "Configuração Escritório", 20, false, false, false},
    {"TKalvoDCCFGNFSE", 7, 1, "00 Cadastros\\30 NFSe", "Configuração de Sistema NFSe", -1, false, true, false},
    {"TKalvoDCPessoaFinCliente", 7, 1, "", "Cliente", -1, false, false, false},
    {"TKalvoDCPessoaFinCliente", 51, 1, "", "Cliente", -1, false, false, false},
    {"TKalvoDCCaixaConta", 7, 1, "01 Cadastros\\30 Contas Caixa\\00 Consultas", "Contas", 12, false, true, false},
    {"TKalvoDCCaixaConta", 51, 1, "", "Contas", -1, false, false, false},
    {"TKalvoDPAssociarContaCaixaPlanoContas", 7, 1, "00 Cadastros", "Associar Contas Caixa com Planos Contas", -1,
     false, false, false},
    {"TKalvoDPAssociarContaCaixaPlanoContas", 51, 1, "00 Cadastros", "Associar Contas Caixa com Planos Contas", -1,
     false, false, false},
    {"TKalvoDPTrocarCliente", 7, 1, "15 Utilitários", "Trocar Código Pessoa", 135, true, true, false},
    {"TKalvoDPTrocarCliente", 51, 1, "15 Utilitários", "Trocar Código Pessoa", 135, true, true, false},
    {"TKalvoDPEscritorioCliente", 7, 1, "00 Cadastros", "Transferência Código do Cliente / Escritório", -1, false,
     false, false},
    {"TKalvoDPEscritorioCliente", 51, 0, "", "", 0, false, false, false},
    {"TKalvoDCLeiTransparenciaUsuario", 7, 1, "02 Cadastros\\55 Serviços/00 Consultas", "Lei Transparência", -1, false,
     false, false},
    {"TKalvoDCLEITRANSPSERVICO", 7, 1, "01 Cadastros\\00 Consultas", "Índices (%) IBPT-Lei Transparência", 10, false,
     true, false},
    {"TKalvoDPConverterFinanceiro", 7, 1, "05 Utilitários\\", "Converter Novo Financeiro", 200, false, false, true},
    {"TKalvoDPConverterFinanceiro", 51, 0, "", "", 0, false, false, false},
    {"TnDPDadosBancariosPessoaContaBanc", 7, 1, "02 Movimentos",
     "Converter Novo Financeiro - Vincular Código do Escritório com Contas Bancárias", 200, false, false, true},
    {"TnDPDadosBancariosCaixaConta", 7, 1, "02 Movimentos", "Dados Bancários da Conta Caixa", 5, false, false, false},
    {"TnDPDadosBancariosCaixaConta", 51, 0, "", "", 0, false, false, false},
};

TEST(GarvetAcoes, EachClassMakesItsActionsForHosts7And51)
{
    for (const Acao &c : kAcoes) {
        SCOPED_TRACE(testing::Message() << c.classe << " host " << c.host);
        // The lower-case name also shows that the lookup ignores case.
        const TnClassInfo *info = nFindClass(T(c.classe).toLower());
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->gerarPrincAction);
        // A new list for each row, so the count covers this class and host only.
        TnActionList lista;
        info->gerarPrincAction(lista, c.host);
        ASSERT_EQ(lista.Count(), c.quantas);
        // An empty list has no first action to compare.
        if (!c.quantas)
            continue;
        VerificarAcao(*lista.At(0), {c.classe, c.categoria, c.caption, c.index, c.criarMenu, c.controlaDireito});
        EXPECT_EQ(lista.At(0)->Separador(), c.separador);
    }
}

TEST(GarvetAcoes, FormsAreRegisteredWithoutActionsAndEveryClassIsCreatedByName)
{
    for (const char *form : {"TnFrmAssociarContaCaixaPlanoConta", "TnFrmEscritorioCliente",
                             "TnFrmDPDadosBancariosPessoaContaBanc", "TnFrmDPDadosBancariosCaixaConta"}) {
        SCOPED_TRACE(form);
        // Upper case here, while the creation below uses the registered spelling.
        const TnClassInfo *info = nFindClass(T(form).toUpper());
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->gerarPrincAction);
        // The pointer owns the form and destroys it at the end of each pass.
        std::unique_ptr<TnComponent> obj(CriarDMNovo(T(form)));
        EXPECT_NE(obj, nullptr);
    }
}

} // namespace
