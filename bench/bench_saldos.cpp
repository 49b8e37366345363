// Balances and ledger over N transactions on SQLite: N receipts written through the transaction model (each moves
// its accounts' daily balances in its own write; committed in groups of 1000), then the per-account balance
// generation (the daily totals, and the cash entries when an origin is left out) and the account ledger of the
// year. Prints the seconds and the microseconds per transaction of each step.
//
//   bench_saldos [N ...]     (default 10000 25000 50000 100000)
#include "bench/BenchApoio.h"
#include "framework/core/Decimal.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Transacoes picks accounts by remainder against these two counts, so they must match the accounts
// Plano creates. At 100 or more cash accounts the codes from 100 would run into the revenue codes
// from 200.
constexpr int kContasCaixa = 20;   // analytic cash and bank accounts 100..119
constexpr int kContasReceita = 30; // analytic revenue accounts 200..229

void Exec(const char *sql, const QVariantList &p = {})
{
    Nutildb::ExecutarSQLDireto(L(sql), p);
}

// Runs after the database has been converted and before Transacoes, which posts to the accounts
// and the office created here.
void Plano()
{
    QString cols = L("CODIGOCFGCONTA"), vals = L("'1'");
    QVariantList params;
    // Each turn adds three columns, three placeholders and three values, and the three lists must
    // stay in step. Group 1 gets nature 1 and type 1, group 2 gets -1 and 2, group 5 gets 1 and 3.
    for (int n = 1; n <= 9; ++n) {
        cols += L(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
        vals += L(", ?, ?, ?");
        params << L("9.99.999") << (n % 2 ? 1 : -1) << (n <= 2 ? n : 3);
    }
    Nutildb::ExecutarSQLDireto(L("insert into FPRCFGCONTA (") + cols + L(") values (") + vals + L(")"), params);
    // Type 1 is passed for the heading accounts and type 2 for the ones the receipts post to.
    const auto conta = [](int codigo, const QString &classif, int tipo, int modalidade) {
        Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
             "BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, ?, '0')",
             {codigo, tipo, classif, L("Conta %1").arg(codigo), modalidade});
    };
    conta(1, L("1"), 1, 0);
    conta(2, L("1.01"), 1, 0);
    // Codes and classifications advance together, in the 9.99.999 shape given to the groups: i = 0
    // gives account 100, "1.01.001", modality 1; i = 1 gives 101, "1.01.002", modality 4.
    for (int i = 0; i < kContasCaixa; ++i)
        conta(100 + i, L("1.01.%1").arg(i + 1, 3, 10, QLatin1Char('0')), 2, i % 2 ? 4 : 1);
    conta(3, L("2"), 1, 0);
    conta(4, L("2.01"), 1, 0);
    for (int i = 0; i < kContasReceita; ++i)
        conta(200 + i, L("2.01.%1").arg(i + 1, 3, 10, QLatin1Char('0')), 2, 0);
    // Company, establishment and office all take code 1, the office code Transacoes writes with.
    Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'M', 'SP', "
         "1)");
    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
}

// N receipts spread over 2025, each from a revenue account into a cash account.
double Transacoes(int n)
{
    QElapsedTimer t;
    t.start();
    TnDMConexao &con = nDMConexao();
    for (int i = 0; i < n; ++i) {
        // Opens a group at 0, 1000, 2000 and so on. The commit below closes it at 999, 1999 and at
        // the last receipt, so 2500 receipts make three commits and the short last group is not
        // lost.
        if (i % 1000 == 0)
            con.StartTransaction();
        TTransacao tr;
        tr.CodigoEscrit = 1;
        tr.FinalidadeAcerto = 1;
        // 7919 leaves 254 when divided by 365, so i = 1 falls on 12 September, and 365 receipts in
        // a row hit each day of the year once. The LL keeps the product in 64 bits; a 32-bit int
        // would overflow past i = 271181.
        tr.DataTransacao = QDate(2025, 1, 1).addDays(int((i * 7919LL) % 365));
        // Two decimal places: i = 0 gives 10.00, i = 1 gives 10.37, and the top is 5009.99. Both
        // sides of the receipt get this same value.
        const Decimal valor = Decimal::FromRaw(1000 + (i * 37) % 500000, 2);
        TConta &o = tr.AddContaOrigem();
        tr.SetCodigoConta(o, 200 + i % kContasReceita);
        tr.SetValorConta(o, valor);
        TConta &d = tr.AddContaDestino();
        // The cash account changes every three receipts while the revenue account changes at each
        // one: i = 0 to 2 use 100, i = 3 uses 101, and i = 60 is back at 100.
        tr.SetCodigoConta(d, 100 + (i / 3) % kContasCaixa);
        tr.SetValorConta(d, valor);
        // One refused receipt ends the whole program, since times over fewer rows than n would not
        // compare.
        if (!tr.Salvar()) {
            std::fprintf(stderr, "transaction %d refused: %s\n", i, tr.TextoMensagens().toUtf8().constData());
            std::exit(1);
        }
        if (i % 1000 == 999 || i == n - 1)
            con.Commit();
    }
    return double(t.nsecsElapsed()) / 1e9;
}

