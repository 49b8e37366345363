// System 153 against the loopback city: sent, the lot travels unsigned to the envelope and is signed there, in the
// base of the configured environment; generated only, the lot file is signed in the production namespace; the
// consultation by protocol stores the NFS-e; the cancellation is signed.
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
// Two distinct bases, so that the action called and the namespace signed reveal which environment
// a run used.
const char *kProd = "http://tinus.test/prod";
const char *kHomo = "http://tinus.test/homo";

// The content goes into the Body as it is, without escaping, so callers must pass well-formed XML.
QByteArray Corpo(const QString &conteudo)
{
    return S("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>%1"
             "</SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(conteudo)
        .toUtf8();
}

class DbKalvoNfseTinusTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseTinusTest() : DbNfseProvedoresBase(153, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // Stops here when the base set-up failed or skipped, because the lines below need its
        // server and database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Both namespaces are configured in every test and TIPOAMBIENTE picks between them for a
        // sent lot. All three operations share one address (%3), so only the SOAP action separates
        // them.
        Sistema(153, S("NamespaceProducao=%1\r\nNamespaceHomologacao=%2\r\nUrlEnvio=%3\r\nUrlConsultaLote=%3\r\n"
                       "UrlCancelarNfse=%3")
                         .arg(S(kProd), S(kHomo), FServidor->Url(S("/tinus"))));
    }
    // "Gerar RPS NFSe" with the choice of sending the lot, and the certificate picked.
    QString GerarTinus(bool enviar)
    {
        // The certificate choice is queued before the run, which asks for it while executing.
        Dialogos().ResponderLista(0);
        QString msgs;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPGerarArqRPSBase"),
            {S("pCodigoEscrit=1"), S("pEnviarLoteWebService=%1").arg(enviar ? 1 : 0), S("pSerieNF=A"),
             S("pNumNotaInicio=1"), S("pNumNotaFinal=2"), S("pPath=") + FPasta.path()},
            &msgs);
        // The result's own message is joined to the collected ones, so a test can look for a text
        // without knowing which of the two carried it.
        return r.Mensagem + msgs;
    }
};
} // namespace

TEST_F(DbKalvoNfseTinusTest, TheSentLotIsSignedInTheEnvelopeOfItsEnvironment)
{
    // With '2' the sent lot must use the homologation base; the failure test leaves the setting
    // alone and is answered under the production one.
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    const QString base = S(kHomo);
    ResponderAcao(base + S("/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps"),
                  Corpo(S("<RecepcionarLoteRpsResponse><Protocolo>T-7</Protocolo></RecepcionarLoteRpsResponse>")));
    // The answer spells the status "Covertido" on purpose: the last check of this test looks for
    // "Convertido" in the saved file, so correcting it here would leave that conversion untested.
    ResponderAcao(base + S("/WSNFSE.ConsultarLoteRps.ConsultarLoteRps"),
                  Corpo(S("<ConsultarLoteRpsResponse><ListaNfse>") + CompNfse(61, 1) + CompNfse(62, 2) +
                        S("</ListaNfse><Situacao>Covertido</Situacao></ConsultarLoteRpsResponse>")));
    const QString msgs = GerarTinus(true);
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é T-7."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    // The NFS-e is matched through the RPS number inside it: CompNfse(62, 2) must land on invoice
    // 2.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("62"));

    // The lot file of a sent lot: no namespace, "id" attributes, no signature, the service's value forms.
    const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(arquivo.contains(S("<EnviarLoteRpsEnvio>")) && arquivo.contains(S("<InfRps id=\"InfRps1\">")))
        << arquivo.toStdString();
    // The signatures belong to the envelope only, so the file on disk must not carry them.
    EXPECT_FALSE(arquivo.contains(S("Signature")));
    // The rate is written as a fraction with four decimals: 2.5% becomes 0.0250.
    EXPECT_TRUE(arquivo.contains(S("<Aliquota>0.0250</Aliquota>"))) << arquivo.toStdString();

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // The first request sends the lot and the second consults it; the indexes used below depend on
    // that order.
    ASSERT_EQ(reqs.size(), 2);
    const QString envio = QString::fromUtf8(reqs[0].Corpo);
    EXPECT_TRUE(envio.contains(S("<RecepcionarLoteRps xmlns=\"%1\">         <Arg>").arg(base))) << envio.toStdString();
    // The blank after the name keeps SignatureValue and SignatureMethod out of the count. Three
    // are expected: one for each of the two RPS and one for the lot.
    EXPECT_EQ(envio.count(S("<Signature ")), 3);
    // The last argument names the identifying attribute, lower-case "id" in the sent form; the
    // generated-only lot has "Id" and leaves the argument out.
    Assinada(envio, "InfRps", 1, base, "id");
    Assinada(envio, "InfRps", 2, base, "id");
    Assinada(envio, "LoteRps", 3, base, "id");
    // The protocol received in the first answer, T-7, must be the one consulted.
    EXPECT_TRUE(reqs[1].Corpo.contains("<www2:Protocolo>T-7</www2:Protocolo>"));
    EXPECT_TRUE(QString::fromUtf8(Ler(FPasta.path() + S("/NFSe_geradas_Lote_7.xml"))).contains(S("Convertido")));
}

