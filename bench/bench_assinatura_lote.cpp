// Lot signing rate: a lot of N RPS, each InfRps signed (RSA-SHA1, enveloped, inclusive C14N) and then the LoteRps,
// as the ABRASF lots are; beside it the RSA-2048 signing rate of `openssl speed` on the same machine.
//
//   bench_assinatura_lote [N ...]      (default 1 100 1000 2000)
//
// Each lot is signed in two passes: with every core the process may use (a lot of 32 RPS or more is signed by several
// workers), then with the process held to one core, beside `openssl speed -seconds 3 -multi 1 rsa2048` (one core as
// well): the second ratio is the signer's cost per signature against OpenSSL's own. Both openssl runs and both passes
// are made in this one run, so the ratios compare like with like on a loaded machine too.
#include "framework/core/Literal.h"
#include "framework/xml/AssinaturaXml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <vector>

namespace
{

bool Rodar(const QString &programa, const QStringList &args, QByteArray *saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", programa.toUtf8().constData(), p.readAll().constData());
        return false;
    }
    if (saida)
        *saida = p.readAll();
    return true;
}

QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A lot of `n` RPS as the ABRASF 1.0 layouts write it.
QString Lote(int n)
{
    QString xml = L("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                    "<LoteRps Id=\"Lote1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
                    "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>%1</QuantidadeRps><ListaRps>")
                      .arg(n);
    for (int i = 1; i <= n; ++i)
        xml += L("<Rps><InfRps Id=\"Rps%1\"><IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                 "</IdentificacaoRps><DataEmissao>2024-03-15T10:00:00</DataEmissao><NaturezaOperacao>1"
                 "</NaturezaOperacao><Status>1</Status><Servico><Valores><ValorServicos>%2.50</ValorServicos>"
                 "<IssRetido>2</IssRetido></Valores><ItemListaServico>17.19</ItemListaServico>"
                 "<Discriminacao>Honorários contábeis do mês de março de 2024 - cliente %1</Discriminacao>"
                 "<CodigoMunicipio>3550308</CodigoMunicipio></Servico><Prestador><Cnpj>11222333000181</Cnpj>"
                 "</Prestador><Tomador><RazaoSocial>Cliente %1 Ltda</RazaoSocial></Tomador></InfRps></Rps>")
                   .arg(i)
                   .arg(100 + i % 900);
    return xml + L("</ListaRps></LoteRps></EnviarLoteRpsEnvio>");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> ns;
    for (int i = 1; i < argc; ++i)
        ns.push_back(std::atoi(argv[i]));
    if (ns.empty())
        ns = {1, 100, 1000, 2000};

    // A throwaway RSA-2048 certificate, as an A1 certificate is.
    QTemporaryDir dir;
    const QString chave = dir.filePath(L("chave.pem")), cert = dir.filePath(L("cert.pem")),
                  pfx = dir.filePath(L("cert.pfx"));
    if (!Rodar(L("openssl"), {L("req"), L("-x509"), L("-newkey"), L("rsa:2048"), L("-nodes"), L("-keyout"), chave,
                              L("-out"), cert, L("-days"), L("2"), L("-subj"), L("/CN=Bench")}) ||
        !Rodar(L("openssl"), {L("pkcs12"), L("-export"), L("-inkey"), chave, L("-in"), cert, L("-out"), pfx,
                              L("-passout"), L("pass:bench")}))
        return 1;
    const QByteArray pkcs12 = Ler(pfx);
    QString base64 = QString::fromLatin1(Ler(cert));
    base64.remove(QRegularExpression(L("-----[^-]+-----|\\s")));

    // OpenSSL's own rate for the same key size, on this machine as it is now.
    const auto velocidadeOpenssl = [] {
        QByteArray velocidade;
        if (!Rodar(L("openssl"), {L("speed"), L("-seconds"), L("3"), L("-multi"), L("1"), L("rsa2048")}, &velocidade))
            std::exit(1);
        const QRegularExpressionMatch m = QRegularExpression(L("rsa 2048 bits\\s+[0-9.]+s\\s+[0-9.]+s\\s+([0-9.]+)"))
                                              .match(QString::fromLatin1(velocidade));
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    };
    const auto medir = [&](double assinaturasOpenssl) {
        std::printf("%8s %12s %10s %14s %12s %10s %10s\n", "RPS", "signatures", "run s", "signatures/s", "ms/RPS",
                    "ms/lot", "vs openssl");
        for (int n : ns) {
            const QString lote = Lote(n);
            // Every InfRps, then the LoteRps, in one call, as the lots' generators sign them.
            TnOpcoesAssinaturaXml rps;
            rps.Elemento = L("InfRps");
            TnOpcoesAssinaturaXml loteRps;
            loteRps.Elemento = L("LoteRps");
            const QList<TnOpcoesAssinaturaXml> passos{rps, loteRps};
            // Each lot is signed a few times and its best time taken, not one tick of a busy machine (openssl's own
            // rate is the mean of its run).
            const int vezes = n < 10 ? 20 : 3;
            double s = 0;
            int assinaturas = 0;
            for (int v = 0; v < vezes; ++v) {
                QElapsedTimer timer;
                timer.start();
                const QString assinado = nAssinaturaXml::Assinar(lote, passos, pkcs12, L("bench"), base64);
                const double t = double(timer.nsecsElapsed()) / 1e9;
                s = v ? std::min(s, t) : t;
                assinaturas = int(assinado.count(L("<SignatureValue>")));
            }
            const double taxa = assinaturas / s;
            std::printf("%8d %12d %10.3f %14.1f %12.3f %10.2f %10.2f\n", n, assinaturas, s, taxa, s * 1000.0 / n,
                        s * 1000.0, assinaturasOpenssl > 0 ? taxa / assinaturasOpenssl : 0);
            std::fflush(stdout);
        }
    };

    cpu_set_t todos;
    CPU_ZERO(&todos);
    sched_getaffinity(0, sizeof todos, &todos);
    std::printf("every core this process may use: %d\n", CPU_COUNT(&todos));
    const double openssl = velocidadeOpenssl();
    std::printf("openssl speed rsa2048: %.1f sign/s\n", openssl);
    medir(openssl);

    // One core: the first this process may use.
    cpu_set_t um;
    CPU_ZERO(&um);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &todos)) {
            CPU_SET(c, &um);
            break;
        }
    if (sched_setaffinity(0, sizeof um, &um) != 0) {
        std::fprintf(stderr, "cannot hold the process to one core\n");
        return 1;
    }
    const double opensslUm = velocidadeOpenssl();
    std::printf("one core: openssl speed rsa2048 %.1f sign/s\n", opensslUm);
    medir(opensslUm);
    return 0;
}
