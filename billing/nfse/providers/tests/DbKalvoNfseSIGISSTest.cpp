// System 40 against the loopback integration service: each RPS is checked, then sent alone as JSON with a fresh
// access token and recorded as a lot of its own; a refused RPS leaves the service's answer beside the run's files;
// the consultation asks for one RPS and stores its NFS-e; the cancellation is asked for one NFS-e.
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "billing/nfse/providers/tests/DbNfseSigissApoio.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KalvoProvedoresTeste;
using namespace SigissTeste;

namespace
{
// A distinctive text, so that SemToken can search the files of the run for it.
const char *kToken = "tok-7c1e";

class DbKalvoNfseSIGISSTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseSIGISSTest() : DbNfseProvedoresBase(40, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // No settings are passed for this system: the service's address comes from the application
        // settings on the next line.
        Sistema(40);
        // The settings are a single object shared by the whole process, so TearDown has to clear
        // this value.
        TnSettings::Instance().SetValue(S("nfse/sigissUrlBase"), FServidor->Url(S("/")));
        Exec("update ESTAB set EMAIL = 'escritorio@contab.com.br' where CODIGOEMPRESA = 1");
        Exec("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '010501'");
        // Only the person has a telephone and an e-mail: the company's RPS is refused by the checks.
        Exec("delete from PESSOACONTATO where CODIGOPESSOAFIN = 100");
        // Type 1 holds the telephone and type 7 the e-mail. The area code in brackets is what
        // later appears alone as "telefoneDdd": "(47) 3422-1100" gives "47".
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
             "(101, 1, 1, '(47) 3422-1100'), (101, 2, 7, 'jose@silva.com.br')");
        // Every test needs this answer, since the token is asked for before the service is used.
        Json(S("/api/v1/conta/acesso"), Acesso(kToken));
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would keep the address of a server that
        // belongs to this test.
        TnSettings::Instance().SetValue(S("nfse/sigissUrlBase"), QString());
        DbNfseProvedoresBase::TearDown();
    }
    // Registers a JSON answer for a path. Registering the same path again replaces the answer,
    // which the tests use to change the service's behaviour between runs.
    void Json(const QString &caminho, const QByteArray &corpo, int status = 200)
    {
        FServidor->Responder(caminho, {status, S("application/json"), corpo});
    }
    // The token requests are in the same log as the real calls, so positions in the full list say
    // little. This keeps the requests of one path in order of arrival, which makes first() and
    // last() meaningful.
    QList<TnRequisicaoTeste> Em(const char *caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S(caminho))
                r << q;
        return r;
    }
    // Searches each file of the run's folder for the access token. It proves something only after
    // a run that used the token, so it goes at the end of a test.
    void SemToken() const
    {
        for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList(QDir::Files))
            EXPECT_FALSE(Ler(f.filePath()).contains(kToken)) << f.fileName().toStdString();
    }
};
} // namespace

TEST_F(DbKalvoNfseSIGISSTest, EachValidRpsIsSentAloneAndRecordedAsItsOwnLot)
{
    // The answer is for RPS 2 because RPS 1 does not get past the checks. Lot 7 was meant for RPS
    // 1, so RPS 2 goes out as lot 8.
    Json(S("/api/v1/nfse/emitir"), Rps(S("\"protocolo\":\"S-8\",\"numeroRps\":\"2\"")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("DDD e Telefone do cliente Padaria Pao & Cia são obrigatórios.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("RPS número: 2 enviado para prefeitura por meio da API de integração. Para "
                                "acompanhar o status da NFS-e, consulte o lote 8 através do menu")))
        << msgs.toStdString();
    // Counts the rows that have a protocol: the RPS refused by the checks must not have one.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB <> ''"), 1);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 8").toString(), S("S-8"));
    // First and last number are both 2, as each lot covers a single RPS.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 8").toInt(), 2);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSFIM", "NUMEROLOTERPS = 8").toInt(), 2);

    const QList<TnRequisicaoTeste> envios = Em("/api/v1/nfse/emitir");
    ASSERT_EQ(envios.size(), 1);
    // The header name is looked up in lower case, and the value must hold the token given by the
    // access call.
    EXPECT_EQ(envios[0].Cabecalhos.value(S("authorization")), S("Bearer %1").arg(S(kToken)));
    const QJsonObject j = QJsonDocument::fromJson(envios[0].Corpo).object();
    EXPECT_EQ(j.value(S("numeroLote")).toString(), S("8"));
    EXPECT_EQ(j.value(S("usuario")).toString(), S("11222333000181"));
    const QJsonObject rps = j.value(S("notas")).toArray().first().toObject();
    EXPECT_EQ(rps.value(S("numeroRps")).toString(), S("2"));
    EXPECT_TRUE(rps.value(S("incentivoFiscal")).toBool());
    const QJsonObject servico = rps.value(S("servicos")).toArray().first().toObject();
    EXPECT_EQ(servico.value(S("aliquota")).toDouble(), 2.5);
    EXPECT_EQ(servico.value(S("valorServico")).toDouble(), 800.0);
    EXPECT_EQ(servico.value(S("codigoTributacaoMunicipio")).toString(), S("010501"));
    EXPECT_EQ(rps.value(S("tomador")).toObject().value(S("contato")).toObject().value(S("telefoneDdd")).toString(),
              S("47"));
    // Checked on the raw text because QJsonObject keeps its keys sorted by name: the parsed object
    // cannot show the order in which the fields were sent.
    EXPECT_TRUE(QString::fromUtf8(envios[0].Corpo).startsWith(S("{\"notas\":[{\"numeroRps\":\"2\",")));
    SemToken();
}

