// Insert and read-back rate of the framework's prepared statements on SQLite, beside the same work on the SQLite C API.
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{

// Sizes the data, divides the times in print and is the record count that runFramework expects, so
// the three stay in step.
constexpr int kRows = 100000;

// SQLite does not enforce the declared lengths and scales. The dates are bound as text such as
// 2005-03-09, which is not a number and so stays text in the DATE column.
const char *kCreate = "CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, ESC INTEGER, CLIENTE INTEGER, "
                      "NOME VARCHAR(60), OBS VARCHAR(100), VALOR NUMERIC(18,2), TAXA NUMERIC(18,6), DATA DATE, "
                      "QTD INTEGER, SITUACAO CHAR(1))";
// The column order here and in kSelect is a contract with the positions used below: 1 to 10 in the
// sqlite3_bind calls, 0 to 9 in SetParam and in the sqlite3_column calls.
const char *kInsert = "INSERT INTO BENCH (ID, ESC, CLIENTE, NOME, OBS, VALOR, TAXA, DATA, QTD, SITUACAO) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *kSelect = "SELECT ID, ESC, CLIENTE, NOME, OBS, VALOR, TAXA, DATA, QTD, SITUACAO FROM BENCH ORDER BY ID";

// One row as each side holds it naturally.
struct Row {
    int id, esc, cliente, qtd;
    qint64 cents;      // VALOR * 100
    qint64 millionths; // TAXA * 10^6
    int year, month, day;
    std::string nome, obs, situacao;
};

struct Figures {
    double insertSeconds = 0;
    double readSeconds = 0;
    long long check = 0; // sum of the amounts in cents, read back
};

// The fixed seed makes every run work on the same rows, so figures from different runs compare
// like with like.
std::vector<Row> makeRows()
{
    std::mt19937 rng(7);
    std::vector<Row> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        Row &r = rows[size_t(i)];
        r.id = i + 1;
        r.esc = int(rng() % 50) + 1;
        r.cliente = int(rng() % 100000);
        r.qtd = int(rng() % 1000);
        r.cents = qint64(rng() % 10000000000ULL) - 5000000000LL;
        r.millionths = qint64(rng() % 1000000000ULL);
        r.year = 2000 + int(rng() % 30);
        r.month = int(rng() % 12) + 1;
        // Days stop at 28, so the date is valid in any month, February included.
        r.day = int(rng() % 28) + 1;
        r.nome = "Cliente número " + std::to_string(r.cliente) + " Conceição";
        r.obs = "Observação do lançamento " + std::to_string(i) + " com texto um pouco mais longo";
        r.situacao = (i % 3) ? "A" : "B";
    }
    return rows;
}

