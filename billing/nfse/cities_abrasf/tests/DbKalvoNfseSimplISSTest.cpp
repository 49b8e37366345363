// System 80 (SimplISS) against a loopback HTTPS server that asks for no client certificate: the unsigned lot with the
// service's items travels with the office's login and password, an accepted lot is recorded and consulted, and the
// consultation stores its NFS-e; refusals list the city's messages.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "framework/core/Crypto.h"

using namespace KalvoAbrasf2Teste;

namespace
{
// Kept in clear because the fixture encrypts it into the configuration, while the tests look for
// the clear text in the body sent and for its absence from the files kept of the requests.
const char *kSenha = "SimplISS#Senha9";

// A SimplISS answer: the response in the provider's service namespace, its result element holding the provider's
// message as markup.
QByteArray Resposta(const char *operacao, const QString &conteudo)
{
    // With escaping off, the content goes in as it stands, so it has to be well-formed markup;
    // several sibling elements are fine. RecepcionarLoteRps, for example, gives
    // RecepcionarLoteRpsResponse around RecepcionarLoteRpsResult.
    return RespostaSoap(S(operacao), S(operacao) + S("Result"), conteudo, false, S("urn:simpliss:servico"));
}

// One issued note tied to its RPS of series A. The number also makes the verification code:
// Nfse(3001, 1) carries code S3001 for RPS 1.
QString Nfse(int numero, int rps)
{
    return S("<CompNfse><Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>S%1</CodigoVerificacao><DataEmissao>"
             "2024-03-15T16:00:00</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
             "</IdentificacaoRps></InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps);
}

// A single message, which the refusal test expects counted as one problem and listed as code,
// message and correction joined by dashes.
const char *kErros = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E01</Codigo><Mensagem>Login inválido</Mensagem>"
                     "<Correcao>Confira o usuário</Correcao></MensagemRetorno></ListaMensagemRetorno>";

class DbKalvoNfseSimplISSTest : public DbNfseAbrasf2Base
{
  protected:
    // The system goes to the base because the invoices are made during its set-up, and their RPS
    // complements come with it.
    DbKalvoNfseSimplISSTest() : DbNfseAbrasf2Base(80, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A failed ASSERT or a skip in the base only leaves the base's own SetUp. Without this
        // check the lines below could run with no server created, and Sistema dereferences it.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Rewrites the whole configuration text as the two loopback addresses plus this line, so
        // it has to follow the base set-up, which creates both the row and the server.
        Sistema(80, S("Login=11222333000181"));
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
        // A fractional quantity for the second invoice: 1.5 x 533.33 = 799.995, which is 800.00 to
        // the cent, the invoice's total.
        Exec("update SERVICONOTAITEM set QTDADESERVNOTAITEM = 1.5, VALORUNITSERVNOTAITEM = 533.33 where NUMERONS = 2");
    }
};
} // namespace

TEST_F(DbKalvoNfseSimplISSTest, TheUnsignedLotGoesWithTheLoginAndTheConsultationStoresTheNfse)
{
    // Both answers are registered before Gerar, since one run sends the lot and then consults it.
    // The empty message list beside the protocol must not count as a refusal.
    Responder(S("/envio"), Resposta("RecepcionarLoteRps", S("<ListaMensagemRetorno/><Protocolo>SI-7</Protocolo>"
                                                            "<NumeroLote>7</NumeroLote><DataRecebimento>"
                                                            "2024-03-15T15:00:00</DataRecebimento>")));
    Responder(S("/consulta"),
              Resposta("ConsultarLoteRps", S("<ListaNfse>") + Nfse(3001, 1) + Nfse(3002, 2) + S("</ListaNfse>")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é SI-7."))) << msgs.toStdString();
    // Gerar queues a choice for the certificate list on each call; finding it still pending shows
    // that no list consumed it.
    EXPECT_EQ(Dialogos().Pendentes(), 1); // no certificate was asked for
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("SI-7"));
    // The base leaves the office's last lot at 6, so the proposed lot is 7 and the counter moves
    // to it.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps"));
    // Fatal on purpose: the loop below indexes both entries.
    ASSERT_EQ(inf.size(), 2);
    EXPECT_EQ(nXml::PegarNodePorNome(lote->Raiz(), S("LoteRps")).NamespaceURI(), S("urn:simpliss:nfse"));
    // Expected text per element for invoice 1 (company, ISS withheld) and invoice 2 (person, not
    // withheld). Only withheld ISS lowers the net value: 1500.00 - 37.50 = 1462.50, while the
    // second stays at 800.00 despite its ISS of 20.00.
    struct Caso {
        const char *elemento, *nota1, *nota2;
    } casos[] = {
        {"ValorDeducoes", "0", "0"},
        {"IssRetido", "1", "2"},
        {"ValorIss", "37.50", "20.00"}, // 2.5% of the total, withheld or not, whatever the invoice stored
        {"ValorIssRetido", "37.50", ""},
        {"OutrasRetencoes", "0.00", "0.00"},
        {"Aliquota", "2.5", "2.5"},
        {"ValorLiquidoNfse", "1462.50", "800.00"},
        {"Quantidade", "1", "1.5"},
        {"ValorUnitario", "1500.00", "533.33"},
        {"Descricao", "Honorários", "Honorários"},
        {"Cnpj", "11222333000181", "11222333000181"},
        {"Cpf", "", "11144477735"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S(c.elemento)), S(c.nota1)) << c.elemento;
        EXPECT_EQ(nXml::ValueTagOrEmpty(inf[1], S(c.elemento)), S(c.nota2)) << c.elemento;
    }
    // The service's items follow the municipality of the service.
    EXPECT_EQ(nXml::PegarNodePorNome(inf[0], S("CodigoMunicipio")).Proximo().LocalName(), S("ItensServico"));

    // The envelope: the lot unsigned inside sis:RecepcionarLoteRps, then the access parameters.
    ASSERT_EQ(Requisicoes().size(), 2);
    const TnRequisicaoTeste envio = Requisicoes()[0];
    EXPECT_TRUE(envio.TitularCertificadoCliente.isEmpty());
    EXPECT_EQ(envio.Cabecalhos.value(S("soapaction")), S("\"urn:simpliss:servico/INfseService/RecepcionarLoteRps\""));
    EXPECT_TRUE(envio.Corpo.contains("<soapenv:Body><sis:RecepcionarLoteRps xmlns=\"urn:simpliss:nfse\">"
                                     "<EnviarLoteRpsEnvio xmlns=\"urn:simpliss:servico\">"))
        << envio.Corpo.left(600).toStdString();
    EXPECT_FALSE(envio.Corpo.contains("Signature"));
    // The login comes from the configuration line and the password from the encrypted field, so
    // this also proves the decryption. The expected text is escaped because the password travels
    // as XML text.
    EXPECT_TRUE(envio.Corpo.contains(QString(S("<sis:pParam><sis1:P1>11222333000181</sis1:P1><sis1:P2>") +
                                             S(kSenha).toHtmlEscaped() + S("</sis1:P2></sis:pParam>"))
                                         .toUtf8()));
    EXPECT_FALSE(Ler(FPasta.path() + S("/Envio_Lote_7_request.xml")).contains(kSenha));

    // The consultation of the lot alone, with the login as the provider's CNPJ; the NFS-e stored.
    EXPECT_TRUE(
        Requisicoes()[1].Corpo.contains("<sis:ConsultarLoteRps xmlns=\"urn:simpliss:nfse\"><sis:ConsultarLoteRps"
                                        "Envio><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12.345-6"
                                        "</InscricaoMunicipal></Prestador><Protocolo>SI-7</Protocolo>"))
        << Requisicoes()[1].Corpo.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    // The note is matched by its RPS number: RPS 2 came back as 3002, so invoice 2 holds that
    // number.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("3002"));
    const QByteArray log = Ler(FPasta.path() + S("/Consulta_Lote_7_request.xml"));
    // Ler answers empty for a file it can't open, so finding the protocol first gives meaning to
    // the password's absence checked next.
    EXPECT_TRUE(log.contains("<Protocolo>SI-7</Protocolo>")) << log.toStdString();
    EXPECT_FALSE(log.contains(kSenha));
}

TEST_F(DbKalvoNfseSimplISSTest, RefusalsAndAConsultationWithMessagesStoreNothing)
{
    Responder(S("/envio"), Resposta("RecepcionarLoteRps", S(kErros)));
    const QString msgs = Gerar();
    for (const char *m : {"O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).",
                          "E01 - Login inválido - Confira o usuário"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // A refused lot has no protocol to ask about, so the run stops after the sending and no
    // consultation follows.
    EXPECT_EQ(Requisicoes().size(), 1);

    // Messages beside NFS-e: the lot is not taken as issued.
    LoteAceito(3, "SI-3");
    Responder(S("/consulta"),
              Resposta("ConsultarLoteRps", S(kErros) + S("<ListaNfse>") + Nfse(3001, 1) + S("</ListaNfse>")));
    const QString consulta = Consultar(S("3"));
    EXPECT_TRUE(consulta.contains(S("Erro: A consulta do lote detectou problemas"))) << consulta.toStdString();
    // RPS 1 lies within the range 1 to 2 recorded for lot 3, so the returned note would have an
    // invoice to go to; the messages alone keep it from being stored.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
}
