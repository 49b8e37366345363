// System 76 against the loopback city: the 2.01 lot in the provider's namespace, signed on each declaration and on
// the lot, sent in CDATA with the ABRASF header; the consultation of a processed lot asks for each RPS and stores
// the NFS-e; refusals, faults and broken answers record nothing; the cancellation is signed and stored.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace KalvoProvedoresTeste;

namespace
{
// Has no slash at the end because Acao adds it; a slash here would double it, and the registered
// answers would no longer match the action the provider sends.
const char *kServico = "http://www.abrasf.org.br/NFSeWS";

// The same text serves to register an answer and to check what was sent. In the request's
// soapaction header it stands between double quotes, so a comparison with the header has to add
// them.
QString Acao(const char *operacao)
{
    return S(kServico) + S("/") + S(operacao);
}

// An empty `situacao` still writes the Situacao element, just with no text. The message list is
// left out altogether when there are no messages, so a case without messages is not mistaken for
// one with an empty list.
QString Situacao(const char *situacao, const QString &mensagens = QString())
{
    // The strings go in through a single arg() call, which replaces all the places in one pass: a
    // percent sign inside a message is not taken for another place to fill.
    return S("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>%2</Situacao>%3</ConsultarLoteRpsResposta>")
        .arg(S(kNsAbrasf2), S(situacao),
             mensagens.isEmpty() ? QString() : S("<ListaMensagemRetorno>") + mensagens + S("</ListaMensagemRetorno>"));
}

// The operation is ConsultaNfseRps but the root of its answer is ConsultarNfseRpsResposta. The lot
// query and the cancellation differ in the same way, so the action's name cannot be used to build
// the element's.
QByteArray RespostaRps(const QString &conteudo)
{
    return Resultado(
        S("ConsultaNfseRps"),
        S("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(S(kNsAbrasf2), conteudo));
}

class DbKalvoNfseAbaseTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseAbaseTest() : DbNfseProvedoresBase(76, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A fatal failure or a skip inside the base's SetUp only leaves that function. Without
        // this test the code below would go on to use a server that may not have been set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The two site addresses differ so that a test can tell from the message alone which
        // environment was used. HostNamespaces is the beginning of the actions the tests answer:
        // an action registered under another host would not be the one sent.
        Sistema(76, S("Url=%1\r\nHostNamespaces=http://www.abrasf.org.br/\r\nUrlSite=https://portal.cidade.test\r\n"
                      "UrlSiteHomologacao=https://homologa.cidade.test")
                        .arg(FServidor->Url(S("/abase"))));
    }
    // Only registers the answer, so it comes before the run that sends the lot. `lote` is the
    // number the answer confirms; the callers pass 7, the number the generated lot gets, as its
    // file Lote_RPS_7.xml shows.
    void Aceitar(int lote, const char *protocolo)
    {
        ResponderAcao(Acao("RecepcionarLoteRps"), Resultado(S("RecepcionarLoteRps"), Aceite(lote, S(protocolo))));
    }
};
} // namespace

TEST_F(DbKalvoNfseAbaseTest, TheSignedLotIsAcceptedAndEachRpsOfTheProcessedLotGivesItsNfse)
{
    Aceitar(7, "AB-7");
    ResponderAcao(Acao("ConsultaLoteRps"), Resultado(S("ConsultaLoteRps"), Situacao("4")));
    // Both RPS queries use one action, so the third argument tells them apart: this answer belongs
    // to the request holding number 1, the next to the one holding number 2. Swapped answers would
    // show in the stored numbers below.
    ResponderAcao(Acao("ConsultaNfseRps"), RespostaRps(CompNfse201(3001, 1)), "<Numero>1</Numero>");
    ResponderAcao(Acao("ConsultaNfseRps"), RespostaRps(CompNfse201(3002, 2, "2024-03-16")), "<Numero>2</Numero>");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é AB-7."))) << msgs.toStdString();
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("AB-7"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("3001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V3002X"));

    // The lot file: the 2.01 lot in the provider's namespace, valid against the official schema.
    const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(arquivo.contains(S("<EnviarLoteRpsEnvio xmlns=\"%1\"").arg(S(kNsAbrasf2)))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains(S("<LoteRps versao=\"2.01\" Id=\"lote1\">"))) << arquivo.toStdString();
    // The schema is checked twice: here on the unsigned file left on disk, and below on the signed
    // text that was sent, since signing adds elements and could break a lot that was valid before.
    TnValidacaoSchema v = ValidarComSchema(arquivo, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // Sent: the header as text, the lot signed on both declarations and then on the lot, still schema-valid.
    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // One lot, one lot query and one query for each of the two RPS: 1 + 1 + 2 = 4. It is an ASSERT
    // because the lines below index the requests up to 3.
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs[0].Cabecalhos.value(S("soapaction")), S("\"%1\"").arg(Acao("RecepcionarLoteRps")));
    EXPECT_EQ(
        Dados(0, "nfseCabecMsg"),
        S("<cabecalho xmlns=\"%1\" versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>").arg(S(kNsAbrasf2)));
    const QString enviado = Dados(0, "nfseDadosMsg");
    // The space after the name matters: without it SignatureValue and SignatureMethod would be
    // counted too. Two declarations plus the lot give 3.
    EXPECT_EQ(enviado.count(S("<Signature ")), 3);
    v = ValidarComSchema(enviado, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    // The last number is the signature's place in the document: 1 and 2 are the declarations', 3
    // the lot's. LoteRps contains the declarations with their signatures, so the lot has to be
    // signed last; a signature added inside it afterwards would change the content its digest
    // covers.
    Assinada(enviado, "InfDeclaracaoPrestacaoServico", 1, S(kNsAbrasf2));
    Assinada(enviado, "InfDeclaracaoPrestacaoServico", 2, S(kNsAbrasf2));
    Assinada(enviado, "LoteRps", 3, S(kNsAbrasf2));
    const auto doc = TnXMLDocument::CarregarTexto(enviado);
    // Each declaration's signature closes its own Rps. The count of 3 above keeps this loop from
    // passing on an empty list.
    for (const TnXmlNode &rps : nXml::PegarNodePorNome(doc->Raiz(), S("ListaRps")).Filhos(S("Rps")))
        EXPECT_EQ(rps.Filhos().last().LocalName(), S("Signature"));
    // The lot's signature is a sibling that follows LoteRps under the root, not a child of it.
    EXPECT_EQ(doc->Raiz().Filhos().last().LocalName(), S("Signature"));

    // The consultation: lot query with the protocol, then one query per RPS, none signed.
    EXPECT_TRUE(Dados(1, "nfseDadosMsg").contains(S("<Protocolo>AB-7</Protocolo>")));
    for (int i : {1, 2, 3})
        EXPECT_FALSE(Dados(i, "nfseDadosMsg").contains(S("Signature"))) << i;
    // Request 3 carries RPS 2, so the RPS are asked for in the order of their numbers.
    EXPECT_TRUE(
        Dados(3, "nfseDadosMsg").contains(S("<IdentificacaoRps><Numero>2</Numero><Serie>A</Serie><Tipo>1</Tipo>")))
        << Dados(3, "nfseDadosMsg").toStdString();
    // The lot's logs are named by the lot number, the RPS queries' by the RPS number.
    for (const char *log : {"Enviar_lote_7", "Consultar_lote_7", "Consultar_rps_1", "Consultar_rps_2"})
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/") + S(log) + S("_request.xml"))) << log;
}

TEST_F(DbKalvoNfseAbaseTest, RefusalsFaultsAndBrokenAnswersRecordNoProtocol)
{
    // A refusal: the city's message, then the RPS it had already turned into NFS-e.
    ResponderAcao(Acao("RecepcionarLoteRps"),
                  Resultado(S("RecepcionarLoteRps"),
                            S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno>%2</ListaMensagemRetorno>"
                              "<ListaNfse>%3%4</ListaNfse></EnviarLoteRpsResposta>")
                                .arg(S(kNsAbrasf2), Mensagem("E10", "RPS já informado"), CompNfse201(11, 1),
                                     CompNfse201(12, 2))));
    QString msgs = Gerar();
    // The last two messages come from the NFS-e list of the refusal: the item with NFS-e 11 and
    // RPS 1 yields "nº 1", the one with NFS-e 12 and RPS 2 yields "nº 2". The text names the RPS,
    // not the NFS-e.
    for (const char *m : {"E10 - RPS já informado", "RPS já enviado (nº 1, série A)", "RPS já enviado (nº 2, série A)"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Requisicoes().size(), 1); // nothing to consult

    // The count is taken anew for each failure, and exactly one more request is expected: the lot
    // is sent once, not repeated, and no consultation follows it.
    for (const TnFalha &f : Falhas()) {
        Falhar(Acao("RecepcionarLoteRps"), f);
        const int antes = int(Requisicoes().size());
        msgs = Gerar();
        EXPECT_EQ(Requisicoes().size(), antes + 1) << f.nome;
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("O protocolo de recebimento"))) << f.nome;
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
        // This also covers the refusal above: the numbers 11 and 12 it listed were shown in the
        // messages but not stored.
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
    }
}

