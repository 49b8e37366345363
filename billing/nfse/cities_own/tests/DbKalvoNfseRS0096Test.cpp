// Systems 69 and 98 (Caxias do Sul-RS) against a loopback HTTPS server that asks for the client certificate: the
// city's own envioLote lot, signed, travels inside enviarLoteNotas; each invoice's access key is stored on its RPS
// complement with the lot; an accepted lot is consulted with a signed pedidoStatusLote, whose answer stores the
// accepted NFS-e and reports the rejected ones. Refusals and failed exchanges leave no protocol.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"
#include "billing/nfse/cities_own/tests/DbNfseRS0096Apoio.h"

using namespace KalvoAbrasf2Teste;
using namespace RS0096Teste;

namespace
{
// The service answers in its own namespace, the one the calls bind.
QByteArray Resposta(const char *operacao, const QString &conteudo)
{
    // Puts the given document inside a return element of the named operation. The client looks for
    // that element, and one of the failing cases below renames it.
    return RespostaSoap(S(operacao), S("return"), conteudo, true, nCaxiasSul::Namespace());
}

// Gives every invoice the complement data the city's layout needs. Unlike the answers, which each
// test registers for itself, this data is the same for all of them.
class DbKalvoNfseRS0096Test : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseRS0096Test() : DbNfseAbrasf2Base(69, true) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(69);
        // There is no where clause, so all complements are filled. The tax regime is required: a
        // later test clears it on one invoice and expects no lot at all.
        Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = '1', CODIGOTRIBMUNICSERVICO = '0101', "
             "SIGLAESTADOLOCALTRIB = 'SP', CODIGOMUNICLOCALTRIB = 100");
    }
    // The document the city reads: the text of the call's string argument "xml".
    QString Recebido(int requisicao) const
    {
        // The city's document travels as text inside the envelope. Parsing the envelope undoes the
        // escaping, and the text of xml is then the document exactly as the service reads it. The
        // index must be that of an existing request, so callers check the count first.
        const auto doc = TnXMLDocument::Carregar(Requisicoes().at(requisicao).Corpo);
        // A body that cannot be parsed gives an empty string, so the caller's comparison fails
        // instead of a null document being used.
        return doc ? nXml::PegarNodePorNome(doc->Raiz(), S("xml")).Texto() : QString();
    }
};
} // namespace

