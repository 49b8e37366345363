// Canonical forms written for signatures, against libxml2's own canonicaliser over the same node-set (the element
// and its descendants, or the whole document, without comments).
#include "framework/xml/AssinaturaXmlCanonica.h"
#include "framework/xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/tree.h>

namespace
{
struct TnSubarvore {
    const xmlNode *apice;
};

// Whether a node (or, for a namespace or attribute, its element) is the apex or below it; comments are left out.
int Visivel(void *dados, xmlNodePtr no, xmlNodePtr pai)
{
    const xmlNode *apice = static_cast<TnSubarvore *>(dados)->apice;
    if (no->type == XML_COMMENT_NODE)
        return 0;
    const xmlNode *n = no->type == XML_NAMESPACE_DECL ? pai : no;
    if (!apice)
        return 1;
    for (; n; n = n->parent)
        if (n == apice)
            return 1;
    return 0;
}

std::string DaBiblioteca(xmlDoc *d, const xmlNode *apice, bool exclusiva)
{
    TnSubarvore s{apice};
    xmlChar *saida = nullptr;
    xmlBufferPtr buf = xmlBufferCreate();
    xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buf, nullptr);
    const int r = xmlC14NExecute(d, Visivel, &s, exclusiva ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0, nullptr, 0, out);
    xmlOutputBufferClose(out);
    std::string texto =
        r < 0 ? std::string("(falhou)")
              : std::string(reinterpret_cast<const char *>(xmlBufferContent(buf)), size_t(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    xmlFree(saida);
    return texto;
}

void Elementos(xmlNode *n, std::vector<xmlNode *> &todos)
{
    for (xmlNode *c = n; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            todos.push_back(c);
            Elementos(c->children, todos);
        }
}
} // namespace

TEST(AssinaturaXmlCanonicaTest, EveryElementAndTheDocumentAsLibxml2CanonicalisesThem)
{
    // Each document is canonicalised at every element and whole, inclusively and exclusively.
    const char *documentos[] = {
        // Inherited default and prefixed namespaces, used and unused; a redeclaration with the same and another name.
        "<e:Envio xmlns:e=\"urn:e\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"urn:d\">"
        "<e:Cab><Lote Id=\"L1\" xmlns:p=\"urn:p\"><p:X>1</p:X><Y xmlns:e=\"urn:e\">dois</Y>"
        "<e:Z xmlns:e=\"urn:outro\" e:k=\"v\"/></Lote></e:Cab></e:Envio>",
        // The default namespace undeclared and declared again below.
        "<a xmlns=\"urn:a\"><b xmlns=\"\"><c xmlns=\"urn:c\"><d xmlns=\"\"/></c><e/></b><f xmlns=\"urn:a\"/></a>",
        // Attributes sorted by namespace name then local name, whatever their prefixes; special characters.
        "<r xmlns:z=\"urn:a\" xmlns:a=\"urn:z\"><s z:b=\"1\" a:a=\"2\" c=\"3\" z:a=\"4\" "
        "b=\"x&#9;y&#10;z&#13;&amp;&lt;&gt;"
        "&quot;'\">A &amp; B &lt; C &gt; D &#13; \"E\" 'F'</s><t><![CDATA[ <&> ]]>fim</t></r>",
        // xml: attributes above the apex (inclusive takes the nearest, its own wins), comments and instructions.
        "<?antes a?><!-- c --><raiz xml:lang=\"pt\" xml:space=\"preserve\"><m xml:lang=\"en\"><!-- x --><?pi dados?>"
        "<?vazio?><n xml:space=\"default\">texto  com   espaços</n></m><o>Serviço çã €</o></raiz><?depois?><!-- d -->",
        // Exclusive: a prefix used by an attribute only, and one bound again to the same name below.
        "<p:a xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><b q:x=\"1\"><p:c xmlns:p=\"urn:p\"><q:d/></p:c></b></p:a>",
    };
    for (const char *texto : documentos) {
        SCOPED_TRACE(texto);
        std::unique_ptr<TnXMLDocument> doc = TnXMLDocument::Carregar(QByteArray(texto));
        xmlDoc *d = doc->Handle();
        std::vector<xmlNode *> todos;
        Elementos(xmlDocGetRootElement(d), todos);
        for (bool exclusiva : {false, true}) {
            for (const xmlNode *n : todos) {
                std::string nosso;
                ASSERT_TRUE(nFormaCanonica::Elemento(n, exclusiva, nosso));
                EXPECT_EQ(nosso, DaBiblioteca(d, n, exclusiva))
                    << reinterpret_cast<const char *>(n->name) << (exclusiva ? " exclusive" : " inclusive");
            }
            std::string nosso;
            ASSERT_TRUE(nFormaCanonica::Documento(d, exclusiva, nosso));
            EXPECT_EQ(nosso, DaBiblioteca(d, nullptr, exclusiva)) << (exclusiva ? "exclusive" : "inclusive");
        }
    }
}
