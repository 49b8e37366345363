// Systems 156 and 159 against a loopback integrator: the office synchronised, each RPS emitted and recorded with its
// note id and protocol, the note consulted and stored, its XML kept, the invoice cancelled; every failure of the
// service (an answer that is not JSON, 401, 403, HTTP 500, a 502 beyond the retries, a timeout) a clear error that
// records nothing and leaves the lot number; tokens, account and certificate passwords in no log or file.
#include "billing/nfse/providers/KalvoNfseIntegrador.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "framework/core/Crypto.h"
#include "framework/data/ChaveInstalacao.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/AcoesTeste.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <algorithm>

using namespace KalvoProvedoresTeste;
using namespace nIntegradorNfse;

namespace
{
// The four secrets differ from one another, so a failed search in NenhumSegredoGravado tells which
// of them was written.
const char *kToken = "tok-secreto-123";
const char *kSenhaPrefeitura = "senha-pref-456";
const char *kSenhaConta = "senha-conta-789";
const char *kChaveConta = "chave-secreta-abc";

TnRespostaTeste Json(const char *corpo, int status = 200, int atrasoMs = 0)
{
    return {status, S("application/json"), QByteArray(corpo), atrasoMs};
}

// Both integrators share this preparation: office, certificate, clients and server addresses. A
// derived fixture supplies the system number and, in its own Sincronizacao, the answers of a
// synchronisation that works.
class DbNfseIntegradorBase : public DbNfseProvedoresBase
{
  protected:
    explicit DbNfseIntegradorBase(int sistema) : DbNfseProvedoresBase(sistema, false), FSistemaApi(sistema) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // Checked because the statements below write to the database and to the settings, which
        // makes no sense after a base SetUp that failed or was skipped.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Two different tokens are configured: TokenApi identifies the office to the integrator,
        // while Token is the password of the municipal login, sent as "senha" in the company's
        // registration.
        Sistema(FSistemaApi,
                S("TokenApi=%1\r\nUsuarioPrefeitura=usuario.pref\r\nToken=%2").arg(S(kToken), S(kSenhaPrefeitura)));
        QFile pfx(FCerts.ClientePfx);
        ASSERT_TRUE(pfx.open(QIODevice::ReadOnly));
        // The installation key is checked before the certificate's password is encrypted and
        // stored in the next statement.
        nChaveInstalacao::ConferirParaGravar();
        // The column names mislead: CERTCONTEUDO receives the file name, and the bytes of the PFX
        // go to FOTOGRANDE. The password is stored encrypted.
        Exec("update CFGNFSE set CERTCONTEUDO = 'escritorio.pfx', FOTOGRANDE = ?, CERTSENHA = ?",
             {pfx.readAll(), nCrypto::Criptografar(FCerts.Senha)});
        Exec("update ESTAB set EMAIL = 'escritorio@contabil.com.br', DDDFONE = '11', NUMEROFONE = '30304040' where "
             "CODIGOEMPRESA = 1");
        // The telephones are required: a client without an area code is refused before sending, as
        // ChecksBeforeSendingAndTheCertificateRules shows. They live in PESSOA, so the two
        // financial clients are linked to these rows next.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE) values (500, 'Padaria', '11', "
             "'33334444'), (501, 'José', '21', '99998888')");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 500 where CODIGOPESSOAFIN = 100");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 501 where CODIGOPESSOAFIN = 101");
        TnSettings &s = TnSettings::Instance();
        // Both addresses are set whatever the system under test, each with its own path prefix, so
        // a request sent to the wrong integrator would show in its path.
        s.SetValue(S("nfse/tecnospeed/urlProducao"), FServidor->Url(S("/ts/")));
        s.SetValue(S("nfse/vhsys/url"), FServidor->Url(S("/vh/")));
        s.SetValue(S("nfse/vhsys/login"), S("conta.escritorio"));
        s.SetSecret(S("nfse/vhsys/senha"), S(kSenhaConta));
        s.SetSecret(S("nfse/vhsys/secretKey"), S(kChaveConta));
        // The wait between attempts drops to 1 ms; otherwise the cases that exhaust the retries
        // would spend their time waiting.
        s.SetValue(S("nfse/integradorEsperaRetentativaMs"), 1);
    }
    void TearDown() override
    {
        // The settings object is a singleton that outlives the test, so the addresses of this
        // test's server are removed before the base is torn down. An empty QVariant takes the
        // value away.
        TnSettings &s = TnSettings::Instance();
        for (const char *k : {"nfse/tecnospeed/urlProducao", "nfse/vhsys/url", "nfse/vhsys/login",
                              "nfse/integradorEsperaRetentativaMs"})
            s.SetValue(S(k), QVariant());
        DbNfseProvedoresBase::TearDown();
    }
    // The query string is cut off before comparing, so "/vh/v1/cidade" matches whatever is asked
    // after the question mark. The method must match too, because the same path can serve both GET
    // and POST.
    QList<TnRequisicaoTeste> Pedidos(const QString &metodo, const QString &caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Metodo == metodo && q.Caminho.section(u'?', 0, 0) == caminho)
                r << q;
        return r;
    }
    // Some bodies are an object and others an array holding one, so both are accepted and the
    // first element is taken. Invalid JSON or an empty array gives an empty object, which makes
    // the caller's comparison fail.
    static QJsonObject Objeto(const QByteArray &corpo)
    {
        const QJsonDocument d = QJsonDocument::fromJson(corpo);
        return d.isArray() ? d.array().at(0).toObject() : d.object();
    }
    // No file the runs wrote (lot files, requests kept, exchange logs) holds a secret.
    void NenhumSegredoGravado() const
    {
        // Subfolders are searched as well. The list includes "jwt-abc", which is not configured
        // anywhere: it is the access token that the login of system 156 hands out during the run.
        QDirIterator it(FPasta.path(), QDir::Files, QDirIterator::Subdirectories);
        int arquivos = 0;
        while (it.hasNext()) {
            const QString nome = it.next();
            const QString texto = QString::fromUtf8(Ler(nome));
            ++arquivos;
            for (const QString &segredo :
                 {S(kToken), S(kSenhaPrefeitura), S(kSenhaConta), S(kChaveConta), FCerts.Senha, S("jwt-abc")})
                EXPECT_FALSE(texto.contains(segredo)) << nome.toStdString() << " holds " << segredo.toStdString();
        }
        // Without this, a run that wrote no file would pass the search trivially.
        EXPECT_GT(arquivos, 0);
    }
    // "Gerar RPS NFSe" as a person fills it (the office typed and left proposes the lot); no certificate is asked.
    QString GerarApi(int inicio = 1, int fim = 2)
    {
        // The data module is kept in FFrente because its message tree is read after the run.
        // Configurar comes before the first Param call, as the parameters are looked up by name
        // afterwards.
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        // Setting a parameter from code does not count as leaving the field, so the exit handler
        // is called by hand. It is what proposes the lot, and it needs the office to be filled in
        // already.
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S("A"));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        const TnResultadoExecucao r = nExecutarProcesso(*FFrente, {.Interativo = false});
        // The outcome and the detailed messages are joined, so a test can look for a text without
        // knowing which of the two carries it.
        return r.Mensagem + FFrente->GetMsgTreeLista()->Texto();
    }
    // "Cancelar NFSe/RPS" of one invoice.
    QString CancelarApi(int numero)
    {
        QString msgs;
        // The date range is wide enough to take in the test's invoices whatever their dates, which
        // leaves the series and the number to select the invoice.
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPCancelarExcluirNotaFiscal"),
            {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pNumeroNS=%1").arg(numero), S("pDataInicial=01/01/2000"),
             S("pDataFinal=31/12/2099"), S("pOperacao=3"), S("pPathRetornoNFSe=") + FPasta.path()},
            &msgs);
        return r.Mensagem + msgs;
    }
    // "Consultar Lote de RPS" typed in its window at 1024x768.
    QString ConsultarNaJanela(const char *lote)
    {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        TnFrmPowerParam frm(*c);
        frm.resize(1024, 768);
        frm.show();
        for (const auto &[alias, texto] :
             {std::pair{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S(lote)}, {"pPastaDestino", FPasta.path()}}) {
            auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
            EXPECT_NE(ed, nullptr) << alias;
            // An ASSERT cannot be used in a function that returns a value, so the missing editor
            // is recorded by the expectation above and the function leaves by hand before the null
            // pointer is used.
            if (!ed)
                return QString();
            ed->setText(texto);
            // setText does not emit editingFinished, the signal Qt sends when a person leaves the
            // field, so it is emitted here for the window to take the value.
            emit ed->editingFinished();
        }
        nCertificados::DefinirCertificadoEscritorio(1, FCert);
        const TnResultadoExecucao r = frm.Executar();
        // A picture of the window is saved when KALVO_FOTOS names a folder; in an ordinary run
        // nothing is written. The system number in the file name keeps the two integrators'
        // pictures apart.
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                            S("/consultar-lote-sistema-%1.png").arg(FSistemaApi));
        return r.Mensagem + frm.LinhasMensagens().join(S("|"));
    }
    // Kept for SetUp, which passes it to Sistema, and for the name of the window's picture.
    int FSistemaApi;
};

