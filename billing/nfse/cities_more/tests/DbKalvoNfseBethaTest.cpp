// System 2 (Betha, ABRASF 1.0): the lot file the front end and the command line write, in the namespace of the
// office's setting, with the payment condition, the service code forms and the checks of the published schema.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// SetUp writes this constant into the setting, ValidarBetha searches the root tag for it, and the
// first test compares it with the parsed root, so a change here moves all of them together.
const char *kNsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";

// The published schema wants the root qualified and what is below it unqualified, and the lot signed: the file's
// root is given a prefix for the check, and the only complaint left is the signature the sending adds.
QString ValidarBetha(QByteArray arquivo)
{
    const QByteArray ns = kNsBetha;
    // The match is on the exact text of the start tag, so another attribute on the root would
    // leave it as it was. Once the default declaration has become a prefixed one, the child
    // elements, which carry no prefix, are in no namespace, and this is what an unqualified schema
    // accepts.
    arquivo.replace(QByteArray("<EnviarLoteRpsEnvio xmlns=\"" + ns + "\">"),
                    QByteArray("<b:EnviarLoteRpsEnvio xmlns:b=\"" + ns + "\">"));
    // XML needs the same qualified name in both tags. Renaming just one would make the document
    // malformed before any schema rule is tried.
    arquivo.replace("</EnviarLoteRpsEnvio>", "</b:EnviarLoteRpsEnvio>");
    return ValidarEsquema(arquivo, S(KALVO_NFSE_MORE_TEST_DATA_DIR "/betha-v1/servico_enviar_lote_rps_envio_v01.xsd"));
}

class DbKalvoNfseBethaTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        // A fatal failure or a skip inside the base SetUp returns from that function alone, so it
        // has to be tested here to keep the statements below from running on a half-built fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(2);
        Exec("update CFGNFSE set CONFIGURACOES = ?", {S("XmlNs=%1").arg(S(kNsBetha))});
    }
    QByteArray Lote()
    {
        // The end of the file name is not known here, hence the pattern. Exactly one match is
        // expected, so a test that generates more than once must empty the folder between runs.
        // With no match the result is an empty array.
        const QStringList a = QDir(FPasta.path()).entryList({S("LOTE_RPS_BETHA_*.xml")}, QDir::Files);
        EXPECT_EQ(a.size(), 1) << a.join(u' ').toStdString();
        return a.isEmpty() ? QByteArray() : Ler(FPasta.filePath(a.first()));
    }
    void LimparPasta()
    {
        for (const QString &a : Arquivos())
            QFile::remove(FPasta.filePath(a));
    }
};
} // namespace

