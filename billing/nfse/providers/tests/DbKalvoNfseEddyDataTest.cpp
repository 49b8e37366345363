// System 154 against the loopback integrator: each RPS goes alone as the flat JSON object, the office's token only
// in the request itself; the RPS number is kept as the NFS-e number and the verification code with the service
// code; refusals, HTTP errors, timeouts and answers that are not JSON store nothing; the cancellation sends the
// service code back.
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KalvoProvedoresTeste;

namespace
{
// SemSegredo searches the written files for this text, so it must stay a value that could not turn
// up in them by chance.
const char *kToken = "tk-9f8e7d";

// atrasoMs holds the answer back; the timeout case uses 2500 ms against a limit of one second.
TnRespostaTeste Json(const QString &texto, int status = 200, int atrasoMs = 0)
{
    return {status, S("application/json; charset=utf-8"), texto.toUtf8(), atrasoMs};
}

class DbKalvoNfseEddyDataTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseEddyDataTest() : DbNfseProvedoresBase(154, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The parameters are one text with a name=value pair on each line, separated by CRLF. Url
        // leads to the loopback server, so the requests can be read back by the tests.
        Sistema(154, S("Url=%1\r\ntoken=%2").arg(FServidor->Url(S("/eddy")), S(kToken)));
        // The CEP is stored with its punctuation on purpose: the first test expects prestador_cep
        // to carry it unchanged.
        Exec("update ESTAB set CEPENDERESTAB = '89.201-100', EMAIL = 'escritorio@contab.com.br', "
             "BAIRROENDERESTAB = 'Centro' where CODIGOEMPRESA = 1");
    }
    void Responder(const QString &resposta, const QByteArray &contem = QByteArray())
    {
        FServidor->ResponderAcao(QString(), Json(resposta), contem);
    }
    // The caller must know that request i exists, hence the size assertions in the tests. A body
    // that is not a JSON object gives an empty object, and the comparisons then fail without a
    // crash.
    QJsonObject Pedido(int i) const { return QJsonDocument::fromJson(Requisicoes().at(i).Corpo).object(); }
    void SemSegredo() const
    {
        // The search is over the raw bytes of the files directly in the output folder, so it does
        // not depend on their format or extension.
        for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList(QDir::Files))
            EXPECT_FALSE(Ler(f.filePath()).contains(kToken)) << f.fileName().toStdString();
    }
};
} // namespace

TEST_F(DbKalvoNfseEddyDataTest, EachRpsIsIssuedAloneWithTheTokenOnlyInTheRequest)
{
    // Two tolerances are exercised at once: the first answer has loose text before the opening
    // brace and a boolean success, while the second has success as the text "true". In both, the
    // verification code is cut out of the message, between "Cod.Verificacao: " and the next colon.
    Responder(S("aviso do servidor {\"success\":true,\"message\":\"RPS 1 - Cod.Verificacao: ABCD-1234: - ok\"}"),
              "\"rps_numero\":\"1\"");
    Responder(S("{\"success\":\"true\",\"message\":\"Cod.Verificacao: WXYZ-0002: -\"}"), "\"rps_numero\":\"2\"");
    const QString msgs = Gerar();
    EXPECT_EQ(msgs.count(S("O sistema da prefeitura gerou 1 Nfs-e a partir do lote RPS enviado")), 2)
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("1"));
    // The stored value joins two sources with a bar: ABCD-1234 from the answer's message and 1.05
    // from the codigo_atividade that was sent. The cancellation needs both halves later.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("ABCD-1234|1.05"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("WXYZ-0002|1.05"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);

    ASSERT_EQ(Requisicoes().size(), 2);
    EXPECT_TRUE(Requisicoes()[0].Cabecalhos.value(S("content-type")).startsWith(S("application/json")));
    const QJsonObject p = Pedido(0);
    EXPECT_EQ(p.value(S("token")).toString(), S(kToken));
    // Member order is checked on the raw text because QJsonObject does not keep the order in which
    // members arrived. The token must open the object and ibpt_municipal must close it.
    const QStringList nomes = QString::fromUtf8(Requisicoes()[0].Corpo).split(S("\",\""));
    EXPECT_TRUE(nomes.first().startsWith(S("{\"token\":"))) << nomes.first().toStdString();
    EXPECT_TRUE(QString::fromUtf8(Requisicoes()[0].Corpo).endsWith(S("\"ibpt_municipal\":\"0\"}")));
    // The values travel as JSON strings; toString on a JSON number gives an empty text, so a
    // member sent as a number would fail. The amounts use a decimal point without trailing zeros:
    // 1500 at 2.5 per cent gives 37.5.
    for (const auto &[membro, esperado] : {std::pair{"tomador_nome", S("Padaria Pao & Cia")},
                                           {"tomador_cnpjcpf", S("12345678000195")},
                                           {"tomador_cep", S("01310100")},
                                           {"prestador_cep", S("89.201-100")},
                                           {"prestador_email", S("escritorio@contab.com.br")},
                                           {"natureza_operacao", S("N")},
                                           {"estado_documento", S("N")},
                                           {"codigo_atividade", S("1.05")},
                                           {"base_calculo", S("1500")},
                                           {"valor_aliquota", S("2.5")},
                                           {"valor_retencao_iss", S("37.5")},
                                           {"valor_deducoes", S("0")}})
        EXPECT_EQ(p.value(S(membro)).toString(), esperado) << membro;
    EXPECT_TRUE(p.value(S("datahoraemissao")).toString().endsWith(S(" 00:00:00")));
    // The items are packed into one text, with bars between the fields and "|#" closing an item.
    // One single "|#", at the end, shows that exactly one item was sent.
    const QString itens = p.value(S("itens_servico")).toString();
    EXPECT_TRUE(itens.startsWith(S("|1.05|")) && itens.endsWith(S("|#")) && itens.count(S("|#")) == 1)
        << itens.toStdString();
    EXPECT_TRUE(itens.contains(S("|1500|1|"))) << itens.toStdString();
    EXPECT_EQ(Pedido(1).value(S("tomador_nome")).toString(), S("Jose da Silva"));

    // The lot file keeps the request without the token; no log has it either.
    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.txt")));
    // The token member stays in the file with an empty value, so the kept request has the same
    // shape as the one sent.
    EXPECT_TRUE(lote.startsWith(S("{\"token\":\"\",\"tomador_nome\":"))) << lote.toStdString();
    SemSegredo();
}

