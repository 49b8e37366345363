// XML documents on libxml2.
#include "framework/xml/XmlDocument.h"
#include "framework/files/ArquivoPrivado.h"

#include "framework/core/Exceptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

namespace
{

const xmlChar *X8(const QByteArray &b)
{
    return reinterpret_cast<const xmlChar *>(b.constData());
}

QString Q(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

// libxml2 reports through a global handler; the messages are collected per parse and given in the exception.
void SemSaida(void *, const char *, ...) {}

QString UltimoErro()
{
    const xmlError *e = xmlGetLastError();
    if (!e || !e->message)
        return QString();
    return QString::fromUtf8(e->message).trimmed() + QStringLiteral(" (linha %1)").arg(e->line);
}

bool EhElemento(const xmlNode *n)
{
    return n && n->type == XML_ELEMENT_NODE;
}

bool MesmoNome(const xmlNode *n, const QString &localName)
{
    return EhElemento(n) && (localName.isEmpty() || Q(n->name) == localName);
}

void Coletar(xmlNode *n, const QString &localName, QList<TnXmlNode> &out, bool soPrimeiro)
{
    for (; n; n = n->next) {
        if (!EhElemento(n))
            continue;
        if (MesmoNome(n, localName)) {
            out.append(TnXmlNode(n));
            if (soPrimeiro)
                return;
        }
        Coletar(n->children, localName, out, soPrimeiro);
        if (soPrimeiro && !out.isEmpty())
            return;
    }
}

xmlNs *NamespacePadrao(xmlNode *n)
{
    // The default namespace in force at the node: its own element namespace when it has no prefix.
    if (n && n->ns && !n->ns->prefix)
        return n->ns;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- TnXmlNode

QString TnXmlNode::LocalName() const
{
    return FNode ? Q(FNode->name) : QString();
}

QString TnXmlNode::NamespaceURI() const
{
    return FNode && FNode->ns ? Q(FNode->ns->href) : QString();
}

QString TnXmlNode::Texto() const
{
    if (!FNode)
        return QString();
    xmlChar *c = xmlNodeGetContent(FNode);
    QString s = Q(c);
    xmlFree(c);
    return s;
}

void TnXmlNode::SetTexto(const QString &texto)
{
    if (!FNode)
        return;
    const QByteArray b = texto.toUtf8();
    xmlChar *esc = xmlEncodeSpecialChars(FNode->doc, X8(b));
    xmlNodeSetContent(FNode, esc);
    xmlFree(esc);
}

QString TnXmlNode::Atributo(const QString &nome) const
{
    if (!FNode)
        return QString();
    xmlChar *v = xmlGetProp(FNode, X8(nome.toUtf8()));
    QString s = Q(v);
    xmlFree(v);
    return s;
}

bool TnXmlNode::TemAtributo(const QString &nome) const
{
    return FNode && xmlHasProp(FNode, X8(nome.toUtf8()));
}

void TnXmlNode::SetAtributo(const QString &nome, const QString &valor)
{
    if (FNode)
        xmlSetProp(FNode, X8(nome.toUtf8()), X8(valor.toUtf8()));
}

TnXmlNode TnXmlNode::Filho(const QString &localName)
{
    TnXmlNode f = PrimeiroFilho(localName);
    return f ? f : AdicionarFilho(localName);
}

TnXmlNode TnXmlNode::AdicionarFilho(const QString &localName)
{
    if (!FNode)
        return {};
    return TnXmlNode(xmlNewChild(FNode, NamespacePadrao(FNode), X8(localName.toUtf8()), nullptr));
}

TnXmlNode TnXmlNode::AdicionarFilhoNs(const QString &localName, const QString &namespaceUri)
{
    if (!FNode)
        return {};
    xmlNode *n = xmlNewChild(FNode, nullptr, X8(localName.toUtf8()), nullptr);
    if (!namespaceUri.isEmpty())
        xmlSetNs(n, xmlNewNs(n, X8(namespaceUri.toUtf8()), nullptr));
    return TnXmlNode(n);
}

TnXmlNode TnXmlNode::PrimeiroFilho(const QString &localName) const
{
    if (!FNode)
        return {};
    for (xmlNode *c = FNode->children; c; c = c->next)
        if (MesmoNome(c, localName))
            return TnXmlNode(c);
    return {};
}

QList<TnXmlNode> TnXmlNode::Filhos(const QString &localName) const
{
    QList<TnXmlNode> out;
    if (FNode)
        for (xmlNode *c = FNode->children; c; c = c->next)
            if (MesmoNome(c, localName))
                out.append(TnXmlNode(c));
    return out;
}

bool TnXmlNode::TemFilhos() const
{
    return !PrimeiroFilho().IsNull();
}

TnXmlNode TnXmlNode::Pai() const
{
    return FNode && EhElemento(FNode->parent) ? TnXmlNode(FNode->parent) : TnXmlNode();
}

TnXmlNode TnXmlNode::Proximo() const
{
    if (!FNode)
        return {};
    for (xmlNode *c = FNode->next; c; c = c->next)
        if (EhElemento(c))
            return TnXmlNode(c);
    return {};
}

void TnXmlNode::Remover()
{
    if (!FNode)
        return;
    xmlUnlinkNode(FNode);
    xmlFreeNode(FNode);
    FNode = nullptr;
}

void TnXmlNode::MoverParaAntes(const TnXmlNode &irmao)
{
    if (FNode && irmao.FNode && FNode != irmao.FNode)
        xmlAddPrevSibling(irmao.FNode, FNode);
}

namespace
{
// An element's markup standing on its own: namespaces declared on its ancestors are declared on it.
QString Marcacao(xmlNode *n)
{
    xmlBuffer *buf = xmlBufferCreate();
    if (EhElemento(n)) {
        xmlDoc *tmp = xmlNewDoc(BAD_CAST "1.0");
        xmlNode *copia = xmlDocCopyNode(n, tmp, 1);
        xmlDocSetRootElement(tmp, copia);
        xmlReconciliateNs(tmp, copia);
        xmlNodeDump(buf, tmp, copia, 0, 0);
        xmlFreeDoc(tmp);
    } else {
        xmlNodeDump(buf, n->doc, n, 0, 0);
    }
    QString s = Q(xmlBufferContent(buf));
    xmlBufferFree(buf);
    return s;
}
} // namespace

QString TnXmlNode::OuterXml() const
{
    return FNode ? Marcacao(FNode) : QString();
}

QString TnXmlNode::InnerXml() const
{
    QString s;
    if (FNode)
        for (xmlNode *c = FNode->children; c; c = c->next)
            s += Marcacao(c);
    return s;
}

// ---------------------------------------------------------------- TnXMLDocument

TnXMLDocument::TnXMLDocument() : FDoc(xmlNewDoc(BAD_CAST "1.0")) {}

TnXMLDocument::TnXMLDocument(_xmlDoc *doc) : FDoc(doc) {}

TnXMLDocument::~TnXMLDocument()
{
    if (FDoc)
        xmlFreeDoc(FDoc);
}

std::unique_ptr<TnXMLDocument> TnXMLDocument::Carregar(const QByteArray &bytes)
{
    if (QByteArrayView(bytes).trimmed().isEmpty())
        throw EnException(QStringLiteral("O documento XML recebido está vazio."));
    if (bytes.size() > TamanhoMaximo)
        throw EnException(QStringLiteral("O documento XML recebido é grande demais (%1 bytes).").arg(bytes.size()));
    xmlResetLastError();
    xmlSetGenericErrorFunc(nullptr, SemSaida);
    // No NOENT (entities stay unexpanded), no DTDLOAD/DTDATTR/DTDVALID, no network.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
    xmlDoc *doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, opcoes);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    if (!doc) {
        const QString e = UltimoErro();
        throw EnException(QStringLiteral("O conteúdo recebido não é um XML válido") +
                          (e.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + e));
    }
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        throw EnException(QStringLiteral("O documento XML recebido contém uma declaração DOCTYPE ou entidades, que não "
                                         "são aceitas."));
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw EnException(QStringLiteral("O documento XML recebido não tem elemento raiz."));
    }
    return std::unique_ptr<TnXMLDocument>(new TnXMLDocument(doc));
}

std::unique_ptr<TnXMLDocument> TnXMLDocument::CarregarTexto(const QString &texto)
{
    // The text is UTF-8 from here on: a declaration naming another encoding would make libxml2 read it wrong.
    return Carregar(nXml::RemoverDeclaracao(texto).toUtf8());
}

std::unique_ptr<TnXMLDocument> TnXMLDocument::CarregarArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    return Carregar(f.readAll());
}

