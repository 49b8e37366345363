// System 7 (DSF) end to end against a loopback HTTPS server: invoices made by "Gerar Nota Fiscal" become the DSF
// ReqEnvioLoteRPS (checked element by element: no schema of it is published), written in ISO-8859-1 to the
// component's folder, signed and sent through the LoteRps "enviar"; the city's lot number is recorded and the lot
// consulted, the NFS-e stored; the NFS-e are then cancelled through the same component. Refusals and failed
// exchanges record nothing and leave the office's lot number unchanged.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseCancelamentoApoio.h"
#include "billing/nfse/cities_more/tests/DbNfseDsfApoio.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>

using namespace KalvoAbrasf2Teste;
using namespace DsfTeste;

namespace
{
QByteArray Resposta(const char *op, const QString &doc)
{
    // The operation names both wrappers: enviar gives enviarResponse and enviarReturn. An empty
    // document leaves an empty return element, which the failure tests use as an answer without
    // content.
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns1:%1Response "
             "xmlns:ns1=\"urn:nfse.dsf.loterps\"><%1Return>%2</%1Return></ns1:%1Response></soap:Body>"
             "</soap:Envelope>")
        .arg(S(op), nXml::ConverterXMLParaTexto(doc))
        .toUtf8();
}

class DbKalvoNfseDsfTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseDsfTest() : DbNfseAbrasf2Base(7, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLAmbiente=%1\r\nHostNamespaces=http://dsf.teste").arg(FServidor->Url(S("/WsNFe2/LoteRps")))});
        // This code is expected back in the lot as CodCidade and as MunicipioPrestacao.
        Exec("update MUNICIPIO set CODIGOFEDERAL = '7107' where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        // The component's folders are set inside this temporary one, so without it the test must
        // not go on.
        ASSERT_TRUE(FComponente.isValid());
        TnSettings::Instance().SetValue(S("nfse/dsf/pastaGeradas"), QString(FComponente.path() + S("/Geradas")));
        TnSettings::Instance().SetValue(S("nfse/dsf/pastaCanceladas"), QString(FComponente.path() + S("/Canceladas")));
    }
    void TearDown() override
    {
        // The settings object outlives the fixture, so the values are emptied here. The timeout is
        // set by a single test, but clearing it here also covers a test that ends early.
        TnSettings::Instance().SetValue(S("nfse/dsf/pastaGeradas"), QVariant());
        TnSettings::Instance().SetValue(S("nfse/dsf/pastaCanceladas"), QVariant());
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        DbNfseAbrasf2Base::TearDown();
    }
    // All operations share one address and are told apart by their element's name followed by the
    // closing bracket. That matches the end tag whatever its prefix, and keeps consultarLote> from
    // matching a longer name such as consultarLoteReturn>.
    void ResponderOp(const char *op, const QByteArray &corpo, int status = 200, int atrasoMs = 0)
    {
        FServidor->ResponderAcao(QString(), {status, S("text/xml; charset=utf-8"), corpo, atrasoMs},
                                 QByteArray(QByteArray(op) + ">"));
    }
    // Picks the requests of one operation with the same marker ResponderOp uses, in the order
    // Requisicoes gives them. The list is empty when the operation was not called.
    QList<TnRequisicaoTeste> Chamadas(const char *op) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Corpo.contains(QByteArray(QByteArray(op) + ">")))
                r << q;
        return r;
    }
    // Gives back the document inside the envelope: mensagemXml holds it as text, so reading the
    // node's text undoes the escaping.
    QString Enviado(const TnRequisicaoTeste &q) const
    {
        const auto doc = TnXMLDocument::Carregar(q.Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S("mensagemXml")).Texto();
    }
    // The office's last used lot number, read from the database at each call. The tests find 6
    // while no lot was accepted and 7 after the first one.
    static int NumeroLote() { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
    QTemporaryDir FComponente;
};
} // namespace

