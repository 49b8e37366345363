// System 82 against a loopback HTTPS server: the invoices of "Gerar Nota Fiscal" become an ABRASF 2.02 lot in the
// provider's namespace that the provider's schema accepts, every declaration and the lot signed, sent with the
// version-2 header; an accepted lot is recorded, a refused one lists the city's messages.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"

using namespace KalvoAbrasf2Teste;

namespace
{
// The answers are built in this namespace and the signed elements are looked up in it, so a lot
// written in another one fails the tests.
const char *kNsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";

// Each test sets the server's answers, runs Gerar once or more, and then reads the messages, the
// lot file, the recorded requests and the database. Requests are counted from 0 over the whole
// test: the send is 0 and, after an accepted lot, the consultation is 1.
class DbKalvoNfseBethaVersao2Test : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseBethaVersao2Test() : DbNfseAbrasf2Base(82) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A fatal failure or a skip in the base only leaves the base's own SetUp, so it is tested
        // here before the server is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The provider's schema reads the lot it is sent and every answer to it.
        const QString xsd = S(KALVO_NFSE_ABRASF_TEST_DATA_DIR "/betha-v2/nfse_v202.xsd");
        FServidor->Operacao({.Caminho = S("/envio"),
                             .Documento = S("EnviarLoteRpsEnvio"),
                             .Esquema = xsd,
                             .Assinaturas = 1,
                             .DocumentoResposta = S("EnviarLoteRpsResposta"),
                             .EsquemaResposta = xsd});
        // Only the answer is tied to the schema here; the first test compares the text of the
        // consultation request itself.
        FServidor->Operacao(
            {.Caminho = S("/consulta"), .DocumentoResposta = S("ConsultarLoteRpsResposta"), .EsquemaResposta = xsd});
    }
    // The acceptance names lot 7, the number the first run of a test gives its lot, as the file
    // name Lote_RPS_7.xml shows.
    void Aceitar(const char *protocolo)
    {
        Responder(S("/envio"), RespostaSoap(S("RecepcionarLoteRps"), S("return"), Aceite(7, S(protocolo), S(kNsBetha)),
                                            true, S(kNsBetha)));
    }
    // The lot the city received (the text of nfseDadosMsg), loaded.
    std::unique_ptr<TnXMLDocument> LoteEnviado() const
    {
        // Reads request 0, so it holds only while the send is the first request of the test.
        return TnXMLDocument::CarregarTexto(Parametro(0, "nfseDadosMsg"));
    }
    // Follows a path of element names separated by "/", taking the first child of each name. A
    // missing step gives "<ausente>", which keeps an absent element apart from an empty one; the
    // tables below use that word for elements that must not be written.
    static QString Em(const TnXmlNode &n, const char *caminho)
    {
        TnXmlNode no = n;
        // Once a step is missing the node stays null for the rest of the path, so no child is
        // asked of a null node.
        for (const QString &parte : S(caminho).split(u'/'))
            no = no.IsNull() ? no : no.PrimeiroFilho(parte);
        return no.IsNull() ? S("<ausente>") : no.Texto();
    }
};
} // namespace

