// System 59 (DBSeller) against a loopback HTTPS server: the ABRASF 1.0 lot, the lot alone signed, travels as a
// CDATA section of the provider's element; the provider's own error answer is a refusal; the configured lot
// consultation asks the situation first and consults only a processed lot.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/tests/ConsultaLoteNfseTeste.h"

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const char *kNsServico = "urn:dbseller:nfse"; // the provider's service namespace (the installation's default)

// Both placeholders are filled by one arg() call, so a percent sign inside conteudo is not taken
// for another placeholder.
QString Situacao(const QString &conteudo)
{
    return S("<ConsultarSituacaoLoteRpsResposta xmlns=\"%1\">%2</ConsultarSituacaoLoteRpsResposta>")
        .arg(S(kNs1), conteudo);
}

QString Nfse(int numero, int rps)
{
    // The issue time is fixed; only the NFS-e number and its RPS vary. The stored verification
    // code follows the number: NFS-e 802 is expected back as V802X.
    return ConsultaLoteNfseTeste::CompNfse100(numero, rps, S("2024-03-15T10:05:00"));
}

// With an empty conteudo this is still a well-formed answer, just without a list or messages;
// Consulta() relies on that when a test gives no lot.
QString Lote(const QString &conteudo)
{
    return S("<ConsultarLoteRpsResposta xmlns=\"%1\">%2</ConsultarLoteRpsResposta>").arg(S(kNs1), conteudo);
}

// Fixture for system 59. A test first sets the canned answers with Envio() and Consulta(), then
// runs Gerar() or Consultar() and inspects the returned messages, the recorded requests and the
// database.
class DbKalvoNfseDBSellerTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseDBSellerTest() : DbNfseAbrasf2Base(59) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A fatal failure or a skip in the base SetUp() only returns from that function, so it has
        // to be tested here before the server and the configuration are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The situation and the lot consultation get separate paths on the loopback server, so the
        // declarations and canned answers can treat them apart. The result element names must
        // match those that Envio() and Consulta() wrap their answers in.
        Sistema(59, S("SoapActionEnvio=urn:RecepcionarLoteRps\r\nElementoRespostaEnvio=RecepcionarLoteRpsResult\r\n"
                      "URLConsultaSituacaoLote=%1\r\nSoapActionConsultaSituacaoLote=urn:ConsultarSituacaoLoteRps\r\n"
                      "ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResult\r\nURLConsultaLote=%2\r\n"
                      "SoapActionConsultaLote=urn:ConsultarLoteRps\r\nElementoRetornoConsultaLote="
                      "ConsultarLoteRpsResult")
                        .arg(FServidor->Url(S("/situacao")), FServidor->Url(S("/consulta"))));
        Declarar();
    }
    // The ABRASF 1.0 schema reads the lot, its acceptance, the lot's situation and the lot answer (the provider's own
    // error answer, and the ABRASF refusal nested in it, are outside it and not checked). `situacaoNaForma` false: a
    // situation answer deliberately outside the schema.
    void Declarar(bool situacaoNaForma = true)
    {
        const QString xsd = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd");
        // The situation test calls this again for each case, so the earlier declarations are
        // dropped before the same three paths are declared anew.
        FServidor->LimparOperacoes();
        FServidor->Operacao({.Caminho = S("/envio"),
                             .Documento = S("EnviarLoteRpsEnvio"),
                             .Esquema = xsd,
                             .Assinaturas = 1,
                             .DocumentoResposta = S("EnviarLoteRpsResposta"),
                             .EsquemaResposta = xsd});
        // Only this answer's schema depends on situacaoNaForma; the lot, its acceptance and the
        // lot answer stay bound to the xsd in either case.
        FServidor->Operacao({.Caminho = S("/situacao"),
                             .Acao = S("urn:ConsultarSituacaoLoteRps"),
                             .Operacao = S("ConsultarSituacaoLoteRps"),
                             .DocumentoResposta = S("ConsultarSituacaoLoteRpsResposta"),
                             .EsquemaResposta = situacaoNaForma ? xsd : QString()});
        FServidor->Operacao({.Caminho = S("/consulta"),
                             .Acao = S("urn:ConsultarLoteRps"),
                             .Operacao = S("ConsultarLoteRps"),
                             .DocumentoResposta = S("ConsultarLoteRpsResposta"),
                             .EsquemaResposta = xsd});
    }
    void Envio(const QString &resposta)
    {
        Responder(S("/envio"),
                  RespostaSoap(S("RecepcionarLoteRps"), S("RecepcionarLoteRpsResult"), resposta, true, S(kNsServico)));
    }
    // Both answers are set even when the situation should end the consultation. A lot request sent
    // by mistake would then get a usable answer and show up in the request count.
    void Consulta(const QString &situacao, const QString &lote = QString())
    {
        Responder(S("/situacao"), RespostaSoap(S("ConsultarSituacaoLoteRps"), S("ConsultarSituacaoLoteRpsResult"),
                                               Situacao(situacao), true, S(kNsServico)));
        // Each NFS-e signed by the city, as the schema demands.
        Responder(S("/consulta"),
                  RespostaSoap(S("ConsultarLoteRps"), S("ConsultarLoteRpsResult"),
                               ConsultaLoteNfseTeste::AssinadasPelaCidade(Lote(lote), FCerts.ClientePfx, FCerts.Senha),
                               true, S(kNsServico)));
    }
    // The text the provider's <xml> element of a request carries.
    QString Conteudo(int requisicao) const { return Parametro(requisicao, "xml"); }
};
} // namespace

