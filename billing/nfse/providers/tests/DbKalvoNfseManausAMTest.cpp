// System 137 against the loopback city: the 1.0 lot with digit-only service items and "id" attributes, signed on
// each RPS and on the lot, sent as escaped text to "RecepcionarLoteRPS.Execute"; the consultation asks for the
// situation and, once processed, for the lot; the cancellation is unsigned.
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
const char *kNs = "http://nfse.cidade.test/";

// The action has the operation in capitals after an "A", as in ARECEPCIONARLOTERPS.Execute, while
// Saida takes it in mixed case, as in RecepcionarLoteRPS. The two spellings are not
// interchangeable.
QString Acao(const char *operacao)
{
    return S(kNs) + S("action/A") + S(operacao) + S(".Execute");
}

// Wraps a message as the operation's result, in the Outputxml element. The operation name also
// ends up in the filed answer, where a test looks for ConsultarLoteRps.ExecuteResponse.
QByteArray Saida(const char *operacao, const QString &conteudo)
{
    return RespostaSoap(S(operacao) + S(".Execute"), S("Outputxml"), conteudo, true, S(kNs));
}

class DbKalvoNfseManausAMTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseManausAMTest() : DbNfseProvedoresBase(137, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A failure or skip in the base SetUp does not stop this method by itself, and FServidor
        // is used right below.
        if (HasFatalFailure() || IsSkipped())
            return;
        const QString url = FServidor->Url(S("/manaus"));
        // The same address serves all four operations, so the path cannot tell the calls apart;
        // the answers are registered by SOAP action or by a text of the request.
        Sistema(137, S("NamespaceServico=%1\r\nUrlEnvio=%2\r\nUrlConsultaSituacao=%2\r\nUrlConsultaLote=%2\r\n"
                       "UrlCancelarNfse=%2")
                         .arg(S(kNs), url));
    }
    void Aceitar()
    {
        ResponderAcao(Acao("RECEPCIONARLOTERPS"),
                      Saida("RecepcionarLoteRPS", S("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>M-7"
                                                    "</Protocolo></EnviarLoteRpsResposta>")));
    }
    // Situation 4 lets the provider go on to query the lot, and 3 ends the consultation with the
    // messages given. Without messages the second place is left empty. Both texts go in through
    // one arg call, so a percent sign inside a message is not taken for a place mark.
    void Situacao(const char *s, const QString &mensagens = QString())
    {
        ResponderAcao(Acao("CONSULTARSITUACAOLOTERPS"),
                      Saida("ConsultarSituacaoLoteRps", S("<ConsultarSituacaoLoteRpsResposta><Situacao>%1</Situacao>%2"
                                                          "</ConsultarSituacaoLoteRpsResposta>")
                                                            .arg(S(s), mensagens)));
    }
};
} // namespace

