// System 136 against the loopback city: the 1.0 lot in the vendor's prefixes, unsigned, with the vendor header in
// CDATA; the lot consultation (also system 47's) stores the NFS-e; homologation sends the test registration; the
// cancellation counts only an exact "true".
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

#include <QRegularExpression>

using namespace KalvoProvedoresTeste;

namespace
{
// The service's answer, in the ABRASF 1.0 namespace the service is published under.
QByteArray Retorno(const char *operacao, const QString &conteudo)
{
    return RespostaSoap(S(operacao), S("return"), conteudo, true, S(CancelamentoNfseTeste::kNs1));
}

// Fixture for the tests below. It starts each one on system 136, and a test that needs another
// system calls Configurar again, as the one for system 47 does.
class DbKalvoNfseIntersolTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseIntersolTest() : DbNfseProvedoresBase(136, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function, so
        // without this check the code would go on to Configurar, which dereferences FServidor.
        if (HasFatalFailure() || IsSkipped())
            return;
        Configurar(136);
    }
    void Configurar(int sistema)
    {
        // One arg call fills both addresses, because QString::arg replaces every occurrence of %1.
        // Sending and cancelling therefore share the path /intersol, and the canned answers are
        // told apart by text in the request. HostNamespaces is the prefix of the schemaLocation
        // that the first test expects.
        Sistema(sistema, S("HostNamespaces=http://intersol.test/\r\nUrlEnvio=%1\r\nUrlCancelamento=%1")
                             .arg(FServidor->Url(S("/intersol"))));
    }
    void Consulta(const QString &conteudo)
    {
        ResponderAcao(
            QString(),
            Retorno("ConsultarLoteRps", S("<ConsultarLoteRpsResposta>") + conteudo + S("</ConsultarLoteRpsResposta>")),
            "nfse:ConsultarLoteRps");
    }
};
} // namespace

TEST_F(DbKalvoNfseIntersolTest, ThePrefixedLotIsAcceptedAndTheConsultationStoresTheNfse)
{
    // Both answers must be registered before Gerar, which sends the lot and consults it in the
    // same call. The space after the element name ties the match to an opening tag that carries
    // attributes.
    ResponderAcao(QString(),
                  Retorno("RecepcionarLoteRps", S("<EnviarLoteRpsResposta><Protocolo>IS-7</Protocolo>"
                                                  "</EnviarLoteRpsResposta>")),
                  "<RecepcionarLoteRps ");
    Consulta(S("<ListaNfse>") + CompNfse(901, 1) + CompNfse(902, 2) + S("</ListaNfse>"));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é IS-7."))) << msgs.toStdString();
    // NFS-e 902 was answered for RPS 2, so it must land on note 2; storing by another pairing
    // would put 901 here.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"));

    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(lote.startsWith(S("<?xml "))) << lote.toStdString();
    EXPECT_TRUE(lote.contains(S("<p:EnviarLoteRpsEnvio xmlns:ds=")) && lote.contains(S("<p:LoteRps Id=\"lote1\">")) &&
                lote.contains(S("<p1:Rps><p1:InfRps Id=\"InfRps1\">")))
        << lote.toStdString();
    // The lookahead matches any "<" that does not open the XML declaration or a p: or p1: tag.
    // <p1:Rps> and </p:LoteRps> pass, while a bare <Numero> or a <ds:Signature> would fail the
    // test.
    EXPECT_FALSE(lote.contains(QRegularExpression(S("<(?!\\?|p:|p1:|/p:|/p1:)")))) << lote.toStdString();
    EXPECT_TRUE(lote.contains(S("xsi:schemaLocation=\"http://intersol.test/enviar_lote_rps_envio_v1.xsd "
                                "enviar_lote_rps_envio_v1.xsd \"")));
    // The checks above only search text, so they would also pass on a lot with unbalanced tags;
    // loading it covers the structure.
    EXPECT_NO_THROW(TnXMLDocument::CarregarTexto(lote));

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // ASSERT, not EXPECT, because reqs[0] is indexed next. The two requests are the lot and then
    // its consultation.
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_FALSE(reqs[0].Corpo.contains("Signature"));
    // The saved lot must equal the one sent character for character, so the checks made on the
    // file hold for the request too.
    EXPECT_EQ(Dados(0, "parameters"), lote);
    EXPECT_TRUE(Dados(0, "header").startsWith(S("<p:cabecalho versao=\"1\" ")));
    const QString consulta = Dados(1, "parameters");
    // Outside homologation the registration goes out with its punctuation; the next test expects
    // 555 in its place.
    EXPECT_TRUE(consulta.contains(S("<p1:InscricaoMunicipal>12.345-6</p1:InscricaoMunicipal>")))
        << consulta.toStdString();
    EXPECT_TRUE(consulta.contains(S("<p:Protocolo>IS-7</p:Protocolo>")));
}

