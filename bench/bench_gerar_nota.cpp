// Invoice generation rate: an office with N clients, each with a contract and three fixed services, billed as a
// term sale; beside it the time to insert the same rows in one transaction without the program: with the SQLite
// C API, or on PostgreSQL with psql.
//
//   bench_gerar_nota [--runs K] [N ...]               SQLite (default 1000 5000 20000)
//   bench_gerar_nota --database SERVER.ini [N ...]    PostgreSQL: the [database] group of the settings file names
//                                                     the server (password from KALVO_DATABASE_PASSWORD or the
//                                                     installation's secrets); each N runs in schemas of its own,
//                                                     dropped afterwards
//
// Each N is measured K times (default 3), each time on a new database: the figures are the best of the K runs
// and the best of the K direct inserts (a shared machine slows one side or the other at random), and the range of
// the K paired ratios is printed beside them; the peak memory is the process run's own (the office and its clients
// already in the database), in the first of them. The direct
// insert on SQLite runs with the program's PRAGMAs (foreign_keys ON, WAL, synchronous NORMAL, a 16 MiB page
// cache).
//
// Last, an office of one client measured the same way shows what a run pays whatever its size (checks of the
// office and its configuration, the parameters, the sources opened, the statements prepared): a few
// milliseconds. Past that both sides grow about linearly, but the direct insert's time per row is lowest at the
// smallest size (on this machine about 27 us an invoice at 1,000 invoices, 38 us at 5,000 and 20,000): its
// indexes are shallow and its whole transaction stays in the page cache. That, not a fixed cost of the run, is
// why the ratio is higher at 1,000 than at 5,000 or 20,000.
#include "bench/BenchApoio.h"
#include "framework/core/Decimal.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/modules/LinhaComando.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{

using nBench::PicoMemoriaMiB;

