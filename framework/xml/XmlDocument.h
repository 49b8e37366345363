// XML documents on libxml2: safe reading of peers' documents, building in first-touch order, local-name lookups and
// writing in UTF-8 or ISO-8859-1.
//
// How a layout uses it:
//   TnXMLDocument doc;                                   // a new, empty document
//   TnXmlNode raiz = doc.CriarRaiz("EnviarLoteRpsEnvio", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
//   TnXmlNode lote = raiz.Filho("LoteRps");              // created on first touch, in the parent's default namespace
//   lote.SetAtributo("Id", "lote1");
//   lote.Filho("NumeroLote").SetTexto("12");
//   nXml::LimparNoVazio(raiz);                           // drops empty elements, keeps {exc}...{/exc}
//   QByteArray utf8 = doc.Salvar();                      // or doc.Salvar(TnCodificacaoXml::Iso88591)
//
//   auto resp = TnXMLDocument::Carregar(answerBytes);    // a peer's answer: no network, no DTD, no entities
//   TnXmlNode n = nXml::PegarNodePorNome(resp->Raiz(), "Protocolo");
//
// A node is a light handle into its document: it is valid while the document lives and the node is not removed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

enum class TnCodificacaoXml { Utf8, Iso88591 };

class TnXmlNode
{
  public:
    TnXmlNode() = default;
    explicit TnXmlNode(_xmlNode *node) : FNode(node) {}

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    _xmlNode *Handle() const { return FNode; }
    bool operator==(const TnXmlNode &o) const { return FNode == o.FNode; }

    QString LocalName() const;
    QString NamespaceURI() const;
    // The whole text below the node (its descendants' texts, CDATA included).
    QString Texto() const;
    // Replaces the content by one text node (escaped on writing).
    void SetTexto(const QString &texto);
    QString Atributo(const QString &nome) const;
    bool TemAtributo(const QString &nome) const;
    void SetAtributo(const QString &nome, const QString &valor);

    // The first child element of that local name; created (appended) when there is none, in the namespace of the
    // parent when it has a default one.
    TnXmlNode Filho(const QString &localName);
    // Always a new child element appended (for repeated elements: ListaRps/Rps ...).
    TnXmlNode AdicionarFilho(const QString &localName);
    // A new child in a namespace of its own, declared on it as the default namespace.
    TnXmlNode AdicionarFilhoNs(const QString &localName, const QString &namespaceUri);
    // The first child element of that local name, or a null node.
    TnXmlNode PrimeiroFilho(const QString &localName = QString()) const;
    QList<TnXmlNode> Filhos(const QString &localName = QString()) const; // child elements, document order
    bool TemFilhos() const;                                              // any child element
    TnXmlNode Pai() const;
    TnXmlNode Proximo() const; // next sibling element
    // Detaches and frees the node and what is below it; the handle becomes null.
    void Remover();
    // Moves the node (with what is below it) to just before `irmao`, under irmao's parent.
    void MoverParaAntes(const TnXmlNode &irmao);
    // The node's markup (no declaration).
    QString OuterXml() const;
    // The markup of the node's children.
    QString InnerXml() const;

  private:
    _xmlNode *FNode = nullptr;
};

class TnXMLDocument
{
  public:
    TnXMLDocument(); // empty document, version "1.0"
    ~TnXMLDocument();
    TnXMLDocument(const TnXMLDocument &) = delete;
    TnXMLDocument &operator=(const TnXMLDocument &) = delete;

    // Parses a document safely: no network access, no DTD loading, no entity expansion; a DOCTYPE is refused, and so
    // is a document above the size limit. Throws EnException with a message in words for anything that is not
    // well-formed XML.
    static std::unique_ptr<TnXMLDocument> Carregar(const QByteArray &bytes);
    static std::unique_ptr<TnXMLDocument> CarregarTexto(const QString &texto);
    static std::unique_ptr<TnXMLDocument> CarregarArquivo(const QString &arquivo);

    TnXmlNode Raiz() const;
    // Replaces the document element.
    TnXmlNode CriarRaiz(const QString &localName, const QString &namespaceUri = QString());
    // Serialised with the declaration naming the encoding (unless semDeclaracao); characters the encoding lacks
    // are written as character references.
    QByteArray Salvar(TnCodificacaoXml codificacao = TnCodificacaoXml::Utf8, bool semDeclaracao = false) const;
    // The markup as text (UTF-8 decoded), without declaration.
    QString Xml() const;
    void SalvarArquivo(const QString &arquivo, TnCodificacaoXml codificacao = TnCodificacaoXml::Utf8) const;

