// Bank collection volumes: N open titles of one office sent in a Banco do Brasil CNAB 240 remittance, then a return
// paying every one of them posted (receipts and their financial transactions), each run by the program itself
// (`Kalvo --database FILE --user admin --run CLASS --param ...`) on SQLite; time (start-up and sign-in included) and
// peak memory of each run.
//
//   bench_cobranca [N ...]      (default 1000 10000 30000 100000; a CNAB 240 remittance holds 33,332 titles)
#include "bench/BenchApoio.h"
#include "framework/core/Decimal.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Encoding.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Runs one statement on the program's current connection; the values of `p` fill the `?` marks in
// their order, and a statement without marks needs no list.
void Exec(const char *sql, const QVariantList &p = {})
{
    Nutildb::ExecutarSQLDireto(L(sql), p);
}

// The office (integrating receipts with the cash ledger), its client, the Banco do Brasil account and N titles.
void Preencher(int n)
{
    TnDMConexao &con = nDMConexao();
    // One transaction holds the whole office: a commit for each of up to 100,000 titles would make
    // the filling far slower than the runs being measured. It has to be committed before the
    // program is started, because another process reads only committed rows.
    con.StartTransaction();
    Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, SIGLAESTADO, "
         "CODIGOMUNIC) values (1, 1, 'Matriz', 2, '12.345.678/0001-95', 'SP', 100)");
    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Esc', 1, 1)");
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Escritório Ação Ltda')");
    Exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, INTEGRARRCTOCAIXA) "
         "values (1, 1, 0, '1')");
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) "
         "values (100, 'Cliente José', 1, '123.456.789-09')");
    // The converted database may already hold the municipality that ESTAB names by state and code
    // (SP, 100). It is looked up first so that no second row is made for the same pair, and the
    // address below takes whichever code was found or inserted.
    QVariant municipio = nDMSQLDataSet::PegarValorCampo(L("MUNICIPIO"), L("CODIGOMUNICIPIO"),
                                                        L("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
    if (municipio.isNull()) {
        municipio = 3550308;
        Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) "
             "values ('SP', 100, 3550308, 'São Paulo')");
    }
    Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, SIGLAESTADO) values (900, ?, 'SP')", {municipio});
    Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (100, 900, 1)");
    // The agency, account and agreement number here come back in the T records of GravarRetorno
    // (1234 as `01234`, 56789 as `000000056789`, 1234567 at the head of the title's number), so a
    // change here has to be made there too.
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
         "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCAIXAPLANO) values "
         "(1, 'BB', 1, 1234, 56789, '0', '1234567', '123456789', 310)");
    Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3) values ('1', 1, 3)");
    // Account 7 is the one each title is entered under and 310 the one the bank account points to;
    // both codes are written out in the inserts of this function and must agree with these rows.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values "
         "(7, 2, '3.1.1', 'Honorários'), (310, 2, '1.1.1', 'Bancos')");
    // Built once and executed for each title with new values, so the SQL text is not put together
    // again N times.
    TnSQLDataSet titulo(L(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 100, ?, ?, ?, 7, 1, 1, ?, "
        "2)"));
    // The document number is `T` and the counter, a form main relies on when it turns `T40000`
    // into the number 40000. Values cycle from 100.50 to 999.50: title 1 is worth 101.50, title
    // 899 is worth 999.50 and title 900 is worth 100.50.
    for (int i = 1; i <= n; ++i)
        titulo.ExecSQL({L("T%1").arg(i), QDate(2026, 12, 1), QDate(2027, 1, 10),
                        Decimal::Parse(QString(QString::number(100 + i % 900) + L(".50"))).ToVariant(),
                        QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
    con.Commit();
}

// Builds one 240-character record from pairs of position (counted from 1, as bank layouts do) and
// text. What no field covers stays blank, and a later field overwrites an earlier one where they
// overlap.
QString Linha(std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(240, u' ');
    // Position 8 is index 7 of the string. The replacement is as long as the text, so the record
    // keeps its 240 characters as long as the field ends by position 240; one running past it
    // would lengthen the record.
    for (const auto &[inicio, texto] : campos)
        l.replace(inicio - 1, texto.size(), texto);
    return l;
}

// An amount in cents as a field of 15 digits, filled with zeros on the left: 10250 becomes
// `000000000010250`. A longer number is not cut and would run into the next field.
QString Centavos(qint64 c)
{
    return QString::number(c).rightJustified(15, u'0');
}

// A return paying every title of the remittance its value plus 1,00 of interest.
void GravarRetorno(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", arquivo.toUtf8().constData());
        std::exit(1);
    }
    // Windows-1252 takes one byte for each character, so the positions counted in characters by
    // Linha are byte positions in the file as well.
    const auto gravar = [&](const QString &linha) { f.write(ParaWindows1252(linha) + "\r\n"); };
    gravar(Linha({{1, L("001")}, {4, L("0000")}, {8, L("0")}}));
    // Only titles that already have a bank number can be paid, so this must run after the
    // remittance, or after the update that stands in for it in main. With no such title the file
    // holds just its first and last records.
    const Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(L("select NOSSONUMERO, VALORCR from CONTARECEBER where NOSSONUMERO is not null"));
    for (r->First(); !r->Eof(); r->Next()) {
        const qint64 nosso = r->Fields(0)->AsInt64();
        // The value goes to whole cents in decimal arithmetic, without a binary fraction that
        // could lose a cent: 101.50 becomes 10150, and the interest of 100 cents makes 10250.
        const qint64 centavos = (r->Fields(1)->AsDecimal() * Decimal(100)).ToString(0).toLongLong() + 100;
        // The T record says which title is meant: the 7 digits of the agreement followed by the
        // title's number in 10 digits, so number 42 is written as `12345670000000042`.
        gravar(Linha({{1, L("001")},
                      {8, L("3")},
                      {14, L("T")},
                      {16, L("06")},
                      {18, L("01234")},
                      {23, L("5")},
                      {24, L("000000056789")},
                      {36, L("0")},
                      {38, L("1234567") + QString::number(nosso).rightJustified(10, u'0')},
                      {199, Centavos(0)}}));
        // The U record carries the amount paid and the date but no title number; it belongs to the
        // T record just before it, so the two must stay together and in this order.
        gravar(Linha({{1, L("001")},
                      {8, L("3")},
                      {14, L("U")},
                      {16, L("06")},
                      {18, Centavos(0)},
                      {33, Centavos(0)},
                      {78, Centavos(centavos)},
                      {138, L("15122026")}}));
    }
    gravar(Linha({{1, L("001")}, {8, L("9")}}));
}