TEST_F(DbKalvoNfseBethaVersao2Test, TheLotValidatesCarriesTheInvoicesValuesAndIsSignedSentAndConsulted)
{
    Aceitar("B2-7");
    // The shared helper writes the 2.01 layout, so its quoted version is changed to the 2.02 that
    // the answer's schema is for. The pattern "B%1" makes the verification code from the number:
    // NFS-e 4001 gets B4001, which is looked for in the database at the end.
    const auto nfse = [](int numero, int rps) {
        return CompNfse201(numero, rps, "2024-03-15T10:30:00", "B%1").replace(S("\"2.01\""), S("\"2.02\""));
    };
    // Set before Gerar because a single run both sends the lot and consults it. Situation 4 comes
    // with the two NFS-e, 4001 for RPS 1 and 4002 for RPS 2.
    Responder(
        S("/consulta"),
        RespostaSoap(S("ConsultarLoteRps"), S("return"),
                     S("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>4</Situacao><ListaNfse>").arg(S(kNsBetha)) +
                         nfse(4001, 1) + nfse(4002, 2) + S("</ListaNfse></ConsultarLoteRpsResposta>"),
                     true, S(kNsBetha)));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é B2-7.")))
        << msgs.toStdString();

    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    // The file in the folder is checked on its own; the text that reached the server is validated
    // separately further down.
    const TnValidacaoSchema v = Esquema(QString::fromUtf8(arquivo), "betha-v2/nfse_v202.xsd");
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    const TnXmlNode loteRps = lote->Raiz().PrimeiroFilho(S("LoteRps"));
    EXPECT_EQ(lote->Raiz().NamespaceURI(), S(kNsBetha));
    EXPECT_EQ(loteRps.Atributo(S("versao")), S("2.02"));
    EXPECT_EQ(Em(loteRps, "CpfCnpj/Cnpj"), S("11222333000181"));
    // The municipal registration is left out at lot level, yet each declaration carries it under
    // Prestador, as the table below expects.
    EXPECT_TRUE(loteRps.PrimeiroFilho(S("InscricaoMunicipal")).IsNull());
    EXPECT_EQ(Em(loteRps, "QuantidadeRps"), S("2"));
    const QList<TnXmlNode> decl = nXml::PegarNodesPorNome(lote->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    // Stops the test here on a wrong count, since the two entries are indexed from now on: decl[0]
    // is invoice 1 and decl[1] invoice 2.
    ASSERT_EQ(decl.size(), 2);
    EXPECT_EQ(decl[1].Atributo(S("Id")), S("rps2"));

    // Per declaration: a table of what each invoice carries.
    struct Caso {
        const char *caminho;
        const char *nota1, *nota2;
    } casos[] = {
        {"Rps/IdentificacaoRps/Numero", "1", "2"},
        {"Rps/DataEmissao", "2024-03-15", "2024-03-15"},
        {"Rps/Status", "1", "1"},
        {"Rps/RpsSubstituido", "<ausente>", "<ausente>"},
        {"Competencia", "2024-03-01", "2024-03-01"},
        {"Servico/Valores/ValorServicos", "1500.00", "800.00"},
        {"Servico/Valores/ValorDeducoes", "0", "0"},
        {"Servico/Valores/ValorIss", "<ausente>", "<ausente>"},
        // The rate goes only with a withheld ISS (or a Simples Nacional provider), in percent.
        {"Servico/Valores/Aliquota", "2.50", "<ausente>"},
        {"Servico/IssRetido", "1", "2"},
        {"Servico/ResponsavelRetencao", "1", "<ausente>"},
        {"Servico/ItemListaServico", "105", "105"},
        // No item has a CNAE: the establishment's, as digits, is the municipal taxation code.
        {"Servico/CodigoCnae", "<ausente>", "<ausente>"},
        {"Servico/CodigoTributacaoMunicipio", "6920601", "6920601"},
        {"Servico/CodigoMunicipio", "3550308", "3550308"},
        {"Servico/ExigibilidadeISS", "1", "1"},
        {"Servico/MunicipioIncidencia", "3550308", "3550308"},
        {"Prestador/CpfCnpj/Cnpj", "11222333000181", "11222333000181"},
        {"Prestador/InscricaoMunicipal", "12.345-6", "12.345-6"},
        {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "12345678000195", "<ausente>"},
        {"Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "<ausente>", "11144477735"},
        {"Tomador/RazaoSocial", "Padaria Pao & Cia", "Jose da Silva"},
        {"Tomador/Endereco/Endereco", "Avenida Paulista", "Avenida Paulista"},
        {"Tomador/Endereco/Numero", "1000", "12"},
        {"Tomador/Endereco/Cep", "01310100", "01310100"},
        {"Tomador/Contato/Email", "fiscal@padaria.com.br", "<ausente>"},
        {"ConstrucaoCivil", "<ausente>", "<ausente>"},
        {"RegimeEspecialTributacao", "<ausente>", "<ausente>"},
        {"OptanteSimplesNacional", "2", "2"},
        {"IncentivoFiscal", "2", "2"},
    };
    // The path is added to each failure, so a wrong value names its row. Some rows show a
    // conversion: the invoices of 2024-03-15 have the first day of that month, 2024-03-01, as
    // Competencia, and deductions are written as "0" even though there are none.
    for (const Caso &c : casos) {
        EXPECT_EQ(Em(decl[0], c.caminho), S(c.nota1)) << c.caminho;
        EXPECT_EQ(Em(decl[1], c.caminho), S(c.nota2)) << c.caminho;
    }
    const QString discr = Em(decl[0], "Servico/Discriminacao");
    EXPECT_TRUE(discr.contains(S("Honorarios"))) << discr.toStdString();
    // The description has to be one line: a carriage return or line feed left in it fails the
    // test.
    EXPECT_FALSE(discr.contains(u'\r') || discr.contains(u'\n')) << discr.toStdString();

    // What the city received: the version-2 header, the declarations and the lot signed, the schema still met.
    ASSERT_GE(Requisicoes().size(), 1);
    const TnRequisicaoTeste envio = Requisicoes().first();
    // Header names are looked up in lower case, as the recorded request keeps them.
    EXPECT_TRUE(envio.Cabecalhos.value(S("soapaction")).contains(S("RecepcionarLoteRpsEnvio")))
        << envio.Cabecalhos.value(S("soapaction")).toStdString();
    // The connection itself must have presented the test's client certificate, apart from the
    // signatures inside the lot.
    EXPECT_EQ(envio.TitularCertificadoCliente, FCerts.TitularCliente);
    const QString cabecalho = Parametro(0, "nfseCabecMsg");
    EXPECT_TRUE(cabecalho.contains(S("versao=\"2.02\"")) && cabecalho.contains(S("<versaoDados>2.02</versaoDados>")))
        << cabecalho.toStdString();
    const QString enviado = Parametro(0, "nfseDadosMsg");
    // The lot travels as text inside nfseDadosMsg, without an XML declaration of its own.
    EXPECT_FALSE(enviado.startsWith(S("<?xml")));
    const TnValidacaoSchema ve = Esquema(enviado, "betha-v2/nfse_v202.xsd");
    EXPECT_TRUE(ve.Ok) << ve.Saida.toStdString();
    const auto assinado = LoteEnviado();
    EXPECT_EQ(assinado->Raiz().PrimeiroFilho(S("Signature")).IsNull(), false);
    // The name Rps occurs at two levels: the item of ListaRps and, within its declaration, the
    // element with number and status. Only the outer one holds a signature, so the parent decides
    // which are tested.
    for (const TnXmlNode &rps : nXml::PegarNodesPorNome(assinado->Raiz(), S("Rps"))) {
        if (rps.Pai().LocalName() == S("ListaRps")) {
            EXPECT_FALSE(rps.PrimeiroFilho(S("Signature")).IsNull());
        }
    }
    // Two invoices make three signatures: 1 and 2 belong to the declarations and 3 to the lot.
    // Each is verified on the text as received, because rewriting the XML could change what was
    // signed.
    Assinada(enviado, "InfDeclaracaoPrestacaoServico", 1, S(kNsBetha));
    Assinada(enviado, "InfDeclaracaoPrestacaoServico", 2, S(kNsBetha));
    Assinada(enviado, "LoteRps", 3, S(kNsBetha));

    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("B2-7"));
    // The office's lot counter has advanced to the number of the accepted lot.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Envio_Lote_7_request.xml")));

    // The consultation: the lot's protocol through the version-2 service; the NFS-e stored.
    ASSERT_EQ(Requisicoes().size(), 2);
    EXPECT_TRUE(Requisicoes()[1].Cabecalhos.value(S("soapaction")).contains(S("ConsultarLoteRpsEnvio")));
    // Compared as a whole text, so an added element, such as the municipal registration, or a
    // changed order fails.
    EXPECT_EQ(Parametro(1, "nfseDadosMsg"),
              S("<ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                "</Prestador><Protocolo>B2-7</Protocolo></ConsultarLoteRpsEnvio>")
                  .arg(S(kNsBetha)));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    // The NFS-e are matched to the invoices by RPS number: RPS 2 brings 4002 to invoice 2, and RPS
    // 1 brings code B4001 to invoice 1.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("4002"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("B4001"));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Consultar_Lote_7_response.xml")));
}

TEST_F(DbKalvoNfseBethaVersao2Test, ThePersonProviderReplacedRpsWorkAndOptionsChangeTheirElements)
{
    // An establishment registered by CPF; the second invoice replaces RPS 1 of series A, is cancelled, has an
    // item with a CNAE, only an ART of civil construction, a special regime and the Simples Nacional option.
    Exec("update ESTAB set INSCRFEDERAL = '111.444.777-35', TIPOINSCR = 1");
    // The item's CNAE is stored with punctuation; the lot must carry only its digits, 6920602,
    // both as CodigoCnae and as the municipal taxation code. Invoice 1 keeps the establishment's
    // 6920601 as taxation code and has no CodigoCnae.
    Exec("update SERVICONOTAITEM set CODIGOATIVFEDERAL = '6920-6/02' where NUMERONS = 2");
    Exec("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 2");
    Exec("update SERVICONOTACOMPLEM set RPSSUBSTITUIDO = 1, NUMERORPSSUBSTITUIDO = 1, SERIERPSSUBSTITUIDO = 'A', "
         "ARTCONTRUCAOCIVIL = 'ART-77', REGIMEESPECIALTRIBUTACAO = 6, OPTANTESIMPLESNACIONAL = '1' "
         "where NUMERONS = 2");
    // Invoice 1 has a replaced number, 9, but its flag is 2 and not 1, so no RpsSubstituido may be
    // written for it: the flag decides, not the number.
    Exec("update SERVICONOTACOMPLEM set CODIGOOBRACONTRUCAOCIVIL = 'OB-1', ARTCONTRUCAOCIVIL = 'ART-1', "
         "RPSSUBSTITUIDO = 2, NUMERORPSSUBSTITUIDO = 9 where NUMERONS = 1");
    // Only the send gets an answer here; the test looks at the protocol and the lot file, not at
    // stored NFS-e.
    Aceitar("B2-8");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é B2-8."))) << msgs.toStdString();
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    const TnValidacaoSchema v = Esquema(QString::fromUtf8(arquivo), "betha-v2/nfse_v202.xsd");
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    // The registration 111.444.777-35 is written as bare digits, and under Cpf where the first
    // test has Cnpj.
    EXPECT_EQ(Em(lote->Raiz(), "LoteRps/CpfCnpj/Cpf"), S("11144477735"));
    const QList<TnXmlNode> decl = nXml::PegarNodesPorNome(lote->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    ASSERT_EQ(decl.size(), 2);
    struct Caso {
        const char *caminho;
        const char *nota1, *nota2;
    } casos[] = {
        {"Prestador/CpfCnpj/Cpf", "11144477735", "11144477735"},
        {"Rps/Status", "1", "2"},
        {"Rps/RpsSubstituido/Numero", "<ausente>", "1"},
        {"Rps/RpsSubstituido/Serie", "<ausente>", "A"},
        {"Servico/CodigoCnae", "<ausente>", "6920602"},
        {"Servico/CodigoTributacaoMunicipio", "6920601", "6920602"},
        {"Servico/Valores/Aliquota", "2.50", "2.50"},
        {"ConstrucaoCivil/CodigoObra", "OB-1", "<ausente>"},
        {"ConstrucaoCivil/Art", "ART-1", "ART-77"},
        {"RegimeEspecialTributacao", "<ausente>", "6"},
        {"OptanteSimplesNacional", "2", "1"},
    };
    // Set against the first test, invoice 2 now has a rate of 2.50 although its ISS is not
    // withheld, because it opts for the Simples Nacional; its cancellation turns Status from 1 to
    // 2.
    for (const Caso &c : casos) {
        EXPECT_EQ(Em(decl[0], c.caminho), S(c.nota1)) << c.caminho;
        EXPECT_EQ(Em(decl[1], c.caminho), S(c.nota2)) << c.caminho;
    }
    // RpsSubstituido follows Status.
    EXPECT_EQ(decl[1].PrimeiroFilho(S("Rps")).PrimeiroFilho(S("Status")).Proximo().LocalName(), S("RpsSubstituido"));
}

TEST_F(DbKalvoNfseBethaVersao2Test, ARefusalListsTheCitysMessagesAndAProblemOfTheTakerSendsNothing)
{
    // The refusal is a normal answer in the document of the send, with a list of messages in place
    // of a protocol.
    Responder(S("/envio"), RespostaSoap(S("RecepcionarLoteRps"), S("return"),
                                        Recusa(S("EnviarLoteRpsResposta"), S("ListaMensagemRetorno"), S(kNsBetha)),
                                        true, S(kNsBetha)));
    QString msgs = Gerar();
    for (const char *m : {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).",
                          "E10 - RPS já informado - Verifique", "E160 - CNPJ do prestador inválido"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // A refused lot is not consulted, so the send remains the only request.
    EXPECT_EQ(Requisicoes().size(), 1);

    // A client without an address number: reported, no lot file, nothing sent.
    Exec("update PESSOAENDERECO set NRENDERECO = null where CODIGOPESSOAFIN = 101");
    msgs = Gerar();
    // The problem names the RPS by series and number, "A 2", because client 101 is the taker of
    // the second invoice.
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\": Cliente 101 não possui NUMERO de Endereço:"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado."))) << msgs.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_8.xml")));
    // The server keeps counting through the test, so the 1 is still the refused lot from above and
    // this run has added nothing.
    EXPECT_EQ(Requisicoes().size(), 1);

    // A work code without its ART, which the provider's schema refuses: reported before signing, nothing sent.
    Exec("update PESSOAENDERECO set NRENDERECO = '10' where CODIGOPESSOAFIN = 101");
    // The address number has been put back first, so the missing ART is the only problem left. The
    // work code OB-9 must appear in the message.
    Exec("update SERVICONOTACOMPLEM set CODIGOOBRACONTRUCAOCIVIL = 'OB-9', ARTCONTRUCAOCIVIL = null "
         "where NUMERONS = 1");
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 1\": Obra de construção civil OB-9 sem ART informada.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado."))) << msgs.toStdString();
    // Still the single request of the refused lot: neither run with a problem in the data reached
    // the server.
    EXPECT_EQ(Requisicoes().size(), 1);
}
