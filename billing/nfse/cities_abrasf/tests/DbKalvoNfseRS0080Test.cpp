// Systems 1 (RS0080) and 32 (its variant): the ABRASF 1.0 lot file the office uploads, built through the Betha lot
// binding, from the front end and the command line; the checks that stop the lot and the service code forms.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// The written file has no namespace; given the ABRASF 1.0 one back, it is what the official schema describes.
QString ValidarAbrasf10(QByteArray arquivo)
{
    arquivo.replace("<EnviarLoteRpsEnvio xmlns=\"\">",
                    "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">");
    return ValidarEsquema(arquivo, S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
}

class DbKalvoNfseRS0080Test : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(1);
    }
    // The one lot file of the folder.
    QByteArray Lote()
    {
        const QStringList a = QDir(FPasta.path()).entryList({S("LOTE_RPS_ABRASF_*.xml")}, QDir::Files);
        EXPECT_EQ(a.size(), 1) << a.join(u' ').toStdString();
        return a.isEmpty() ? QByteArray() : Ler(FPasta.filePath(a.first()));
    }
    static QVariant NumeroLote()
    {
        return nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("NUMEROLOTE"), S("CODIGOESCRIT = 1"));
    }
};
} // namespace

TEST_F(DbKalvoNfseRS0080Test, TheFrontEndWritesALotWithoutNamespaceThatTheAbrasfSchemaAccepts)
{
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Arquivo gerado com sucesso em "))) << msgs.toStdString();
    const QByteArray arquivo = Lote();
    ASSERT_FALSE(arquivo.isEmpty()) << msgs.toStdString();
    EXPECT_TRUE(arquivo.startsWith("<EnviarLoteRpsEnvio xmlns=\"\"><LoteRps id=\"1\"><NumeroLote>7</NumeroLote>"))
        << arquivo.left(120).toStdString();
    const QString v = ValidarAbrasf10(arquivo);
    EXPECT_TRUE(v.contains(S("validates"))) << v.toStdString() << arquivo.toStdString();

    const auto lote = TnXMLDocument::Carregar(arquivo);
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("InscricaoMunicipal")), S("123456"));
    const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps"));
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(rps[0].Atributo(S("id")), S("1"));
    EXPECT_EQ(rps[1].Atributo(S("id")), S("2"));
    // The first invoice's ISS is withheld: it is in ValorIssRetido and off the net value; the second's is not.
    const TnXmlNode v1 = nXml::PegarNodePorNome(rps[0], S("Valores"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v1, S("IssRetido")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v1, S("ValorIssRetido")), S("37.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v1, S("ValorLiquidoNfse")), S("1462.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v1, S("Aliquota")), S("0.0250"));
    const TnXmlNode v2 = nXml::PegarNodePorNome(rps[1], S("Valores"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v2, S("IssRetido")), S("2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(v2, S("ValorIssRetido")), S("0"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[0], S("ItemListaServico")), S("14.01"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(rps[0], S("Tomador")), S("Cnpj")), S("12345678000195"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("Cpf")), S("11144477735"));
    EXPECT_EQ(NumeroLote().toInt(), 7);
}

// The service code as the city of each system takes it, and the lot number as typed and as a number.
TEST_F(DbKalvoNfseRS0080Test, ServiceCodeFormsAndTheLotNumberOnTheCommandLine)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const struct {
        int sistema;
        const char *codigo, *item;
    } casos[] = {{1, "105", "1.05"}, {32, "105", "105"}, {1, "1.05", "1.05"}, {32, "1401", "1401"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.sistema) + " " + c.codigo);
        for (const QString &a : Arquivos())
            QFile::remove(FPasta.filePath(a));
        Exec("update CFGESCRITORIO set SISTEMANFSE = ?", {c.sistema});
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = ?", {S(c.codigo)});
        const TnSaidaLinhaComando r = GerarLinhaComando(S("007"));
        EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
        const QStringList a = QDir(FPasta.path()).entryList({S("LOTE_RPS_ABRASF_007_*.xml")}, QDir::Files);
        ASSERT_EQ(a.size(), 1) << QString(r.out + r.err).toStdString() << Arquivos().join(u' ').toStdString();
        const auto lote = TnXMLDocument::Carregar(Ler(FPasta.filePath(a.first())));
        EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("NumeroLote")), S("7"));
        EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("ItemListaServico")), S(c.item));
    }
}

// Every problem of every invoice is reported, no file is written, and the lot number is still kept.
TEST_F(DbKalvoNfseRS0080Test, TakerProblemsStopTheLotAndAnInvoiceWithoutItemsIsSkipped)
{
    Exec("update ENDERECO set CODIGOBAIRRO = null, CEP = '0131'");
    Exec("update PESSOAENDERECO set NRENDERECO = null where CODIGOPESSOAFIN = 101");
    QString msgs = Gerar();
    for (const char *m :
         {"Cliente 100 com CEP incorreto :0131", "Cliente 101 com CEP incorreto :0131",
          "Cliente 100 com BAIRRO incorreto :", "Cliente 101 com NUMERO incorreto :", "Lote RPS não gerado"})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(u' ').toStdString();
    EXPECT_EQ(NumeroLote().toInt(), 6) << "a lot not generated spends no number";

    Exec("delete from SERVICONOTAITEM");
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Não foi possível incluir o RPS n° 1 (série \"A\") no lote pois já está cancelado.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Todos os RPS informados já foram cancelados."))) << msgs.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty());
}
