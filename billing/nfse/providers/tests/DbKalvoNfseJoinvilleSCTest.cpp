// System 11 sending to the loopback city: the lot in the namespace of the configured environment, each declaration
// and the lot signed, the protocol consulted and the NFS-e stored; refusals, faults and broken answers record
// nothing; the cancellation is signed.
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"

using namespace KalvoProvedoresTeste;

namespace
{
// The two namespaces differ on purpose: they prefix the SOAP actions the answers are registered
// under, so a lot built for the wrong environment would not match the answer a test prepared.
const char *kProd = "http://joinville.test/prod";
const char *kHomo = "http://joinville.test/homo";

QByteArray Corpo(const QString &conteudo)
{
    return S("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>%1"
             "</soapenv:Body></soapenv:Envelope>")
        .arg(conteudo)
        .toUtf8();
}

// The city's message inside an envelope, as the city takes it out to check its signatures.
QString Extrair(const QString &envelope, const char *raiz)
{
    // The opening tag is searched without its ">" so that a root carrying attributes, such as
    // xmlns, is still found. The closing tag is searched whole, and its length is added so that
    // the cut includes it. If either is missing the result is a null string.
    const qsizetype i = envelope.indexOf(S("<%1").arg(S(raiz)));
    const QString fim = S("</%1>").arg(S(raiz));
    const qsizetype f = envelope.indexOf(fim);
    return i < 0 || f < 0 ? QString() : envelope.mid(i, f + fim.size() - i);
}

// The number fills both places marked %1, so Nfse(71, 1) gives Numero 71 and the verification code
// JV71. NumeroRps is what ties the NFS-e back to the service note it was issued for.
QString Nfse(int numero, int rps)
{
    return S("<Nfse><Numero>%1</Numero><NumeroRps>%2</NumeroRps><CodigoVerificacao>JV%1</CodigoVerificacao>"
             "<DataEmissao>2024-03-15T16:00:00</DataEmissao></Nfse>")
        .arg(numero)
        .arg(rps);
}

class DbKalvoNfseJoinvilleSCTest : public DbNfseProvedoresBase
{
  protected:
    DbKalvoNfseJoinvilleSCTest() : DbNfseProvedoresBase(11, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        // An ASSERT or a skip in the base SetUp only leaves that method, not this one. Without
        // this check the lines below would go on with a fixture that may not be set up, FServidor
        // included.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Both namespaces are configured at once, and the environment in CFGNFSE decides which one
        // a test must expect.
        Sistema(11, S("NamespaceProducao=%1\r\nNamespaceHomologacao=%2\r\nUrl=%3")
                        .arg(S(kProd), S(kHomo), FServidor->Url(S("/joinville"))));
    }
    // Registers the city's acceptance, so it has to run before Gerar. The lot number in the answer
    // is always 7, the number the first lot of a test gets; `ns` must be the namespace of the
    // environment in use, as it is part of the action.
    void Aceitar(const QString &ns, const char *protocolo)
    {
        ResponderAcao(ns + S("/EnviarLoteRpsEnvio"),
                      Corpo(S("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><Protocolo>%2"
                              "</Protocolo></EnviarLoteRpsResposta>")
                                .arg(ns, S(protocolo))));
    }
};
} // namespace