TEST_F(DbKalvoNfseDBSellerTest, TheSignedLotTravelsInCDataAndTheConsultationStoresTheNfse)
{
    Envio(Aceite(7, S("DB-7"), S(kNs1)));
    // Situation 4 lets the consultation go on to the lot, whose two NFS-e belong to RPS 1 and 2.
    Consulta(S("<NumeroLote>7</NumeroLote><Situacao>4</Situacao>"),
             S("<ListaNfse>") + Nfse(801, 1) + Nfse(802, 2) + S("</ListaNfse>"));
    // One call sends the lot and then consults it, which is why three requests are expected below.
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é DB-7."))) << msgs.toStdString();
    // The lot file written to the folder is validated too, apart from the schema check declared
    // for the request.
    const TnValidacaoSchema v = ValidarComSchema(QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml"))),
                                                 S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // Fatal on purpose: the lines below index requests 0 to 2 and would read past the end of a
    // shorter list.
    ASSERT_EQ(Requisicoes().size(), 3) << msgs.toStdString();
    const TnRequisicaoTeste envio = Requisicoes()[0];
    // The raw body is compared because a parser would return the same text for CDATA and for
    // escaped markup. The empty xmlns takes the xml element out of the provider's namespace.
    EXPECT_TRUE(envio.Corpo.contains("<RecepcionarLoteRps xmlns=\"urn:dbseller:nfse\"><xml xmlns=\"\"><![CDATA[<?xml "
                                     "version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsEnvio"))
        << envio.Corpo.left(600).toStdString();
    EXPECT_TRUE(envio.Corpo.contains("</EnviarLoteRpsEnvio>]]></xml></RecepcionarLoteRps>"));
    EXPECT_TRUE(envio.Cabecalhos.value(S("soapaction")).contains(S("urn:RecepcionarLoteRps")));
    // The lot alone is signed.
    const QString lote = Conteudo(0);
    EXPECT_EQ(lote.count(S("<Signature xmlns")), 1) << lote.toStdString();
    Assinada(lote, "LoteRps", 1, S(kNs1), "id");
    // The protocol is stored under the lot's number; the situation request below has to carry this
    // same DB-7.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("DB-7"));

    // Situation, then lot: the ABRASF requests inside the provider's elements, with the lot's protocol.
    EXPECT_TRUE(Requisicoes()[1].Corpo.contains("<ii:ConsultarSituacaoLoteRps xmlns:ii=\"urn:dbseller:nfse\">"));
    // The whole text is compared because the situation request has an extra
    // ConsultarSituacaoLoteRps element around its Envio element, while the lot request below
    // starts directly with ConsultarLoteRpsEnvio.
    EXPECT_EQ(Conteudo(1), S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarSituacaoLoteRps>"
                             "<ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>11222333000181</Cnpj>"
                             "<InscricaoMunicipal>12.345-6</InscricaoMunicipal></Prestador><Protocolo>DB-7</Protocolo>"
                             "</ConsultarSituacaoLoteRpsEnvio></ConsultarSituacaoLoteRps>"));
    EXPECT_TRUE(Requisicoes()[2].Corpo.contains("<ii:ConsultarLoteRps xmlns:ii=\"urn:dbseller:nfse\">"));
    EXPECT_TRUE(
        Conteudo(2).startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio><Prestador>")));
    EXPECT_TRUE(Requisicoes()[2].Cabecalhos.value(S("soapaction")).contains(S("urn:ConsultarLoteRps")));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    // Each NFS-e must land on the invoice of its own RPS: 801 on invoice 1, and 802, with code
    // V802X, on invoice 2.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V802X"));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Consultar_Situacao_Lote_7_response.xml")));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Consultar_Lote_7_response.xml")));
}

TEST_F(DbKalvoNfseDBSellerTest, TheProvidersErrorAnswerAndTheCitysMessagesAreRefusals)
{
    // The last message of a case also labels its trace, so it should be the one that tells the
    // cases apart.
    struct Caso {
        QString resposta;
        QStringList mensagens;
    } casos[] = {
        {S("<ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>Certificado não autorizado"
           "</MensagemErro></ErroWebServiceResposta>"),
         {S("recusou o lote RPS devido a 1 problema(s)."), S("99 - Certificado não autorizado")}},
        // Without a CodigoErro the answer is the ABRASF one.
        {S("<ErroWebServiceResposta>") + Recusa(S("EnviarLoteRpsResposta"), S("ListaMensagemRetorno"), S(kNs1)) +
             S("</ErroWebServiceResposta>"),
         {S("recusou o lote RPS devido a 2 problema(s)."), S("E160 - CNPJ do prestador inválido")}},
    };
    int lote = 7;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.last().toStdString());
        Envio(c.resposta);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        // A refused lot leaves no protocol row, so there is nothing to consult later.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // The lot number was used: the next run takes the following one.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote++);
    }
    // One request per case: after a refusal neither the situation nor the lot is asked for.
    EXPECT_EQ(Requisicoes().size(), 2);
}

