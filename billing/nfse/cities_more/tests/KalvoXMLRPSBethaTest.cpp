// The Betha lot binding: elements appear where they are first touched, in the root's namespace, and repeated
// children are reached one by one.
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSBetha.h"

#include <gtest/gtest.h>

using namespace nXmlRpsBetha;

namespace
{
QString S(const char *t)
{
    return QString::fromUtf8(t);
}
} // namespace

TEST(KalvoXMLRPSBetha, ElementsAreCreatedOnFirstTouchInThatOrderAndInTheRootNamespace)
{
    auto doc = NewEnviarLoteRpsEnvio(S("urn:lote"));
    EXPECT_EQ(doc->Documento().Xml().trimmed(), S("<EnviarLoteRpsEnvio xmlns=\"urn:lote\"/>"));

    IXMLLoteRpsType lote = doc->Raiz().LoteRps();
    EXPECT_EQ(lote.NumeroLote(), QString());
    lote.SetQuantidadeRps(S("3"));
    lote.SetInscricaoMunicipal(S("123"));
    lote.SetId(S("1"));
    const QList<TnXmlNode> filhos = lote.Node().Filhos();
    ASSERT_EQ(filhos.size(), 3);
    EXPECT_EQ(filhos[0].LocalName(), S("NumeroLote"));
    EXPECT_EQ(filhos[1].LocalName(), S("QuantidadeRps"));
    EXPECT_EQ(filhos[2].LocalName(), S("InscricaoMunicipal"));
    for (const TnXmlNode &n : filhos)
        EXPECT_EQ(n.NamespaceURI(), S("urn:lote"));
    EXPECT_EQ(lote.Id(), S("1"));

    for (const char *numero : {"10", "11", "12"})
        lote.ListaRps().Add().InfRps().IdentificacaoRps().SetNumero(S(numero));
    EXPECT_EQ(lote.ListaRps().Count(), 3);
    EXPECT_EQ(lote.ListaRps().Items(1).InfRps().IdentificacaoRps().Numero(), S("11"));

    IXMLCondicaoPagamentoType cond = lote.ListaRps().Items(0).InfRps().CondicaoPagamento();
    cond.Parcelas().SetParcela(S("1"));
    cond.AdicionarParcelas().SetParcela(S("2"));
    EXPECT_EQ(cond.QtdParcelas(), 2);
    EXPECT_EQ(cond.Parcelas().Parcela(), S("1"));
    EXPECT_EQ(cond.ParcelasItem(1).Parcela(), S("2"));

    // Markup characters are escaped on output and come back as they were.
    lote.SetCnpj(S("a<b&c"));
    EXPECT_TRUE(doc->Documento().Xml().contains(S("a&lt;b&amp;c")));
    EXPECT_EQ(lote.Cnpj(), S("a<b&c"));
}

TEST(KalvoXMLRPSBetha, AnEmptyNamespaceGivesATreeInNone)
{
    auto doc = NewEnviarLoteRpsEnvio(QString());
    doc->Raiz().LoteRps().SetNumeroLote(S("7"));
    EXPECT_EQ(doc->Raiz().LoteRps().Node().NamespaceURI(), QString());
    EXPECT_EQ(doc->Documento().Xml().trimmed(),
              S("<EnviarLoteRpsEnvio><LoteRps><NumeroLote>7</NumeroLote></LoteRps></EnviarLoteRpsEnvio>"));
}
