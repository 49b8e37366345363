// Client-service rules on a database: blocked services, differentiated prices and quantities to disregard, their
// browses and menu actions.
#include "billing/model/tests/DbKalvoServicosApoio.h"

#include "framework/core/Exceptions.h"
#include "tests/support/AcoesTeste.h"

using namespace KalvoServicosTeste;

namespace
{

using DbRegrasClienteServicoTest = DbServicosBase;

TEST_F(DbRegrasClienteServicoTest, NewDifferentiatedPriceStartsAtZeroAndThePreviousPriceIsNeverTyped)
{
    auto dm = Abrir("TKalvoDMServicoDiferenciado");
    ASSERT_TRUE(dm);
    const TnFormModel &form = dm->ConstruirForm();
    dm->nClientDataSet()->Append();
    EXPECT_EQ(dm->Campo(S("VALORSERVICODIFEREN"))->AsDecimal(), Decimal(0));
    EXPECT_EQ(dm->Campo(S("VALORANTERIORDIFEREN"))->AsDecimal(), Decimal(0));
    dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(1);
    EXPECT_FALSE(form.EdFindFieldControl(S("VALORANTERIORDIFEREN"))->enabled);
    dm->Campo(S("VALORSERVICODIFEREN"))->SetAsDecimal(Dec("80.125"));
    EXPECT_FALSE(form.EdFindFieldControl(S("VALORANTERIORDIFEREN"))->enabled) << "after every field change too";
    dm->nClientDataSet()->Post();
    EXPECT_EQ(nValor::AsDecimal(Valor("SERVICODIFERENCIADO", "VALORSERVICODIFEREN", "CODIGOCLIENTE = 100"), S("V")),
              Dec("80.125"));
    EXPECT_EQ(dm->Campo(S("VALORSERVICODIFEREN"))->DisplayFormat(), S("#,##0.00"));

    // One row per client and service; the key stays as stored.
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(1);
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    dm->nClientDataSet()->CancelUpdates();
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCLIENTE"), 100));
    dm->nClientDataSet()->Edit();
    EXPECT_THROW(dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(2), EnField);
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbRegrasClienteServicoTest, EntitiesWriteTheirRowsAndBrowsesListThem)
{
    struct Caso {
        const char *entidade, *browse, *tabela, *valor;
    };
    for (const Caso &c :
         {Caso{"TKalvoDMClienteServicoEscrit", "TKalvoDCClienteServicoEscrit", "CLIENTESERVICOESCRIT", nullptr},
          Caso{"TKalvoDMCliServDescons", "TKalvoDCCliServDescons", "CLISERVDESCONS", "QUANTIDADEDESCONSIDERAR"},
          Caso{"TKalvoDMServicoDiferenciado", "TKalvoDCServicoDiferenciado", "SERVICODIFERENCIADO",
               "VALORSERVICODIFEREN"}}) {
        SCOPED_TRACE(c.entidade);
        auto dm = Abrir(c.entidade);
        ASSERT_TRUE(dm);
        EXPECT_EQ(dm->ChavePrimaria(), S("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
        for (int servico : {3, 1}) {
            dm->nClientDataSet()->Append();
            dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(200);
            dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
            if (c.valor)
                dm->Campo(S(c.valor))->SetAsInteger(4);
            dm->nClientDataSet()->Post();
        }
        EXPECT_EQ(Contar(c.tabela), 2);
        auto dc = Abrir(c.browse);
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc->TipoObjeto(), 2);
        EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 2);
        dc->nClientDataSet()->First();
        EXPECT_EQ(dc->Campo(S("CODIGOSERVICOESCRIT"))->AsInteger(), 1) << "ordered by client and service";
        EXPECT_EQ(dc->Recurso().CadCons, S(c.entidade).mid(1));
    }
    // A quantity is required.
    auto dm = Abrir("TKalvoDMCliServDescons");
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(1);
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbRegrasClienteServicoTest, MenuActionsOfTheRuleClasses)
{
    struct Caso {
        const char *classe, *categoria, *caption;
        int index;
    };
    const Caso casos[] = {
        {"TKalvoDMClienteServicoEscrit", "01 Cadastros\\20 Clientes", "Bloquear Serviços", 30},
        {"TKalvoDCClienteServicoEscrit", "01 Cadastros\\20 Clientes\\00 Consultas", "Bloquear Serviços", 15},
        {"TKalvoDMServicoDiferenciado", "01 Cadastros\\20 Clientes", "Serviços Diferenciados", 31},
        {"TKalvoDCServicoDiferenciado", "03 Consultas\\02 Movimentos", "Serviços Diferenciados", -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        TnActionList lista;
        VerificarAcaoDoHost({c.classe, c.categoria, c.caption, c.index, false, true}, lista, {51});
    }
    // The quantities are reached by class name only.
    for (const char *classe : {"TKalvoDMCliServDescons", "TKalvoDCCliServDescons"}) {
        EXPECT_TRUE(AcaoDe(S(classe)).nome.isEmpty()) << classe;
        EXPECT_NE(nFindClass(S(classe)), nullptr) << classe;
    }
}

} // namespace