// A configuration without the service's address or the provider's namespaces is named before anything is sent.
TEST_F(DbKalvoNfseAbaseTest, AMissingConfigurationKeyIsNamedBeforeSending)
{
    // Each configuration has one of the two keys and `chave` is the one left out, which the
    // message has to name.
    struct Caso {
        const char *configuracao, *chave;
    } casos[] = {{"HostNamespaces=http://www.abrasf.org.br", "Url"},
                 {"Url=https://127.0.0.1:1/abase", "HostNamespaces"}};
    for (const Caso &c : casos) {
        // Overwrites the whole field, so none of the keys written by SetUp is left to fill the
        // gap.
        Exec("update CFGNFSE set CONFIGURACOES = ?", {S(c.configuracao)});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(c.chave))) << c.chave << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("O protocolo de recebimento")));
    }
    EXPECT_TRUE(Requisicoes().isEmpty());
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
}

TEST_F(DbKalvoNfseAbaseTest, TheLotsSituationDecidesWhatTheConsultationSays)
{
    // Situation 3 has three outcomes: without messages it sends the user to the site, UrlSite in
    // environment 1 and UrlSiteHomologacao in environment 2; with messages it shows those instead.
    // Situation 4, the processed lot, is covered by the first test.
    struct Caso {
        const char *situacao, *ambiente;
        QString mensagens;
        const char *esperado;
    } casos[] = {
        {"", "1", QString(), "Erro Desconhecido"},
        {"2", "1", QString(), "Não Processado"},
        {"3", "1", QString(), "efetue o login no site https://portal.cidade.test/Login e acesse"},
        {"3", "2", QString(), "efetue o login no site https://homologa.cidade.test/Login e acesse"},
        {"3", "1", Mensagem("E300", "Tomador inválido"), "E300 - Tomador inválido"},
    };
    // Raised before each use, so the five cases consult lots 21 to 25 and none meets a lot left by
    // an earlier one. After the loop it stays at 25, the lot the failures below consult.
    int lote = 20;
    for (const Caso &c : casos) {
        Exec("update CFGNFSE set TIPOAMBIENTE = ?", {S(c.ambiente)});
        LoteAceito(++lote, "AB-20");
        ResponderAcao(Acao("ConsultaLoteRps"), Resultado(S("ConsultaLoteRps"), Situacao(c.situacao, c.mensagens)));
        const QString msgs = Consultar(QString::number(lote));
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << c.situacao << "\n" << msgs.toStdString();
        if (!c.mensagens.isEmpty()) {
            EXPECT_FALSE(msgs.contains(S("efetue o login")));
        }
        // The last request is still the lot query: in these situations no RPS is asked for.
        EXPECT_FALSE(Requisicoes().last().Cabecalhos.value(S("soapaction")).contains(S("ConsultaNfseRps")));
    }
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    // The same lot is consulted again after each failure, so a failed consultation must leave it
    // open to another.
    for (const TnFalha &f : Falhas()) {
        Falhar(Acao("ConsultaLoteRps"), f);
        const QString msgs = Consultar(QString::number(lote));
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
    }
}

