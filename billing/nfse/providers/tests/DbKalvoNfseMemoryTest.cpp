// System 102 against the loopback integrator: the WSDL names the service, every call is RPC SOAP in ISO-8859-1 with
// the provider's CNPJ, the municipality and the validation hash; the lot has the integrator's own constants, the
// accepted lot is consulted by protocol and its NFS-e stored; errors come back accented and are read as such; the
// cancellation is asked of the service. From the window, the command line and the processes as the tests run them.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace KalvoProvedoresTeste;

namespace
{
const char *kHash = "H-5f3a9c";

QString Acao(const char *operacao)
{
    return S("urn:loterpswsdl#tm_lote_rps_service.") + S(operacao);
}

// The service's answer to `operacao`: its result string (an XML text) escaped in "return", the whole envelope in
// ISO-8859-1 as the integrator sends it.
TnRespostaTeste Resposta(const char *operacao, const QString &resultado, int status = 200)
{
    const QString env =
        S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><ns1:tm_lote_rps_service.%1Response "
          "xmlns:ns1=\"urn:loterpswsdl\"><return xsi:type=\"xsd:string\">%2</return>"
          "</ns1:tm_lote_rps_service.%1Response></SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(S(operacao), nXml::ConverterXMLParaTexto(resultado));
    return {status, S("text/xml; charset=ISO-8859-1"), env.toLatin1()};
}

// An issued NFS-e as the consultation lists it: the document inside nota/xml, in CDATA or escaped.
QString NotaConsulta(int numero, int rps, bool cdata)
{
    // The escaped document carries its own CDATA markers, which the provider drops.
    const QString nfse = S("<Nfse><Numero>%1</Numero><NumeroRps>%2</NumeroRps><CodigoVerificacao>%3"
                           "</CodigoVerificacao><DataEmissao>16/03/2024 09:30:00</DataEmissao></Nfse>")
                             .arg(numero)
                             .arg(rps)
                             .arg(cdata ? S("CV%1").arg(numero) : S("<![CDATA[CV%1]]>").arg(numero));
    return S("<nota><xml>%1</xml></nota>")
        .arg(cdata ? S("<![CDATA[") + nfse + S("]]>") : nXml::ConverterXMLParaTexto(nfse));
}

class DbKalvoNfseMemoryTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseMemoryTest() : DbNfseProvedoresBase(102, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(102, S("Url=%1\r\nhashValidador=%2\r\nUrlSchemaRps=http://memory.test/nfse/rps/xsd/rps.xsd")
                         .arg(FServidor->Url(S("/ws/lote_rps_service.php?wsdl")), S(kHash)));
        FServidor->Responder(
            S("/ws/lote_rps_service.php"),
            {200, S("text/xml; charset=utf-8"),
             S("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" targetNamespace=\"urn:loterpswsdl\">"
               "<service name=\"outro\"><port name=\"loterpswsdlPort\"><soap:address location=\"%1\"/></port>"
               "</service><service name=\"loterpswsdl\"><port name=\"loterpswsdlPort\" binding=\"tns:b\">"
               "<soap:address location=\"%2\"/></port></service></definitions>")
                 .arg(FServidor->Url(S("/errado")), FServidor->Url(S("/ws/servico")))
                 .toUtf8()});
    }
    void Aceitar(const char *protocolo)
    {
        FServidor->ResponderAcao(
            Acao("importarLoteRPS"),
            Resposta("importarLoteRPS", S("<retorno><protocolo>%1</protocolo></retorno>").arg(S(protocolo))));
    }
    // The SOAP calls (the WSDL reads aside).
    QList<TnRequisicaoTeste> Chamadas() const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Metodo == S("POST"))
                r << q;
        return r;
    }
    // A string argument of a call, as the service reads it.
    static QString Argumento(const TnRequisicaoTeste &q, const char *nome)
    {
        const auto doc = TnXMLDocument::Carregar(q.Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S(nome)).Texto();
    }
};
} // namespace

