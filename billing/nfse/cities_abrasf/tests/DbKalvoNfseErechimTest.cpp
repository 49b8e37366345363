// System 49 against a loopback HTTPS server: the invoices of "Gerar Nota Fiscal" become an ABRASF 2.01 synchronous
// lot that the published schema accepts, the lot signed and sent in the city's CDATA envelope; the NFS-e of the
// answer go straight onto the RPS complements (no protocol, no consultation), the RPS sequence moves on, and the
// invoice's cancellation reaches the same city. Refusals and failed exchanges leave the numbers where they were.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/modules/LinhaComando.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QLineEdit>
#include <QTest>

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs = "http://www.abrasf.org.br/nfse.xsd";

QString Nfse(int numero, int rps)
{
    const QByteArray emissao = S("2024-03-15T10:05:0%1").arg(rps).toUtf8();
    return CompNfse201(numero, rps, emissao.constData(), "E%1X");
}

// The city's answer document as its service returns it: the text of outputXML, in the city service's namespace.
QByteArray Saida(const QString &operacao, const QString &doc)
{
    return RespostaSoap(operacao, S("outputXML"), doc, true, S("http://nfse.abrasf.org.br"));
}

QByteArray Emitidas(const QString &nfse)
{
    return Saida(S("EnviarLoteRpsSincrono"),
                 S("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><ListaNfse>%2</ListaNfse>"
                   "</EnviarLoteRpsSincronoResposta>")
                     .arg(S(kNs), nfse));
}

class DbKalvoNfseErechimTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseErechimTest() : DbNfseAbrasf2Base(49) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(49, S("URLCancelamento=") + FServidor->Url(S("/cancelamento")));
        // The cancellation's answers in the shape of the city's ABRASF 2.01 schema. (The synchronous send's answer is
        // not checked: the published 2.01 schema holds one CompNfse per ListaNfse, the city answers a lot with all.)
        FServidor->Operacao({.Caminho = S("/cancelamento"),
                             .DocumentoResposta = S("CancelarNfseResposta"),
                             .EsquemaResposta = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd")});
    }
    // "Gerar RPS NFSe" with the next RPS identifier typed; answers the messages.
    QString GerarComId(const QString &id) { return Gerar(1, 2, {S("pIdUnicoNfse=") + id}); }
    QList<TnRequisicaoTeste> Em(const char *caminho) const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S(caminho))
                r << q;
        return r;
    }
    static QString Dados(const TnRequisicaoTeste &q, const char *elemento = "nfseDadosMsg")
    {
        const auto doc = TnXMLDocument::Carregar(q.Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S(elemento)).Texto();
    }
    // The cancellation of invoice `numero`, the city answering `resposta` (its confirmation unless given); the run's
    // exit code in `saida`.
    QString Cancelar(int numero, const QString &resposta = QString(), int *saida = nullptr)
    {
        Responder(S("/cancelamento"),
                  Saida(S("CancelarNfse"), resposta.isEmpty()
                                               ? CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNs), numero)
                                               : resposta));
        Dialogos().ResponderLista(0);
        QString texto;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPCancelarExcluirNotaFiscal"),
            {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pDataInicial=01/03/2024"), S("pDataFinal=31/03/2024"),
             S("pOperacao=3"), S("pNumeroNS=%1").arg(numero), S("pPathRetornoNFSe=") + FAmbiente.Pasta()},
            &texto);
        if (saida)
            *saida = r.CodigoSaida();
        return texto + r.Mensagem;
    }
};
} // namespace