TEST_F(DbKalvoNfseAbaseTest, TheCancellationIsSignedAndItsDateStored)
{
    // A cancellation needs an NFS-e already issued, so the number and status 1 are written
    // directly instead of sending a lot first. Status then goes to 2 when cancelled, or to 3 when
    // the city refuses.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '3001', NFSECODIGOVERIF = 'V1', NFSESTATUS = '1' "
         "where NUMERONS = 1");
    ResponderAcao(Acao("CancelaNfse"),
                  Resultado(S("CancelaNfse"),
                            S("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao>"
                              "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>3001</Numero>"
                              "</IdentificacaoNfse></InfPedidoCancelamento></Pedido><DataHoraCancelamento>"
                              "2024-03-20T11:12:13</DataHoraCancelamento></Confirmacao></NfseCancelamento>"
                              "</RetCancelamento></CancelarNfseResposta>")
                                .arg(S(kNsAbrasf2))));
    const QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    // Compares the day only; the time in the answer, 11:12:13, is not checked.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1").toDateTime().date(),
              QDate(2024, 3, 20));
    // The cancellation is settled by its own answer, with no consultation after it.
    ASSERT_EQ(Requisicoes().size(), 1);
    const QString pedido = Dados(0, "nfseDadosMsg");
    for (const char *parte :
         {"<InfPedidoCancelamento Id=\"canc1\">", "<Numero>3001</Numero>", "<CodigoMunicipio>3550308</CodigoMunicipio>",
          "<CodigoCancelamento>1</CodigoCancelamento>"})
        EXPECT_TRUE(pedido.contains(S(parte))) << parte << "\n" << pedido.toStdString();
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kNsAbrasf2));
    // The log takes the NFS-e number, 3001, not the number of the note, 1.
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Cancelar_nfse_3001_request.xml")));

    // A refusal keeps the NFS-e as it was and names the city's reason.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '3002', NFSESTATUS = '1' where NUMERONS = 2");
    // Registered for the same action as the acceptance above, it takes over for the second
    // cancellation.
    ResponderAcao(Acao("CancelaNfse"),
                  Resultado(S("CancelaNfse"), S("<CancelarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno>%2"
                                                "</ListaMensagemRetorno></CancelarNfseResposta>")
                                                  .arg(S(kNsAbrasf2), Mensagem("E79", "NFS-e já cancelada"))));
    const QString recusa = Cancelar(2);
    EXPECT_TRUE(recusa.contains(S("E79 - NFS-e já cancelada"))) << recusa.toStdString();
    // Refused by the city: it stays "cancellation requested", never cancelled.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3"));
}