TEST_F(DbKalvoNfseMemoryTest, TheLotCarriesTheIntegratorsConstantsAndIsConsultedByProtocol)
{
    Aceitar("P-55");
    FServidor->ResponderAcao(Acao("consultarLoteRPS"),
                             Resposta("consultarLoteRPS", S("<retorno><notas>") + NotaConsulta(901, 1, true) +
                                                              S("<nota><numero>999</numero></nota>") +
                                                              NotaConsulta(902, 2, false) + S("</notas></retorno>")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é P-55."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("CV902"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("P-55"));

    // The lot file: the fixed Id of the lot, the bare RPS numbers, no series, the constants, names without accents.
    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(lote.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsEnvio "
                                  "xmlns:xs=\"http://memory.test/nfse/rps/xsd/rps.xsd\" "
                                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><LoteRps "
                                  "codMunicipio=\"3550308\" versao=\"1\" Id=\"999999\"><NumeroLote>7</NumeroLote>")))
        << lote.toStdString();
    const auto doc = TnXMLDocument::CarregarTexto(lote);
    const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(doc->Raiz(), S("InfRps"));
    ASSERT_EQ(inf.size(), 2);
    EXPECT_EQ(inf[1].Atributo(S("Id")), S("2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("QuantidadeRps")), S("2"));
    EXPECT_TRUE(lote.contains(S("<Numero>1</Numero><Serie/><Tipo>1</Tipo>"))) << lote.toStdString();
    for (const char *constante : {"ValorDeducoes", "OutrasRetencoes", "DescontoIncondicionado", "DescontoCondicionado"})
        EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S(constante)), S("0.00")) << constante;
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("IssRetido")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[1], S("IssRetido")), S("2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("CodigoTributacaoMunicipio")), S("1.05"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("RazaoSocial")), S("Padaria Pao & Cia"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[1], S("RazaoSocial")), S("Jose da Silva"));
    EXPECT_EQ(TnXmlUtils::GetText(inf[1], TnXmlUtils::X({S("CpfCnpj"), S("Cpf")})), S("11144477735"));
    // The provider's municipal registration, as the lot's header has it, not the state one.
    EXPECT_EQ(TnXmlUtils::GetText(inf[0], TnXmlUtils::X({S("Prestador"), S("InscricaoMunicipal")})),
              nXml::ValueTagOrEmpty(doc->Raiz(), S("InscricaoMunicipal")));
    const TnXmlNode tomador = nXml::PegarNodePorNome(inf[0], S("Tomador"));
    EXPECT_EQ(tomador.Filhos().last().LocalName(), S("Telefone"));
    EXPECT_FALSE(tomador.PrimeiroFilho(S("Email")).IsNull());

    // Two calls in ISO-8859-1 to the address the WSDL names, each with its action and the four arguments.
    const QList<TnRequisicaoTeste> c = Chamadas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].Caminho, S("/ws/servico"));
    EXPECT_EQ(c[0].Cabecalhos.value(S("content-type")), S("text/xml; charset=ISO-8859-1"));
    EXPECT_TRUE(c[0].Corpo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_EQ(c[0].Cabecalhos.value(S("soapaction")), S("\"%1\"").arg(Acao("importarLoteRPS")));
    EXPECT_EQ(Argumento(c[0], "xml"), lote);
    EXPECT_EQ(Argumento(c[0], "codMunicipio"), S("3550308"));
    EXPECT_EQ(Argumento(c[0], "cnpjPrestador"), S("11222333000181"));
    EXPECT_EQ(Argumento(c[0], "hashValidador"), S(kHash));
    EXPECT_EQ(Argumento(c[1], "protocolo"), S("P-55"));
    EXPECT_EQ(Argumento(c[1], "codMunicipio"), S("3550308"));
    // The validation hash is a credential: no log keeps it.
    for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList(QDir::Files))
        EXPECT_FALSE(Ler(f.filePath()).contains(kHash)) << f.fileName().toStdString();
}

