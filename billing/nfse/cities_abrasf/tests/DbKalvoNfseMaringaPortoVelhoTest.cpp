// What systems 19 (Maringá PR) and 37 (Porto Velho RO) put on the wire, against a loopback HTTPS server: the SOAP
// actions and operation elements each city's service dispatches on, the headers, the consultation requests (valid
// under the published schema) and, for Maringá, the signed cancellation request the city receives.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs = "http://www.abrasf.org.br/nfse.xsd";
const char *kNsServicoAbrasf = "http://nfse.abrasf.org.br"; // the ABRASF service namespace

QString Consulta(int numero, int rps)
{
    return S("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>4</Situacao><ListaNfse>").arg(S(kNs)) +
           CompNfse201(numero, rps, "2024-03-15T11:00:00", "C%1") + S("</ListaNfse></ConsultarLoteRpsResposta>");
}

class DbKalvoNfseMaringaPortoVelhoTest : public DbNfseAbrasf2Base
{
  protected:
    explicit DbKalvoNfseMaringaPortoVelhoTest(int sistema = 19, bool certificado = true)
        : DbNfseAbrasf2Base(sistema, certificado)
    {
    }
    // The SOAP action of a request, without quotes.
    QString Acao(int requisicao) const
    {
        return Requisicoes().at(requisicao).Cabecalhos.value(S("soapaction")).remove(u'"');
    }
    // The operation element of a request's body.
    TnXmlNode Operacao(int requisicao, std::unique_ptr<TnXMLDocument> &doc) const
    {
        doc = TnXMLDocument::Carregar(Requisicoes().at(requisicao).Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S("Body")).PrimeiroFilho();
    }
};

// Porto Velho's service takes no client certificate.
class DbKalvoNfsePortoVelhoTest : public DbKalvoNfseMaringaPortoVelhoTest
{
  protected:
    DbKalvoNfsePortoVelhoTest() : DbKalvoNfseMaringaPortoVelhoTest(37, false) {}
};
} // namespace