TEST_F(DbKalvoNfseDsfTest, ALotIsSignedSentRecordedConsultedAndItsNfseCancelled)
{
    // The type of the district is taken from its name; the rest keeps its leading blank.
    Exec("update BAIRRO set NOMEBAIRRO = 'Jardim América'");
    ResponderOp("enviar", Resposta("enviar", RetornoEnvio("true", "DSF-901")));
    // Both answers are registered before Gerar, because a single run sends the lot and then
    // consults it.
    ResponderOp("consultarLote", Resposta("consultarLote", RetornoConsulta(Nfse(501, 1) + Nfse(502, 2))));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS número 7 foi enviado com sucesso. O número do Lote RPS no sistema da "
                                "prefeitura é: DSF-901.")))
        << msgs.toStdString();
    // The file the component sent: one line in ISO-8859-1, named by the sender and the lot.
    const QByteArray arquivo = Ler(FComponente.path() + S("/Geradas/11222333000181_7.xml"));
    // Fatal, since everything up to the digest is read from this file.
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    EXPECT_FALSE(arquivo.contains('\n'));
    EXPECT_TRUE(arquivo.contains(
        "xsi:schemaLocation=\"http://dsf.teste/WsNFe2/lote http://dsf.teste/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\""));
    // A file of the same name is also left in the folder given as the run's destination; here only
    // its presence matters.
    EXPECT_FALSE(Ler(FPasta.path() + S("/11222333000181_7.xml")).isEmpty());
    // The bytes are ISO-8859-1, so they are turned into text as Latin-1 before parsing.
    const auto doc = TnXMLDocument::CarregarTexto(QString::fromLatin1(arquivo));
    const TnXmlNode raiz = doc->Raiz();
    EXPECT_EQ(raiz.LocalName(), S("ReqEnvioLoteRPS"));
    EXPECT_EQ(raiz.NamespaceURI(), S(kNsLote));
    const TnXmlNode cab = raiz.PrimeiroFilho(S("Cabecalho"));
    // Only the root is in the lot's namespace; its header stands in none.
    EXPECT_TRUE(cab.NamespaceURI().isEmpty());
    QStringList nomes;
    // Names and values are joined in document order, so the one comparison below also catches an
    // element that is missing, added or moved. The total of 2300.00 is the 1500.00 of the first
    // invoice plus the 800.00 of the second.
    for (const TnXmlNode &f : cab.Filhos())
        nomes << f.LocalName() + S("=") + f.Texto();
    EXPECT_EQ(nomes.join(u';').toStdString(),
              "CodCidade=7107;CPFCNPJRemetente=11222333000181;RazaoSocialRemetente=MATRIZ;transacao=true;"
              "dtInicio=2024-03-15;dtFim=2024-03-15;QtdRPS=2;ValorTotalServicos=2300.00;ValorTotalDeducoes=0.00;"
              "Versao=1;MetodoEnvio=WS");
    const TnXmlNode lote = raiz.PrimeiroFilho(S("Lote"));
    EXPECT_EQ(lote.Atributo(S("Id")), S("lote:"));
    const QList<TnXmlNode> rps = lote.Filhos(S("RPS"));
    // Fatal, because both positions are indexed from here on.
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(rps[0].Atributo(S("Id")), S("rps:1"));
    EXPECT_EQ(rps[1].Atributo(S("Id")), S("rps:2"));
    struct Caso {
        int rps;
        const char *elemento, *valor;
    } casos[] = {
        {0, "InscricaoMunicipalPrestador", "123456"},
        {0, "SerieRPS", "NF"},
        {0, "NumeroRPS", "1"},
        {0, "SituacaoRPS", "N"},
        {0, "CPFCNPJTomador", "12345678000195"},
        {0, "RazaoSocialTomador", "PADARIA PAO & CIA"},
        {0, "TipoRecolhimento", "R"},
        {1, "TipoRecolhimento", "A"},
        {0, "TipoBairroTomador", "JARDIM"},
        {0, "BairroTomador", " AMERICA"},
        {0, "CEPTomador", "01310100"},
        {0, "MunicipioPrestacao", "7107"},
        {0, "Operacao", "A"},
        {0, "DataEmissaoNFSeSubstituida", "1900-01-01"},
        {1, "RazaoSocialTomador", "JOSE DA SILVA"},
        {0, "AliquotaAtividade", "2.50"},
        {1, "AliquotaAtividade", "2.50"},
    };
    // An absent element reads as empty, and no expected value is empty, so a missing one fails
    // too. The texts come out in capitals without accents: Jardim América is split into JARDIM and
    // AMERICA, the latter with its blank.
    for (const Caso &c : casos)
        EXPECT_EQ(nXml::ValueTagOrEmpty(rps[c.rps], S(c.elemento)), S(c.valor)) << c.rps << " " << c.elemento;
    const QList<TnXmlNode> itens = rps[0].PrimeiroFilho(S("Itens")).Filhos(S("Item"));
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("ValorTotal")), S("1500.00"));
    // The digest of the fixed-width summary of the first RPS, recomputed from its own elements.
    const auto t = [&](const char *e) { return nXml::ValueTagOrEmpty(rps[0], S(e)); };
    // Each piece has a fixed width: 11 + 5 + 12 + 8 + 2 + 1 + 1 + 15 + 15 + 1 + 9 + 14 = 94. The
    // registration 123456 becomes 00000123456, the date 2024-03-15 becomes 20240315, and 1500.00
    // is written in cents as 000000000150000. The activity code is filled with zeros on its right,
    // unlike the numbers.
    const QString resumo = t("InscricaoMunicipalPrestador").rightJustified(11, u'0') + S("NF   ") + S("000000000001") +
                           t("DataEmissaoRPS").left(10).remove(u'-') + t("Tributacao").leftJustified(2) + S("N") +
                           S("S") + S("000000000150000") + QString(15, u'0') + S("0") +
                           t("CodigoAtividade").leftJustified(9, u'0') + S("12345678000195");
    // Padding does not shorten a value that is too long, so the size check shows that no piece
    // outgrew its width before the digests are compared.
    ASSERT_EQ(resumo.size(), 94);
    // The digest is compared as 40 lower-case hexadecimal digits, the form toHex gives.
    EXPECT_EQ(t("Assinatura"),
              QString::fromLatin1(QCryptographicHash::hash(resumo.toLatin1(), QCryptographicHash::Sha1).toHex()));

    // What the city received: the lot signed as a whole, the protocol recorded, the NFS-e stored by the consultation.
    const QList<TnRequisicaoTeste> envios = Chamadas("enviar");
    ASSERT_EQ(envios.size(), 1);
    const QString enviado = Enviado(envios[0]);
    // The text occurs in the opening and in the closing tag, so two finds make one signature: the
    // RPS carry none of their own.
    EXPECT_EQ(enviado.count(S("SignatureValue>")) / 2, 1);
    Assinada(enviado, "ReqEnvioLoteRPS", 1, S(kNsLote));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("DSF-901"));
    // The counter moves from 6 to 7 once the city has accepted the lot.
    EXPECT_EQ(NumeroLote(), 7);
    // The consultation must use the number the city returned, not our own 7.
    EXPECT_TRUE(Enviado(Chamadas("consultarLote").value(0)).contains(S("<NumeroLote>DSF-901</NumeroLote>")));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("502"));

    // Cancellation: the first accepted (its verification code kept), the second refused with the city's reasons.
    ResponderOp("cancelar", Resposta("cancelar", RetornoCancelamento(NotaCancelada(501, "CANC-1"))));
    // The last argument is the invoice: number 1, which the consultation above tied to NFS-e 501.
    QString canc = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(canc.contains(S("1 NFSe cancelada(s) com sucesso."))) << canc.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIFCANCEL", "NUMERONS = 1").toString(), S("CANC-1"));
    const QString pedido = Enviado(Chamadas("cancelar").value(0));
    // Both values were stored by the consultation, 501 as the number and D501 as its verification
    // code, so this part depends on the sending before it.
    EXPECT_TRUE(pedido.contains(S("<NumeroNota>501</NumeroNota>")) && pedido.contains(S("D501")))
        << pedido.toStdString();
    Assinada(pedido, "ReqCancelamentoNFSe", 1, S(kNsLote));
    // Counted before the second cancellation is run, so the one file belongs to the accepted
    // request.
    EXPECT_EQ(QDir(FComponente.path() + S("/Canceladas")).entryList(QDir::Files).size(), 1);

    ResponderOp("cancelar", Resposta("cancelar", RetornoCancelamento(QString(), Erro("E77", S("Nota já cancelada")))));
    canc = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_TRUE(canc.contains(S("Não foi possível efetuar o cancelamento da NFSe nº .")) &&
                canc.contains(S("E77 - Nota já cancelada")))
        << canc.toStdString();
    // Status 2 is what the accepted cancellation wrote on invoice 1; the refused one must not
    // write it on invoice 2.
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}