// SQLite reports success as OK, DONE or ROW depending on the call, so one helper can take the
// result of open, exec, prepare and step. Any other code prints the connection's message and ends
// the program.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The file must be new, because the plain CREATE TABLE fails if BENCH already exists.
Figures runDirect(const QString &file, const std::vector<Row> &rows)
{
    Figures f;
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
    // The framework connection's own settings (framework/data/Connection.cpp).
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                       "PRAGMA cache_size = -16384",
                       nullptr, nullptr, nullptr),
          db, "pragma");
    check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db, "create");

    // The schema is in place before the clock starts; the timed part runs from BEGIN through the
    // prepare and the inserts to the COMMIT.
    QElapsedTimer t;
    t.start();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *ins = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &ins, nullptr), db, "prepare");
    char date[16];
    for (const Row &r : rows) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings. On
        // the first row the reset does nothing.
        sqlite3_reset(ins);
        sqlite3_bind_int(ins, 1, r.id);
        sqlite3_bind_int(ins, 2, r.esc);
        sqlite3_bind_int(ins, 3, r.cliente);
        // SQLITE_STATIC makes SQLite use the string's own memory without a copy. That holds
        // because the row stays unchanged in the vector until the step below has run.
        sqlite3_bind_text(ins, 4, r.nome.data(), int(r.nome.size()), SQLITE_STATIC);
        sqlite3_bind_text(ins, 5, r.obs.data(), int(r.obs.size()), SQLITE_STATIC);
        sqlite3_bind_double(ins, 6, double(r.cents) / 100.0);
        sqlite3_bind_double(ins, 7, double(r.millionths) / 1e6);
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.year, r.month, r.day);
        // The date buffer is overwritten for each row, so SQLite is told to take its own copy. The
        // length 10 is that of 2005-03-09, without the closing zero.
        sqlite3_bind_text(ins, 8, date, 10, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 9, r.qtd);
        sqlite3_bind_text(ins, 10, r.situacao.data(), int(r.situacao.size()), SQLITE_STATIC);
        check(sqlite3_step(ins), db, "insert");
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    f.insertSeconds = double(t.nsecsElapsed()) / 1e9;

    t.restart();
    sqlite3_stmt *sel = nullptr;
    check(sqlite3_prepare_v2(db, kSelect, -1, &sel, nullptr), db, "prepare");
    std::vector<Row> back;
    back.reserve(rows.size());
    while (sqlite3_step(sel) == SQLITE_ROW) {
        Row r;
        r.id = sqlite3_column_int(sel, 0);
        r.esc = sqlite3_column_int(sel, 1);
        r.cliente = sqlite3_column_int(sel, 2);
        // The pointer from SQLite is good only until the next step, so the text is copied. The
        // byte count is asked for after the text, so it matches the UTF-8 form just returned.
        r.nome.assign(reinterpret_cast<const char *>(sqlite3_column_text(sel, 3)),
                      size_t(sqlite3_column_bytes(sel, 3)));
        r.obs.assign(reinterpret_cast<const char *>(sqlite3_column_text(sel, 4)), size_t(sqlite3_column_bytes(sel, 4)));
        // Rounding is needed because most decimal fractions have no exact double: 1.15 * 100 comes
        // out just under 115, and a plain cast would give 114.
        r.cents = qint64(std::llround(sqlite3_column_double(sel, 5) * 100.0));
        r.millionths = qint64(std::llround(sqlite3_column_double(sel, 6) * 1e6));
        const char *d = reinterpret_cast<const char *>(sqlite3_column_text(sel, 7));
        std::sscanf(d, "%d-%d-%d", &r.year, &r.month, &r.day);
        r.qtd = sqlite3_column_int(sel, 8);
        r.situacao.assign(reinterpret_cast<const char *>(sqlite3_column_text(sel, 9)),
                          size_t(sqlite3_column_bytes(sel, 9)));
        f.check += r.cents;
        back.push_back(std::move(r));
    }
    // The statement is finalized before the close, since sqlite3_close refuses to close a
    // connection that still has open statements.
    sqlite3_finalize(sel);
    f.readSeconds = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return f;
}

// Uses a connection of its own rather than the shared one, so its address is passed to each data
// set. Like runDirect, it creates the table and so needs a new file.
Figures runFramework(const QString &file, const std::vector<Row> &rows)
{
    Figures f;
    TnDMConexao con;
    TnDMConexao::Params p;
    p.file = file;
    con.Open(p);
    TnSQLDataSet(QString::fromLatin1(kCreate), &con).ExecSQL();

    // The values as module code holds them: QString, Decimal, QDate.
    struct Native {
        QString nome, obs, situacao;
        Decimal valor, taxa;
        QDate data;
    };
    // The conversion to Qt and Decimal values happens before the clock starts, so the insert time
    // holds the binding and execution, not the building of the values.
    std::vector<Native> natives;
    natives.reserve(rows.size());
    // The raw integers go in with their scale, so no double is involved: 12345 cents at scale 2 is
    // 123.45, and 1234567 millionths at scale 6 is 1.234567.
    for (const Row &r : rows)
        natives.push_back({QString::fromStdString(r.nome), QString::fromStdString(r.obs),
                           QString::fromStdString(r.situacao), Decimal::FromRaw(r.cents, 2),
                           Decimal::FromRaw(r.millionths, 6), QDate(r.year, r.month, r.day)});

    QElapsedTimer t;
    t.start();
    con.StartTransaction();
    TnSQLDataSet ins(QString::fromLatin1(kInsert), &con);
    // Prepared once; the loop then only changes the ten parameters and executes again.
    ins.Prepare();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const Native &n = natives[i];
        ins.SetParam(0, r.id);
        ins.SetParam(1, r.esc);
        ins.SetParam(2, r.cliente);
        ins.SetParam(3, n.nome);
        ins.SetParam(4, n.obs);
        // Decimal is not one of QVariant's built-in types, so it is wrapped with fromValue, while
        // the integers, strings and date are passed as they are.
        ins.SetParam(5, QVariant::fromValue(n.valor));
        ins.SetParam(6, QVariant::fromValue(n.taxa));
        ins.SetParam(7, n.data);
        ins.SetParam(8, r.qtd);
        ins.SetParam(9, n.situacao);
        ins.ExecSQL();
    }
    con.Commit();
    f.insertSeconds = double(t.nsecsElapsed()) / 1e9;

    t.restart();
    TnSQLDataSet sel(QString::fromLatin1(kSelect), &con);
    std::unique_ptr<TnClientDataSet> ds(sel.Open());
    // The field is looked up by name once, outside the loop; it then gives the value of whichever
    // record the data set stands on.
    const TnField *valor = ds->FieldByName(QStringLiteral("VALOR"));
    Decimal sum;
    for (ds->First(); !ds->Eof(); ds->Next())
        sum += valor->AsDecimal();
    // Brought to scale 2, the mantissa is the sum in cents, the unit runDirect adds up: 123.45
    // becomes 12345.
    f.check = sum.WithScale(2).Mantissa();
    f.readSeconds = double(t.nsecsElapsed()) / 1e9;
    // Checked after the clock is read, so it costs the measurement nothing. A wrong count ends the
    // run through the handler in main.
    if (ds->RecordCount() != kRows)
        throw EnException(QStringLiteral("lidos %1 registros").arg(ds->RecordCount()));
    con.Close();
    return f;
}

