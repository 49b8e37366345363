// The ABRASF cities whose generators sign and send each block of the range themselves and whose consultations ask
// for the lot at once (Belo Horizonte MG 62 and its RS0326 variant 66, Digifred 25, FISS-LEX 67), end to end against a
// loopback HTTPS server: invoices made by "Gerar Nota Fiscal" become the city's lot (checked against the official
// schema, every signature verified with xmlsec1), the lot goes out through the city's service, its protocol is
// recorded, the consultation stores the NFS-e on the RPS complements and the invoice's cancellation reaches the same
// city; refusals and failed exchanges leave no protocol and the lot number where it was. One instance of each test per
// system. Goiânia GO (56), which turns each RPS into an NFS-e in one call, has tests of its own at the end.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/core/tests/ConsultaLoteNfseTeste.h"
#include "framework/data/Fields.h"
#include "framework/modules/LinhaComando.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <functional>

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const char *kNsCurto = "http://www.abrasf.org.br/nfse.xsd";
const char *kNsFissLex = "FISS-LEX"; // the namespace its SOAP ports are published in

QString ValidarAbrasf1(QByteArray xml)
{
    const TnValidacaoSchema v =
        ValidarComSchema(QString::fromUtf8(xml), S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    return v.Ok ? S("validates") : v.Saida;
}

// The ABRASF 1.00 schema over a lot as a 1.00 city writes it: the short namespace, the root of the city's operation,
// the identifier attribute "Id" and the lot version read as the published schema has them.
QString ValidarComoAbrasf1(QByteArray xml)
{
    xml.replace(QByteArray(QByteArray("\"") + kNsCurto + "\""), QByteArray(QByteArray("\"") + kNs1 + "\""));
    xml.replace("GerarNfseEnvio", "EnviarLoteRpsEnvio");
    xml.replace("<LoteRps Id=", "<LoteRps id=").replace("<InfRps Id=", "<InfRps id=");
    xml.replace(" versao=\"1.00\"", "");
    return ValidarAbrasf1(xml);
}

// The ABRASF 2.01 schema over a 2.00 lot: the issue date and the competence, which 2.00 writes as date-times, read as
// the dates 2.01 has.
QString ValidarAbrasf201(const QByteArray &xml)
{
    static const QRegularExpression dataHora(S("<(DataEmissao|Competencia)>(\\d{4}-\\d\\d-\\d\\d)T[0-9:]+</"));
    const QString texto = QString::fromUtf8(xml).replace(dataHora, S("<\\1>\\2</"));
    const TnValidacaoSchema v = ValidarComSchema(texto, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    return v.Ok ? S("validates") : v.Saida;
}

// An NFS-e of the consultation's answer; `aninhado`: the RPS identification inside the ABRASF 2 declaration.
QString Nfse(int numero, int rps, bool aninhado)
{
    const QString id =
        S("<IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>").arg(rps);
    return S("<CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>V%1X</CodigoVerificacao>"
             "<DataEmissao>2024-03-15T10:05:0%2</DataEmissao>%3</InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps)
        .arg(aninhado ? S("<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>") + id +
                            S("</Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>")
                      : id);
}

// The city's confirmation of the cancellation of NFS-e 502: Digifred's in the ABRASF 2.01 shape, the others' in
// the 1.00 one.
QString Cancelamento(int sistema)
{
    return sistema == 25 ? CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNsCurto), 502)
                         : CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kNsCurto), 502);
}

// "Consultar Lote de RPS" typed in its window at 1024x768 (kept as a picture under KALVO_FOTOS when set, named
// `foto`); answers the result and the window's message lines joined by "|".
std::pair<TnResultadoExecucao, QString> ConsultarNaJanela(const QString &pasta, const QString &lote,
                                                          const QString &cert, const QString &foto)
{
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    TnFrmPowerParam frm(*c);
    frm.resize(1024, 768);
    frm.show();
    for (const auto &[alias, texto] :
         {std::pair{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", lote}, {"pPastaDestino", pasta}}) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        if (!ed) {
            ADD_FAILURE() << alias;
            return {};
        }
        ed->setText(texto);
        emit ed->editingFinished();
    }
    nCertificados::DefinirCertificadoEscritorio(1, cert);
    const TnResultadoExecucao r = frm.Executar();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + u'/' + foto);
    return {r, frm.LinhasMensagens().join(S("|"))};
}

// The answer of operation `operacao` in the service's namespace `ns`, `doc` as the text of outputXML.
QByteArray EmOutputXML(const char *operacao, const QString &doc, const QString &ns)
{
    return RespostaSoap(S(operacao), S("outputXML"), doc, true, ns);
}

QString TextoDe(const QByteArray &corpo, const char *elemento)
{
    const auto doc = TnXMLDocument::Carregar(corpo);
    return nXml::PegarNodePorNome(doc->Raiz(), S(elemento)).Texto();
}