TEST_F(DbKalvoNfseDsfTest, RefusalsAndFailedExchangesRecordNothing)
{
    // Written whole instead of through Resposta, because a fault stands directly in the body, in
    // place of the operation's response.
    const QByteArray fault =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
        "soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault></soap:Body>"
        "</soap:Envelope>";
    const char *processamento =
        "O Lote RPS não pôde ser processado pelo sistema da prefeitura, pois o mesmo possui problemas.";
    // Each case gives the body, the HTTP status, the delay before the answer and the texts the run
    // must report. An answer of "true" without a lot number counts as a refusal, since there is
    // nothing to record or to consult by.
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {Resposta("enviar", RetornoEnvio("false", "", Erro("E12", S("RPS duplicado")))),
         200,
         0,
         {S(processamento), S("E12 - RPS duplicado")}},
        {Resposta("enviar", RetornoEnvio("true", "")), 200, 0, {S(processamento)}},
        {Resposta("enviar", QString()), 200, 0, {S("Ocorreu um erro desconhecido na tentativa de envio do Lote RPS.")}},
        {fault, 500, 0, {S("Servico indisponivel")}},
        {Resposta("enviar", S("servico em manutencao")), 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {Resposta("enviar", RetornoEnvio("true", "X")), 200, 6000, {S("tempo limite")}},
    };
    // The last case answers after 6000 ms, beyond these 4 seconds, while the others answer without
    // delay. TearDown clears the value.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        // The first message names the case in a failure, so each case needs at least one.
        SCOPED_TRACE(c.mensagens.first().toStdString());
        ResponderOp("enviar", c.resposta, c.status, c.atrasoMs);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // The cases run one after another on the same database, so each starts from 6 again only
        // because the one before left the number alone.
        EXPECT_EQ(NumeroLote(), 6);
    }
    // Consulting follows only an accepted lot, and none of the cases produced one.
    EXPECT_TRUE(Chamadas("consultarLote").isEmpty());
}

