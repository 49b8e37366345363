// System 3 (the Nota Control provider) against a loopback HTTPS server: the lot in the provider's own names and
// prefixes, its LoteRps signed and sent over SOAP 1.2, the protocol recorded; the consultation asks the lot's
// situation and only a processed lot for its NFS-e; the invoice cancellation sends the provider's signed request.
// Refusals and failed exchanges leave no protocol and the lot number unchanged.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseCancelamentoApoio.h"
#include "billing/nfse/cities_more/tests/DbNfseNotaControlApoio.h"

#include <QDir>

using namespace KalvoAbrasf2Teste;
using namespace NotaControlTeste;

namespace
{
// The document is escaped, so it arrives as the text of the operation's Result element and not as
// child elements. The operation name fills four places, and because one arg call takes the three
// values together, a percent sign inside the document is not mistaken for a marker.
QByteArray Resposta(const char *op, const QString &doc)
{
    return S("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><%1Response "
             "xmlns=\"%2\"><%1Result>%3</%1Result></%1Response></soap12:Body></soap12:Envelope>")
        .arg(S(op), S(kNsServico), nXml::ConverterXMLParaTexto(doc))
        .toUtf8();
}

QString Cancelamento()
{
    // A confirmed cancellation. Pedido is empty, so the answer does not say which NFS-e it is
    // about; the date, 2024-03-20, is what the cancellation test looks for on the invoice's
    // complement.
    return S("<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><InfConfirmacaoCancelamento><Sucesso>true"
             "</Sucesso><DataHora>2024-03-20T09:30:00</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
             "</Cancelamento></CancelarNfseResposta>");
}

// SetUp points the configuration at the loopback server, ResponderOp sets what the server says to
// one operation, and Chamadas and Xml read back what it received. The tests build on lot 7:
// NUMEROLOTE starts at 6, and ArquivoLote has the 7 in its file mask.
class DbKalvoNfseNotaControlTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseNotaControlTest() : DbNfseAbrasf2Base(3, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A fatal failure or a skip inside the base SetUp just returns from that function, so it
        // has to be asked about here. Going on would use FServidor when the base may have stopped
        // before it was ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The configuration is a list of name=value entries parted by CRLF. The lot and its
        // complex types have separate namespace entries: the first lot test looks for kNsLote on
        // the root and for kNsTipos on the elements it visits below LoteRps.
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLAmbiente=%1\r\nXmlNsEnviarLoteRpsEnvio=%2\r\nNsTiposComplexos=%3\r\n"
                "XmlNsConsultarSituacaoLoteRpsEnvio=urn:nc:situacao\r\nXmlnsConsultarLoteRpsEnvio=urn:nc:lote\r\n"
                "XmlNsCancelarNfseEnvio=urn:nc:cancelar")
                  .arg(FServidor->Url(S("/nfd/ServicosSoap.asmx")), S(kNsLote), S(kNsTipos))});
    }
    void ResponderOp(const char *op, const QByteArray &corpo, int status = 200, int atrasoMs = 0)
    {
        // The answer is tied to requests that hold the operation's start tag, with the prefix op
        // and a space after the name, so a longer name with the same beginning does not match.
        // Tests call this again for one operation between cases and rely on the newer answer being
        // the one served.
        FServidor->ResponderAcao(QString(), {status, S("application/soap+xml; charset=utf-8"), corpo, atrasoMs},
                                 QByteArray("<op:") + op + " ");
    }
    QList<TnRequisicaoTeste> Chamadas(const char *op) const
    {
        // Keeps the order of arrival, so first() is the oldest call and last() the newest. The
        // search key is the one ResponderOp uses; the inner QByteArray is there because two plain
        // character pointers cannot be joined with a plus.
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Corpo.contains(QByteArray(QByteArray("<op:") + op + " ")))
                r << q;
        return r;
    }
    static QString Xml(const TnRequisicaoTeste &q)
    {
        // There are two layers to undo: parsing the body opens the SOAP envelope, and reading the
        // text of its xml element gives the inner document unescaped, with its own declaration
        // still in front for the tests to check.
        const auto doc = TnXMLDocument::Carregar(q.Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S("xml")).Texto();
    }
    QString ArquivoLote() const
    {
        // The mask fits lot 7 alone, so a test has to start from NUMEROLOTE 6. With several
        // matches the first by name wins, which is why a test that generates the lot more than
        // once must delete the earlier files.
        const QStringList a =
            QDir(FPasta.path()).entryList({S("NOTACONTROL_ENVIO_LOTE_7_2*.xml")}, QDir::Files, QDir::Name);
        return a.isEmpty() ? QString() : FPasta.path() + S("/") + a.first();
    }
    static int NumeroLote() { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
};
} // namespace