TEST_F(DbKalvoNfseIntersolTest, HomologationSystem47AndFailures)
{
    // The same consultation serves system 47; in homologation it carries the test registration.
    Configurar(47);
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    // This is the accepted lot that the consultations below ask about, and also the single
    // protocol row that the failure loop counts.
    LoteAceito(5, "C-5");
    Consulta(S("<ListaNfse>") + CompNfse(903, 1) + S("</ListaNfse>"));
    QString msgs = Consultar(S("5"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << msgs.toStdString();
    // No lot is sent here, so the consultation is request 0, not 1 as in the previous test.
    EXPECT_TRUE(Dados(0, "parameters").contains(S("<p1:InscricaoMunicipal>555</p1:InscricaoMunicipal>")));

    // Only messages: no NFS-e.
    Consulta(S("<ListaMensagemRetorno>") + Mensagem("E8", "Lote em processamento") + S("</ListaMensagemRetorno>"));
    msgs = Consultar(S("5"));
    EXPECT_TRUE(msgs.contains(S("E8 - Lote em processamento"))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("confirmou a geração")));

    Configurar(136);
    Exec("update CFGNFSE set TIPOAMBIENTE = '1'");
    for (const TnFalha &f : Falhas()) {
        Falhar(QString(), f);
        msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        // A failed sending must not record a protocol, so the count stays at 1 through every
        // round.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1) << f.nome; // the lot accepted before only
    }
}

TEST_F(DbKalvoNfseIntersolTest, OnlyAnExactTrueCancels)
{
    // Status 1 is an issued NFS-e, the starting point for both cancellations; 2 means cancelled.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '901', NFSESTATUS = '1' where NUMERONS = 1");
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '902', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(QString(),
                  Retorno("CancelarNfse", S("<CancelarNfseResposta><Sucesso>true</Sucesso>"
                                            "</CancelarNfseResposta>")),
                  "<p1:Numero>901</p1:Numero>");
    // "True" differs from the accepted value only in its capital letter, so a comparison that
    // ignored case would cancel note 2. The message sits directly under the response here, without
    // a ListaMensagemRetorno around it.
    ResponderAcao(QString(),
                  Retorno("CancelarNfse", S("<CancelarNfseResposta><Sucesso>True</Sucesso>") +
                                              Mensagem("E1", "Nota já cancelada") + S("</CancelarNfseResposta>")),
                  "<p1:Numero>902</p1:Numero>");
    QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    const QString pedido = Dados(0, "parameters");
    EXPECT_TRUE(pedido.contains(S("<p1:CodigoCancelamento>E12</p1:CodigoCancelamento>"))) << pedido.toStdString();
    // The cancellation header opens with its own XML declaration, whereas the lot's header starts
    // straight at p:cabecalho.
    EXPECT_TRUE(Dados(0, "header").startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:cabecalho")));
    msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("E1 - Nota já cancelada"))) << msgs.toStdString();
    // Refused by the city: it stays "cancellation requested", never cancelled.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3"));
}

// The service says no in its own words: "false" and its message list.
TEST_F(DbKalvoNfseIntersolTest, ARefusedCancellationNamesTheServicesMessageAndLeavesTheNfseIssued)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '901', NFSESTATUS = '1' where NUMERONS = 1");
    // Here the message comes inside ListaMensagemRetorno, the other place where it has to be
    // found.
    ResponderAcao(QString(),
                  Retorno("CancelarNfse", S("<CancelarNfseResposta><Sucesso>false</Sucesso><ListaMensagemRetorno>") +
                                              Mensagem("E79", CancelamentoNfseTeste::kRecusaCancelamento) +
                                              S("</ListaMensagemRetorno></CancelarNfseResposta>")),
                  "<p1:Numero>901</p1:Numero>");
    // The shared check takes the note number, and the answer above must already be registered when
    // it runs.
    CancelamentoRecusado(1);
}
