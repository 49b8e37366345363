// Database test fixture.
#include "tests/support/DbTest.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLStatement.h"

#include <QFile>
#include <QRandomGenerator>

namespace
{

// Gives each test its own database, either a copy of a SQLite template converted once or a new
// PostgreSQL schema converted for that test. SetUp opens it on the shared nDMConexao(), then
// installs scripted dialogs and turns test mode on. TearDown checks the dialogs, restores the
// earlier service and mode, closes the connections and drops the schema. FParams carries the
// connection settings from SetUp to the second connections and to the drop.
QString env(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

// Built on first use, kept for the whole test binary.
QString sqliteTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString file = dir.path() + QStringLiteral("/template.sqlite");
        TnDMConexao con;
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = file;
        con.Open(p);
        nConverterBanco(con, [] {});
        // One file, no write-ahead log beside it, so that a plain copy is complete.
        TnSQLDataSet(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &con).ExecSQL();
        // `path` is set only once the database is converted and closed, so a build that threw is
        // never handed out as a template.
        con.Close();
        path = file;
    }
    return path;
}

void exec(TnDMConexao &con, const QString &sql)
{
    TnSQLDataSet(sql, &con).ExecSQL();
}

} // namespace

// Case and outer spaces do not matter, and every other value, including none, selects SQLite.
bool KalvoDbTest::UsingPostgres()
{
    return env("KALVO_TEST_DB").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

void KalvoDbTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    try {
        if (!UsingPostgres()) {
            const QString file = FDir.path() + QStringLiteral("/kalvo.sqlite");
            ASSERT_TRUE(QFile::copy(sqliteTemplate(), file));
            // QFile::copy carries over the template's permissions; the test needs to write to its
            // copy.
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            FParams = TnDMConexao::Params();
            FParams.kind = TnTipoCon::SQLite;
            FParams.file = file;
            nDMConexao().Open(FParams);
        } else {
            FParams = TnDMConexao::Params();
            FParams.kind = TnTipoCon::PostgreSQL;
            FParams.host = env("KALVO_TEST_PGHOST");
            // Empty or non-numeric text becomes 0, which the check below counts as missing.
            FParams.port = env("KALVO_TEST_PGPORT").toInt();
            FParams.user = env("KALVO_TEST_PGUSER");
            FParams.database = env("KALVO_TEST_PGDATABASE");
            // Read without trimming, since spaces may belong to a password. It is not among the
            // required values.
            FParams.password = qEnvironmentVariable("KALVO_TEST_PGPASSWORD");
            const bool missing =
                FParams.host.isEmpty() || FParams.port <= 0 || FParams.user.isEmpty() || FParams.database.isEmpty();
            // Under CI the server must be there: a skipped database test would pass unseen.
            if (missing && !env("CI").isEmpty())
                FAIL() << "KALVO_TEST_DB=postgres under CI without a PostgreSQL server (KALVO_TEST_PGHOST ...)";
            if (missing)
                GTEST_SKIP() << "KALVO_TEST_DB=postgres needs KALVO_TEST_PGHOST, KALVO_TEST_PGPORT, KALVO_TEST_PGUSER "
                                "and KALVO_TEST_PGDATABASE (scripts/with-postgres.sh sets them)";
            // Sixteen hexadecimal digits padded with zeros: 255 gives t_00000000000000ff. The
            // leading letter and lower case let the name stand unquoted in SQL.
            FSchema = QStringLiteral("t_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
            {
                // Opened while FParams.schema is still empty, because the schema does not exist
                // yet.
                TnDMConexao admin;
                admin.Open(FParams);
                exec(admin, QStringLiteral("CREATE SCHEMA ") + FSchema);
            }
            FParams.schema = FSchema;
            nDMConexao().Open(FParams);
            nConverterBanco(nDMConexao(), [] {});
        }
    } catch (const EnException &e) {
        FAIL() << "test database: " << e.what();
    }
    // Only names the user on the connection; a test that needs a USUARIO row adds it through one
    // of the two helpers below.
    nDMConexao().SetUsuario(1, QStringLiteral("teste"));
    auto dialogs = std::make_unique<TnScriptedDialogs>();
    FDialogs = dialogs.get();
    FPreviousDialogs = nSetDialogService(std::move(dialogs));
    FPreviousModoTeste = ModoTeste();
    SetModoTeste(true);
    FReady = true;
}

void KalvoDbTest::UsuarioAdministrador()
{
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into USUARIO (CODIGOUSUARIO, LOGIN, ATIVO, ADMINISTRADOR) values (?, ?, 1, 1)"),
        {Con().CodigoUsuario(), Con().LoginUsuario()});
}

// The user is no administrator, so only the rows added here grant rights. They are stored in upper
// case for the host module current at the call, so a test must set that module first.
void KalvoDbTest::UsuarioComDireitos(const QStringList &direitos)
{
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into USUARIO (CODIGOUSUARIO, LOGIN, ATIVO, ADMINISTRADOR) values (?, ?, 1, 0)"),
        {Con().CodigoUsuario(), Con().LoginUsuario()});
    for (const QString &d : direitos)
        Nutildb::ExecutarSQLDireto(
            QStringLiteral(
                "insert into DIREITOUSUARIO (CODIGOUSUARIO, HOSTMODULO, DIREITO, NIVEL) values (?, ?, ?, '8')"),
            {Con().CodigoUsuario(), nHostModule(), d.toUpper()});
}

void KalvoDbTest::TearDown()
{
    // Null when SetUp failed or skipped before installing the dialogs; there is then nothing to
    // restore.
    if (FDialogs) {
        // A test that queued answers nobody asked for, or met a dialog it did not expect, fails here.
        // (A test may have put a service of its own in place of ours, which then is gone.)
        const bool ours = &nDialogService() == static_cast<TnDialogService *>(FDialogs);
        // Skipped after a failure, since a test that stopped early may leave answers unused.
        if (ours && !HasFailure()) {
            try {
                FDialogs->VerificarTudoRespondido();
            } catch (const EnException &e) {
                ADD_FAILURE() << e.what();
            }
        }
        FDialogs = nullptr;
        nSetDialogService(std::move(FPreviousDialogs)); // drops whatever service is in place
        SetModoTeste(FPreviousModoTeste);
    }
    // Second connections go before the schema is dropped: a transaction left open on one could
    // hold locks that block the drop.
    FSecond.clear();
    nDMConexao().Close();
    nDMConexao().SetUsuario(0, QString());
    if (!FSchema.isEmpty()) {
        try {
            TnDMConexao admin;
            // The copy drops the schema name, so this connection does not work inside the schema
            // it removes.
            TnDMConexao::Params p = FParams;
            p.schema.clear();
            admin.Open(p);
            exec(admin, QStringLiteral("DROP SCHEMA ") + FSchema + QStringLiteral(" CASCADE"));
        } catch (const EnException &e) {
            // Reported without throwing, so the rest of the cleanup still runs.
            ADD_FAILURE() << "dropping the test schema: " << e.what();
        }
        FSchema.clear();
    }
    FReady = false;
}

TnDMConexao &KalvoDbTest::OpenSecondConnection()
{
    if (!FReady)
        throw EnDatabase(QStringLiteral("The test database is not open."));
    // Each connection is held by pointer, so references returned earlier stay valid when the
    // vector grows.
    FSecond.push_back(std::make_unique<TnDMConexao>());
    FSecond.back()->Open(FParams);
    return *FSecond.back();
}
