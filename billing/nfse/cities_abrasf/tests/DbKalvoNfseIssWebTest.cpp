// System 44 (IssWeb) against a loopback HTTPS server: one signed ABRASF 2 GerarNfseEnvio per invoice, each with its
// own lot number, the office's credentials beside it (never in the exchange logs), the NFS-e of the answer stored at
// once; its consultation asks the NFS-e of the lot's RPS.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "framework/core/Crypto.h"

using namespace KalvoAbrasf2Teste;

namespace
{
// Drives sending and consultation for system 44 and checks both ends of the exchange. Gerada
// builds the city's answer, Envio wraps it in a SOAP reply and sets it on the loopback server, and
// the run's effects are then read from its messages, the database, the files in the output folder
// and the requests received. The reply has to be set before the run that needs it. Lot numbers
// carry over between runs within a test, so later expectations depend on earlier runs.
const char *kNs2 = "http://www.abrasf.org.br/nfse.xsd";
const char *kSenha = "S3nh@-Secreta&1";
const char *kNsServico = "urn:issweb:nfse"; // the provider's service namespace (the installation's default)

// Gerada(9001, 1) answers NFS-e 9001 with verification code IW9001 for RPS 1 of series A; the
// emission time is fixed at 11:30. The optional list is placed ahead of ListaNfse, so one answer
// can hold both messages and an NFS-e.
QString Gerada(int numero, int rps, const char *lista = "")
{
    return S("<GerarNfseResposta xmlns=\"%1\">%4<ListaNfse><CompNfse><Nfse><InfNfse Id=\"n%2\"><Numero>%2</Numero>"
             "<CodigoVerificacao>IW%2</CodigoVerificacao><DataEmissao>2024-03-15T11:30:00</DataEmissao>"
             "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%3</Numero>"
             "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-15</DataEmissao></Rps>"
             "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse>"
             "</GerarNfseResposta>")
        .arg(S(kNs2))
        .arg(numero)
        .arg(rps)
        .arg(S(lista));
}

class DbKalvoNfseIssWebTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseIssWebTest() : DbNfseAbrasf2Base(44) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The user name holds angle brackets on purpose: it reaches the city intact only if it is
        // escaped when written into the envelope.
        Sistema(44, S("Usuario=escritorio<1>\r\nSoapActionEnvio=urn:gerarNfse\r\nElementoRespostaEnvio=return\r\n"
                      "URLConsultaLote=%1\r\nSoapActionConsultaLote=urn:consultarNfsePorRps\r\n"
                      "ElementoRetornoConsultaLote=return")
                        .arg(FServidor->Url(S("/consulta"))));
        // The password goes into its own column, encrypted, and not into the settings text above.
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
        // Stored as 105, this code is expected in the request as ItemListaServico 00105, padded to
        // five digits.
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '105'");
        Exec("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '692060100'");
    }
    void Envio(const QString &resposta)
    {
        Responder(S("/envio"), RespostaSoap(S("gerarNfse"), S("return"), resposta, true, S(kNsServico)));
    }
};
} // namespace

