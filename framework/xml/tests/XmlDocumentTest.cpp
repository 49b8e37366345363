// XML layer: safe reading, first-touch building, local-name lookups, empty-element removal, dates, encodings, the
// declaration.
#include "framework/xml/XmlDocument.h"
#include "framework/core/Exceptions.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <libxml/tree.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(XmlDocumentTest, BuildsInFirstTouchOrderWithTheParentsDefaultNamespace)
{
    TnXMLDocument doc;
    TnXmlNode raiz = doc.CriarRaiz(S("EnviarLoteRpsEnvio"), S("http://exemplo/nfse.xsd"));
    TnXmlNode lote = raiz.Filho(S("LoteRps"));
    lote.SetAtributo(S("Id"), S("lote1"));
    lote.Filho(S("NumeroLote")).SetTexto(S("12"));
    lote.Filho(S("Cnpj")).SetTexto(S("A&B <C>"));
    lote.Filho(S("NumeroLote")).SetTexto(S("13")); // same element touched again
    lote.AdicionarFilho(S("Rps"));
    lote.AdicionarFilho(S("Rps"));
    EXPECT_EQ(doc.Xml(), S("<EnviarLoteRpsEnvio xmlns=\"http://exemplo/nfse.xsd\"><LoteRps Id=\"lote1\">"
                           "<NumeroLote>13</NumeroLote><Cnpj>A&amp;B &lt;C&gt;</Cnpj><Rps/><Rps/></LoteRps>"
                           "</EnviarLoteRpsEnvio>"));
    EXPECT_EQ(lote.Filho(S("Cnpj")).NamespaceURI(), S("http://exemplo/nfse.xsd"));
}

TEST(XmlDocumentTest, RefusesWhatIsNotSafeXml)
{
    struct Caso {
        const char *texto;
        const char *fragmento;
    } casos[] = {
        {"", "vazio"},
        {"isto não é xml", "não é um XML válido"},
        {"<a><b></a>", "não é um XML válido"},
        {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"boom\">]><a>&x;</a>", "DOCTYPE"},
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "DOCTYPE"},
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>&x;</a>", "DOCTYPE"},
    };
    for (const Caso &c : casos) {
        try {
            TnXMLDocument::Carregar(QByteArray(c.texto));
            ADD_FAILURE() << "accepted: " << c.texto;
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.fragmento))) << c.texto << " -> " << e.what();
        }
    }
}

TEST(XmlDocumentTest, FindsElementsByLocalNameAtOrBelowInAnyNamespace)
{
    auto doc = TnXMLDocument::Carregar(
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<r:Resposta xmlns:r=\"urn:x\"><r:Protocolo>123</r:Protocolo><ListaNfse><CompNfse>1</CompNfse>"
        "<CompNfse>2</CompNfse></ListaNfse></r:Resposta></s:Body></s:Envelope>");
    EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("Protocolo")), S("123"));
    EXPECT_EQ(nXml::PegarNodePorNome(doc->Raiz(), S("Envelope")), doc->Raiz()); // "at or below"
    EXPECT_TRUE(nXml::PegarNodePorNome(doc->Raiz(), S("Nada")).IsNull());
    EXPECT_EQ(nXml::PegarNodesPorNome(doc->Raiz(), S("CompNfse")).size(), 2);
    const auto l = nXml::SelectNodes(doc->Raiz(), nXml::X({S("ListaNfse"), S("CompNfse")}));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].Texto(), S("2"));
    // The extracted markup keeps the namespace declared above it.
    EXPECT_EQ(TnXmlUtils::GetText(doc->Raiz(), nXml::X({S("Resposta"), S("Protocolo")}), S("-")), S("123"));
    EXPECT_EQ(TnXmlUtils::GetText(doc->Raiz(), nXml::X({S("Nada")}), S("-")), S("-"));
    const QString resp = nXml::PegarNodePorNome(doc->Raiz(), S("Resposta")).OuterXml();
    EXPECT_TRUE(resp.startsWith(S("<r:Resposta xmlns:r=\"urn:x\">"))) << resp.toStdString();
}

TEST(XmlDocumentTest, LimparNoVazioDropsEmptyElementsAndKeepsMarkedOnes)
{
    auto doc = TnXMLDocument::CarregarTexto(
        S("<Rps><Valores><ValorPis></ValorPis><ValorIss>{sub}</ValorIss><Aliquota>  </Aliquota></Valores>"
          "<Tomador><Endereco><Numero/></Endereco></Tomador><Obs>{exc}{/exc}</Obs><Cod>{exc}0{/exc}</Cod>"
          "<Marca Id=\"x\"/></Rps>"));
    nXml::LimparNoVazio(doc->Raiz());
    EXPECT_EQ(doc->Xml(),
              S("<Rps><Valores><ValorIss>0.00</ValorIss></Valores><Obs/><Cod>0</Cod><Marca Id=\"x\"/></Rps>"));
}

