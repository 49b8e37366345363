// Every test of this binary runs with the billing, financial and shared finance libraries loaded, as the program loads
// them.
#pragma once

#include "framework/core/ModuleLoader.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

class GarvetCarregado : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(
            QStringLiteral(KALVO_BIN_DIR),
            {QStringLiteral("Moreba"), QStringLiteral("Tandril"), QStringLiteral("Garvet")}));
    }
    void TearDown() override
    {
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