// ---- system 159

class DbKalvoNfseTecnoSpeedTest : public DbNfseIntegradorBase
{
  protected:
    DbKalvoNfseTecnoSpeedTest() : DbNfseIntegradorBase(159) {}
    // The answers of a first synchronisation that succeeds: the city is known, the integrator
    // already holds a certificate valid until 2099 whose holder name contains the office's CNPJ,
    // and the company is not there yet (404), so it is created with a POST. The answer to the
    // emission itself is left to each test.
    void Sincronizacao()
    {
        FServidor->Responder(S("GET /ts/nfse/cidades/3550308"), Json("{\"codigo\":3550308}"));
        FServidor->Responder(S("GET /ts/certificado/11222333000181"),
                             Json("{\"id\":\"cert-1\",\"vencimento\":\"2099-12-31T00:00:00\",\"nome\":\"ESCRITORIO "
                                  "11222333000181\"}"));
        FServidor->Responder(S("GET /ts/empresa/11222333000181"), Json("{\"error\":{\"message\":\"x\"}}", 404));
        FServidor->Responder(S("POST /ts/empresa"), Json("{\"message\":\"ok\"}"));
    }
};

TEST_F(DbKalvoNfseTecnoSpeedTest, EmitsEachRpsThenConsultsCancelsAndKeepsTheEmissionProtocol)
{
    Sincronizacao();
    // The second answer lists a foreign document first, with idIntegracao 9. The id has to be
    // found by matching idIntegracao to the RPS number: taking the first document would record
    // "outra" for RPS 2 where "nota-2" is expected.
    FServidor->ResponderSequencia(
        S("POST /ts/nfse"),
        {Json("{\"protocol\":\"PROT-1\",\"documents\":[{\"id\":\"nota-1\",\"idIntegracao\":\"1\"}]}"),
         Json("{\"protocol\":\"PROT-2\",\"documents\":[{\"id\":\"outra\",\"idIntegracao\":\"9\"},{\"id\":\"nota-2\","
              "\"idIntegracao\":\"2\"}]}")});
    const QString msgs = GerarApi();
    EXPECT_TRUE(msgs.contains(S("RPS número 1 série A enviado para prefeitura por meio da API de integração")))
        << msgs.toStdString();
    // One lot per RPS, each with the note id the integrator gave it.
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDNOTATERCEIROS", "NUMERONS = 1").toString(), S("nota-1"));
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDNOTATERCEIROS", "NUMERONS = 2").toString(), S("nota-2"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("PROT-1"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 8").toString(), S("PROT-2"));
    // The counter moves from 6 to 8, as the two RPS take lots 7 and 8.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
    // One synchronisation for the run; the certificate the integrator holds is recorded.
    EXPECT_EQ(Pedidos(S("GET"), S("/ts/certificado/11222333000181")).size(), 1);
    // Nothing is uploaded because the certificate found at the integrator is in date and belongs
    // to the office; its id is just recorded.
    EXPECT_TRUE(Pedidos(S("POST"), S("/ts/certificado")).isEmpty());
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO", "CODIGOESCRIT = 1").toString(), S("cert-1"));

    const QList<TnRequisicaoTeste> envios = Pedidos(S("POST"), S("/ts/nfse"));
    ASSERT_EQ(envios.size(), 2);
    EXPECT_EQ(envios[0].Cabecalhos.value(S("x-api-key")), S(kToken));
    const QJsonObject rps = Objeto(envios[0].Corpo);
    EXPECT_EQ(rps.value(S("idIntegracao")).toInt(), 1);
    const QJsonObject tomador = rps.value(S("tomador")).toObject();
    EXPECT_EQ(tomador.value(S("razaoSocial")).toString(), S("Padaria Pao & Cia"));
    // Defaults for what the client's record lacks: the country goes as "Brasil" and the state
    // registration as "Isento".
    EXPECT_EQ(tomador.value(S("endereco")).toObject().value(S("descricaoPais")).toString(), S("Brasil"));
    EXPECT_EQ(tomador.value(S("inscricaoEstadual")).toString(), S("Isento"));
    // isNull is true for an explicit null and false for an absent member, so this demands that the
    // field be sent with null.
    EXPECT_TRUE(tomador.value(S("inscricaoSuframa")).isNull());
    const QJsonObject servico = rps.value(S("servico")).toArray().at(0).toObject();
    // The retention is a JSON boolean and its amount a JSON number: 2.5 per cent of 1500 is 37.5.
    // The other integrator receives the same facts as text.
    EXPECT_TRUE(servico.value(S("iss")).toObject().value(S("retido")).toBool());
    EXPECT_DOUBLE_EQ(servico.value(S("iss")).toObject().value(S("valorRetido")).toDouble(), 37.5);
    EXPECT_EQ(rps.value(S("rps")).toObject().value(S("serie")).toString(), S("A"));
    // The company registered with its municipal login; the copy kept beside the lots has the password masked.
    const QJsonObject empresa = Objeto(Pedidos(S("POST"), S("/ts/empresa")).value(0).Corpo);
    // The request must carry the real password, or the registration would be useless to the
    // integrator. That the file kept of it does not is verified by NenhumSegredoGravado at the
    // end.
    EXPECT_EQ(empresa.value(S("nfse"))
                  .toObject()
                  .value(S("config"))
                  .toObject()
                  .value(S("prefeitura"))
                  .toObject()
                  .value(S("senha")),
              S(kSenhaPrefeitura));
    EXPECT_EQ(empresa.value(S("certificado")).toString(), S("cert-1"));
    EXPECT_FALSE(Ler(FPasta.path() + S("/JsonEnvidoEmpresa_11222333000181_RPS_1.json")).isEmpty());
    EXPECT_FALSE(Ler(FPasta.path() + S("/JsonEnvido_Lote_7_rps_1_serie_A.json")).isEmpty());

    // The consultation stores the NFS-e and keeps the note's XML.
    FServidor->Responder(S("GET /ts/nfse/nota-1"),
                         Json("{\"numeroNfse\":\"1001\",\"status\":\"CONCLUIDO\",\"rps\":{\"serie\":\"A\",\"lote\":7,"
                              "\"numero\":1,\"dataEmissao\":\"2024-03-05T10:00:00\"},\"retorno\":{\"situacao\":"
                              "\"AUTORIZADA\",\"codigoVerificacao\":\"VER-1\",\"mensagemRetorno\":\"ok\"},"
                              "\"resolve\":{\"success\":true}}"));
    FServidor->Responder(S("GET /ts/nfse/xml/nota-1"), {200, S("application/xml"), "<CompNfse>1001</CompNfse>"});
    // Lot 7 holds RPS 1, whose note id "nota-1" was recorded by the emission. The consultation
    // goes from the lot to that id and then asks for the note and its XML.
    const QString consulta = ConsultarNaJanela("7");
    EXPECT_TRUE(consulta.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << consulta.toStdString();
    EXPECT_TRUE(consulta.contains(S("Situação do Lote: AUTORIZADA"))) << consulta.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("1001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("VER-1"));
    // The answer already carries the number, the verification code and a resolve marked as
    // successful, so no separate resolve call is expected.
    EXPECT_TRUE(Pedidos(S("POST"), S("/ts/nfse/resolve/nota-1")).isEmpty());
    EXPECT_TRUE(QString::fromUtf8(Ler(FPasta.path() + S("/NFSe_geradas_Lote_7.xml"))).contains(S("1001")));

    // The cancellation is requested; its protocol is kept beside the note, the emission's stays.
    FServidor->Responder(S("POST /ts/nfse/cancelar/nota-1"), Json("{\"data\":{\"protocol\":\"CANC-1\"}}"));
    const QString cancelar = CancelarApi(1);
    EXPECT_FALSE(Pedidos(S("POST"), S("/ts/nfse/cancelar/nota-1")).isEmpty()) << cancelar.toStdString();
    EXPECT_EQ(Objeto(Pedidos(S("POST"), S("/ts/nfse/cancelar/nota-1")).value(0).Corpo).value(S("motivo")).toString(),
              S("Normal"));
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "PROTOCOLOCANCEL", "NUMERONS = 1").toString(), S("CANC-1"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("PROT-1"));
    // "3" marks a cancellation that was requested and not yet confirmed; the integrator has
    // returned a protocol and nothing more.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("3")) << cancelar.toStdString();
    // Called last, so the files left by the emission, the consultation and the cancellation are
    // searched together.
    NenhumSegredoGravado();
}

