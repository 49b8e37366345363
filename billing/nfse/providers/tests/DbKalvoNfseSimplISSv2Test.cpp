// System 148 against the loopback city: each RPS goes alone in the service's prefixes, signed in its envelope, and
// its NFS-e is stored at once under that RPS; the cancellation is signed; failures store nothing.
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
// Service namespace given to system 148. It prefixes the SOAP actions the loopback city answers to
// and wraps its replies, while the NFS-e content inside them uses kNsAbrasf2; a test that mixed
// the two would register an action that is not called.
const char *kNs = "http://simpliss.test/Sistema.Ws.Nfse";

// The two-argument arg fills %1 and %2 in one pass and leaves both %3 marks for the next call, so
// Emitida(7001) yields number 7001 and verification code S7001.
QByteArray Emitida(int nfse)
{
    return S("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><GerarNfseResponse "
             "xmlns=\"%1\"><GerarNfseResult><GerarNfseResposta xmlns=\"%2\"><ListaNfse><CompNfse><Nfse><InfNfse>"
             "<Numero>%3</Numero><CodigoVerificacao>S%3</CodigoVerificacao></InfNfse></Nfse></CompNfse></ListaNfse>"
             "</GerarNfseResposta></GerarNfseResult></GerarNfseResponse></s:Body></s:Envelope>")
        .arg(S(kNs), S(kNsAbrasf2))
        .arg(nfse)
        .toUtf8();
}

class DbKalvoNfseSimplISSv2Test : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseSimplISSv2Test() : DbNfseProvedoresBase(148, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // A fatal assertion or a skip in the base set-up only leaves that function, so without
        // this return the configuration would go on with a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Issue and cancellation share one address (%2 is used twice), so it is the SOAP action
        // that tells the two operations apart.
        Sistema(148, S("NamespaceServico=%1\r\nUrlServico=%2\r\nURLCancelamento=%2")
                         .arg(S(kNs), FServidor->Url(S("/simpliss"))));
    }
};
} // namespace

