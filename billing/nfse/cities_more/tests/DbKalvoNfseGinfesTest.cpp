// Systems 6 (Ginfes version 3, GISS Online) and 58 (Ginfes of Fortaleza) end to end against a loopback HTTPS
// server: invoices made by "Gerar Nota Fiscal" become the Ginfes lot (the file in ISO-8859-1, valid against the
// published version-3 schemas), the signed LoteRps goes out with the version-3 header through the office's
// interface (the client certificate on system 6 only), its protocol is recorded and the consultation, signed and
// schema-valid too, stores the NFS-e; refusals and failed exchanges leave no protocol and the lot number unchanged.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"

#include <QDir>
#include <QLineEdit>
#include <tuple>

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNsEnvio = "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd";
const char *kNsTipos = "http://www.ginfes.com.br/tipos_v03.xsd";
const char *kNsConsulta = "http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd";
const char *kNsCabecalho = "http://www.ginfes.com.br/cabecalho_v03.xsd";
const char *kNsServico = "http://producao.ginfes.com.br";
const char *kNsRespostaEnvio = "http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd";
const char *kNsRespostaConsulta = "http://www.ginfes.com.br/servico_consultar_lote_rps_resposta_v03.xsd";

TnValidacaoSchema Ginfes(const QString &xml, const char *xsd)
{
    return ValidarComSchema(xml, S(KALVO_NFSE_TEST_DATA_DIR "/ginfes-v3/") + S(xsd));
}

// An RPC answer of operation `op`: the document escaped inside "return".
QByteArray Resposta(const char *op, const QString &doc)
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns1:%1Response "
             "xmlns:ns1=\"%2\"><return>%3</return></ns1:%1Response></soap:Body></soap:Envelope>")
        .arg(S(op), S(kNsServico), nXml::ConverterXMLParaTexto(doc))
        .toUtf8();
}

QString AceiteGinfes(const char *protocolo)
{
    return S("<ns3:EnviarLoteRpsResposta xmlns:ns3=\"%1\"><ns3:NumeroLote>7</ns3:NumeroLote><ns3:DataRecebimento>"
             "2024-03-15T10:00:00</ns3:DataRecebimento><ns3:Protocolo>%2</ns3:Protocolo></ns3:EnviarLoteRpsResposta>")
        .arg(S(kNsRespostaEnvio), S(protocolo));
}

// An issued NFS-e as the consultation lists it: CompNfse of the answer's schema, the NFS-e in the types' namespace
// with every element the schema demands and the city's signature after InfNfse (its values are the city's; the
// program keeps the NFS-e's number, verification code and date).
QString Nfse(int numero, int rps)
{
    return S("<ns3:CompNfse><ns4:Nfse><ns4:InfNfse Id=\"N%1\"><ns4:Numero>%1</ns4:Numero><ns4:CodigoVerificacao>V%1X"
             "</ns4:CodigoVerificacao><ns4:DataEmissao>2024-03-16T09:00:0%2</ns4:DataEmissao><ns4:IdentificacaoRps>"
             "<ns4:Numero>%2</ns4:Numero><ns4:Serie>A</ns4:Serie><ns4:Tipo>1</ns4:Tipo></ns4:IdentificacaoRps>"
             "<ns4:DataEmissaoRps>2024-03-15</ns4:DataEmissaoRps><ns4:NaturezaOperacao>1</ns4:NaturezaOperacao>"
             "<ns4:OptanteSimplesNacional>2</ns4:OptanteSimplesNacional><ns4:IncentivadorCultural>2"
             "</ns4:IncentivadorCultural><ns4:Competencia>2024-03-15</ns4:Competencia><ns4:Servico><ns4:Valores>"
             "<ns4:ValorServicos>1500.00</ns4:ValorServicos><ns4:IssRetido>2</ns4:IssRetido></ns4:Valores>"
             "<ns4:ItemListaServico>0105</ns4:ItemListaServico><ns4:Discriminacao>Honorarios</ns4:Discriminacao>"
             "<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio></ns4:Servico><ns4:PrestadorServico>"
             "<ns4:IdentificacaoPrestador><ns4:Cnpj>11222333000181</ns4:Cnpj></ns4:IdentificacaoPrestador>"
             "<ns4:RazaoSocial>Escritorio</ns4:RazaoSocial><ns4:Endereco/></ns4:PrestadorServico>"
             "<ns4:TomadorServico/><ns4:OrgaoGerador><ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio><ns4:Uf>SP"
             "</ns4:Uf></ns4:OrgaoGerador></ns4:InfNfse><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
             "<SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
             "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#N%1\">"
             "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue>"
             "</Reference></SignedInfo><SignatureValue>AAAA</SignatureValue></Signature></ns4:Nfse></ns3:CompNfse>")
        .arg(numero)
        .arg(rps);
}

