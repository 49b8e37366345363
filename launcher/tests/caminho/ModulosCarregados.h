// Every test of this binary runs with all the program's module libraries loaded, as the program loads them.
#pragma once

#include "framework/core/ModuleLoader.h"
#include "framework/modules/Selecao.h"

#include <gtest/gtest.h>

class ModulosCarregados : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), TnModuleLoader::ModulosPadrao()));
    }
    void TearDown() override
    {
        nLiberarSelecao();
        TnModuleLoader::DescarregarModulos();
    }
};