TEST_F(DbKalvoNfseTinusTest, AGeneratedOnlyLotIsSignedInTheProductionNamespace)
{
    // The homologation environment is set so that finding the production namespace below proves
    // that a lot that is only generated does not follow this setting.
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    const QString msgs = GerarTinus(false);
    // Nothing may reach the city when the lot is only generated.
    EXPECT_TRUE(Requisicoes().isEmpty());
    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(lote.contains(S("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(S(kProd)))) << lote.toStdString();
    EXPECT_TRUE(lote.contains(S("<InfRps Id=\"InfRps2\">")));
    EXPECT_TRUE(lote.contains(S("<BaseCalculo>1500.00</BaseCalculo>")) && !lote.contains(S("{exc}")))
        << lote.toStdString();
    // Same count as in the sent lot, two RPS plus the lot itself, but here the signatures are in
    // the file.
    EXPECT_EQ(lote.count(S("<Signature ")), 3) << msgs.toStdString();
    Assinada(lote, "InfRps", 1, S(kProd));
    Assinada(lote, "InfRps", 2, S(kProd));
    Assinada(lote, "LoteRps", 3, S(kProd));

    // Without a certificate the lot is still written, unsigned, with a warning.
    Dialogos().ResponderLista(S("Cancelar"));
    QString semCertificado;
    // Called directly because GerarTinus would queue the first certificate, while this run must
    // meet the cancelled choice.
    nExecutarProcessoPorNome(S("TKalvoDPGerarArqRPSBase"),
                             {S("pCodigoEscrit=1"), S("pEnviarLoteWebService=0"), S("pSerieNF=A"),
                              S("pNumNotaInicio=1"), S("pNumNotaFinal=1"), S("pPath=") + FPasta.path()},
                             &semCertificado);
    EXPECT_TRUE(semCertificado.contains(S("é necessário escolher um certificado digital")))
        << semCertificado.toStdString();
    // The run above already wrote lot 7, so this one is number 8.
    const QString semAssinatura = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_8.xml")));
    // Checked first because an empty text would also pass the test for no signature.
    EXPECT_FALSE(semAssinatura.isEmpty());
    EXPECT_FALSE(semAssinatura.contains(S("Signature")));
}

TEST_F(DbKalvoNfseTinusTest, FailuresAndTheSignedCancellation)
{
    for (const TnFalha &f : Falhas()) {
        Falhar(S(kProd) + S("/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps"), f);
        const QString msgs = GerarTinus(true);
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        // Counted inside the loop, so a protocol stored by one failure is reported under that
        // case's name.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
    }
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '61', NFSESTATUS = '1' where NUMERONS = 1");
    ResponderAcao(S(kProd) + S("/WSNFSE.CancelarNfse.CancelarNfse"),
                  Corpo(CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kProd), 61)));
    // Marks where the cancellation's request will be, after those of the failed sends.
    const int antes = int(Requisicoes().size());
    const QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    const QString pedido = QString::fromUtf8(Requisicoes().at(antes).Corpo);
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>0</CodigoCancelamento>"))) << pedido.toStdString();
    // The cancellation follows the sent lot's form: signed in the environment's namespace, with
    // lower-case "id".
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kProd), "id");

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '62', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(S(kProd) + S("/WSNFSE.CancelarNfse.CancelarNfse"),
                  Corpo(CancelamentoNfseTeste::RecusaCancelamento(S(kProd))));
    // Besides the city's message, this expects the NFS-e status not to become 2 and the run to end
    // with exit code 3.
    CancelamentoRecusado(2);
}