// `Kalvo --run` on a copy of the database: the same generation, sending and consultation, then the cancellation,
// with the certificate chosen by --choose.
TEST_F(DbKalvoNfseAbaseTest, GeneratesSendsConsultsAndCancelsFromTheCommandLine)
{
    // "vacuum into" below is SQLite syntax, and the command line needs a database file it can
    // open.
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run on a copy of the test's SQLite file";
    Aceitar(7, "AB-7");
    ResponderAcao(Acao("ConsultaLoteRps"), Resultado(S("ConsultaLoteRps"), Situacao("4")));
    ResponderAcao(Acao("ConsultaNfseRps"), RespostaRps(CompNfse201(3001, 1)), "<Numero>1</Numero>");
    // A flatter answer than in the test before: the number stands directly in Confirmacao, with no
    // Pedido around it. The cancellation has to be recognised in both shapes.
    ResponderAcao(Acao("CancelaNfse"),
                  Resultado(S("CancelaNfse"), S("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><Confirmacao>"
                                                "<Numero>3001</Numero><DataHoraCancelamento>2024-03-20T11:12:13"
                                                "</DataHoraCancelamento></Confirmacao></RetCancelamento>"
                                                "</CancelarNfseResposta>")
                                                  .arg(S(kNsAbrasf2))));
    const QString certificado = nCertificados::Listar().first().Descricao();
    FProcesso.reset(); // objects of the modules go before the command line unloads them
    const QString banco = TempPath() + S("/cli.sqlite");
    // Needs the open connection, so it comes before Close. The copy carries the configuration with
    // the loopback server's address, which is how the command line reaches the answers registered
    // above.
    Exec("vacuum into ?", {banco});
    Con().Close();
    const TnSaidaLinhaComando g = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarArqRPSBase"), S("--param"), S("pCodigoEscrit=1"),
         S("--param"), S("pSerieNF=A"), S("--param"), S("pNumNotaInicio=1"), S("--param"), S("pNumNotaFinal=1"),
         S("--param"), S("pPath=") + FPasta.path(), S("--choose"), certificado},
        "senha-de-teste");
    EXPECT_EQ(g.rc, 0) << g.out.toStdString() << g.err.toStdString();
    EXPECT_TRUE(g.out.contains(S("O protocolo de recebimento é AB-7."))) << g.out.toStdString();
    EXPECT_TRUE(g.out.contains(S("A consulta do lote confirmou a geração de 1 NFSe"))) << g.out.toStdString();
    // Runs on the same copy as the generation, where note 1 already has its NFS-e number; the
    // order of the two runs cannot be changed. The wide date range takes in the note whatever its
    // date, and "Sim" answers the confirmation that a user would get.
    const TnSaidaLinhaComando c = nRodarLinhaComando(banco, {S("--user"),   S("admin"),
                                                             S("--run"),    S("TKalvoDPCancelarExcluirNotaFiscal"),
                                                             S("--param"),  S("pCodigoEscrit=1"),
                                                             S("--param"),  S("pSerieNS=A"),
                                                             S("--param"),  S("pNumeroNS=1"),
                                                             S("--param"),  S("pDataInicial=01/01/2000"),
                                                             S("--param"),  S("pDataFinal=31/12/2099"),
                                                             S("--param"),  S("pOperacao=3"),
                                                             S("--param"),  S("pPathRetornoNFSe=") + FPasta.path(),
                                                             S("--answer"), S("Sim"),
                                                             S("--choose"), certificado},
                                                     "senha-de-teste");
    EXPECT_EQ(c.rc, 0) << c.out.toStdString() << c.err.toStdString();
    EXPECT_TRUE(c.out.contains(S("1 NFSe cancelada(s) com sucesso."))) << c.out.toStdString();
    // The lot, its query, one RPS query and the cancellation. Only note 1 is in the range here, so
    // there is one RPS query, not two.
    EXPECT_EQ(Requisicoes().size(), 4);
    // Puts back what was taken down for the command line: the connection, its user and the
    // modules, so the process is left as the test found it.
    Con().Open(TestParams());
    Con().SetUsuario(FAdmin, S("admin"));
    EXPECT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

