// System 108 (Florianópolis-SC) against loopback HTTPS servers: every RPS of the range is built as its own
// xmlProcessamentoNfpse document, signed, and posted with a Bearer token obtained from the token endpoint with the
// login and the upper-case MD5 of the password; the answer's NFS-e is stored at once with a protocol row of its own
// lot number. The office's AEDF is checked before anything is sent; refusals and failed exchanges stop the run
// after the RPS concerned and leave no protocol for it.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_own/tests/DbNfseSoftplanApoio.h"
#include "framework/core/Crypto.h"
#include "framework/core/Nutil.h"

using namespace KalvoAbrasf2Teste;
using namespace SoftplanTeste;

namespace
{
const char *kSenha = "Floripa#2024";
const char *kSegredo = "0123456789abcdef0123456789abcdef";

// Fixture whose SetUp leaves system 108 able to issue: login, password, AEDF, service codes and
// CFPS are filled in and the token endpoint answers. The answer of /envio is left to the tests,
// and a test that expects a refusal changes one piece of this state before calling Gerar.
class DbKalvoNfseSoftplanTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseSoftplanTest() : DbNfseAbrasf2Base(108, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // checked here before the server and the database are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The client secret is read from the process environment and not from the database, so it
        // would outlive the test if TearDown did not unset it.
        qputenv("KALVO_NFSE_SOFTPLANCLIENTSECRET", kSegredo);
        Sistema(108, S("Login=floripa01\r\nURLToken=%1").arg(FServidor->Url(S("/token"))));
        // SENHA is stored encrypted. The token request carries the MD5 of the plain password, so
        // the run has to decrypt the column before it can build the request.
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
        // The AEDF is stored with a leading blank, while the document is expected to carry 123456,
        // so the value has to be trimmed on its way there.
        Exec("update CFGESCRITORIO set AEDFESCRIT = ' 123456', SITUACAOTRIBUTARIAIPM = 7");
        // The code has two parts split by a bar; the document's idCNAE is expected to be the
        // second one, 6920601.
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '1401|6920601'");
        Exec("update SERVICOCONTRATO set CFPS = '9201'");
        Responder(S("/token"), Token());
    }
    void TearDown() override
    {
        qunsetenv("KALVO_NFSE_SOFTPLANCLIENTSECRET");
        DbNfseAbrasf2Base::TearDown();
    }
    // Picks the postings out of the recorded requests, in order of arrival, and leaves the token
    // requests out. The record grows during a test, so a loop that runs Gerar several times has to
    // compare counts before and after.
    QList<TnRequisicaoTeste> Envios() const
    {
        QList<TnRequisicaoTeste> r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S("/envio"))
                r << q;
        return r;
    }
};
} // namespace