// What differs from system to system.
struct TnSistemaTeste {
    int Sistema = 0;
    // The city's answers around an answer document, for the send, the consultation and the cancellation (the
    // consultation's and the cancellation's in outputXML unless set).
    std::function<QByteArray(const QString &doc)> Envio;
    std::function<QByteArray(const QString &doc)> Consulta;
    std::function<QByteArray(const QString &doc)> Cancelamento;
    QString NsServico; // the namespace the city's operations are called and answered in
    // The lot as the city received it, from the body of the send (the text of nfseDadosMsg unless set).
    std::function<QString(const QByteArray &corpo)> LoteEnviado = [](const QByteArray &corpo) {
        return TextoDe(corpo, "nfseDadosMsg");
    };
    std::function<QString(const QByteArray &xml)> Esquema; // "validates" when the lot is accepted
    // The acceptance of lot 7 with the protocol %1, and a refusal with two messages (ABRASF's unless set).
    QString Aceite = KalvoAbrasf2Teste::Aceite(7, S("%1"));
    QString Recusa = KalvoAbrasf2Teste::Recusa(S("EnviarLoteRpsResposta"));
    QStringList Mensagens; // of that refusal
    const char *ElementoRps = "InfRps";
    QString Ns = S(kNsCurto); // of the signed elements
    bool NfseAninhada = false;
    // The city's answer to the consultation of a lot it has not processed yet: the message list of the lot answer
    // (the port's own message list for FISS-LEX).
    std::function<QByteArray()> EmProcessamento;
    // The consultation's answer around a ListaNfse
    QString RespostaConsulta = S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                 "</ConsultarLoteRpsResposta>");
    QString ArquivoConsulta = S("Consulta_Lote_7_response.xml");
    bool CertificadoCliente = true; // the city's services take the client certificate on the connection
    bool Blocos = true;             // a block whose answer was read uses up its lot number, refused or not
};

TnSistemaTeste Cidade(int sistema)
{
    TnSistemaTeste c;
    c.Sistema = sistema;
    switch (sistema) {
    case 62:
    case 66:
        c.NsServico = S("urn:nfse:belo-horizonte-mg");
        c.Envio = [ns = c.NsServico](const QString &doc) { return EmOutputXML("GerarNfse", doc, ns); };
        c.Esquema = ValidarComoAbrasf1;
        c.Aceite = S("<GerarNfseResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
                     "</DataRecebimento><Protocolo>%2</Protocolo></GerarNfseResposta>")
                       .arg(S(kNsCurto), S("%1"));
        c.Recusa = S("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                     "<Mensagem>RPS já informado</Mensagem></MensagemRetorno><MensagemRetorno><Numero>2</Numero>"
                     "<Serie>A</Serie><Codigo>E160</Codigo><Mensagem>CNPJ do prestador inválido</Mensagem>"
                     "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
                       .arg(S(kNsCurto));
        c.Mensagens = {S("erro E10: RPS já informado"), S("Nota A2 erro E160: CNPJ do prestador inválido")};
        break;
    case 25:
        c.NsServico = S("http://nfse.abrasf.org.br");
        c.Envio = [ns = c.NsServico](const QString &doc) { return EmOutputXML("RecepcionarLoteRps", doc, ns); };
        c.Esquema = ValidarAbrasf201;
        c.Mensagens = {S("E10 - RPS já informado - Verifique"), S("E160 - CNPJ do prestador inválido")};
        c.ElementoRps = "InfDeclaracaoPrestacaoServico";
        c.NfseAninhada = true;
        c.CertificadoCliente = false;
        c.ArquivoConsulta = S("Consulta_Situacao_Lote_7_response.xml");
        break;
    case 67: // each message the text member of a port's Execute
        c.Envio = [](const QString &doc) {
            return RespostaSoap(S("WS_RecepcionarLoteRps.Execute"), S("Enviarloterpsresposta"), doc, true,
                                S(kNsFissLex));
        };
        c.Consulta = [](const QString &doc) {
            return RespostaSoap(S("WS_ConsultaLoteRps.Execute"), S("Consultarloterpsresposta"), doc, true,
                                S(kNsFissLex));
        };
        c.Cancelamento = [](const QString &doc) {
            return RespostaSoap(S("WS_CancelarNfse.Execute"), S("Cancelarnfseresposta"), doc, true, S(kNsFissLex));
        };
        c.LoteEnviado = [](const QByteArray &corpo) { return TextoDe(corpo, "Enviarloterpsenvio"); };
        c.Esquema = ValidarComoAbrasf1;
        c.Mensagens = {S("E10 - RPS já informado"), S("E160 - CNPJ do prestador inválido")};
        c.EmProcessamento = [] {
            return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<WS_ConsultaLoteRps.ExecuteResponse xmlns=\"%1\"><Consultarloterpsresposta/>"
                     "<Listamensagemretorno><tcMensagemRetorno><Codigo>%2</Codigo><Mensagem>%3</Mensagem>"
                     "<Correcao>Consulte o lote mais tarde</Correcao></tcMensagemRetorno></Listamensagemretorno>"
                     "</WS_ConsultaLoteRps.ExecuteResponse></soap:Body></soap:Envelope>")
                .arg(S(kNsFissLex), S(ConsultaLoteNfseTeste::kCodigoEmProcessamento),
                     S(ConsultaLoteNfseTeste::kMensagemEmProcessamento))
                .toUtf8();
        };
        c.CertificadoCliente = false;
        c.Blocos = false;
        break;
    default:
        ADD_FAILURE() << "no system " << sistema;
    }
    // The consultation's and the cancellation's answers in outputXML unless the city has its own.
    if (!c.Consulta)
        c.Consulta = [ns = c.NsServico](const QString &doc) { return EmOutputXML("ConsultarLoteRps", doc, ns); };
    if (!c.Cancelamento)
        c.Cancelamento = [ns = c.NsServico](const QString &doc) { return EmOutputXML("CancelarNfse", doc, ns); };
    return c;
}

class DbKalvoNfseCidadesBlocosTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<int>
{
  protected:
    DbKalvoNfseCidadesBlocosTest()
        : DbNfseAbrasf2Base(GetParam(), Cidade(GetParam()).CertificadoCliente), FCidade(Cidade(GetParam()))
    {
    }
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        DbNfseAbrasf2Base::Sistema(FSistema, S("URLCancelamento=") + FServidor->Url(S("/cancelamento")));
        Responder(S("/cancelamento"), FCidade.Cancelamento(Cancelamento(FSistema)));
    }
    QString Aceite(const char *protocolo) const { return FCidade.Aceite.arg(S(protocolo)); }
    void ResponderConsulta(const QString &nfse)
    {
        Responder(S("/consulta"), FCidade.Consulta(FCidade.RespostaConsulta.arg(S(kNsCurto), nfse)));
    }
    // The lot received and not processed yet: the city's message list says so.
    void ResponderEmProcessamento()
    {
        Responder(S("/consulta"), FCidade.EmProcessamento
                                      ? FCidade.EmProcessamento()
                                      : FCidade.Consulta(ConsultaLoteNfseTeste::EmProcessamento(S(kNsCurto)).Lote));
    }
    QString Nfses(int primeira) const
    {
        return Nfse(primeira, 1, FCidade.NfseAninhada) + Nfse(primeira + 1, 2, FCidade.NfseAninhada);
    }
    QList<TnRequisicaoTeste> Requisicoes(const char *caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : FServidor->Requisicoes())
            if (q.Caminho == S(caminho))
                r << q;
        return r;
    }
    // "Cancelar NFSe/RPS" of invoice `numero`, as the program runs it; answers its messages.
    QString Cancelar(int numero)
    {
        Dialogos().ResponderLista(0); // the certificate of the request
        QString texto;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPCancelarExcluirNotaFiscal"),
            {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
             S("pOperacao=3"), S("pNumeroNS=%1").arg(numero), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
            &texto);
        return texto + r.Mensagem;
    }

    TnSistemaTeste FCidade;
};
} // namespace

TEST_P(DbKalvoNfseCidadesBlocosTest, ALotIsSignedSentConsultedStoredAndItsInvoiceCancelledWithTheCity)
{
    Responder(S("/envio"), FCidade.Envio(Aceite("PROT-7")));
    ResponderConsulta(Nfses(501));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é PROT-7.")))
        << msgs.toStdString();

    // The lot file: UTF-8 and the official schema.
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << arquivo.left(80).toStdString();
    const QString esquema = FCidade.Esquema(arquivo);
    EXPECT_EQ(esquema, S("validates")) << esquema.toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    ASSERT_EQ(nXml::PegarNodesPorNome(lote->Raiz(), S(FCidade.ElementoRps)).size(), 2);
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("2"));

    // What the city received: the lot, still valid, each declaration and the lot signed and verified on its own.
    const auto envios = Requisicoes("/envio");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].TitularCertificadoCliente, FCidade.CertificadoCliente ? FCerts.TitularCliente : QString());
    const QString enviado = FCidade.LoteEnviado(envios[0].Corpo);
    EXPECT_FALSE(enviado.startsWith(S("<?xml"))) << enviado.left(80).toStdString();
    const QString v = FCidade.Esquema(enviado.toUtf8());
    EXPECT_EQ(v, S("validates")) << v.toStdString();
    EXPECT_EQ(enviado.count(S("SignatureValue>")) / 2, 3) << enviado.toStdString();
    Assinada(enviado, FCidade.ElementoRps, 1, FCidade.Ns);
    Assinada(enviado, FCidade.ElementoRps, 2, FCidade.Ns);
    Assinada(enviado, "LoteRps", 3, FCidade.Ns);
    for (const char *log : {"/Envio_Lote_7_request.xml", "/Envio_Lote_7_response.xml"})
        EXPECT_TRUE(QFile::exists(FPasta.path() + S(log))) << log;

    // The accepted lot, its consultation at once, its NFS-e.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("PROT-7"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    const auto consultas = Requisicoes("/consulta");
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_TRUE(consultas[0].Corpo.contains("PROT-7")) << consultas[0].Corpo.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Para mais informações, consulte o arquivo: ") + FPasta.path() + S("/") +
                              FCidade.ArquivoConsulta))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V502X"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 5, 2)));

    // And back: the second invoice's NFS-e cancelled with the same city.
    const QString texto = Cancelar(2);
    EXPECT_TRUE(texto.contains(S("1 NFSe cancelada(s) com sucesso."))) << texto.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2")) << texto.toStdString();
    const auto cancelamentos = Requisicoes("/cancelamento");
    ASSERT_EQ(cancelamentos.size(), 1);
    EXPECT_TRUE(cancelamentos[0].Corpo.contains("CancelarNfse")) << cancelamentos[0].Corpo.toStdString();
    EXPECT_TRUE(cancelamentos[0].Corpo.contains("502")) << cancelamentos[0].Corpo.toStdString();
}