    _xmlDoc *Handle() const { return FDoc; }

    // Largest document read from a peer (bytes).
    static constexpr qsizetype TamanhoMaximo = 64 * 1024 * 1024;

  private:
    explicit TnXMLDocument(_xmlDoc *doc);
    _xmlDoc *FDoc = nullptr;
};

namespace nXml
{
// The first element of that local name at or below the node, in any namespace, or a null node.
TnXmlNode PegarNodePorNome(const TnXmlNode &node, const QString &localName);
// Its text, or empty.
QString ValueTagOrEmpty(const TnXmlNode &node, const QString &localName);
// Every element of that local name at or below the node, in document order.
QList<TnXmlNode> PegarNodesPorNome(const TnXmlNode &node, const QString &localName);

// XPath on the node's document with the node as context. Namespaces are not bound: write names through X().
QList<TnXmlNode> SelectNodes(const TnXmlNode &context, const QString &xpath);
TnXmlNode SelectNode(const TnXmlNode &context, const QString &xpath);
// The XPath of a local-name chain at any depth: X({"ListaNfse","CompNfse"}) ->
// .//*[local-name()='ListaNfse']/*[local-name()='CompNfse'].
QString X(const QStringList &localNames);

// Removes the empty elements below the node (an element with neither text nor child elements nor attributes,
// repeated until none is left). A text "{exc}value{/exc}" keeps its element and is written as "value"; the zero
// marker "{sub}" is written as "0.00" and keeps its element.
void LimparNoVazio(TnXmlNode node);

// The one date-time form of XML hand-overs: "yyyy-MM-ddTHH:mm:ss" (local time). Reading also takes a trailing
// fraction, "Z" or an offset (converted to local time) and a bare date; anything else throws EnException.
QDateTime DateTimeXMLToDateTime(const QString &texto);
QString DateTimeToDateTimeXML(const QDateTime &dt);

// Markup carried as text inside another document: either escaped (&lt;...) or in CDATA; answers it parsed.
std::unique_ptr<TnXMLDocument> ParseEscapedOrCDataXml(const QString &texto);
// Un-escapes / escapes markup carried as text.
QString ConverterTextoParaXML(const QString &texto);
QString ConverterXMLParaTexto(const QString &texto);
// Whether the text opens with an XML declaration (`<?xml ...?>`, after a byte-order mark and blanks); an instruction
// whose name merely starts with "xml" (`<?xml-stylesheet ...?>`) is none.
bool TemDeclaracao(const QString &xml);
// Removes a leading XML declaration and the blanks after it (and a byte-order mark); other instructions stay.
QString RemoverDeclaracao(const QString &xml);
} // namespace nXml

// The same lookups under the names the provider units use.
namespace TnXmlUtils
{
inline QString X(const QStringList &localNames)
{
    return nXml::X(localNames);
}
inline QList<TnXmlNode> SelectNodes(const TnXmlNode &n, const QString &xpath)
{
    return nXml::SelectNodes(n, xpath);
}
inline TnXmlNode SelectNode(const TnXmlNode &n, const QString &xpath)
{
    return nXml::SelectNode(n, xpath);
}
// Answers false (node left null) when nothing matches.
inline bool TrySelectNode(const TnXmlNode &n, const QString &xpath, TnXmlNode &achado)
{
    achado = nXml::SelectNode(n, xpath);
    return !achado.IsNull();
}
// The text of what the XPath selects below the node, or `padrao` when nothing matches.
QString GetText(const TnXmlNode &n, const QString &xpath, const QString &padrao = QString());
// The text of the first element of that local name in a document given as text, or `padrao`.
QString GetTextTag(const QString &xml, const QString &localName, const QString &padrao = QString());
inline void LimparXmlNodeVazio(TnXmlNode n)
{
    nXml::LimparNoVazio(n);
}
// The document as text with its empty elements removed.
QString LimparXmlNodeVazioText(const QString &xml);
} // namespace TnXmlUtils

// Markup carried as text, under the names the provider units use.
namespace TnRuvUtils
{
inline QString ConverterTextoParaXML(const QString &t)
{
    return nXml::ConverterTextoParaXML(t);
}
inline QString ConverterXMLParaTexto(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}
} // namespace TnRuvUtils
