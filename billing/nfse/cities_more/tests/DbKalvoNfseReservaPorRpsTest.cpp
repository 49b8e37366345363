// A lot left reserved by a send that was stopped (no protocol) with a city that answers for each RPS (126 Coplan,
// 17 GovDigital, 56 Goiânia): "Consultar Lote de RPS" asks the city for the lot's RPS one by one against a loopback
// HTTPS server. NFS-e it issued are stored and the lot is recorded as sent; a lot the city has nothing of stays
// reserved until the clerk releases it in the window.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs = "http://www.abrasf.org.br/nfse.xsd";

const char *kNaoEncontrado = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo><Mensagem>RPS não "
                             "encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>";

// The provider's answer to a consultation by RPS, in its service's namespace under the operation called: Coplan's
// in "Tributario", GovDigital's in the ABRASF service namespace, Goiânia's in its own service namespace.
QByteArray Consulta(int sistema, const QString &doc)
{
    switch (sistema) {
    case 126:
        return RespostaSoap(S("nfse_web_service.CONSULTARNFSEPORRPS"), S("outputXML"), doc, true, S("Tributario"));
    case 56:
        return RespostaSoap(S("ConsultarNfseRps"), S("ConsultarNfseRpsResult"), doc, true,
                            S("http://nfse.goiania.go.gov.br/ws/"));
    default:
        return RespostaSoap(S("ConsultarNfsePorRps"), S("outputXML"), doc, true, S("http://nfse.abrasf.org.br"));
    }
}

class DbKalvoNfseReservaPorRpsTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<int>
{
  protected:
    // GovDigital and Goiânia present the certificate on the connection; Coplan does not.
    DbKalvoNfseReservaPorRpsTest() : DbNfseAbrasf2Base(GetParam(), GetParam() != 126) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (GetParam() == 17)
            Sistema(17, S("URLConsultaLote=%1\r\nSoapActionConsultaLote=urn:gd/ConsultarNfsePorRps\r\n"
                          "ElementoRetornoConsultaLote=outputXML")
                            .arg(FServidor->Url(S("/consulta"))));
        else
            Sistema(GetParam());
        nCertificados::DefinirCertificadoEscritorio(1, FCert);
        // Lot 9 was being sent an hour ago when the program was stopped: a reservation of RPS A 1 to 2.
        Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS, "
             "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 9, '', ?, '1', 'A', 1, 2)",
             {QDateTime::currentDateTime().addSecs(-3600)});
    }
    // The city's answer about RPS `rps`: its NFS-e, or that it has none.
    void Responder(int rps, const QString &conteudo)
    {
        FServidor->ResponderAcao(
            QString(),
            {200, S("text/xml"),
             Consulta(GetParam(),
                      S("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(S(kNs), conteudo))},
            S("<Numero>%1</Numero>").arg(rps).toUtf8());
    }
    QStringList RpsPedidos() const
    {
        QStringList r;
        for (const TnRequisicaoTeste &q : Requisicoes()) {
            const auto doc = TnXMLDocument::Carregar(q.Corpo);
            // Goiânia carries the request in ArquivoXML, the others in nfseDadosMsg.
            const auto pedido = TnXMLDocument::CarregarTexto(
                nXml::PegarNodePorNome(doc->Raiz(), GetParam() == 56 ? S("ArquivoXML") : S("nfseDadosMsg")).Texto());
            r << (pedido ? nXml::ValueTagOrEmpty(pedido->Raiz(), S("Numero")) : S("?"));
        }
        return r;
    }
    static QString Status() { return Valor("LOTERPSPROTOCOLO", "STATUS", "NUMEROLOTERPS = 9").toString().trimmed(); }
    static int NumeroLote() { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
    // "Consultar Lote de RPS" of lot 9 run without a window (the office's certificate is its own: nothing is asked).
    QString ConsultarSemJanela() { return Consultar(S("9"), false); }
    // "Consultar Lote de RPS" of lot 9 typed in its window at 1024x768; answers its lines.
    QString ConsultarNaJanela()
    {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        TnFrmPowerParam frm(*c);
        frm.resize(1024, 768);
        frm.show();
        if (!Digitar(frm, {{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S("9")}, {"pPastaDestino", FPasta.path()}}))
            return QString();
        const TnResultadoExecucao r = frm.Executar();
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                            S("/consultar-reserva-sistema-%1.png").arg(GetParam()));
        return r.Mensagem + S("|") + frm.LinhasMensagens().join(S("|"));
    }
};
} // namespace

// The city issued RPS 2 and has nothing of RPS 1: the NFS-e stored, the lot recorded as sent and its number used.
TEST_P(DbKalvoNfseReservaPorRpsTest, WhatTheCityReceivedOfAReservedLotIsStoredAndTheLotRecordedAsSent)
{
    Responder(1, S(kNaoEncontrado));
    Responder(2, CompNfse201(902, 2));
    const QString msgs = ConsultarSemJanela();
    EXPECT_TRUE(msgs.contains(S("Os RPS 1 a 2 da série A são consultados um a um para saber o que a prefeitura "
                                "recebeu.")))
        << msgs.toStdString();
    EXPECT_EQ(RpsPedidos(), (QStringList{S("1"), S("2")}));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902")) << msgs.toStdString();
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").isNull());
    EXPECT_TRUE(msgs.contains(S("A prefeitura recebeu o lote RPS nº 9: 1 de 2 RPS têm NFS-e. O lote fica registrado "
                                "como enviado.")))
        << msgs.toStdString();
    EXPECT_EQ(Status(), S("2"));
    EXPECT_EQ(NumeroLote(), 9) << "the office's next lot comes after it";

    // Now a sent lot: consulted again as any other, without the reservation's explanation.
    Responder(1, CompNfse201(901, 1));
    const QString depois = ConsultarSemJanela();
    EXPECT_FALSE(depois.contains(S("foi reservado em"))) << depois.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901")) << depois.toStdString();
}

// Nothing of the lot at the city: without a window the reservation stays; in the window the clerk releases it.
// A failed exchange says so and offers no release.
TEST_P(DbKalvoNfseReservaPorRpsTest, ALotTheCityHasNothingOfIsReleasedOnlyByTheClerkInTheWindow)
{
    Responder(1, S(kNaoEncontrado));
    Responder(2, S(kNaoEncontrado));
    QString msgs = ConsultarSemJanela();
    EXPECT_EQ(RpsPedidos(), (QStringList{S("1"), S("2")}));
    for (const char *m :
         {"A prefeitura não informou NFS-e de nenhum RPS do lote RPS nº 9.",
          "Para liberar a reserva de um lote que a prefeitura não recebeu, consulte o lote pela janela"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_EQ(Status(), S("1"));
    EXPECT_EQ(NumeroLote(), 6);

    FServidor->ResponderAcao(QString(), {500, S("text/html"), "<html>erro</html>"}, "<Numero>1</Numero>");
    msgs = ConsultarNaJanela();
    EXPECT_EQ(Status(), S("1")) << "a failed consultation releases nothing: " << msgs.toStdString();
    EXPECT_FALSE(Dialogos().Textos().join(u'|').contains(S("não recebeu o lote"))) << "no question asked";

    Responder(1, S(kNaoEncontrado));
    Dialogos().Responder(S("Sim"));
    msgs = ConsultarNaJanela();
    EXPECT_TRUE(msgs.contains(S("A reserva do lote RPS nº 9 foi liberada.")))
        << msgs.toStdString() << Dialogos().Textos().join(u'#').toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
}

// The program itself, as a script runs it: the reserved lot consulted RPS by RPS and its NFS-e stored.
TEST_P(DbKalvoNfseReservaPorRpsTest, TheCommandLineConsultsTheReservedLotRpsByRps)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Responder(1, CompNfse201(901, 1));
    Responder(2, CompNfse201(902, 2));
    const TnSaidaLinhaComando r =
        RodarPrograma({S("TKalvoDPConsultarLoteRPSBase"), S("--param"), S("pCodigoEscrit=1"), S("--param"),
                       S("pNumeroLoteRPS=9"), S("--param"), S("pPastaDestino=") + FPasta.path()});
    const QString &out = r.out;
    EXPECT_EQ(r.rc, 0) << out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(out.contains(S("A prefeitura recebeu o lote RPS nº 9: 2 de 2 RPS têm NFS-e."))) << out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901"));
    EXPECT_EQ(Status(), S("2"));
}

INSTANTIATE_TEST_SUITE_P(DbReservaPorRps, DbKalvoNfseReservaPorRpsTest, ::testing::Values(126, 17, 56),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