QString LoteConsultado(const QString &nfse)
{
    return S("<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"%1\" xmlns:ns4=\"%2\"><ns3:ListaNfse>%3</ns3:ListaNfse>"
             "</ns3:ConsultarLoteRpsResposta>")
        .arg(S(kNsRespostaConsulta), S(kNsTipos), nfse);
}

// The refusal of an operation: its answer element (`raiz`, in the operation's answer namespace `ns`) holding the
// types' message list.
QString RecusaGinfes(const char *raiz, const char *ns)
{
    return S("<ns3:%1 xmlns:ns3=\"%2\" xmlns:tipos=\"%3\"><tipos:ListaMensagemRetorno><tipos:MensagemRetorno>"
             "<tipos:Codigo>E10</tipos:Codigo><tipos:Mensagem>RPS já informado</tipos:Mensagem></tipos:MensagemRetorno>"
             "<tipos:MensagemRetorno><tipos:Codigo>E160</tipos:Codigo><tipos:Mensagem>CNPJ do prestador inválido"
             "</tipos:Mensagem></tipos:MensagemRetorno></tipos:ListaMensagemRetorno></ns3:%1>")
        .arg(S(raiz), S(ns), S(kNsTipos));
}

class DbKalvoNfseGinfesTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<int>
{
  protected:
    // Fortaleza's interface takes no client certificate.
    DbKalvoNfseGinfesTest() : DbNfseAbrasf2Base(GetParam(), GetParam() == 6) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLAmbiente=%1\r\nURLRegistro=%2\r\nNsEnviarLoteRpsEnvio=%3\r\nNsTipos=%4\r\nNsCabecalho=%5\r\n"
                "NsConsultarLoteRpsEnvio=%6")
                  .arg(FServidor->Url(S("/ServiceGinfesImpl")), S(kNsServico), S(kNsEnvio), S(kNsTipos),
                       S(kNsCabecalho), S(kNsConsulta))});
        DeclararOperacoes();
    }
    // The city's two operations: each request against its schema with its signature, each canned answer against
    // the operation's answer schema (unless `esquemaResposta` is false, for an answer off the city's shape).
    // Fortaleza names the argument that carries the document after the document itself, so there the server cannot
    // take the document apart from its argument and checks the operation and the answer only.
    void DeclararOperacoes(bool esquemaResposta = true)
    {
        const auto xsd = [](const char *nome) -> QString {
            return S(KALVO_NFSE_TEST_DATA_DIR "/ginfes-v3/") + S(nome);
        };
        const bool documento = GetParam() != 58;
        FServidor->LimparOperacoes();
        for (const auto &[operacao, pedido, resposta, esquemaPedido, esquema] :
             {std::tuple{"RecepcionarLoteRpsV3", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta",
                         "servico_enviar_lote_rps_envio_v03.xsd", "servico_enviar_lote_rps_resposta_v03.xsd"},
              std::tuple{"ConsultarLoteRpsV3", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta",
                         "servico_consultar_lote_rps_envio_v03.xsd", "servico_consultar_lote_rps_resposta_v03.xsd"}})
            FServidor->Operacao(
                {.Caminho = S("/ServiceGinfesImpl"),
                 .Operacao = S(operacao),
                 .Documento = documento ? S(pedido) : QString(),
                 .Esquema = documento ? xsd(esquemaPedido) : QString(),
                 .Assinaturas = documento ? 1 : 0,
                 .DocumentoResposta =
                     esquemaResposta || std::string_view(operacao) != "RecepcionarLoteRpsV3" ? S(resposta) : QString(),
                 .EsquemaResposta = xsd(esquema)});
    }
    void ResponderEnvio(const QByteArray &corpo, int status = 200, int atrasoMs = 0)
    {
        FServidor->ResponderAcao(QString(), {status, S("text/xml; charset=utf-8"), corpo, atrasoMs},
                                 "RecepcionarLoteRpsV3");
    }
    void ResponderConsulta(const QString &doc)
    {
        FServidor->ResponderAcao(QString(), {200, S("text/xml; charset=utf-8"), Resposta("ConsultarLoteRpsV3", doc)},
                                 "ConsultarLoteRpsV3");
    }
    QList<TnRequisicaoTeste> Chamadas(const char *operacao) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Corpo.contains(operacao))
                r << q;
        return r;
    }
    // An argument of a posted call: arg0/arg1 on the standard interface, named ones on Fortaleza's.
    static QString Argumento(const TnRequisicaoTeste &q, const char *padrao, const char *fortaleza)
    {
        const auto doc = TnXMLDocument::Carregar(q.Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S(GetParam() == 58 ? fortaleza : padrao)).Texto();
    }
    QString ArquivoLote() const
    {
        const QStringList a =
            QDir(FPasta.path()).entryList({S("GINFES_ENVIAR_LOTE_RPS_ENVIO_7_*.xml")}, QDir::Files, QDir::Name);
        return a.isEmpty() ? QString() : FPasta.path() + S("/") + a.first();
    }
    static int NumeroLote() { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
};
} // namespace

