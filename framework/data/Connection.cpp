// The database connection.
#include "framework/data/Connection.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/ComandosGuardados.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <sqlite3.h>

namespace
{

// Opens a SQLite or PostgreSQL connection through Qt, prepares its session and refuses a database
// that alters decimal values. Transactions nest by a depth count: the outermost level alone sends
// the begin and the COMMIT, while a rollback at an inner level undoes the real transaction and
// dooms the levels around it until they unwind. Savepoints form a stack, and work registered for
// the end of the transaction carries the stack height of its time, so that a partial rollback
// undoes just what came after it. A failed statement marks the innermost savepoint or the
// transaction, and CheckCanExecute then refuses work until that mark is rolled back.
std::atomic<int> gConnectionSeq{0};

constexpr int kEsperaBloqueioSegundos = TnDMConexao::EsperaBloqueioSegundos;

// upper()/lower() for every letter, not only ASCII (SQLite's own stop at ASCII).
void sqliteCase(sqlite3_context *ctx, int, sqlite3_value **argv, bool upper)
{
    // NULL stays NULL; reading it as text would turn it into an empty string.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is asked for before its size: sqlite3_value_bytes16 measures the UTF-16 form that
    // sqlite3_value_text16 has just produced. The size is in bytes, so "ção" gives 6 bytes and 3
    // QChars.
    const auto *p = static_cast<const QChar *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString s(p, bytes / int(sizeof(QChar)));
    const QString r = upper ? s.toUpper() : s.toLower();
    // SQLITE_TRANSIENT makes SQLite copy the text at once, needed because r dies when this
    // function returns.
    sqlite3_result_text16(ctx, r.utf16(), int(r.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

void sqliteUpper(sqlite3_context *ctx, int n, sqlite3_value **argv)
{
    sqliteCase(ctx, n, argv, true);
}

void sqliteLower(sqlite3_context *ctx, int n, sqlite3_value **argv)
{
    sqliteCase(ctx, n, argv, false);
}

TnDMConexao *gProgramConnection = nullptr;

void closeProgramConnection()
{
    if (gProgramConnection)
        gProgramConnection->Close();
}

// In the database a savepoint is named by its level (the caller's name stays unique, so a stale one is refused):
// a level's statements are the same texts every time, and prepared once.
QString nomeNoBanco(qsizetype nivel)
{
    // Levels count from 0 and names from 1: the outermost savepoint is KV_NIVEL_1, and the next
    // one taken after its release is KV_NIVEL_1 again.
    return QStringLiteral("KV_NIVEL_%1").arg(nivel + 1);
}

// A savepoint statement on SQLite, through a statement kept prepared (a run that takes one per record would compile
// it every time); false on another database.
bool execPreparado(TnDMConexao &con, const QString &sql)
{
    if (con.PegarTipoCon() != TnTipoCon::SQLite)
        return false;
    TnSQLDataSet(sql, &con).ExecSQL();
    return true;
}

} // namespace

TnDMConexao::TnDMConexao() = default;

TnDMConexao::~TnDMConexao()
{
    Close();
    for (TnSQLDataSet *st : std::as_const(FStatements))
        st->Detach(true);
}

TnDMConexao::Params TnDMConexao::ParamsFromSettings(const QString &grupo)
{
    const TnSettings &s = TnSettings::Instance();
    // Only the group "database" has defaults. Another group without a driver setting gets an empty
    // driver, matches neither branch below and ends in the unknown database error.
    const bool principal = grupo == QLatin1String("database");
    const auto chave = [&grupo](const char *nome) -> QString { return grupo + QLatin1Char('/') + QLatin1String(nome); };
    Params p;
    const QString driver =
        s.Value(chave("driver"), principal ? QStringLiteral("sqlite") : QString()).toString().trimmed().toLower();
    // The default passed to Value covers a missing setting; the empty test also covers one that is
    // present but blank, for the main group only.
    if ((principal && driver.isEmpty()) || driver == QLatin1String("sqlite")) {
        p.kind = TnTipoCon::SQLite;
        p.file = s.Value(chave("file")).toString().trimmed();
        if (p.file.isEmpty()) {
            if (!principal)
                throw EnException(QStringLiteral("Informe o arquivo do banco de dados em %1.").arg(chave("file")));
            p.file = s.DataDir() + QStringLiteral("/kalvo.sqlite");
        }
        // SQLite creates a missing file but not its folder, so the main database's folder is made
        // here. For another group a missing folder makes the opening fail.
        if (principal)
            QDir().mkpath(QFileInfo(p.file).absolutePath());
    } else if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres")) {
        p.kind = TnTipoCon::PostgreSQL;
        p.host = s.Value(chave("host")).toString().trimmed();
        // toInt clears ok for text that is not a number, and the range test refuses the rest:
        // "abc", 0 and 70000 all end in the same error.
        bool ok = false;
        const int port = s.Value(chave("port"), 5432).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            throw EnException(QStringLiteral("Porta inválida em %1.").arg(chave("port")));
        p.port = port;
        p.database = s.Value(chave("name"), principal ? QStringLiteral("kalvo") : QString()).toString().trimmed();
        p.user = s.Value(chave("user")).toString().trimmed();
        p.password = s.Secret(chave("password"));
        p.schema = s.Value(chave("schema")).toString().trimmed(); // optional: first in search_path
    } else {
        throw EnException(QStringLiteral("Banco de dados \"%1\" desconhecido em %2 (use sqlite ou postgresql).")
                              .arg(driver, chave("driver")));
    }
    return p;
}

void TnDMConexao::Open(const Params &params)
{
    Close();
    // Qt keeps connections in a process-wide table by name, and adding a name in use replaces the
    // earlier connection. The counter gives each Open a name of its own.
    FName = QStringLiteral("kalvo-%1").arg(++gConnectionSeq);
    FParams = params;
    // The password is kept apart, so FParams never holds it; OpenLike has to join the two again.
    FPassword = params.password;
    FParams.password.clear();
    {
        QSqlDatabase db;
        if (params.kind == TnTipoCon::SQLite) {
            if (params.file.isEmpty())
                throw EnDatabase(QStringLiteral("Arquivo do banco de dados não informado."));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
            db.setDatabaseName(params.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            // The schema name is later written into the text of SET search_path, where no
            // parameter can be bound, so it must pass as an identifier before connecting.
            if (!params.schema.isEmpty())
                nValidarIdentificador(params.schema, QStringLiteral("esquema"));
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FName);
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(params.user);
            db.setPassword(FPassword);
            // Backslashes are plain characters in literals from the first statement on
            // (the driver decides how it quotes text when it connects).
            db.setConnectOptions(QStringLiteral("connect_timeout=10;options='-c standard_conforming_strings=on'"));
        }
        // Makes the driver hand over numerics as text instead of doubles, which CheckExactness
        // depends on for its comparison of digits.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            const QString why = db.lastError().text();
            // The local handle is emptied first, because removeDatabase expects no QSqlDatabase
            // copy of that name to be in use. The error text was copied before, while the handle
            // was still there.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FName);
            const QString where = params.kind == TnTipoCon::SQLite
                                      ? params.file
                                      : QStringLiteral("%1 em %2").arg(params.database, params.host);
            throw EnDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(where, why));
        }
        if (params.kind == TnTipoCon::SQLite) {
            // The driver's handle is a QVariant whose content is cast by hand, so its type name is
            // compared first. On a mismatch FSqlite stays null and the check below refuses the
            // connection. The pointer is borrowed: Qt's driver closes it.
            const QVariant h = db.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                FSqlite = *static_cast<sqlite3 *const *>(h.constData());
        }
    }
    // Set before Setup, because Exec refuses to run while FOpen is false. If the setup or the
    // check throws, Close takes everything down again and the error goes on.
    FOpen = true;
    try {
        if (params.kind == TnTipoCon::SQLite && !FSqlite)
            throw EnDatabase(QStringLiteral("O driver SQLite não deu acesso à conexão."));
        Setup();
        CheckExactness();
    } catch (...) {
        Close();
        throw;
    }
}

