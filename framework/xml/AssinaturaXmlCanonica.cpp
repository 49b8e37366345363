// Canonical XML written from the tree, without building node-sets: a subtree is one walk.
#include "framework/xml/AssinaturaXmlCanonica.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <libxml/tree.h>

namespace
{

// libxml2 leaves the prefix null for a default namespace. Turning null into "" lets prefixes and
// names be compared with strcmp and appended without further checks.
const char *Txt(const xmlChar *s)
{
    return s ? reinterpret_cast<const char *>(s) : "";
}

bool Igual(const xmlChar *a, const xmlChar *b)
{
    // Null and the empty string count as equal here.
    return std::strcmp(Txt(a), Txt(b)) == 0;
}

// Escaped as the canonical form writes them: in text & < > and CR; in an attribute's value & < " and TAB, LF, CR.
void Escapar(std::string &s, const char *p, bool valor)
{
    // Start of the run not yet copied. Characters that need no escape are appended in whole runs:
    // for "a<b" in text, "a" goes out at the '<', then "&lt;", and "b" by the append after the
    // loop. Working byte by byte does not break UTF-8, since each byte of a multibyte character is
    // above the ASCII range tested here.
    const char *inicio = p;
    for (; *p; ++p) {
        const char *troca = nullptr;
        switch (*p) {
        case '&':
            troca = "&amp;";
            break;
        case '<':
            troca = "&lt;";
            break;
        case '>':
            troca = valor ? nullptr : "&gt;";
            break;
        case '"':
            troca = valor ? "&quot;" : nullptr;
            break;
        case '\t':
            troca = valor ? "&#x9;" : nullptr;
            break;
        case '\n':
            troca = valor ? "&#xA;" : nullptr;
            break;
        case '\r':
            troca = "&#xD;";
            break;
        default:
            break;
        }
        if (!troca)
            continue;
        s.append(inicio, size_t(p - inicio));
        s += troca;
        inicio = p + 1;
    }
    s.append(inicio, size_t(p - inicio));
}

void EscreverTexto(std::string &s, const xmlChar *t)
{
    Escapar(s, Txt(t), false);
}

void EscreverValor(std::string &s, const char *p)
{
    Escapar(s, p, true);
}

void EscreverNome(std::string &s, const xmlNs *ns, const xmlChar *nome)
{
    // A default namespace has a node but no prefix, so the name then goes out without a colon.
    if (ns && ns->prefix) {
        s += Txt(ns->prefix);
        s += ':';
    }
    s += Txt(nome);
}

bool PrefixoXml(const xmlChar *prefixo)
{
    // The xml prefix is bound by definition, so the callers leave it out of the declarations they
    // gather.
    return prefixo && std::strcmp(Txt(prefixo), "xml") == 0;
}

bool NoEspacoXml(const xmlAttr *a)
{
    return a->ns && Igual(a->ns->href, XML_XML_NAMESPACE);
}

// A namespace binding: prefix ("" for the default) and name ("" for none).
struct TnLigacao {
    // Both pointers borrow strings from the tree (or a literal ""), so a binding is valid only
    // while the tree stays unchanged.
    const char *prefixo;
    const char *uri;
};

// An attribute with its two sort keys, namespace name and local name, taken out once so that the
// sort does not follow the node again for each comparison.
struct TnAtributo {
    const xmlAttr *a;
    const char *uri;
    const char *nome;
};

// Serves one canonical form: the scope starts empty and text is appended to the caller's string.
// It only reads the tree. Once a method answers false, the text and scope are left half done and
// the writer is not to be used again.
class TnEscritor
{
  public:
    TnEscritor(std::string &saida, bool exclusiva) : FSaida(saida), FExclusiva(exclusiva) {}