TEST_F(DbKalvoNfseManausAMTest, TheSignedLotIsAcceptedAndTheProcessedLotGivesItsNfse)
{
    Aceitar();
    // All three answers must be registered before Gerar, which sends the lot, asks for its
    // situation and then queries the lot in one run.
    Situacao("4");
    ResponderAcao(Acao("CONSULTARLOTERPS"),
                  Saida("ConsultarLoteRps", S("<ConsultarLoteRpsResposta><ListaNfse>") + CompNfse(801, 1) +
                                                CompNfse(802, 2) + S("</ListaNfse></ConsultarLoteRpsResposta>")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é M-7."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("802"));

    const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    // The service item goes without its dot, 105 for 1.05, once for each of the two RPS.
    EXPECT_EQ(arquivo.count(S("<ItemListaServico>105</ItemListaServico>")), 2) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains(S("<LoteRps id=\"lote1\">")) && arquivo.contains(S("<InfRps id=\"InfRps2\">")));
    // XML names are case-sensitive, so an "Id" left anywhere in the lot would be a different
    // attribute from the "id" the signatures refer to.
    EXPECT_FALSE(arquivo.contains(S(" Id=")));
    // In the ABRASF 1.00 namespace the lot is what the official schema describes.
    QString comNs = arquivo;
    // The replacement works on a copy and needs the root tag written with no attributes. If the
    // root gained one, nothing would be replaced and the validation would run without the
    // namespace.
    comNs.replace(S("<EnviarLoteRpsEnvio>"),
                  S("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"));
    const TnValidacaoSchema v = ValidarComSchema(comNs, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // Sending, situation and lot query, in this order; the indexes used below depend on it.
    ASSERT_EQ(reqs.size(), 3);
    // The SOAP action travels inside double quotes, which are part of the header's value.
    EXPECT_EQ(reqs[0].Cabecalhos.value(S("soapaction")), S("\"%1\"").arg(Acao("RECEPCIONARLOTERPS")));
    EXPECT_EQ(Dados(0, "Nfsecabecmsg"),
              S("<cabecalho versao=\"201001\" xmlns=\"%1\"><versaoDados>V2010</versaoDados></cabecalho>").arg(S(kNs)));
    const QString enviado = Dados(0, "Nfsedadosmsg");
    EXPECT_EQ(enviado.count(S("<Signature ")), 3);
    // The lot has no namespace of its own, hence the empty one given to the check. The signatures
    // of the two RPS come first and the lot's is third.
    Assinada(enviado, "InfRps", 1, QString(), "id");
    Assinada(enviado, "InfRps", 2, QString(), "id");
    Assinada(enviado, "LoteRps", 3, QString(), "id");
    // Request 1 is the situation query, which must carry the protocol received from request 0.
    EXPECT_TRUE(Dados(1, "Nfsedadosmsg").contains(S("<Protocolo>M-7</Protocolo>")));
    // The answers of both consultations are filed together.
    const QString nfse = QString::fromUtf8(Ler(FPasta.path() + S("/NFSe_geradas_Lote_7.xml")));
    EXPECT_TRUE(nfse.contains(S("ConsultarSituacaoLoteRps")) && nfse.contains(S("ConsultarLoteRps.ExecuteResponse")));
}

TEST_F(DbKalvoNfseManausAMTest, AnUnprocessedLotRefusalsAndFaultsStoreNothing)
{
    Aceitar();
    // The lot is accepted and gets its protocol, and only then is found to be in error.
    Situacao("3", S("<ListaMensagemRetorno>") + Mensagem("E5", "Tomador sem endereço") + S("</ListaMensagemRetorno>"));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("E5 - Tomador sem endereço"))) << msgs.toStdString();
    EXPECT_EQ(Requisicoes().size(), 2); // no lot query for a lot not processed
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // Takes the place of the acceptance registered at the start, so the next Gerar is refused when
    // it sends.
    ResponderAcao(Acao("RECEPCIONARLOTERPS"),
                  Saida("RecepcionarLoteRPS", S("<EnviarLoteRpsResposta><ListaMensagemRetorno>") +
                                                  Mensagem("E2", "Lote inválido") +
                                                  S("</ListaMensagemRetorno></EnviarLoteRpsResposta>")));
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("E2 - Lote inválido"))) << msgs.toStdString();
    // The one row is the protocol of the first, accepted lot. The refusal here and each failure in
    // the loop must add none, so the count stays at 1 and not at 0.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
    for (const TnFalha &f : Falhas()) {
        Falhar(Acao("RECEPCIONARLOTERPS"), f);
        msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1) << f.nome;
    }
}

TEST_F(DbKalvoNfseManausAMTest, TheUnsignedCancellationIsConfirmed)
{
    // The city's confirmation of the request, and an empty confirmation, which is one all the same.
    for (const QString &confirmacao :
         {CancelamentoNfseTeste::ConfirmacaoCancelamento1(S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"), 801),
          S("<CancelarNfseResposta><Cancelamento><Confirmacao/></Cancelamento></CancelarNfseResposta>")}) {
        SCOPED_TRACE(confirmacao.toStdString());
        // Run in each round because the round before left the note cancelled, with status 2.
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '801', NFSESTATUS = '1' where NUMERONS = 1");
        // With no action given, the answer is matched by the text CancelarNfse.Execute in the
        // request.
        ResponderAcao(QString(), Saida("CancelarNfse", confirmacao), "CancelarNfse.Execute");
        const QString msgs = Cancelar(1);
        EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
        EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    }
    // Reads the request of the first round; both rounds cancel the same NFS-e, 801.
    const QString pedido = Dados(0, "Nfsedadosmsg");
    EXPECT_TRUE(pedido.contains(S("<InfPedidoCancelamento id=\"canc1\"><IdentificacaoNfse><Numero>801</Numero>")))
        << pedido.toStdString();
    // Searching the bare word, without "<", also catches a signature written with a namespace
    // prefix.
    EXPECT_FALSE(pedido.contains(S("Signature")));

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '802', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(QString(),
                  Saida("CancelarNfse", CancelamentoNfseTeste::RecusaCancelamento(
                                            S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"))),
                  "CancelarNfse.Execute");
    // This helper asks for the cancellation of note 2 itself, so the note and the refusal have to
    // be prepared before it is called.
    CancelamentoRecusado(2);
}
