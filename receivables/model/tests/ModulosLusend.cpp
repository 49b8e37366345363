// Every test of the receivables binary runs with the libraries loaded as in the program.
#include "framework/core/ModuleLoader.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{
class LusendCarregado : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(
            QStringLiteral(KALVO_BIN_DIR),
            {QStringLiteral("Tandril"), QStringLiteral("Lusend"), QStringLiteral("Moreba"), QStringLiteral("Garvet")}));
    }
    void TearDown() override
    {
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new LusendCarregado);
} // namespace