TEST_F(DbKalvoNfseJoinvilleSCTest, TheSignedLotIsSentInItsEnvironmentAndConsulted)
{
    // Environment 2 selects the homologation namespace. The other tests of this fixture leave the
    // setting alone and expect kProd.
    Exec("update CFGNFSE set TIPOAMBIENTE = '2'");
    const QString ns = S(kHomo);
    Aceitar(ns, "J-7");
    ResponderAcao(ns + S("/ConsultarLoteRpsEnvio"),
                  Corpo(S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>").arg(ns) + Nfse(71, 1) + Nfse(72, 2) +
                        S("</ListaNfse></ConsultarLoteRpsResposta>")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é J-7."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe"))) << msgs.toStdString();
    // Checking the number on one note and the code on the other shows that each NFS-e reached its
    // own note: RPS 2 got 72, while RPS 1 got JV71.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("72"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("JV71"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    // The lot file: the namespace of the environment, version 1.00, one declaration per RPS, empty elements gone.
    const QString arquivo = QString::fromUtf8(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_TRUE(arquivo.startsWith(S("<EnviarLoteRpsEnvio xmlns=\"%1\"><LoteRps versao=\"1.00\" Id=\"lote1\">"
                                     "<NumeroLote>7</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>")
                                       .arg(ns)))
        << arquivo.toStdString();
    const auto doc = TnXMLDocument::CarregarTexto(arquivo);
    const QList<TnXmlNode> decl = nXml::PegarNodesPorNome(doc->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    // ASSERT, not EXPECT, because decl[0] and decl[1] are read below.
    ASSERT_EQ(decl.size(), 2);
    EXPECT_EQ(decl[1].Atributo(S("Id")), S("InfPs2"));
    EXPECT_EQ(decl[1].PrimeiroFilho(S("Rps")).Atributo(S("Id")), S("InfRps2"));
    // Only the length is checked: a date and time such as 2024-03-15T16:00:00 has 19 characters,
    // so a bare date (10) or a time with a zone would fail.
    EXPECT_EQ(nXml::ValueTagOrEmpty(decl[0], S("Competencia")).size(), 19);
    // In the ABRASF layout 1 means ISS withheld and 2 not withheld. The first taker is a company,
    // with a CNPJ, and the second a person, with a CPF, so the two declarations cover both forms.
    EXPECT_EQ(TnXmlUtils::GetText(decl[0], TnXmlUtils::X({S("Valores"), S("IssRetido")})), S("1"));
    EXPECT_EQ(TnXmlUtils::GetText(decl[1], TnXmlUtils::X({S("Valores"), S("IssRetido")})), S("2"));
    EXPECT_EQ(TnXmlUtils::GetText(decl[0], TnXmlUtils::X({S("IdentificacaoTomador"), S("CpfCnpj"), S("Cnpj")})),
              S("12345678000195"));
    EXPECT_EQ(TnXmlUtils::GetText(decl[1], TnXmlUtils::X({S("IdentificacaoTomador"), S("CpfCnpj"), S("Cpf")})),
              S("11144477735"));
    EXPECT_FALSE(nXml::PegarNodePorNome(decl[0], S("Email")).IsNull());
    EXPECT_TRUE(nXml::PegarNodePorNome(decl[1], S("Email")).IsNull()); // the person has no e-mail
    EXPECT_EQ(nXml::ValueTagOrEmpty(decl[0], S("ValorLiquidoNfse")), S("1462.50"));

    const QList<TnRequisicaoTeste> reqs = Requisicoes();
    // One request sends the lot and one consults it, in that order; the indexes below rely on it.
    ASSERT_EQ(reqs.size(), 2);
    const QString envio = QString::fromUtf8(reqs[0].Corpo);
    EXPECT_TRUE(envio.startsWith(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <soapenv:Envelope xmlns:soapenv=\"%1\" "
                                   "xmlns:nfem=\"%2\"> <soapenv:Header/> <soapenv:Body> <EnviarLoteRpsEnvio")
                                     .arg(S("http://schemas.xmlsoap.org/soap/envelope/"), ns)))
        << envio.toStdString();
    // The space after the name keeps SignatureMethod and SignatureValue out of the count. Three
    // are expected: one for each of the two declarations and one for the lot.
    EXPECT_EQ(envio.count(S("<Signature ")), 3);
    // Each signature verifies where it stands in the message as posted, the envelope's namespaces in scope.
    Assinada(envio, "InfDeclaracaoPrestacaoServico", 1, ns);
    Assinada(envio, "InfDeclaracaoPrestacaoServico", 2, ns);
    // The lot's signature comes third, after those of the declarations.
    Assinada(envio, "LoteRps", 3, ns);
    const QString lote = Extrair(envio, "EnviarLoteRpsEnvio");
    const auto enviado = TnXMLDocument::CarregarTexto(lote);
    // The first Rps in document order is the outer one, which holds the declaration; the
    // declaration has an inner Rps of its own. The signature must be the last child of the outer
    // element, beside the declaration and not inside it.
    EXPECT_EQ(nXml::PegarNodesPorNome(enviado->Raiz(), S("Rps")).first().Filhos().last().LocalName(), S("Signature"));
    const QString consulta = QString::fromUtf8(reqs[1].Corpo);
    // The runs of spaces are part of the expected text, so a change in the layout of the
    // consultation message fails here even when the XML means the same. J-7 is the protocol taken
    // from the first answer.
    EXPECT_TRUE(consulta.contains(S("      <ConsultarLoteRpsEnvio xmlns=\"%1\">         <Arg>            <Prestador>"
                                    "               <Cnpj>11222333000181</Cnpj>            </Prestador>"
                                    "            <Protocolo>J-7</Protocolo>")
                                      .arg(ns)))
        << consulta.toStdString();
}

