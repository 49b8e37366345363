// System 122 against the loopback city: each RPS goes alone as an ABRASF 2 GerarNfseEnvio over SOAP 1.2, signed on
// its declaration, and the NFS-e of the answer is stored at once; refusals, faults and broken answers store nothing.
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
// A SOAP 1.2 answer carrying the GerarNfseResposta as escaped text, with line breaks as some services send.
QByteArray Resposta(const QString &conteudo)
{
    // The answer is nested: conteudo goes inside GerarNfseResposta, and that whole document is
    // then escaped into outputXML, so the reader has to unescape the text before parsing it. The
    // two-argument arg fills both places in one pass, so a percent sign inside conteudo is not
    // taken for a placeholder.
    return S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
             "<GerarNfseResponse xmlns=\"http://www.abrasf.org.br\"><outputXML>%1</outputXML></GerarNfseResponse>"
             "</soap:Body></soap:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(
            S("<GerarNfseResposta xmlns=\"%1\">\r\n%2\r\n</GerarNfseResposta>").arg(S(kNsAbrasf2), conteudo)))
        .toUtf8();
}

class DbKalvoNfseAracajuSEv2Test : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseAracajuSEv2Test() : DbNfseProvedoresBase(122) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A fatal failure or a skip in the base's SetUp only leaves that function, so it is asked
        // about here; otherwise Sistema would run on a fixture that was not fully prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(122);
    }
};
} // namespace

TEST_F(DbKalvoNfseAracajuSEv2Test, EachRpsIsIssuedByItsOwnSignedCall)
{
    // The last argument is text of the request that gets this answer, which ties NFS-e 5001 to RPS
    // 1 and 5002 to RPS 2. The checks on NFSENUMERO below would catch a crossed pair.
    ResponderAcao(QString(), Resposta(S("<ListaNfse>") + CompNfse201(5001, 1) + S("</ListaNfse>")),
                  "<Numero>1</Numero>");
    ResponderAcao(QString(), Resposta(S("<ListaNfse>") + CompNfse201(5002, 2) + S("</ListaNfse>")),
                  "<Numero>2</Numero>");
    const QString msgs = Gerar();
    EXPECT_EQ(msgs.count(S("O sistema da prefeitura gerou 1 Nfs-e a partir do lote RPS enviado")), 2)
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("5001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("5002"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0); // issued at once: nothing to consult

    // The size is asserted before reqs[0] is indexed, so a run that sent nothing ends here as a
    // failed test.
    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].TitularCertificadoCliente, FCerts.TitularCliente);
    // SOAP 1.2 has no SOAPAction header: the action travels inside the content type, so both the
    // media type and the action are looked for there.
    EXPECT_TRUE(reqs[0].Cabecalhos.value(S("content-type")).contains(S("application/soap+xml")))
        << reqs[0].Cabecalhos.value(S("content-type")).toStdString();
    EXPECT_TRUE(reqs[0].Cabecalhos.value(S("content-type")).contains(S("http://www.abrasf.org.br/GerarNfse")));
    EXPECT_EQ(Dados(0, "nfseCabecMsg"), S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" "
                                          "versao=\"2.02\"><versaoDados>2.02</versaoDados></cabecalho>")
                                            .arg(S(kNsAbrasf2)));
    // The index serves two purposes: request i belongs to the lot file numbered 7 + i, so RPS 1 is
    // request 0 and Lote_RPS_7.xml, RPS 2 is request 1 and Lote_RPS_8.xml.
    for (int i : {0, 1}) {
        const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_%1.xml").arg(7 + i)));
        EXPECT_TRUE(lote.contains(S("<GerarNfseEnvio ")) && !lote.contains(S("LoteRps"))) << lote.toStdString();
        TnValidacaoSchema v = ValidarComSchema(lote, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
        const QString enviado = Dados(i, "nfseDadosMsg");
        v = ValidarComSchema(enviado, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
        Assinada(enviado, "InfDeclaracaoPrestacaoServico", 1, S(kNsAbrasf2));
        const auto doc = TnXMLDocument::CarregarTexto(enviado);
        // The signature has to be a sibling that follows the declaration in the outer Rps. Inside
        // the declaration, or before it, it would not be the last child.
        EXPECT_EQ(doc->Raiz().PrimeiroFilho(S("Rps")).Filhos().last().LocalName(), S("Signature"));
    }
}

TEST_F(DbKalvoNfseAracajuSEv2Test, RefusalsFaultsAndBrokenAnswersStoreNothing)
{
    // The refusal comes with HTTP 200 in a well-formed envelope, so it can be told from a success
    // only by the ListaMensagemRetorno inside.
    FServidor->Responder(S("/envio"), {200, S("application/soap+xml"),
                                       Resposta(S("<ListaMensagemRetorno>") + Mensagem("E4", "CNAE inválido") +
                                                S("</ListaMensagemRetorno>"))});
    QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("E4 - CNAE inválido"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    QList<TnFalha> falhas = Falhas();
    // Added to the shared failures: a valid SOAP envelope whose Body is empty. Neither the status
    // nor the XML parsing reveals it, so the missing result itself must be reported.
    falhas.append({"sem resposta",
                   "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body/>"
                   "</soap:Envelope>",
                   200, 0, "não traz o resultado da emissão"});
    for (const TnFalha &f : falhas) {
        Falhar(QString(), f);
        msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        // "gerou" is part of the success message, so a run that reports the error and still claims
        // an issue fails here.
        EXPECT_FALSE(msgs.contains(S("gerou"))) << f.nome;
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
    }
}

TEST_F(DbKalvoNfseAracajuSEv2Test, AnAnswerWithNeitherNfseNorMessagesIsAFailure)
{
    // The city answered, but issued nothing and said nothing: no NFS-e, no protocol, and the run fails.
    FServidor->Responder(S("/envio"), {200, S("application/soap+xml"), Resposta(QString())});
    // Here the result element is present and holds just line breaks, unlike the empty Body of the
    // previous test.
    NadaEmitido(Gerar(1, 1));
}