TEST_F(DbKalvoNfseBethaTest, TheFrontEndWritesTheLotInTheConfiguredNamespaceWithItsPaymentCondition)
{
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Arquivo gerado com sucesso em "))) << msgs.toStdString();
    const QByteArray arquivo = Lote();
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    const QString v = ValidarBetha(arquivo);
    EXPECT_FALSE(v.contains(S("validates"))) << v.toStdString();
    // The three checks work together: the lot must not validate, "error" may occur once in the
    // output, and that output must name Signature. A second schema problem would raise the count
    // and fail the test.
    EXPECT_EQ(v.count(S("error")), 1) << v.toStdString() << arquivo.toStdString();
    EXPECT_TRUE(v.contains(S("Signature"))) << v.toStdString();

    const auto lote = TnXMLDocument::Carregar(arquivo);
    EXPECT_EQ(lote->Raiz().NamespaceURI(), S(kNsBetha));
    EXPECT_EQ(nXml::PegarNodePorNome(lote->Raiz(), S("LoteRps")).Atributo(S("Id")), S("Lote1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("2"));
    const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps"));
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(rps[0].Atributo(S("Id")), S("rps1"));
    EXPECT_EQ(rps[1].Atributo(S("Id")), S("rps2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("ItemListaServico")), S("1401"));
    EXPECT_TRUE(nXml::ValueTagOrEmpty(rps[0], S("Discriminacao")).startsWith(S("{[[Descricao=")))
        << nXml::ValueTagOrEmpty(rps[0], S("Discriminacao")).toStdString();
    // Invoices made on term: A_PRAZO with one instalment per receivable, the count before the instalments.
    const TnXmlNode cond = nXml::PegarNodePorNome(rps[0], S("CondicaoPagamento"));
    ASSERT_FALSE(cond.IsNull());
    EXPECT_EQ(nXml::ValueTagOrEmpty(cond, S("Condicao")), S("A_PRAZO"));
    const QList<TnXmlNode> filhos = cond.Filhos();
    // At least three children are needed: Condicao, QtdParcela and one Parcelas. The assertion
    // also protects the access to index 1 below.
    ASSERT_GE(filhos.size(), 3);
    EXPECT_EQ(filhos[1].LocalName(), S("QtdParcela"));
    // The count is compared with the Parcelas elements actually present, so the check does not
    // depend on how many receivables the test data holds.
    EXPECT_EQ(nXml::ValueTagOrEmpty(cond, S("QtdParcela")), QString::number(cond.Filhos(S("Parcelas")).size()));
    EXPECT_EQ(nXml::ValueTagOrEmpty(cond, S("DataVencimento")), S("25/03/2024"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(rps[0], S("Valores")), S("ValorIssRetido")), S("37.50"));
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1")).toInt(), 7);
}

TEST_F(DbKalvoNfseBethaTest, ServiceCodesTelephoneAndMunicipalRegistrationAsBethaTakesThem)
{
    // Item and subitem take two digits each. "71" is read as 7 and 1 and becomes "0701", not
    // "0071"; "105" becomes "0105"; a lone "7" has no subitem and stays at "07"; the dot of
    // "14.01" is dropped.
    const struct {
        const char *codigo, *item;
    } casos[] = {{"7", "07"}, {"71", "0701"}, {"105", "0105"}, {"1401", "1401"}, {"14.01", "1401"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        LimparPasta();
        // Without a where clause the code changes on every item, so it does not matter which
        // invoice the first ItemListaServico of the lot belongs to.
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = ?", {S(c.codigo)});
        const QString msgs = Gerar();
        const auto lote = TnXMLDocument::Carregar(Lote());
        EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("ItemListaServico")), S(c.item)) << msgs.toStdString();
    }
    // The registration keeps its dash only in the municipality that writes it so.
    for (auto [rais, inscricao] : {std::pair{4204202, "47812-3"}, {3550308, "478123"}}) {
        SCOPED_TRACE(rais);
        LimparPasta();
        // The stored text is the same in both rounds. The dot goes in either case, and the
        // CODIGORAIS set next decides the dash: 4204202 gives "47812-3" and 3550308 gives
        // "478123".
        Exec("update ESTAB set INSCRMUNIC = '47.812-3'");
        Exec("update MUNICIPIO set CODIGORAIS = ? where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100", {rais});
        Gerar();
        const auto lote = TnXMLDocument::Carregar(Lote());
        EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("InscricaoMunicipal")), S(inscricao));
        for (const TnXmlNode &p : nXml::PegarNodesPorNome(lote->Raiz(), S("Prestador")))
            EXPECT_EQ(nXml::ValueTagOrEmpty(p, S("InscricaoMunicipal")), S(inscricao));
    }
}

TEST_F(DbKalvoNfseBethaTest, TheCommandLineKeepsALotItCannotSendAndALotNotGeneratedSpendsNoNumber)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    // The lot is written, but what was asked is the lot at the city: a run that cannot send it wrote nothing of
    // that, says why and names the file it kept.
    const struct {
        const char *caso, *configuracao, *porque;
    } casos[] = {
        {"no sending addresses", "", "Não foi possível enviar o lote RPS: A chave \"EnvioLote\" não foi informada"},
        {"no certificate",
         "\r\nEnvioLote=https://127.0.0.1:9/envio\r\nConsultaSituacao=https://127.0.0.1:9/situacao\r\n"
         "ConsultaLoteRPS=https://127.0.0.1:9/lote",
         "Para enviar o Lote RPS, você deve escolher um certificado da lista."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LimparPasta();
        // The whole column is replaced, so nothing of the previous case remains. The second case's
        // text opens with a line break, which puts its keys on lines of their own after XmlNs.
        Exec("update CFGNFSE set CONFIGURACOES = ?", {QString(S("XmlNs=%1").arg(S(kNsBetha)) + S(c.configuracao))});
        const TnSaidaLinhaComando r = GerarLinhaComando();
        const QString saida = r.out + r.err;
        // Exit code 1 is expected even though a file is left in the folder, because the result is
        // judged by the sending and not by the file.
        EXPECT_EQ(r.rc, 1) << saida.toStdString();
        EXPECT_TRUE(r.out.endsWith(S("\tNada foi gravado.\n"))) << r.out.toStdString();
        EXPECT_TRUE(saida.contains(S(c.porque))) << saida.toStdString();
        const QStringList arquivos = QDir(FPasta.path()).entryList({S("LOTE_RPS_BETHA_*.xml")}, QDir::Files);
        ASSERT_EQ(arquivos.size(), 1) << saida.toStdString();
        EXPECT_TRUE(saida.contains(S("O lote RPS não chegou à prefeitura. O arquivo do lote foi mantido em ") +
                                   FPasta.filePath(arquivos.first()) + S(".")))
            << saida.toStdString();
    }

    // The folder is emptied first so that the later check for no files speaks of this run and not
    // of the lots kept above.
    LimparPasta();
    // The check digits for 123456780001 are 95, so a number ending in 00 fails the verification
    // and the client is refused.
    Exec("update PESSOAFINANCEIRO set INSCFEDERAL = '12345678000100' where CODIGOPESSOAFIN = 100");
    // A value far from the numbers used above makes it plain whether the failed run touched the
    // counter: it must still read 20.
    Exec("update CFGESCRITORIO set NUMEROLOTE = 20");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Cliente 100 com CPF/CNPJ invalidos :12345678000100"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado"))) << msgs.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1")).toInt(), 20)
        << "a lot not generated spends no number";
}
