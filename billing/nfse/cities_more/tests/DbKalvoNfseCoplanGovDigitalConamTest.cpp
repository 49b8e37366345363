// Systems 126 (Coplan), 17 (GovDigital web service) and 47 (Conam) end to end against a loopback HTTPS server: the
// invoices of "Gerar Nota Fiscal" become the provider's lot (the ABRASF 2.01 schema for the two synchronous lots,
// the batch's elements for Conam), every signature verified with xmlsec1, the NFS-e stored (from the send answer,
// or from the consultation of an accepted batch), and the invoice cancelled with the same provider; refusals and
// failed exchanges leave no protocol and the lot number as it was. One instance of each test per system.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseConamApoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/data/Fields.h"
#include "framework/modules/LinhaComando.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QDir>
#include <QTest>

using namespace KalvoAbrasf2Teste;

namespace
{
// Used both to build the simulated answers and to check the signatures of the lots sent, so the
// two sides speak of one namespace.
const char *kNs = "http://www.abrasf.org.br/nfse.xsd";

// Names come out in the order of the nodes, so comparing the result with a list checks presence,
// order and the absence of extra elements in one step.
QStringList Nomes(const QList<TnXmlNode> &nos)
{
    QStringList r;
    for (const TnXmlNode &n : nos)
        r << n.LocalName();
    return r;
}

// Synchronous means that the answer to the send already carries the NFS-e. A number other than 47
// counts as synchronous, which matters when a system is added to the suite.
bool Sincrono(int sistema)
{
    return sistema != 47;
}

// The first message has a Correcao and the second has none, so a refusal shows both forms of the
// line: "E10 - RPS já informado - Verifique" and "E160 - CNPJ do prestador inválido". The
// consultation test reuses it as the answer for an RPS without an NFS-e.
QString MensagensRetorno()
{
    return S("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado</Mensagem>"
             "<Correcao>Verifique</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ do "
             "prestador inválido</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
}

// With empty content this is still a well-formed answer, but one with neither NFS-e nor messages;
// the refusal test uses it in that form.
QString Sincrona(const QString &conteudo)
{
    return S("<EnviarLoteRpsSincronoResposta xmlns=\"%1\">%2</EnviarLoteRpsSincronoResposta>").arg(S(kNs), conteudo);
}

// The ABRASF 2.01 confirmation of the cancellation of NFS-e 502 (Coplan, GovDigital).
QString Cancelamento()
{
    return CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNs), 502);
}

// The answer of system `sistema` carrying `doc` in outputXML, named after the operation called with "Response":
// Coplan's (`coplan`) in its service namespace "Tributario", GovDigital's (`govDigital`) in the ABRASF service
// namespace its requests are in.
QByteArray Saida(int sistema, const char *coplan, const char *govDigital, const QString &doc)
{
    // Any number but 126 takes the GovDigital branch. Callers answer for Conam through ConamTeste
    // or RespostaSoap instead and never come here with 47.
    return sistema == 126 ? RespostaSoap(S(coplan), S("outputXML"), doc, true, S("Tributario"))
                          : RespostaSoap(S(govDigital), S("outputXML"), doc, true, S("http://nfse.abrasf.org.br"));
}

