// System 152 against the loopback city: one signed GerarNfseEnvio per RPS in an RPC call with the municipality's
// code, the RPS numbered with its year in front, the NFS-e of the answer stored with its composed verification
// code; the complement's exigibility and regime are required; the cancellation is signed and its confirmation read.
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
// Wraps an answer as the city's RPC response. The inner document is escaped to plain text inside
// "return", so the caller has to unescape it before parsing. Both values go into one arg call:
// they are substituted in a single pass, and a "%1" inside the content would not be expanded
// again.
QByteArray Retorno(const char *operacao, const QString &conteudo)
{
    return S("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
             "<ns1:%1Response xmlns:ns1=\"urn:index.%1\"><return>%2</return></ns1:%1Response></SOAP-ENV:Body>"
             "</SOAP-ENV:Envelope>")
        .arg(S(operacao), nXml::ConverterXMLParaTexto(conteudo))
        .toUtf8();
}

class DbKalvoNfsePublicSoftTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfsePublicSoftTest() : DbNfseProvedoresBase(152, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A fatal assertion or a skip in the base SetUp leaves just that function. Without this
        // check the lines below would go on with a half-prepared fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(152, S("Url=%1\r\nCodigoPrefeitura=3550308").arg(FServidor->Url(S("/ps"))));
        // Both codes are set to non-zero values because zero counts as not informed;
        // MissingComplementsRefusalsAndFaults puts them back to zero to provoke the messages.
        Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 6, NATUREZAOPERACAO = 1");
        // The year comes from invoice 1 but NumeroRps uses it for every RPS, so the test data must
        // keep both invoices in the same year.
        FAno = Valor("SERVICONOTA", "DATAEMISSAONS", "NUMERONS = 1").toDate().year();
    }
    // The number is the year followed by the RPS padded with zeros to 11 digits: for 2024 and RPS
    // 1 it is "2024" + "00000000001" = "202400000000001", 15 characters.
    QString NumeroRps(int rps) const { return QString::number(FAno) + QString::number(rps).rightJustified(11, u'0'); }
    // Builds the city's answer for one issued NFS-e. The helper is asked for RPS 0 so that
    // "<Numero>0</Numero>" serves as a marker, which is then replaced by the long number with the
    // year. The NFS-e number itself must therefore not be 0.
    QString Emitida(int nfse, int rps) const
    {
        return S("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></GerarNfseResposta>")
            .arg(S(kNsAbrasf2),
                 CompNfse201(nfse, 0).replace(S("<Numero>0</Numero>"), S("<Numero>%1</Numero>").arg(NumeroRps(rps))));
    }
    // Year that prefixes the RPS numbers; it stays 0 until SetUp reads it, so NumeroRps gives a
    // wrong prefix before then.
    int FAno = 0;
};
} // namespace

TEST_F(DbKalvoNfsePublicSoftTest, EachRpsIsIssuedWithTheMunicipalityCodeAndItsNfseStored)
{
    const QString acao = S("urn:index.GerarNfseEnvio#GerarNfseEnvio");
    // Both answers are registered for the same action. The RPS number given last is what tells
    // them apart: it must appear in the request body, so a request with the wrong number would not
    // get its own NFS-e.
    ResponderAcao(acao, Retorno("GerarNfseEnvio", Emitida(6001, 1) + QString()),
                  QString(S("<Numero>") + NumeroRps(1) + S("</Numero>")).toUtf8());
    ResponderAcao(acao, Retorno("GerarNfseEnvio", Emitida(6002, 2)),
                  QString(S("<Numero>") + NumeroRps(2) + S("</Numero>")).toUtf8());
    const QString msgs = Gerar();
    // One message for each RPS: the two invoices of the run travel as two separate issues, not as
    // one lot of two.
    EXPECT_EQ(msgs.count(S("O sistema da prefeitura gerou 1 Nfs-e")), 2) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("6002"));
    // The stored code has three parts joined by bars: the verification code of the answer, the RPS
    // number with its year, and the series. For NFS-e 6001 that is "V6001X", the 15 digits of RPS
    // 1 and "A".
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(),
              S("V6001X|") + NumeroRps(1) + S("|A"));
    // The NFS-e comes in the answer to the sending itself, so there is no protocol to keep for a
    // later consultation.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // This has to be an ASSERT, as the requests are indexed below and a missing one would be read
    // out of range.
    ASSERT_EQ(reqs.size(), 2);
    const QString corpo = QString::fromUtf8(reqs[0].Corpo);
    // The municipality's code configured in SetUp travels as a typed RPC parameter of the call,
    // outside the signed document.
    EXPECT_TRUE(corpo.contains(S("<id xsi:type=\"xsd:string\">3550308</id>"))) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(S("<urn:GerarNfseEnvio soapenv:encodingStyle=")));
    const QString enviado = Dados(0, "xml");
    EXPECT_TRUE(enviado.contains(S("<Numero>") + NumeroRps(1) + S("</Numero>"))) << enviado.toStdString();
    // The schema check runs on the document taken out of the request, so it covers what was really
    // sent, signature included.
    const TnValidacaoSchema v = ValidarComSchema(enviado, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    Assinada(enviado, "InfDeclaracaoPrestacaoServico", 1, S(kNsAbrasf2));
}