TEST_F(DbKalvoNfseSimplISSv2Test, EachRpsIsIssuedAtOnceAndStoredUnderItsOwnNumber)
{
    const QString acao = S(kNs) + S("/INfseService/GerarNfse");
    // Both answers are registered under the same action; the RPS number expected in the request
    // pairs each with its invoice, 1 with 7001 and 2 with 7002.
    ResponderAcao(acao, Emitida(7001), "<nfse:Numero>1</nfse:Numero>");
    ResponderAcao(acao, Emitida(7002), "<nfse:Numero>2</nfse:Numero>");
    const QString msgs = Gerar();
    // The message must come twice with a count of 1, not once with a count of 2, which shows that
    // each RPS made its own exchange.
    EXPECT_EQ(msgs.count(S("O sistema da prefeitura gerou 1 Nfs-e")), 2) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("7001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("7002"));
    // The NFS-e comes back in the same answer, so there is no protocol to keep for a later
    // consultation.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);

    // Lot 7 carries the first invoice and lot 8 the second. The Ids start again at 1 in each file
    // because the RPS is alone in it, hence InfRps1 here too.
    const QString lote = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_8.xml")));
    EXPECT_TRUE(lote.startsWith(S("<sis:GerarNfseEnvio><nfse:Rps><nfse:InfDeclaracaoPrestacaoServico Id=\"InfRps1\">"
                                  "<nfse:Rps Id=\"Rps1\">")))
        << lote.toStdString();
    // These are compared as exact text, so a missing element fails, and so does another number
    // format such as 0 in place of 0.00.
    for (const char *parte : {"<nfse:CodigoTributacaoMunicipio>0</nfse:CodigoTributacaoMunicipio>",
                              "<nfse:NumeroProcesso>0</nfse:NumeroProcesso>", "<nfse:CodigoPais>1058</nfse:CodigoPais>",
                              "<nfse:ValorDeducoes>0.00</nfse:ValorDeducoes>"})
        EXPECT_TRUE(lote.contains(S(parte))) << parte << "\n" << lote.toStdString();
    // The first invoice's ISS is withheld: the withholding party follows.
    const QString primeiro = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    // The two elements are matched as one string, so ResponsavelRetencao must come directly after
    // IssRetido, not just somewhere in the file.
    EXPECT_TRUE(primeiro.contains(S("<nfse:IssRetido>1</nfse:IssRetido><nfse:ResponsavelRetencao>1")))
        << primeiro.toStdString();
    EXPECT_FALSE(lote.contains(S("ResponsavelRetencao")));

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // ASSERT rather than EXPECT, since reqs[1] is read next. Two requests also means one per RPS
    // and no consultation after them.
    ASSERT_EQ(reqs.size(), 2);
    const QString envio = QString::fromUtf8(reqs[1].Corpo);
    // The space between the two tags is part of the expected text, so changing the envelope's
    // layout breaks this check.
    EXPECT_TRUE(envio.contains(S("<sis:GerarNfse> <sis:GerarNfseEnvio>"))) << envio.toStdString();
    // The signature is checked on the body the server received, not on the lot file on disk.
    Assinada(envio, "InfDeclaracaoPrestacaoServico", 1, S(kNsAbrasf2));
}

TEST_F(DbKalvoNfseSimplISSv2Test, RefusalsFaultsAndTheSignedCancellation)
{
    const QString acao = S(kNs) + S("/INfseService/GerarNfse");
    ResponderAcao(acao,
                  RespostaSoap(S("GerarNfse"), S("GerarNfseResult"),
                               S("<GerarNfseResposta><ListaMensagemRetorno>") + Mensagem("E3", "Tomador inválido") +
                                   S("</ListaMensagemRetorno></GerarNfseResposta>"),
                               false, S(kNs)));
    QString msgs = Gerar(1, 1);
    EXPECT_TRUE(msgs.contains(S("E3 - Tomador inválido"))) << msgs.toStdString();
    for (const TnFalha &f : Falhas()) {
        // Falhar also sets the client's timeout: the case delayed by 2500 ms runs with a limit of
        // 1 second and so expires, while the others run with 120.
        Falhar(acao, f);
        msgs = Gerar(1, 1);
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
    }
    // Asked once after the refusal and the failure cases, so an NFS-e number left by one of them
    // would show here.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // The runs above issued nothing, so the invoice is marked as issued by hand; 7001 must match
    // the number in the confirmation below.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '7001', NFSESTATUS = '1' where NUMERONS = 1");
    ResponderAcao(
        S(kNs) + S("/INfseService/CancelarNfse"),
        RespostaSoap(S("CancelarNfse"), S("CancelarNfseResult"),
                     CancelamentoNfseTeste::ConfirmacaoCancelamento2(S(kNsAbrasf2), 7001, "DataHoraCancelamento"),
                     false, S(kNs)));
    // The server's list already holds the requests of the earlier runs. Its size now is the index
    // of the first request the cancellation will make.
    const int antes = int(Requisicoes().size());
    msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    const QString pedido = QString::fromUtf8(Requisicoes().at(antes).Corpo);
    // The blanks around the number are part of the expected text.
    EXPECT_TRUE(pedido.contains(S("<nfse:Numero> 7001 </nfse:Numero>"))) << pedido.toStdString();
    Assinada(pedido, "InfPedidoCancelamento", 1, S(kNsAbrasf2));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/cancelamento_request.xml")));

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '7002', NFSESTATUS = '1' where NUMERONS = 2");
    // The same action now answers with a refusal. Invoice 2 is used because invoice 1 has just
    // been cancelled.
    ResponderAcao(S(kNs) + S("/INfseService/CancelarNfse"),
                  RespostaSoap(S("CancelarNfse"), S("CancelarNfseResult"),
                               CancelamentoNfseTeste::RecusaCancelamento(S(kNsAbrasf2)), false, S(kNs)));
    CancelamentoRecusado(2);
}

TEST_F(DbKalvoNfseSimplISSv2Test, AnAnswerWithNeitherNfseNorMessagesIsAFailure)
{
    // The city answered, but issued nothing and said nothing: no NFS-e, no protocol, and the run fails.
    ResponderAcao(S(kNs) + S("/INfseService/GerarNfse"),
                  RespostaSoap(S("GerarNfse"), S("GerarNfseResult"), S("<GerarNfseResposta/>"), false, S(kNs)));
    // Gerar runs as the argument, so it has finished before NadaEmitido reads the exit code and
    // counts the rows.
    NadaEmitido(Gerar(1, 1));
}