// Each failure of the emission or of the synchronisation is an error in words; nothing is recorded and the lot
// number stays.
TEST_F(DbKalvoNfseTecnoSpeedTest, FailuresRecordNothingAndKeepTheLotNumber)
{
    struct Caso {
        const char *nome, *caminho;
        TnRespostaTeste resposta;
        const char *esperado;
    };
    // Two cases show how details are built into the message. For 409 the members of data.current
    // are appended with their labels, giving "Duplicada - Situação:CONCLUIDO" and so on; for 400
    // each entry of data.fields becomes name:text, as in "cnae:obrigatorio". In the 502 case the
    // run fails during the synchronisation, before any emission.
    const QList<Caso> casos = {
        {"nao json", "POST /ts/nfse", {200, S("text/html"), "<html>manutencao</html>"}, "não é JSON"},
        {"401", "POST /ts/nfse", Json("", 401), "recusou o acesso (HTTP 401)"},
        {"403", "POST /ts/nfse", Json("{}", 403), "recusou o acesso (HTTP 403)"},
        {"500", "POST /ts/nfse", Json("{\"error\":{\"message\":\"Erro interno\"}}", 500), "Erro interno"},
        {"409", "POST /ts/nfse",
         Json("{\"error\":{\"message\":\"Duplicada\",\"data\":{\"current\":{\"situacao\":\"CONCLUIDO\","
              "\"codigoVerificacao\":\"V9\",\"emissao\":\"05/03/2024\"}}}}",
              409),
         "Duplicada - Situação:CONCLUIDO - Codigo Verificação:V9 - Emissao:05/03/2024"},
        {"campos", "POST /ts/nfse",
         Json("{\"error\":{\"message\":\"Invalido\",\"data\":{\"fields\":{\"cnae\":\"obrigatorio\"}}}}", 400),
         "cnae:obrigatorio"},
        {"timeout", "POST /ts/nfse", Json("{}", 200, 2500), "tempo limite"},
        {"502", "GET /ts/nfse/cidades/3550308", Json("bad gateway", 502), "HTTP 502"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The order matters: the working answers are put back first and the case's answer is laid
        // over them. The other way round, the 502 for the city would be replaced by the good
        // answer and the case would test nothing.
        Sincronizacao();
        FServidor->Responder(S(c.caminho), c.resposta);
        // Just the delayed answer gets the one-second limit; with 120 seconds its 2500 ms would
        // count as a normal answer.
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), c.resposta.AtrasoMs > 0 ? 1 : 120);
        const int antes = int(Requisicoes().size());
        const QString msgs = GerarApi(1, 1);
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Qtd("LOTERPSAPITERCEIROS"), 0);
        // The counter is read after each case and never reset in the loop, so a lot number used up
        // by one failure would show here and in the cases after it.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        // The city is the first thing asked, so the requests of this run are precisely the
        // attempts of one GET. The count before the run is subtracted because the server keeps the
        // requests of the earlier cases.
        if (S(c.nome) == S("502")) {
            EXPECT_EQ(Requisicoes().size() - antes, TnHttpPointIntegrador::kTentativasGet);
        }
    }
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 120);
}