TEST_P(DbKalvoNfseCidadesBlocosTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QByteArray fault = FalhaServico();
    // A refusal the city answered uses up the block's lot number in the block layouts; an exchange that failed
    // uses none.
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
        bool respondida = false;
    } casos[] = {
        {FCidade.Envio(FCidade.Recusa), 200, 0,
         QStringList{S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).")} + FCidade.Mensagens,
         true},
        {FCidade.Envio(S("<Resposta xmlns=\"urn:cidade\"/>")), 200, 0, {S("A resposta da prefeitura não traz")}, true},
        {fault, 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {"servico em manutencao", 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {FCidade.Envio(Aceite("P")), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    int lote = 6;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        FServidor->Responder(S("/envio"), {c.status, S("text/xml"), c.resposta, c.atrasoMs});
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        if (c.respondida && FCidade.Blocos)
            ++lote;
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
    EXPECT_EQ(Requisicoes("/consulta").size(), 0);
}

// In the municipality 4314902 the range goes in blocks of three invoice numbers, each a lot of its own, signed and
// sent with the one certificate chosen for the run and consecutive lot numbers.
TEST_P(DbKalvoNfseCidadesBlocosTest, EachBlockOfTheRangeIsALotOfItsOwnSignedAndSent)
{
    if (!FCidade.Blocos)
        GTEST_SKIP() << "the range is one lot";
    Exec("update MUNICIPIO set CODIGORAIS = 4314902 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    for (const char *t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTAIMPOSTO", "SERVICONOTA"})
        Nutildb::ExecutarSQLDireto(S("update %1 set NUMERONS = 5 where NUMERONS = 2").arg(S(t)));
    Responder(S("/envio"), FCidade.Envio(Aceite("BLOCO")));
    ResponderEmProcessamento();
    const QString msgs = Gerar(1, 6);
    EXPECT_NO_THROW(Dialogos().VerificarTudoRespondido()) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'BLOCO'"), 2) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 8").toInt(), 4);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
    QStringList lotes;
    for (const TnRequisicaoTeste &r : Requisicoes("/envio")) {
        const QString lote = FCidade.LoteEnviado(r.Corpo);
        Assinada(lote, FCidade.ElementoRps, 1, FCidade.Ns);
        Assinada(lote, "LoteRps", 2, FCidade.Ns);
        lotes << nXml::ValueTagOrEmpty(TnXMLDocument::CarregarTexto(lote)->Raiz(), S("NumeroLote"));
    }
    EXPECT_EQ(lotes, QStringList({S("7"), S("8")}));
}

// A lot the city has not answered for yet stays without NFS-e; "Consultar Lote de RPS" typed in its window at
// 1024x768 stores them later.
TEST_P(DbKalvoNfseCidadesBlocosTest, ALotNotAnsweredYetIsConsultedAgainFromTheWindow)
{
    Responder(S("/envio"), FCidade.Envio(Aceite("W-7")));
    ResponderEmProcessamento();
    const QString msgs = Gerar();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S(ConsultaLoteNfseTeste::kMensagemEmProcessamento))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("confirmou a geração"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);

    ResponderConsulta(Nfses(901));
    const auto [r, linhas] =
        ConsultarNaJanela(FPasta.path(), S("7"), FCert, S("consultar-lote-sistema-%1.png").arg(FSistema));
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"));
}

// The problems a consultation answer reports, as each city writes them: shown under the problem title, nothing
// stored.
TEST_P(DbKalvoNfseCidadesBlocosTest, TheConsultationShowsTheCitysProblemsAndStoresNothing)
{
    struct Caso {
        QByteArray resposta;
        QStringList mensagens;
    };
    QList<Caso> casos;
    const QString ns = S(kNsCurto);
    switch (FSistema) {
    case 62:
    case 66:
        casos = {
            {FCidade.Consulta(S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetornoLote><MensagemRetorno>"
                                "<IdentificacaoRps><Numero>1</Numero></IdentificacaoRps><Codigo>E4</Codigo>"
                                "<Mensagem>RPS não encontrado</Mensagem></MensagemRetorno>"
                                "</ListaMensagemRetornoLote></ConsultarLoteRpsResposta>")
                                  .arg(ns)),
             {S("E4 - RPS não encontrado")}},
            {FCidade.Consulta(S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno>"
                                "<Codigo>E5</Codigo><Mensagem>Lote vazio</Mensagem></MensagemRetorno>"
                                "</ListaMensagemRetorno></ConsultarLoteRpsResposta>")
                                  .arg(ns)),
             {S("E5 - Lote vazio")}}};
        break;
    case 25: // an RPS identification starts a message, what follows adds to it
        casos = {{FCidade.Consulta(S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetornoLote>"
                                     "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie></IdentificacaoRps>"
                                     "<Codigo>E4</Codigo><Mensagem>RPS não encontrado</Mensagem>"
                                     "</ListaMensagemRetornoLote></ConsultarLoteRpsResposta>")
                                       .arg(ns)),
                  {S("A 1 - E4 - RPS não encontrado")}},
                 {FCidade.Consulta(KalvoAbrasf2Teste::Recusa(S("ConsultarLoteRpsResposta"))),
                  {S("E10 - RPS já informado - Verifique")}}};
        break;
    case 67: // the port's own message list, even beside NFS-e
        casos = {{S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                    "<WS_ConsultaLoteRps.ExecuteResponse xmlns=\"FISS-LEX\"><Consultarloterpsresposta>%1"
                    "</Consultarloterpsresposta><Listamensagemretorno><tcMensagemRetorno><Codigo>E7</Codigo>"
                    "<Mensagem>Protocolo inválido</Mensagem><Correcao>Confira</Correcao></tcMensagemRetorno>"
                    "</Listamensagemretorno></WS_ConsultaLoteRps.ExecuteResponse></soap:Body></soap:Envelope>")
                      .arg(FCidade.RespostaConsulta.arg(ns, Nfses(501)).toHtmlEscaped())
                      .toUtf8(),
                  {S("E7 - Protocolo inválido - Confira")}}};
        break;
    }
    LoteAceito(7, "P-7");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        Responder(S("/consulta"), c.resposta);
        const QString msgs = Consultar(S("7"));
        EXPECT_TRUE(msgs.contains(S("A consulta do lote detectou problemas durante o processamento do lote RPS.")))
            << msgs.toStdString();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
}