TEST_F(DbKalvoNfseErechimTest, TheLotIsSignedSentItsNfseStoredAndItsInvoiceCancelledWithTheCity)
{
    Responder(S("/envio"), Emitidas(Nfse(501, 1) + Nfse(502, 2)));
    const QString msgs = GerarComId(S("41"));
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura.")))
        << msgs.toStdString();
    for (const char *linha : {"NFSe Nº 501 (A 1)", "NFSe Nº 502 (A 2)"})
        EXPECT_TRUE(msgs.contains(S(linha))) << linha << "\n" << msgs.toStdString();

    // The file keeps the lot's identifier only; the RPS carry the sequence typed.
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto lote = TnXMLDocument::Carregar(arquivo);
    const TnXmlNode loteRps = lote->Raiz().PrimeiroFilho(S("LoteRps"));
    EXPECT_EQ(lote->Raiz().LocalName(), S("EnviarLoteRpsSincronoEnvio"));
    EXPECT_EQ(loteRps.Atributo(S("Id")), S("lote1"));
    EXPECT_FALSE(arquivo.contains("versao="));
    const QList<TnXmlNode> decl = nXml::PegarNodesPorNome(lote->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    ASSERT_EQ(decl.size(), 2);
    EXPECT_EQ(decl[0].Atributo(S("Id")), S("41"));
    EXPECT_EQ(decl[1].Atributo(S("Id")), S("42"));
    struct Caso {
        const char *elemento, *nota1, *nota2;
    } casos[] = {
        {"Aliquota", "02.50", "02.50"},
        {"ValorIss", "37.50", "0.00"},
        {"ValorPis", "0.00", "0.00"},
        {"IssRetido", "1", "2"},
        {"InscricaoMunicipal", "000000", "000000"}, // of the taker
        {"Competencia", "2024-03-15", "2024-03-15"},
        {"MunicipioIncidencia", "3550308", "3550308"},
    };
    for (const Caso &c : casos) {
        const auto valor = [&](int i) {
            const TnXmlNode base = S(c.elemento) == S("InscricaoMunicipal")
                                       ? nXml::PegarNodePorNome(decl[i], S("IdentificacaoTomador"))
                                       : decl[i];
            return nXml::ValueTagOrEmpty(base, S(c.elemento));
        };
        EXPECT_EQ(valor(0), S(c.nota1)) << c.elemento;
        EXPECT_EQ(valor(1), S(c.nota2)) << c.elemento;
    }
    EXPECT_TRUE(nXml::PegarNodePorNome(decl[0], S("CodigoCnae")).IsNull());

    // What the city received: the header of version 0.01 / 2.01, the lot with its version after its identifier,
    // valid under the published schema, the lot's signature verified.
    const QList<TnRequisicaoTeste> envios = Em("/envio");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].TitularCertificadoCliente, FCerts.TitularCliente);
    const QString cabecalho = Dados(envios[0], "nfseCabecMsg");
    EXPECT_TRUE(cabecalho.contains(S("versao=\"0.01\"")) && cabecalho.contains(S("<versaoDados>2.01</versaoDados>")))
        << cabecalho.toStdString();
    EXPECT_TRUE(envios[0].Corpo.contains("<ns2:EnviarLoteRpsSincrono xmlns:ns2=")) << envios[0].Corpo.toStdString();
    const QString enviado = Dados(envios[0]);
    EXPECT_TRUE(enviado.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_TRUE(enviado.contains(S("<LoteRps Id=\"lote1\" versao=\"2.01\">"))) << enviado.left(300).toStdString();
    const TnValidacaoSchema v = ValidarComSchema(enviado, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    EXPECT_EQ(enviado.count(S("SignatureValue>")) / 2, 1);
    Assinada(enviado, "LoteRps", 1, S(kNs));

    // Stored at once: no protocol, the lot number used, the sequence moved past the last RPS sent.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("E502X"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 5, 2)));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("1"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    EXPECT_EQ(FFrente->Param(S("pIdUnicoNfse")).GetAsString(), S("43"));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Envio_Lote_7_response.xml")));

    // And back: the second invoice cancelled with the city, the request signed.
    const QString texto = Cancelar(2);
    EXPECT_TRUE(texto.contains(S("1 NFSe cancelada(s) com sucesso."))) << texto.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
    const QList<TnRequisicaoTeste> cancelamentos = Em("/cancelamento");
    ASSERT_EQ(cancelamentos.size(), 1);
    EXPECT_TRUE(cancelamentos[0].Corpo.contains("<ns2:CancelarNfse xmlns:ns2="));
    EXPECT_EQ(cancelamentos[0].TitularCertificadoCliente, FCerts.TitularCliente);
    const QString pedido = Dados(cancelamentos[0]);
    EXPECT_TRUE(pedido.contains(S("<Numero>502</Numero>"))) << pedido.toStdString();
    const TnVerificacaoXmlsec1 a =
        VerificarComXmlsec1(pedido, S("InfPedidoCancelamento"), FCerts.CaPem, 1, S(kNs), S("Id"));
    EXPECT_TRUE(a.Ok) << a.Saida.toStdString();

    // The city's refusal, in the 2.01 shape: its message named and the NFS-e left issued; the invoice's own
    // cancellation stays, so the run ends 3.
    int saida = 0;
    const QString recusa = Cancelar(1, CancelamentoNfseTeste::RecusaCancelamento(S(kNs)), &saida);
    EXPECT_TRUE(recusa.contains(S("Não foi possível excluir a NFSe"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(S(CancelamentoNfseTeste::kRecusaCancelamento))) << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(S("cancelada(s) com sucesso"))) << recusa.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    EXPECT_EQ(saida, 3) << recusa.toStdString();
}

TEST_F(DbKalvoNfseErechimTest, RefusalsAndFailedExchangesStoreNothingAndKeepTheNumbers)
{
    const QByteArray fault = FalhaServico();
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {Saida(S("EnviarLoteRpsSincrono"), Recusa(S("EnviarLoteRpsSincronoResposta"))),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."),
          S("E10 - RPS já informado - Verifique"), S("E160 - CNPJ do prestador inválido")}},
        // Neither messages nor NFS-e: nothing was issued.
        {Emitidas(QString()), 200, 0, {S("A resposta da prefeitura não traz as NFS-e geradas pelo lote.")}},
        {fault, 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {"servico em manutencao", 200, 0, {S("não é um XML válido")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {Emitidas(Nfse(1, 1)), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        FServidor->Responder(S("/envio"), {c.status, S("text/xml"), c.resposta, c.atrasoMs});
        const QString msgs = GerarComId(S("41"));
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        EXPECT_EQ(FFrente->Param(S("pIdUnicoNfse")).GetAsString(), S("41"));
    }
}

// A person at the window: the sequence field is offered only for this system, typed with the rest, and shows the
// next identifier after the city issued the NFS-e.
TEST_F(DbKalvoNfseErechimTest, TheWindowTakesTheRpsSequenceAndShowsTheNextOne)
{
    Responder(S("/envio"), Emitidas(Nfse(601, 1) + Nfse(602, 2)));
    auto gerar = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    TnFrmPowerParam frm(*gerar);
    KalvoTeste::Mostrar(frm);
    EXPECT_EQ(frm.size(), QSize(1024, 768));
    Digitar(frm, "pCodigoEscrit", S("1"));
    auto *id = qobject_cast<QLineEdit *>(frm.Editor(S("pIdUnicoNfse")));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isEnabled());
    Digitar(frm, "pSerieNF", S("A"));
    Digitar(frm, "pNumNotaInicio", S("1"));
    Digitar(frm, "pNumNotaFinal", S("2"));
    Digitar(frm, "pIdUnicoNfse", S("10"));
    Digitar(frm, "pPath", FPasta.path());
    Dialogos().ResponderLista(0);
    const TnResultadoExecucao r = frm.Executar();
    const QString msgs = frm.LinhasMensagens().join(S("|"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerar-rps-sistema-49.png"));
    EXPECT_TRUE(msgs.contains(S("NFSe Nº 602 (A 2)"))) << r.Mensagem.toStdString() << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("602"));
    EXPECT_EQ(id->text(), S("12"));

    // Another office system: the field is not offered.
    Exec("update CFGESCRITORIO set SISTEMANFSE = 82 where CODIGOESCRIT = 1");
    Digitar(frm, "pCodigoEscrit", S("1"));
    EXPECT_FALSE(id->isEnabled());
}

// The program itself, as a script runs it: the lot sent with its sequence and the NFS-e stored, then the invoice
// cancelled with the city, each a run of its own.
TEST_F(DbKalvoNfseErechimTest, TheCommandLineSendsTheLotAndCancelsTheInvoiceWithTheCity)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?",
         {QString(S("\r\nCertificadoEnvio=") + FCerts.TitularCliente)});
    Responder(S("/envio"), Emitidas(Nfse(801, 1) + Nfse(802, 2)));
    Responder(S("/cancelamento"),
              Saida(S("CancelarNfse"), CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNs), 801)));
    const TnSaidaLinhaComando envio = GerarPelaLinhaComando({}, {S("pIdUnicoNfse=5")});
    QString saida = envio.out + envio.err;
    EXPECT_EQ(envio.rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("NFSe Nº 801 (A 1)"))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
    EXPECT_TRUE(Dados(Em("/envio").first()).contains(S("InfDeclaracaoPrestacaoServico Id=\"5\"")));

    const TnSaidaLinhaComando cancelamento = CancelarPelaLinhaComando();
    saida = cancelamento.out + cancelamento.err;
    EXPECT_EQ(cancelamento.rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("1 NFSe cancelada(s) com sucesso."))) << saida.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
}
