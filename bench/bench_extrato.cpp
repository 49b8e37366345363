// Bank statement volumes: OFX and CNAB 240 statements of N transactions read into their lines as the reconciliation
// reads them; time, time per line and peak memory of each reading. The time per line stays flat from the smallest to
// the largest file when the reading is linear.
//
//   bench_extrato [ofx|cnab] [N ...]      (both kinds by default; sizes 1000 10000 100000)
#include "bench/BenchApoio.h"
#include "framework/core/Literal.h"
#include "framework/finance/ExtratoBancario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

using nBench::PicoMemoriaMiB;
using nBench::ZerarPico;

// Builds the whole statement in memory: a fixed head, N debit transactions and a fixed tail. Value
// tags such as `<TRNAMT>` have no closing tag, as the SGML form of OFX allows; their values end
// with the line.
QByteArray Ofx(int n)
{
    QByteArray s = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                   "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                   "<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
                   "<DTSERVER>20260201120000\r\n<LANGUAGE>POR\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n"
                   "<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n"
                   "<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n<BRANCHID>1234\r\n<ACCTID>0056789\r\n"
                   "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20260101\r\n"
                   "<DTEND>20260131\r\n";
    // Each transaction has its own FITID and check number, so no two are alike. Amounts run from
    // -1.25 to -900.25: transaction 1 is -2.25 and transaction 900 is -1.25.
    for (int i = 1; i <= n; ++i)
        s += "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20260131\r\n<TRNAMT>-" + QByteArray::number(1 + i % 900) +
             ".25\r\n<FITID>F" + QByteArray::number(i) + "\r\n<CHECKNUM>" + QByteArray::number(i) +
             "\r\n<MEMO>PAGTO BOLETO " + QByteArray::number(i) + "\r\n</STMTTRN>\r\n";
    return s + "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>0.00\r\n<DTASOF>20260131\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</"
               "STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// A CNAB 240 record of bank 748: `campos` placed at their positions (from 1), blanks elsewhere.
QByteArray Registro(std::initializer_list<std::pair<int, QByteArray>> campos)
{
    QByteArray r(240, ' ');
    r.replace(0, 3, "748");
    // Fields are placed after the bank code and may overwrite it or each other. A text passing
    // position 240 would lengthen the record, which is 242 bytes with its line end.
    for (const auto &[pos, texto] : campos)
        r.replace(pos - 1, texto.size(), texto);
    return r + "\r\n";
}

// Two opening records, one detail record for each transaction and two closing records: N + 4 lines
// in the file, of which N are transactions.
QByteArray Cnab240(int n)
{
    QByteArray s = Registro({{8, "0"}}) + Registro({{8, "1"}, {9, "E"}, {53, "01234"}, {59, "0000000567890"}});
    // The amount is in cents over 18 digits, so transaction 1 (101) means 1.01; odd ones are
    // debits and even ones credits. The text at 177 has 25 positions before the next field at 202,
    // enough for its 13 fixed characters and any int.
    for (int i = 1; i <= n; ++i)
        s += Registro({{8, "3"},
                       {14, "E"},
                       {143, "31012026"},
                       {151, QByteArray::number(100 + i % 90000).rightJustified(18, '0')},
                       {169, i % 2 ? "D" : "C"},
                       {177, "PAGTO BOLETO " + QByteArray::number(i)},
                       {202, QByteArray::number(i)}});
    return s + Registro({{8, "5"}}) + Registro({{8, "9"}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> tamanhos;
    bool ofx = true, cnab = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // Naming a kind turns the other off, so when both are named the last one counts. Other
        // arguments are taken as sizes, and one that is not a number becomes 0, a statement
        // without transactions.
        if (a == "ofx" || a == "cnab") {
            ofx = a == "ofx";
            cnab = a == "cnab";
        } else {
            tamanhos << a.toInt();
        }
    }
    if (tamanhos.isEmpty())
        tamanhos = {1000, 10000, 100000};
    QTemporaryDir dir;
    std::printf("%-8s %8s %10s %10s %14s %10s\n", "tipo", "linhas", "MiB arq.", "tempo s", "µs por linha", "pico MiB");
    for (const auto &[nome, tipo] :
         {std::pair{"OFX", int(Nextrato::taeOFX)}, {"CNAB 240", int(Nextrato::taeSicredi240)}}) {
        if ((tipo == Nextrato::taeOFX && !ofx) || (tipo != Nextrato::taeOFX && !cnab))
            continue;
        for (const int n : tamanhos) {
            const QString caminho = dir.filePath(L("extrato-%1.txt").arg(n));
            {
                // The inner block closes the file, so that everything is on disk before its size
                // is taken and it is read back.
                QFile f(caminho);
                if (!f.open(QIODevice::WriteOnly))
                    return 1;
                f.write(tipo == Nextrato::taeOFX ? Ofx(n) : Cnab240(n));
            }
            const double mib = double(QFile(caminho).size()) / (1024.0 * 1024.0);
            // Reset after the statement was generated and written, so that the memory used for
            // that does not count in the peak, and before the timer starts, so that the reset does
            // not count in the time.
            ZerarPico();
            QElapsedTimer t;
            t.start();
            qsizetype linhas = 0;
            try {
                linhas = Nextrato::LerArquivoExtrato(tipo, caminho).Linhas.size();
            } catch (const std::exception &e) {
                // A reading that fails gets a row with its reason, and the next size is still
                // tried. The file left behind is overwritten by the other kind at the same size or
                // goes with the folder.
                std::printf("%-8s %8d falhou: %s\n", nome, n, e.what());
                continue;
            }
            const double s = double(t.nsecsElapsed()) / 1e9;
            // 100,000 lines in 0.5 s print as 5.0 µs each; a statement without lines is divided by
            // 1 instead of 0. The peak still covers the lines read, although they were already
            // freed.
            std::printf("%-8s %8lld %10.1f %10.2f %14.1f %10.0f\n", nome, static_cast<long long>(linhas), mib, s,
                        s * 1e6 / double(qMax<qsizetype>(1, linhas)), PicoMemoriaMiB());
            QFile::remove(caminho);
        }
    }
    return 0;
}