// A consultation or a cancellation the integrator refuses is said in words and records nothing of the integrator.
TEST_F(DbKalvoNfseTecnoSpeedTest, RefusedConsultationsAndCancellationsRecordNothing)
{
    Sincronizacao();
    // The accepted lot is written straight to the database, so this test does not depend on an
    // emission. The row inserted next gives the note id, without which there would be no address
    // to consult.
    LoteAceito(7, "PROT-1", 1, 1);
    Exec("insert into LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID, IDTOTAL, "
         "IDNOTATERCEIROS) values (1, 7, 'A', 1, 0, 0, 'nota-1')");
    // The third answer is valid JSON with a usable number, 1001, but its date cannot be read.
    // Nothing may be stored even so: a note is recorded whole or not at all.
    for (const auto &[resposta, esperado] :
         {std::pair{Json("", 401), "recusou o acesso (HTTP 401)"},
          {TnRespostaTeste{200, S("text/html"), "<html>manutencao</html>"}, "não é JSON"},
          {Json("{\"numeroNfse\":\"1001\",\"rps\":{\"dataEmissao\":\"ontem\"}}"), "não é uma data"}}) {
        FServidor->Responder(S("GET /ts/nfse/nota-1"), resposta);
        const QString msgs = Consultar(S("7"));
        EXPECT_TRUE(msgs.contains(S(esperado))) << msgs.toStdString();
        EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").isNull()) << esperado;
    }
    // The invoice is turned into an issued one by hand, as the refused consultations left it
    // without a number and there would be nothing to cancel.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '1001', NFSESTATUS = '1' where NUMERONS = 1");
    FServidor->Responder(S("POST /ts/nfse/cancelar/nota-1"), Json("{\"error\":{\"message\":\"Prazo expirado\"}}", 422));
    const QString msgs = CancelarApi(1);
    EXPECT_TRUE(msgs.contains(S("Prazo expirado"))) << msgs.toStdString();
    // The invoice's cancellation stays requested ("3"), never confirmed; no cancellation protocol is kept.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("3"));
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1").isNull());
    EXPECT_TRUE(Valor("LOTERPSAPITERCEIROS", "PROTOCOLOCANCEL", "NUMERONS = 1").isNull());
}

// The validation comes before any call; an expired certificate recorded as the office's stops the synchronisation.
TEST_F(DbKalvoNfseTecnoSpeedTest, ChecksBeforeSendingAndTheCertificateRules)
{
    Sincronizacao();
    Exec("update PESSOA set DDDFONE = null where CODIGOPESSOA = 500");
    QString msgs = GerarApi(1, 1);
    EXPECT_TRUE(msgs.contains(S("DDD e Telefone do cliente Padaria Pao & Cia são obrigatórios"))) << msgs.toStdString();
    // Not even the synchronisation was started: the check on the client's data comes before the
    // first call.
    EXPECT_TRUE(Requisicoes().isEmpty());
    Exec("update PESSOA set DDDFONE = '11' where CODIGOPESSOA = 500");

    // The recorded id is the one the integrator returns next, with an expiry in 2020. For the
    // office's own recorded certificate this is an error, and no replacement is uploaded.
    Exec("insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) values (1, 0, 'cert-velho')");
    FServidor->Responder(S("GET /ts/certificado/11222333000181"),
                         Json("{\"id\":\"cert-velho\",\"vencimento\":\"2020-01-31\",\"nome\":\"X 11222333000181\"}"));
    msgs = GerarApi(1, 1);
    EXPECT_TRUE(msgs.contains(S("Certificado Vencido"))) << msgs.toStdString();
    EXPECT_TRUE(Pedidos(S("POST"), S("/ts/certificado")).isEmpty());

    // Another holder's certificate: the configured one is sent, and an "already there" answer gives its id.
    FServidor->Responder(S("GET /ts/certificado/11222333000181"),
                         Json("{\"id\":\"cert-x\",\"vencimento\":\"2099-01-31\",\"nome\":\"OUTRA EMPRESA\"}"));
    // The refusal counts as a success here, because the certificate is already at the integrator:
    // its id is read from error/data/current/id and recorded in place of "cert-velho".
    FServidor->Responder(S("POST /ts/certificado"),
                         Json("{\"error\":{\"message\":\"Já existe um Certificado\",\"data\":{\"current\":{\"id\":"
                              "\"cert-novo\"}}}}",
                              400));
    FServidor->Responder(S("POST /ts/nfse"),
                         Json("{\"protocol\":\"P\",\"documents\":[{\"id\":\"n1\",\"idIntegracao\":\"1\"}]}"));
    // The certificate found is in date, but its holder name, "OUTRA EMPRESA", lacks the office's
    // CNPJ. That is what makes the run upload the configured one.
    msgs = GerarApi(1, 1);
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO", "CODIGOESCRIT = 1").toString(), S("cert-novo"))
        << msgs.toStdString();
    const QList<TnRequisicaoTeste> envio = Pedidos(S("POST"), S("/ts/certificado"));
    // The earlier run uploaded nothing, so this single upload belongs to the last run.
    ASSERT_EQ(envio.size(), 1);
    EXPECT_TRUE(envio[0].Cabecalhos.value(S("content-type")).startsWith(S("multipart/form-data")));
    // The integrator needs the password to open the file, so it is in the multipart body as plain
    // text; the search that follows shows that it reached no file.
    EXPECT_TRUE(envio[0].Corpo.contains("name=\"arquivo\"") && envio[0].Corpo.contains(FCerts.Senha.toUtf8()));
    NenhumSegredoGravado();
}

