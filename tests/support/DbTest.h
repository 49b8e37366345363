// Database test fixture: each test gets a fresh database holding the whole declared schema.
#pragma once

#include "framework/core/Dialogs.h"
#include "framework/data/Connection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// KALVO_TEST_DB=sqlite (or unset): a copy of a template file built once per
// test binary, in a temporary folder of the test. KALVO_TEST_DB=postgres: a
// schema t_<random> of its own on the server named by KALVO_TEST_PGHOST (host
// or socket folder), KALVO_TEST_PGPORT, KALVO_TEST_PGUSER and
// KALVO_TEST_PGDATABASE, dropped after the test; without them the test is skipped.
// Suites that use it are named Db... so that the build runs them on both databases:
//   using DbSomethingTest = KalvoDbTest;
//   TEST_F(DbSomethingTest, ...) { ... nDMConexao() is open ... }
class KalvoDbTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    static bool UsingPostgres();
    TnDMConexao &Con() { return nDMConexao(); }
    TnTipoCon Kind() const { return FParams.kind; }
    // Parameters of the test database (with its password), e.g. for a connection opened in another thread.
    const TnDMConexao::Params &TestParams() const { return FParams; }
    // A further connection to the test database, used from this thread; closed after the test.
    TnDMConexao &OpenSecondConnection();
    // The scripted dialogs of this test: queue answers before the code asks;
    // every text shown is recorded, and answers left over fail the test.
    TnScriptedDialogs &Dialogs() { return *FDialogs; }
    // Stores the connected test user as an active administrator, for tests of classes
    // that open only for a user with rights (a class without a right of its own needs its module's).
    void UsuarioAdministrador();
    // Stores it as an active user who holds just these rights of the running host.
    void UsuarioComDireitos(const QStringList &direitos);
    // A folder of the test's own, removed after it.
    QString TempPath() const { return FDir.path(); }

  private:
    QTemporaryDir FDir;
    TnDMConexao::Params FParams;
    QString FSchema;
    bool FReady = false;
    TnScriptedDialogs *FDialogs = nullptr;
    std::unique_ptr<TnDialogService> FPreviousDialogs;
    bool FPreviousModoTeste = false;
    std::vector<std::unique_ptr<TnDMConexao>> FSecond;
};
