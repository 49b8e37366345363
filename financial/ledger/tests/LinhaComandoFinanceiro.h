// The command-line tests of the financial binary: a new SQLite file made by "--convert" with its administrator, a
// connection of the test's own to it, and the binary's libraries loaded again after each test (the command line
// unloads them when it ends).
#pragma once

#include "financial/ledger/tests/ModulosFinanceiro.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/users/Users.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class LinhaComandoFinanceiroTeste : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        nSenha::SetParametrosParaTestes({1, 64, 1});
        FBanco = FDir.path() + QStringLiteral("/kalvo.sqlite");
        ASSERT_EQ(
            nRodarLinhaComando(FBanco, {QStringLiteral("--convert"), QStringLiteral("--user"), QStringLiteral("admin")})
                .rc,
            0);
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = FBanco;
        FCon.Open(p);
    }
    void TearDown() override
    {
        FCon.Close();
        nDMDBXDataModel().Clear();
        nSenha::SetParametrosParaTestes({});
        ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), ModulosFinanceiro()));
    }
    // "--run" of a class as the administrator, each parameter as "alias=value", each selection value of `sets`
    // ("CODIGOESCRIT=1") given with --set.
    TnSaidaLinhaComando Rodar(const char *classe, const QStringList &params, const QStringList &sets = {})
    {
        QStringList args{QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--run"),
                         QString::fromUtf8(classe)};
        for (const QString &x : sets)
            args << QStringLiteral("--set") << x;
        for (const QString &x : params)
            args << QStringLiteral("--param") << x;
        return nRodarLinhaComando(FBanco, args);
    }
    void Exec(const char *sql, const QVariantList &v = {})
    {
        Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), v, &FCon);
    }
    QTemporaryDir FDir;
    QString FBanco;
    TnDMConexao FCon;
};
