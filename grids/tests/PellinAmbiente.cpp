// Every test of the Pellin binary runs with the libraries loaded as in the program: Pellin, and the billing and
// shared libraries that declare the tables and entities it reads.
#include "framework/core/ModuleLoader.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

namespace
{

class PellinCarregado : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(
            QStringLiteral(KALVO_BIN_DIR),
            {QStringLiteral("Pellin"), QStringLiteral("Moreba"), QStringLiteral("Garvet"), QStringLiteral("Tandril")}));
    }
    void TearDown() override
    {
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new PellinCarregado);

} // namespace