// The parameter is the system number, and the methods branch on it. SetUp points the provider's
// addresses at the loopback server, Aceitar prepares the answers, a test runs the program, and Em
// and LoteEnviado read back what arrived. Requests pile up during a test, so one that runs several
// lots must compare counts or choose the request it means.
class DbKalvoNfseCoplanGovDigitalConamTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<int>
{
  protected:
    // GovDigital presents the certificate on the connection; Coplan and Conam do not.
    DbKalvoNfseCoplanGovDigitalConamTest() : DbNfseAbrasf2Base(GetParam(), GetParam() == 17) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // FServidor is dereferenced just below, so a base SetUp that failed or skipped must end
        // here.
        if (HasFatalFailure() || IsSkipped())
            return;
        const QString cancelamento = FServidor->Url(S("/cancelamento"));
        switch (GetParam()) {
        case 126:
            Sistema(126, S("URLCancelamento=") + cancelamento);
            break;
        case 17:
            // The settings are one text with a key on each line. %1 becomes the consultation
            // address and %2 the cancellation address, which keeps the two kinds of request apart
            // by path when the tests count them.
            Sistema(17, S("SoapActionEnvio=urn:gd/RecepcionarLoteRpsSincrono\r\nElementoRespostaEnvio=outputXML\r\n"
                          "URLConsultaLote=%1\r\nSoapActionConsultaLote=urn:gd/ConsultarNfsePorRps\r\n"
                          "ElementoRetornoConsultaLote=outputXML\r\nURLCancelamento=%2\r\nSoapActionCancelarNfse="
                          "urn:gd/CancelarNfse\r\nElementoRetornoCancelamento=outputXML")
                            .arg(FServidor->Url(S("/consulta")), cancelamento));
            break;
        default: // the consultation goes to the send address, the cancellation to URLConsultaLote
            Sistema(47, S("HostNamespaces=http://nfse.conam.test\r\nCodigoUsuario=usuario-conam\r\nCodigoContribuinte="
                          "contribuinte-conam\r\nURLConsultaLote=") +
                            cancelamento);
            // Conam's batch depends on this value: with '6' the element AlqIssSN_IP carries 2,50,
            // with '2' it stays empty, and '99' stops the lot. The rules test goes through all
            // three.
            Exec("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '6' where CODIGOESCRIT = 1");
        }
    }

    // The provider accepts the lot (issuing NFS-e 501 and 502 where it is synchronous); Conam's consultation and
    // every cancellation answer too.
    void Aceitar(int status = 200, int atrasoMs = 0, const QByteArray &envio = QByteArray())
    {
        // An empty `envio` stands for the normal acceptance, so a caller cannot ask for an empty
        // body this way: the timeout case passes one and gets the acceptance, only too late. The
        // synchronous acceptance carries the protocol GD-7 for both systems, yet for Coplan the
        // tests expect the lot number 7 to be stored.
        QByteArray corpo = envio;
        if (corpo.isEmpty())
            corpo = GetParam() == 47
                        ? ConamTeste::Resposta(S("<Retorno>true</Retorno><Messages/><Protocolo>CN-7</Protocolo>"))
                        : Saida(GetParam(), "nfse_web_service.RECEPCIONARLOTERPSSINCRONO", "RecepcionarLoteRpsSincrono",
                                Sincrona(S("<NumeroLote>7</NumeroLote><Protocolo>GD-7</Protocolo><ListaNfse>") +
                                         CompNfse201(501, 1) + CompNfse201(502, 2, "2024-03-15T10:05:01") +
                                         S("</ListaNfse>")));
        FServidor->Responder(S("/envio"), {status, S("text/xml; charset=utf-8"), corpo, atrasoMs});
        FServidor->Responder(S("/cancelamento"), {200, S("text/xml"),
                                                  GetParam() == 47 ? ConamTeste::Resposta(S("<Retorno>true</Retorno>"))
                                                                   : Saida(GetParam(), "nfse_web_service.CANCELARNFSE",
                                                                           "CancelarNfse", Cancelamento())});
        // Does nothing for the synchronous systems. For Conam this is where the NFS-e come from,
        // since its send answer brings just a protocol.
        ResponderConsultaConam(CompNfse201(501, 1) + CompNfse201(502, 2, "2024-03-15T10:05:01"));
    }
    void ResponderConsultaConam(const QString &nfse)
    {
        // Conam's send and consultation share one address, so the path cannot tell them apart; the
        // answer is tied to the text ConsultarLoteRps instead.
        if (GetParam() == 47)
            FServidor->ResponderAcao(QString(),
                                     {200, S("text/xml"),
                                      RespostaSoap(S("ConsultarLoteRps"), S("return"),
                                                   S("<ConsultarLoteRpsResposta><ListaNfse>%1</ListaNfse>"
                                                     "</ConsultarLoteRpsResposta>")
                                                       .arg(nfse),
                                                   true, S(CancelamentoNfseTeste::kNs1))},
                                     "ConsultarLoteRps");
    }
    // Keeps the order in which Requisicoes gives the requests, so first() and last() on the result
    // follow that order too. A path that was never called gives an empty list.
    QList<TnRequisicaoTeste> Em(const char *caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S(caminho))
                r << q;
        return r;
    }
    // The lot the provider received: the text of nfseDadosMsg, or Conam's batch inside its operation.
    QString LoteEnviado() const
    {
        // Reads the first send of the test. After several runs it would still show the first lot,
        // so it suits a test that sends once. Nothing sent gives an empty string, which the caller
        // asserts against.
        const QList<TnRequisicaoTeste> envios = Em("/envio");
        if (envios.isEmpty())
            return QString();
        const auto doc = TnXMLDocument::Carregar(envios.first().Corpo);
        // Conam's batch is made of real elements inside the SOAP body, so its XML is taken as it
        // stands. The other two carry the lot as character data, and the text of the node is
        // already the whole document.
        if (GetParam() == 47)
            return nXml::PegarNodePorNome(doc->Raiz(), S("Sdt_processarpsin")).OuterXml();
        return nXml::PegarNodePorNome(doc->Raiz(), S("nfseDadosMsg")).Texto();
    }
    QString Cancelar(int numero)
    {
        // The choice has to be queued before the process runs, because the list is opened and
        // answered inside the call below.
        Dialogos().ResponderLista(0); // the certificate of a signed request
        QString texto;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPCancelarExcluirNotaFiscal"),
            {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
             S("pOperacao=3"), S("pNumeroNS=%1").arg(numero), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
            &texto);
        // The text of the run and the message of its result are joined, so a caller can look for a
        // sentence without knowing which of them carries it.
        return texto + r.Mensagem;
    }
    // This is the last number used, not the next one: a fresh test holds 6 and the first lot
    // written is 7.
    int NumeroLote() const { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
};
} // namespace

TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, ALotIsSentItsNfseStoredAndItsInvoiceCancelledWithTheProvider)
{
    Aceitar();
    const QString msgs = Gerar();
    if (Sincrono(GetParam()))
        EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 (")) &&
                    msgs.contains(S(") foi recebido e processado com sucesso pelo site da prefeitura.")))
            << msgs.toStdString();
    else
        EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo "
                                    "de recebimento é CN-7.")))
            << msgs.toStdString();

    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    const QString enviado = LoteEnviado();
    ASSERT_FALSE(enviado.isEmpty()) << msgs.toStdString();
    if (Sincrono(GetParam())) {
        // The file and what the provider received both validate; two declarations and the lot are signed.
        for (const QString &doc : {QString::fromUtf8(arquivo), enviado}) {
            // Both copies are checked because they take different ways: one is read from the disk,
            // the other is taken out of the envelope, where a mistake in escaping or encoding
            // would show.
            const TnValidacaoSchema v =
                ValidarComSchema(doc, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
            EXPECT_TRUE(v.Ok) << v.Saida.toStdString() << "\n" << doc.left(400).toStdString();
        }
        EXPECT_TRUE(enviado.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsSincronoEnvio")))
            << enviado.left(120).toStdString();
        // Three signatures: one for each of the two declarations and one for the lot. The calls
        // below take them by position, the declarations at 1 and 2 and the lot at 3.
        EXPECT_EQ(enviado.count(S("<SignatureValue>")), 3);
        for (int i = 1; i <= 2; ++i)
            Assinada(enviado, "InfDeclaracaoPrestacaoServico", i, S(kNs));
        Assinada(enviado, "LoteRps", 3, S(kNs));
        const auto lote = TnXMLDocument::CarregarTexto(enviado);
        EXPECT_EQ(nXml::PegarNodePorNome(lote->Raiz(), S("LoteRps")).Atributo(S("Id")), S("lote1"));
        const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(lote->Raiz(), S("InfDeclaracaoPrestacaoServico"));
        ASSERT_EQ(rps.size(), 2);
        EXPECT_EQ(rps[1].Atributo(S("Id")), S("rps2"));
        // The provider's envelope: the 2.01 header and the lot as CDATA.
        const QByteArray corpo = Em("/envio").first().Corpo;
        EXPECT_TRUE(corpo.contains("<nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\"")) << corpo.toStdString();
        if (GetParam() == 126) {
            // The header value may come between quotation marks; removing them lets the comparison
            // look at the action alone.
            EXPECT_EQ(Em("/envio").first().Cabecalhos.value(S("soapaction")).remove(u'"'),
                      S("Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO"));
        }
        // Mirrors the constructor, which asks for a client certificate for system 17. For the
        // other synchronous system the holder must be empty, so a certificate presented without
        // need also fails.
        EXPECT_EQ(Em("/envio").first().TitularCertificadoCliente, GetParam() == 17 ? FCerts.TitularCliente : QString());
        EXPECT_EQ(Em("/consulta").size(), 0) << "a synchronous lot is not consulted";
    } else {
        // Conam's batch: unsigned, the login, two RPS with their taxes and the totals, every kept element present.
        EXPECT_FALSE(enviado.contains(S("Signature")));
        EXPECT_FALSE(arquivo.contains("{exc}"));
        const auto lote = TnXMLDocument::Carregar(arquivo);
        const TnXmlNode raiz = lote->Raiz();
        EXPECT_EQ(raiz.LocalName(), S("Sdt_processarpsin"));
        EXPECT_EQ(Nomes(raiz.Filhos()), (QStringList{S("Login"), S("SDTRPS")}));
        EXPECT_EQ(nXml::ValueTagOrEmpty(raiz, S("CodigoUsuario")), S("usuario-conam"));
        const TnXmlNode sdt = raiz.PrimeiroFilho(S("SDTRPS"));
        // The full list is compared, so a missing, added or moved element fails, including those
        // that hold no value.
        EXPECT_EQ(Nomes(sdt.Filhos()),
                  (QStringList{S("Ano"), S("Mes"), S("CPFCNPJ"), S("DTIni"), S("DTFin"), S("TipoTrib"), S("DtAdeSN"),
                               S("AlqIssSN_IP"), S("Versao"), S("Reg20"), S("Reg90")}));
        EXPECT_EQ(nXml::ValueTagOrEmpty(sdt, S("CPFCNPJ")), S("11222333000181"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(sdt, S("AlqIssSN_IP")), S("2,50"));
        const QList<TnXmlNode> itens = nXml::PegarNodesPorNome(sdt, S("Reg20Item"));
        ASSERT_EQ(itens.size(), 2);
        // Just the first eight elements are compared; the item goes on with others, such as
        // CepLocPre, checked on their own below.
        EXPECT_EQ(Nomes(itens[0].Filhos()).mid(0, 8),
                  (QStringList{S("TipoNFS"), S("NumRps"), S("SerRps"), S("DtEmi"), S("RetFonte"), S("CodSrv"),
                               S("DiscrSrv"), S("VlNFS")}));
        EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("VlNFS")), S("1500,00"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("RetFonte")), S("SIM"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(itens[1], S("RetFonte")), S("NAO"));
        EXPECT_TRUE(nXml::ValueTagOrEmpty(itens[0], S("DtEmi")).endsWith(S("  ")));
        EXPECT_FALSE(itens[0].PrimeiroFilho(S("CepLocPre")).IsNull()) << "kept although empty";
        // Gathers the tax codes of one item in document order, so the comparisons below also fix
        // the sequence in which the taxes are written.
        const auto siglas = [](const TnXmlNode &item) {
            QStringList s;
            for (const TnXmlNode &t : nXml::PegarNodesPorNome(item, S("TributoSigla")))
                s << t.Texto();
            return s;
        };
        EXPECT_EQ(siglas(itens[0]), (QStringList{S("COFINS"), S("CSLL"), S("INSS"), S("IR"), S("ISS"), S("PIS")}));
        // The second invoice has no withheld ISS (RetFonte is NAO), so ISS is missing from its
        // taxes and five remain instead of six.
        EXPECT_EQ(siglas(itens[1]), (QStringList{S("COFINS"), S("CSLL"), S("INSS"), S("IR"), S("PIS")}));
        const TnXmlNode reg90 = sdt.PrimeiroFilho(S("Reg90"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(reg90, S("QtdRegNormal")), S("2"));
        // The total counts the taxes of both items: 6 for the first and 5 for the second give 11.
        EXPECT_EQ(nXml::ValueTagOrEmpty(reg90, S("QtdReg30")), S("11"));
        // The first invoice is worth 1500,00, which leaves 800,00 for the second.
        EXPECT_EQ(nXml::ValueTagOrEmpty(reg90, S("ValorNFS")), S("2300,00"));
        // Just the first invoice withholds ISS: 2,50% of 1500,00 is 37,50, so the second adds
        // nothing here.
        EXPECT_EQ(nXml::ValueTagOrEmpty(reg90, S("ValorIssRetTom")), S("37,50"));
        const QByteArray corpo = Em("/envio").first().Corpo;
        EXPECT_TRUE(corpo.contains("<ws_nfe.PROCESSARPS xmlns=\"NFe\"><Sdt_processarpsin>")) << corpo.toStdString();
        EXPECT_EQ(Em("/envio").first().Cabecalhos.value(S("soapaction")).remove(u'"'),
                  S("NFeaction/AWS_NFE.PROCESSARPS"));
        // The provider's codes are credentials: not in the exchange logs.
        for (const QString &log : QDir(FPasta.path()).entryList({S("*.xml")}, QDir::Files))
            if (log != S("Lote_RPS_7.xml")) {
                // The lot file is left out because its Login block must contain the codes; the
                // other XML files written to the folder must not repeat them.
                EXPECT_FALSE(Ler(FPasta.path() + S("/") + log).contains("contribuinte-conam")) << log.toStdString();
            }
        EXPECT_TRUE(msgs.contains(S("NFSe"))) << msgs.toStdString();
    }

    // The accepted lot, its NFS-e on the RPS complements and the next proposal.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              GetParam() == 126  ? S("7")
              : GetParam() == 17 ? S("GD-7")
                                 : S("CN-7"));
    // The counter moves from 6 to 7, the number of the lot just accepted, so the next proposal
    // would be 8.
    EXPECT_EQ(NumeroLote(), 7);
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501")) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V502X"));
    // The answer gives 10:05:01 as the time of issue; the comparison is limited to the date.
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")).date(),
              QDate(2024, 3, 15));

    // And back: "Cancelar NFSe/RPS" of the second invoice reaches the same provider.
    const QString texto = Cancelar(2);
    // The sentence is the program's own count. The status read next shows that the cancellation
    // was also recorded on the invoice, and the request after it that the provider was really
    // asked.
    EXPECT_TRUE(texto.contains(S("1 NFSe cancelada(s) com sucesso."))) << texto.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
    ASSERT_FALSE(Em("/cancelamento").isEmpty());
    const QByteArray pedido = Em("/cancelamento").last().Corpo;
    EXPECT_TRUE(pedido.contains(GetParam() == 47 ? "CANCELANOTAELETRONICA" : "CancelarNfseEnvio"))
        << pedido.toStdString();
}

TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QString fault = QString::fromUtf8(FalhaServico());
    const bool conam = GetParam() == 47;
    // Conam refuses with one message and the ABRASF answer with two, which is why the expected
    // count of problems differs between the systems.
    const QByteArray recusa = conam ? ConamTeste::Resposta(ConamTeste::Recusa("E1", S("CPF do tomador inválido")))
                                    : Saida(GetParam(), "nfse_web_service.RECEPCIONARLOTERPSSINCRONO",
                                            "RecepcionarLoteRpsSincrono", Sincrona(MensagensRetorno()));
    // A well-formed answer that neither accepts the lot nor gives a reason. It must still be
    // treated as a refusal, reported as one problem, and not be taken for success.
    const QByteArray vazia = conam ? ConamTeste::Resposta(S("<Messages/>"))
                                   : Saida(GetParam(), "nfse_web_service.RECEPCIONARLOTERPSSINCRONO",
                                           "RecepcionarLoteRpsSincrono", Sincrona(QString()));
    // The first message also names the case in the trace, so every case needs at least one.
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {recusa, 200, 0,
         conam ? QStringList{S("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s)."),
                             S("E1 - CPF do tomador inválido")}
         : GetParam() == 126
             ? QStringList{S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."),
                           S("E10 - RPS já informado - Verifique"), S("E160 - CNPJ do prestador inválido")}
             : QStringList{S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."),
                           S("E10 - RPS já informado - Verifique")}},
        {vazia, 200, 0, {S("O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).")}},
        {fault.toUtf8(), 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {"servico em manutencao", 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {QByteArray(), 200, 6000, {S("tempo limite")}},
    };
    // Four seconds lie between the two kinds of case: the answer delayed by 6000 ms runs out of
    // time, while the others carry no delay. Raising this limit above six seconds would turn the
    // last case into an accepted lot.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    int lote = 7; // the next proposal
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        // Sets up all the answers again with the body of this case. Just the send is changed;
        // cancellation and consultation remain ready to answer.
        Aceitar(c.status, c.atrasoMs, c.resposta);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        // Refused or never received, the lot is nothing written.
        EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S("Nada foi gravado"))) << msgs.toStdString();
        // The table is not cleared between cases, so a protocol left by an earlier one would show
        // here too.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // An answered block used its lot number (the next run takes the following one); a failed exchange did not.
        if (c.status == 200 && c.atrasoMs == 0 && c.resposta.startsWith("<"))
            ++lote;
        // Traced through the cases: the counter is 7 after the refusal and 8 after the empty
        // answer, then stays at 8 for the SOAP fault, the plain text, the HTML page and the
        // timeout.
        EXPECT_EQ(NumeroLote(), lote - 1);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
    EXPECT_EQ(Em("/consulta").size(), 0);
}