TnXmlNode TnXMLDocument::Raiz() const
{
    return TnXmlNode(xmlDocGetRootElement(FDoc));
}

TnXmlNode TnXMLDocument::CriarRaiz(const QString &localName, const QString &namespaceUri)
{
    xmlNode *n = xmlNewDocNode(FDoc, nullptr, X8(localName.toUtf8()), nullptr);
    if (!namespaceUri.isEmpty())
        xmlSetNs(n, xmlNewNs(n, X8(namespaceUri.toUtf8()), nullptr));
    xmlNode *antigo = xmlDocSetRootElement(FDoc, n);
    if (antigo)
        xmlFreeNode(antigo);
    return TnXmlNode(n);
}

QByteArray TnXMLDocument::Salvar(TnCodificacaoXml codificacao, bool semDeclaracao) const
{
    const char *enc = codificacao == TnCodificacaoXml::Iso88591 ? "ISO-8859-1" : "UTF-8";
    xmlBuffer *buf = xmlBufferCreate();
    xmlSaveCtxt *ctx = xmlSaveToBuffer(buf, enc, semDeclaracao ? XML_SAVE_NO_DECL : 0);
    if (!ctx) {
        xmlBufferFree(buf);
        throw EnException(QStringLiteral("Não foi possível gravar o documento XML em %1.").arg(QLatin1String(enc)));
    }
    xmlSaveDoc(ctx, FDoc);
    xmlSaveClose(ctx);
    QByteArray out(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    while (out.endsWith('\n'))
        out.chop(1);
    // Compact: no line break between the declaration and the document element.
    if (out.startsWith("<?xml")) {
        const qsizetype fim = out.indexOf("?>");
        if (fim > 0 && out.mid(fim + 2, 1) == "\n")
            out.remove(fim + 2, 1);
    }
    return out;
}

QString TnXMLDocument::Xml() const
{
    return QString::fromUtf8(Salvar(TnCodificacaoXml::Utf8, true));
}

void TnXMLDocument::SalvarArquivo(const QString &arquivo, TnCodificacaoXml codificacao) const
{
    // The documents saved are lots, answers and NFS-e: clients' data.
    Narquivo::GravarArquivoPrivado(arquivo, Salvar(codificacao));
}

// ---------------------------------------------------------------- nXml

namespace nXml
{

TnXmlNode PegarNodePorNome(const TnXmlNode &node, const QString &localName)
{
    if (node.IsNull())
        return {};
    if (node.LocalName() == localName)
        return node;
    QList<TnXmlNode> out;
    Coletar(node.Handle()->children, localName, out, true);
    return out.isEmpty() ? TnXmlNode() : out.first();
}

QString ValueTagOrEmpty(const TnXmlNode &node, const QString &localName)
{
    return PegarNodePorNome(node, localName).Texto();
}

QList<TnXmlNode> PegarNodesPorNome(const TnXmlNode &node, const QString &localName)
{
    QList<TnXmlNode> out;
    if (node.IsNull())
        return out;
    if (node.LocalName() == localName)
        out.append(node);
    Coletar(node.Handle()->children, localName, out, false);
    return out;
}

QList<TnXmlNode> SelectNodes(const TnXmlNode &context, const QString &xpath)
{
    QList<TnXmlNode> out;
    if (context.IsNull())
        return out;
    xmlXPathContext *ctx = xmlXPathNewContext(context.Handle()->doc);
    ctx->node = context.Handle();
    xmlXPathObject *r = xmlXPathEvalExpression(X8(xpath.toUtf8()), ctx);
    if (!r) {
        xmlXPathFreeContext(ctx);
        throw EnException(QStringLiteral("Expressão XPath inválida: %1").arg(xpath));
    }
    if (r->nodesetval)
        for (int i = 0; i < r->nodesetval->nodeNr; ++i)
            out.append(TnXmlNode(r->nodesetval->nodeTab[i]));
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    return out;
}

TnXmlNode SelectNode(const TnXmlNode &context, const QString &xpath)
{
    const QList<TnXmlNode> l = SelectNodes(context, xpath);
    return l.isEmpty() ? TnXmlNode() : l.first();
}

QString X(const QStringList &localNames)
{
    QString s = QStringLiteral(".");
    for (int i = 0; i < localNames.size(); ++i)
        s += (i == 0 ? QStringLiteral("//") : QStringLiteral("/")) + QStringLiteral("*[local-name()='") +
             localNames[i] + QStringLiteral("']");
    return s;
}

namespace
{
const QString kExc = QStringLiteral("{exc}");
const QString kExcFim = QStringLiteral("{/exc}");
const QString kSub = QStringLiteral("{sub}");

// Answers whether the element stays.
bool Limpar(xmlNode *n)
{
    for (xmlNode *c = n->children; c;) {
        xmlNode *next = c->next;
        if (EhElemento(c) && !Limpar(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    TnXmlNode node(n);
    if (node.TemFilhos())
        return true;
    const QString t = node.Texto();
    if (t.contains(kExc) || t.contains(kSub)) {
        QString v = t;
        v.remove(kExc).remove(kExcFim).replace(kSub, QStringLiteral("0.00"));
        node.SetTexto(v);
        return true;
    }
    return !t.trimmed().isEmpty() || n->properties != nullptr;
}
} // namespace

void LimparNoVazio(TnXmlNode node)
{
    if (!node.IsNull())
        Limpar(node.Handle());
}

QDateTime DateTimeXMLToDateTime(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?(Z|[+-]\d{2}:?\d{2})?$)"));
    const QRegularExpressionMatch m = re.match(t);
    QDateTime dt;
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
        const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        const QString zona = m.captured(8);
        if (d.isValid() && h.isValid()) {
            if (zona.isEmpty())
                dt = QDateTime(d, h);
            else if (zona == QStringLiteral("Z"))
                dt = QDateTime(d, h, QTimeZone::utc()).toLocalTime();
            else {
                const QString z = QString(zona).remove(u':');
                const int seg = (z.mid(1, 2).toInt() * 3600 + z.mid(3, 2).toInt() * 60) * (z[0] == u'-' ? -1 : 1);
                dt = QDateTime(d, h, QTimeZone(seg)).toLocalTime();
            }
        }
    }
    if (!dt.isValid())
        throw EnException(QStringLiteral("Data/hora inválida no XML: \"%1\" (esperado aaaa-mm-ddThh:mm:ss).").arg(t));
    return dt;
}

QString DateTimeToDateTimeXML(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The declaration: "<?xml", then its pseudo-attributes after a blank, or nothing; "<?xml-stylesheet" and the like are
// instructions of their own.
static const QRegularExpression &Declaracao()
{
    static const QRegularExpression re(QStringLiteral(R"(^\x{FEFF}?\s*<\?xml(?:[ \t\r\n][^?]*)?\?>\s*)"));
    return re;
}

bool TemDeclaracao(const QString &xml)
{
    return Declaracao().match(xml).hasMatch();
}

QString RemoverDeclaracao(const QString &xml)
{
    QString s = xml;
    s.remove(Declaracao());
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

QString ConverterTextoParaXML(const QString &texto)
{
    QString s = texto;
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&#xD;"), QStringLiteral("\r"))
        .replace(QStringLiteral("&#13;"), QStringLiteral("\r"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

QString ConverterXMLParaTexto(const QString &texto)
{
    return texto.toHtmlEscaped().replace(QStringLiteral("&#39;"), QStringLiteral("&apos;"));
}

std::unique_ptr<TnXMLDocument> ParseEscapedOrCDataXml(const QString &texto)
{
    QString s = texto.trimmed();
    if (s.startsWith(QStringLiteral("<![CDATA[")) && s.endsWith(QStringLiteral("]]>")))
        s = s.mid(9, s.size() - 12);
    else if (s.startsWith(QStringLiteral("&lt;")))
        s = ConverterTextoParaXML(s);
    return TnXMLDocument::CarregarTexto(s);
}

} // namespace nXml

namespace TnXmlUtils
{

QString GetText(const TnXmlNode &n, const QString &xpath, const QString &padrao)
{
    const TnXmlNode achado = nXml::SelectNode(n, xpath);
    return achado.IsNull() ? padrao : achado.Texto();
}

QString GetTextTag(const QString &xml, const QString &localName, const QString &padrao)
{
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    const TnXmlNode achado = nXml::PegarNodePorNome(doc->Raiz(), localName);
    return achado.IsNull() ? padrao : achado.Texto();
}

QString LimparXmlNodeVazioText(const QString &xml)
{
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    return doc->Xml();
}

} // namespace TnXmlUtils
