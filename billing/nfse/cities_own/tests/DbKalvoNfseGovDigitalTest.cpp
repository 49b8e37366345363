// The GovDigital emission file: run through its own action (no system number leads to it) in the process and from
// the command line; one nf-e per invoice in the layout's element order, ISO-8859-1 and standalone.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// Runs the generator by its class name instead of through a system number. Tests arrange the
// invoices by SQL, call Rodar, and then read lot 7 from the temporary folder or search the
// returned messages.
class DbKalvoNfseGovDigitalTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // System 17 only completes the office's setup. It does not choose the generator under
        // test, which Rodar names itself.
        Preparar(17);
    }
    // Generates invoices 1 to 2 of series A as lot 7 and returns the result message joined with
    // the message list, so a test can search for a text without knowing which of the two carries
    // it.
    QString Rodar(const char *observacao = "")
    {
        auto g = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSGovDigital"));
        g->Configurar();
        // The first element names the pair type and the other braces convert to it, so a parameter
        // added to this list must be an integer. Text parameters are set one by one below.
        for (auto [a, v] : {std::pair{"pCodigoEscrit", 1}, {"pNumNotaInicio", 1}, {"pNumNotaFinal", 2}, {"pLote", 7}})
            g->Param(S(a)).SetAsInteger(v);
        g->Param(S("pSerieNF")).SetAsString(S("A"));
        g->Param(S("pPath")).SetAsString(FPasta.path());
        g->Param(S("pObservacao")).SetAsString(S(observacao));
        // Non-interactive, because no user is there to answer during a test.
        const TnResultadoExecucao r = nExecutarProcesso(*g, {.Interativo = false});
        return r.Mensagem + g->GetMsgTreeLista()->Texto();
    }
};
} // namespace

TEST_F(DbKalvoNfseGovDigitalTest, TheEmissionFileHoldsOneNfePerInvoiceInTheLayoutOrder)
{
    // No office's system number leads the factory here.
    for (int s = 0; s < 200; ++s)
        EXPECT_NE(TnNfseFactory::Entrada(s).Gerador, S("TKalvoDPGerarArqRPSGovDigital")) << s;
    Exec("update SERVICONOTA set OBSERVNOTA = 'Obs da nota'");
    // Invoice 2 has ISS but nothing withheld, so its retido must be 2, while invoice 1 keeps its
    // withheld ISS and gives 1.
    Exec("update SERVICONOTA set VALORISS = 20, VALORISSRETIDO = 0 where NUMERONS = 2");
    // Gives invoice 1 a second item worth 10 under service 12. The file must still list one item
    // and a value of 1500.00, neither 1510.00 nor 1490.00.
    Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
         "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 1, 99, 12, 1, 10, 10)");
    const QString msgs = Rodar();
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString() << Arquivos().join(u' ').toStdString();
    // The encoding and the standalone mark exist only in the raw text, so they are compared before
    // parsing.
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"))
        << arquivo.left(100).toStdString();
    EXPECT_TRUE(arquivo.contains("xsi:noNamespaceSchemaLocation=\"govdigital.xsd\""));
    EXPECT_TRUE(arquivo.contains("<nome>Jose da Silva</nome>")) << arquivo.toStdString();

    const auto doc = TnXMLDocument::Carregar(arquivo);
    // The root holds exactly one emissao, and the nf-e elements are the children of that one.
    EXPECT_EQ(Nomes(doc->Raiz().Filhos()), QStringList{S("emissao")});
    const QList<TnXmlNode> nfe = doc->Raiz().PrimeiroFilho().Filhos();
    ASSERT_EQ(nfe.size(), 2);
    // The whole list is compared because order is part of the layout: the right elements in
    // another sequence must fail.
    EXPECT_EQ(Nomes(nfe[0].Filhos()),
              (QStringList{S("correlacao"), S("prestacao"), S("exigibilidade"), S("retido"), S("municipioIncidencia"),
                           S("atividade"), S("tomador"), S("itens"), S("obs"), S("deducoes")}));
    EXPECT_EQ(Nomes(nfe[0].PrimeiroFilho(S("tomador")).Filhos()),
              (QStringList{S("documento"), S("nome"), S("cep"), S("logradouro"), S("numero"), S("complemento"),
                           S("bairro"), S("estado"), S("municipio"), S("pais")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[0], S("correlacao")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[0], S("prestacao")), S("2024-03-15"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[0], S("retido")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[1], S("retido")), S("2"));
    // Only the item of type 1: the discount item is not listed.
    EXPECT_EQ(nfe[0].PrimeiroFilho(S("itens")).Filhos().size(), 1);
    // valor is not a direct child in the list above, so it is found inside a nested block.
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[0], S("valor")), S("1500.00"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nfe[0], S("obs")), S("Obs da nota"));
    const QList<TnXmlNode> deducoes = nfe[0].PrimeiroFilho(S("deducoes")).Filhos();
    // All six deductions are written even though their amounts are zero; an absent amount does not
    // drop its element.
    ASSERT_EQ(deducoes.size(), 6);
    QStringList codigos;
    for (const TnXmlNode &d : deducoes) {
        codigos << d.Atributo(S("codigo"));
        // A zero amount is written without a digit before the point, so this is a text comparison
        // and 0.00 would not match.
        EXPECT_EQ(d.Texto(), S(".00"));
    }
    EXPECT_EQ(codigos,
              (QStringList{S("INSS"), S("PIS"), S("COFINS"), S("IRRF"), S("CSLL"), S("DESCONTO INCONDICIONAL")}));
}

TEST_F(DbKalvoNfseGovDigitalTest, TheCommandLineWritesTheFileAndATakerWithoutNumberStopsIt)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    FProcesso.reset();
    const QString banco = TempPath() + S("/cli.sqlite");
    // VACUUM INTO writes a copy of the open SQLite database to a new file. The command line works
    // on that copy, so its changes do not reach the test's own data.
    Exec("vacuum into ?", {banco});
    const TnSaidaLinhaComando r =
        nRodarLinhaComando(banco,
                           {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarArqRPSGovDigital"), S("--param"),
                            S("pCodigoEscrit=1"), S("--param"), S("pSerieNF=A"), S("--param"), S("pNumNotaInicio=1"),
                            S("--param"), S("pNumNotaFinal=2"), S("--param"), S("pLote=7"), S("--param"),
                            S("pObservacao=Pago em dia"), S("--param"), S("pPath=") + FPasta.path()},
                           "senha-de-teste");
    // The rest of the test runs in this process again, so connection, user and modules are set up
    // here: Rodar creates the action by class name and needs its module loaded.
    Con().Open(TestParams());
    Con().SetUsuario(FAdmin, S("admin"));
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    const auto doc = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    // This test gives the invoice no note of its own, yet the text starts with a line break: the
    // parameter is put after CR LF even when nothing stands before it.
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("obs")), S("\r\nPago em dia"));

    // The command line's file has to go first, or the last check could not show that the failed
    // run wrote nothing.
    QFile::remove(FPasta.path() + S("/Lote_RPS_7.xml"));
    // Without a house number for one taker the whole file is refused, not just that taker's
    // invoice, as the empty folder at the end shows.
    Exec("update PESSOAENDERECO set NRENDERECO = null where CODIGOPESSOAFIN = 101");
    const QString msgs = Rodar();
    EXPECT_TRUE(msgs.contains(S("Cliente não possui NUMERO de Endereço:"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado."))) << msgs.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty());
}
