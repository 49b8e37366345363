// "Cancelar NFSe/RPS" from the command line for an office on system 51: the certificate is chosen with --choose,
// the cancellation reaches the loopback service and its answer is stored on the invoice's RPS complement.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/core/Settings.h"
#include "framework/modules/LinhaComando.h"
#include "framework/nfse/Certificados.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/LinhaComandoTeste.h"
#include "tests/support/ServidorNfseTeste.h"

#include <QTemporaryDir>

namespace
{
using KalvoGerarNotaTeste::S;

// Runs the whole path against a real SQLite file: certificates and a canned SOAP answer are set up
// first, then the database is converted and seeded, then the command line runs once, and the
// results are read back through fresh connections. The seeded rows, the service path and the
// command's parameters must agree with each other, so a change to the office, series, number or
// dates in one place has to be followed in the others.
TEST(LinhaComandoCancelarNfse, System51CancelsTheNfseOfAnInvoiceWithoutAWindow)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    TnAmbienteNfseTeste ambiente;
    const TnCertificadosTeste &certs = TnCertificadosTeste::Compartilhados();
    // One shared certificate set supplies this CA, the client PFX imported next and the server
    // below, so both ends of the connection belong together.
    TnSettings::Instance().SetValue(S("nfse/arquivoCA"), certs.CaPem);
    ambiente.Importar(certs.ClientePfx, certs.Senha);
    // The import has to come first, since first() needs a non-empty list. The same description is
    // handed to --choose later, so the test does not depend on a fixed certificate name.
    const QString certificado = nCertificados::Listar().first().Descricao();

    TnServidorNfseTeste srv(certs);
    // The answer is escaped because it travels as text inside the return element; unescaped, its
    // tags would become child elements of the SOAP body.
    const QString resposta = S("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>"
                               "2024-03-08T16:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                               "</CancelarNfseResposta>")
                                 .toHtmlEscaped();
    srv.Responder(S("/rs0399"), {200, S("application/soap+xml"),
                                 S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                                   "<cancelarNfseResponse><return>%1</return></cancelarNfseResponse></soap:Body>"
                                   "</soap:Envelope>")
                                     .arg(resposta)
                                     .toUtf8()});

    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    // The inserts below need the tables this run leaves in the file, so a failure stops the test
    // here instead of showing up as SQL errors.
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    // Opens its own connection on each call, so it reads what was stored in the file. No row gives
    // an empty string, which fails the comparisons with 1 and 2 below.
    const auto consultar = [&](const char *sql) {
        TnDMConexao con;
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        con.Open(p);
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), {}, &con);
        return r->IsEmpty() ? QString() : r->Fields(0)->AsString();
    };
    {
        TnDMConexao con;
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        con.Open(p);
        const auto exec = [&con](const QString &sql, const QVariantList &v = {}) {
            Nutildb::ExecutarSQLDireto(sql, v, &con);
        };
        exec(S("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')"));
        exec(S("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL, "
               "INSCRMUNIC) values (1, 1, 'Matriz', 'SP', 100, '12.345.678/0001-95', '1234')"));
        exec(S("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)"));
        // The address is bound as a parameter because it is known only once the server object
        // exists; its path must match the one given to Responder.
        exec(S("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'RS0399', ?)"),
             {QVariant(S("URLCancelamento=") + srv.Url(S("/rs0399")))});
        exec(S("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, CODIGOCFGNFSE) "
               "values (1, 1, 51, 1)"));
        // The invoice starts uncancelled and its date, 2024-03-04, lies within the range
        // 01/03/2024 to 31/03/2024 passed to the command.
        exec(S("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
               "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORBRUTO) "
               "values (1, 'A', 7, 100, '2024-03-04', '2024-03-04', 2, '0', '0', 1, '2024-03-04 08:00:00', 1, 250)"));
        // Shares office 1, series A and number 7 with the invoice. Status starts at 1, so the 2
        // expected at the end can only come from the run.
        exec(S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF, "
               "NFSESTATUS) values (1, 'A', 7, '901', 'X9', '1')"));
    }

    const TnSaidaLinhaComando r = nRodarLinhaComando(banco, {S("--user"),   S("admin"),
                                                             S("--run"),    S("TKalvoDPCancelarExcluirNotaFiscal"),
                                                             S("--param"),  S("pCodigoEscrit=1"),
                                                             S("--param"),  S("pSerieNS=A"),
                                                             S("--param"),  S("pDataInicial=01/03/2024"),
                                                             S("--param"),  S("pDataFinal=31/03/2024"),
                                                             S("--param"),  S("pOperacao=3"),
                                                             S("--param"),  S("pPathRetornoNFSe=") + ambiente.Pasta(),
                                                             S("--answer"), S("Sim"),
                                                             S("--choose"), certificado});
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("1 NFSe cancelada(s) com sucesso."))) << r.out.toStdString();
    // Exactly one request must arrive: zero would mean the service was never contacted, two that
    // the cancellation was sent again.
    EXPECT_EQ(srv.Requisicoes().size(), 1);
    EXPECT_EQ(consultar("select CANCELADANS from SERVICONOTA where NUMERONS = 7"), S("1"));
    EXPECT_EQ(consultar("select NFSESTATUS from SERVICONOTACOMPLEM where NUMERONS = 7"), S("2"));
    nSenha::SetParametrosParaTestes({});
}
} // namespace
