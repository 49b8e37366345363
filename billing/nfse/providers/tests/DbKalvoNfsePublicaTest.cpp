// System 35 against the loopback city: the 1.00 lot without CNAE, signed on the lot only; the consultation signs
// the provider element and goes on to the lot once processed; homologation translates the nature codes; the
// cancellation is signed with code C001.
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
const char *kNs = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"; // the 1.00 schema's, as the city's own
// Used twice, as the configured NamespaceServico and as the namespace of the answers, so that the
// two agree.
const char *kServico = "http://publica.test/";

// Puts the content in the "return" element of the operation's response, in the service's
// namespace.
QByteArray Retorno(const char *operacao, const QString &conteudo)
{
    return RespostaSoap(S(operacao), S("return"), conteudo, true, S(kServico));
}

class DbKalvoNfsePublicaTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfsePublicaTest() : DbNfseProvedoresBase(35, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(35, S("NamespaceSchema=%1\r\nNamespaceServico=%2\r\nUrl=%3")
                        .arg(S(kNs), S(kServico), FServidor->Url(S("/publica"))));
        // The CNAE is filled in on purpose: the lot must leave it out even when the invoice has
        // one. Nature 101 is the code that production keeps and homologation turns into 1.
        Exec("update SERVICONOTACOMPLEM set CODIGOCNAESERVICO = '6920601', NATUREZAOPERACAO = 101");
        Exec("update CFGESCRITORIO set NATUREZAOPERACAO = 101");
    }
    // Registers the answer to the situation query. The calls of this city are registered with an
    // empty action, so the operation's opening tag in the body selects the answer. With its
    // "<ser:" and ">" the tag matches whole: "<ser:ConsultarLoteRps>" is not found inside a
    // ConsultarSituacaoLoteRps request.
    void Situacao(const char *s)
    {
        ResponderAcao(QString(),
                      Retorno("ConsultarSituacaoLoteRps", S("<ConsultarSituacaoLoteRpsResposta><Situacao>%1</Situacao>"
                                                            "</ConsultarSituacaoLoteRpsResposta>")
                                                              .arg(S(s))),
                      "<ser:ConsultarSituacaoLoteRps>");
    }
};
} // namespace

TEST_F(DbKalvoNfsePublicaTest, TheLotIsSignedOnceAndTheProcessedLotGivesItsNfse)
{
    ResponderAcao(QString(),
                  Retorno("RecepcionarLoteRps", S("<EnviarLoteRpsResposta><Protocolo>P-7</Protocolo>"
                                                  "</EnviarLoteRpsResposta>")),
                  "<ser:RecepcionarLoteRps>");
    // Situation 4 is the processed lot, the one that lets the run go on to ask for the NFS-e.
    Situacao("4");
    ResponderAcao(QString(),
                  Retorno("ConsultarLoteRps", S("<ConsultarLoteRpsResposta><ListaNfse>") + CompNfse(351, 1) +
                                                  CompNfse(352, 2) + S("</ListaNfse></ConsultarLoteRpsResposta>")),
                  "<ser:ConsultarLoteRps>");
    // One run makes three calls in sequence: the sending, which gives protocol P-7, the situation
    // query and the lot query, which brings both NFS-e.
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é P-7."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("352"));

    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(lote.contains(S("<LoteRps  versao=\"1.00\" id=\"lote1\">"))) << lote.toStdString();
    // SetUp gave each invoice a CNAE, so its absence here is the layout's doing and not a lack of
    // data.
    EXPECT_FALSE(lote.contains(S("CodigoCnae")));
    EXPECT_EQ(lote.count(S("<NaturezaOperacao>101</NaturezaOperacao>")), 2); // production keeps the code

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    ASSERT_EQ(reqs.size(), 3);
    const QString enviado = Dados(0, "XML");
    // Exactly one signature in the document sent: the lot carries it and the RPS inside have none
    // of their own.
    EXPECT_EQ(enviado.count(S("<Signature ")), 1);
    // The signed element is identified by a lower-case "id" attribute in this schema, hence the
    // extra argument.
    Assinada(enviado, "LoteRps", 1, S(kNs), "id");
    const QString situacao = Dados(1, "XML");
    Assinada(situacao, "Prestador", 1, S(kNs), "id");
    // The signature sits right after the provider element and before the protocol. Matching the
    // closing tag together with the protocol fixes that position.
    EXPECT_TRUE(situacao.contains(S("</Signature><Protocolo>P-7</Protocolo>"))) << situacao.toStdString();
    Assinada(Dados(2, "XML"), "Prestador", 1, S(kNs), "id");
}

TEST_F(DbKalvoNfsePublicaTest, HomologationSituationsFailuresAndTheCancellation)
{
    // '2' selects homologation. The configuration is shared by the rest of the test, so it is set
    // back to '1' before the consultations.
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    Falhar(QString(), {"", Fault("x"), 500, 0, ""}); // nothing to send to: the lot file alone is checked
    Gerar(1, 1);
    // The "<" after the 1 matters: "<NaturezaOperacao>1" alone would also match an untranslated
    // 101.
    EXPECT_TRUE(QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml"))).contains(S("<NaturezaOperacao>1<")));

    Exec("update CFGNFSE set TIPOAMBIENTE = '1'");
    // Records a lot already accepted, with its protocol, so that the consultation can be tested
    // without sending one.
    LoteAceito(20, "P-20");
    for (auto [s, texto] : {std::pair{"1", "Lote não recebido"}, {"2", "Lote ainda não processado"}}) {
        Situacao(s);
        const QString msgs = Consultar(S("20"));
        EXPECT_TRUE(msgs.contains(S(texto))) << msgs.toStdString();
        // The last request must still be the situation query: in situations 1 and 2 the lot itself
        // is not asked for.
        EXPECT_FALSE(Requisicoes().last().Corpo.contains("<ser:ConsultarLoteRps>"));
    }
    for (const TnFalha &f : Falhas()) {
        Falhar(QString(), f);
        const QString msgs = Consultar(S("20"));
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
    }
    // Covers the homologation run, both pending situations and each failure at once: none of them
    // may leave an NFS-e number on an invoice.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '351', NFSESTATUS = '1' where NUMERONS = 1");
    ResponderAcao(QString(), Retorno("CancelarNfse", CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kNs), 351)),
                  "<ser:CancelarNfse>");
    // The consultations above have already filled the request log, so its size is taken first; the
    // cancellation is then the request at that index.
    const int antes = int(Requisicoes().size());
    const QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    const QString pedido = Dados(antes, "XML");
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>C001</CodigoCancelamento>"))) << pedido.toStdString();
    // The cancellation signs its own information element, unlike the consultations, which sign the
    // provider.
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kNs), "id");

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '352', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(QString(), Retorno("CancelarNfse", CancelamentoNfseTeste::RecusaCancelamento(S(kNs))),
                  "<ser:CancelarNfse>");
    // Invoice 2 was marked as issued just above, so it is a real candidate for cancellation and
    // the city's refusal is what stops it.
    CancelamentoRecusado(2);
}