// The program itself, as a script runs it: the lot sent and its NFS-e stored, then the invoice cancelled with the
// city, each a run of its own.
TEST_P(DbKalvoNfseCidadesBlocosTest, TheCommandLineSendsTheLotAndCancelsTheInvoiceWithTheCity)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    Responder(S("/envio"), FCidade.Envio(Aceite("CLI-7")));
    ResponderConsulta(Nfses(801));
    const TnSaidaLinhaComando g = GerarPelaLinhaComando();
    EXPECT_EQ(g.rc, 0) << g.out.toStdString() << g.err.toStdString();
    EXPECT_TRUE(g.out.contains(S("O protocolo de recebimento é CLI-7."))) << g.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));

    const TnSaidaLinhaComando cancelamento = CancelarPelaLinhaComando();
    const QString saida = cancelamento.out + cancelamento.err;
    EXPECT_EQ(cancelamento.rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("1 NFSe cancelada(s) com sucesso."))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    EXPECT_EQ(Requisicoes("/cancelamento").size(), 1);
}

// The invoice is cancelled here but the city refuses to cancel its NFS-e: the run kept the cancellation and lists
// the refusal, so it ends with 3 (not 1, which would say nothing was done).
TEST_P(DbKalvoNfseCidadesBlocosTest, ACancellationTheCityRefusesEndsWithThree)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    Responder(S("/envio"), FCidade.Envio(Aceite("CLI-8")));
    ResponderConsulta(Nfses(802));
    ASSERT_EQ(GerarPelaLinhaComando().rc, 0);
    Responder(S("/cancelamento"),
              FCidade.Cancelamento(S("<CancelarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno>"
                                     "<Codigo>E79</Codigo><Mensagem>Esta NFS-e já está cancelada</Mensagem>"
                                     "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>")
                                       .arg(S(kNsCurto))));
    const TnSaidaLinhaComando cancelamento = CancelarPelaLinhaComando();
    const QString saida = cancelamento.out + cancelamento.err;
    EXPECT_EQ(cancelamento.rc, 3) << saida.toStdString();
    EXPECT_TRUE(cancelamento.out.endsWith(S("1\t0\tConcluído: 1 gravado, com erros.\n"))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTA", "CANCELADANS", "NUMERONS = 1").toString(), S("1"));
}