// ---- system 156

class DbKalvoNfseVHSysTest : public DbNfseIntegradorBase
{
  protected:
    DbKalvoNfseVHSysTest() : DbNfseIntegradorBase(156) {}
    // The chain of a working run: the login gives the bearer token, the city query the
    // integrator's id for a city, the company call the id 555 and the consumer id, and then come
    // the configuration, the certificate and the order to emit. The answer that saves a note is
    // missing here on purpose, as the tests need different ids in it.
    void Sincronizacao()
    {
        FServidor->Responder(
            S("POST /vh/v1/auth/login"),
            Json("{\"success\":true,\"data\":{\"access_token\":\"jwt-abc\",\"token_type\":\"bearer\"}}"));
        FServidor->Responder(S("GET /vh/v1/cidade"), Json("{\"success\":true,\"data\":[{\"id\":\"77\"}]}"));
        FServidor->Responder(S("POST /vh/v1/empresa/salvar"),
                             Json("{\"success\":true,\"data\":{\"id\":555,\"consumer_id\":\"cons-1\"}}"));
        // Used once the company's id has been recorded: a later run updates company 555 and does
        // not create it again.
        FServidor->Responder(S("PUT /vh/v1/empresa/atualizar/555"),
                             Json("{\"success\":true,\"data\":{\"id\":555,\"consumer_id\":\"cons-1\"}}"));
        FServidor->Responder(S("POST /vh/v1/empresa/config"), Json("{\"success\":true}"));
        FServidor->Responder(S("POST /vh/v1/certificado/salvar"),
                             Json("{\"success\":true,\"data\":{\"id\":\"c1\",\"certificado_expiracao\":"
                                  "\"2099-01-01T00:00:00Z\"}}"));
        FServidor->Responder(S("POST /vh/v1/nfse/emitir"), Json("{\"success\":true}"));
    }
};

TEST_F(DbKalvoNfseVHSysTest, EmitsUpdatesConsultsAndCancelsNotesByTheirIds)
{
    Sincronizacao();
    // A saved note brings back three ids: its own, the client's and the total's. The numbers are
    // far apart (901, 31, 41) so that an id stored in the wrong column is noticed.
    FServidor->ResponderSequencia(
        S("POST /vh/v1/nfse/salvar"),
        {Json("{\"success\":true,\"data\":{\"id\":901,\"cliente\":{\"id\":31},\"nfs_total\":{\"id\":41}}}"),
         Json("{\"success\":true,\"data\":{\"id\":902,\"cliente\":{\"id\":32},\"nfs_total\":{\"id\":42}}}")});
    const QString msgs = GerarApi();
    EXPECT_TRUE(msgs.contains(S("RPS número 2 série A enviado para prefeitura por meio da API de integração")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "ID", "NUMERONS = 1").toInt(), 901);
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDTOTAL", "NUMERONS = 2").toInt(), 42);
    // This integrator gives no protocol of its own, so the note id takes its place: lot 8 is
    // recorded with 902.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 8").toString(), S("902"));
    EXPECT_EQ(Valor("CLIENTEAPITERCEIROS", "ID", "CODIGOCLIENTE = 100").toInt(), 31);
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "ID", "CODIGOESCRIT = 1").toInt(), 555);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);

    // The account's login, the bearer token and consumer id on the calls; bodies with non-ASCII escaped.
    const TnRequisicaoTeste login = Pedidos(S("POST"), S("/vh/v1/auth/login")).value(0);
    // The account's key goes in a header and its password in the body; neither is the token used
    // afterwards.
    EXPECT_EQ(login.Cabecalhos.value(S("secret-key")), S(kChaveConta));
    EXPECT_EQ(Objeto(login.Corpo).value(S("password")).toString(), S(kSenhaConta));
    const TnRequisicaoTeste salvar = Pedidos(S("POST"), S("/vh/v1/nfse/salvar")).value(0);
    EXPECT_EQ(salvar.Cabecalhos.value(S("authorization")), S("Bearer jwt-abc"));
    EXPECT_EQ(salvar.Cabecalhos.value(S("consumer-id")), S("cons-1"));
    // The cast to uchar is needed where char is signed: there a byte of 0x80 or more would be
    // negative and would pass the comparison.
    EXPECT_TRUE(std::all_of(salvar.Corpo.begin(), salvar.Corpo.end(), [](char c) { return uchar(c) < 0x80; }))
        << salvar.Corpo.toStdString();
    // The name is counted in the raw text because a parsed object keeps a single value for a
    // repeated name and would hide the second one.
    EXPECT_EQ(salvar.Corpo.count("\"numeracao_rps\""), 2);
    const QJsonObject nota = Objeto(salvar.Corpo);
    // 77 is the integrator's own id for the city, taken from the answer to the city query and sent
    // as text.
    EXPECT_EQ(nota.value(S("cliente")).toObject().value(S("endereco_principal")).toObject().value(S("id_cidade")),
              S("77"));
    const QJsonArray impostos = nota.value(S("nfs_impostos")).toArray();
    // The position is fixed as well as the number: six taxes, with ISS last. The retention goes as
    // "1" and the amount as text with two decimals, "37.50".
    ASSERT_EQ(impostos.size(), 6);
    EXPECT_EQ(impostos[5].toObject().value(S("tipo")), S("ISS"));
    EXPECT_EQ(impostos[5].toObject().value(S("reter")), S("1"));
    EXPECT_EQ(impostos[5].toObject().value(S("valor")).toString(), S("37.50"));
    // The emission is a second step after saving: it lists the saved note ids, as texts, in an
    // array.
    EXPECT_EQ(Objeto(Pedidos(S("POST"), S("/vh/v1/nfse/emitir")).value(0).Corpo).value(S("ids")).toArray().at(0),
              S("901"));
    const QJsonObject cert = Objeto(Pedidos(S("POST"), S("/vh/v1/certificado/salvar")).value(0).Corpo);
    EXPECT_FALSE(cert.value(S("certificado_base64")).toString().isEmpty());
    // Client cities asked once each for the run.
    EXPECT_EQ(Pedidos(S("GET"), S("/vh/v1/cidade")).size(), 2); // the office's, then the clients' (one city)

    // The RPS sent again is updated under its note id, the company under its id.
    FServidor->Responder(S("PUT /vh/v1/nfse/atualizar/901"),
                         Json("{\"success\":true,\"data\":{\"id\":901,\"cliente\":{\"id\":31},\"nfs_total\":{\"id\":"
                              "41}}}"));
    // The next lot will be 9, which lets the check below tell the row of the second sending from
    // that of the first.
    Exec("update CFGESCRITORIO set NUMEROLOTE = 8");
    // The recorded ids decide the call: with 901 and 555 in the database, both the note and the
    // company go by PUT to addresses that contain those ids.
    GerarApi(1, 1);
    EXPECT_EQ(Pedidos(S("PUT"), S("/vh/v1/nfse/atualizar/901")).size(), 1);
    EXPECT_EQ(Pedidos(S("PUT"), S("/vh/v1/empresa/atualizar/555")).size(), 1);
    // One row with lot 9 means that the existing row was moved to the new lot; a second row would
    // leave the consultation with two candidates for the same RPS.
    EXPECT_EQ(Qtd("LOTERPSAPITERCEIROS", "NUMERONS = 1"), 1);
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "NUMEROLOTERPS", "NUMERONS = 1").toInt(), 9);

    // In this answer even the lot and RPS numbers are texts, unlike the numbers sent by the other
    // integrator, and the date has no time part.
    FServidor->Responder(S("GET /vh/v1/nfse/id/901"),
                         Json("{\"success\":true,\"data\":{\"nota_numero\":\"2001\",\"serie_rps\":\"A\","
                              "\"numeracao_rps\":\"1\",\"nota_data_emissao_rps\":\"2024-03-15\",\"numeracao_lote\":"
                              "\"9\",\"nota_situacao\":\"EMITIDA\",\"nota_chave\":\"K1\",\"nota_xml\":"
                              "\"https://x/xml\",\"nota_key\":\"https://x/danfe\"}}"));
    const QString consulta = ConsultarNaJanela("9");
    EXPECT_TRUE(consulta.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << consulta.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("2001"));
    // nota_key is the address of the printable note; it is kept in the response file after the
    // label "Danfe: ".
    EXPECT_TRUE(QString::fromUtf8(Ler(FPasta.path() + S("/consulta_lote_9_rps_1_serie_A_response.txt")))
                    .contains(S("Danfe: https://x/danfe")));

    // This answer has no protocol, just success. The invoice still goes to "3", so the requested
    // state does not depend on receiving one.
    FServidor->Responder(S("POST /vh/v1/nfse/cancelar"), Json("{\"success\":true}"));
    const QString cancelar = CancelarApi(1);
    const QList<TnRequisicaoTeste> c = Pedidos(S("POST"), S("/vh/v1/nfse/cancelar"));
    // Asserted before c[0] is read; the cancellation's messages are printed because they hold the
    // reason when no request was made.
    ASSERT_EQ(c.size(), 1) << cancelar.toStdString();
    EXPECT_EQ(Objeto(c[0].Corpo).value(S("ids")).toArray().at(0), S("901"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("3")) << cancelar.toStdString();
    NenhumSegredoGravado();
}

