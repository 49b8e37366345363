// IBPT table import rate on SQLite: the 27 states' tables of about 1,300 service rows each, imported from a folder as
// a user runs it; beside it the time to insert the same rows directly, with prepared statements, in one transaction
// (the best of three runs of each).
//
//   bench_importar_ibpt [ROWS_PER_STATE]        (default 1300)
#include "framework/core/Decimal.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace
{

// The position in this list is the state number that both loops over 27 use, and it also feeds
// AliquotasDe. A code added or removed here needs the bound 27 changed in both loops and in the
// printed file count.
const char *const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The rates of one row, the same in the files and in the direct insert.
struct Aliquotas {
    QString federal, importado, estadual, municipal;
};
// The rates depend only on the state number and the row number, so the files and the direct insert
// get equal values without sharing any data. State 1, row 8 gives 11.19 federal, 15.45 imported,
// 1,5 state and 0.25 municipal; the state rate has a comma and the others a point. Adding 10 to
// the remainder keeps the federal fraction at two digits, 10 to 99.
Aliquotas AliquotasDe(int estado, int i)
{
    return {QString::number(10 + i % 7) + L(".") + QString::number(10 + (i + estado) % 90), L("15.45"),
            QString::number(estado % 5) + L(",5"), QString::number(i % 4) + L(".25")};
}
QString Descricao(int i)
{
    return L("Serviço de número %1 da lista nacional, com descrição longa como a do IBPT").arg(i);
}

// The folder must exist already, because opening a QFile for writing does not create directories.
// With zero rows each file holds just its header line.
void EscreverArquivos(const QString &pasta, int linhas)
{
    for (int e = 0; e < 27; ++e) {
        QFile f(pasta + L("/TabelaIBPTax") + L(kEstados[e]) + L("24.1.A.csv"));
        if (!f.open(QIODevice::WriteOnly))
            std::exit(1);
        QByteArray texto = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                           "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
        for (int i = 0; i < linhas; ++i) {
            const Aliquotas a = AliquotasDe(e, i);
            // For state 0, row 0 this gives code 100, an empty second field, type 1, the quoted
            // description, then 10.10;15.45;0,5;0.25 and the dates. The text holds accented
            // letters and is written as UTF-8.
            texto +=
                (QString::number(100 + i) + L(";;1;\"") + Descricao(i) + L("\";") + a.federal + L(";") + a.importado +
                 L(";") + a.estadual + L(";") + a.municipal + L(";01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT\r\n"))
                    .toUtf8();
        }
        f.write(texto);
    }
}

// Works on the shared connection, so the caller has to close it before opening the next database.
// The administrator is created after the conversion, and its returned code then becomes the
// connection's user.
void AbrirBanco(const QString &arquivo)
{
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = arquivo;
    nDMConexao().Open(p);
    nConverterBanco(nDMConexao());
    const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-bench"));
    nDMConexao().SetUsuario(admin.codigo, L("admin"));
}

// Takes the text by value because replace changes it in place; "1,5" becomes "1.5" before parsing,
// and text with a point passes unchanged.
Decimal Dec(QString texto)
{
    return Decimal::Parse(texto.replace(QLatin1Char(','), QLatin1Char('.')));
}

// The same rows written straight into the tables, the sequence known beforehand.
double InserirDireto(int linhas)
{
    // The clock covers preparing the statements, converting the rates and the commit, but not
    // AbrirBanco, which the caller runs first.
    QElapsedTimer t;
    t.start();
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    TnSQLDataSet servico(L("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) "
                           "values (?, ?, ?)"));
    TnSQLDataSet aliquota(L("insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, "
                            "DATAINICIALALIQUOTA, DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, "
                            "PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, PERCENTMUNICIPALALIQUOTA, "
                            "CHAVEALIQUOTA, FONTEALIQUOTA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Services are inserted once, not once per state. With 1300 rows that makes 1300 services and
    // 27 * 1300 = 35100 rates, 36400 rows in all.
    for (int i = 0; i < linhas; ++i)
        servico.ExecSQL({100 + i, Descricao(i), 1});
    const QDate inicio(2024, 1, 1), fim(2024, 6, 30);
    for (int e = 0; e < 27; ++e)
        for (int i = 0; i < linhas; ++i) {
            const Aliquotas a = AliquotasDe(e, i);
            aliquota.ExecSQL({100 + i, L(kEstados[e]), 1, inicio, fim, Dec(a.federal).ToVariant(),
                              Dec(a.importado).ToVariant(), Dec(a.estadual).ToVariant(), Dec(a.municipal).ToVariant(),
                              L("A1B2C3"), L("24.1.A")});
        }
    // The commit comes before the clock is read, so its cost counts in the direct time.
    tr.Commit();
    return double(t.nsecsElapsed()) / 1e9;
}

// Counts through the shared connection, so it must run before that connection is closed.
qint64 Contar(const char *tabela)
{
    return nDMSQLDataSet::PegarQtdRegistro(L(tabela), QString(), QString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetModoTeste(true);
    // Text that is not a number gives 0, as toInt returns 0 on failure.
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1300;
    const QString pastaModulos = QCoreApplication::applicationDirPath();
    if (!TnModuleLoader::CarregarModulos(pastaModulos, {L("Pellin"), L("Moreba"), L("Garvet"), L("Tandril")})) {
        std::fprintf(stderr, "modules Pellin, Moreba, Garvet and Tandril not found in %s\n",
                     pastaModulos.toUtf8().constData());
        return 1;
    }
    QTemporaryDir dir;
    const QString pasta = dir.path() + L("/tabelas");
    QDir().mkpath(pasta);
    // Written once, outside the timed part; the three import rounds read the same files.
    EscreverArquivos(pasta, linhas);

    // Best of three runs of each, on fresh databases, so that other work on the machine weighs less.
    double direto = 0, importacao = 0;
    qint64 linhasDireto = 0, linhasImportadas = 0;
    for (int rodada = 0; rodada < 3; ++rodada) {
        AbrirBanco(dir.path() + L("/direto%1.sqlite").arg(rodada));
        const double d = InserirDireto(linhas);
        // The first round sets the minimum, since the initial 0 would otherwise win against any
        // measured time.
        direto = rodada == 0 ? d : std::min(direto, d);
        linhasDireto = Contar("LEITRANSPSERVICO") + Contar("LEITRANSPSERVICOALIQUOTA");
        nDMConexao().Close();

        AbrirBanco(dir.path() + L("/importado%1.sqlite").arg(rodada));
        QElapsedTimer t;
        // The clock starts with the database open and converted, so it times the process alone,
        // including its reading of the files.
        t.start();
        QString mensagens;
        const TnResultadoExecucao r =
            nExecutarProcessoPorNome(L("TKalvoDPAtualizarIndiceIBPTLeiTransp"),
                                     {L("pProcessamento=0"), L("pTipoLocal=1"), L("pDiretorio=") + pasta}, &mensagens);
        const double i = double(t.nsecsElapsed()) / 1e9;
        importacao = rodada == 0 ? i : std::min(importacao, i);
        if (!r.Ok()) {
            std::fprintf(stderr, "import failed: %s\n%s\n", r.Mensagem.toUtf8().constData(),
                         mensagens.toUtf8().constData());
            return 1;
        }
        linhasImportadas = Contar("LEITRANSPSERVICO") + Contar("LEITRANSPSERVICOALIQUOTA");
        nDMConexao().Close();
    }
    TnModuleLoader::DescarregarModulos();

    std::printf("%8s %10s %12s %10s %10s %8s\n", "files", "rows/file", "rows written", "import s", "direct s", "ratio");
    // The ratio is import time over direct time: 3 s against 2 s prints 1.50, and above 1 the
    // import is the slower.
    std::printf("%8d %10d %12lld %10.3f %10.3f %8.2f\n", 27, linhas, static_cast<long long>(linhasImportadas),
                importacao, direto, importacao / direto);
    // The figures are printed first, then a difference in row counts makes the run fail. Only the
    // counts of the last round are compared, not the values in the rows.
    if (linhasImportadas != linhasDireto) {
        std::fprintf(stderr, "rows differ: imported %lld, direct %lld\n", static_cast<long long>(linhasImportadas),
                     static_cast<long long>(linhasDireto));
        return 1;
    }
    return 0;
}