std::unique_ptr<TnDMPowerParamGrid> Processo(const char *classe)
{
    // The class is created by its registered name, so the module that holds it must be loaded
    // first, as main does.
    std::unique_ptr<TnDMPowerParamGrid> p(CriarDMNovoAs<TnDMPowerParamGrid>(L(classe)));
    if (!p) {
        std::fprintf(stderr, "%s is not registered\n", classe);
        std::exit(1);
    }
    p->Configurar();
    return p;
}

// The seconds of one run of `classe` with `params`; `linhas` gets its result rows.
double Rodar(const char *classe, std::initializer_list<std::pair<const char *, const char *>> params, int &linhas)
{
    // A new instance for each run, so a parameter set for one run, such as pOrigemLctoCaixa, does
    // not carry into the next.
    auto p = Processo(classe);
    for (const auto &[alias, valor] : params)
        p->Param(L(alias)).SetAsString(L(valor));
    // The clock starts after creation and parameters and stops before the rows are counted: only
    // the execution is measured.
    QElapsedTimer t;
    t.start();
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (r.Status != TnStatusExecucao::Concluido) {
        std::fprintf(stderr, "%s failed: %s\n", classe, r.Mensagem.toUtf8().constData());
        std::exit(1);
    }
    linhas = p->nClientDataSet().RecordCount();
    return s;
}

// Times are in seconds, memoria is in MiB.
struct Resultado {
    double escrita = 0, saldos = 0, saldosOrigem = 0, razao = 0, memoria = 0;
    int linhasSaldo = 0, linhasRazao = 0;
};

Resultado Medir(int n)
{
    // Each size gets a database of its own, so rows of one size do not weigh on the next. The
    // directory is deleted when dir goes out of scope, after Close below has let go of the file.
    QTemporaryDir dir;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = dir.path() + L("/bench.sqlite");
    nDMConexao().Open(p);
    nConverterBanco(nDMConexao());
    const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-bench"));
    nDMConexao().SetUsuario(admin.codigo, L("admin"));
    nDMConexao().StartTransaction();
    Plano();
    nDMConexao().Commit();

    Resultado r;
    // Reset after the setup, so the peak covers the writing and the three queries but not the
    // conversion or the plan.
    nBench::ZerarPico();
    r.escrita = Transacoes(n);
    int linhas = 0;
    r.saldos = Rodar(
        "TnFprDPGerarSaldoContaIndividual",
        {{"pQuebra", "1"}, {"pDataInicial", "2025-07-01"}, {"pDataFinal", "2025-12-31"}, {"pGerarSaldoAnterior", "1"}},
        r.linhasSaldo);
    // Same period and options as the run above plus the origin, so the gap between the two times
    // is the cost of leaving an origin out.
    r.saldosOrigem = Rodar("TnFprDPGerarSaldoContaIndividual",
                           {{"pQuebra", "1"},
                            {"pDataInicial", "2025-07-01"},
                            {"pDataFinal", "2025-12-31"},
                            {"pGerarSaldoAnterior", "1"},
                            {"pOrigemLctoCaixa", "9"}},
                           linhas);
    // Covers the whole year over which Transacoes spreads its dates, not just the second half as
    // the balances do.
    r.razao =
        Rodar("TnFprDPConsultaConta", {{"pDataInicial", "2025-01-01"}, {"pDataFinal", "2025-12-31"}}, r.linhasRazao);
    r.memoria = nBench::PicoMemoriaMiB();
    nDMConexao().Close();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> ns;
    for (int i = 1; i < argc; ++i)
        ns.push_back(std::atoi(argv[i]));
    if (ns.empty())
        ns = {10000, 25000, 50000, 100000};
    SetModoTeste(true);
    const QString pasta = QCoreApplication::applicationDirPath();
    if (!TnModuleLoader::CarregarModulos(pasta, {L("Tandril")})) {
        std::fprintf(stderr, "module Tandril not found in %s\n", pasta.toUtf8().constData());
        return 1;
    }
    std::printf("%8s %10s %10s %10s %10s %10s %10s %10s %10s %9s\n", "trans", "write s", "us/trans", "bal s",
                "us/trans", "bal-or s", "us/trans", "ledger s", "us/trans", "peak MiB");
    for (const int n : ns) {
        const Resultado r = Medir(n);
        // Seconds to microseconds per transaction: 2.5 s over 10000 gives 250.
        const auto us = [n](double s) { return s * 1e6 / n; };
        std::printf("%8d %10.2f %10.1f %10.3f %10.2f %10.3f %10.2f %10.3f %10.2f %9.1f\n", n, r.escrita, us(r.escrita),
                    r.saldos, us(r.saldos), r.saldosOrigem, us(r.saldosOrigem), r.razao, us(r.razao), r.memoria);
        // Shows each row as soon as its size is done, even when the output goes to a file or a
        // pipe.
        std::fflush(stdout);
    }
    // Comes after the loop, when the process instances made by Rodar have already been destroyed.
    TnModuleLoader::DescarregarModulos();
    return 0;
}