TEST_F(DbKalvoNfseVHSysTest, FailuresRecordNothingAndKeepTheLotNumber)
{
    struct Caso {
        const char *nome, *caminho;
        TnRespostaTeste resposta;
        const char *esperado;
    };
    // In "emitir recusado" the note has already been saved with id 901 when the emission is
    // refused with HTTP 200 and success false, so nothing may be recorded before the second step
    // succeeds. In "id invalido" success is true but the id is "x", which cannot be stored as a
    // number.
    const QList<Caso> casos = {
        {"emitir recusado", "POST /vh/v1/nfse/emitir",
         Json("{\"success\":false,\"data\":{\"message\":\"Prefeitura fora do ar\"}}"), "Prefeitura fora do ar"},
        {"nao json", "POST /vh/v1/nfse/salvar", {200, S("text/html"), "<html>manutencao</html>"}, "não é JSON"},
        {"login 401", "POST /vh/v1/auth/login", Json("", 401), "Erro: A API de integração recusou o acesso (HTTP 401)"},
        {"403", "POST /vh/v1/nfse/salvar", Json("{}", 403), "recusou o acesso (HTTP 403)"},
        {"id invalido", "POST /vh/v1/nfse/salvar", Json("{\"success\":true,\"data\":{\"id\":\"x\"}}"),
         "não informou um número"},
        {"timeout", "POST /vh/v1/nfse/salvar", Json("{}", 200, 2500), "tempo limite"},
        {"502", "GET /vh/v1/cidade", Json("bad gateway", 502), "HTTP 502"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Sincronizacao();
        // A good answer for saving is set before the case's own, so the cases that fail in another
        // step get that far, and those that fail in this one replace it.
        FServidor->Responder(
            S("POST /vh/v1/nfse/salvar"),
            Json("{\"success\":true,\"data\":{\"id\":901,\"cliente\":{\"id\":31},\"nfs_total\":{\"id\":"
                 "41}}}"));
        FServidor->Responder(S(c.caminho), c.resposta);
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), c.resposta.AtrasoMs > 0 ? 1 : 120);
        const int antes = int(Requisicoes().size());
        const QString msgs = GerarApi(1, 1);
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Qtd("LOTERPSAPITERCEIROS"), 0);
        // The client's id comes in the answer that saves the note, so it must be held back
        // together with the note when the emission fails.
        EXPECT_EQ(Qtd("CLIENTEAPITERCEIROS"), 0);
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        if (S(c.nome) == S("502")) {
            // The login comes before the city query and is a single POST, hence one request more
            // than the attempts of the GET.
            EXPECT_EQ(Requisicoes().size() - antes, 1 + TnHttpPointIntegrador::kTentativasGet);
        }
    }
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 120);
}