TEST_F(DbKalvoNfseDBSellerTest, TheSituationDecidesWhetherTheLotIsConsulted)
{
    // The accepted lot is put in place without a request to the server, so the counting below can
    // start at zero.
    LoteAceito(7, "DB-7");
    const QString lista = S("<ListaNfse>") + Nfse(801, 1) + S("</ListaNfse>");
    // requisicoes is 1 when the consultation stops at the situation and 2 when the lot is asked
    // for as well. The cases share one lot and one database, so the case that stores an NFS-e
    // comes last.
    struct Caso {
        QString situacao, lote;
        int requisicoes;
        QStringList mensagens;
        bool foraDaForma = false; // a situation the schema does not allow
    } casos[] = {
        {S("<NumeroLote>7</NumeroLote><Situacao>2</Situacao>"), lista, 1, {S("Aviso: Lote ainda não processado")}},
        {S("<NumeroLote>7</NumeroLote><Situacao>9</Situacao>"),
         lista,
         1,
         {S("Aviso: Situação do lote desconhecida: 9")},
         true},
        {S("<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Protocolo inexistente</Mensagem>"
           "</MensagemRetorno></ListaMensagemRetorno>"),
         lista,
         1,
         {S("Erro: Ocorreram problemas durante a consulta da situação do lote RPS."), S("E4 - Protocolo inexistente")}},
        // Processed with errors: the lot's own messages are shown.
        {S("<NumeroLote>7</NumeroLote><Situacao>3</Situacao>"),
         S("<ListaMensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>Serviço não permitido</Mensagem>"
           "</MensagemRetorno></ListaMensagemRetorno>"),
         2,
         {S("Erro: A consulta do lote detectou problemas durante o processamento do lote RPS."),
          S("E20 - Serviço não permitido")}},
        // An empty message list is no message: the situation is read.
        {S("<ListaMensagemRetorno/><Situacao>4</Situacao>"),
         lista,
         2,
         {S("Sucesso: A consulta do lote confirmou a geração de 1 NFSe")},
         true},
    };
    int antes = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        // Declared per case, so the schema check relaxed for situation 9 is back in force for the
        // next case.
        Declarar(!c.foraDaForma);
        Consulta(c.situacao, c.lote);
        const QString msgs = Consultar(S("7"));
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S("Para mais informações, consulte o arquivo: "))) << msgs.toStdString();
        // The recorded requests pile up over the cases, so only the growth since the previous case
        // is compared; the running totals are 1, 2, 3, 5 and 7.
        EXPECT_EQ(Requisicoes().size() - antes, c.requisicoes);
        antes = Requisicoes().size();
    }
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 1);
}