TEST(XmlDocumentTest, DateTimeHandOverIsOneFixedForm)
{
    const QDateTime dt(QDate(2026, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(nXml::DateTimeToDateTimeXML(dt), S("2026-03-09T14:05:07"));
    EXPECT_EQ(nXml::DateTimeXMLToDateTime(S("2026-03-09T14:05:07")), dt);
    EXPECT_EQ(nXml::DateTimeXMLToDateTime(S("2026-03-09T14:05:07.123")).time().msec(), 123);
    EXPECT_EQ(nXml::DateTimeXMLToDateTime(S("2026-03-09")), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(nXml::DateTimeXMLToDateTime(S("2026-03-09T14:05:07-03:00")).toUTC(),
              QDateTime(QDate(2026, 3, 9), QTime(17, 5, 7), QTimeZone::utc()));
    for (const char *ruim : {"09/03/2026", "09.03.2026 14.05.07", "2026-13-01T00:00:00", "", "amanhã"})
        EXPECT_THROW(nXml::DateTimeXMLToDateTime(S(ruim)), EnException) << ruim;
}

TEST(XmlDocumentTest, WritesUtf8OrIso88591AsAsked)
{
    TnXMLDocument doc;
    doc.CriarRaiz(S("a")).SetTexto(S("Descrição € ok"));
    const QByteArray utf8 = doc.Salvar();
    EXPECT_TRUE(utf8.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(utf8.contains("Descri\xc3\xa7\xc3\xa3o"));
    const QByteArray latin = doc.Salvar(TnCodificacaoXml::Iso88591);
    EXPECT_TRUE(latin.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(latin.contains("Descri\xe7\xe3o")); // one byte each
    EXPECT_TRUE(latin.contains("&#8364;"));         // the euro has no byte there: a character reference
    // Read back, both give the same text.
    EXPECT_EQ(TnXMLDocument::Carregar(latin)->Raiz().Texto(), S("Descrição € ok"));
}

TEST(XmlDocumentTest, EscapedOrCDataMarkupIsParsed)
{
    EXPECT_EQ(nXml::ParseEscapedOrCDataXml(S("&lt;a&gt;&lt;b&gt;1&lt;/b&gt;&lt;/a&gt;"))->Raiz().Texto(), S("1"));
    EXPECT_EQ(nXml::ParseEscapedOrCDataXml(S("<![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?><a><b>2</b></a>]]>"))
                  ->Raiz()
                  .Texto(),
              S("2"));
    EXPECT_THROW(nXml::ParseEscapedOrCDataXml(S("&lt;!DOCTYPE a&gt;&lt;a/&gt;")), EnException);
}

TEST(XmlDocumentTest, OnlyTheDeclarationIsTakenOffTheFrontOfAText)
{
    // An instruction whose name merely starts with "xml" is no declaration: a stylesheet named before the root stays,
    // in the text and in the document read from it.
    struct Caso {
        const char *texto;
        bool declaracao;
        const char *semDeclaracao;
    } casos[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", true, "<a/>"},
        {"\xEF\xBB\xBF  <?xml version='1.0'?><a/>", true, "<a/>"},
        {"\xEF\xBB\xBF<a/>", false, "<a/>"},
        {"<?xml?><a/>", true, "<a/>"},
        {"<?xml\tversion=\"1.0\"?><a/>", true, "<a/>"},
        {"<?xml-stylesheet href=\"nota.xsl\" type=\"text/xsl\"?><a/>", false,
         "<?xml-stylesheet href=\"nota.xsl\" type=\"text/xsl\"?><a/>"},
        {"<?xml version=\"1.0\"?><?xml-stylesheet href=\"nota.xsl\"?><a/>", true,
         "<?xml-stylesheet href=\"nota.xsl\"?><a/>"},
        {"<?xmlfoo bar?><a/>", false, "<?xmlfoo bar?><a/>"},
        {"<a><?xml-x?></a>", false, "<a><?xml-x?></a>"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(nXml::TemDeclaracao(S(c.texto)), c.declaracao);
        EXPECT_EQ(nXml::RemoverDeclaracao(S(c.texto)), S(c.semDeclaracao));
    }
    const auto doc = TnXMLDocument::CarregarTexto(S("<?xml-stylesheet href=\"nota.xsl\"?><a/>"));
    ASSERT_TRUE(doc->Handle()->children);
    EXPECT_EQ(doc->Handle()->children->type, XML_PI_NODE);
    EXPECT_TRUE(doc->Salvar(TnCodificacaoXml::Utf8, true).startsWith("<?xml-stylesheet href=\"nota.xsl\"?>"));
}
