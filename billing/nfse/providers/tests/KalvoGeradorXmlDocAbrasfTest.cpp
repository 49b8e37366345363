// The ABRASF 1.0 and 2.01 document builders of the providers: element order and value forms, the Ids the
// transmitters sign by, and documents that validate against the official schemas once cleaned as providers do.
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "tests/support/ValidarSchemaXml.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The record set of a lot, filled as the generation fills it.
class TnLoteTeste
{
  public:
    TnLoteTeste() : FDs(CriarRecordSetRpsProvedores()), FM(TnFieldMapper::Mapper<TnMapperRps>(*FDs)) {}

    // One RPS: a company taker (tipo 2) unless `tipoTomador` says otherwise (-1: null).
    void Rps(int numero, int tipoTomador = 2, const QDateTime &emissao = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))
    {
        FDs->Append();
        FM.NumeroLote->SetAsInteger(12);
        FM.IdentificacaoRpsNumero->SetAsInteger(numero);
        FM.IdentificacaoRpsSerie->SetAsString(S("A"));
        FM.IdentificacaoRpsTipo->SetAsString(S("1"));
        FM.DataEmissao->SetAsDateTime(emissao);
        FM.NaturezaOperacao->SetAsString(S("1"));
        FM.OptanteSimplesNacional->SetAsBoolean(false); // IncentivadorCultural stays null
        FM.Status->SetAsBoolean(true);
        FM.ServicoValorServicos->SetAsDecimal(Decimal::Parse(u"1234.5"));
        FM.ServicoValorIss->SetAsDecimal(Decimal::Parse(u"30.86"));
        FM.ServicoIssRetido->SetAsBoolean(false);
        FM.ServicoBaseCalculo->SetAsDecimal(Decimal::Parse(u"1234.5"));
        FM.ServicoAliquota->SetAsDecimal(Decimal::Parse(u"0.025"));
        FM.ServicoValorLiquidoNfse->SetAsDecimal(Decimal::Parse(u"1234.5"));
        FM.ServicoItemListaServico->SetAsString(S("17.19"));
        FM.ServicoCodigoCnae->SetAsString(S("6920601"));
        FM.ServicoDiscriminacao->SetAsString(S("Honorários & assessoria <mensal>"));
        FM.ServicoCodigoMunicipio->SetAsInteger(3550308);
        FM.CodigoMunicRaisLocalTrib->SetAsString(S("3550308"));
        FM.PrestadorCnpj->SetAsString(S("11222333000181"));
        FM.PrestadorInscricaoMunicipal->SetAsString(S("123456"));
        if (tipoTomador >= 0)
            FM.TomadorInscrFederalTipo->SetAsInteger(tipoTomador);
        FM.TomadorInscrFederal->SetAsString(tipoTomador == 2 ? S("12345678000195") : S("11144477735"));
        FM.TomadorRazaoSocial->SetAsString(S("Padaria Pão & Cia"));
        FM.TomadorEndereco->SetAsString(S("Avenida Paulista"));
        FM.TomadorEnderecoNumero->SetAsString(S("1000"));
        FM.TomadorEnderecoBairro->SetAsString(S("Bela Vista"));
        FM.TomadorEnderecoCodigoMunicipio->SetAsString(S("3550308"));
        FM.TomadorEnderecoUf->SetAsString(S("SP"));
        FM.TomadorEnderecoCep->SetAsString(S("01310100"));
        FM.TomadorEmail->SetAsString(S("fiscal@padaria.com.br"));
        FDs->Post();
    }
    TnMapperRps &M() { return FM; }
    TnClientDataSet &Ds() { return *FDs; }
    TnGeradorLoteRequest Req()
    {
        TnGeradorLoteRequest r;
        r.CdsRps = FDs.get();
        r.MapperRps = &FM;
        return r;
    }

  private:
    std::unique_ptr<TnClientDataSet> FDs;
    TnMapperRps &FM;
};

QString Valor(const TnXmlNode &n, const char *nome)
{
    return nXml::ValueTagOrEmpty(n, S(nome));
}

