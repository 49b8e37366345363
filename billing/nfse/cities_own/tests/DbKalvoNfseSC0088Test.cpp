// System 18 (Florianópolis): one issue request file per RPS from the front end and the command line, the CNAE
// grouping of the items, and the AEDF and CFPS that stop the run.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// Each test starts from invoices of system 18 with a six-character AEDF and a CFPS on the
// contracts, the state in which a run may write its requests; a test then takes away what it wants
// to see refused.
class DbKalvoNfseSC0088Test : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        // A fatal failure or a skip inside the base SetUp ends just that function, so it is asked
        // for here; without this return the statements below would run on a database that may not
        // be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(18, "6920601|200");
        Exec("update CFGESCRITORIO set AEDFESCRIT = '123456'");
        Exec("update SERVICOCONTRATO set CFPS = '9201'");
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
             "(100, 1, 7, 'contas@padaria.com.br'), (101, 1, 7, 'jose@casa.com.br')");
    }
    QStringList Requisicoes() const
    {
        // Names come back in text order, which puts lot 7 at index 0 and lot 8 at index 1; a lot
        // 10 would sort before a lot 9.
        return QDir(FPasta.path()).entryList({S("Requisicao_*.xml")}, QDir::Files, QDir::Name);
    }
};
} // namespace

TEST_F(DbKalvoNfseSC0088Test, EachRpsBecomesARequestFileWithItsOwnLotNumber)
{
    // A second item of the first invoice under CNAE 100: two groups, the one of 100 first.
    Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
         "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL) "
         "values (1, 'A', 1, 98, 10, 2, 50, 100, '6920601|100'), (1, 'A', 1, 99, 10, 2, 25, 50, '6920601|200')");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("2 requisições de emissão de NFS-e foram geradas com sucesso"))) << msgs.toStdString();
    const QStringList a = Requisicoes();
    ASSERT_EQ(a.size(), 2) << msgs.toStdString();
    EXPECT_TRUE(a[0].startsWith(S("Requisicao_7_")));
    EXPECT_TRUE(a[1].startsWith(S("Requisicao_8_")));
    // The office's lot counter moves once per file: two invoices take lots 7 and 8 and leave
    // NUMEROLOTE at 8.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1")).toInt(), 8);

    const QByteArray xml = Ler(FPasta.filePath(a[0]));
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><InfRequisicao ")) << xml.toStdString();
    const auto doc = TnXMLDocument::Carregar(xml);
    const TnXmlNode r = doc->Raiz();
    EXPECT_EQ(r.NamespaceURI(), S("http://nfps-e.pmf.sc.gov.br/nfse/versao?tipo=xsd-2_0"));
    // The whole list is compared, so an added, missing or reordered child of the root fails here.
    EXPECT_EQ(Nomes(r.Filhos()), (QStringList{S("Versao"), S("TipoSistema"), S("Identificacao"), S("AEDF"),
                                              S("DataEmissao"), S("CFPS"), S("DadosServico"), S("Tomador")}));
    EXPECT_EQ(nXml::ValueTagOrEmpty(r, S("Identificacao")), S("A_1"));
    EXPECT_EQ(r.PrimeiroFilho(S("AEDF")).PrimeiroFilho(S("AEDF")).Texto(), S("123456"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(r, S("CFPS")), S("9201"));
    const QList<TnXmlNode> itens = r.PrimeiroFilho(S("DadosServico")).Filhos(S("ItemServico"));
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("IdCNAE")), S("100"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[1], S("IdCNAE")), S("200"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("CodigoAtividade")), S("6920601"));
    // The rate is written as a fraction: 2.5% becomes 0.025.
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[0], S("Aliquota")), S("0.025"));
    // Group 200: the 1500.00 item and the 2 x 25.00 one: quantity 3, average unit value.
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[1], S("Quantidade")), S("3"));
    // 1500.00 + 50.00 = 1550.00 over 3 units is 516.666..., rounded to 516.67; multiplied back it
    // gives 1550.01, so the unit value alone does not restore the total.
    EXPECT_EQ(nXml::ValueTagOrEmpty(itens[1], S("ValorUnitario")), S("516.67"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(r, S("ValorISSQN")), S("75.00"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(r, S("CNPJ")), S("12345678000195"));
}

TEST_F(DbKalvoNfseSC0088Test, AWrongAedfOrAMissingCfpsWritesNoRequestAndTheCommandLineWritesThem)
{
    // Five characters, one below the shorter accepted length.
    Exec("update CFGESCRITORIO set AEDFESCRIT = '12345'");
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve "
                                "ter 6 ou 7 caracteres.")))
        << msgs.toStdString();
    EXPECT_TRUE(Requisicoes().isEmpty());

    // The AEDF is put right first, so that the missing CFPS is the one thing left to stop the
    // second run.
    Exec("update CFGESCRITORIO set AEDFESCRIT = '123456'");
    Exec("update SERVICOCONTRATO set CFPS = null where CODIGOCLIENTE = 101");
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O contrato com o cliente 101 não possui valor de CFPS especificado.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Nenhuma requisição gerada."))) << msgs.toStdString();
    // One contract without CFPS holds back the requests of both invoices: nothing is written for
    // the other client either.
    EXPECT_TRUE(Requisicoes().isEmpty());

    if (UsingPostgres())
        return;
    Exec("update SERVICOCONTRATO set CFPS = '9201'");
    const TnSaidaLinhaComando r = GerarLinhaComando();
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    // Exactly two, as the refused runs above left the folder without requests.
    EXPECT_EQ(Requisicoes().size(), 2) << QString(r.out + r.err).toStdString();
}