TEST_F(DbKalvoNfseRS0096Test, TheSignedLotIsSentItsKeysStoredAndTheConsultationStoresTheAcceptedNfse)
{
    Responder(S("/envio"), Resposta("enviarLoteNotas", Aceite("987")));
    // One invoice accepted with status 100 and its key, one rejected with status 200, two reasons
    // and no key. The unknown element after them must be passed over without disturbing either.
    Responder(S("/consulta"),
              Resposta("obterCriticaLote", S("<retornoCriticaLote><NFSe><sit>100</sit><chvAcessoNFSe>%1"
                                             "</chvAcessoNFSe></NFSe><NFSe><sit>200</sit><motivos><mot>CEP do "
                                             "tomador</mot><mot>IM inválida</mot></motivos></NFSe><outro/>"
                                             "</retornoCriticaLote>")
                                               .arg(Chave(1))));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é 987.")))
        << msgs.toStdString();

    // The lot file: the city's blocks in their order, the taker's document by its kind, one det per item.
    const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    ASSERT_EQ(lote->Raiz().LocalName(), S("envioLote"));
    EXPECT_EQ(lote->Raiz().Atributo(S("versao")), S("1.0"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("CNPJ")), S("11222333000181"));
    const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(lote->Raiz(), S("infNFSe"));
    ASSERT_EQ(inf.size(), 2);
    QStringList blocos;
    for (const TnXmlNode &n : inf[0].Filhos())
        blocos << n.LocalName();
    // One det, because invoice 1 has one item; the other blocks follow in the layout's fixed
    // order.
    EXPECT_EQ(blocos.join(u' '), S("Id prest TomS det total infAdicLT infAdicES infAdic"));
    // The taker's block is picked out first. A search from the lot's root finds another CNPJ, the
    // one checked above, so searching there would not test the taker.
    const TnXmlNode tom1 = inf[0].PrimeiroFilho(S("TomS")), tom2 = inf[1].PrimeiroFilho(S("TomS"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(tom1, S("CNPJ")), S("12345678000195"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(tom2, S("CPF")), S("11144477735"));
    // Reads back as a single ampersand, so the character was escaped properly when the lot was
    // written.
    EXPECT_EQ(nXml::ValueTagOrEmpty(tom1, S("xNome")), S("Padaria Pao & Cia"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("IM")), S("123456"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("regimeTrib")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("cServ")), S("0101"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0], S("nItem")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[0].PrimeiroFilho(S("total")), S("vServ")), S("1500.00"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(inf[1].PrimeiroFilho(S("total")), S("vServ")), S("800.00"));
    const QString cNfse = nXml::ValueTagOrEmpty(inf[1], S("cNFS-e"));
    EXPECT_EQ(cNfse.size(), 9);
    const QString chave2 = nXml::ValueTagOrEmpty(inf[1], S("refNF"));
    EXPECT_EQ(chave2.size(), 39) << chave2.toStdString();
    // The key ends with the series A, the invoice number 2 padded with zeros, and then the nine
    // characters of cNFS-e. That last part is read from the document, so the test does not depend
    // on how it is chosen.
    EXPECT_TRUE(chave2.endsWith(S("98A00000000002") + cNfse)) << chave2.toStdString();
    // The keys of the lot are on the complements: RPS 2 keeps its own, RPS 1 got the city's from the consultation.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), chave2);

    // One send and one consultation, in that order. The check is fatal because both requests are
    // indexed below.
    ASSERT_EQ(Requisicoes().size(), 2);
    // What the city received: the lot inside enviarLoteNotas, signed with the office's certificate.
    EXPECT_TRUE(Requisicoes()[0].Corpo.contains("enviarLoteNotas"));
    // The certificate is the one the server saw on the connection, which is separate from the
    // signature inside the document.
    EXPECT_EQ(Requisicoes()[0].TitularCertificadoCliente, FCerts.TitularCliente);
    // The signature is checked on the text as received, not on the lot file: any change made while
    // wrapping the document would break it.
    Assinada(Recebido(0), "envioLote", 1);

    // The consultation: the signed status request by the protocol; one NFS-e stored, one rejection reported.
    EXPECT_TRUE(Requisicoes()[1].Corpo.contains("obterCriticaLote"));
    const QString pedido = Recebido(1);
    // The consultation names the protocol 987 from the acceptance, not the lot number 7.
    EXPECT_TRUE(pedido.contains(S("<cLote>987</cLote>"))) << pedido.toStdString();
    Assinada(pedido, "pedidoStatusLote", 1);
    EXPECT_TRUE(msgs.contains(S("Ocorreram problemas durante a consulta da situação do lote RPS.")));
    EXPECT_TRUE(msgs.contains(S("CEP do tomador")));
    EXPECT_TRUE(msgs.contains(S("IM inválida")));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 1 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    // The answer carries a status and a key but no element with a number, so this nine-digit
    // number has to be obtained without one.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("000000001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), Chave(1));
    // The rejected invoice keeps the key stored when the lot was sent but has no number. A
    // verification code alone therefore does not mean that an NFS-e exists; NFSENUMERO tells that.
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").isNull());
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Pedido_Status_Lote7_response.xml")));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("987"));
}

TEST_F(DbKalvoNfseRS0096Test, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QString fault = QString::fromUtf8(FalhaServico());
    // Each case pairs an answer with the part of the message that tells it from the others, which
    // also names the case in a failure. The last one is a valid acceptance that arrives too late
    // and must not count.
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QString mensagem;
    } casos[] = {
        {Resposta("enviarLoteNotas", RS0096Teste::Recusa(S("12"), S("CNPJ não autorizado"))), 200, 0,
         S("12 - CNPJ não autorizado")},
        {Resposta("enviarLoteNotas", S("<retornoEnvioLote><cLote>1</cLote></retornoEnvioLote>")), 200, 0,
         S("não traz a situação do lote")},
        {fault.toUtf8(), 500, 0, S("falha SOAP: Servico indisponivel")},
        {"<html>erro</html>", 500, 0, S("erro HTTP 500")},
        {"servico em manutencao", 200, 0, S("não é um XML válido")},
        {Resposta("outra", QString()).replace("return", "retorno"), 200, 0, S("não traz o elemento return")},
        {Resposta("enviarLoteNotas", Aceite("1")), 200, 6000, S("tempo limite")},
    };
    // The last case waits 6000 ms, beyond this limit of 4 seconds.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        FServidor->Responder(S("/envio"), {c.status, S("text/xml; charset=utf-8"), c.resposta, c.atrasoMs});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(c.mensagem)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("recebido com sucesso")));
        // The table must stay empty after every case, so a leftover row from one of them would
        // also show in the next.
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    }
    // The fixture has no TearDown of its own, so the shared setting is cleared here. The loop uses
    // only EXPECT checks, so a mismatch in a case does not keep this line from running.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
    for (const TnRequisicaoTeste &r : Requisicoes())
        EXPECT_EQ(r.Caminho, S("/envio")); // no consultation after any of them
}