    // Starts a subtree at e. Its ancestors are not written, but in the inclusive form their
    // namespaces and xml: attributes still show on e.
    bool Apice(const xmlNode *e, const xmlNode *contexto)
    {
        // The ancestors, then the place a subtree built apart is to go.
        std::vector<const xmlNode *> acima;
        const xmlNode *topo = e;
        for (const xmlNode *p = e->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent)
            acima.push_back(topo = p);
        // A tree attached to a document ends at the document node, so its topmost element has a
        // parent and the context is ignored. For a SignedInfo in a Signature not yet placed, topo
        // is the Signature, and acima becomes Signature, the context element, then the ancestors
        // of that element.
        if (!topo->parent)
            for (const xmlNode *p = contexto; p && p->type == XML_ELEMENT_NODE; p = p->parent)
                acima.push_back(p);

        std::vector<const xmlAttr *> herdados;
        if (!FExclusiva) {
            // Inclusive: every namespace in scope is the apex's, the nearest declaration of a prefix first.
            std::vector<TnLigacao> escopo;
            const auto juntar = [&](const xmlNode *n) {
                for (const xmlNs *ns = n->nsDef; ns; ns = ns->next) {
                    if (PrefixoXml(ns->prefix))
                        continue;
                    const char *p = Txt(ns->prefix);
                    // The walk goes from e upwards, so the first binding found for a prefix hides
                    // those further out: with xmlns="urn:a" on the root and xmlns="urn:b" on e,
                    // only urn:b is kept.
                    if (std::none_of(escopo.cbegin(), escopo.cend(),
                                     [&](const TnLigacao &l) { return std::strcmp(l.prefixo, p) == 0; }))
                        escopo.push_back({p, Txt(ns->href)});
                }
            };
            juntar(e);
            for (const xmlNode *n : acima)
                juntar(n);
            // Nearest last, so that a lookup from the end finds it.
            std::reverse(escopo.begin(), escopo.end());
            FEscopo = std::move(escopo);
            // xml: attributes of the ancestors (the nearest) belong to the apex unless it has its own.
            for (const xmlNode *n : acima)
                for (const xmlAttr *a = n->properties; a; a = a->next)
                    if (NoEspacoXml(a) && !xmlHasNsProp(e, a->name, XML_XML_NAMESPACE) &&
                        std::none_of(herdados.cbegin(), herdados.cend(),
                                     [&](const xmlAttr *h) { return Igual(h->name, a->name); }))
                        herdados.push_back(a);
        }
        return Elemento(e, true, herdados);
    }

    bool Documento(const xmlDoc *d)
    {
        // Line feeds separate top-level instructions from the root: <?a?><r/><?b?> becomes <?a?>,
        // a line feed, <r></r>, a line feed, <?b?>. Comments are dropped with no line feed of
        // their own.
        bool antesDaRaiz = true;
        for (const xmlNode *c = d->children; c; c = c->next) {
            switch (c->type) {
            case XML_ELEMENT_NODE:
                if (!Apice(c, nullptr))
                    return false;
                antesDaRaiz = false;
                break;
            case XML_PI_NODE:
                if (!antesDaRaiz)
                    FSaida += '\n';
                Instrucao(c);
                if (antesDaRaiz)
                    FSaida += '\n';
                break;
            case XML_COMMENT_NODE:
                break;
            // Other nodes, such as a DTD, make the whole form fail instead of being skipped
            // silently.
            default:
                return false;
            }
        }
        return true;
    }

  private:
    std::string &FSaida;
    const bool FExclusiva;
    // Inclusive: the bindings in scope; exclusive: the bindings written by the output ancestors.
    std::vector<TnLigacao> FEscopo;
    // FNovas, FAtributos and FValor are scratch space shared by every level of the recursion. Each
    // element must finish with them before it descends to its children, which overwrite them.
    std::vector<TnLigacao> FNovas;
    std::vector<TnAtributo> FAtributos;
    std::string FValor;

    // Searches from the end, so an inner binding wins over an outer one. Null means the prefix was
    // never bound, which differs from "", a default namespace that was undeclared.
    const char *Procurar(const char *prefixo) const
    {
        for (auto it = FEscopo.crbegin(); it != FEscopo.crend(); ++it)
            if (std::strcmp(it->prefixo, prefixo) == 0)
                return it->uri;
        return nullptr;
    }

    void Instrucao(const xmlNode *c)
    {
        FSaida += "<?";
        FSaida += Txt(c->name);
        if (c->content && *c->content) {
            FSaida += ' ';
            FSaida += Txt(c->content);
        }
        FSaida += "?>";
    }

    // The namespaces this element writes, into FNovas (and FEscopo).
    void Namespaces(const xmlNode *e, bool apice)
    {
        FNovas.clear();
        if (FExclusiva) {
            // Exclusive form: only prefixes used by the element's own name or its attributes
            // count, and they are written where first used, wherever they were declared.
            const auto usar = [&](const xmlNs *ns) {
                const char *p = ns ? Txt(ns->prefix) : "";
                const char *u = ns ? Txt(ns->href) : "";
                if (ns && PrefixoXml(ns->prefix))
                    return;
                if (std::any_of(FNovas.cbegin(), FNovas.cend(),
                                [&](const TnLigacao &l) { return std::strcmp(l.prefixo, p) == 0; }))
                    return;
                const char *atual = Procurar(p);
                // Nothing is written when the output already binds the prefix to this name, or
                // when there is no default namespace to cancel. An element in no namespace below a
                // written xmlns="urn:a" finds "urn:a" instead of "", so it writes xmlns="".
                if (atual ? std::strcmp(atual, u) == 0 : (!*p && !*u))
                    return;
                FNovas.push_back({p, u});
            };
            usar(e->ns);
            // An attribute without a prefix is in no namespace, whatever the default is, so it
            // uses no binding.
            for (const xmlAttr *a = e->properties; a; a = a->next)
                if (a->ns)
                    usar(a->ns);
            FEscopo.insert(FEscopo.end(), FNovas.cbegin(), FNovas.cend());
        } else if (apice) {
            for (const TnLigacao &l : FEscopo)
                if (*l.prefixo || *l.uri)
                    FNovas.push_back(l);
        } else {
            for (const xmlNs *ns = e->nsDef; ns; ns = ns->next) {
                if (PrefixoXml(ns->prefix))
                    continue;
                const char *p = Txt(ns->prefix);
                const char *u = Txt(ns->href);
                const char *atual = Procurar(p);
                if (!(atual ? std::strcmp(atual, u) == 0 : (!*p && !*u)))
                    FNovas.push_back({p, u});
                // Pushed even when the declaration is redundant and not written; Elemento cuts the
                // scope back when the element closes.
                FEscopo.push_back({p, u});
            }
        }
        // Declarations go in prefix order; the default one, with its empty prefix, comes first.
        std::sort(FNovas.begin(), FNovas.end(),
                  [](const TnLigacao &a, const TnLigacao &b) { return std::strcmp(a.prefixo, b.prefixo) < 0; });
    }

