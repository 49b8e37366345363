// Markup written back into a document.
#include "framework/xml/XmlFragmento.h"

#include "framework/core/Exceptions.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace nXml
{
namespace
{
void SemSaida(void *, const char *, ...) {}
} // namespace

TnXmlNode AdicionarFragmento(TnXmlNode pai, const QString &markup)
{
    if (pai.IsNull())
        throw EnException(QStringLiteral("Não há elemento em que escrever o trecho de XML."));
    const QByteArray bytes = markup.trimmed().toUtf8();
    if (bytes.isEmpty())
        throw EnException(QStringLiteral("O trecho de XML está vazio."));
    if (bytes.size() > TnXMLDocument::TamanhoMaximo)
        throw EnException(QStringLiteral("O trecho de XML é grande demais (%1 bytes).").arg(bytes.size()));
    xmlResetLastError();
    xmlSetGenericErrorFunc(nullptr, SemSaida);
    xmlNode *lista = nullptr;
    // As a document is read: no NOENT (entities stay unexpanded), no DTD loading, no network.
    const xmlParserErrors r = xmlParseInNodeContext(pai.Handle(), bytes.constData(), int(bytes.size()),
                                                    XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR, &lista);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    if (r != XML_ERR_OK || !lista) {
        if (lista)
            xmlFreeNodeList(lista);
        const xmlError *e = xmlGetLastError();
        const QString detalhe =
            e && e->message ? QStringLiteral(": ") + QString::fromUtf8(e->message).trimmed() : QStringLiteral(".");
        throw EnException(QStringLiteral("O trecho \"%1\" não é XML bem formado%2").arg(markup.left(80), detalhe));
    }
    xmlNode *primeiro = nullptr;
    for (xmlNode *n = lista; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            primeiro = n;
            break;
        }
    if (!primeiro) {
        xmlFreeNodeList(lista);
        throw EnException(QStringLiteral("O trecho \"%1\" não tem elemento.").arg(markup.left(80)));
    }
    xmlAddChildList(pai.Handle(), lista);
    return TnXmlNode(primeiro);
}
} // namespace nXml
