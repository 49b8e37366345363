// The Pronim provider against a loopback HTTPS server. Second version (systems 95 and 96): an ABRASF 2.02 / 2.03
// lot without a namespace, declarations and lot signed, in the provider's envelope with the data version in its
// header; the lot consultation alone stores the NFS-e. First version (systems 29 and 34): the ABRASF 1.0 lot as
// xmlEnvio of a typed call, consulted once the situation says it was processed.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"

using namespace KalvoAbrasf2Teste;

namespace
{
// The answers built below use this namespace, while the expected SOAP actions in the tests spell
// the address out, so an edit here does not move those expectations along.
const char *kTempuri = "http://tempuri.org/";

// The answer of operation `operacao` in the service's namespace (the platform's default one the actions are built on),
// its result element carrying `documento`.
QByteArray Resultado(const QString &operacao, const QString &documento)
{
    // The result element is named after the operation, the .NET way: ConsultarLoteRps carries its
    // document in ConsultarLoteRpsResult.
    return RespostaSoap(operacao, operacao + S("Result"), documento, true, S(kTempuri));
}

// A document without a namespace put in the ABRASF 2.0x one, to be checked against its schema.
QString NoNamespace(QString xml, const char *ns = "http://www.abrasf.org.br/nfse.xsd")
{
    // The search for '>' starts at the root element, so the end of the XML declaration before it
    // is not taken by mistake. The document has to contain EnviarLoteRpsEnvio.
    const qsizetype fim = xml.indexOf(u'>', xml.indexOf(S("<EnviarLoteRpsEnvio")));
    // As a default namespace it also covers the unprefixed children. It goes in after whatever
    // attributes the root already has, and the string is a copy, so the caller can still check
    // that the real file has no namespace.
    return xml.insert(fim, S(" xmlns=\"%1\"").arg(S(ns)));
}

// A .NET answer as the second version gives it: byte-order mark, CR references and line feeds, no Header.
QByteArray RespostaVersao2(const char *operacao, const QString &documento)
{
    // The document travels as escaped text inside the result element, so the client has to parse
    // twice: first the envelope, then the text found in it.
    QString texto = nXml::ConverterXMLParaTexto(S("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + documento);
    // A literal carriage return would be normalised away by an XML parser, but the reference &#xD;
    // survives as a character. The inner document therefore reaches the client with CR and LF
    // between adjacent tags.
    texto.replace(S("&gt;&lt;"), S("&gt;&#xD;\n&lt;"));
    // The mark is one character here and becomes three bytes in toUtf8. The three values go into a
    // single arg call, which replaces in one pass, so a percent sign followed by a digit inside
    // the document stays as it is.
    return (QString(QChar(0xFEFF)) +
            S("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">\n<s:Body><%1Response xmlns=\"%2\">"
              "<%1Result>%3</%1Result></%1Response></s:Body></s:Envelope>")
                .arg(S(operacao), S(kTempuri), texto))
        .toUtf8();
}

QString NfseV2(int numero, int rps)
{
    // The NFS-e number also gives the Id and the verification code: NfseV2(7001, 1) yields Id
    // n7001, Numero 7001 and code P7001 for RPS 1 of series A. The second Numero, inside
    // IdentificacaoRps, is the one that ties the NFS-e to its invoice.
    return S("<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"n%1\"><Numero>%1</Numero><CodigoVerificacao>P%1"
             "</CodigoVerificacao><DataEmissao>2024-03-15T14:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
             "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
             "</IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
             "</CompNfse>")
        .arg(numero)
        .arg(rps);
}

// Fixture of the second version. It starts as system 95, and a test that needs 96 switches with
// Sistema. The data set here is chosen so that the two systems write visibly different lots from
// the same invoices.
class DbKalvoNfsePronimVersao2Test : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfsePronimVersao2Test() : DbNfseAbrasf2Base(95) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A fatal failure or a skip in the base's SetUp only returns from that function, so it has
        // to be tested here before any SQL runs.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The invoices' base date apart from their emission; the clients' telephones in their persons.
        Exec("update SERVICONOTA set DATABASENS = '2024-02-29'");
        // The hyphens are deliberate: from '11' and '3333-4444' system 95 is expected to write
        // 33334444 and system 96 to write 113333-4444.
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE) values (500, 'Padaria', '11', "
             "'3333-4444'), (501, 'José', '19', '98765-4321')");
        // Links each client to its person by a fixed offset: client 100 gets person 500 and client
        // 101 gets person 501.
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = CODIGOPESSOAFIN + 400");
        Exec("update SERVICONOTACOMPLEM set CODIGOCNAESERVICO = '6920601'");
        // Version 2.03 takes the service list's codes as written in the law.
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '01.05'");
    }
    // Sets the answers of the send and of the consultation together. This name hides the base's
    // Responder, so a call that changes a single address must be qualified with DbNfseAbrasf2Base.
    void Responder(const QString &aceite, const QString &lote)
    {
        DbNfseAbrasf2Base::Responder(S("/envio"), RespostaVersao2("RecepcionarLoteRps", aceite));
        DbNfseAbrasf2Base::Responder(S("/consulta"), RespostaVersao2("ConsultarLoteRps", lote));
    }
    // The lot a request carried (the CDATA section of xmlEnvio).
    QString Mensagem(int requisicao) const { return Parametro(requisicao, "xmlEnvio"); }
};
} // namespace