TEST_F(DbKalvoNfseSoftplanTest, EachRpsIsSignedPostedWithTheTokenAndItsNfseStored)
{
    FServidor->Responder(S("/envio"), {200, S("application/xml"), Emitida(9001, "PROT-1")});
    const QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("O lote recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é "
                                "PROT-1. Retorno do lote confirmou a geração da NFSe Nº 9001")))
        << msgs.toStdString();

    // The token request: password grant with the upper-case MD5, the client credentials as Basic authorization.
    ASSERT_GE(Requisicoes().size(), 2);
    // The token has to be the first request, because the posting carries it in its authorization
    // header.
    const TnRequisicaoTeste token = Requisicoes().first();
    EXPECT_EQ(token.Caminho, S("/token"));
    const QString corpo = QString::fromUtf8(token.Corpo);
    EXPECT_TRUE(
        corpo.contains(S("grant_type=password&username=floripa01&password=") + Nutil::GetMD5(S(kSenha)).toUpper()))
        << corpo.toStdString();
    EXPECT_FALSE(corpo.contains(S(kSenha)));
    EXPECT_EQ(token.Cabecalhos.value(S("authorization")),
              S("Basic ") +
                  QString::fromLatin1(QByteArray(QByteArray("varnesk-sistemas-client:") + kSegredo).toBase64()));

    // The document: Bearer token without its quotes, signed, the layout's values.
    ASSERT_EQ(Envios().size(), 1);
    const TnRequisicaoTeste envio = Envios().first();
    EXPECT_EQ(envio.Cabecalhos.value(S("authorization")), S("Bearer token-1"));
    const QString xml = QString::fromUtf8(envio.Corpo);
    Assinada(xml, "xmlProcessamentoNfpse", 1);
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    const TnXmlNode raiz = doc->Raiz();
    ASSERT_EQ(raiz.LocalName(), S("xmlProcessamentoNfpse"));
    // The child names are joined into one string so that a missing, extra or moved element shows
    // up in the message. The expected order is alphabetical, with the Signature after the last
    // value.
    QStringList ordem;
    for (const TnXmlNode &n : raiz.Filhos())
        ordem << n.LocalName();
    EXPECT_EQ(ordem.join(u' '),
              S("bairroTomador baseCalculo baseCalculoSubstituicao cfps codigoMunicipioTomador codigoPostalTomador "
                "complementoEnderecoTomador dadosAdicionais dataEmissao emailTomador identificacaoTomador "
                "inscricaoMunicipalTomador itensServico logradouroTomador numeroAEDF numeroEnderecoTomador "
                "paisTomador razaoSocialTomador telefoneTomador ufTomador valorISSQN valorISSQNSubstituicao "
                "valorTotalServicos Signature"));
    // The amounts hang together: 1500.00 at the rate 0.025 gives the ISS of 37.50. The rate is
    // written as a fraction, not as 2.5 percent.
    struct Caso {
        const char *elemento, *valor;
    } casos[] = {
        {"numeroAEDF", "123456"},
        {"cfps", "9201"},
        {"baseCalculo", "1500.00"},
        {"valorTotalServicos", "1500.00"},
        {"valorISSQN", "37.50"}, // withheld in full: counted once
        {"identificacaoTomador", "12345678000195"},
        {"razaoSocialTomador", "Padaria Pao & Cia"},
        {"logradouroTomador", "Avenida Paulista"},
        {"codigoPostalTomador", "01310100"},
        {"paisTomador", "1058"},
        {"aliquota", "0.025"},
        {"cst", "12"},
        {"idCNAE", "6920601"},
        {"quantidade", "1.00"},
        {"valorUnitario", "1500.00"},
        {"valorTotal", "1500.00"},
    };
    // The rate, cst, idCNAE, quantity and unit value are not among the root's children listed
    // above, so this lookup by name has to reach the elements nested below them.
    for (const Caso &c : casos)
        EXPECT_EQ(nXml::ValueTagOrEmpty(raiz, S(c.elemento)), S(c.valor)) << c.elemento;
    // The withholding is told as text, with a decimal point and the same 37.50 that valorISSQN
    // carries.
    EXPECT_TRUE(nXml::ValueTagOrEmpty(raiz, S("dadosAdicionais")).contains(S("Retenção ISS: R$ 37.50")));

    // Stored: the NFS-e, its protocol row and the lot number; the logs keep no secret.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("9001"));
    // The one code of the answer is stored twice: as the verification code of the NFS-e and as the
    // protocol of the lot.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("PROT-1"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("PROT-1"));
    // The counter stands at 6 before a run, which is the value the refusal test finds unchanged,
    // so the first issued RPS takes lot 7.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    // The log's file name is made of the lot number and the RPS, here lot 7 and A1.
    const QString log = QString::fromUtf8(Ler(FPasta.path() + S("/Envio_Lote7_A1_request.xml")));
    EXPECT_TRUE(log.contains(S("xmlProcessamentoNfpse"))) << log.left(200).toStdString();
    EXPECT_FALSE(log.contains(S("token-1")));
    EXPECT_FALSE(QString::fromUtf8(Ler(FPasta.path() + S("/Envio_Lote7_A1_response.xml"))).contains(u'\n'));
}

TEST_F(DbKalvoNfseSoftplanTest, RefusalsAndFailedExchangesStopTheRunWithoutAProtocol)
{
    // Each case replaces the answer of one endpoint. The second one shows that status 200 is not
    // taken as success when the answer brings a message instead of an NFS-e, and the first that a
    // message sent with status 400 is still read, its entities decoded. Other answers are told
    // apart by cause: wrong root element, HTTP error, text that is not XML, and time limit.
    struct Caso {
        const char *caminho;
        QByteArray resposta;
        int status, atrasoMs;
        QString mensagem;
    } casos[] = {
        {"/envio", "<xmlNfpse><message>CFPS &quot;9201&quot; inexistente</message></xmlNfpse>", 400, 0,
         S("Nota A1 retorno: CFPS \"9201\" inexistente")},
        {"/envio", "<xmlNfpse><message>AEDF vencida</message></xmlNfpse>", 200, 0, S("Nota A1 retorno: AEDF vencida")},
        {"/envio", "<outro/>", 200, 0, S("não traz o elemento xmlNfpse")},
        {"/envio", "<html>erro</html>", 500, 0, S("erro HTTP 500")},
        {"/envio", "servico em manutencao", 200, 0, S("não é um XML válido")},
        {"/envio", Emitida(1, "P"), 200, 6000, S("tempo limite")},
        {"/token", "{\"erro\":1}", 200, 0, S("Erro ao solicitar o token de autenticação")},
        {"/token", "indisponivel", 503, 0, S("Erro ao solicitar o token de autenticação")},
    };
    // Four seconds is below the 6000 ms delay of the slow case, so that case ends in the time
    // limit although its answer would have been a valid one. The setting is shared by the process
    // and is cleared after the loop.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // A good token is registered first, so that a case on /envio gets as far as posting. A
        // case on /token then replaces it on the next line; the two calls cannot be swapped.
        Responder(S("/token"), Token());
        FServidor->Responder(S(c.caminho), {c.status, S("application/xml"), c.resposta, c.atrasoMs});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(c.mensagem)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("recebido com sucesso")));
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // The lot number goes back to 6, or is not advanced, when the run fails. Each case
        // therefore starts from the same state as the first.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
    // The run stopped after the first RPS each time: the second was never posted.
    EXPECT_LE(Envios().size(), 6);
}