// The total rate divides the rows by the summed time and is not the mean of the two rates: 0.25 s
// and 0.15 s give 400000 and 666667 rows/s, but 250000 in total.
void print(const char *name, const Figures &f)
{
    std::printf("%-12s insert %9.0f rows/s (%.3f s)   read %9.0f rows/s (%.3f s)   total %9.0f rows/s\n", name,
                kRows / f.insertSeconds, f.insertSeconds, kRows / f.readSeconds, f.readSeconds,
                kRows / (f.insertSeconds + f.readSeconds));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<Row> rows = makeRows();
    try {
        // Best of three rounds for each side, taken in turns, so that the load of the machine weighs on both alike.
        Figures direct, framework;
        for (int round = 0; round < 3; ++round) {
            // The round number goes into the file names, so each round starts on a database that
            // does not exist yet.
            const QString n = QString::number(round);
            const Figures d = runDirect(dir.path() + QStringLiteral("/direct") + n + QStringLiteral(".sqlite"), rows);
            const Figures f =
                runFramework(dir.path() + QStringLiteral("/framework") + n + QStringLiteral(".sqlite"), rows);
            // Insert and read keep their own minimum, so the two best times of one side may come
            // from different rounds. Round 0 is always taken, because the initial 0 would beat any
            // real time.
            if (round == 0 || d.insertSeconds < direct.insertSeconds)
                direct.insertSeconds = d.insertSeconds;
            if (round == 0 || d.readSeconds < direct.readSeconds)
                direct.readSeconds = d.readSeconds;
            if (round == 0 || f.insertSeconds < framework.insertSeconds)
                framework.insertSeconds = f.insertSeconds;
            if (round == 0 || f.readSeconds < framework.readSeconds)
                framework.readSeconds = f.readSeconds;
            // The last round's sum is enough for the comparison, as the rounds all insert the same
            // rows.
            direct.check = d.check;
            framework.check = f.check;
        }
        std::printf("%d rows of 10 columns, one transaction, SQLite %s, best of 3 rounds\n", kRows,
                    sqlite3_libversion());
        print("SQLite C API", direct);
        print("framework", framework);
        // Direct time over framework time equals the framework's rate as a share of the direct
        // one: 0.2 s against 0.4 s prints 0.50, half the speed.
        std::printf("framework / direct: insert %.2f, read %.2f, total %.2f\n",
                    direct.insertSeconds / framework.insertSeconds, direct.readSeconds / framework.readSeconds,
                    (direct.insertSeconds + direct.readSeconds) / (framework.insertSeconds + framework.readSeconds));
        // Both sums are whole cents, so they are compared exactly, with no tolerance. A difference
        // returns 1 after the figures have been printed.
        if (direct.check != framework.check) {
            std::fprintf(stderr, "read-back sums differ: %lld vs %lld\n", direct.check, framework.check);
            return 1;
        }
    } catch (const EnException &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