    static bool Valor(const xmlAttr *a, std::string &valor)
    {
        valor.clear();
        for (const xmlNode *c = a->children; c; c = c->next) {
            // An entity reference inside a value is refused, since its replacement text is not
            // expanded here.
            if (c->type != XML_TEXT_NODE)
                return false;
            valor += Txt(c->content);
        }
        return true;
    }

    bool Elemento(const xmlNode *e, bool apice, const std::vector<const xmlAttr *> &herdados = {})
    {
        // Taken before Namespaces adds this element's bindings. On the inclusive apex it already
        // counts the whole inherited scope.
        const size_t escopoAntes = FEscopo.size();
        FSaida += '<';
        EscreverNome(FSaida, e->ns, e->name);

        Namespaces(e, apice);
        for (const TnLigacao &l : FNovas) {
            FSaida += *l.prefixo ? " xmlns:" : " xmlns";
            FSaida += l.prefixo;
            FSaida += "=\"";
            EscreverValor(FSaida, l.uri);
            FSaida += '"';
        }

        FAtributos.clear();
        for (const xmlAttr *a = e->properties; a; a = a->next)
            FAtributos.push_back({a, a->ns ? Txt(a->ns->href) : "", Txt(a->name)});
        for (const xmlAttr *a : herdados)
            FAtributos.push_back({a, Txt(a->ns->href), Txt(a->name)});
        // Namespace name first, then local name, so attributes without a namespace lead. The
        // prefix plays no part: b:x bound to "urn:1" goes before a:x bound to "urn:2".
        std::sort(FAtributos.begin(), FAtributos.end(), [](const TnAtributo &a, const TnAtributo &b) {
            const int c = std::strcmp(a.uri, b.uri);
            return c != 0 ? c < 0 : std::strcmp(a.nome, b.nome) < 0;
        });
        for (const TnAtributo &at : FAtributos) {
            if (!Valor(at.a, FValor))
                return false;
            FSaida += ' ';
            EscreverNome(FSaida, at.a->ns, at.a->name);
            FSaida += "=\"";
            EscreverValor(FSaida, FValor.c_str());
            FSaida += '"';
        }
        FSaida += '>';

        for (const xmlNode *c = e->children; c; c = c->next) {
            switch (c->type) {
            case XML_ELEMENT_NODE:
                if (!Elemento(c, false))
                    return false;
                break;
            case XML_TEXT_NODE:
            // CDATA loses its markers and is escaped like any text, so <![CDATA[a<b]]> and a&lt;b
            // give the same bytes.
            case XML_CDATA_SECTION_NODE:
                EscreverTexto(FSaida, c->content);
                break;
            case XML_PI_NODE:
                Instrucao(c);
                break;
            case XML_COMMENT_NODE:
                break;
            default:
                return false;
            }
        }
        // An end tag is written even for an element with no content: <a/> becomes <a></a>.
        FSaida += "</";
        EscreverNome(FSaida, e->ns, e->name);
        FSaida += '>';
        // Drops this element's bindings, so that its next sibling sees only those of their common
        // ancestors.
        FEscopo.resize(escopoAntes);
        return true;
    }
};

} // namespace

namespace nFormaCanonica
{

// Appends to saida without clearing it, so the caller empties it first. On false it may hold part
// of the form, which must not be digested.
bool Elemento(const _xmlNode *apice, bool exclusiva, std::string &saida, const _xmlNode *contexto)
{
    TnEscritor w(saida, exclusiva);
    return w.Apice(apice, contexto);
}

bool Documento(const _xmlDoc *doc, bool exclusiva, std::string &saida)
{
    // A new writer for each call, so no scope carries over from one form to the next.
    TnEscritor w(saida, exclusiva);
    return w.Documento(doc);
}

} // namespace nFormaCanonica