// Accented texts travel both ways in ISO-8859-1: the service's errors are read with their accents, matched to
// complete them, and shown as they were written.
TEST_F(DbKalvoNfseMemoryTest, AccentedAnswersAreReadInTheirEncodingAndCompleted)
{
    FServidor->ResponderAcao(
        Acao("importarLoteRPS"),
        Resposta("importarLoteRPS",
                 S("<retorno><erro><![CDATA[O código de tributação no município do serviço informado para o RPS de "
                   "id \"2\" não se refere ao cadastrado no sistema.]]></erro><erro>Razão social não confere</erro>"
                   "<erro>O Código de Tributação no Município do serviço não se refere ao cadastrado no sistema"
                   "</erro></retorno>")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("id \"2\" não se refere ao cadastrado no sistema. Código de tributação utilizado "
                                "para o RPS 2: 1.05")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Razão social não confere"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("não se refere ao cadastrado no sistema\n")) ||
                msgs.endsWith(S("não se refere ao cadastrado no sistema")))
        << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);

    // A lot still queued: the service's "no NFS-e" becomes the one message that says to consult again later.
    LoteAceito(7, "P-55");
    FServidor->ResponderAcao(Acao("consultarLoteRPS"),
                             Resposta("consultarLoteRPS", S("<retorno><erro>Não há notas geradas para o lote de "
                                                            "protocolo P-55.</erro><situacao>O lote está na fila "
                                                            "de processamento.</situacao></retorno>")));
    const QString consulta = Consultar(S("7"));
    EXPECT_TRUE(consulta.contains(S("O lote está na fila de processamento. Aguarde alguns minutos e efetue "
                                    "novamente a consulta do lote")))
        << consulta.toStdString();
    EXPECT_FALSE(consulta.contains(S("Não há notas"))) << consulta.toStdString();
}

TEST_F(DbKalvoNfseMemoryTest, FailuresRecordNothing)
{
    QList<TnFalha> falhas = Falhas();
    falhas.append({"resultado que não é XML", "", 200, 0, "não é um XML"});
    for (const TnFalha &f : falhas) {
        if (QByteArray(f.nome) == "resultado que não é XML")
            FServidor->ResponderAcao(Acao("importarLoteRPS"), Resposta("importarLoteRPS", S("manutencao")));
        else
            Falhar(Acao("importarLoteRPS"), f);
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("protocolo de recebimento"))) << f.nome;
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6) << f.nome;
    }
    // Without the hash nothing is sent.
    Exec("update CFGNFSE set CONFIGURACOES = ?", {S("Url=%1").arg(FServidor->Url(S("/ws/lote_rps_service.php")))});
    const int antes = int(Chamadas().size());
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("hashValidador"))) << msgs.toStdString();
    EXPECT_EQ(Chamadas().size(), antes);
}

TEST_F(DbKalvoNfseMemoryTest, TheCancellationIsAskedOfTheService)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '901', NFSESTATUS = '1' where NUMERONS in (1, 2)");
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '902' where NUMERONS = 2");
    FServidor->ResponderAcao(
        Acao("cancelarNFSE"),
        Resposta("cancelarNFSE", S("<retorno><confirmacao>Nota cancelada</confirmacao></retorno>")), "901");
    FServidor->ResponderAcao(Acao("cancelarNFSE"),
                             Resposta("cancelarNFSE", S("<retorno><erro>NFS-e já cancelada</erro><confirmacao>ok"
                                                        "</confirmacao></retorno>")),
                             "902");
    QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    const QList<TnRequisicaoTeste> c = Chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(Argumento(c[0], "numeroNFSE"), S("901"));
    EXPECT_EQ(Argumento(c[0], "cnpjPrestador"), S("11222333000181"));
    EXPECT_EQ(Argumento(c[0], "hashValidador"), S(kHash));

    // An error wins over a confirmation: the invoice stays "cancellation requested", the refusal listed.
    msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("NFS-e já cancelada"))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3"));

    // A cancellation the inspector must still approve is recorded as requested, not as done.
    Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1' where NUMERONS = 2");
    FServidor->ResponderAcao(Acao("cancelarNFSE"),
                             Resposta("cancelarNFSE", S("<retorno><confirmacao>O pedido de cancelamento foi enviado e "
                                                        "requer aprovação do fiscal da prefeitura.</confirmacao>"
                                                        "</retorno>")),
                             "902");
    msgs = Cancelar(2);
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3")) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("O cancelamento definitivo dessa NFS-e requer aprovação do fiscal")))
        << msgs.toStdString();
}

