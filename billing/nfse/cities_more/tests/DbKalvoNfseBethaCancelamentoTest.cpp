// The invoice cancellation of system 2 (Betha, ABRASF 1.0) against a loopback HTTPS server: the signed
// CancelarNfseEnvio posted to the configured address, an accepted NFS-e recorded with its date, a refusal reported
// with its reason, and an unreachable service listing the NFS-e left for the municipality's site.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseCancelamentoApoio.h"

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs = "http://www.betha.com.br/e-nota-contribuinte-ws";

QByteArray Soap(const QString &corpo)
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>%1</soap:Body>"
             "</soap:Envelope>")
        .arg(corpo)
        .toUtf8();
}

// The provider's answer to a cancellation as its schema has it: whether it succeeded, and when, unqualified below the
// root.
QByteArray Aceite(bool sucesso)
{
    return Soap(S("<e:CancelarNfseResposta xmlns:e=\"%1\"><Sucesso>%2</Sucesso><DataHora>2024-03-21T08:00:00"
                  "</DataHora></e:CancelarNfseResposta>")
                    .arg(S(kNs), sucesso ? S("true") : S("false")));
}

class DbKalvoNfseBethaCancelamentoTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseBethaCancelamentoTest() : DbNfseAbrasf2Base(2, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(2, S("XmlNs=%1\r\nCancelarNfseEnvio=%2").arg(S(kNs), FServidor->Url(S("/cancelar"))));
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSESTATUS = '1'");
    }
};
} // namespace

TEST_F(DbKalvoNfseBethaCancelamentoTest, EachNfseGoesSignedAndTheAnswerDecides)
{
    // The provider's own schemas: the request as it reads it, the acceptance as it answers (Sucesso, DataHora).
    const auto xsd = [](const char *nome) -> QString {
        return S(KALVO_NFSE_MORE_TEST_DATA_DIR "/betha-v1/") + S(nome);
    };
    FServidor->Operacao({.Caminho = S("/cancelar"),
                         .Documento = S("CancelarNfseEnvio"),
                         .Esquema = xsd("servico_cancelar_nfse_envio_v01.xsd"),
                         .Assinaturas = 1,
                         .DocumentoResposta = S("CancelarNfseResposta"),
                         .EsquemaResposta = xsd("servico_cancelar_nfse_resposta_v01.xsd")});
    Responder(S("/cancelar"), Aceite(true));
    QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso.")) && msgs.contains(S("901 (A 000001)")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1"), S("d")).date(),
              QDate(2024, 3, 21));
    // The request: the provider's namespace, the NFS-e's identification, its InfPedidoCancelamento signed.
    const TnRequisicaoTeste pedido = Requisicoes().last();
    const auto doc = TnXMLDocument::Carregar(pedido.Corpo);
    const TnXmlNode envio = nXml::PegarNodePorNome(doc->Raiz(), S("CancelarNfseEnvio"));
    ASSERT_FALSE(envio.IsNull()) << pedido.Corpo.toStdString();
    EXPECT_EQ(envio.NamespaceURI(), S(kNs));
    const TnXmlNode ident = nXml::PegarNodePorNome(envio, S("IdentificacaoNfse"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(ident, S("Numero")), S("901"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(ident, S("Cnpj")), S("11222333000181"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(envio, S("CodigoCancelamento")), S("1"));
    // The signature holds where it stands in the message as posted.
    Assinada(QString::fromUtf8(pedido.Corpo), "InfPedidoCancelamento", 1);

    // Refused: the reason; the NFS-e stays issued.
    FServidor->LimparOperacoes(); // the message list is the ABRASF answer's, not in the provider's schema
    Responder(S("/cancelar"), Soap(S("<CancelarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno>"
                                     "<Codigo>E79</Codigo><Mensagem>Nota já cancelada</Mensagem></MensagemRetorno>"
                                     "</ListaMensagemRetorno></CancelarNfseResposta>")
                                       .arg(S(kNs))));
    msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_TRUE(msgs.contains(S("Não foi possível efetuar o cancelamento da NFSe nº .902 (A 000002)")) &&
                msgs.contains(S(" Motivo: Nota já cancelada")))
        << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}

// An answer holding one ABRASF confirmation is an acceptance too; a success the provider denies is a refusal.
TEST_F(DbKalvoNfseBethaCancelamentoTest, AConfirmationAcceptsAndADeniedSuccessRefuses)
{
    Responder(S("/cancelar"),
              Soap(S("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao Id=\"c1\"><Pedido/><DataHora>"
                     "2024-03-22T08:00:00</DataHora></Confirmacao></Cancelamento></CancelarNfseResposta>")
                       .arg(S(kNs))));
    QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1"), S("d")).date(),
              QDate(2024, 3, 22));

    Responder(S("/cancelar"), Aceite(false));
    msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_TRUE(msgs.contains(S("Não foi possível efetuar o cancelamento da NFSe nº .902 (A 000002)")))
        << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}

TEST_F(DbKalvoNfseBethaCancelamentoTest, AnUnreachableServiceListsWhatIsLeftForTheMunicipalitysSite)
{
    Responder(S("/cancelar"), "<html>fora</html>", 500);
    const QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_TRUE(msgs.contains(S("Não foi possível conectar ao sistema da prefeitura.")) &&
                msgs.contains(S("Você precisará acessar o site da prefeitura para cancelar as seguintes NFSe: ")) &&
                msgs.contains(S("902 (A 000002)")))
        << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}