// What each layout writes of its own: values of the first RPS of the lot file ("A/B/C" below the first element A,
// "A@attribute"; "<ausente>" when left out) after the SQL of the case.
namespace
{
struct TnRegraLote {
    QString Sql;
    QList<std::pair<QString, QString>> Valores;
};

QList<TnRegraLote> Regras(int sistema)
{
    // Client 100 with the registration of an establishment ("123456" once reduced to letters and digits).
    const QString registro = S("update PESSOAFINANCEIRO set CODIGOEMPRESA = 1, CODIGOESTAB = (select CODIGOESTAB from "
                               "ESCRITORIO where CODIGOESCRIT = 1) where CODIGOPESSOAFIN = 100");
    // The clients moved to another municipality of the state.
    const QString outraCidade = S(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGORAIS) values ('SP', 9901, "
        "9999901, 'Outra', 9999901); update ENDERECO set CODIGOMUNICIPIO = 9999901");
    switch (sistema) {
    case 62:
        return {{QString(),
                 {{S("LoteRps@Id"), S("lote1")},
                  {S("LoteRps@versao"), S("1.00")},
                  {S("InfRps@Id"), S("InfRps1")},
                  {S("Aliquota"), S("0.0250")},
                  {S("Contato/Email"), S("fiscal@padaria.com.br")},
                  {S("Contato/Telefone"), S("<ausente>")},
                  {S("IdentificacaoTomador/InscricaoMunicipal"), S("<ausente>")}}},
                // A taker of the office's city carries its registration after its document ...
                {registro, {{S("IdentificacaoTomador/InscricaoMunicipal"), S("123456")}}},
                // ... one of another city does not.
                {outraCidade, {{S("IdentificacaoTomador/InscricaoMunicipal"), S("<ausente>")}}}};
    case 66: {
        // A substituting RPS keeps its own number and names the stored one it replaces.
        const QString substituta = S("update SERVICONOTACOMPLEM set RPSSUBSTITUIDO = '%1', NUMERORPSSUBSTITUIDO = 120, "
                                     "SERIERPSSUBSTITUIDO = 'A', TIPORPSSUBSTITUIDO = 23 where NUMERONS = 1");
        const QList<std::pair<QString, QString>> propria = {{S("InfRps/IdentificacaoRps/Numero"), S("1")},
                                                            {S("InfRps/IdentificacaoRps/Serie"), S("A")},
                                                            {S("InfRps/IdentificacaoRps/Tipo"), S("1")}};
        TnRegraLote sem{QString(),
                        {{S("LoteRps@Id"), S("lote1")},
                         {S("InfRps@Id"), S("InfRps1")},
                         {S("Aliquota"), S("0.0250")},
                         {S("Contato/Telefone"), S("<ausente>")},
                         {S("RpsSubstituido"), S("<ausente>")}}};
        TnRegraLote com{substituta.arg(1),
                        {{S("RpsSubstituido/Numero"), S("120")},
                         {S("RpsSubstituido/Serie"), S("A")},
                         {S("RpsSubstituido/Tipo"), S("2")},
                         {S("<esquema>"), S("validates")}}};
        TnRegraLote outra{substituta.arg(2), {{S("RpsSubstituido"), S("<ausente>")}}};
        for (TnRegraLote *r : {&sem, &com, &outra})
            r->Valores += propria;
        return {sem,
                com,
                outra,
                // Every taker carries its registration, of the office's city or not.
                {registro, {{S("IdentificacaoTomador/InscricaoMunicipal"), S("123456")}}},
                {outraCidade, {{S("IdentificacaoTomador/InscricaoMunicipal"), S("123456")}}}};
    }
    case 25:
        return {{QString(),
                 {{S("LoteRps@Id"), S("lote1")},
                  {S("LoteRps@versao"), S("2.00")},
                  {S("InfDeclaracaoPrestacaoServico@Id"), S("rps1")},
                  {S("InfDeclaracaoPrestacaoServico/Rps/DataEmissao"), S("~\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")},
                  {S("Competencia"), S("~\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")},
                  {S("Aliquota"), S("00002.50")},
                  {S("IssRetido"), S("1")},
                  {S("ExigibilidadeISS"), S("1")},
                  {S("IdentificacaoTomador/CpfCnpj/Cnpj"), S("12345678000195")},
                  {S("IdentificacaoTomador/InscricaoMunicipal"), S("000000")},
                  {S("Contato/Telefone"), S("<ausente>")},
                  {S("ConstrucaoCivil"), S("<ausente>")},
                  {S("OptanteSimplesNacional"), S("2")},
                  {S("IncentivoFiscal"), S("2")}}},
                {S("update SERVICONOTACOMPLEM set ARTCONTRUCAOCIVIL = 'ART-9', OPTANTESIMPLESNACIONAL = '1'"),
                 {{S("ConstrucaoCivil/Art"), S("ART-9")}, {S("OptanteSimplesNacional"), S("1")}}}};
    case 67:
        return {
            {QString(),
             {{S("LoteRps@Id"), S("~lote7\\d{14}")},
              {S("LoteRps@versao"), S("1.00")},
              {S("InfRps@Id"), S("rps0000000000000001")},
              {S("IdentificacaoRps/Serie"), S("A")},
              {S("Aliquota"), S("0.0250")},
              {S("ItemListaServico"), S("105")},
              {S("Contato/Email"), S("fiscal@padaria.com.br")},
              {S("IdentificacaoTomador/InscricaoMunicipal"), S("<ausente>")}}},
            // The office's RPS series and the taker establishment's registration as it stands.
            {S("update CFGESCRITORIO set SERIERPS = 'S1'; ") + registro,
             {{S("IdentificacaoRps/Serie"), S("S1")}, {S("IdentificacaoTomador/InscricaoMunicipal"), S("12.345-6")}}}};
    default:
        return {};
    }
}

} // namespace

TEST_P(DbKalvoNfseCidadesBlocosTest, TheLayoutsOwnValues)
{
    for (const TnRegraLote &regra : Regras(FSistema)) {
        SCOPED_TRACE(regra.Sql.toStdString());
        for (const QString &sql : regra.Sql.split(S("; "), Qt::SkipEmptyParts))
            Nutildb::ExecutarSQLDireto(sql);
        Responder(S("/envio"), FCidade.Envio(Aceite("R-7")));
        ResponderEmProcessamento();
        QFile::remove(FPasta.path() + S("/Lote_RPS_7.xml"));
        const QString msgs = Gerar();
        const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
        ASSERT_TRUE(lote) << msgs.toStdString();
        for (const auto &[onde, esperado] : regra.Valores) {
            if (onde == S("<esquema>")) {
                EXPECT_EQ(FCidade.Esquema(Ler(FPasta.path() + S("/Lote_RPS_7.xml"))), esperado);
                continue;
            }
            const QString caminho = onde.section(u'@', 0, 0);
            TnXmlNode n = nXml::PegarNodePorNome(lote->Raiz(), caminho.section(u'/', 0, 0));
            for (const QString &parte : caminho.split(u'/').mid(1))
                n = n.IsNull() ? n : n.PrimeiroFilho(parte);
            const QString valor = n.IsNull()            ? S("<ausente>")
                                  : onde.contains(u'@') ? n.Atributo(onde.section(u'@', 1))
                                                        : n.Texto();
            if (esperado.startsWith(u'~'))
                EXPECT_TRUE(QRegularExpression(S("^") + esperado.mid(1) + S("$")).match(valor).hasMatch())
                    << onde.toStdString() << ": " << valor.toStdString();
            else
                EXPECT_EQ(valor, esperado) << onde.toStdString();
        }
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
    }
}