TEST_F(DbKalvoNfseRS0096Test, AnInvoiceWithoutTaxRegimeWritesNoLotAndStoresNoKey)
{
    // Only invoice 2 loses its regime, yet the whole lot is refused, because both invoices share
    // one signed document.
    Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = null where NUMERONS = 2");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Regime Tributação não informado. Verifique o complemento do RPS")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado.")));
    EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_EQ(Requisicoes().size(), 0);
    // Invoice 1 was complete, but its key must not be stored either: no key may remain for a lot
    // that was never written.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSECODIGOVERIF is not null"), 0);
}

TEST_F(DbKalvoNfseRS0096Test, ALotNumberAnotherUserHoldsMovesTheLotAndAddsNothingToTheCitysDocument)
{
    Responder(S("/envio"), Resposta("enviarLoteNotas", Aceite("988")));
    // An empty answer to the consultation is enough, since this test looks only at the lot that
    // was sent.
    Responder(S("/consulta"), Resposta("obterCriticaLote", S("<retornoCriticaLote/>")));
    // Another user holds lot 7 while sending it: this run takes 8.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) values "
         "(1, 7, '', CURRENT_TIMESTAMP, '1')");
    // The action is run directly here, so that the dialog answer can be registered between setting
    // the parameters and running it.
    auto g = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSRS0096"));
    g->Configurar();
    for (const auto &[alias, valor] : {std::pair{"pCodigoEscrit", S("1")},
                                       {"pSerieNF", S("A")},
                                       {"pNumNotaInicio", S("1")},
                                       {"pNumNotaFinal", S("2")},
                                       {"pLote", S("7")},
                                       {"pPath", FPasta.path()}})
        g->Param(S(alias)).SetAsString(valor);
    // Has to come before the run, which uses the answer while it executes.
    Dialogos().ResponderLista(0);
    const TnResultadoExecucao r = nExecutarProcesso(*g, {.Interativo = false});
    const QString msgs = r.Mensagem + g->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 já está em uso; o lote foi gerado com o nº 8.")))
        << msgs.toStdString();
    const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_8.xml")));
    ASSERT_EQ(lote->Raiz().LocalName(), S("envioLote"));
    // The file name follows the new number 8, but the city's layout has no such element. Writing
    // the moved number into the document would add something foreign to it.
    EXPECT_TRUE(nXml::PegarNodePorNome(lote->Raiz(), S("NumeroLote")).IsNull());
    ASSERT_FALSE(Requisicoes().isEmpty());
    // Checked again on what was sent, since the file and the document inside the request are two
    // separate texts.
    EXPECT_FALSE(Recebido(0).contains(S("NumeroLote")));
    Assinada(Recebido(0), "envioLote", 1);
}

TEST_F(DbKalvoNfseRS0096Test, TheCommandLineSendsTheLotAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // Repeats the flow under system 98, with the certificate chosen by its holder's name in the
    // office's settings text.
    Sistema(98, S("CertificadoEnvio=") + FCerts.TitularCliente);
    // A protocol with letters shows that it is handled as text and never needs to be a number.
    Responder(S("/envio"), Resposta("enviarLoteNotas", Aceite("CLI-7")));
    Responder(S("/consulta"), Resposta("obterCriticaLote", S("<retornoCriticaLote><NFSe><sit>100</sit>"
                                                             "<chvAcessoNFSe>%1</chvAcessoNFSe></NFSe>"
                                                             "</retornoCriticaLote>")
                                                               .arg(Chave(2))));
    const TnSaidaLinhaComando r = GerarPelaLinhaComando();
    const QString &out = r.out;
    EXPECT_EQ(r.rc, 0) << out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(out.contains(S("O protocolo de recebimento é CLI-7."))) << out.toStdString();
    // Only invoice 2 is in the consultation's answer, so its number is the one looked up in the
    // test's database after the command line has ended.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("000000002"));
}