TEST_F(DbKalvoNfseIssWebTest, EachInvoiceIsItsOwnSignedRequestAndItsNfseIsStoredAtOnce)
{
    // One answer is set, naming RPS 1 only, while the run sends two requests; the checks on stored
    // NFS-e below therefore look at invoice 1 alone.
    Envio(Gerada(9001, 1));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 (NFS-e nº 9001 (RPS 1 série A)) foi recebido e processado com "
                                "sucesso pelo site da prefeitura.")))
        << msgs.toStdString();
    EXPECT_EQ(Dialogos().Pendentes(), 0);
    EXPECT_NO_THROW(Dialogos().VerificarTudoRespondido()) << msgs.toStdString(); // the certificate asked once

    // Two invoices, two files and two lot numbers.
    for (int lote : {7, 8}) {
        const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_%1.xml").arg(lote)));
        const TnValidacaoSchema v = Esquema(arquivo, "abrasf-2.02/nfse_v2_02.xsd");
        EXPECT_TRUE(v.Ok) << lote << ": " << v.Saida.toStdString();
        // Lot 7 must start at invoice 1 and lot 8 at invoice 2, hence the lot number less 6.
        EXPECT_EQ(
            Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", S("NUMEROLOTERPS = %1").arg(lote).toUtf8().constData()).toInt(),
            lote - 6);
    }
    // The counter holds the last number used, not the next one: 8 after lots 7 and 8.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
    const auto primeiro = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    const TnXmlNode inf = nXml::PegarNodePorNome(primeiro->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(primeiro->Raiz().LocalName(), S("GerarNfseEnvio"));
    EXPECT_EQ(inf.Atributo(S("Id")), S("LoteRps1"));
    struct Caso {
        const char *elemento, *valor;
    } casos[] = {
        {"DataEmissao", "2024-03-15"},
        {"Competencia", "2024-03-15"},
        {"ValorIss", "37.50"},
        {"Aliquota", "2.50"},
        {"IssRetido", "1"},
        {"ItemListaServico", "00105"},
        {"Telefone", "0"},
        {"CodigoTributacaoMunicipio", "692060100"},
        {"InscricaoMunicipal", "12.345-6"},
        {"ExigibilidadeISS", "1"},
        {"OptanteSimplesNacional", "2"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nXml::ValueTagOrEmpty(inf, S(c.elemento)), S(c.valor)) << c.elemento;
    // A single RPS is sent outside a lot, so the lot's RPS count must not appear.
    EXPECT_TRUE(nXml::PegarNodePorNome(inf, S("QuantidadeRps")).IsNull());

    // What the city received: the signed request inside gerarNfse, with the credentials escaped after it.
    ASSERT_EQ(Requisicoes().size(), 2);
    const auto pedido = TnXMLDocument::Carregar(Requisicoes()[0].Corpo);
    const TnXmlNode gerar = nXml::PegarNodePorNome(pedido->Raiz(), S("gerarNfse"));
    ASSERT_FALSE(gerar.IsNull());
    EXPECT_EQ(gerar.PrimeiroFilho().LocalName(), S("GerarNfseEnvio"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(gerar, S("username")), S("escritorio<1>"));
    // The password contains an ampersand, so reading it back unchanged through the parser shows it
    // was escaped in the envelope.
    EXPECT_EQ(nXml::ValueTagOrEmpty(gerar, S("password")), S(kSenha));
    // The request as the city takes it out of the envelope.
    const QString corpo = QString::fromUtf8(Requisicoes()[0].Corpo);
    const qsizetype inicio = corpo.indexOf(S("<GerarNfseEnvio"));
    const QString fim = S("</GerarNfseEnvio>");
    // The length runs from the opening tag to the end of the closing one. With the opening at 200
    // and the closing tag, 17 characters long, at 900, it is 900 + 17 - 200 = 717. Cutting the
    // text keeps the request exactly as posted, which parsing and writing it again might not.
    const QString envio = corpo.mid(inicio, corpo.indexOf(fim) + fim.size() - inicio);
    const TnValidacaoSchema ve = Esquema(envio, "abrasf-2.02/nfse_v2_02.xsd");
    EXPECT_TRUE(ve.Ok) << ve.Saida.toStdString();
    // The signature holds where it stands in the message as posted.
    Assinada(corpo, "InfDeclaracaoPrestacaoServico", 1, S(kNs2));
    // The signature must sit directly inside Rps, not under the request's root.
    EXPECT_EQ(nXml::PegarNodePorNome(pedido->Raiz(), S("Signature")).Pai().LocalName(), S("Rps"));
    // The exchange log keeps no password.
    const QByteArray log = Ler(FPasta.path() + S("/Envio_Lote_7_request.xml"));
    // An empty log would pass the password check below without proving anything, so its content is
    // established first.
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains(kSenha)) << log.toStdString();

    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("9001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("IW9001"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 1"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(11, 30)));
}