INSTANTIATE_TEST_SUITE_P(DbCidadesBlocos, DbKalvoNfseCidadesBlocosTest, ::testing::Values(62, 66, 25, 67),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });

// ---- Goiânia GO (system 56): one RPS per call, answered with its NFS-e ------------------------------------------

namespace
{
const char *kNsGoiania = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd";
const char *kAcaoGoiania = "http://nfse.goiania.go.gov.br/ws/GerarNfse";

QString NfseGoiania(int numero)
{
    return S("<GerarNfseResposta xmlns=\"%1\"><ListaNfse><CompNfse><Nfse><InfNfse><Numero>%2</Numero>"
             "<CodigoVerificacao>G%2</CodigoVerificacao><DataEmissao>2024-03-15T11:00:00</DataEmissao></InfNfse></Nfse>"
             "</CompNfse></ListaNfse><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>NORMAL"
             "</Mensagem></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
        .arg(S(kNsGoiania))
        .arg(numero);
}

QStringList Nomes(const QList<TnXmlNode> &nos)
{
    QStringList r;
    for (const TnXmlNode &n : nos)
        r << n.LocalName();
    return r;
}

class DbKalvoNfseGoianiaTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseGoianiaTest() : DbNfseAbrasf2Base(56) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The city's own code of the municipality of the office and its clients.
        Exec("update MUNICIPIO set CODIGOSECUND = '25300' where CODIGORAIS = 3550308");
    }
    // The answer to the RPS `rps`.
    void ResponderRps(int rps, const QString &doc, int status = 200, int atrasoMs = 0)
    {
        FServidor->ResponderAcao(
            S(kAcaoGoiania), {status, S("text/xml"), RespostaSoap(S("GerarNfse"), S("GerarNfseResult"), doc), atrasoMs},
            S("<Numero>%1</Numero>").arg(rps).toUtf8());
    }
    // The document the city received in the send `i`.
    QString Enviado(int i) const { return Parametro(i, "ArquivoXML"); }
};
} // namespace

