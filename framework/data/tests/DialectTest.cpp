// Dialect expressions evaluated by each database, and connection settings read from the installation.
#include "framework/data/Dialect.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <QDir>
#include <QTemporaryDir>

namespace
{

using DbDialectTest = KalvoDbTest;

// Has the connected database evaluate the SQL text that TnDialect builds, and compares the values
// with those Qt computes. eval() selects the expression from VERSAO narrowed to the KALVO row, so
// one value comes back, or a null QVariant when there is no such row. The settings test needs no
// database: it points the process-wide settings and data directory at a temporary one, reads
// connection parameters from them and puts both back at the end.
QVariant eval(const QString &expr, const QVariantList &params = {})
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("SELECT ") + expr + QStringLiteral(" AS V FROM VERSAO WHERE CHAVE = 'KALVO'"), params);
    return r->IsEmpty() ? QVariant() : r->Fields(0)->Value();
}

TEST_F(DbDialectTest, ExpressionsMeanTheSameOnEveryDatabase)
{
    const TnDialect &d = Con().Dialect();
    EXPECT_EQ(nValor::AsDate(eval(d.CurrentDate()), QStringLiteral("data")), QDate::currentDate());
    const QDateTime now = nValor::AsDateTime(eval(d.CurrentTimestamp()), QStringLiteral("agora"));
    // Up to two minutes of difference is allowed, in either direction, as the database and the
    // test may read different clocks.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 120) << now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(eval(d.Concat({QStringLiteral("'A'"), QStringLiteral("?"), QStringLiteral("'C'")}), {QStringLiteral("b")})
                  .toString(),
              QStringLiteral("AbC"));
    // Positions count from 1: four characters from the second one of "Conceição" are "once".
    EXPECT_EQ(eval(d.Substring(QStringLiteral("'Conceição'"), QStringLiteral("2"), QStringLiteral("4"))).toString(),
              QStringLiteral("once"));
    // SQLite's built-in upper changes ASCII letters only, so the full "AÇÃO" needs the dialect's
    // own handling. On PostgreSQL the result for accents depends on the database's locale, so the
    // server itself is asked what to expect.
    EXPECT_EQ(eval(d.Upper(QStringLiteral("?")), {QStringLiteral("ação")}).toString(),
              Kind() == TnTipoCon::SQLite ? QStringLiteral("AÇÃO") : eval(QStringLiteral("upper('ação')")).toString());
    EXPECT_EQ(nValor::AsDate(eval(d.DateLiteral(QDate(2024, 2, 29))), QStringLiteral("data")), QDate(2024, 2, 29));
    // The 300 milliseconds must survive the literal and the reading back.
    EXPECT_EQ(nValor::AsDateTime(eval(d.TimestampLiteral(QDateTime(QDate(2024, 2, 29), QTime(23, 1, 2, 300)))),
                                 QStringLiteral("data")),
              QDateTime(QDate(2024, 2, 29), QTime(23, 1, 2, 300)));
    // The length is given because the first byte is zero: without it QByteArray would stop there
    // and be empty.
    EXPECT_EQ(nValor::AsString(eval(d.BlobLiteral(QByteArray("\x00\x41", 2)))).toUtf8(), QByteArray("\x00\x41", 2));
}

TEST(ConnectionSettings, ParamsComeFromTheInstallationAndThePasswordFromItsSecrets)
{
    QTemporaryDir dir;
    TnSettings &s = TnSettings::Instance();
    // Comes before the first read or write of a setting, so the test stays off the machine's own
    // configuration.
    s.SetConfigDirForTests(dir.path());
    const QByteArray dadosAntes = qgetenv("KALVO_DATA_DIR");
    qputenv("KALVO_DATA_DIR", (dir.path() + QStringLiteral("/dados")).toUtf8());
    // With nothing set, the result is SQLite with a file in the data directory. That directory did
    // not exist, so the call also has to create it.
    TnDMConexao::Params p = TnDMConexao::ParamsFromSettings();
    EXPECT_EQ(p.kind, TnTipoCon::SQLite);
    EXPECT_EQ(p.file, dir.path() + QStringLiteral("/dados/kalvo.sqlite"));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/dados")).exists());

    s.SetValue(QStringLiteral("database/driver"), QStringLiteral("postgresql"));
    s.SetValue(QStringLiteral("database/host"), QStringLiteral("db.local"));
    s.SetValue(QStringLiteral("database/port"), 6543);
    s.SetValue(QStringLiteral("database/user"), QStringLiteral("kalvo"));
    s.SetSecret(QStringLiteral("database/password"), QStringLiteral("segredo"));
    p = TnDMConexao::ParamsFromSettings();
    EXPECT_EQ(p.kind, TnTipoCon::PostgreSQL);
    EXPECT_EQ(p.host, QStringLiteral("db.local"));
    EXPECT_EQ(p.port, 6543);
    // No database name was set above, so this is a default.
    EXPECT_EQ(p.database, QStringLiteral("kalvo"));
    EXPECT_EQ(p.user, QStringLiteral("kalvo"));
    EXPECT_EQ(p.password, QStringLiteral("segredo"));

    // An unknown driver is refused and does not fall back to SQLite.
    s.SetValue(QStringLiteral("database/driver"), QStringLiteral("firebird"));
    EXPECT_THROW(TnDMConexao::ParamsFromSettings(), EnException);
    qputenv("KALVO_DATA_DIR", dadosAntes);
    s.SetConfigDirForTests(QString());
}

} // namespace