TEST_F(DbKalvoNfseDBSellerTest, BlocksOfTheRangeAreLotsOfTheirOwnSignedAndSentWithOneCertificate)
{
    // Blocks of three invoice numbers in the municipality 4314902; invoices 1 and 5 only.
    Exec("update MUNICIPIO set CODIGORAIS = 4314902 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    // Invoice 2 becomes 5 in all five tables, so the range 1 to 6 has one invoice in block 1-3 and
    // one in block 4-6.
    for (const char *t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTAIMPOSTO", "SERVICONOTA"})
        Nutildb::ExecutarSQLDireto(S("update %1 set NUMERONS = 5 where NUMERONS = 2").arg(S(t)));
    // One canned acceptance serves both lots, so both protocol rows carry DB-B and are told apart
    // by their lot number.
    Envio(Aceite(0, S("DB-B"), S(kNs1)));
    // Situation 2 ends each consultation before the lot is requested, which keeps this test on the
    // sending.
    Consulta(S("<NumeroLote>7</NumeroLote><Situacao>2</Situacao>"));
    const QString msgs = Gerar(1, 6);
    EXPECT_NO_THROW(Dialogos().VerificarTudoRespondido()) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'DB-B'"), 2) << msgs.toStdString();
    // The stored start is that of the block, 4, although the only invoice in it is number 5.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 8").toInt(), 4); // the block 4-6
    QStringList lotes;
    // Situation requests are recorded in the same list, so the sent lots are picked by path and
    // not by a fixed index.
    for (const TnRequisicaoTeste &r : Requisicoes())
        if (r.Caminho == S("/envio")) {
            // Two parses are needed: the first takes the lot out of the SOAP body as plain text,
            // the second reads that text as a document of its own.
            const QString lote = nXml::PegarNodePorNome(TnXMLDocument::Carregar(r.Corpo)->Raiz(), S("xml")).Texto();
            Assinada(lote, "LoteRps", 1, S(kNs1), "id");
            lotes << nXml::ValueTagOrEmpty(TnXMLDocument::CarregarTexto(lote)->Raiz(), S("NumeroLote"));
        }
    // The order counts as well: block 1-3 goes out as lot 7 before block 4-6 as lot 8.
    EXPECT_EQ(lotes, QStringList({S("7"), S("8")}));
}