// The diagnostic process: offered only in the finance program with its marker file in the current folder; it runs
// single operations with the test settings and never shows a secret.
TEST_F(DbKalvoNfseVHSysTest, TheHiddenCheckNeedsItsMarkerAndShowsNoSecret)
{
    const TnClassInfo *info = nFindClass(S("TKalvoDPTesteVHSys"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->gerarPrincAction);
    // The marker is looked for in the current folder, which belongs to the whole process, so the
    // previous folder is remembered and put back.
    const QString antes = QDir::currentPath();
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir::setCurrent(pasta.path()));
    // First without the marker: even the program that may offer the action, number 7, gets none.
    TnActionList sem;
    info->gerarPrincAction(sem, 7);
    EXPECT_EQ(sem.Count(), 0);
    QFile marcador(pasta.filePath(S("habilitar.vhsys")));
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    // Now the marker exists but the program is another one, 51; both conditions have to hold
    // together.
    TnActionList outroHost;
    info->gerarPrincAction(outroHost, 51);
    EXPECT_EQ(outroHost.Count(), 0);
    TnActionList lista;
    info->gerarPrincAction(lista, 7);
    // The folder is restored before the assertions below, so their failure would not leave the
    // following tests in a temporary folder about to be deleted.
    QDir::setCurrent(antes);
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.At(0)->Name(), S("actTKalvoDPTesteVHSys"));
    EXPECT_EQ(lista.At(0)->Category(), S("01 Utilitários"));
    EXPECT_EQ(lista.At(0)->Caption(), S("template"));
    EXPECT_EQ(lista.At(0)->Index(), 1000);
    EXPECT_EQ(lista.At(0)->ImageIndex(), 173);

    Sincronizacao();
    TnSettings &s = TnSettings::Instance();
    // The test account has keys of its own under vhsysTeste. Its login differs from the office's
    // "conta.escritorio", which is how the check on the login request tells the two apart.
    s.SetValue(S("nfse/vhsysTeste/login"), S("conta.teste"));
    s.SetSecret(S("nfse/vhsysTeste/senha"), S(kSenhaConta));
    s.SetSecret(S("nfse/vhsysTeste/secretKey"), S(kChaveConta));
    // The stored token already includes the word "Bearer".
    s.SetSecret(S("nfse/vhsysTeste/token1"), S("Bearer jwt-abc"));
    nExecutarProcessoPorNome(S("TKalvoDPTesteVHSys"), {S("pTipoTeste=1")});
    // contains on a list of texts compares whole entries, so the two trailing spaces are part of
    // what is expected.
    EXPECT_TRUE(Dialogos().Textos().contains(S("sim  "))) << Dialogos().Textos().join(u'|').toStdString();
    EXPECT_EQ(Objeto(Pedidos(S("POST"), S("/vh/v1/auth/login")).value(0).Corpo).value(S("login")), S("conta.teste"));

    // The configured certificate of office 1, whose password is not set: said so, never shown.
    Exec("update CFGNFSE set CERTSENHA = null");
    FServidor->Responder(S("POST /vh/v1/certificado/salvar"),
                         Json("{\"success\":false,\"data\":{\"message\":\"Senha invalida\"}}"));
    nExecutarProcessoPorNome(S("TKalvoDPTesteVHSys"), {S("pTipoTeste=4")});
    const QString textos = Dialogos().Textos().join(u'|');
    EXPECT_TRUE(textos.contains(S("false\r\nSenha invalida"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(S("Senha do certificado: não informada"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(S("Conteúdo do certificado: informado"))) << textos.toStdString();
    // The number of requests is taken beforehand to show that option 10 makes no call.
    const int pedidos = int(Requisicoes().size());
    nExecutarProcessoPorNome(S("TKalvoDPTesteVHSys"), {S("pTipoTeste=10")});
    EXPECT_EQ(Requisicoes().size(), pedidos);
    for (const char *k : {"nfse/vhsysTeste/login"})
        s.SetValue(S(k), QVariant());
}

// The program itself generates from its command line; a refused emission is said and records nothing.
TEST_F(DbKalvoNfseVHSysTest, TheCommandLineEmitsAndReportsARefusal)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // The answers are set on the server of this test; the program started from the command line
    // reaches it through the addresses configured in SetUp.
    Sincronizacao();
    FServidor->ResponderSequencia(
        S("POST /vh/v1/nfse/salvar"),
        {Json("{\"success\":true,\"data\":{\"id\":901,\"cliente\":{\"id\":31},\"nfs_total\":{\"id\":41}}}"),
         Json("{\"success\":true,\"data\":{\"id\":902,\"cliente\":{\"id\":32},\"nfs_total\":{\"id\":42}}}")});
    TnSaidaLinhaComando r = GerarPelaLinhaComando();
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("enviado para prefeitura por meio da API de integração"))) << r.out.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("901"));

    // The records of the first run are removed and the counter goes back to 6, so the refused run
    // starts without them and the final count of zero speaks for that run alone.
    Exec("delete from LOTERPSPROTOCOLO");
    Exec("delete from LOTERPSAPITERCEIROS");
    Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
    FServidor->Responder(S("POST /vh/v1/nfse/emitir"),
                         Json("{\"success\":false,\"data\":{\"message\":\"Prefeitura fora do ar\"}}"));
    r = GerarPelaLinhaComando();
    // The two output streams are joined, as the test requires the message to be shown but does not
    // fix on which of them.
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Prefeitura fora do ar")))
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Lote RPS não gerado."))) << r.out.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
}

TEST_F(DbKalvoNfseTecnoSpeedTest, TheCommandLineEmitsEachRps)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Sincronizacao();
    FServidor->ResponderSequencia(
        S("POST /ts/nfse"),
        {Json("{\"protocol\":\"PROT-1\",\"documents\":[{\"id\":\"nota-1\",\"idIntegracao\":\"1\"}]}"),
         Json("{\"protocol\":\"PROT-2\",\"documents\":[{\"id\":\"nota-2\",\"idIntegracao\":\"2\"}]}")});
    const TnSaidaLinhaComando r = GerarPelaLinhaComando();
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    // RPS 2 is checked because it needs both answers of the sequence, so it proves that the run
    // did not stop after the first RPS.
    EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDNOTATERCEIROS", "NUMERONS = 2").toString(), S("nota-2"))
        << r.out.toStdString();
    // The console output is one more place where the token must not appear, besides the files
    // searched by the other tests.
    EXPECT_FALSE(QString(r.out + r.err).contains(S(kToken)));
}
} // namespace

// ---- the builder and the answers, without a database