TEST_F(DbKalvoNfseSIGISSTest, TheLotsRecordedAreSpentAndEachProblemNamesItsOwnRps)
{
    // RPS 1 is refused by the checks, RPS 2 goes out as lot 8: the office's lot number reaches 8 all the same, and
    // the refusal names RPS 1, not the last RPS of the run.
    Json(S("/api/v1/nfse/emitir"), Rps(S("\"protocolo\":\"S-8\",\"numeroRps\":\"2\"")));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 1\": DDD e Telefone do cliente Padaria Pao & Cia são obrigatórios.")))
        << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("RPS \"A 2\": DDD"))) << msgs.toStdString();
    // The number reaches 8 although a single lot was sent; counting the lots sent would give 7,
    // and the next run would propose lot 8 again.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);

    // The next run proposes lot 9, which nobody took; the service's refusal names its RPS too.
    Json(S("/api/v1/nfse/emitir"), Rps(S("\"protocolo\":\"S-9\",\"numeroRps\":\"2\"")));
    msgs = Gerar(2, 2);
    EXPECT_TRUE(msgs.contains(S("consulte o lote 9 através do menu"))) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 9").toString(), S("S-9"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 9);
    Json(S("/api/v1/nfse/emitir"), R"({"success":false,"message":"Prestador sem cadastro"})");
    msgs = Gerar(2, 2);
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\": Já informado. "))) << msgs.toStdString();
    // The refused sending was proposed as lot 10 but not recorded, so the office's number stays at
    // 9.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 9);
}

// Each RPS goes on its own and is an item of the run: every RPS the checks or the service refused is an error line,
// and the exit code and the last line count what the city took.
TEST_F(DbKalvoNfseSIGISSTest, EachRpsTheServiceTookOrRefusedIsCountedInTheRunsEnd)
{
    // This answer names RPS 2 whichever RPS is sent. The case with both taken uses it for RPS 1 as
    // well and still expects two recorded.
    const TnRespostaTeste aceite{200, S("application/json"), Rps(S("\"protocolo\":\"S-8\",\"numeroRps\":\"2\""))};
    const TnRespostaTeste recusa{200, S("application/json"), R"({"success":false,"message":"Prestador sem cadastro"})"};
    const TnRespostaTeste falha{500, S("application/json"), "erro"};
    // The exit code sums up the run: 0 when every RPS was taken, 3 when some were, 1 when none
    // was. Each case runs from "inicio" to RPS 2, so a start of 1 means two RPS and a start of 2
    // means one.
    const struct {
        const char *caso;
        bool telefoneDaEmpresa; // without it the checks refuse RPS 1
        int inicio;
        QList<TnRespostaTeste> respostas;
        int saida;
        const char *conclusao;
        QStringList erros;
    } casos[] = {
        {"one refused by the checks, one taken",
         false,
         1,
         {aceite},
         3,
         "Concluído: 1 gravado, 1 recusado.",
         {S("Erro: RPS \"A 1\": DDD e Telefone do cliente Padaria Pao & Cia são obrigatórios.")}},
        {"both taken", true, 1, {aceite}, 0, "Concluído: 2 gravados.", {}},
        {"the only one refused by the service",
         true,
         2,
         {recusa},
         1,
         "Nada foi gravado: 1 recusado.",
         {S("Erro: RPS \"A 2\": Já informado. ")}},
        {"the service fails after the first",
         true,
         1,
         {aceite, falha},
         3,
         "Concluído: 1 gravado, com erros.",
         {S("Erro: O serviço de integração de NFS-e respondeu com o erro HTTP 500")}},
        {"the service fails at once",
         true,
         2,
         {falha},
         1,
         "Nada foi gravado.",
         {S("Erro: O serviço de integração de NFS-e respondeu com o erro HTTP 500")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts without the company's contacts, so those inserted by an earlier case
        // cannot let RPS 1 through the checks.
        Exec("delete from PESSOACONTATO where CODIGOPESSOAFIN = 100");
        if (c.telefoneDaEmpresa)
            Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
                 "(100, 1, 1, '(47) 3422-1200'), (100, 2, 7, 'padaria@pao.com.br')");
        // The answers are given in order, one per sending. The case with both taken lists a single
        // answer for two sendings, so it relies on the last one being repeated.
        FServidor->ResponderSequencia(S("/api/v1/nfse/emitir"), c.respostas);
        const QString msgs = Gerar(c.inicio, 2);
        EXPECT_EQ(FCodigoSaida, c.saida) << msgs.toStdString();
        // The closing line must be the very last text of the run; trimming removes just the line
        // break after it.
        EXPECT_TRUE(msgs.trimmed().endsWith(S(c.conclusao))) << msgs.toStdString();
        // With one refusal and nothing recorded, "Erro: " is expected twice, once for RPS A 2 and
        // once on the closing line. The mixed cases expect it once, and the run with both taken
        // not at all.
        for (const QString &e : c.erros)
            EXPECT_TRUE(msgs.contains(e)) << msgs.toStdString();
        // Only those, and the last line when nothing was written.
        EXPECT_EQ(msgs.count(S("Erro: ")), c.erros.size() + (c.saida == 1 ? 1 : 0)) << msgs.toStdString();
    }
}

TEST_F(DbKalvoNfseSIGISSTest, RefusedRpsLeaveTheAnswerAndRecordNothing)
{
    // An answer of status 200 without a usable protocol counts as a refusal, whether it is a
    // declared failure, an empty protocol or not JSON at all. Just the HTTP error is reported by
    // its code.
    struct Caso {
        const char *nome;
        QByteArray corpo;
        int status;
        const char *esperado;
    } casos[] = {
        {"recusa", R"({"success":false,"message":"Prestador sem cadastro"})", 200, "Já informado. "},
        {"sem protocolo", Rps(S("\"protocolo\":\"\"")), 200, "Já informado. "},
        {"não JSON", "<html>manutencao</html>", 200, "Já informado. "},
        {"http500", "erro", 500, "500"},
    };
    for (const Caso &c : casos) {
        Json(S("/api/v1/nfse/emitir"), c.corpo, c.status);
        const QString msgs = Gerar(2, 2);
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << c.nome << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("enviado para prefeitura"))) << c.nome;
        // Invoice 2 is reused in every case, so a protocol recorded by one of them would also show
        // up in the next.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB <> ''"), 0) << c.nome;
    }
    // The service's answer is kept in the run's folder.
    Json(S("/api/v1/nfse/emitir"), R"({"success":false,"message":"Prestador sem cadastro"})");
    // The refusal is run again because the loop ended on the HTTP 500 case. The user's message
    // does not carry the service's text, so the file named after the RPS number is where it can be
    // read.
    Gerar(2, 2);
    EXPECT_TRUE(Ler(FPasta.path() + S("/RPS_2.txt")).contains("Prestador sem cadastro"));
}

