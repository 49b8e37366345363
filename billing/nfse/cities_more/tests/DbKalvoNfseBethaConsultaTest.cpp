// System 2's lot consultation against a loopback HTTPS server: the situation, then the lot, whose NFS-e are stored
// on the invoices' RPS complements; a refused lot, a SOAP fault, HTTP 500, a timeout and a malformed answer are
// clear errors that store nothing.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "framework/core/Settings.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// Serves both as the XmlNs written to the configuration and as the namespace expected in the
// request, so the two sides of the check can't drift apart.
const char *kNs = "http://www.betha.com.br/e-nota-contribuinte-ws";

QByteArray Soap(const QString &corpo)
{
    return S("<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>%1</env:Body>"
             "</env:Envelope>")
        .arg(corpo)
        .toUtf8();
}

// One NFS-e entry of the lot answer. Nfse(501, 1) gives number 501, verification code V501 (%1
// occurs twice) and RPS 1 of series A, the series of the protocol row in SetUp. `cancelamento`
// lands beside the Nfse element, inside the same ComplNfse.
QString Nfse(int numero, int rps, const char *cancelamento = "")
{
    return S("<ComplNfse><Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao>"
             "<DataEmissao>2024-03-16T09:00:00</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie>"
             "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>%3</ComplNfse>")
        .arg(numero)
        .arg(rps)
        .arg(S(cancelamento));
}

// Each test sets the two answers with Responder, runs Consultar, reads the outcome with Mensagens
// and then drops the process with TearDownConsulta. The server is new for each test, so its list
// of requests starts empty.
class DbKalvoNfseBethaConsultaTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        // A fatal failure or skip in the base's SetUp only returns from that function, so it has
        // to be tested here or the lines below would run on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(2);
        // The CA comes from the same certificate set the server is built with, so the client can
        // verify the loopback HTTPS connection.
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FServidor = std::make_unique<TnServidorNfseTeste>(FCerts, false);
        // The addresses come from the running server, so this has to follow its creation.
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("XmlNs=%1\r\nConsultaSituacao=%2\r\nConsultaLoteRPS=%3")
                  .arg(S(kNs), FServidor->Url(S("/situacao")), FServidor->Url(S("/lote")))});
        // The row the consultation starts from: lot 7 with its protocol, covering RPS 1 to 2.
        // PROT-7 is what the situation request must carry.
        Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, DATAEMISSAO, "
             "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 7, 'PROT-7', '2', '2024-03-15', 'A', 1, 2)");
    }
    void TearDown() override
    {
        // The settings object outlives the test, so the short timeout set by the failure test is
        // cleared here, or it would reach the tests that run afterwards.
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        DbNfseLoteArquivoBase::TearDown();
    }
    // `status` and `atrasoMs` shape the situation answer only; the lot is answered with 200
    // whatever they are.
    void Responder(const QByteArray &situacao, const QByteArray &lote, int status = 200, int atrasoMs = 0)
    {
        FServidor->Responder(S("/situacao"), {status, S("text/xml"), situacao, atrasoMs});
        FServidor->Responder(S("/lote"), {200, S("text/xml"), lote});
    }
    // "Consultar Lote de RPS" for lot 7, as the factory gives it for the office's system.
    TnResultadoExecucao Consultar()
    {
        FConsulta = TnNfseFactory::CriarDPConsulta(2);
        FConsulta->Configurar();
        FConsulta->Param(S("pCodigoEscrit")).SetAsInteger(1);
        FConsulta->Param(S("pNumeroLoteRPS")).SetAsInteger(7);
        FConsulta->Param(S("pPastaDestino")).SetAsString(FPasta.path());
        return nExecutarProcesso(*FConsulta, {.Interativo = false});
    }
    // Joins the result's own message with the process's message list, since a text may be in
    // either. It reads FConsulta, so call it after Consultar and before TearDownConsulta.
    QString Mensagens(const TnResultadoExecucao &r) const
    {
        return r.Mensagem + u'\n' + FConsulta->GetMsgTreeLista()->Texto();
    }
    void TearDownConsulta() { FConsulta.reset(); }

    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    std::unique_ptr<TnServidorNfseTeste> FServidor;
    // Kept as a member because the messages are read after the run. Declared after the server, it
    // is destroyed first if an ASSERT leaves the test early.
    std::unique_ptr<TnDMPowerParam> FConsulta;
};
} // namespace

