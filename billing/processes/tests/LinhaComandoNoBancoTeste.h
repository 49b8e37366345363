// A process run from the program's command line on the test's own SQLite database, as a scheduled job would: the
// test's connection and the billing modules are back afterwards, and the test reads what the run wrote.
#pragma once

#include "billing/model/tests/ModulosFaturamento.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "tests/support/LinhaComandoTeste.h"

#include <gtest/gtest.h>

// `banco` is the test's database, `admin` the administrator the billing fixtures create (password "senha-de-teste").
// The test lets go of the objects of the modules it made before: the command line loads the modules again.
inline TnSaidaLinhaComando nRodarNoBancoDoTeste(const TnDMConexao::Params &banco, int admin, const QString &classe,
                                                const QStringList &params)
{
    QStringList args{QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--run"), classe};
    for (const QString &p : params)
        args << QStringLiteral("--param") << p;
    nDMConexao().Close();
    const TnSaidaLinhaComando r = nRodarLinhaComando(banco.file, args, "senha-de-teste");
    nDMConexao().Open(banco);
    nDMConexao().SetUsuario(admin, QStringLiteral("admin"));
    EXPECT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), ModulosFaturamento()));
    return r;
}
