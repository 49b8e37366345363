// The financial libraries as the program loads them; the class catalogue of each and the actions per host.
#include "financial/ledger/tests/ModulosFinanceiro.h"
#include "framework/core/Hooks.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/modules/Action.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{

class FinanceiroCarregado : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), ModulosFinanceiro()));
    }
    void TearDown() override
    {
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new FinanceiroCarregado);

} // namespace