TEST_F(DbKalvoNfseJoinvilleSCTest, RefusalsFaultsAndBrokenAnswersRecordNothing)
{
    const QString ns = S(kProd);
    // A refusal is a well-formed answer that carries messages and no protocol, unlike the failures
    // in the loop below.
    ResponderAcao(ns + S("/EnviarLoteRpsEnvio"),
                  Corpo(S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno>").arg(ns) +
                        Mensagem("E45", "Inscrição municipal inválida") +
                        S("</ListaMensagemRetorno></EnviarLoteRpsResposta>")));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("E45 - Inscrição municipal inválida"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // Puts the counter back to a known value before the loop. Each failure must leave it at 6, so
    // a lot that got no usable answer does not use up a number, while a refused one does.
    Exec("update CFGESCRITORIO set NUMEROLOTE = 6"); // a refused lot's number stays used
    for (const TnFalha &f : Falhas()) {
        // Registered under the same action as the refusal, so it takes that answer's place for the
        // next Gerar.
        Falhar(ns + S("/EnviarLoteRpsEnvio"), f);
        msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(f.esperado))) << f.nome << "\n" << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("protocolo de recebimento"))) << f.nome;
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << f.nome;
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6) << f.nome;
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << f.nome;
    }
}

TEST_F(DbKalvoNfseJoinvilleSCTest, TheCancellationIsSigned)
{
    const QString ns = S(kProd);
    // Makes note 1 look issued, with a number and status 1, without sending a lot first. Status 2
    // is cancelled and 3 is cancellation requested.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '71', NFSESTATUS = '1' where NUMERONS = 1");
    ResponderAcao(ns + S("/CancelarNfseEnvio"), Corpo(CancelamentoNfseTeste::ConfirmacaoCancelamento2(ns, 71)));
    const QString msgs = Cancelar(1);
    EXPECT_TRUE(msgs.contains(S("1 NFSe cancelada(s) com sucesso."))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));
    // The cancellation is a single call, with no consultation before or after it.
    ASSERT_EQ(Requisicoes().size(), 1);
    const QString pedido = QString::fromUtf8(Requisicoes().first().Corpo);
    EXPECT_TRUE(pedido.contains(S("<InfPedidoCancelamento id=\"NF71\">"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(S("<CodigoCancelamento>1</CodigoCancelamento>")));
    // The attribute is named "id" in lower case here, unlike the "Id" of the lot, so the check has
    // to be told which attribute the signature refers to.
    Assinada(pedido, "InfPedidoCancelamento", 1, ns, "id");

    // A refusal cancels nothing.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '72', NFSESTATUS = '1' where NUMERONS = 2");
    ResponderAcao(ns + S("/CancelarNfseEnvio"),
                  Corpo(S("<CancelarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno>").arg(ns) +
                        Mensagem("E79", "NFS-e já cancelada") + S("</ListaMensagemRetorno></CancelarNfseResposta>")));
    const QString recusa = Cancelar(2);
    EXPECT_TRUE(recusa.contains(S("NFS-e já cancelada"))) << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(S("cancelada(s) com sucesso"))) << recusa.toStdString();
    // The note stays at 3, requested, and does not reach 2: the request was made but the city did
    // not confirm it.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("3"));
}