// Runs the same two invoices through both systems. Whatever differs between them stands in the
// table, and the assertions in the loop body are common to both.
TEST_F(DbKalvoNfsePronimVersao2Test, EachVersionWritesItsLotAndHeaderAndTheConsultationStoresTheNfse)
{
    // An empty string in the table expects no text for that element. The competence separates the
    // two date sources: system 95 takes the base date put in by SetUp, system 96 the emission
    // date.
    struct Caso {
        int sistema;
        const char *versao, *cabecalho, *xsd, *competencia, *aliquota, *telefone, *email;
    } casos[] = {
        {95, "2.02", "versao=\"202\"><tem:versaoDados>2.02</tem:versaoDados>", "abrasf-2.02/nfse_v2_02.xsd",
         "2024-02-29", "", "33334444", ""},
        {96, "2.03", "versao=\"203\"><tem:versaoDados>2.03</tem:versaoDados>", "abrasf-2.03/nfse.xsd", "2024-03-15",
         "2.50", "113333-4444", "fiscal@padaria.com.br;dono@padaria.com.br"},
    };
    // Follows the office's lot numbering, which advances with each generated lot: 7 for the first
    // system, 8 for the second. The file name, the protocol and the consultation request are all
    // derived from it.
    int lote = 7;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sistema);
        Sistema(c.sistema);
        // Clears what the previous pass stored, so the 7002 read at the end was written by the
        // system under test.
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null");
        // The server's request list keeps growing across passes, so positions are relative: antes
        // is the send and antes + 1 the consultation.
        const int antes = Requisicoes().size();
        Responder(Aceite(lote, S("PV-%1").arg(lote)), S("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>") +
                                                          NfseV2(7001, 1) + NfseV2(7002, 2) +
                                                          S("</ListaNfse></ConsultarLoteRpsResposta>"));
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é PV-%1.").arg(lote))) << msgs.toStdString();

        const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_%1.xml").arg(lote)));
        // Only the copy given to the schema is qualified; the assertions that follow read the file
        // as written.
        const TnValidacaoSchema v = Esquema(NoNamespace(arquivo), c.xsd);
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
        const auto doc = TnXMLDocument::CarregarTexto(arquivo);
        EXPECT_TRUE(doc->Raiz().NamespaceURI().isEmpty());
        const TnXmlNode loteRps = doc->Raiz().PrimeiroFilho(S("LoteRps"));
        EXPECT_EQ(loteRps.Atributo(S("versao")), S(c.versao));
        EXPECT_EQ(loteRps.Atributo(S("Id")), S("lote"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(loteRps, S("QuantidadeRps")), S("2"));
        // This finds the first declaration, so the values below are those of RPS 1.
        const TnXmlNode inf = nXml::PegarNodePorNome(loteRps, S("InfDeclaracaoPrestacaoServico"));
        EXPECT_EQ(inf.Atributo(S("Id")), S("rps1"));
        // ValorIss 37.50 is 2.50% of 1500.00; system 95 leaves the rate out yet states the same
        // tax. Only the first pair spells its type, and the others take it from there.
        for (auto [elemento, valor] : {std::pair{"DataEmissao", "2024-03-15"},
                                       {"Competencia", c.competencia},
                                       {"Aliquota", c.aliquota},
                                       {"ValorIss", "37.50"},
                                       {"CodigoTributacaoMunicipio", "6920601"},
                                       {"CodigoPais", "1058"},
                                       {"Telefone", c.telefone},
                                       {"Email", c.email},
                                       {"Complemento", ""},
                                       {"IncentivoFiscal", "2"}})
            EXPECT_EQ(nXml::ValueTagOrEmpty(inf, S(elemento)), S(valor)) << elemento;

        // The envelope: the header's version, the lot in CDATA with its declaration, the operation's action.
        const TnRequisicaoTeste envio = Requisicoes().at(antes);
        // The version has two forms in one header: without the point in the attribute (202) and
        // with it in versaoDados (2.02).
        EXPECT_TRUE(envio.Corpo.contains(c.cabecalho)) << envio.Corpo.left(700).toStdString();
        // Compared on the raw body, because a parser would give the same text for a CDATA section
        // and for escaped markup.
        EXPECT_TRUE(envio.Corpo.contains("<tem:xmlEnvio><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                         "<EnviarLoteRpsEnvio>"));
        EXPECT_EQ(envio.Cabecalhos.value(S("soapaction")), S("\"http://tempuri.org/INFSEGeracao/RecepcionarLoteRps\""));
        // Three signatures are expected in order: one for each of the two declarations, then the
        // lot's own as the third.
        const QString assinado = nXml::RemoverDeclaracao(Mensagem(antes));
        for (auto [indice, elemento] :
             {std::pair{1, "InfDeclaracaoPrestacaoServico"}, {2, "InfDeclaracaoPrestacaoServico"}, {3, "LoteRps"}})
            Assinada(assinado, elemento, indice);
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/requisicao_soap_RecepcionarLoteRps.xml")));

        // The lot alone is consulted (no situation), with the protocol; the NFS-e stored.
        ASSERT_EQ(Requisicoes().size() - antes, 2);
        EXPECT_EQ(Mensagem(antes + 1),
                  S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio><Prestador><CpfCnpj><Cnpj>"
                    "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12.345-6</InscricaoMunicipal></Prestador>"
                    "<Protocolo>PV-%1</Protocolo></ConsultarLoteRpsEnvio>")
                      .arg(lote));
        EXPECT_TRUE(Requisicoes().at(antes + 1).Corpo.contains(c.cabecalho));
        EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
        // The number is read from invoice 2 and the code from invoice 1, which shows that each
        // NFS-e went to the invoice its RPS names.
        EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("7002"));
        EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("P7001"));
        ++lote;
    }
}