// Both figures stay zero for a run that was not made; main prints dashes in that case instead of
// these zeros.
struct Medida {
    double segundos = 0;
    double picoMiB = 0;
};

// The process run by the program itself, as a scheduled job runs it: `Kalvo --database ... --run CLASS --param ...`.
Medida Processo(const QString &pasta, const QString &banco, const char *classe, const QStringList &parametros)
{
    // The user and password must be those main gives to the first administrator, or the sign-in of
    // the started program fails.
    const nBench::TnRodada r = nBench::RodarKalvo(pasta, banco, L("admin"), L("senha-do-bench"), L(classe), parametros);
    // A program that could not be started, or that a signal ended, arrives here as -1, so it stops
    // the benchmark just as an error code does. The start of the error output and the end of the
    // standard output are shown.
    if (r.codigo != 0) {
        QFile erros(r.erros), saida(r.saida);
        erros.open(QIODevice::ReadOnly);
        saida.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "%s ended with %d:\n%s\n%s\n", classe, r.codigo, erros.readAll().left(2000).constData(),
                     saida.readAll().right(2000).constData());
        std::exit(1);
    }
    return {r.segundos, r.picoMiB};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> ns;
    for (int i = 1; i < argc; ++i)
        ns.push_back(std::atoi(argv[i]));
    if (ns.empty())
        ns = {1000, 10000, 30000, 100000};
    SetModoTeste(true); // no dialog, no report offer
    const QString pasta = QCoreApplication::applicationDirPath();
    if (!TnModuleLoader::CarregarModulos(pasta, {L("Moreba"), L("Garvet"), L("Tandril")})) {
        std::fprintf(stderr, "modules Moreba, Garvet and Tandril not found in %s\n", pasta.toUtf8().constData());
        return 1;
    }
    std::printf("%8s %14s %16s %12s %14s %16s %12s %10s\n", "titles", "remittance s", "remittance MiB", "file MiB",
                "return s", "return MiB", "file MiB", "receipts");
    for (int n : ns) {
        // Each size gets a database of its own in a folder that is deleted at the end of the
        // iteration, so no titles or receipts of one size weigh on the next.
        QTemporaryDir dir;
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = dir.path() + L("/bench.sqlite");
        nDMConexao().Open(p);
        // The new file is empty: the conversion has to create the tables before the administrator
        // and the office can be inserted.
        nConverterBanco(nDMConexao());
        const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-bench"));
        nDMConexao().SetUsuario(admin.codigo, L("admin"));
        Preencher(n);

        const QString rem = dir.path() + L("/bb.rem");
        Medida remessa;
        // One CNAB 240 batch numbers its segments in 5 digits, three per title: a file holds 33,332 titles at most.
        // Above that the titles get their numbers as a remittance would give them, and only the return is measured.
        const bool cabe = 3 * n + 2 <= 99999;
        // With 30,000 titles the count is 90,002 and the remittance runs; 33,332 give 99,998 and
        // still fit, while 33,333 give 100,001. In the other branch the update sets the account
        // and takes the number from the document, `T100000` becoming 100000.
        if (cabe)
            remessa = Processo(dir.path(), p.file, "TKalvoDPGerarRemessa",
                               {L("pCodigoEscrit=1"), L("pContaCaixa=1"), L("pLayout=1"), L("pEmissaoBoleto=1"),
                                L("pData=20/12/2026"), L("pCaminhoArquivo=") + rem, L("pCarteira=17")});
        else
            Exec("update CONTARECEBER set CODIGOCAIXACONTA = 1, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2) as "
                 "integer)");
        const QString ret = dir.path() + L("/bb.ret");
        GravarRetorno(ret);
        const Medida retorno = Processo(dir.path(), p.file, "TKalvoDPGerarRetorno",
                                        {L("pCodigoEscrit=1"), L("pLayout=1"), L("pCaminhoArquivo=") + ret});
        // Counted through this process's connection once the program has ended; printed beside the
        // number of titles, it shows whether the return posted them all.
        const int recebidos = nDMSQLDataSet::PegarQtdRegistro(L("CONTARECEBIDA"), QString(), QString());
        if (cabe)
            std::printf("%8d %14.3f %16.1f %12.1f", n, remessa.segundos, remessa.picoMiB,
                        double(QFile(rem).size()) / (1024.0 * 1024.0));
        else
            std::printf("%8d %14s %16s %12s", n, "-", "-", "-");
        std::printf(" %14.3f %16.1f %12.1f %10d\n", retorno.segundos, retorno.picoMiB,
                    double(QFile(ret).size()) / (1024.0 * 1024.0), recebidos);
        std::fflush(stdout);
        // Closed before the next size opens its own database and before the temporary folder
        // holding this one is deleted.
        nDMConexao().Close();
    }
    TnModuleLoader::DescarregarModulos();
    return 0;
}