TEST(KalvoNfseIntegrador, TheBuilderKeepsOrderRepeatsNamesAndLeavesBlanksOut)
{
    TnJsonIntegrador j;
    // A bar in the name makes nested objects, and two names with the same start share one: "a/b"
    // and "a/c" end up inside a single "a". A text of spaces and an empty text are both left out
    // altogether.
    j.SetString(S("a/b"), S("x")).SetString(S("a/c"), S("y")).SetString(S("vazio"), S("   ")).SetString(S("d"), S(""));
    // Setting "n" twice writes it twice, where an ordinary JSON object would keep one. The bodies
    // of system 156 depend on this for "numeracao_rps".
    j.SetValor(S("nfse/config/producao"), true).SetString(S("n"), S("1")).SetString(S("n"), S("2"));
    // The number is written with the digits it was given, so 12.50 keeps its final zero, which a
    // conversion to double would lose. SetTextoOuNulo writes null for an empty value, where
    // SetString would omit the member.
    j.SetNumero(S("v"), S("12.50")).SetTextoOuNulo(S("nulo"), QString());
    EXPECT_EQ(j.Texto(), S("{\"a\":{\"b\":\"x\",\"c\":\"y\"},\"nfse\":{\"config\":{\"producao\":true}},\"n\":\"1\","
                           "\"n\":\"2\",\"v\":12.50,\"nulo\":null}"));
    TnJsonIntegrador acento;
    acento.SetString(S("nome"), S("Serviço \"especial\""));
    EXPECT_EQ(acento.Texto(), S("{\"nome\":\"Serviço \\\"especial\\\"\"}"));
    EXPECT_EQ(acento.Texto(true), S("{\"nome\":\"Servi\\u00e7o \\\"especial\\\"\"}"));
    // The text goes into the JSON as it stands, so a decimal comma has to be refused here: "1,5"
    // would be read as two values and break the document.
    EXPECT_THROW(TnJsonIntegrador().SetNumero(S("x"), S("1,5")), EnException);
}

TEST(KalvoNfseIntegrador, HeadersFieldsDetailAndDates)
{
    // The list alternates names and values. An odd count leaves the last name with an empty value,
    // so three texts make two headers.
    const TnHeaders um = MontarHeaders({S("x-api-key"), S("k")});
    ASSERT_EQ(um.size(), 1);
    EXPECT_EQ(um[0].Valor, S("k"));
    const TnHeaders dois = MontarHeaders({S("a"), S("1"), S("b")});
    ASSERT_EQ(dois.size(), 2);
    EXPECT_TRUE(dois[1].Valor.isEmpty());

    EXPECT_EQ(DetalheFields(S("{\"error\":{\"message\":\"M\",\"data\":{\"fields\":{\"cnae\":\"obrigatorio\"}}}}")),
              S("cnae:obrigatorio"));
    EXPECT_TRUE(DetalheFields(S("{\"error\":{\"message\":\"M\"}}")).isEmpty());
    // The details are looked for under error/data/fields; a "fields" at the root is not that place
    // and gives an empty text, as does an error without data.
    EXPECT_TRUE(DetalheFields(S("{\"fields\":{}}")).isEmpty());

    EXPECT_EQ(LerData(S("2024-03-05T14:07:09"), S("x")).date(), QDate(2024, 3, 5));
    EXPECT_EQ(LerData(S("05/03/2024"), S("x")).date(), QDate(2024, 3, 5));
    // An empty text means that no date was given and returns an invalid one, whereas a text that
    // cannot be read as a date throws. The caller can thus tell an absent date from a wrong one.
    EXPECT_FALSE(LerData(S(""), S("x")).isValid());
    EXPECT_THROW(LerData(S("amanhã"), S("x")), EnException);

    const TnRespostaJson r(S("{\"success\":true,\"data\":[{\"id\":7}],\"n\":null}"));
    EXPECT_TRUE(r.Valido());
    EXPECT_EQ(r.Valor(S("success")), S("true"));
    // A path goes down through the answer, and a number picks an array element: "data/0/id" is the
    // id of the first item. Numbers and booleans come back as text, and a missing step gives an
    // empty text with no exception.
    EXPECT_EQ(r.Valor(S("data/0/id")), S("7"));
    EXPECT_TRUE(r.Valor(S("falta/id")).isEmpty());
    EXPECT_FALSE(TnRespostaJson(S("<html>")).Valido());
}

// A GET answered 502 is tried again until it is answered otherwise, at most 11 times; a POST once.
TEST(KalvoNfseIntegrador, AGetAnswered502IsRetriedWithinItsLimit)
{
    const TnCertificadosTeste &certs = TnCertificadosTeste::Compartilhados();
    TnServidorHttpsTeste srv(certs);
    // The server's certificate comes from the test's own authority, so the HTTP client is told to
    // accept that authority before the first call.
    TnSettings::Instance().SetValue(S("nfse/arquivoCA"), certs.CaPem);
    TnSettings::Instance().SetValue(S("nfse/integradorEsperaRetentativaMs"), 1);
    QList<TnRespostaTeste> seq;
    // Ten answers of 502 and a good one make 11, the exact limit: one attempt fewer and the call
    // would return 502.
    for (int i = 0; i < 10; ++i)
        seq << Json("gateway", 502);
    seq << Json("{\"ok\":1}");
    srv.ResponderSequencia(S("GET /x"), seq);
    TnHttpPointIntegrador http;
    TnResponseJson r = http.Get(srv.Url(S("/x")), {});
    EXPECT_EQ(r.CodeResponse, 200);
    EXPECT_EQ(r.JsonResponse, S("{\"ok\":1}"));
    EXPECT_EQ(srv.Requisicoes().size(), 11);

    // Now 502 is the standing answer, so the attempts run out and the last 502 is returned to the
    // caller. The total goes from 11 to 22.
    srv.Responder(S("GET /y"), Json("gateway", 502));
    r = http.Get(srv.Url(S("/y")), {});
    EXPECT_EQ(r.CodeResponse, 502);
    EXPECT_EQ(srv.Requisicoes().size(), 22);

    // 404 is a real answer, which the synchronisation uses to learn that a company is not
    // registered, so it is not tried again: one request more, 23.
    srv.Responder(S("GET /z"), Json("{\"error\":1}", 404));
    EXPECT_EQ(http.Get(srv.Url(S("/z")), {}).CodeResponse, 404);
    EXPECT_EQ(srv.Requisicoes().size(), 23);

    srv.Responder(S("POST /z"), Json("{\"error\":{\"message\":\"existe\"}}", 409));
    // The body of the 409 must reach the caller together with the code, because the reason for the
    // refusal is read from it. One request is sent, the 24th.
    r = http.Post(srv.Url(S("/z")), S("{}"), MontarHeaders({S("x-api-key"), S("k")}));
    EXPECT_EQ(r.CodeResponse, 409);
    EXPECT_TRUE(r.JsonResponse.contains(S("existe")));
    EXPECT_EQ(srv.Requisicoes().size(), 24);
    EXPECT_EQ(srv.Requisicoes().last().Cabecalhos.value(S("x-api-key")), S("k"));
    // Both settings are removed, as they are shared by the whole process and the authority's file
    // belongs to the tests.
    TnSettings::Instance().SetValue(S("nfse/integradorEsperaRetentativaMs"), QVariant());
    TnSettings::Instance().SetValue(S("nfse/arquivoCA"), QVariant());
}