TEST_F(DbKalvoNfseEddyDataTest, RefusalsAndBrokenAnswersStoreNothing)
{
    // Operation nature 4 is refused before anything leaves the program: no request reaches the
    // server and no lot file is written.
    Exec("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 4");
    QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("Natureza da Operação informada no complemento do RPS é inválida")))
        << msgs.toStdString();
    EXPECT_TRUE(Requisicoes().isEmpty());
    EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_7.txt")));
    // A valid nature again, so that the cases below get past this check and reach the server.
    Exec("update SERVICONOTACOMPLEM set NATUREZAOPERACAO = 1");

    // esperado must appear in the messages; ausente, when it is not null, must not. loteFinal is
    // the lot counter after the run, starting from 6.
    struct Caso {
        const char *nome;
        TnRespostaTeste resposta;
        const char *esperado;
        const char *ausente;
        int loteFinal; // a refused lot's number stays used; a failed exchange gives it back
    } casos[] = {
        {"recusa",
         Json(S("{\"success\":false,\"message\":\"ERRO .\",\"dados\":{\"tomador_cep\":\"CEP obrigatório\"}}")),
         "tomador_cep: CEP obrigatório", "ERRO .", 7},
        {"http500", Json(S("{\"erro\":1}"), 500), "500", nullptr, 6},
        {"timeout", Json(S("{}"), 200, 2500), "não respondeu no tempo limite", nullptr, 6},
        {"não JSON", Json(S("<html>manutencao</html>")), "não é um JSON válido", nullptr, 6},
    };
    for (const Caso &c : casos) {
        // The counter goes back to 6 before each case. The refusal leaves it at 7, and without
        // this the cases after it would start from 7 and could not end at their expected 6.
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        // The one-second limit applies just to the case with a delayed answer; the others get 120
        // seconds, so a slow machine does not turn them into timeouts.
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), c.resposta.AtrasoMs > 0 ? 1 : 120);
        FServidor->ResponderAcao(QString(), c.resposta);
        msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(S(c.esperado))) << c.nome << "\n" << msgs.toStdString();
        // The refusal carries a bare "ERRO ." as its message and the real reason under dados. The
        // reason must be shown as "tomador_cep: CEP obrigatório" and the empty phrase dropped.
        if (c.ausente) {
            EXPECT_FALSE(msgs.contains(S(c.ausente))) << c.nome;
        }
        EXPECT_FALSE(msgs.contains(S("gerou"))) << c.nome;
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << c.nome;
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), c.loteFinal) << c.nome;
    }
}

TEST_F(DbKalvoNfseEddyDataTest, TheCancellationSendsTheServiceCodeBack)
{
    // The stored service code is 08.02, while the issuing test sends 1.05 for this RPS. Finding
    // 08.02 in the request proves that it was taken from NFSECODIGOVERIF and not worked out again
    // from the invoice.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '1', NFSESTATUS = '1', NFSECODIGOVERIF = 'VRZU-YKLU|08.02' "
         "where NUMERONS = 1");
    Responder(S("{\"success\":true,\"message\":\"cancelada\"}"));
    QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    ASSERT_EQ(Requisicoes().size(), 1);
    // The whole body is compared, so an extra member or another order fails too. The state is "C"
    // here, where the issue sends "N".
    EXPECT_EQ(QString::fromUtf8(Requisicoes()[0].Corpo),
              S("{\"token\":\"%1\",\"rps_numero\":\"1\",\"codigo_atividade\":\"08.02\",\"estado_documento\":\"C\"}")
                  .arg(S(kToken)));
    const QString envio = QString::fromUtf8(Ler(FPasta.path() + S("/Cancelamento_Nfse_1_envio.txt")));
    EXPECT_TRUE(envio.contains(S("\"codigo_atividade\":\"08.02\""))) << envio.toStdString();
    SemSegredo();

    // A service that does not know the NFS-e, and a verification code without the service code.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '2', NFSESTATUS = '1', NFSECODIGOVERIF = 'K|1.05' "
         "where NUMERONS = 2");
    // The same bare "ERRO ." now comes without details, and the program has to turn it into a
    // message that names the NFS-e number.
    Responder(S("{\"success\":false,\"message\":\"ERRO .\"}"));
    msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("Não existe NFS-e nº 2"))) << msgs.toStdString();
    // Without a bar there is no service code to send, so the cancellation stops before the call.
    // The request count stays at 2: the accepted cancellation and the one the service refused.
    Exec("update SERVICONOTACOMPLEM set NFSECODIGOVERIF = 'SEMSERVICO' where NUMERONS = 2");
    msgs = Cancelar(2);
    EXPECT_TRUE(msgs.contains(S("é necessário informar o código do serviço original"))) << msgs.toStdString();
    EXPECT_EQ(Requisicoes().size(), 2);
    EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
}
