// System 36 against the loopback city: the synchronous 2.01 lot with a WS-Security login and no signature, the
// NFS-e of the answer stored at once, faults read as the service's messages (a refused login as a hint at the
// configuration), the login's password never in the logs and never over plain HTTP; the cancellation.
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "framework/core/Crypto.h"

using namespace KalvoProvedoresTeste;

namespace
{
const char *kSenha = "Adm#Senha<7>";
const char *kServico = "http://www.abrasf.org.br/Infse/";

// The answer in the ABRASF web-service namespace, the one the actions are built on.
QByteArray Saida(const char *operacao, const QString &conteudo)
{
    return RespostaSoap(S(operacao), S("outputXML"), conteudo, true, S("http://www.abrasf.org.br"));
}

class DbKalvoNfseADMTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseADMTest() : DbNfseProvedoresBase(36, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(36, S("Url=%1\r\nCPF=12345678909").arg(FServidor->Url(S("/adm"))));
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
    }
    QByteArray FaultLogin() const { return Fault("Autenticação Inválida: usuário ou senha"); }
};
} // namespace

TEST_F(DbKalvoNfseADMTest, TheSynchronousLotLogsInAndStoresTheNfseAtOnce)
{
    ResponderAcao(
        S(kServico) + S("RecepcionarLoteRpsSincrono"),
        Saida("RecepcionarLoteRpsSincrono", S("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaNfse>%2%3</ListaNfse>"
                                              "</EnviarLoteRpsSincronoResposta>")
                                                .arg(S(kNsAbrasf2), CompNfse201(7001, 1), CompNfse201(7002, 2))));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O sistema da prefeitura gerou 2 Nfs-e"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("7002"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Dialogos().Pendentes(), 1); // no certificate was asked for

    ASSERT_EQ(Requisicoes().size(), 1);
    const TnRequisicaoTeste envio = Requisicoes()[0];
    const auto env = TnXMLDocument::Carregar(envio.Corpo);
    EXPECT_EQ(nXml::ValueTagOrEmpty(env->Raiz(), S("Username")), S("12345678909"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(env->Raiz(), S("Password")), S(kSenha));
    const QString lote = Dados(0, "nfseDadosMsg");
    EXPECT_FALSE(lote.contains(S("Signature")));
    EXPECT_TRUE(lote.contains(S("<LoteRps versao=\"2.01\" Id=\"lote1\">"))) << lote.toStdString();
    const TnValidacaoSchema v = ValidarComSchema(lote, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
    const QByteArray log = Ler(FPasta.path() + S("/Enviar_lote_7_request.xml"));
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains(S(kSenha).toHtmlEscaped().toUtf8()));
    EXPECT_FALSE(log.contains(kSenha));
}

TEST_F(DbKalvoNfseADMTest, FaultsAreTheServicesMessagesAndTheLoginNeedsHttps)
{
    const QString acao = S(kServico) + S("RecepcionarLoteRpsSincrono");
    struct Caso {
        const char *nome;
        QByteArray resposta;
        const char *esperado;
        int status = 500;
    } casos[] = {
        {"login", FaultLogin(), "Verifique a configuração \"CPF\" e o campo \"Senha Web Service\""},
        {"outra", Fault("Lote fora do ar"), "Lote fora do ar"},
        // A message that merely quotes a fault is an ordinary refusal.
        {"citada",
         Saida("RecepcionarLoteRpsSincrono",
               S("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaMensagemRetorno>%2</ListaMensagemRetorno>"
                 "</EnviarLoteRpsSincronoResposta>")
                   .arg(S(kNsAbrasf2), Mensagem("E9", "Texto com soap:Fault> dentro"))),
         "E9 - Texto com soap:Fault> dentro", 200},
    };
    for (const Caso &c : casos) {
        ResponderAcao(acao, c.resposta, QByteArray(), c.status);
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << c.nome << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << c.nome;
    }
    for (const TnFalha &f : Falhas()) {
        if (QByteArray(f.nome) == "fault")
            continue; // read above as the service's message
        Falhar(acao, f);
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
    }

    // The password travels in the message: a plain HTTP address is refused before anything is sent; so is a
    // configuration without the CPF.
    const int antes = int(Requisicoes().size());
    Sistema(36, S("Url=http://127.0.0.1:%1/adm\r\nCPF=12345678909").arg(FServidor->Porta()));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("deve usar HTTPS"))) << msgs.toStdString();
    Sistema(36, S("Url=%1").arg(FServidor->Url(S("/adm"))));
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("CPF"))) << msgs.toStdString();
    EXPECT_EQ(Requisicoes().size(), antes);
}

TEST_F(DbKalvoNfseADMTest, TheCancellationNamesTheOfficesMunicipality)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '7001', NFSESTATUS = '1' where NUMERONS = 1");
    const QString acao = S(kServico) + S("CancelarNfse");
    ResponderAcao(acao, Saida("CancelarNfse", S("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento>"
                                                "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
                                                "<IdentificacaoNfse><Numero>7001</Numero></IdentificacaoNfse>"
                                                "</InfPedidoCancelamento></Pedido><DataHora>2024-03-21T09:00:00"
                                                "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                                                "</CancelarNfseResposta>")
                                                  .arg(S(kNsAbrasf2))));
    QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1").toDateTime().date(),
              QDate(2024, 3, 21));
    const QString pedido = Dados(0, "nfseDadosMsg");
    for (const char *parte :
         {"<InfPedidoCancelamento Id=\"Cancelamento_11222333000181\">", "<CodigoMunicipio>3550308</CodigoMunicipio>",
          "<CodigoCancelamento>2</CodigoCancelamento>"})
        EXPECT_TRUE(pedido.contains(S(parte))) << parte << "\n" << pedido.toStdString();

    // A refused login: nothing cancelled, the hint shown.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '7002', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(acao, FaultLogin(), QByteArray(), 500);
    msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("Autenticação inválida."))) << msgs.toStdString();
    // Refused by the city: it stays "cancellation requested", never cancelled.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3"));
}

TEST_F(DbKalvoNfseADMTest, AnAnswerWithNeitherNfseNorMessagesIsAFailure)
{
    // The city answered, but issued nothing and said nothing: no NFS-e, no protocol, and the run fails.
    ResponderAcao(
        S(kServico) + S("RecepcionarLoteRpsSincrono"),
        Saida("RecepcionarLoteRpsSincrono", S("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"/>").arg(S(kNsAbrasf2))));
    NadaEmitido(Gerar());
}