TEST_F(DbKalvoNfseGoianiaTest, EachRpsIsSignedSentAndItsNfseStoredFromTheAnswer)
{
    ResponderRps(1, NfseGoiania(701));
    ResponderRps(2, NfseGoiania(702));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 (")) && msgs.contains(S("O lote RPS nº 8 (")) &&
                msgs.contains(S(") foi recebido e processado com sucesso pelo site da prefeitura.")))
        << msgs.toStdString();

    // Two sends, one RPS each: the declaration's inner Rps signed, the signature beside the declaration.
    ASSERT_EQ(Requisicoes().size(), 2) << msgs.toStdString();
    EXPECT_TRUE(Requisicoes()[0].Cabecalhos.value(S("soapaction")).contains(S(kAcaoGoiania)));
    EXPECT_EQ(Requisicoes()[0].TitularCertificadoCliente, FCerts.TitularCliente);
    const QString enviado = Enviado(0);
    Assinada(enviado, "Rps", 1, S(kNsGoiania));
    const auto doc = TnXMLDocument::CarregarTexto(enviado);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Raiz().LocalName(), S("GerarNfseEnvio"));
    EXPECT_EQ(doc->Raiz().NamespaceURI(), S(kNsGoiania));
    const TnXmlNode externo = doc->Raiz().PrimeiroFilho(S("Rps"));
    EXPECT_EQ(Nomes(externo.Filhos()), QStringList({S("InfDeclaracaoPrestacaoServico"), S("Signature")}));
    const TnXmlNode decl = externo.PrimeiroFilho(S("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(Nomes(decl.Filhos()), QStringList({S("Rps"), S("Servico"), S("Prestador"), S("Tomador")}));
    EXPECT_EQ(decl.PrimeiroFilho(S("Rps")).Atributo(S("Id")), S("rps1"));
    struct Caso {
        const char *caminho, *valor;
    } casos[] = {
        {"Rps/IdentificacaoRps/Numero", "1"},
        {"Rps/IdentificacaoRps/Serie", "A"},
        {"Rps/Status", "1"},
        {"Servico/Valores/ValorServicos", "1500.00"},
        {"Servico/Valores/Aliquota", "00002.50"},
        {"Servico/Valores/ValorIss", "<ausente>"},
        {"Servico/IssRetido", "<ausente>"},
        {"Servico/ItemListaServico", "<ausente>"},
        {"Servico/CodigoMunicipio", "25300"},
        {"Prestador/CpfCnpj/Cnpj", "11222333000181"},
        {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "12345678000195"},
        {"Tomador/IdentificacaoTomador/InscricaoMunicipal", "000000"},
        {"Tomador/Endereco/Numero", "1000"},
        {"Tomador/Endereco/CodigoMunicipio", "25300"},
        {"RegimeEspecialTributacao", "<ausente>"},
    };
    for (const Caso &c : casos) {
        TnXmlNode n = decl;
        for (const QString &parte : S(c.caminho).split(u'/'))
            n = n.IsNull() ? n : n.PrimeiroFilho(parte);
        EXPECT_EQ(n.IsNull() ? S("<ausente>") : n.Texto(), S(c.valor)) << c.caminho;
    }
    const QString data = nXml::ValueTagOrEmpty(decl, S("DataEmissao"));
    EXPECT_TRUE(QRegularExpression(S("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(data).hasMatch())
        << data.toStdString();

    // Each NFS-e stored at once, each RPS its own lot; nothing consulted.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("701"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("G702"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 2);
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S(" ")); // none given
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 8").toInt(), 2);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
}

TEST_F(DbKalvoNfseGoianiaTest, RefusalsAndFailedExchangesStoreNothingAndKeepTheLotNumber)
{
    const QString recusa = S("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>L000"
                             "</Codigo><Mensagem>NORMAL</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E45"
                             "</Codigo><Mensagem>Tomador inválido</Mensagem><Correcao>Corrija</Correcao>"
                             "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
                               .arg(S(kNsGoiania));
    const QByteArray fault = FalhaServico();
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {RespostaSoap(S("GerarNfse"), S("GerarNfseResult"), recusa),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s)."),
          S("E45 - Tomador inválido - Corrija")}},
        // Only the city's notice and no NFS-e: no success.
        {RespostaSoap(S("GerarNfse"), S("GerarNfseResult"),
                      S("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
                        "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
                          .arg(S(kNsGoiania))),
         200,
         0,
         {S("A resposta da prefeitura não traz a NFS-e gerada.")}},
        {fault, 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {"servico em manutencao", 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {RespostaSoap(S("GerarNfse"), S("GerarNfseResult"), NfseGoiania(1)), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        FServidor->ResponderAcao(S(kAcaoGoiania), {c.status, S("text/xml"), c.resposta, c.atrasoMs});
        const QString msgs = Gerar(1, 1);
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
    }
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());

    // The first RPS refused, the second accepted: the second gets the lot the first could not use.
    ResponderRps(1, recusa);
    ResponderRps(2, NfseGoiania(802));
    const QString msgs = Gerar();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSINICIO", "NUMEROLOTERPS = 7").toInt(), 2) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    // A municipality without the city's code: reported, nothing sent.
    Exec("update MUNICIPIO set CODIGOSECUND = null where CODIGORAIS = 3550308");
    const int antes = Requisicoes().size();
    const QString semCodigo = Gerar(1, 1);
    EXPECT_TRUE(semCodigo.contains(S("(Município do tomador) deve possuir o código específico da tabela da prefeitura "
                                     "de Goiânia-GO.")))
        << semCodigo.toStdString();
    EXPECT_EQ(Requisicoes().size(), antes);
}

// In homologation the city gets the series "TESTE", the office keeps its own; a recorded lot is asked for again
// RPS by RPS from the consultation's window at 1024x768.
TEST_F(DbKalvoNfseGoianiaTest, HomologationSeriesAndTheConsultationOfARecordedLotFromTheWindow)
{
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    ResponderRps(1, NfseGoiania(901));
    const QString msgs = Gerar(1, 1);
    ASSERT_EQ(Requisicoes().size(), 1) << msgs.toStdString();
    EXPECT_EQ(nXml::ValueTagOrEmpty(TnXMLDocument::CarregarTexto(Enviado(0))->Raiz(), S("Serie")), S("TESTE"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1 and SERIENS = 'A'").toString(), S("901"))
        << msgs.toStdString();

    Exec("update CFGNFSE set TIPOAMBIENTE = '1'");
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null");
    LoteAceito(9, " ", 1, 2);
    FServidor->ResponderAcao(
        S("http://nfse.goiania.go.gov.br/ws/ConsultarNfseRps"),
        {200, S("text/xml"),
         RespostaSoap(S("ConsultarNfseRps"), S("ConsultarNfseRpsResult"),
                      S("<ConsultarNfseRpsResposta xmlns=\"%1\"><CompNfse><Nfse><InfNfse><Numero>951</Numero>"
                        "<CodigoVerificacao>C951</CodigoVerificacao><DataEmissao>2024-03-16T08:00:00</DataEmissao>"
                        "</InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>")
                          .arg(S(kNsGoiania)))});
    const auto [r, linhas] = ConsultarNaJanela(FPasta.path(), S("9"), FCert, S("consultar-lote-sistema-56.png"));
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << linhas.toStdString();
    const auto consultas = Requisicoes().mid(1);
    ASSERT_EQ(consultas.size(), 2) << linhas.toStdString();
    EXPECT_TRUE(consultas[1].Corpo.contains("&lt;Numero&gt;2&lt;/Numero&gt;") ||
                consultas[1].Corpo.contains("<Numero>2</Numero>"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("951")) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("C951"));
}

TEST_F(DbKalvoNfseGoianiaTest, TheCommandLineSendsTheRpsAndStoresTheirNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    ResponderRps(1, NfseGoiania(601));
    ResponderRps(2, NfseGoiania(602));
    const TnSaidaLinhaComando g = GerarPelaLinhaComando();
    EXPECT_EQ(g.rc, 0) << g.out.toStdString() << g.err.toStdString();
    EXPECT_TRUE(g.out.contains(S("foi recebido e processado com sucesso pelo site da prefeitura.")))
        << g.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("602"));
}