TEST_F(DbKalvoNfseBethaConsultaTest, TheLotIsConsultedAndItsNfseStoredOnTheComplements)
{
    // Goes with NFS-e 502 only, so RPS 2 must end with NFSESTATUS 2 while the note still counts
    // among the 2 confirmed.
    const char *cancelada = "<NfseCancelamento><Confirmacao><Pedido>1</Pedido><InfConfirmacaoCancelamento>"
                            "<Sucesso>true</Sucesso><DataHora>2024-03-17T10:00:00</DataHora>"
                            "</InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>";
    Responder(Soap(S("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                     "</ConsultarSituacaoLoteRpsResposta>")),
              Soap(S("<ConsultarLoteRpsResposta><ListaNfse>%1%2</ListaNfse></ConsultarLoteRpsResposta>")
                       .arg(Nfse(501, 1), Nfse(502, 2, cancelada))));
    const TnResultadoExecucao r = Consultar();
    const QString msgs = Mensagens(r);
    EXPECT_TRUE(msgs.contains(S("A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.")))
        << msgs.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("NFSENUMERO"), S("NUMERONS = 1")).toString(),
              S("501"));
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("NFSECODIGOVERIF"), S("NUMERONS = 1")).toString(),
        S("V501"));
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("NFSESTATUS"), S("NUMERONS = 2")).toString(),
              S("2"));

    // What the services received: the situation request with the protocol and the provider, in Betha's namespace.
    const QList<TnRequisicaoTeste> pedidos = FServidor->Requisicoes();
    // Exactly one request per service. It is an ASSERT because the list is indexed below.
    ASSERT_EQ(pedidos.size(), 2);
    const QString situacao = QString::fromUtf8(pedidos[0].Corpo);
    EXPECT_TRUE(situacao.contains(S("xmlns:e=\"%1\"").arg(S(kNs)))) << situacao.toStdString();
    // Matched as one piece, so the order of the elements and the lack of a prefix below the root
    // are checked too.
    EXPECT_TRUE(situacao.contains(S("<e:ConsultarSituacaoLoteRpsEnvio><Protocolo>PROT-7</Protocolo><Prestador><Cnpj>"
                                    "11222333000181</Cnpj>")))
        << situacao.toStdString();
    EXPECT_TRUE(QString::fromUtf8(pedidos[1].Corpo).contains(S("<e:ConsultarLoteRpsEnvio>")));
    TearDownConsulta();
}

TEST_F(DbKalvoNfseBethaConsultaTest, RefusalsAndFailedExchangesAreClearErrorsAndStoreNothing)
{
    // A good lot answer stands ready in every case: a consultation that went on after a failed
    // situation would store 501 and break the count of zero below.
    const QByteArray lote =
        Soap(S("<ConsultarLoteRpsResposta><ListaNfse>%1</ListaNfse></ConsultarLoteRpsResposta>").arg(Nfse(501, 1)));
    // The limit is 4 s and the timeout case delays its answer by 6000 ms, so only that case
    // exceeds it.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    const struct {
        const char *caso;
        QByteArray situacao;
        int status, atraso;
        const char *mensagem;
    } casos[] = {
        {"refusal",
         Soap(S("<ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                "<Mensagem>Lote inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                "</ConsultarSituacaoLoteRpsResposta>")),
         200, 0, "E10 - Lote inexistente"},
        {"soap fault",
         Soap(S("<env:Fault><faultcode>env:Server</faultcode><faultstring>Servico indisponivel</faultstring>"
                "</env:Fault>")),
         500, 0, "Servico indisponivel"},
        {"http 500", QByteArray("erro interno"), 500, 0, "500"},
        {"malformed", QByteArray("<env:Envelope><env:Body><a>"), 200, 0, "XML"},
        // Last: the server is still holding this answer when the case ends.
        {"timeout", lote, 200, 6000, "tempo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Responder(c.situacao, lote, c.status, c.atraso);
        const TnResultadoExecucao r = Consultar();
        const QString msgs = Mensagens(r);
        EXPECT_TRUE(msgs.contains(S(c.mensagem), Qt::CaseInsensitive)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("A consulta confirmou"))) << msgs.toStdString();
        // The database is not reset between cases, so this also catches anything an earlier case
        // stored.
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        TearDownConsulta();
    }
}

TEST_F(DbKalvoNfseBethaConsultaTest, TheCommandLineConsultsTheLot)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    Responder(
        Soap(S("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>")),
        Soap(S("<ConsultarLoteRpsResposta><ListaNfse>%1</ListaNfse></ConsultarLoteRpsResposta>").arg(Nfse(601, 1))));
    FProcesso.reset();
    const QString banco = TempPath() + S("/cli.sqlite");
    // Writes a copy of the SQLite database for the command line to open. The copy carries the
    // configuration and the protocol row, so the run reaches this same loopback server.
    Exec("vacuum into ?", {banco});
    const TnSaidaLinhaComando r = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TKalvoDPConsultarLoteRPSBase"), S("--param"), S("pCodigoEscrit=1"),
         S("--param"), S("pNumeroLoteRPS=7"), S("--param"), S("pPastaDestino=") + FPasta.path()},
        "senha-de-teste");
    // Connection, user and modules are set up again before the outcome is judged, so teardown
    // finds them even when the checks below fail.
    Con().Open(TestParams());
    Con().SetUsuario(FAdmin, S("admin"));
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    // The row covers two RPS but the answer holds only NFS-e 601, hence a count of 1.
    EXPECT_TRUE(r.out.contains(S("A consulta confirmou a geração de 1 NFSe"))) << QString(r.out + r.err).toStdString();
}