// The service says no with an error alone, its text in CDATA: the message named, the NFS-e left issued.
TEST_F(DbKalvoNfseMemoryTest, ARefusedCancellationNamesTheServicesErrorAndLeavesTheNfseIssued)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '901', NFSESTATUS = '1' where NUMERONS = 1");
    FServidor->ResponderAcao(Acao("cancelarNFSE"),
                             Resposta("cancelarNFSE", S("<retorno><erro><![CDATA[%1]]></erro></retorno>")
                                                          .arg(S(CancelamentoNfseTeste::kRecusaCancelamento))),
                             "901");
    CancelamentoRecusado(1);
}

// "Gerar RPS NFSe" typed in its window, then `Kalvo --run` cancelling the invoice on a copy of the database.
TEST_F(DbKalvoNfseMemoryTest, TheWindowSendsAndTheCommandLineCancels)
{
    Aceitar("P-56");
    FServidor->ResponderAcao(
        Acao("consultarLoteRPS"),
        Resposta("consultarLoteRPS", S("<retorno>") + NotaConsulta(901, 1, true) + S("</retorno>")));
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase")));
        ASSERT_TRUE(p);
        TnFrmPowerParam frm(*p);
        KalvoTeste::Mostrar(frm);
        for (const auto &[alias, texto] : {std::pair{"pCodigoEscrit", S("1")},
                                           {"pSerieNF", S("A")},
                                           {"pNumNotaInicio", S("1")},
                                           {"pNumNotaFinal", S("1")},
                                           {"pPath", FPasta.path()}}) {
            auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
            ASSERT_NE(ed, nullptr) << alias;
            ed->setFocus();
            ed->selectAll();
            QTest::keyClicks(ed, texto);
            QTest::keyClick(ed, Qt::Key_Tab);
            QApplication::processEvents();
        }
        frm.BotaoExecutar()->setFocus();
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
        QApplication::processEvents();
        const QString linhas = frm.LinhasMensagens().join(u'\n');
        EXPECT_TRUE(linhas.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << linhas.toStdString();
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerarrps_memory.png"));
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901"));
    if (UsingPostgres())
        return; // the command line is run on a copy of the test's SQLite file
    FServidor->ResponderAcao(Acao("cancelarNFSE"),
                             Resposta("cancelarNFSE", S("<retorno><confirmacao>ok</confirmacao></retorno>")));
    FProcesso.reset();
    const QString banco = TempPath() + S("/cli.sqlite");
    Exec("vacuum into ?", {banco});
    Con().Close();
    const TnSaidaLinhaComando c = nRodarLinhaComando(banco, {S("--user"),   S("admin"),
                                                             S("--run"),    S("TKalvoDPCancelarExcluirNotaFiscal"),
                                                             S("--param"),  S("pCodigoEscrit=1"),
                                                             S("--param"),  S("pSerieNS=A"),
                                                             S("--param"),  S("pNumeroNS=1"),
                                                             S("--param"),  S("pDataInicial=01/01/2000"),
                                                             S("--param"),  S("pDataFinal=31/12/2099"),
                                                             S("--param"),  S("pOperacao=3"),
                                                             S("--param"),  S("pPathRetornoNFSe=") + FPasta.path(),
                                                             S("--answer"), S("Sim")},
                                                     "senha-de-teste");
    EXPECT_EQ(c.rc, 0) << c.out.toStdString() << c.err.toStdString();
    EXPECT_TRUE(c.out.contains(S("1 NFSe cancelada(s) com sucesso."))) << c.out.toStdString();
    Con().Open(TestParams());
    Con().SetUsuario(FAdmin, S("admin"));
    EXPECT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}