TEST_F(DbKalvoNfseNotaControlTest, TheLotInTheProvidersFormIsSignedSentAndItsProtocolRecorded)
{
    ResponderOp("RecepcionarLoteRps", Resposta("RecepcionarLoteRps", Aceite("NC-7")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é NC-7."))) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("NC-7"));
    // An accepted lot moves the office's number from 6 to 7. The test of refusals expects the same
    // field to stay at 6.
    EXPECT_EQ(NumeroLote(), 7);

    const QByteArray arquivo = Ler(ArquivoLote());
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    const auto doc = TnXMLDocument::Carregar(arquivo);
    const TnXmlNode lote = doc->Raiz().PrimeiroFilho(S("LoteRps"));
    EXPECT_EQ(doc->Raiz().NamespaceURI(), S(kNsLote));
    EXPECT_EQ(lote.Atributo(S("id")), S("lote"));
    // Everything below LoteRps under "tc"; the provider's names where ABRASF has others.
    const QList<std::pair<const char *, const char *>> caminhos{
        {"CpfCnpj/Cnpj", "11222333000181"},
        {"ListaRps/Rps/InfRps/Prestador/CpfCnpj/Cnpj", "11222333000181"},
        {"ListaRps/Rps/InfRps/Servico/ItemListaServico", "105"},
        {"ListaRps/Rps/InfRps/Servico/MunicipioPrestacaoServico", "3550308"},
        {"ListaRps/Rps/InfRps/Tomador/Endereco/Cidade", "3550308"},
        {"ListaRps/Rps/InfRps/Tomador/Endereco/Estado", "SP"},
        {"ListaRps/Rps/InfRps/Tomador/Contato/Email", "fiscal@padaria.com.br"},
    };
    // Walks down from LoteRps one name at a time, so the namespace is checked at each level and
    // not just at the last element. A missing step ends the test there, before a null node is
    // asked for its children or its text.
    for (const auto &[caminho, valor] : caminhos) {
        TnXmlNode n = lote;
        for (const QString &parte : S(caminho).split(u'/')) {
            n = n.PrimeiroFilho(parte);
            ASSERT_FALSE(n.IsNull()) << caminho;
            EXPECT_EQ(n.NamespaceURI(), S(kNsTipos)) << caminho;
        }
        EXPECT_EQ(n.Texto(), S(valor)) << caminho;
    }
    // The other half of the table above: the places it lists as MunicipioPrestacaoServico, Cidade
    // and Estado must not also appear under the ABRASF names.
    EXPECT_FALSE(arquivo.contains("<tc:CodigoMunicipio") || arquivo.contains("<tc:Uf>"));

    // What the provider received: the lot with an ISO-8859-1 declaration, its LoteRps signature verified.
    const QList<TnRequisicaoTeste> envios = Chamadas("RecepcionarLoteRps");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_TRUE(envios[0].Cabecalhos.value(S("content-type")).contains(S("application/soap+xml")));
    const QString enviado = Xml(envios[0]);
    EXPECT_TRUE(enviado.startsWith(S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")))
        << enviado.left(60).toStdString();
    // (The text goes to xmlsec1 as UTF-8: its declaration says so; the signature is over the characters.)
    Assinada(QString(enviado).replace(S("ISO-8859-1"), S("UTF-8")), "LoteRps", 1, S(kNsLote), "id");
    EXPECT_TRUE(Chamadas("ConsultaSituacaoLoteRPS").isEmpty()) << "the provider's lot is consulted on request";
}

// What the lot file says of each RPS: `elemento` (a local name) of every InfRps in order.
static QStringList DeCadaRps(const QByteArray &arquivo, const char *elemento)
{
    QStringList r;
    const auto doc = TnXMLDocument::Carregar(arquivo);
    for (const TnXmlNode &inf : nXml::PegarNodesPorNome(doc->Raiz(), S("InfRps"))) {
        const TnXmlNode n = nXml::PegarNodePorNome(inf, S(elemento));
        // A missing element gives a dash instead of being skipped, so position n of the list still
        // belongs to the nth InfRps and the comparison shows which RPS lacks it.
        r << (n.IsNull() ? S("-") : n.Texto());
    }
    return r;
}

// The office's RPS series names every RPS; a note without ISS and without any rate (its own, the client's
// exception, the office's) keeps both elements with the zero marker; homologation takes the series 8 and the place of
// service 999.
TEST_F(DbKalvoNfseNotaControlTest, SeriesZeroIssAndHomologationAsTheProviderReadsThem)
{
    Exec("update SERVICONOTA set ALIQISS = 2.5 where NUMERONS = 1");
    Exec("update SERVICONOTA set VALORISS = 0, VALORISSRETIDO = 0, ALIQISS = 0, ALIQISSRETIDO = 0 where NUMERONS = 2");
    // Clears the last place a rate could come from. With either office rate left in, invoice 2
    // could take it, and the zero expected below would no longer test the marker.
    Exec("update CFGESCRITORIO set ALIQUOTAISSPADRAO = 0, ALIQISS = 0");
    // The expected values follow from the two settings: an empty office series leaves the
    // invoice's own A, " R1 " is used without its spaces, and environment 2 puts 8 and 999 on both
    // RPS even though R1 is configured.
    struct Caso {
        const char *ambiente, *serieRps;
        QStringList series, municipios;
    } casos[] = {
        {"1", "", {S("A"), S("A")}, {S("3550308"), S("3550308")}},
        {"1", " R1 ", {S("R1"), S("R1")}, {S("3550308"), S("3550308")}},
        {"2", "R1", {S("8"), S("8")}, {S("999"), S("999")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ambiente) + "/" + c.serieRps);
        Exec("update CFGNFSE set TIPOAMBIENTE = ?", {S(c.ambiente)});
        Exec("update CFGESCRITORIO set SERIERPS = ?", {S(c.serieRps)});
        // Puts the lot back to its starting point so that each case makes lot 7 again. The files
        // go too, because ArquivoLote takes the first by name and could otherwise read the lot of
        // the case before.
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        for (const QString &f : QDir(FPasta.path()).entryList({S("NOTACONTROL_*")}, QDir::Files))
            QFile::remove(FPasta.path() + u'/' + f);
        ResponderOp("RecepcionarLoteRps", Resposta("RecepcionarLoteRps", Aceite("NC-7")));
        const QString msgs = Gerar();
        const QByteArray arquivo = Ler(ArquivoLote());
        ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
        EXPECT_EQ(DeCadaRps(arquivo, "Serie"), c.series);
        EXPECT_EQ(DeCadaRps(arquivo, "MunicipioPrestacaoServico"), c.municipios);
        // The zero marker keeps both elements through the clean-up, as zero.
        EXPECT_EQ(DeCadaRps(arquivo, "ValorIss"), (QStringList{S("75.00"), S("0.00")}))
            << "the ISS and its withheld part";
        // The rate is written as a fraction: 2.5 percent on invoice 1 becomes 0.0250. Invoice 2
        // has no rate and shows the marker's zero with two decimals.
        EXPECT_EQ(DeCadaRps(arquivo, "Aliquota"), (QStringList{S("0.0250"), S("0.00")})) << "the first from its note";
        // The protocol row keeps the run's series, whatever the RPS carry.
        EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "SERIERPSORIGINAL", "NUMEROLOTERPS = 7").toString().trimmed(), S("A"))
            << msgs.toStdString();
    }
}

// An invoice without an RPS complement is left out of the lot and said; a range of none such sends nothing.
TEST_F(DbKalvoNfseNotaControlTest, InvoicesWithoutAComplementAreLeftOut)
{
    ResponderOp("RecepcionarLoteRps", Resposta("RecepcionarLoteRps", Aceite("NC-7")));
    Exec("delete from SERVICONOTACOMPLEM where NUMERONS = 1");
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 1\": RPS não foi incluído no lote pois não possui complemento cadastrado.")))
        << msgs.toStdString();
    const QByteArray arquivo = Ler(ArquivoLote());
    EXPECT_EQ(DeCadaRps(arquivo, "Numero").first(), S("2")) << msgs.toStdString();
    EXPECT_EQ(DeCadaRps(arquivo, "Numero").size(), 1);
    // The count declared in the lot has to follow the RPS that got in, here one of two, and not
    // the size of the range.
    EXPECT_EQ(nXml::ValueTagOrEmpty(TnXMLDocument::Carregar(arquivo)->Raiz(), S("QuantidadeRps")), S("1"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("NC-7"));

    Exec("delete from SERVICONOTACOMPLEM");
    // The first half of the test already sent a lot, so the count is taken before the second run
    // and compared after it. The protocol table likewise still holds its one row from that first
    // lot.
    const qsizetype envios = Chamadas("RecepcionarLoteRps").size();
    msgs = Gerar();
    for (const char *m : {"Nenhuma nota da faixa informa pôde ser incluída no lote RPS", "Lote RPS não gerado"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_EQ(Chamadas("RecepcionarLoteRps").size(), envios) << "nothing sent";
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
}

TEST_F(DbKalvoNfseNotaControlTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QByteArray fault = "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                             "<soap12:Fault><soap12:Code><soap12:Value>soap12:Receiver</soap12:Value></soap12:Code>"
                             "<soap12:Reason><soap12:Text xml:lang=\"pt\">Servico indisponivel</soap12:Text>"
                             "</soap12:Reason></soap12:Fault></soap12:Body></soap12:Envelope>";
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {Resposta("RecepcionarLoteRps", RecusaNotaControl("EnviarLoteRpsResposta")),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."), S("E10 - RPS já informado")}},
        {Resposta("RecepcionarLoteRps", S("<EnviarLoteRpsResposta/>")),
         200,
         0,
         {S("A prefeitura não informou o protocolo de recebimento do lote.")}},
        {fault, 500, 0, {S("Erro ao enviar o Lote RPS para o sistema da prefeitura: "), S("Servico indisponivel")}},
        {Resposta("RecepcionarLoteRps", S("fora do ar")), 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {Resposta("RecepcionarLoteRps", Aceite("P")), 200, 6000, {S("tempo limite")}},
    };
    // The last case answers after 6000 ms, which is past this limit of 4 seconds; the other
    // answers have no delay, so they fail for their content and not for the time.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        ResponderOp("RecepcionarLoteRps", c.resposta, c.status, c.atrasoMs);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // As the number stays at 6, each pass of the loop proposes lot 7 again and starts from the
        // same state as the first.
        EXPECT_EQ(NumeroLote(), 6);
    }
}

// The situation decides: 2 is only a warning, 3 says nothing, 4 asks for the lot and stores its NFS-e; a message
// list is reported with the answer file.
TEST_F(DbKalvoNfseNotaControlTest, TheConsultationAsksTheSituationFirst)
{
    LoteAceito(7, "NC-7");
    // Set once for all four cases: the lot's answer is there from the start, so whether it gets
    // asked for depends on the situation alone. pedidosDoLote counts exactly that.
    ResponderOp("ConsultarLoteRps", Resposta("ConsultarLoteRps", Lote(Nfse(701, 1) + Nfse(702, 2))));
    struct Caso {
        QString situacao;
        // Null means that no text is looked for in that case.
        const char *mensagem;
        int pedidosDoLote;
    } casos[] = {
        {Situacao(2), "Lote RPS nº 7 ainda não foi processado pelo sistema da prefeitura.", 0},
        {Situacao(3), nullptr, 0},
        {RecusaNotaControl("ConsultarSituacaoLoteRpsResposta"), "E160 - Regime inválido", 0},
        {Situacao(4), "A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.situacao.toStdString());
        ResponderOp("ConsultaSituacaoLoteRPS", Resposta("ConsultaSituacaoLoteRPS", c.situacao));
        // Requests add up over the loop, so each case compares the difference: 0 for the first
        // three and 1 for situation 4. That case comes last, so the NFS-e checked after the loop
        // can only come from it.
        const qsizetype antes = Chamadas("ConsultarLoteRps").size();
        const QString msgs = Consultar(S("7"));
        if (c.mensagem) {
            EXPECT_TRUE(msgs.contains(S(c.mensagem))) << msgs.toStdString();
        }
        EXPECT_EQ(Chamadas("ConsultarLoteRps").size() - antes, c.pedidosDoLote) << msgs.toStdString();
    }
    const QString situacao = Xml(Chamadas("ConsultaSituacaoLoteRPS").first());
    EXPECT_TRUE(situacao.contains(S("<Cnpj>11222333000181</Cnpj>")) && situacao.contains(S(">123456<")))
        << situacao.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("702"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("C701"));
}

TEST_F(DbKalvoNfseNotaControlTest, TheInvoiceCancellationSendsTheProvidersSignedRequest)
{
    // Gives the invoices the NFS-e 701 and 702 as if a lot had been processed, with status 1. A
    // successful cancellation turns the status into 2, and the refused one further down must not.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 700 + NUMERONS, NFSESTATUS = '1'");
    ResponderOp("CancelarNfse", Resposta("CancelarNfse", Cancelamento()));
    QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    // Compares the day alone; the 09:30 in the provider's answer is not checked.
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1"), S("d")).date(),
              QDate(2024, 3, 20));
    const QString pedido = Xml(Chamadas("CancelarNfse").last());
    EXPECT_TRUE(pedido.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<Numero>701</Numero>")) &&
                pedido.contains(S("<CodigoMunicipio>999</CodigoMunicipio>")) &&
                pedido.contains(S("<CodigoCancelamento>5</CodigoCancelamento>")))
        << pedido.toStdString();
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kNsTipos), "id");

    // Refused: the provider's messages under the line, the one naming its RPS by the texts after it.
    ResponderOp("CancelarNfse", Resposta("CancelarNfse", RecusaNotaControl("CancelarNfseResposta")));
    msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_TRUE(msgs.contains(S("Não foi possível efetuar o cancelamento da NFSe nº .702 (A 000002)")) &&
                msgs.contains(S("E10 - RPS já informado")) && msgs.contains(S("E160 - Regime inválido")))
        << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}

TEST_F(DbKalvoNfseNotaControlTest, TheCommandLineSendsTheLot)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    ResponderOp("RecepcionarLoteRps", Resposta("RecepcionarLoteRps", Aceite("CLI-3")));
    // Appended and not replaced, so the address and namespaces written by SetUp stay. The leading
    // CRLF puts the certificate on a line of its own; it takes the place of the choice a person
    // would make from the list.
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?", {QString(S("\r\nCertificadoEnvio=") + FCert)});
    const TnSaidaLinhaComando r = GerarPelaLinhaComando();
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("O protocolo de recebimento é CLI-3."))) << r.out.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("CLI-3"));
}