// A faulty invoice stops the lot before anything is written or sent.
TEST_F(DbKalvoNfseDsfTest, AnInvoiceWithoutItemsLeavesNoLot)
{
    // Only the second invoice loses its items; the first is still complete, yet the lot must not
    // go out with it alone.
    Exec("delete from SERVICONOTAITEM where NUMERONS = 2");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Nota 2 A não possui ítens.")) && msgs.contains(S("Lote RPS não gerado")))
        << msgs.toStdString();
    // A folder that was not created also lists as empty, so this holds whether or not the run made
    // it.
    EXPECT_TRUE(QDir(FComponente.path() + S("/Geradas")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Requisicoes().isEmpty());
    EXPECT_EQ(NumeroLote(), 6);
}

// An invoice without its RPS complement: no activity, operation or taxation in their places, the two read for the
// digest standing empty after the items, and the digest taking blanks and zeros for them.
TEST_F(DbKalvoNfseDsfTest, AnInvoiceWithoutComplementKeepsItsDigestPieces)
{
    Exec("delete from SERVICONOTACOMPLEM where NUMERONS = 2");
    // The city refuses this lot, which keeps the run from consulting. The file can still be read,
    // because it is written before the sending.
    ResponderOp("enviar", Resposta("enviar", RetornoEnvio("false", "")));
    const QString msgs = Gerar();
    const QByteArray arquivo = Ler(FComponente.path() + S("/Geradas/11222333000181_7.xml"));
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    const auto doc = TnXMLDocument::CarregarTexto(QString::fromLatin1(arquivo));
    const QList<TnXmlNode> rps = doc->Raiz().PrimeiroFilho(S("Lote")).Filhos(S("RPS"));
    ASSERT_EQ(rps.size(), 2);
    QStringList depois;
    // Walks the siblings after the items until the null node that ends them, so the result shows
    // exactly what follows and in which order.
    for (TnXmlNode n = rps[1].PrimeiroFilho(S("Itens")).Proximo(); !n.IsNull(); n = n.Proximo())
        depois << n.LocalName() + S("=") + n.Texto();
    EXPECT_EQ(depois.join(u';').toStdString(), "Tributacao=;CodigoAtividade=");
    EXPECT_TRUE(rps[1].PrimeiroFilho(S("Operacao")).IsNull());
    const auto t = [&](const char *e) { return nXml::ValueTagOrEmpty(rps[1], S(e)); };
    // The same 94 places as for a complete invoice: the taxation is two blanks and the activity
    // nine zeros. The amount 800.00 is 80000 in cents, and the eleven digits of the customer's CPF
    // get three zeros in front to fill 14.
    const QString resumo = t("InscricaoMunicipalPrestador").rightJustified(11, u'0') + S("NF   ") + S("000000000002") +
                           t("DataEmissaoRPS").left(10).remove(u'-') + S("  ") + S("N") + S("N") +
                           S("000000000080000") + QString(15, u'0') + S("0") + S("000000000") + S("00011144477735");
    EXPECT_EQ(t("Assinatura"),
              QString::fromLatin1(QCryptographicHash::hash(resumo.toLatin1(), QCryptographicHash::Sha1).toHex()));
    // The refused lot: no row, the number where it was.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // The number does not move even though the file for lot 7 was written.
    EXPECT_EQ(NumeroLote(), 6);
}

// "Gerar RPS NFSe" typed in its window at 1024x768, the office's own certificate signing.
TEST_F(DbKalvoNfseDsfTest, TheLotIsSentFromTheWindow)
{
    nCertificados::DefinirCertificadoEscritorio(1, FCert);
    ResponderOp("enviar", Resposta("enviar", RetornoEnvio("true", "DSF-W")));
    ResponderOp("consultarLote", Resposta("consultarLote", RetornoConsulta(Nfse(701, 1) + Nfse(702, 2))));
    // Declared before the window, which works on it by reference, so the window is destroyed
    // first.
    auto g = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    TnFrmPowerParam frm(*g);
    frm.resize(1024, 768);
    frm.show();
    // The first entry spells out the pair, which fixes the element type for the plain braces that
    // follow.
    for (const auto &[alias, texto] : {std::pair{"pCodigoEscrit", S("1")},
                                       {"pSerieNF", S("A")},
                                       {"pNumNotaInicio", S("1")},
                                       {"pNumNotaFinal", S("2")},
                                       {"pPath", FPasta.path()}}) {
        // The cast gives null when the editor is missing or of another kind, so it is checked
        // before use.
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setText(texto);
        // Setting the text from code does not emit this signal, so it is sent by hand, as leaving
        // the field would do.
        emit ed->editingFinished();
    }
    frm.Executar();
    // The picture is taken only when the variable names a folder; its outcome does not affect the
    // test.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerar-rps-dsf.png"));
    const QString linhas = frm.LinhasMensagens().join(S("|"));
    EXPECT_TRUE(linhas.contains(S("O número do Lote RPS no sistema da prefeitura é: DSF-W."))) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("701"));
}