TEST_F(DbKalvoNfseSIGISSTest, TheConsultationAndTheCancellationOfOneRps)
{
    // Records lot 8 as accepted for invoices 2 to 2, the state that a successful sending would
    // leave.
    LoteAceito(8, "S-8", 2, 2);
    Json(S("/api/v1/nfse/consultar"),
         Rps(S("\"numeroNota\":\"5001\",\"codigoVerificador\":\"CV-51\",\"numeroLote\":\"8\",\"cancelado\":"
               "\"false\",\"linkNfse\":\"https://nfse.test/5001\",\"xmlResposta\":\"<Nfse/>\"")));
    const QString consulta = Consultar(S("8"));
    EXPECT_TRUE(consulta.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << consulta.toStdString();
    // The link to the note is shown to the user along with the confirmation.
    EXPECT_TRUE(consulta.contains(S("https://nfse.test/5001"))) << consulta.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("5001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("CV-51"));
    const QJsonObject pedido = QJsonDocument::fromJson(Em("/api/v1/nfse/consultar").first().Corpo).object();
    // The service is asked by RPS number and protocol together, both taken from the recorded lot.
    EXPECT_EQ(pedido.value(S("identificacaoRps")).toObject().value(S("numero")).toString(), S("2"));
    EXPECT_EQ(pedido.value(S("protocolo")).toString(), S("S-8"));

    // The cancellation: the provider is the user, never the certificate; a "null" note is a refusal.
    Json(S("/api/v1/nfse/cancelar"), Rps(S("\"numeroNota\":null"), true).replace("Sem protocolo", "Nota inexistente"));
    QString msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("Nota inexistente"))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
    // Puts the invoice back to issued, so the second attempt starts from a known status whatever
    // the refused one left.
    Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1' where NUMERONS = 2");
    Json(S("/api/v1/nfse/cancelar"), Rps(S("\"numeroNota\":\"5001\"")));
    msgs = Cancelar(2);
    EXPECT_FALSE(msgs.contains(S("Nota inexistente"))) << msgs.toStdString();
    // A cancellation taken by this service ends in status '3', not in the '2' that a confirmed
    // ABRASF cancellation gives.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3")) << msgs.toStdString();
    // The refused attempt is the first request on this path, so the accepted one has to be read
    // with last().
    const QJsonObject c = QJsonDocument::fromJson(Em("/api/v1/nfse/cancelar").last().Corpo).object();
    EXPECT_EQ(c.value(S("usuario")).toString(), S("11222333000181"));
    EXPECT_EQ(c.value(S("numeroNota")).toString(), S("5001"));
    SemToken();
}