void Check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The office, its services and N clients with a contract and three fixed services.
void Preencher(int n)
{
    TnDMConexao &con = nDMConexao();
    con.StartTransaction();
    const auto exec = [](const char *sql, const QVariantList &p = {}) { Nutildb::ExecutarSQLDireto(L(sql), p); };
    exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'M', 'SP', "
         "1)");
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
    exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 3, 0)");
    for (int s : {10, 11, 12})
        exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) "
             "values (?, ?, 0, 1, '0', '0', '0', '0', '0', '0', '0', 1, 'A')",
             {s, L("Serviço %1").arg(s)});
    TnSQLDataSet pessoa(L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (?, ?, 1)"));
    TnSQLDataSet cliente(L("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, "
                           "HONORARIOBALANCO, CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                           "values (?, '0', '0', '0', '0', '0', '0', 1, 0, 0)"));
    TnSQLDataSet contrato(L("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
                            "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                            "values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)"));
    TnSQLDataSet fixo(
        L("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
          "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
          "values (1, ?, ?, ?, ?, 0, '1;2;3;4;5;6;7;8;9;10;11;12', '0')"));
    for (int c = 1; c <= n; ++c) {
        pessoa.ExecSQL({c, L("Cliente %1").arg(c)});
        cliente.ExecSQL({c});
        contrato.ExecSQL({c});
        for (int s : {10, 11, 12})
            fixo.ExecSQL(
                {c, s, QDate(2024, 1, 1), Decimal::Parse(QString(QString::number(c % 97 + s) + L(".50"))).ToVariant()});
    }
    con.Commit();
}

// The rows the run wrote, as text, per table.
struct Tabela {
    QString nome;
    QStringList colunas;
    std::vector<QVariantList> linhas;
};

std::vector<Tabela> LerEscritas()
{
    std::vector<Tabela> r;
    for (const char *t : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM", "CONTARECEBER",
                          "SERVICOFIXOFATURADO"}) {
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(L("select * from ") + L(t));
        Tabela tab{L(t), ds->FieldNames(), {}};
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QVariantList linha;
            for (int i = 0; i < ds->FieldCount(); ++i)
                linha << ds->Fields(i)->Value();
            tab.linhas.push_back(linha);
        }
        r.push_back(std::move(tab));
    }
    return r;
}

// Inserts the same rows into a copy of the tables (with their indexes) with the SQLite C API, in one
// transaction; seconds.
double InserirDireto(const QString &origem, const QString &destino, const std::vector<Tabela> &tabelas)
{
    sqlite3 *src = nullptr, *db = nullptr;
    Check(sqlite3_open(origem.toUtf8().constData(), &src), src, "open src");
    Check(sqlite3_open(destino.toUtf8().constData(), &db), db, "open dst");
    // The program's own connection settings (framework/data/Connection.cpp): the baseline pays what the run pays.
    Check(sqlite3_exec(db,
                       "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                       "PRAGMA cache_size = -16384",
                       nullptr, nullptr, nullptr),
          db, "pragma");
    for (const Tabela &t : tabelas) {
        sqlite3_stmt *st = nullptr;
        // The table and its indexes: the run keeps them up to date, so does the baseline.
        Check(sqlite3_prepare_v2(src,
                                 "select sql from sqlite_master where tbl_name = ? collate nocase and sql is not null "
                                 "order by type <> 'table'",
                                 -1, &st, nullptr),
              src, "schema");
        const QByteArray nome = t.nome.toUtf8();
        sqlite3_bind_text(st, 1, nome.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            Check(
                sqlite3_exec(db, reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), nullptr, nullptr, nullptr),
                db, "create");
        sqlite3_finalize(st);
    }
    sqlite3_close(src);

    // Values prepared as the C API takes them, outside the timing.
    struct Preparada {
        std::string sql;
        std::vector<std::vector<std::string>> linhas;
        std::vector<std::vector<bool>> nulos;
    };
    std::vector<Preparada> prep;
    for (const Tabela &t : tabelas) {
        Preparada p;
        p.sql = "insert into " + t.nome.toStdString() + " (" + t.colunas.join(L(", ")).toStdString() + ") values (";
        for (int i = 0; i < t.colunas.size(); ++i)
            p.sql += i ? ", ?" : "?";
        p.sql += ")";
        for (const QVariantList &l : t.linhas) {
            std::vector<std::string> v;
            std::vector<bool> nul;
            for (const QVariant &x : l) {
                nul.push_back(x.isNull());
                v.push_back(x.isNull() ? std::string() : x.toString().toStdString());
            }
            p.linhas.push_back(std::move(v));
            p.nulos.push_back(std::move(nul));
        }
        prep.push_back(std::move(p));
    }

    QElapsedTimer timer;
    timer.start();
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const Preparada &p : prep) {
        sqlite3_stmt *st = nullptr;
        Check(sqlite3_prepare_v2(db, p.sql.c_str(), -1, &st, nullptr), db, "prepare");
        for (size_t r = 0; r < p.linhas.size(); ++r) {
            for (size_t c = 0; c < p.linhas[r].size(); ++c) {
                if (p.nulos[r][c])
                    sqlite3_bind_null(st, int(c) + 1);
                else
                    sqlite3_bind_text(st, int(c) + 1, p.linhas[r][c].c_str(), -1, SQLITE_STATIC);
            }
            Check(sqlite3_step(st), db, "insert");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double s = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return s;
}

// A text literal for psql.
QString Literal(const QVariant &v)
{
    if (v.isNull())
        return L("NULL");
    QString t;
    if (v.metaType().id() == QMetaType::QDateTime)
        t = v.toDateTime().toString(L("yyyy-MM-dd HH:mm:ss.zzz"));
    else if (v.metaType().id() == QMetaType::QDate)
        t = v.toDate().toString(Qt::ISODate);
    else
        t = v.toString();
    return L("'") + t.replace(L("'"), L("''")) + L("'");
}

void Executar(TnDMConexao &con, const QString &sql)
{
    TnSQLDataSet(sql, &con).ExecSQL();
}

// Inserts the same rows with psql into copies of the tables (with their indexes) in a schema of their own,
// one INSERT per row in one transaction, as a script; seconds of the psql run.
double InserirPsql(const TnDMConexao::Params &servidor, const QString &origem, const QString &destino,
                   const std::vector<Tabela> &tabelas, const QString &pasta)
{
    {
        TnDMConexao admin;
        admin.Open(servidor);
        Executar(admin, L("create schema ") + destino);
        for (const Tabela &t : tabelas)
            Executar(admin, L("create table %1.%2 (like %3.%2 including all)").arg(destino, t.nome, origem));
        admin.Close();
    }
    const QString arquivo = pasta + L("/insert.sql");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", arquivo.toUtf8().constData());
        std::exit(1);
    }
    f.write("\\set ON_ERROR_STOP on\nbegin;\n");
    for (const Tabela &t : tabelas) {
        const QByteArray cabeca =
            (L("insert into %1.%2 (%3) values (").arg(destino, t.nome, t.colunas.join(L(", ")))).toUtf8();
        for (const QVariantList &l : t.linhas) {
            QStringList valores;
            for (const QVariant &x : l)
                valores << Literal(x);
            f.write(cabeca + valores.join(L(", ")).toUtf8() + ");\n");
        }
    }
    f.write("commit;\n");
    f.close();

    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!servidor.password.isEmpty())
        env.insert(L("PGPASSWORD"), servidor.password);
    psql.setProcessEnvironment(env);
    QStringList args = {L("-X"), L("-q"),           L("-h"), servidor.host, L("-p"), QString::number(servidor.port),
                        L("-d"), servidor.database, L("-f"), arquivo};
    if (!servidor.user.isEmpty())
        args << L("-U") << servidor.user;
    QElapsedTimer timer;
    timer.start();
    psql.start(L("psql"), args);
    if (!psql.waitForFinished(-1) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Resultado {
    int n = 0;
    int notas = 0;
    double segundos = 0;
    double calculo = 0; // the report run: no writing
    double direto = 0;
    double memoriaMiB = 0;
};

// `servidor`: PostgreSQL; else SQLite in a temporary folder.
Resultado Medir(int n, const QString &pastaModulos, const std::optional<TnDMConexao::Params> &servidor)
{
    QTemporaryDir dir;
    Resultado r;
    r.n = n;
    const QString arquivo = dir.path() + L("/bench.sqlite");
    const QString esquema = L("bench_%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    TnDMConexao::Params p;
    if (servidor) {
        TnDMConexao admin;
        admin.Open(*servidor);
        Executar(admin, L("create schema ") + esquema);
        admin.Close();
        p = *servidor;
        p.schema = esquema;
    } else {
        p.kind = TnTipoCon::SQLite;
        p.file = arquivo;
    }
    nDMConexao().Open(p);
    nConverterBanco(nDMConexao());
    const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-bench"));
    nDMConexao().SetUsuario(admin.codigo, L("admin"));
    Preencher(n);

    const auto novo = [&] {
        std::unique_ptr<TnDMPowerParam> dp(CriarDMNovoAs<TnDMPowerParam>(L("TKalvoDPGerarNotaFiscal")));
        if (!dp) {
            std::fprintf(stderr, "TKalvoDPGerarNotaFiscal is not registered (modules in %s)\n",
                         pastaModulos.toUtf8().constData());
            std::exit(1);
        }
        dp->Configurar();
        const std::pair<const char *, const char *> valores[] = {{"pGerarValorServicoFixo", "1"},
                                                                 {"pGerarValoresServicoVariavel", "0"},
                                                                 {"pHonorarioBalanco", "0"},
                                                                 {"pDataBase", "2024-03-15"},
                                                                 {"pDataEmissao", "2024-03-15"},
                                                                 {"pCodigoEscrit", "1"},
                                                                 {"pSerie", "A"},
                                                                 {"pNumeroInicialNota", "1"},
                                                                 {"pFormaPgto", "2"},
                                                                 {"pDesconsidDataVcto", "1"},
                                                                 {"pDataVcto", "2024-03-25"}};
        for (const auto &[alias, valor] : valores)
            dp->Param(L(alias)).SetAsString(L(valor));
        return dp;
    };
    QElapsedTimer timer;
    {
        // The same run for a report: everything computed in memory, nothing written.
        QObject relatorio;
        std::unique_ptr<TnDMPowerParam> dp = novo();
        dp->SetRelatorioProcesso(&relatorio);
        timer.start();
        nExecutarProcesso(*dp, {.Interativo = false});
        r.calculo = double(timer.nsecsElapsed()) / 1e9;
    }
    std::unique_ptr<TnDMPowerParam> dp = novo();
    nBench::ZerarPico(); // the run's own peak, not the report run's (which holds every invoice for its report)
    timer.start();
    const TnResultadoExecucao res = nExecutarProcesso(*dp, {.Interativo = false});
    r.segundos = double(timer.nsecsElapsed()) / 1e9;
    if (res.Status != TnStatusExecucao::Concluido) {
        std::fprintf(stderr, "run failed: %s\n", res.Mensagem.toUtf8().constData());
        std::exit(1);
    }
    r.memoriaMiB = PicoMemoriaMiB();
    dp.reset();
    r.notas = nDMSQLDataSet::PegarQtdRegistro(L("SERVICONOTA"), QString(), QString());
    const std::vector<Tabela> escritas = LerEscritas();
    nDMConexao().Close();
    if (!servidor) {
        r.direto = InserirDireto(arquivo, dir.path() + L("/direto.sqlite"), escritas);
        return r;
    }
    r.direto = InserirPsql(*servidor, esquema, esquema + L("_psql"), escritas, dir.path());
    TnDMConexao limpeza;
    limpeza.Open(*servidor);
    Executar(limpeza, L("drop schema %1 cascade").arg(esquema));
    Executar(limpeza, L("drop schema %1_psql cascade").arg(esquema));
    limpeza.Close();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> ns;
    std::optional<TnDMConexao::Params> servidor;
    int vezes = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
            vezes = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        if (std::string(argv[i]) == "--database" && i + 1 < argc) {
            try {
                servidor = TnLinhaComando::ParametrosBanco(QString::fromLocal8Bit(argv[++i]));
            } catch (const EnException &e) {
                std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
                return 2;
            }
            if (servidor->kind != TnTipoCon::PostgreSQL) {
                std::fprintf(stderr, "--database takes a settings file naming a PostgreSQL server\n");
                return 2;
            }
            continue;
        }
        ns.push_back(std::atoi(argv[i]));
    }
    if (ns.empty())
        ns = {1000, 5000, 20000};
    SetModoTeste(true); // no dialog, no report offer
    const QString pasta = QCoreApplication::applicationDirPath();
    if (!TnModuleLoader::CarregarModulos(pasta, {L("Moreba"), L("Garvet"), L("Tandril")})) {
        std::fprintf(stderr, "modules Moreba, Garvet and Tandril not found in %s\n", pasta.toUtf8().constData());
        return 1;
    }
    std::printf("best of %d runs each; direct: %s\n", vezes,
                servidor ? "psql, one INSERT per row in one transaction"
                         : "SQLite C API in one transaction, with the program's PRAGMAs (foreign_keys ON, WAL, "
                           "synchronous NORMAL, cache_size -16384)");
    std::printf("%8s %8s %10s %12s %14s %12s %12s %10s %13s %12s\n", "clients", "invoices", "run s", "invoices/s",
                "ms/invoice", "compute s", servidor ? "psql s" : "direct s", "ratio", "ratios", "peak MiB");
    for (int n : ns) {
        Resultado r;
        double menorRazao = 0, maiorRazao = 0;
        for (int v = 0; v < vezes; ++v) {
            const Resultado m = Medir(n, pasta, servidor);
            const double razao = m.direto > 0 ? m.segundos / m.direto : 0;
            if (v == 0) {
                r = m;
                menorRazao = maiorRazao = razao;
                continue;
            }
            r.segundos = std::min(r.segundos, m.segundos);
            r.calculo = std::min(r.calculo, m.calculo);
            r.direto = std::min(r.direto, m.direto);
            menorRazao = std::min(menorRazao, razao);
            maiorRazao = std::max(maiorRazao, razao);
        }
        const double porNota = r.notas ? r.segundos * 1000.0 / r.notas : 0;
        const QByteArray faixa = QString::asprintf("%.2f-%.2f", menorRazao, maiorRazao).toLatin1();
        std::printf("%8d %8d %10.3f %12.1f %14.4f %12.3f %12.3f %10.2f %13s %12.1f\n", r.n, r.notas, r.segundos,
                    r.segundos > 0 ? r.notas / r.segundos : 0, porNota, r.calculo, r.direto,
                    r.direto > 0 ? r.segundos / r.direto : 0, faixa.constData(), r.memoriaMiB);
        std::fflush(stdout);
    }
    {
        // What a run pays whatever its size: one client, one invoice.
        double run = 0, direto = 0;
        for (int v = 0; v < vezes; ++v) {
            const Resultado m = Medir(1, pasta, servidor);
            run = v ? std::min(run, m.segundos) : m.segundos;
            direto = v ? std::min(direto, m.direto) : m.direto;
        }
        std::printf("fixed cost of a run (one client, one invoice): %.1f ms, %s %.1f ms; the rest grows with the "
                    "invoices%s\n",
                    run * 1000.0, servidor ? "psql" : "direct", direto * 1000.0,
                    servidor ? ""
                             : ", and the direct insert's time per row is lowest at the smallest size (shallow "
                               "indexes, its transaction in the page cache), which raises the ratio there");
    }
    TnModuleLoader::DescarregarModulos();
    return 0;
}
