// ABRASF answer readers, provider-record conversions and the external component stand-in.
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoComponenteNFSe.h"
#include "framework/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace
{
// Checks the conversions around NFS-e records from literal input, without server or files. One
// sample answer goes through the NFS-e reader and both message readers, so their results can be
// compared on the same text. Provider summaries are then turned into the same record type that the
// reader yields. The last test covers the registration of the external component, a process-wide
// state that it restores.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The sample is uneven by design. The second NFS-e has no verification code, date or provider, and
// the last message is empty, so the readers meet absent elements too. The default namespace makes
// a search by local name necessary.
const char *kConsulta =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse\"><ListaNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>501</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
    "<DataEmissao>2026-03-01T10:00:00</DataEmissao><IdentificacaoRps><Numero>7</Numero><Serie>A</Serie>"
    "</IdentificacaoRps><PrestadorServico><IdentificacaoPrestador><Cnpj>12345678000195</Cnpj></IdentificacaoPrestador>"
    "</PrestadorServico></InfNfse></Nfse></CompNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>502</Numero><IdentificacaoRps><Numero>8</Numero><Serie>A</Serie>"
    "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>"
    "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado</Mensagem>"
    "<Correcao>Verifique</Correcao></MensagemRetorno><MensagemRetorno/></ListaMensagemRetorno>"
    "</ConsultarLoteRpsResposta>";
} // namespace

TEST(KalvoNfseClassesTest, ReadersTakeNfseAndMessagesByLocalName)
{
    auto doc = TnXMLDocument::CarregarTexto(S(kConsulta));
    // The 3 is the office, which comes back as the text "3" in CodigoEscrit.
    const TNFSeGeradaArray l = LeitorNfseAbrasf().Exec(doc->Raiz(), 3);
    // Stops here on a wrong count, since l[0] and l[1] are read next.
    ASSERT_EQ(l.size(), 2);
    // Numero occurs twice within InfNfse: 501 directly below it and 7 inside IdentificacaoRps.
    // These two checks fail if the reader confuses the levels.
    EXPECT_EQ(l[0].NumeroNfse, S("501"));
    EXPECT_EQ(l[0].NumeroRps, S("7"));
    EXPECT_EQ(l[0].SerieRps, S("A"));
    EXPECT_EQ(l[0].CodigoVerificacao, S("AB12"));
    EXPECT_EQ(l[0].CnpjPrestador, S("12345678000195"));
    EXPECT_EQ(l[0].CodigoEscrit, S("3"));
    // Nothing in the sample reports a cancellation, and the status is then "1".
    EXPECT_EQ(l[1].Status, S("1"));
    EXPECT_EQ(MontarDescrNFSe(l[1]), S("NFS-e nº 502 (RPS 8 série A)"));

    EXPECT_EQ(LeitorMensagensRetornoAbrasf().Exec(doc->Raiz()),
              QStringList({S("E10 - RPS já informado - Verifique")})); // the empty message gives no text
    // With a list of fields, only those are joined: code and message, without the correction.
    // Without a list, as in the next check, Correcao is included and the text equals the ABRASF
    // reader's.
    EXPECT_EQ(LeitorMensagensRetornoGenerico().Exec(doc->Raiz(), S("MensagemRetorno"), {S("Codigo"), S("Mensagem")}),
              QStringList({S("E10 - RPS já informado")}));
    EXPECT_EQ(LeitorMensagensRetornoGenerico().Exec(doc->Raiz(), S("MensagemRetorno")),
              QStringList({S("E10 - RPS já informado - Verifique")}));
    auto vazio = TnXMLDocument::CarregarTexto(S("<EnviarLoteRpsResposta/>"));
    // An answer with neither notes nor messages gives empty lists, not an exception.
    EXPECT_TRUE(LeitorNfseAbrasf().Exec(vazio->Raiz(), 1).isEmpty());
    EXPECT_TRUE(LeitorMensagensRetornoAbrasf().Exec(vazio->Raiz()).isEmpty());
}

TEST(KalvoNfseClassesTest, ProviderSummariesBecomeIssuedNfseRecords)
{
    TnNfseResumo r;
    r.NfseNumero = S("90");
    r.NumeroNS = 15;
    r.SerieNS = S("1");
    r.DataEmissao = QDateTime(QDate(2026, 2, 3), QTime(9, 0));
    // A copy of r, so the two records differ just in status and cancellation date, and the checks
    // below isolate those fields.
    TnNfseResumo c = r;
    c.Status = S("2");
    c.DataCancelamento = QDateTime(QDate(2026, 2, 4), QTime(9, 0));
    const TNFSeGeradaArray l = TnNfseUtils::CriarNFSeGeradaArray({r, c}, 4);
    // r never sets a status, and the record still comes out as "1".
    EXPECT_EQ(l[0].Status, S("1"));
    // Dates become day/month/year text and the time is dropped: 2026-02-03 09:00 gives 03/02/2026.
    EXPECT_EQ(l[0].DataEmissao, S("03/02/2026"));
    EXPECT_EQ(l[0].DataCancelamento, QString()); // no date, not a made-up one
    EXPECT_EQ(l[1].Status, S("2"));
    EXPECT_EQ(l[1].DataCancelamento, S("04/02/2026"));
    EXPECT_EQ(l[0].NumeroRps, S("15"));
    EXPECT_EQ(r.GetDescricao(), S("Nfs-e nº 90 (RPS 15 série 1)"));
    // The decimals are padded to the requested two, with a point and no thousands separator:
    // 1234.5 becomes 1234.50.
    EXPECT_EQ(TnNfseUtils::IntFormatFloat(Decimal::Parse(u"1234.5"), 2), S("1234.50"));
}

TEST(KalvoNfseClassesTest, TheExternalComponentIsReportedMissingByName)
{
    try {
        // Must run before the registration below, as the failure is expected while no component is
        // registered.
        CriarComponenteNFSe();
        // ADD_FAILURE does not return, so the registration half is still tested when this one
        // fails.
        ADD_FAILURE();
    } catch (const ENaoPodeInstalarDLLDsAssinador &e) {
        EXPECT_TRUE(e.Message().contains(S("nVarneskNFSE"))) << e.what();
    }
    // Registers a factory function and keeps the previous one.
    auto anterior = RegistrarComponenteNFSe([] { return std::make_unique<nVarneskNFSE_Interface>(); });
    EXPECT_NE(CriarComponenteNFSe(), nullptr);
    RegistrarComponenteNFSe(anterior);
}