TEST_F(DbKalvoNfsePublicSoftTest, MissingComplementsRefusalsAndFaults)
{
    // Exigibility and regime 0: both messages, and nothing is sent.
    Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 0, NATUREZAOPERACAO = 0 where NUMERONS = 1");
    // The office's own nature code is cleared too, so that neither table holds a non-zero value
    // that could fill the missing exigibility.
    Exec("update CFGESCRITORIO set NATUREZAOPERACAO = 0");
    QString msgs = Gerar(1, 1);
    // Positions are kept instead of plain contains checks because the order of the two messages is
    // tested as well.
    const qsizetype exig = msgs.indexOf(S("RPS nº 1, Série A: Exigibilidade ISS inválida ou não informado."));
    const qsizetype regime =
        msgs.indexOf(S("RPS nº 1, Série A: Regime Especial Tributação inválido ou não informado."));
    EXPECT_GE(exig, 0) << msgs.toStdString();
    // A missing regime message gives -1, which also fails here, so this line checks both its
    // presence and its place after the exigibility message.
    EXPECT_GT(regime, exig) << msgs.toStdString();
    EXPECT_TRUE(Requisicoes().isEmpty());

    // The unknown service item is told as the complement's CNAE.
    ResponderAcao(S("urn:index.GerarNfseEnvio#GerarNfseEnvio"),
                  Retorno("GerarNfseEnvio", S("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno>%2"
                                              "</ListaMensagemRetorno></GerarNfseResposta>")
                                                .arg(S(kNsAbrasf2), Mensagem("L3", "Erro: Item de serviço informado "
                                                                                   "não consta no cadastro do "
                                                                                   "contribuinte (17.19)"))));
    // Invoice 2 still has the complement from SetUp, since the update above touched invoice 1
    // alone. It passes the checks and reaches the city.
    msgs = Gerar(2, 2);
    EXPECT_TRUE(msgs.contains(S("Código CNAE informado no complemento não consta no cadastro do contribuinte da "
                                "prefeitura.  Por favor acesse")))
        << msgs.toStdString();
    // The item code appears in the city's raw text, so its absence shows that the message was
    // replaced and not just added to.
    EXPECT_FALSE(msgs.contains(S("(17.19)")));
    // Each failure is registered for the same action and takes the place of the L3 answer, and the
    // same invoice is tried again. That works because no attempt leaves a number on it, which the
    // last check of the loop confirms.
    for (const TnFalha &f : Falhas()) {
        Falhar(S("urn:index.GerarNfseEnvio#GerarNfseEnvio"), f);
        msgs = Gerar(2, 2);
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
    }
}

TEST_F(DbKalvoNfsePublicSoftTest, TheSignedCancellationIsConfirmed)
{
    // The cancellation needs an invoice that looks issued, so the number, verification code and
    // status are written directly instead of running an issue first.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '6001', NFSECODIGOVERIF = 'V', NFSESTATUS = '1' "
         "where NUMERONS = 1");
    ResponderAcao(S("urn:index.CancelarNfseEnvio#CancelarNfseEnvio"),
                  Retorno("CancelarNfseEnvio", CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNsAbrasf2), 6001)));
    const QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    // The confirmation moves the status from '1' to '2'; the message alone would not show that the
    // invoice was updated.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    const QString pedido = Dados(0, "xml");
    // The request identifies the note by its NFS-e number, 6001, and not by the RPS number with
    // the year.
    EXPECT_TRUE(pedido.contains(S("<Numero>6001</Numero>"))) << pedido.toStdString();
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kNsAbrasf2));
    const TnValidacaoSchema v = ValidarComSchema(pedido, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '6002', NFSECODIGOVERIF = 'W', NFSESTATUS = '1' "
         "where NUMERONS = 2");
    // Takes the place of the confirmation registered above for the same action, so the second
    // cancellation is answered with a refusal.
    ResponderAcao(S("urn:index.CancelarNfseEnvio#CancelarNfseEnvio"),
                  Retorno("CancelarNfseEnvio", CancelamentoNfseTeste::RecusaCancelamento(S(kNsAbrasf2))));
    CancelamentoRecusado(2);
}

TEST_F(DbKalvoNfsePublicSoftTest, AnAnswerWithNeitherNfseNorMessagesIsAFailure)
{
    // The city answered, but issued nothing and said nothing: no NFS-e, no protocol, and the run fails.
    ResponderAcao(S("urn:index.GerarNfseEnvio#GerarNfseEnvio"),
                  Retorno("GerarNfseEnvio", S("<GerarNfseResposta xmlns=\"%1\"/>").arg(S(kNsAbrasf2))));
    // RPS 2 is sent with a valid complement, so the failure can come from nothing but the empty
    // answer.
    NadaEmitido(Gerar(2, 2));
}