TEST_F(DbKalvoNfseSoftplanTest, AMissingLoginOrClientSecretIsToldSoAndNothingIsSent)
{
    // Each case takes away one of the three things the token request needs: the login, the stored
    // password, the client secret. An empty login is expressed by leaving its line out of the
    // configuration.
    struct Caso {
        const char *login, *segredo;
        bool senha;
        const char *mensagem;
    } casos[] = {
        {"", kSegredo, true, "O login e a senha da prefeitura de Florianópolis (sistema 108) devem estar preenchidos"},
        {"Login=floripa01\r\n", kSegredo, false, "O login e a senha da prefeitura de Florianópolis (sistema 108)"},
        {"Login=floripa01\r\n", "", true, "O segredo de cliente do serviço de NFS-e de Florianópolis (sistema 108)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        qputenv("KALVO_NFSE_SOFTPLANCLIENTSECRET", c.segredo);
        Sistema(108, S(c.login) + S("URLToken=%1").arg(FServidor->Url(S("/token"))));
        // An invalid QVariant is bound as NULL, so the second case has no stored password at all
        // rather than an encrypted empty one.
        Exec("update CFGNFSE set SENHA = ?", {c.senha ? QVariant(nCrypto::Criptografar(S(kSenha))) : QVariant()});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(c.mensagem))) << msgs.toStdString();
        // The token endpoint is covered too: the check has to come before the first request.
        // value(0) gives a default request when the list is empty, so the message is safe to
        // build.
        EXPECT_TRUE(Requisicoes().isEmpty()) << Requisicoes().value(0).Corpo.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    }
}

TEST_F(DbKalvoNfseSoftplanTest, TheAedfIsCheckedBeforeAnythingIsSent)
{
    // The office's value goes first and the configuration's AEDF key stands in when it is empty.
    // In homologation 1234567 becomes 123456 and passes, while 123456 becomes 12345 and is
    // refused. A null enviado marks the cases that must be refused.
    struct Caso {
        const char *aedf, *configuracao;
        bool homologacao;
        const char *enviado;
    } casos[] = {
        {"1234567", "", true, "123456"}, // homologation drops the last character
        {"123456", "", true, nullptr},   // ... and then it is too short
        {"", "654321", false, "654321"}, // the configuration's value when the office has none
        {"", "", false, nullptr},        {"", "12345678", false, nullptr}, // too long
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aedf);
        // An earlier case may have issued invoice 1. Its protocol and its NFS-e number are removed
        // so that the same invoice can be issued again.
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null");
        Exec("update CFGESCRITORIO set AEDFESCRIT = ?", {S(c.aedf)});
        Sistema(108,
                S("Login=floripa01\r\nURLToken=%1\r\nAEDF=%2").arg(FServidor->Url(S("/token")), S(c.configuracao)));
        Exec("update CFGNFSE set TIPOAMBIENTE = ?", {c.homologacao ? 2 : 1});
        Responder(S("/envio"), Emitida(9001, "PROT-1"));
        // Postings of earlier cases are still in the list, so the test looks at the difference:
        // one more when the AEDF is accepted, none when it is refused.
        const int antes = Envios().size();
        const QString msgs = Gerar(1, 1);
        if (c.enviado) {
            ASSERT_EQ(Envios().size(), antes + 1) << msgs.toStdString();
            const auto doc = TnXMLDocument::Carregar(Envios().last().Corpo);
            EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("numeroAEDF")), S(c.enviado));
        } else {
            EXPECT_TRUE(msgs.contains(S("O valor do campo \"AEDF\" da configuração de NFSe associada a "
                                        "Florianópolis-SC deve ter 6 ou 7 caracteres.")))
                << msgs.toStdString();
            EXPECT_EQ(Envios().size(), antes);
        }
    }
}

TEST_F(DbKalvoNfseSoftplanTest, TheCommandLineIssuesTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Responder(S("/envio"), Emitida(9100, "CLI-1"));
    // The certificate is named in the configuration here, which the other tests of this fixture do
    // not do.
    Sistema(108, S("Login=floripa01\r\nURLToken=%1\r\nCertificadoEnvio=%2")
                     .arg(FServidor->Url(S("/token")), FCerts.TitularCliente));
    const TnSaidaLinhaComando r = GerarPelaLinhaComando({}, {}, 1);
    const QString &out = r.out;
    EXPECT_EQ(r.rc, 0) << out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(out.contains(S("NFSe Nº 9100"))) << out.toStdString();
    // Reading the number back through the test's own connection shows that the command line wrote
    // to the same database.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("9100"));
}