TEST_F(DbKalvoNfseDsfTest, TheCommandLineSendsTheLotAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    ResponderOp("enviar", Resposta("enviar", RetornoEnvio("true", "DSF-CLI")));
    // Only one NFS-e comes back here, for RPS 1, so only invoice 1 is checked below.
    ResponderOp("consultarLote", Resposta("consultarLote", RetornoConsulta(Nfse(801, 1))));
    // Appended to the settings instead of replacing them, so the address and the namespaces from
    // SetUp stay. The leading CR LF starts a new entry.
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?", {QString(S("\r\nCertificadoEnvio=") + FCert)});
    // The folder and the CA are passed as named variables. The folder differs from the Geradas of
    // SetUp, so a file found in it shows that the variable was used.
    const TnSaidaLinhaComando r =
        GerarPelaLinhaComando({{S("KALVO_NFSE_DSF_PASTAGERADAS"), FComponente.path() + S("/cli")},
                               {S("KALVO_NFSE_ARQUIVOCA"), FCerts.CaPem}});
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("O número do Lote RPS no sistema da prefeitura é: DSF-CLI."))) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(FComponente.path() + S("/cli/11222333000181_7.xml")));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
}

// A cancellation the component cannot complete lists what is left for the city's site; an empty answer stops the
// path; neither records anything.
TEST_F(DbKalvoNfseDsfTest, CancellationsThatFailRecordNothing)
{
    // Makes the invoices look already issued without sending a lot: invoice 1 gets NFS-e 901 and
    // invoice 2 gets 902, each with a verification code and status 1.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSECODIGOVERIF = 'V', NFSESTATUS = '1'");
    struct Caso {
        QByteArray resposta;
        int status;
        QStringList mensagens;
    } casos[] = {
        {"<html>erro</html>",
         500,
         {S("Não foi possível conectar ao sistema da prefeitura."),
          S("Você precisará acessar o site da prefeitura para cancelar as seguintes NFSe: ")}},
        {Resposta("cancelar", QString()),
         200,
         {S("Ocorreu um erro desconhecido na tentativa de cancelar a NFSe relativo ao RPS ")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        ResponderOp("cancelar", c.resposta, c.status);
        const QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        // Both cases cancel the same invoice, which the second can do only if the first left its
        // status as it was.
        EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    }
}