// In the municipality 4314902 the range goes in blocks of three invoice numbers, each a lot of its own: the block
// the provider took stays written beside the one it refused, and the run says both.
TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, ABlockRefusedBesideAnAcceptedOneEndsPartial)
{
    if (GetParam() != 47)
        GTEST_SKIP() << "the partial run is shown on the asynchronous provider's send";
    Exec("update MUNICIPIO set CODIGORAIS = 4314902 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    // Invoice 2 becomes number 5 in every table that refers to it, so it stays whole. With blocks
    // of three over the range 1 to 6, invoice 1 falls in 1 to 3 and invoice 5 in 4 to 6, which
    // makes two lots with one invoice each.
    for (const char *t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTAIMPOSTO", "SERVICONOTA"})
        Nutildb::ExecutarSQLDireto(S("update %1 set NUMERONS = 5 where NUMERONS = 2").arg(S(t)));
    // The answers are given in turn: the first block, lot 7, is accepted and the second is
    // refused.
    FServidor->ResponderSequencia(
        S("/envio"), {{200, S("text/xml; charset=utf-8"),
                       ConamTeste::Resposta(S("<Retorno>true</Retorno><Messages/><Protocolo>CN-7</Protocolo>"))},
                      {200, S("text/xml; charset=utf-8"),
                       ConamTeste::Resposta(ConamTeste::Recusa("E1", S("CPF do tomador inválido")))}});
    // Just the NFS-e of the first invoice is returned, as the second block never became a batch at
    // the provider.
    ResponderConsultaConam(CompNfse201(501, 1));
    const QString msgs = Gerar(1, 6);
    EXPECT_TRUE(msgs.contains(S("E1 - CPF do tomador inválido"))) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("CN-7"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
    // Code 3 marks a run that ended in part. In this suite 0 is full success and 1 means that
    // nothing was written.
    EXPECT_EQ(FCodigoSaida, 3) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Concluído: 1 gravado, 1 recusado."))) << msgs.toStdString();
}

namespace
{
// What each layout writes of its own, and the problems that keep a lot from being written: values of the lot file
// ("Element" or "Element@attribute", the first of that name, "-" when absent) after the SQL of the case.
struct TnRegraLote {
    // May hold several statements separated by "; ". The test cuts the text at that sequence, so
    // it must not occur inside a value.
    QString Sql;
    QList<std::pair<QString, QString>> Valores;
    QStringList Mensagens; // with these the lot is not written
};

// The cases run in the listed order on one database and their SQL is not undone, so each starts
// from what the earlier ones left. That is why the missing house number, which would stop any
// later lot, comes last for 126 and 17, and why Conam's last case puts '6' back after '99'.
QList<TnRegraLote> Regras(int sistema)
{
    const QString semNumero = S("update PESSOAENDERECO set NRENDERECO = null");
    const QString numeroProblema = S("Cliente não possui NUMERO de Endereço:");
    switch (sistema) {
    case 126:
        // Coplan writes the service code without a dot and, in the plain case, leaves out the ISS
        // value and the rate. When the rate does appear it is a fraction: 2.5% is written 0.0250,
        // whereas Conam writes 2,50.
        return {{QString(),
                 {{S("LoteRps@versao"), S("2.01")},
                  {S("ItemListaServico"), S("105")},
                  {S("ValorIss"), S("-")},
                  {S("Aliquota"), S("-")},
                  {S("IssRetido"), S("1")},
                  {S("MunicipioIncidencia"), S("3550308")},
                  {S("OptanteSimplesNacional"), S("2")}},
                 {}},
                // A withheld ISS of a Simples Nacional provider carries the rate.
                {S("update SERVICONOTACOMPLEM set OPTANTESIMPLESNACIONAL = '1'"),
                 {{S("Aliquota"), S("0.0250")}, {S("OptanteSimplesNacional"), S("1")}},
                 {}},
                {semNumero, {}, {numeroProblema, S("Lote RPS não gerado.")}}};
    case 17:
        // The same service that Coplan writes as 105 is 1.05 here, and the ISS value is present.
        return {{QString(),
                 {{S("ItemListaServico"), S("1.05")}, {S("ValorIss"), S("37.50")}, {S("IssRetido"), S("1")}},
                 {}},
                {semNumero, {}, {numeroProblema, S("Lote RPS não gerado.")}}};
    default:
        // The street type is trimmed and put in capitals, so ' praca ' gives PRACA, while 'av.'
        // ends as RUA. The last case relies on the period case before it: invoice 1 is still dated
        // 20 March when invoice 2 moves to 2 April, so the two fall in different months.
        return {
            {S("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (2, ' praca '); update "
               "LOGRADORO set CODIGOTIPOLOGRADORO = 2"),
             {{S("TipoLogtom"), S("PRACA")}, {S("Telefone"), S("0011223344")}, {S("AlqIss"), S("2,50")}},
             {}},
            {S("update TIPOLOGRADORO set DSTIPOLOGRADORO = 'av.'"), {{S("TipoLogtom"), S("RUA")}}, {}},
            // The batch's period runs from its earliest to its latest issue date, whatever the invoices' order.
            {S("update SERVICONOTA set DATAEMISSAONS = '2024-03-20' where NUMERONS = 1; update SERVICONOTA set "
               "DATAEMISSAONS = '2024-03-05' where NUMERONS = 2"),
             {{S("DTIni"), S("05/03/2024")}, {S("DTFin"), S("20/03/2024")}, {S("Mes"), S("03")}},
             {}},
            // Another tax situation: the Simples Nacional rate stays empty, its element kept.
            {S("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '2'"), {{S("AlqIssSN_IP"), QString()}}, {}},
            {S("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '99'"),
             {},
             {S("Por favor, selecione uma Situação Tributária no menu Configurações / Configuração Escritório"),
              S("Lote RPS não gerado.")}},
            {S("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '6'; update SERVICONOTA set DATAEMISSAONS = "
               "'2024-04-02' where NUMERONS = 2"),
             {},
             {S("Não é possível incluir NFs de diferentes períodos dentro do mesmo lote"), S("Lote RPS não gerado.")}}};
    }
}

} // namespace

TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, TheLayoutsOwnValuesAndTheProblemsThatKeepALotFromBeingWritten)
{
    // Supplies the telephone for Conam's first case: the area code is dropped and the eight digits
    // 11223344 are filled with zeros to ten, giving 0011223344.
    Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
         "(100, 9, 0, '(11) 1122-3344')");
    for (const TnRegraLote &regra : Regras(GetParam())) {
        SCOPED_TRACE(regra.Sql.toStdString());
        for (const QString &sql : regra.Sql.split(S("; "), Qt::SkipEmptyParts))
            Nutildb::ExecutarSQLDireto(sql);
        Aceitar();
        // Each round writes under the same name, since the counter is set back at its end. An old
        // file left here could pass for the result of a run that wrote none.
        QFile::remove(FPasta.path() + S("/Lote_RPS_7.xml"));
        // Requests from earlier rounds are still in the list, so a lot that was not sent is
        // recognised by an unchanged count and not by an empty list.
        const int antes = Em("/envio").size();
        const QString msgs = Gerar();
        for (const QString &m : regra.Mensagens)
            EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
        if (!regra.Mensagens.isEmpty()) {
            EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_7.xml")));
            EXPECT_EQ(Em("/envio").size(), antes) << "nothing is sent";
            EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
            // A stopped lot leaves no protocol, number or NFS-e behind, so the clean-up at the end
            // of the round is not needed.
            continue;
        }
        const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
        ASSERT_TRUE(lote) << msgs.toStdString();
        for (const auto &[onde, esperado] : regra.Valores) {
            // "LoteRps@versao" is split at the sign: the part before it names the element to look
            // for and the part after it the attribute to read. Without the sign the text of the
            // element is compared.
            const TnXmlNode n = nXml::PegarNodePorNome(lote->Raiz(), onde.section(u'@', 0, 0));
            // Absent and empty are different results: "-" demands that the element is missing,
            // while an empty expected value, as for AlqIssSN_IP, demands that it exists without
            // text.
            if (esperado == S("-")) {
                EXPECT_TRUE(n.IsNull()) << onde.toStdString();
                continue;
            }
            ASSERT_FALSE(n.IsNull()) << onde.toStdString();
            EXPECT_EQ(onde.contains(u'@') ? n.Atributo(onde.section(u'@', 1)) : n.Texto(), esperado)
                << onde.toStdString();
        }
        Exec("delete from LOTERPSPROTOCOLO");
        // Back to 6, so that the next round again produces lot 7 and its file has the name the
        // test reads. Together with the lines around it this removes what the accepted lot
        // recorded.
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null");
    }
}

// "Consultar Lote de RPS" typed in its window at 1024x768: every RPS of the lot asked on its own; the one the
// provider still processes is reported, the other stored.
TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, TheWindowsConsultationAsksForEachRpsAndStoresWhatWasIssued)
{
    LoteAceito(7, "7", 1, 2);
    const auto resposta = [this](const QString &conteudo) {
        return Saida(GetParam(), "nfse_web_service.CONSULTARNFSEPORRPS", "ConsultarNfsePorRps",
                     S("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(S(kNs), conteudo));
    };
    // Conam is asked once for the whole lot and returns just the NFS-e of the second RPS. The
    // others are asked for each RPS, so the two answers are told apart by the number inside the
    // request: RPS 1 gets messages, RPS 2 its NFS-e.
    if (GetParam() == 47) {
        ResponderConsultaConam(CompNfse201(902, 2));
    } else {
        FServidor->ResponderAcao(QString(), {200, S("text/xml"), resposta(MensagensRetorno())}, "<Numero>1</Numero>");
        FServidor->ResponderAcao(QString(), {200, S("text/xml"), resposta(CompNfse201(902, 2))}, "<Numero>2</Numero>");
    }
    // The form is built on this object, so it is declared first: locals are destroyed in reverse
    // order, and the form goes before what it refers to.
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    TnFrmPowerParam frm(*c);
    frm.resize(1024, 768);
    frm.show();
    ASSERT_TRUE(
        Digitar(frm, {{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S("7")}, {"pPastaDestino", FPasta.path()}}));
    // The certificate is set for office 1 before the run, which may need it for its requests.
    nCertificados::DefinirCertificadoEscritorio(1, FCert);
    const TnResultadoExecucao r = frm.Executar();
    // A picture of the window is saved when the variable is set, its value being the target folder
    // and the system number part of the name. The result of the test does not depend on it.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                        S("/consultar-lote-sistema-%1.png").arg(GetParam()));
    const QString linhas = frm.LinhasMensagens().join(S("|"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"))
        << r.Mensagem.toStdString() << linhas.toStdString();
    // Together with the check above, this shows that invoice 1 received nothing: the problem
    // reported for one RPS neither stops the other nor leaves a number on the wrong invoice.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 1);
    // What follows reads one request per RPS at the consultation address, and Conam sends none
    // there.
    if (GetParam() == 47)
        return;
    const QList<TnRequisicaoTeste> pedidos = Em("/consulta");
    ASSERT_EQ(pedidos.size(), 2) << linhas.toStdString();
    for (int i = 0; i < 2; ++i) {
        const auto doc = TnXMLDocument::Carregar(pedidos[i].Corpo);
        // The request is parsed twice: first the SOAP envelope, then the text of nfseDadosMsg,
        // which is a document of its own and the one the schema describes.
        const auto consulta =
            TnXMLDocument::CarregarTexto(nXml::PegarNodePorNome(doc->Raiz(), S("nfseDadosMsg")).Texto());
        const TnValidacaoSchema v =
            ValidarComSchema(consulta->Xml(), S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
        EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
        // The requests must follow the order of the RPS, number 1 first and number 2 after it.
        EXPECT_EQ(nXml::ValueTagOrEmpty(consulta->Raiz(), S("Numero")), QString::number(i + 1));
        EXPECT_EQ(nXml::ValueTagOrEmpty(consulta->Raiz(), S("Cnpj")), S("11222333000181"));
    }
    // The two systems report the same outcome in different sentences and keep different files:
    // Coplan one file with the NFS-e issued, GovDigital one file for each answer.
    if (GetParam() == 126) {
        EXPECT_TRUE(linhas.contains(S("A consulta do lote detectou problemas durante o processamento do lote RPS.")))
            << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << linhas.toStdString();
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/NFSe_geradas_Lote_7.xml")));
    } else {
        EXPECT_TRUE(linhas.contains(S("A consulta confirmou a geração de 1 NFSe"))) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(S("Ocorreram problemas na consulta do lote rps."))) << linhas.toStdString();
        // Every answer kept in the consultation's own folder.
        const QStringList pastas = QDir(FPasta.path()).entryList({S("Consulta_lote_7_*")}, QDir::Dirs);
        // The end of the folder name varies, so it is found by pattern. The assertion stops the
        // test before first() is called on an empty list.
        ASSERT_EQ(pastas.size(), 1);
        EXPECT_EQ(QDir(FPasta.path() + S("/") + pastas.first()).entryList(QDir::Files),
                  (QStringList{S("Consulta_RPS_1.xml"), S("Consulta_RPS_2.xml")}));
    }
}

// The program itself, as a script runs it: the lot sent and its NFS-e stored, then the invoice cancelled with the
// provider, each a run of its own.
TEST_P(DbKalvoNfseCoplanGovDigitalConamTest, TheCommandLineSendsTheLotAndCancelsTheInvoice)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // The text is appended to the settings SetUp stored, so the server addresses remain, and the
    // leading line break starts a new key. The certificate is named by its holder because no one
    // is there to pick it from a list.
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    Aceitar();
    // The program runs on its own and finds the loopback server through the addresses stored in
    // the database file, so the answers must be in place before this call.
    const TnSaidaLinhaComando envio = GerarPelaLinhaComando();
    EXPECT_EQ(envio.rc, 0) << envio.out.toStdString() << envio.err.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"))
        << envio.out.toStdString() << envio.err.toStdString();

    // A second run starts with nothing in memory from the first: what it needs to cancel the
    // invoice must come from what the send stored in the database.
    const TnSaidaLinhaComando cancelamento = CancelarPelaLinhaComando(GetParam() != 47);
    const QString saida = cancelamento.out + cancelamento.err;
    EXPECT_EQ(cancelamento.rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("1 NFSe cancelada(s) com sucesso."))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
}

// Each test above runs once per number, under names such as Sistema126. A number added here would
// follow the default branches: Conam's settings in SetUp and Conam's rules in Regras, but the
// synchronous path in Sincrono and GovDigital's answer in Saida. Those places have to be extended
// along with the list.
INSTANTIATE_TEST_SUITE_P(DbProvedores, DbKalvoNfseCoplanGovDigitalConamTest, ::testing::Values(126, 17, 47),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
