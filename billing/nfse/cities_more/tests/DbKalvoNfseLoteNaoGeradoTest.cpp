// A range none of whose invoices gets into the lot: nothing is written or sent, and the office's lot number stays
// where it was, so the next run proposes the same lot. Over systems whose generators differ in how they end a run.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"

using namespace KalvoAbrasf2Teste;

namespace
{
struct TCasoLoteVazio {
    int sistema;
    const char *nome;
    const char *ajuste; // SQL that leaves every invoice of the range out
    const char *motivo; // the message that says why
    const char *configuracoes = "";
};

// Nota Control's lot needs its namespaces before anything is generated.
const char *kCfgNotaControl = "XmlNsEnviarLoteRpsEnvio=urn:nc:lote\r\nNsTiposComplexos=urn:nc:tipos";

const TCasoLoteVazio kCasos[] = {
    {3, "NotaControlNoComplement", "delete from SERVICONOTACOMPLEM",
     "Nenhuma nota da faixa informa pôde ser incluída no lote RPS", kCfgNotaControl},
    {3, "NotaControlInvalidClient", "update PESSOAFINANCEIRO set INSCFEDERAL = '11111111111111'",
     "com CPF/CNPJ invalidos", kCfgNotaControl},
    {2, "BethaInvalidClient", "update PESSOAFINANCEIRO set INSCFEDERAL = '11111111111111'", "com CPF/CNPJ invalidos"},
    {126, "Abrasf2InvalidClient", "update PESSOAFINANCEIRO set INSCFEDERAL = '11111111111111'",
     "com CPF/CNPJ inválido"},
};

class DbKalvoNfseLoteNaoGeradoTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<TCasoLoteVazio>
{
  protected:
    DbKalvoNfseLoteNaoGeradoTest() : DbNfseAbrasf2Base(GetParam().sistema, false) {}
};
} // namespace

TEST_P(DbKalvoNfseLoteNaoGeradoTest, ARangeWithNothingInTheLotLeavesTheLotNumber)
{
    const TCasoLoteVazio &c = GetParam();
    Sistema(c.sistema, S(c.configuracoes));
    // The city accepts anything: a lot that reached it would be protocolled.
    Responder(S("/envio"), RespostaSoap(S("RecepcionarLoteRps"), S("outputXML"), Aceite(7, S("P-7"))));
    Exec(c.ajuste);
    const QString msgs = Gerar();
    for (const QString &m : {S(c.motivo), S("Lote RPS não gerado")})
        EXPECT_TRUE(msgs.contains(m)) << m.toStdString() << "\n" << msgs.toStdString();
    EXPECT_TRUE(Requisicoes().isEmpty()) << "nothing sent";
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << "no lot recorded or left reserved";
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6) << msgs.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sistemas, DbKalvoNfseLoteNaoGeradoTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCasoLoteVazio> &i) { return std::string(i.param.nome); });
