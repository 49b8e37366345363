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
// The run of record is the program's own: `Kalvo --database FILE|SERVER.ini --user admin --run
// TKalvoDPGerarNotaFiscal --param ...`, timed from its start to its end (start-up, modules and sign-in included) and
// its peak memory the program's own; "compute s" is the same run for a report, in this process (everything
// computed, nothing written).
//
// Each N is measured K times (default 3), each time on a new database: the figures are the best of the K runs
// and the best of the K direct inserts (a shared machine slows one side or the other at random), and the range of
// the K paired ratios is printed beside them; the peak memory is the first run's. The direct insert on SQLite runs
// with the program's PRAGMAs (foreign_keys ON, WAL, synchronous NORMAL, a 16 MiB page cache).
//
// First, an office of one client measured the same way shows what a run pays whatever its size (the program's
// start-up and sign-in, the checks of the office and its configuration, the sources opened); "ratio-fixed" is the
// ratio once each side's fixed cost is taken off: what grows with the invoices.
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
#include <QSettings>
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

// The run: a term sale of the fixed services of 15/03/2024.
const std::pair<const char *, const char *> kParametros[] = {{"pCodigoEscrit", "1"},
                                                             {"pGerarValorServicoFixo", "1"},
                                                             {"pGerarValoresServicoVariavel", "0"},
                                                             {"pHonorarioBalanco", "0"},
                                                             {"pDataBase", "2024-03-15"},
                                                             {"pDataEmissao", "2024-03-15"},
                                                             {"pSerie", "A"},
                                                             {"pNumeroInicialNota", "1"},
                                                             {"pFormaPgto", "2"},
                                                             {"pDesconsidDataVcto", "1"},
                                                             {"pDataVcto", "2024-03-25"}};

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
        for (const auto &[alias, valor] : kParametros)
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
    // The run of record by the program itself, as a scheduled job runs it.
    QString banco = arquivo;
    if (servidor) {
        banco = dir.path() + L("/servidor.ini");
        QSettings ini(banco, QSettings::IniFormat);
        ini.setValue(L("database/driver"), L("postgresql"));
        ini.setValue(L("database/host"), servidor->host);
        ini.setValue(L("database/port"), servidor->port);
        ini.setValue(L("database/name"), servidor->database);
        ini.setValue(L("database/user"), servidor->user);
        ini.setValue(L("database/schema"), esquema);
        ini.sync();
    }
    QStringList parametros;
    for (const auto &[alias, valor] : kParametros)
        parametros << L("%1=%2").arg(L(alias), QString::fromLatin1(valor).contains(u'-')
                                                   ? QDate::fromString(L(valor), Qt::ISODate).toString(L("dd/MM/yyyy"))
                                                   : L(valor));
    const nBench::TnRodada rodada = nBench::RodarKalvo(dir.path(), banco, L("admin"), L("senha-do-bench"),
                                                       L("TKalvoDPGerarNotaFiscal"), parametros);
    if (rodada.codigo != 0) {
        QFile erros(rodada.erros), saida(rodada.saida);
        erros.open(QIODevice::ReadOnly);
        saida.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "Kalvo --run TKalvoDPGerarNotaFiscal ended with %d:\n%s\n%s\n", rodada.codigo,
                     erros.readAll().left(2000).constData(), saida.readAll().right(2000).constData());
        std::exit(1);
    }
    r.segundos = rodada.segundos;
    r.memoriaMiB = rodada.picoMiB;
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
    std::printf("best of %d runs each, each run by `Kalvo --run` (start-up and sign-in included); direct: %s\n", vezes,
                servidor ? "psql, one INSERT per row in one transaction (its start-up included)"
                         : "SQLite C API in one transaction, with the program's PRAGMAs (foreign_keys ON, WAL, "
                           "synchronous NORMAL, cache_size -16384)");
    // What a run pays whatever its size: one client, one invoice (the program's start-up and sign-in among it).
    double fixo = 0, fixoDireto = 0;
    for (int v = 0; v < vezes; ++v) {
        const Resultado m = Medir(1, pasta, servidor);
        fixo = v ? std::min(fixo, m.segundos) : m.segundos;
        fixoDireto = v ? std::min(fixoDireto, m.direto) : m.direto;
    }
    std::printf("fixed cost of a run (one client, one invoice): %.1f ms, %s %.1f ms\n", fixo * 1000.0,
                servidor ? "psql" : "direct", fixoDireto * 1000.0);
    std::printf("%8s %8s %10s %12s %14s %12s %12s %10s %13s %14s %12s\n", "clients", "invoices", "run s", "invoices/s",
                "ms/invoice", "compute s", servidor ? "psql s" : "direct s", "ratio", "ratios", "ratio-fixed",
                "peak MiB");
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
        // The same ratio with each side's fixed cost taken off: what grows with the invoices.
        const double semFixo = r.direto - fixoDireto > 0 ? (r.segundos - fixo) / (r.direto - fixoDireto) : 0;
        std::printf("%8d %8d %10.3f %12.1f %14.4f %12.3f %12.3f %10.2f %13s %14.2f %12.1f\n", r.n, r.notas, r.segundos,
                    r.segundos > 0 ? r.notas / r.segundos : 0, porNota, r.calculo, r.direto,
                    r.direto > 0 ? r.segundos / r.direto : 0, faixa.constData(), semFixo, r.memoriaMiB);
        std::fflush(stdout);
    }
    TnModuleLoader::DescarregarModulos();
    return 0;
}