// "Gerar RPS NFSe" in its window, by keyboard: the lot is sent, consulted and its NFS-e listed.
TEST_F(DbKalvoNfseAbaseTest, TheWindowSendsTheLotAndListsTheNfse)
{
    Aceitar(7, "AB-7");
    ResponderAcao(Acao("ConsultaLoteRps"), Resultado(S("ConsultaLoteRps"), Situacao("4")));
    ResponderAcao(Acao("ConsultaNfseRps"), RespostaRps(CompNfse201(3001, 1)), "<Numero>1</Numero>");
    ResponderAcao(Acao("ConsultaNfseRps"), RespostaRps(CompNfse201(3002, 2)), "<Numero>2</Numero>");
    // Declared before the window, which is built on a reference to it, so it is destroyed after
    // the window.
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase")));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    // Types as a user would: selecting all makes the text replace a value already there, and Tab
    // leaves the field so the editor takes the value. The ASSERT ends only this lambda, so a
    // missing editor is reported and the test continues with the next field.
    const auto digitar = [&frm](const char *alias, const QString &texto) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
        QApplication::processEvents();
    };
    digitar("pCodigoEscrit", S("1"));
    digitar("pSerieNF", S("A"));
    digitar("pNumNotaInicio", S("1"));
    digitar("pNumNotaFinal", S("2"));
    digitar("pPath", FPasta.path());
    // Queued before the button is pressed, because the question comes up during the run, when the
    // test can no longer step in. 0 picks the first certificate.
    Dialogos().ResponderLista(0); // the certificate
    frm.BotaoExecutar()->setFocus();
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    const QString linhas = frm.LinhasMensagens().join(u'\n');
    EXPECT_TRUE(linhas.contains(S("O protocolo de recebimento é AB-7."))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("3002"));
    // The picture is saved only when the variable names a folder; an ordinary run writes none.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerarrps_abase.png"));
}