TEST_F(DbKalvoNfseIssWebTest, AnAnswerWithoutTheNfseIsARefusalAndTheNextRpsTakesTheNextLot)
{
    // The same invoice is sent three times. The flag aceito decides whether a refusal message and
    // a protocol row are expected; an answer with neither messages nor NFS-e counts as refused.
    struct Caso {
        QString resposta;
        bool aceito;
        QString mensagem;
    } casos[] = {
        {Recusa(S("GerarNfseResposta")), false, S("E10 - RPS já informado - Verifique")},
        {S("<GerarNfseResposta xmlns=\"%1\"/>").arg(S(kNs2)), false, S("não traz a NFS-e gerada pelo RPS")},
        // An empty message list beside the NFS-e is no refusal.
        {Gerada(9002, 1, "<ListaMensagemRetorno/>"), true, S("(NFS-e nº 9002 (RPS 1 série A))")},
    };
    int lote = 7;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        Envio(c.resposta);
        const QString msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(c.mensagem)) << msgs.toStdString();
        EXPECT_EQ(msgs.contains(S("O sistema da prefeitura recusou o lote RPS")), !c.aceito) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = ?", {lote}), c.aceito ? 1 : 0);
        // A refused lot still uses up its number. The comparison takes the value before the
        // increment, so the counter is expected at 7, 8 and then 9, the last being the accepted
        // lot.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote++);
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("9002"));
}

TEST_F(DbKalvoNfseIssWebTest, TheConsultationAsksTheNfseOfTheLotsRpsWithoutASituation)
{
    LoteAceito(9, " ", 2, 2);
    // The helper writes the answer as version 2.01; the replacement turns that into the 2.02 used
    // for this system.
    const QString resposta = S("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(S(kNs2)) +
                             CompNfse201(9100, 2, "2024-03-16T09:00:00").replace(S("\"2.01\""), S("\"2.02\"")) +
                             S("</ConsultarNfseRpsResposta>");
    Responder(S("/consulta"), RespostaSoap(S("consultarNfsePorRps"), S("return"), resposta, true, S(kNsServico)));
    QString msgs = Consultar(S("9"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("9100"));
    ASSERT_EQ(Requisicoes().size(), 1);
    const QByteArray corpo = Requisicoes()[0].Corpo;
    EXPECT_TRUE(corpo.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope")) << corpo.toStdString();
    // This compares raw text, so the prefixes and the order of elements count as well as the
    // values. RPS 2 of series A comes from the lot's invoice, not from the lot number 9 that was
    // typed.
    EXPECT_TRUE(corpo.contains("<tns:consultarNfsePorRps><ccn1:ConsultarNfseRpsEnvio><ccn1:IdentificacaoRps>"
                               "<ccn1:Numero>2</ccn1:Numero><ccn1:Serie>A</ccn1:Serie>"))
        << corpo.toStdString();
    EXPECT_TRUE(corpo.contains("<ccn1:Cnpj>11222333000181</ccn1:Cnpj>"));
    EXPECT_TRUE(corpo.contains("<username>escritorio&lt;1&gt;</username>"));
    EXPECT_FALSE(Ler(FPasta.path() + S("/Consultar_Lote_9_request.xml")).contains(kSenha));

    // Neither messages nor an NFS-e: try again later.
    Responder(S("/consulta"),
              RespostaSoap(S("consultarNfsePorRps"), S("return"),
                           S("<ConsultarNfseRpsResposta xmlns=\"%1\"/>").arg(S(kNs2)), true, S(kNsServico)));
    // Here an empty answer leads to a request to try later, whereas the same emptiness on sending
    // is a refusal.
    msgs = Consultar(S("9"));
    EXPECT_TRUE(msgs.contains(S("Por favor tente mais tarde."))) << msgs.toStdString();
}