void TnDMConexao::OpenLike(const TnDMConexao &other)
{
    if (!other.IsOpen())
        throw EnDatabase(QStringLiteral("A conexão de origem não está aberta."));
    Params p = other.FParams;
    p.password = other.FPassword;
    Open(p);
}

void TnDMConexao::Setup()
{
    if (FParams.kind == TnTipoCon::SQLite) {
        auto *db = static_cast<sqlite3 *>(FSqlite);
        sqlite3_busy_timeout(db, 10000);
        // Outside any transaction: foreign keys are off per connection until set, and the setting is
        // ignored inside a transaction.
        Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // With the WAL journal, NORMAL syncs at checkpoints rather than at each commit: a power
        // cut may lose the latest commits but does not corrupt the file.
        Exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // 16 MiB of page cache per connection (SQLite's default is 2 MiB): a run writing some thousand
        // invoices keeps its pages in memory until the commit instead of spilling them to the WAL halfway.
        Exec(QStringLiteral("PRAGMA cache_size = -16384"));
        // A function registered this way belongs to this connection alone, so every Open registers
        // it again. It replaces the built-in one of the same name and argument count.
        sqlite3_create_function_v2(db, "upper", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, sqliteUpper, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(db, "lower", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, sqliteLower, nullptr,
                                   nullptr, nullptr);
        TnSQLDataSet q(QStringLiteral("PRAGMA foreign_keys"), this);
        std::unique_ptr<TnClientDataSet> r(q.Open());
        if (r->IsEmpty() || r->Fields(0)->AsInteger() != 1)
            throw EnDatabase(QStringLiteral("O SQLite desta instalação não aceita chaves estrangeiras."));
    } else {
        Exec(QStringLiteral("SET standard_conforming_strings = on"));
        Exec(QStringLiteral("SET client_encoding = 'UTF8'"));
        Exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
        Exec(QStringLiteral("SET client_min_messages = WARNING"));
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        // The zone goes into a quoted literal, so a name with a quote in it is skipped and the
        // server's zone stays.
        if (!zone.isEmpty() && !zone.contains(QLatin1Char('\''))) {
            try {
                Exec(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
            } catch (const EnDatabase &) {
                // A zone name the server does not know: its own zone stays.
            }
        }
        // A writer that waits for another's row lock gives up with a clear message instead of hanging.
        Exec(QStringLiteral("SET lock_timeout = '%1s'").arg(kEsperaBloqueioSegundos));
        // In quotes the name keeps its letter case. It is the only schema listed, so a table in
        // another one, public included, is found only when written with its schema.
        if (!FParams.schema.isEmpty())
            Exec(QStringLiteral("SET search_path TO \"%1\"").arg(FParams.schema));
    }
}

// Refuses a driver or database that does not keep NUMERIC amounts and rates exactly. PostgreSQL is asked in one
// query of the values cast to the columns' types (no table is made for it: a start writes nothing to the catalog);
// SQLite, whose casts are not its columns' affinity, stores them in a table of the connection's own.
void TnDMConexao::CheckExactness()
{
    // The extremes have fifteen significant digits (13 + 2 here, 9 + 6 in the rates), the most
    // that a double is certain to carry; the others are the smallest step of each scale, with both
    // signs.
    static const char *const amounts[] = {"9999999999999.99", "-9999999999999.99", "-0.01", "0.01", "1234567890123.45"};
    static const char *const rates[] = {"999999999.999999", "-999999999.999999", "0.000001", "-0.000001",
                                        "123456789.123456"};
    const auto conferir = [&](TnClientDataSet &r) {
        // Row i must hold pair i, so both selects sort by N. A missing row leaves the texts empty
        // and is refused as a mismatch, so a short result cannot pass.
        for (int i = 0; i < 5; ++i) {
            const QString a = QString::fromLatin1(amounts[i]), b = QString::fromLatin1(rates[i]);
            QString gotA, gotB;
            if (!r.Eof()) {
                gotA = r.Fields(1)->AsString();
                gotB = r.Fields(2)->AsString();
            }
            if (gotA != a || gotB != b)
                throw EnDatabase(QStringLiteral("O banco de dados não guarda valores decimais com exatidão "
                                                "(%1 foi lido como \"%2\"); a conexão foi recusada.")
                                     .arg(gotA != a ? a : b, gotA != a ? gotA : gotB));
            r.Next();
        }
    };
    if (FParams.kind == TnTipoCon::PostgreSQL) {
        QStringList partes;
        QVariantList valores;
        for (int i = 0; i < 5; ++i) {
            partes << QStringLiteral("SELECT %1 AS N, CAST(? AS NUMERIC(18,2)) AS V2, CAST(? AS NUMERIC(18,6)) AS V6")
                          .arg(i);
            valores << Decimal::Parse(QString::fromLatin1(amounts[i])).ToVariant()
                    << Decimal::Parse(QString::fromLatin1(rates[i])).ToVariant();
        }
        // UNION ALL promises no row order, so ORDER BY N puts the rows back in array order. The
        // values were added pair by pair, V2 then V6, to match the ten placeholders.
        TnSQLDataSet sel(partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY N"), this);
        std::unique_ptr<TnClientDataSet> r(sel.Open(valores));
        conferir(*r);
        return;
    }
    Exec(QStringLiteral("CREATE TEMP TABLE KV_EXATIDAO (N INTEGER, V2 NUMERIC(18,2), V6 NUMERIC(18,6))"));
    try {
        TnSQLDataSet ins(QStringLiteral("INSERT INTO KV_EXATIDAO (N, V2, V6) VALUES (?, ?, ?)"), this);
        for (int i = 0; i < 5; ++i)
            ins.ExecSQL({i, Decimal::Parse(QString::fromLatin1(amounts[i])).ToVariant(),
                         Decimal::Parse(QString::fromLatin1(rates[i])).ToVariant()});
        TnSQLDataSet sel(QStringLiteral("SELECT N, V2, V6 FROM KV_EXATIDAO ORDER BY N"), this);
        std::unique_ptr<TnClientDataSet> r(sel.Open());
        conferir(*r);
    } catch (...) {
        try {
            // A failure to drop is swallowed so that the caller gets the first error, the one
            // telling why the connection was refused.
            Exec(QStringLiteral("DROP TABLE KV_EXATIDAO"));
        } catch (const EnException &) {
        }
        throw;
    }
    // The statements and the dataset ended with the try block. SQLite refuses to drop a table that
    // an unfinished select is still reading.
    Exec(QStringLiteral("DROP TABLE KV_EXATIDAO"));
}

void TnDMConexao::Close()
{
    // Statements go before the database does: SQLite does not close a connection properly while
    // prepared statements on it are unfinalized. The ROLLBACK below must in turn come before FOpen
    // is cleared, since Exec tests it.
    ReleaseStatements();
    nLiberarComandosGuardados(FSqlite);
    if (FOpen && FRealOpen) {
        try {
            Exec(QStringLiteral("ROLLBACK"));
        } catch (const EnException &) {
        }
    }
    FKept.clear();
    const bool desfeita = FDepth > 0;
    FOpen = false;
    FSqlite = nullptr;
    FDepth = 0;
    FDoomed = false;
    FRealOpen = false;
    FSavepoints.clear();
    // The undo callbacks run after the state is reset, so one that looks at this connection finds
    // it closed and outside any transaction. The depth was noted beforehand for this test.
    if (desfeita)
        TransacaoTerminou(false);
    if (!FName.isEmpty()) {
        {
            // Passing false gets the handle without opening the connection. The inner block
            // destroys that handle before removeDatabase, which expects none in use.
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(FName);
        FName.clear();
    }
}

bool TnDMConexao::IsOpen() const
{
    return FOpen;
}

QSqlDatabase TnDMConexao::Database() const
{
    return QSqlDatabase::database(FName, false);
}

// Tests only that the connection is open, not whether the transaction is doomed: the ROLLBACK that
// ends a doomed transaction comes through here. It does not call NoteStatementFailed either.
void TnDMConexao::Exec(const QString &sql)
{
    if (!FOpen)
        throw EnDatabase(QStringLiteral("Não há conexão aberta com o banco de dados."));
    if (FParams.kind == TnTipoCon::SQLite) {
        char *err = nullptr;
        const int rc = sqlite3_exec(static_cast<sqlite3 *>(FSqlite), sql.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            // The message is copied and SQLite's buffer freed before the error is raised, as
            // nothing after that would free it.
            const QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_free(err);
            nErroDoDriver(Dialect(), QString::number(sqlite3_extended_errcode(static_cast<sqlite3 *>(FSqlite))), text);
        }
        return;
    }
    QSqlQuery q(Database());
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        nErroDoDriver(Dialect(), e.nativeErrorCode(),
                      (e.databaseText().isEmpty() ? e.driverText() : e.databaseText()).trimmed());
    }
}

// Three nested calls send one begin and leave FDepth at 3; the first two Commits only count down
// and the third sends COMMIT. The depth grows last, so a begin that fails leaves it at 0.
void TnDMConexao::StartTransaction()
{
    CheckCanExecute();
    if (FDepth == 0) {
        Exec(Dialect().BeginTransactionSQL());
        FRealOpen = true;
        FDoomed = false;
        FSavepoints.clear();
    }
    ++FDepth;
}

void TnDMConexao::Commit()
{
    if (FDepth == 0)
        throw EnDatabase(QStringLiteral("Não há transação aberta para confirmar."));
    // Each Commit of a doomed transaction gives up its own level and throws. With depth 2, an
    // inner RollBack leaves depth 1 and doomed; the outer Commit then reaches 0, clears the mark
    // and reports that nothing was written. ROLLBACK is sent here only if the real transaction is
    // still open.
    if (FDoomed) {
        if (--FDepth == 0) {
            if (FRealOpen) {
                FRealOpen = false;
                try {
                    Exec(QStringLiteral("ROLLBACK"));
                } catch (const EnException &) {
                }
            }
            FDoomed = false;
            FSavepoints.clear();
            ServerRolledBack();
            TransacaoTerminou(false);
        }
        throw EnDatabase(QStringLiteral("A transação foi desfeita por um erro anterior; nada foi gravado."));
    }
    if (FDepth > 1) {
        --FDepth;
        return;
    }
    // The level is given up before COMMIT is sent, so the transaction is over for the callers
    // whatever the outcome.
    FDepth = 0;
    FRealOpen = false;
    FSavepoints.clear();
    try {
        Exec(QStringLiteral("COMMIT"));
    } catch (const EnDatabase &e) {
        // A refused COMMIT can leave the transaction open (SQLite does so when the database is
        // busy), and the next begin would then fail.
        try {
            Exec(QStringLiteral("ROLLBACK"));
        } catch (const EnException &) {
        }
        ServerRolledBack();
        TransacaoTerminou(false);
        throw EnDatabase(
            QStringLiteral("Não foi possível confirmar a transação; nada foi gravado. %1").arg(e.Message()));
    }
    TransacaoTerminou(true);
}

void TnDMConexao::RollBack()
{
    if (FDepth == 0)
        return;
    // The real rollback happens at the first RollBack, whatever the depth. From depth 3 it sends
    // ROLLBACK and leaves 2, doomed; the next two calls only count down, and the mark clears at 0.
    if (FRealOpen) {
        FRealOpen = false;
        FSavepoints.clear();
        try {
            Exec(QStringLiteral("ROLLBACK"));
        } catch (const EnException &) {
            // Nothing to keep: the server drops the transaction with the failure.
        }
        ServerRolledBack();
        TransacaoTerminou(false);
    }
    --FDepth;
    FDoomed = FDepth > 0;
}

void TnDMConexao::AoTerminarTransacao(std::function<void()> confirmada, std::function<void()> desfeita)
{
    if (FDepth == 0 || !FRealOpen) {
        if (FDepth == 0 && confirmada)
            confirmada();
        else if (desfeita)
            desfeita(); // the levels unwind from a rollback: the work is undone already
        return;
    }
    // The stack height tells which savepoints the work is inside: registered under two savepoints
    // it gets 2, and a rollback to either of them undoes it.
    FAoTerminar.push_back({std::move(confirmada), std::move(desfeita), FSavepoints.size()});
}

void TnDMConexao::TransacaoTerminou(bool confirmada)
{
    std::vector<TnAoTerminar> pendentes;
    // The list is emptied before any callback runs, so each one runs once, and a callback may
    // register new work without disturbing this loop.
    pendentes.swap(FAoTerminar);
    // Undone in the reverse order of the work; confirmed in its order.
    if (!confirmada)
        std::reverse(pendentes.begin(), pendentes.end());
    for (TnAoTerminar &t : pendentes) {
        const std::function<void()> &f = confirmada ? t.confirmada : t.desfeita;
        if (!f)
            continue;
        // The transaction's outcome is settled by now, so a standard exception is only logged and
        // the remaining callbacks still run.
        try {
            f();
        } catch (const std::exception &e) {
            qWarning("Ao terminar a transação: %s", e.what());
        }
    }
}

void TnDMConexao::DesfazerDesde(qsizetype nivel)
{
    // The items above `nivel` are the tail of FAoTerminar (see ReleaseSavepoint).
    auto inicio = FAoTerminar.end();
    while (inicio != FAoTerminar.begin() && std::prev(inicio)->nivel > nivel)
        --inicio;
    // With levels 0, 1, 2, 2 and nivel 1, the last two are taken out and the others stay. They
    // leave FAoTerminar before they run, so the end of the transaction does not run them again.
    std::vector<TnAoTerminar> desfeitas(std::make_move_iterator(inicio), std::make_move_iterator(FAoTerminar.end()));
    FAoTerminar.erase(inicio, FAoTerminar.end());
    for (auto it = desfeitas.rbegin(); it != desfeitas.rend(); ++it)
        if (it->desfeita) {
            try {
                it->desfeita();
            } catch (const std::exception &e) {
                qWarning("Ao desfazer até o ponto de salvamento: %s", e.what());
            }
        }
}

QString TnDMConexao::Savepoint()
{
    CheckCanExecute();
    if (FDepth == 0)
        throw EnDatabase(QStringLiteral("Ponto de salvamento fora de uma transação."));
    const QString name = QStringLiteral("KV_SP_%1").arg(++FSavepointSeq);
    if (const QString sql = QStringLiteral("SAVEPOINT ") + nomeNoBanco(FSavepoints.size()); !execPreparado(*this, sql))
        Exec(sql);
    // Recorded only after the database accepted the savepoint. KV_SP_7 and KV_SP_8, the second
    // taken after the first's release, share one database name, yet a late request for KV_SP_7
    // finds no entry and throws.
    FSavepoints.append({name, false});
    return name;
}

void TnDMConexao::ReleaseSavepoint(const QString &name)
{
    qsizetype i = FSavepoints.size() - 1;
    while (i >= 0 && FSavepoints[i].name != name)
        --i;
    if (i < 0)
        throw EnDatabase(QStringLiteral("Ponto de salvamento %1 inexistente.").arg(name));
    bool spoilt = false;
    // Releasing a level also releases those nested in it, so an unresolved failure in any of them
    // counts.
    for (qsizetype j = i; j < FSavepoints.size(); ++j)
        spoilt = spoilt || FSavepoints[j].spoilt;
    // The work registered inside now belongs to the enclosing level. Releasing the second of three
    // savepoints (i = 1) lowers levels 2 and 3 to 1, so a later rollback to the first one (i = 0)
    // still undoes that work.
    FSavepoints.resize(i);
    // The levels along FAoTerminar never decrease (each is registered at the depth of its time, and releases and
    // rollbacks only lower the later ones): only the tail above `i` changes, so a transaction of many savepoints
    // and work items costs what it does, not their product.
    for (auto it = FAoTerminar.rbegin(); it != FAoTerminar.rend() && it->nivel > i; ++it)
        it->nivel = i;
    if (spoilt) {
        // The failure was not undone: it now spoils the enclosing level.
        if (FSavepoints.isEmpty())
            FDoomed = true;
        else
            FSavepoints.last().spoilt = true;
        return;
    }
    if (const QString sql = QStringLiteral("RELEASE SAVEPOINT ") + nomeNoBanco(i); !execPreparado(*this, sql))
        Exec(sql);
}

void TnDMConexao::RollbackToSavepoint(const QString &name)
{
    qsizetype i = FSavepoints.size() - 1;
    while (i >= 0 && FSavepoints[i].name != name)
        --i;
    if (i < 0)
        throw EnDatabase(QStringLiteral("Ponto de salvamento %1 inexistente.").arg(name));
    if (const QString sql = QStringLiteral("ROLLBACK TO SAVEPOINT ") + nomeNoBanco(i); !execPreparado(*this, sql))
        Exec(sql);
    // ROLLBACK TO drops the nested savepoints but keeps the named one, so it stays on the stack
    // and still has to be released. The database went first: if it refuses, the stack and the
    // callbacks are untouched.
    FSavepoints.resize(i + 1);
    DesfazerDesde(i);
    FSavepoints[i].spoilt = false;
    if (!FDoomed)
        ServerRolledBack();
}

// True while PostgreSQL would refuse any command but a rollback. SQLite goes on accepting commands
// after a failed statement, so it answers false there.
bool TnDMConexao::ServerTransactionSpoilt() const
{
    if (FParams.kind != TnTipoCon::PostgreSQL || !FRealOpen)
        return false;
    if (FDoomed)
        return true;
    for (const SavepointLevel &l : FSavepoints)
        if (l.spoilt)
            return true;
    return false;
}

// Takes over a query that cannot be destroyed yet: Qt's PostgreSQL driver releases a prepared
// statement with a command, which the server refuses in a failed transaction.
void TnDMConexao::KeepUntilRollback(QSqlQuery &&query)
{
    FKept.append(std::move(query));
}

void TnDMConexao::ServerRolledBack()
{
    FKept.clear(); // their prepared statements can be released now
}

void TnDMConexao::SetUsuario(int codigo, const QString &login)
{
    FCodigoUsuario = codigo;
    FLoginUsuario = login;
}

// The dataset outlives the statement that filled it and belongs to the caller, who must delete it.
TnClientDataSet *TnDMConexao::ExecuteQuery(const QString &select, const QVariantList &params)
{
    TnSQLDataSet q(select, this);
    return q.Open(params);
}

int TnDMConexao::ExecuteDirect(const QString &statement, const QVariantList &params)
{
    TnSQLDataSet q(statement, this);
    return q.ExecSQL(params);
}

void TnDMConexao::RegisterStatement(TnSQLDataSet *st)
{
    FStatements.insert(st);
}

void TnDMConexao::UnregisterStatement(TnSQLDataSet *st)
{
    FStatements.remove(st);
}

void TnDMConexao::ReleaseStatements()
{
    for (TnSQLDataSet *st : std::as_const(FStatements))
        st->Detach();
}

void TnDMConexao::CheckCanExecute() const
{
    if (!FOpen)
        throw EnDatabase(QStringLiteral("Não há conexão aberta com o banco de dados."));
    if (FDepth > 0 && FDoomed)
        throw EnDatabase(QStringLiteral("A transação foi desfeita por um erro; nenhum comando é aceito até que ela "
                                        "seja encerrada (RollBack)."));
    // Looking at the innermost level is enough: a failure marks that one, no savepoint can be
    // taken on top of a marked one, and a release hands the mark down to the level around it.
    if (!FSavepoints.isEmpty() && FSavepoints.last().spoilt)
        throw EnDatabase(QStringLiteral("Um comando falhou dentro do ponto de salvamento %1; volte a ele antes de "
                                        "continuar.")
                             .arg(FSavepoints.last().name));
}

void TnDMConexao::NoteStatementFailed()
{
    if (FDepth == 0 || !FOpen)
        return;
    if (FParams.kind == TnTipoCon::SQLite) {
        // Some failures (disk full, I/O) make SQLite drop the transaction by itself.
        if (sqlite3_get_autocommit(static_cast<sqlite3 *>(FSqlite))) {
            // With the real transaction marked as gone, Commit and RollBack only unwind the levels
            // and send no ROLLBACK, which SQLite would reject with no transaction open.
            FRealOpen = false;
            FDoomed = true;
            FSavepoints.clear();
        }
        // An ordinary failure on SQLite, such as a violated constraint, undoes that statement
        // alone; the transaction goes on and nothing is marked.
        return;
    }
    // PostgreSQL refuses everything after a failure until the transaction or a savepoint is rolled back.
    if (FSavepoints.isEmpty())
        FDoomed = true;
    else
        FSavepoints.last().spoilt = true;
}

TnDMConexao &nDMConexao()
{
    // The first call creates the object without opening it, so callers have to open it or test
    // IsOpen, as nSQLConnectionNew does.
    if (!gProgramConnection) {
        gProgramConnection = new TnDMConexao; // lives for the whole program; closed with the application
        if (QCoreApplication::instance())
            qAddPostRoutine(closeProgramConnection);
    }
    return *gProgramConnection;
}

TnSavepoint::~TnSavepoint()
{
    if (FDone)
        return;
    try {
        // Both calls are needed: the rollback undoes the work but leaves the savepoint on the
        // stack, and the release takes it off.
        FCon.RollbackToSavepoint(FName);
        FCon.ReleaseSavepoint(FName);
    } catch (const EnException &) {
        // The transaction is gone already (rolled back): nothing left to undo.
    }
}

void TnSavepoint::Release()
{
    FDone = true;
    FCon.ReleaseSavepoint(FName);
}

void TnSavepoint::RollbackTo()
{
    // FDone stays false, so the object can go on being used after this and still ends its
    // savepoint by Release or in the destructor.
    FCon.RollbackToSavepoint(FName);
}

TnTransacao::~TnTransacao()
{
    if (FDone)
        return;
    // Leaving the scope without Commit, by an exception or an early return, rolls back the real
    // transaction, the work of enclosing levels included.
    try {
        FCon.RollBack();
    } catch (const EnException &) {
    }
}

void TnTransacao::Commit()
{
    // Set before the call because Commit gives up its level even when it throws; a RollBack from
    // the destructor would then hit a level of an enclosing transaction.
    FDone = true;
    FCon.Commit();
}

std::unique_ptr<TnDMConexao> nSQLConnectionNew(const QString &grupo)
{
    auto con = std::make_unique<TnDMConexao>();
    TnDMConexao &programa = nDMConexao();
    const bool temDriver =
        !TnSettings::Instance().Value(grupo + QStringLiteral("/driver")).toString().trimmed().isEmpty();
    // A group with its own driver setting is opened from the settings; one without it copies the
    // program's connection. If that one is not open, the settings decide, and for a group other
    // than "database" the missing driver is then an error.
    if (temDriver || !programa.IsOpen())
        con->Open(TnDMConexao::ParamsFromSettings(grupo));
    else
        con->OpenLike(programa);
    // The user is copied as it stands now; a later SetUsuario on the program's connection does not
    // reach this one.
    if (programa.IsOpen())
        con->SetUsuario(programa.CodigoUsuario(), programa.LoginUsuario());
    return con;
}