// A builder's document as a provider sends it: empty elements removed, in a namespace, with the 2.01 version or
// the 1.00 schema's lower-case "id" (as the 1.0 providers rename it).
QString ComoProvedor(TnXMLDocument &doc, const QString &ns, bool versao201)
{
    TnXmlUtils::LimparXmlNodeVazio(doc.Raiz());
    QString t = QString::fromUtf8(doc.Salvar());
    const QString raiz = doc.Raiz().LocalName();
    t.replace(S("<%1>").arg(raiz), S("<%1 xmlns=\"%2\">").arg(raiz, ns));
    if (versao201) {
        t.replace(S("<LoteRps "), S("<LoteRps versao=\"2.01\" "));
    } else {
        t.replace(S("<LoteRps Id="), S("<LoteRps id="));
        t.replace(S("<InfRps Id="), S("<InfRps id="));
    }
    return t;
}
} // namespace

TEST(KalvoGeradorXmlDocAbrasfTest, TheAbrasf10LotWritesEveryElementInItsForms)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); // the decimal comma must not leak in
    TnLoteTeste l;
    l.Rps(900, 2);
    l.Rps(35, 1, QDateTime(QDate(2024, 3, 6), QTime()));
    l.Rps(7, -1);
    l.Ds().First();
    l.Ds().Next();
    l.Ds().Edit();
    l.M().ServicoValorServicos->Clear();
    l.Ds().Post();
    const auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(l.Req());
    QLocale::setDefault(antes);
    EXPECT_TRUE(l.Ds().Eof());

    const TnXmlNode raiz = doc->Raiz();
    EXPECT_EQ(raiz.LocalName(), S("EnviarLoteRpsEnvio"));
    EXPECT_TRUE(raiz.NamespaceURI().isEmpty());
    const TnXmlNode lote = raiz.PrimeiroFilho(S("LoteRps"));
    EXPECT_EQ(lote.Atributo(S("Id")), S("lote1"));
    EXPECT_EQ(Valor(lote, "NumeroLote"), S("12"));
    EXPECT_EQ(Valor(lote, "QuantidadeRps"), S("3"));
    const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(raiz, S("InfRps"));
    ASSERT_EQ(inf.size(), 3);
    // Ids by position in the lot, not by RPS number.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(inf[i].Atributo(S("Id")), S("InfRps%1").arg(i + 1));

    struct Caso {
        int rps;
        const char *elemento, *valor;
    } casos[] = {
        {0, "Numero", "900"},
        {0, "DataEmissao", "2024-03-05T14:07:09"},
        {1, "DataEmissao", "2024-03-06T00:00:00"},
        {0, "OptanteSimplesNacional", "2"}, // false
        {0, "IncentivadorCultural", "2"},   // null
        {0, "Status", "1"},
        {0, "ValorServicos", "1234.50"},
        {1, "ValorServicos", "0.00"}, // null
        {0, "ValorPis", "0.00"},
        {0, "Aliquota", "0.025"},      // a rate keeps the decimals it has
        {0, "Cnpj", "11222333000181"}, // the provider in Prestador
        {0, "Discriminacao", "Honorários & assessoria <mensal>"},
        {0, "RegimeEspecialTributacao", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Valor(inf[c.rps], c.elemento), S(c.valor)) << c.rps << " " << c.elemento;
    // Every element is written, also when empty; IssRetido sits inside Valores between ValorCsll and ValorIss.
    EXPECT_FALSE(nXml::PegarNodePorNome(inf[0], S("RegimeEspecialTributacao")).IsNull());
    EXPECT_FALSE(nXml::PegarNodePorNome(inf[0], S("Complemento")).IsNull());
    const TnXmlNode retido = nXml::PegarNodePorNome(inf[0], S("IssRetido"));
    EXPECT_EQ(retido.Pai().LocalName(), S("Valores"));
    EXPECT_EQ(retido.Proximo().LocalName(), S("ValorIss"));
    // Only type 2 is a company taker.
    const QStringList tomadores{S("Cnpj"), S("Cpf"), S("Cpf")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nXml::PegarNodePorNome(inf[i], S("CpfCnpj")).PrimeiroFilho().LocalName(), tomadores[i]) << i;

    const TnValidacaoSchema v =
        ValidarComSchema(ComoProvedor(*doc, S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"), false),
                         S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();
}

TEST(KalvoGeradorXmlDocAbrasfTest, EmptyLotsKeepTheirHeader)
{
    TnLoteTeste l;
    for (const auto &doc :
         {GeradorXmlDocPadraoAbrasf().GerarLote(l.Req()), GeradorXmlDocPadraoAbrasf201().GerarLote(l.Req())}) {
        const TnXmlNode lote = doc->Raiz().PrimeiroFilho(S("LoteRps"));
        EXPECT_EQ(lote.Atributo(S("Id")), S("lote1"));
        EXPECT_EQ(Valor(lote, "QuantidadeRps"), S("0"));
        EXPECT_FALSE(nXml::PegarNodePorNome(lote, S("NumeroLote")).IsNull());
        EXPECT_EQ(Valor(lote, "NumeroLote"), QString());
        EXPECT_TRUE(nXml::PegarNodePorNome(lote, S("ListaRps")).IsNull());
    }
    const auto nfse = GeradorXmlDocPadraoAbrasf201().GerarNfse(l.Req());
    const TnXmlNode inf = nXml::PegarNodePorNome(nfse->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(inf.Pai().Pai(), nfse->Raiz());
    EXPECT_EQ(inf.Atributo(S("Id")), S("rps1"));
    EXPECT_FALSE(inf.TemFilhos());
}

TEST(KalvoGeradorXmlDocAbrasfTest, TheAbrasf201DocumentsCarryCompetenceAndReplacedRps)
{
    TnLoteTeste l;
    l.Rps(41, 2, QDateTime(QDate(2024, 3, 17), QTime(10, 30)));
    l.Rps(42, 1);
    l.Ds().First();
    l.Ds().Edit();
    l.M().TemRPSSubstituido->SetAsBoolean(true);
    l.M().NumeroRPSSubstituido->SetAsString(S("40"));
    l.M().SerieRPSSubstituido->SetAsString(S("A"));
    l.M().TipoRPSSubstituido->SetAsString(S("1"));
    l.Ds().Post();
    l.Ds().Next();
    l.Ds().Edit();
    l.M().TemRPSSubstituido->SetAsBoolean(true); // without its series: not written
    l.M().NumeroRPSSubstituido->SetAsString(S("39"));
    l.M().NaturezaOperacao->SetAsString(S("7"));
    l.Ds().Post();

    const auto doc = GeradorXmlDocPadraoAbrasf201().GerarLote(l.Req());
    const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(doc->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    ASSERT_EQ(inf.size(), 2);
    EXPECT_EQ(inf[0].Atributo(S("Id")), S("InfRps1"));
    EXPECT_EQ(inf[1].Atributo(S("Id")), S("InfRps2"));
    EXPECT_EQ(Valor(inf[0], "DataEmissao"), S("2024-03-17"));
    EXPECT_EQ(Valor(inf[0], "Competencia"), S("2024-03-01"));
    EXPECT_EQ(Valor(nXml::PegarNodePorNome(inf[0], S("RpsSubstituido")), "Numero"), S("40"));
    EXPECT_TRUE(nXml::PegarNodePorNome(inf[1], S("RpsSubstituido")).IsNull());
    EXPECT_EQ(Valor(inf[1], "ExigibilidadeISS"), S("7")); // the nature of operation as stored
    EXPECT_EQ(nXml::PegarNodePorNome(inf[0], S("IssRetido")).Pai().LocalName(), S("Servico"));
    EXPECT_TRUE(nXml::PegarNodePorNome(inf[0], S("ValorLiquidoNfse")).IsNull());
    EXPECT_EQ(inf[0].Filhos().last().LocalName(), S("IncentivoFiscal"));
    EXPECT_EQ(Valor(doc->Raiz().PrimeiroFilho(S("LoteRps")).PrimeiroFilho(S("CpfCnpj")), "Cnpj"), S("11222333000181"));
    const TnValidacaoSchema v = ValidarComSchema(ComoProvedor(*doc, S("http://www.abrasf.org.br/nfse.xsd"), true),
                                                 S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(v.Ok) << v.Saida.toStdString();

    // The single-RPS message takes the first row only.
    const auto nfse = GeradorXmlDocPadraoAbrasf201().GerarNfse(l.Req());
    const QList<TnXmlNode> uma = nXml::PegarNodesPorNome(nfse->Raiz(), S("InfDeclaracaoPrestacaoServico"));
    ASSERT_EQ(uma.size(), 1);
    EXPECT_EQ(uma[0].Atributo(S("Id")), S("rps1"));
    EXPECT_EQ(Valor(uma[0], "Numero"), S("41"));
    const TnValidacaoSchema vn = ValidarComSchema(ComoProvedor(*nfse, S("http://www.abrasf.org.br/nfse.xsd"), false),
                                                  S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-2.01/nfse_v2_01.xsd"));
    EXPECT_TRUE(vn.Ok) << vn.Saida.toStdString();
}