TEST_F(DbKalvoNfseMaringaPortoVelhoTest, MaringaCallsItsRpcOperationsAtItsAddressAndCancelsWithASignedRequest)
{
    const QString url = FServidor->Url(S("/envio"));
    Sistema(19, S("URLCancelamento=") + FServidor->Url(S("/cancelamento")));
    Responder(S("/envio"),
              RespostaSoap(S("EnviarLoteRpsSincrono"), S("return"),
                           QString(Aceite(7, S("M-7"))).replace(S("LoteRpsResposta"), S("LoteRpsSincronoResposta")),
                           true, url));
    // Each operation answers in the namespace of its address, as it is called.
    Responder(S("/consulta"),
              RespostaSoap(S("ConsultarLoteRps"), S("return"), Consulta(701, 1), true, FServidor->Url(S("/consulta"))));
    FServidor->Operacao({.Caminho = S("/consulta"),
                         .DocumentoResposta = S("ConsultarLoteRpsResposta"),
                         .EsquemaResposta = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd")});
    const QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é M-7."))) << msgs.toStdString();
    ASSERT_EQ(Requisicoes().size(), 2);

    // The send: the operation in the address's namespace, the action the address and the operation's name.
    std::unique_ptr<TnXMLDocument> doc;
    const TnXmlNode envio = Operacao(0, doc);
    EXPECT_EQ(envio.LocalName(), S("EnviarLoteRpsSincrono"));
    EXPECT_EQ(envio.NamespaceURI(), url);
    EXPECT_EQ(Acao(0), url + S("#EnviarLoteRpsSincrono"));
    EXPECT_EQ(Requisicoes()[0].TitularCertificadoCliente, FCerts.TitularCliente);

    // The consultation: the office's CNPJ and the protocol, no municipal registration; the 2.01 schema holds.
    const TnXmlNode consulta = Operacao(1, doc);
    EXPECT_EQ(consulta.LocalName(), S("ConsultarLoteRps"));
    EXPECT_EQ(Acao(1), FServidor->Url(S("/consulta")) + S("#ConsultarLoteRps"));
    const QString pedido = consulta.PrimeiroFilho(S("xml")).Texto();
    EXPECT_TRUE(pedido.contains(S("<Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador><Protocolo>M-7</Protocolo>")))
        << pedido.toStdString();
    EXPECT_FALSE(pedido.contains(S("InscricaoMunicipal")));
    const TnValidacaoSchema v = ValidarComSchema(pedido, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("701"));

    // The cancellation: CancelarNfse at the cancellation address, the request valid and its signature verified.
    FServidor->Operacao({.Caminho = S("/cancelamento"),
                         .Documento = S("CancelarNfseEnvio"),
                         .Esquema = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"),
                         .Assinaturas = 1,
                         .DocumentoResposta = S("CancelarNfseResposta"),
                         .EsquemaResposta = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd")});
    Responder(S("/cancelamento"),
              RespostaSoap(S("CancelarNfse"), S("return"), CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNs), 701),
                           true, FServidor->Url(S("/cancelamento"))));
    Dialogos().ResponderLista(0);
    QString texto;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(
        S("TKalvoDPCancelarExcluirNotaFiscal"),
        {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
         S("pOperacao=3"), S("pNumeroNS=1"), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
        &texto);
    texto += r.Mensagem;
    EXPECT_TRUE(texto.contains(S("1 NFSe cancelada(s) com sucesso."))) << texto.toStdString();
    ASSERT_EQ(Requisicoes().size(), 3);
    const TnXmlNode cancelamento = Operacao(2, doc);
    EXPECT_EQ(cancelamento.LocalName(), S("CancelarNfse"));
    EXPECT_EQ(Acao(2), FServidor->Url(S("/cancelamento")) + S("#CancelarNfse"));
    const QString pedidoCancelamento = cancelamento.PrimeiroFilho(S("xml")).Texto();
    const TnValidacaoSchema vc =
        ValidarComSchema(pedidoCancelamento, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(vc.Ok) << vc.Saida.toStdString();
    Assinada(pedidoCancelamento, "InfPedidoCancelamento", 1, S(kNs));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));

    // The city's refusal, in the 2.01 shape: its message named and the NFS-e left issued; the invoice's own
    // cancellation stays, so the run ends 3.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '702', NFSESTATUS = '1' where NUMERONS = 2");
    Responder(S("/cancelamento"),
              RespostaSoap(S("CancelarNfse"), S("return"), CancelamentoNfseTeste::RecusaCancelamento(S(kNs)), true,
                           FServidor->Url(S("/cancelamento"))));
    Dialogos().ResponderLista(0);
    texto.clear();
    const TnResultadoExecucao recusa = nExecutarProcessoPorNome(
        S("TKalvoDPCancelarExcluirNotaFiscal"),
        {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
         S("pOperacao=3"), S("pNumeroNS=2"), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
        &texto);
    EXPECT_TRUE(texto.contains(S(CancelamentoNfseTeste::kRecusaCancelamento))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(S("cancelada(s) com sucesso"))) << texto.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
    EXPECT_TRUE(texto.contains(S("Não foi possível excluir a NFSe"))) << texto.toStdString();
    EXPECT_EQ(recusa.CodigoSaida(), 3) << texto.toStdString();
}

TEST_F(DbKalvoNfsePortoVelhoTest, ItSendsItsRequestElementsWithTheVersionTwoHeader)
{
    // The configured addresses are the service's WSDL: the requests go to the service itself.
    Sistema(37);
    Exec("update CFGNFSE set CONFIGURACOES = ?",
         {S("URLEnvio=%1?wsdl\r\nURLConsulta=%2?wsdl")
              .arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")))});
    // The answers in the ABRASF service namespace its calls are in.
    Responder(S("/envio"),
              RespostaSoap(S("RecepcionarLoteRps"), S("outputXML"), Aceite(7, S("PV-7")), true, S(kNsServicoAbrasf)));
    Responder(S("/consulta"),
              RespostaSoap(S("ConsultarLoteRps"), S("outputXML"), Consulta(3701, 2), true, S(kNsServicoAbrasf)));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é PV-7."))) << msgs.toStdString();
    ASSERT_EQ(Requisicoes().size(), 2);
    EXPECT_EQ(Requisicoes()[0].Caminho, S("/envio"));

    std::unique_ptr<TnXMLDocument> doc;
    const TnXmlNode envio = Operacao(0, doc);
    EXPECT_EQ(envio.LocalName(), S("RecepcionarLoteRpsRequest"));
    EXPECT_EQ(Acao(0), S("http://nfse.abrasf.org.br/RecepcionarLoteRps")) << Acao(0).toStdString();
    const QString cabecalho = envio.PrimeiroFilho(S("nfseCabecMsg")).Texto();
    EXPECT_TRUE(cabecalho.contains(S("versao=\"2.00\"")) && cabecalho.contains(S("<versaoDados>2.00</versaoDados>")))
        << cabecalho.toStdString();
    const QString lote = envio.PrimeiroFilho(S("nfseDadosMsg")).Texto();
    EXPECT_TRUE(lote.startsWith(S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio")))
        << lote.left(120).toStdString();

    const TnXmlNode consulta = Operacao(1, doc);
    EXPECT_EQ(consulta.LocalName(), S("ConsultarLoteRpsRequest"));
    EXPECT_EQ(Acao(1), S("http://nfse.abrasf.org.br/ConsultarLoteRps"));
    const QString pedido = consulta.PrimeiroFilho(S("nfseDadosMsg")).Texto();
    EXPECT_TRUE(pedido.contains(S("<InscricaoMunicipal>123456</InscricaoMunicipal>"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<Protocolo>PV-7</Protocolo>"))) << pedido.toStdString();
    const TnValidacaoSchema v = ValidarComSchema(pedido, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("3701"));
    // The service takes no client certificate.
    EXPECT_TRUE(Requisicoes()[0].TitularCertificadoCliente.isEmpty());
}