TEST_P(DbKalvoNfseGinfesTest, ALotIsSignedSentWithItsHeaderConsultedAndItsNfseStored)
{
    ResponderEnvio(Resposta("RecepcionarLoteRpsV3", AceiteGinfes("PROT-7")));
    ResponderConsulta(LoteConsultado(Nfse(501, 1) + Nfse(502, 2)));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é PROT-7.")))
        << msgs.toStdString();

    // The file: ISO-8859-1 (the client's name keeps its letters), the prefixes p and p1, the version-3 schema.
    const QByteArray arquivo = Ler(ArquivoLote());
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << arquivo.left(80).data();
    EXPECT_TRUE(arquivo.contains(QString(S("Padaria Pão")).toLatin1()));
    EXPECT_TRUE(arquivo.contains("<p:EnviarLoteRpsEnvio") && arquivo.contains("<p:LoteRps Id=\"Lote1\">") &&
                arquivo.contains("<p1:NumeroLote>7</p1:NumeroLote>"))
        << arquivo.left(400).data();
    const TnValidacaoSchema lote = Ginfes(QString::fromLatin1(arquivo), "servico_enviar_lote_rps_envio_v03.xsd");
    EXPECT_TRUE(lote.Ok) << lote.Saida.toStdString();

    // What the city received: the header and the signed lot, both schema-valid; the lot's signature verified.
    const QList<TnRequisicaoTeste> envios = Chamadas("RecepcionarLoteRpsV3");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].TitularCertificadoCliente, GetParam() == 6 ? FCerts.TitularCliente : QString());
    const QString cabecalho = Argumento(envios[0], "arg0", "Cabecalho");
    EXPECT_TRUE(Ginfes(cabecalho, "cabecalho_v03.xsd").Ok) << cabecalho.toStdString();
    const QString enviado = Argumento(envios[0], "arg1", "EnviarLoteRpsEnvio");
    const TnValidacaoSchema v = Ginfes(enviado, "servico_enviar_lote_rps_envio_v03.xsd");
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    EXPECT_EQ(enviado.count(S("SignatureValue>")) / 2, 1);
    Assinada(enviado, "LoteRps", 1, S(kNsEnvio));

    // The consultation: the signed request with its header, then the NFS-e on the RPS complements.
    const QList<TnRequisicaoTeste> consultas = Chamadas("ConsultarLoteRpsV3");
    ASSERT_EQ(consultas.size(), 1);
    const QString pedido = Argumento(consultas[0], "arg1", "ConsultarLoteRpsEnvio");
    const TnValidacaoSchema c = Ginfes(pedido, "servico_consultar_lote_rps_envio_v03.xsd");
    EXPECT_TRUE(c.Ok) << c.Saida.toStdString() << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<p:Protocolo>PROT-7</p:Protocolo>"))) << pedido.toStdString();
    EXPECT_TRUE(VerificarComXmlsec1(pedido, S("ConsultarLoteRpsEnvio"), FCerts.CaPem).Ok) << pedido.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("PROT-7"));
    EXPECT_EQ(NumeroLote(), 7);
    EXPECT_TRUE(msgs.contains(S("A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("502"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("V501X"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 16), QTime(9, 0, 2)));
}

// The values the layout writes of its own, read from the lot file.
TEST_P(DbKalvoNfseGinfesTest, TheLotCarriesTheLayoutsOwnValues)
{
    Exec("update PESSOAENDERECO set NRENDERECO = 0 where CODIGOPESSOAFIN = 101");
    ResponderEnvio(Resposta("RecepcionarLoteRpsV3", AceiteGinfes("P")));
    ResponderConsulta(LoteConsultado(Nfse(1, 1)));
    const QString msgs = Gerar();
    const auto doc = TnXMLDocument::CarregarArquivo(ArquivoLote());
    ASSERT_TRUE(doc) << msgs.toStdString();
    const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(doc->Raiz(), S("InfRps"));
    ASSERT_EQ(rps.size(), 2);
    struct Caso {
        int rps;
        const char *elemento, *valor;
    } casos[] = {
        {0, "ItemListaServico", "0105"},
        {0, "IssRetido", "1"},
        {0, "ValorIssRetido", "37.50"},
        {0, "Aliquota", "0.0250"},
        {1, "IssRetido", "2"},
        {1, "Aliquota", "0.0250"},
        {1, "Numero", "2"},
        {0, "Status", "1"},
        {0, "OptanteSimplesNacional", "2"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nXml::ValueTagOrEmpty(rps[c.rps], S(c.elemento)), S(c.valor)) << c.rps << " " << c.elemento;
    // A taker's address number made of zeros is written "SN".
    const TnXmlNode endereco = nXml::PegarNodePorNome(nXml::PegarNodePorNome(rps[1], S("Tomador")), S("Endereco"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(endereco, S("Numero")), S("SN"));
    EXPECT_FALSE(rps[0].TemAtributo(S("Id")));
}

TEST_P(DbKalvoNfseGinfesTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QByteArray fault =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
        "soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault></soap:Body>"
        "</soap:Envelope>";
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
        bool foraDoEsquema = false; // an answer the city's schema does not allow
    } casos[] = {
        {Resposta("RecepcionarLoteRpsV3", RecusaGinfes("EnviarLoteRpsResposta", kNsRespostaEnvio)),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."), S("E10 - RPS já informado"),
          S("E160 - CNPJ do prestador inválido")}},
        {Resposta("RecepcionarLoteRpsV3", S("<ns3:EnviarLoteRpsResposta xmlns:ns3=\"%1\"/>").arg(S(kNsRespostaEnvio))),
         200,
         0,
         {S("A prefeitura não informou o protocolo de recebimento do lote.")},
         true},
        {fault, 500, 0, {S("Erro ao enviar o Lote RPS para o sistema da prefeitura: "), S("Servico indisponivel")}},
        {Resposta("RecepcionarLoteRpsV3", S("servico em manutencao")), 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {Resposta("RecepcionarLoteRpsV3", AceiteGinfes("P")), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        DeclararOperacoes(!c.foraDoEsquema);
        ResponderEnvio(c.resposta, c.status, c.atrasoMs);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(NumeroLote(), 6);
    }
    EXPECT_TRUE(Chamadas("ConsultarLoteRpsV3").isEmpty());
}

// "Consultar Lote de RPS" typed in its window at 1024x768: the city's messages, then the NFS-e stored.
TEST_P(DbKalvoNfseGinfesTest, TheLotIsConsultedFromTheWindow)
{
    LoteAceito(7, "PROT-W");
    nCertificados::DefinirCertificadoEscritorio(1, FCert);
    const auto consultar = [this] {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        TnFrmPowerParam frm(*c);
        frm.resize(1024, 768);
        frm.show();
        for (const auto &[alias, texto] :
             {std::pair{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S("7")}, {"pPastaDestino", FPasta.path()}}) {
            auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
            EXPECT_NE(ed, nullptr) << alias;
            if (!ed)
                return QString();
            ed->setText(texto);
            emit ed->editingFinished();
        }
        frm.Executar();
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                            S("/consultar-lote-ginfes-%1.png").arg(GetParam()));
        return frm.LinhasMensagens().join(S("|"));
    };
    ResponderConsulta(RecusaGinfes("ConsultarLoteRpsResposta", kNsRespostaConsulta));
    QString linhas = consultar();
    EXPECT_TRUE(linhas.contains(S("E10 - RPS já informado")) && linhas.contains(S("Para mais informações, consulte o "
                                                                                  "arquivo ")))
        << linhas.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    ResponderConsulta(LoteConsultado(Nfse(901, 1) + Nfse(902, 2)));
    linhas = consultar();
    EXPECT_TRUE(linhas.contains(S("A consulta confirmou a geração de 2 NFSe"))) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901"));
}

TEST_P(DbKalvoNfseGinfesTest, TheCommandLineSendsTheLotAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    ResponderEnvio(Resposta("RecepcionarLoteRpsV3", AceiteGinfes("CLI-7")));
    ResponderConsulta(LoteConsultado(Nfse(801, 1)));
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?", {QString(S("\r\nCertificadoEnvio=") + FCert)});
    const TnSaidaLinhaComando r = GerarPelaLinhaComando();
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("O protocolo de recebimento é CLI-7."))) << r.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
}

INSTANTIATE_TEST_SUITE_P(DbGinfes, DbKalvoNfseGinfesTest, ::testing::Values(6, 58),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