TEST_F(DbKalvoNfsePronimVersao2Test, LotMessagesATakerWithoutTelephoneAndAnUnreadableAnswer)
{
    // The lot's messages name the RPS first: code and text are shown.
    LoteAceito(3, "PV-3");
    // Only the consultation's answer matters in this step; the acceptance is there because
    // Responder takes both.
    Responder(Aceite(7, S("x")),
              S("<ConsultarLoteRpsResposta><ListaMensagemRetornoLote><MensagemRetorno><IdentificacaoRps><Numero>1"
                "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Codigo>L18</Codigo><Mensagem>Aliquota "
                "inválida</Mensagem></MensagemRetorno></ListaMensagemRetornoLote></ConsultarLoteRpsResposta>"));
    QString msgs = Consultar(S("3"));
    EXPECT_TRUE(msgs.contains(S("Erro: A consulta do lote detectou problemas durante o processamento do lote RPS.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("L18 - Aliquota inválida"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // An answer whose result is not XML.
    DbNfseAbrasf2Base::Responder(S("/consulta"), Resultado(S("ConsultarLoteRps"), S("<a><b></a>")));
    // The tag b is not closed, so the document inside the result is not well formed.
    msgs = Consultar(S("3"));
    EXPECT_TRUE(msgs.contains(S("Erro na leitura do XML de retorno, contém caracteres inválidos.")))
        << msgs.toStdString();

    // System 96 needs the taker's area code and number: nothing is sent without them.
    Sistema(96);
    // Person 501 belongs to client 101, the taker of RPS 2. That one missing area code stops the
    // whole lot, including RPS 1, whose taker is complete.
    Exec("update PESSOA set DDDFONE = null where CODIGOPESSOA = 501");
    const int antes = Requisicoes().size();
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\": Cliente 101 não possui DDD informado no cadastro de Pessoa")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado.")));
    EXPECT_EQ(Requisicoes().size(), antes);
}

namespace
{
// Fixture of the first version. Its Responder sets one address at a time, since the operation
// asked at the consultation address changes with the stage of the lot.
class DbKalvoNfsePronimTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfsePronimTest() : DbNfseAbrasf2Base(29) {}
    void Responder(const char *caminho, const char *operacao, const QString &documento)
    {
        DbNfseAbrasf2Base::Responder(S(caminho), Resultado(S(operacao), documento));
    }
};
} // namespace

TEST_F(DbKalvoNfsePronimTest, TheLotGoesAsXmlEnvioAndIsConsultedOnceProcessed)
{
    const QString ns1 = S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    Responder("/envio", "RecepcionarLoteRps", Aceite(7, S("PR-7"), ns1));
    // Situation 2 means not yet processed, so the run has to stop after this request; the later
    // answer with situation 4 lets it go on to the lot.
    Responder("/consulta", "ConsultarSituacaoLoteRps",
              S("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>2</Situacao>"
                "</ConsultarSituacaoLoteRpsResposta>"));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é PR-7."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote ainda não processado"))) << msgs.toStdString();
    ASSERT_EQ(Requisicoes().size(), 2); // not processed: the lot is not asked

    const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    // The two declarations only bind prefixes, so the elements still have no namespace. The
    // identifier attribute is a lowercase id here, unlike the Id of the second version, and the
    // signature checks below are told so.
    EXPECT_TRUE(arquivo.contains(S("<EnviarLoteRpsEnvio xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><LoteRps id=\"lote1\">")))
        << arquivo.left(300).toStdString();
    const TnValidacaoSchema v =
        ValidarComSchema(NoNamespace(arquivo, "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"),
                         S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    const auto doc = TnXMLDocument::CarregarTexto(arquivo);
    // This version writes the rate as a fraction, 0.0250 for 2.5%, where system 96 writes 2.50.
    // Only one e-mail address is sent, where system 96 joins both with a semicolon.
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("Aliquota")), S("0.0250"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("Email")), S("fiscal@padaria.com.br"));
    // The base's order of the values: the withheld ISS follows the ISS.
    EXPECT_EQ(nXml::PegarNodePorNome(doc->Raiz(), S("ValorIss")).Proximo().LocalName(), S("ValorIssRetido"));

    const TnRequisicaoTeste envio = Requisicoes()[0];
    EXPECT_EQ(envio.Cabecalhos.value(S("soapaction")), S("\"http://tempuri.org/INFSEGeracao/RecepcionarLoteRps\""));
    const QString lote = Parametro(0, "xmlEnvio");
    for (auto [indice, elemento] : {std::pair{1, "InfRps"}, {2, "InfRps"}, {3, "LoteRps"}})
        Assinada(lote, elemento, indice, QString(), "id");
    EXPECT_TRUE(
        Requisicoes()[1].Cabecalhos.value(S("soapaction")).contains(S("INFSEConsultas/ConsultarSituacaoLoteRps")));
    EXPECT_TRUE(Parametro(1, "xmlEnvio").contains(S("<ConsultarSituacaoLoteRpsEnvio xmlns:xsi=")));

    // Processed: situation, then the lot; the NFS-e stored.
    const QString compNfse =
        S("<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>601</Numero><CodigoVerificacao>"
          "C601</CodigoVerificacao><DataEmissao>2024-03-15T11:00:00</DataEmissao><IdentificacaoRps><Numero>1"
          "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>"
          "</ConsultarLoteRpsResposta>");
    // Each step its own answer, told apart by the document the request carries.
    FServidor->ResponderAcao(
        QString(),
        {200, S("text/xml; charset=utf-8"),
         Resultado(S("ConsultarSituacaoLoteRps"),
                   S("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                     "</ConsultarSituacaoLoteRpsResposta>"))},
        "ConsultarSituacaoLoteRpsEnvio");
    // Both consultations go to the same address, so the body decides. The two markers cannot be
    // confused: ConsultarLoteRpsEnvio does not occur inside ConsultarSituacaoLoteRpsEnvio.
    FServidor->ResponderAcao(QString(), {200, S("text/xml; charset=utf-8"), Resultado(S("ConsultarLoteRps"), compNfse)},
                             "ConsultarLoteRpsEnvio");
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("601"));
    // The last request is the lot consultation, so the situation was asked before it.
    EXPECT_TRUE(Requisicoes().last().Cabecalhos.value(S("soapaction")).contains(S("INFSEConsultas/ConsultarLoteRps")));
}

// The order of the values depends on the municipality's code, not on the system: the fixture is
// still system 29 and only the code changes.
TEST_F(DbKalvoNfsePronimTest, InMunicipality4321709TheWithheldIssComesLast)
{
    Exec("update MUNICIPIO set CODIGORAIS = 4321709 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    // A refusal is enough here, because the order is read from the lot file, which is there
    // whatever the city answers.
    Responder("/envio", "RecepcionarLoteRps", Recusa(S("EnviarLoteRpsResposta")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("recusou o lote RPS devido a 2 problema(s)."))) << msgs.toStdString();
    const auto doc = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    const QList<TnXmlNode> valores = nXml::PegarNodesPorNome(doc->Raiz(), S("Valores"));
    ASSERT_EQ(valores.size(), 2);
    QStringList ordem;
    for (const TnXmlNode &n : valores[0].Filhos())
        ordem << n.LocalName();
    // ValorIssRetido closes the list after ValorLiquidoNfse, whereas in the previous test it comes
    // directly after ValorIss.
    EXPECT_EQ(ordem.join(u','), S("ValorServicos,ValorPis,ValorCofins,ValorInss,ValorIr,ValorCsll,IssRetido,ValorIss,"
                                  "BaseCalculo,Aliquota,ValorLiquidoNfse,ValorIssRetido"));
    // The second invoice has no withheld ISS, and the element is left out rather than written as
    // zero.
    EXPECT_TRUE(valores[1].PrimeiroFilho(S("ValorIssRetido")).IsNull());
    // A refused lot leaves no protocol row behind.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
}
