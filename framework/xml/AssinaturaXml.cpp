// Enveloped XML-DSig on xmlsec1-openssl.
#include "framework/xml/AssinaturaXml.h"

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include <sched.h>

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace
{

void IniciarXmlSec()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecOpenSSLAppInit(nullptr) >= 0 &&
             xmlSecOpenSSLInit() >= 0;
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        xmlSecBase64SetDefaultLineSize(1 << 24);
    });
    if (!ok)
        throw EnException(QStringLiteral("Não foi possível iniciar a biblioteca de assinatura XML."));
}

QList<TnXmlNode> Selecionar(const TnXMLDocument &doc, const QString &seletor)
{
    if (seletor.startsWith(QStringLiteral("XPath:"), Qt::CaseInsensitive))
        return nXml::SelectNodes(doc.Raiz(), seletor.mid(6));
    return nXml::PegarNodesPorNome(doc.Raiz(), seletor);
}

xmlAttr *AtributoId(xmlNode *n)
{
    for (const char *nome : {"Id", "id", "ID"})
        if (xmlAttr *a = xmlHasProp(n, BAD_CAST nome))
            return a;
    return nullptr;
}

// Declares on `destino` every namespace in scope at `n` (its own declarations and its ancestors').
void DeclararEscopo(xmlDoc *d, xmlNode *n, xmlNode *destino)
{
    if (!n || n->type != XML_ELEMENT_NODE)
        return;
    xmlNsPtr *lista = xmlGetNsList(d, n);
    if (!lista)
        return;
    for (xmlNsPtr *p = lista; *p; ++p)
        xmlNewNs(destino, (*p)->href, (*p)->prefix);
    xmlFree(lista);
}

// The positions (child by child) from `de` down to `ate`; nullopt when `ate` is not `de` or inside it.
std::optional<QList<int>> Caminho(xmlNode *de, xmlNode *ate)
{
    QList<int> passos;
    for (xmlNode *n = ate; n; n = n->parent) {
        if (n == de) {
            std::reverse(passos.begin(), passos.end());
            return passos;
        }
        int i = 0;
        for (xmlNode *c = n->prev; c; c = c->prev)
            ++i;
        passos << i;
    }
    return std::nullopt;
}

xmlNode *Seguir(xmlNode *n, const QList<int> &passos)
{
    for (int i : passos) {
        n = n->children;
        for (int k = 0; n && k < i; ++k)
            n = n->next;
    }
    return n;
}

// The signing context borrows the run's key: one key object signs every element, so OpenSSL's per-key set-up
// (Montgomery values, blinding) is done once instead of once per signature.
struct Guarda {
    xmlSecDSigCtxPtr ctx = nullptr;
    ~Guarda()
    {
        if (ctx) {
            ctx->signKey = nullptr;
            xmlSecDSigCtxDestroy(ctx);
        }
    }
};

xmlSecKeyPtr LerPkcs12(const QByteArray &pkcs12, const QString &senha)
{
    return xmlSecOpenSSLAppPkcs12LoadMemory(reinterpret_cast<const xmlSecByte *>(pkcs12.constData()),
                                            static_cast<xmlSecSize>(pkcs12.size()), senha.toUtf8().constData(), nullptr,
                                            nullptr);
}

// The key of a certificate and its password, read from the PKCS#12 once: opening the file derives its keys from the
// password (thousands of hash rounds), which made a lot of one RPS cost several times its signatures. The last
// certificate read is kept, under a digest of the file and the password; another certificate or password reads
// again. The key is lent, not copied (a copy duplicates its certificates, a third of a small lot's time): signing
// only reads it, and a lot holds its share while it signs, so reading another certificate meanwhile frees nothing
// in use.
std::shared_ptr<xmlSecKey> CarregarChave(const QByteArray &pkcs12, const QString &senha)
{
    static std::mutex guarda;
    static QByteArray chaveGuardada;
    static std::shared_ptr<xmlSecKey> lida;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(pkcs12);
    h.addData(QByteArrayView("\0", 1));
    h.addData(senha.toUtf8());
    const QByteArray chave = h.result();
    const std::lock_guard<std::mutex> trava(guarda);
    if (!lida || chaveGuardada != chave) {
        xmlSecKeyPtr k = LerPkcs12(pkcs12, senha);
        lida = k ? std::shared_ptr<xmlSecKey>(k, xmlSecKeyDestroy) : nullptr;
        chaveGuardada = k ? chave : QByteArray();
    }
    return lida;
}

// One element on its way: where it stands in the lot, the document it is signed in (none when it is signed where
// it stands) and its Signature.
struct TnElementoAssinado {
    xmlNode *n = nullptr;
    QString nome;
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> tmp{nullptr, xmlFreeDoc};
    xmlNode *sig = nullptr;
    bool assinado = false;
};

// Builds the element's signature template, in a document of its own unless the element has no Id and is not the
// root (then it is signed where it stands, as a reference to the whole document).
TnElementoAssinado Preparar(xmlDoc *d, const TnXmlNode &alvo, const TnXmlNode &destino, const QStringList &transf,
                            bool exclusiva, bool sha256)
{
    TnElementoAssinado e;
    xmlNode *n = alvo.Handle();
    e.n = n;
    e.nome = alvo.LocalName();
    // An element without Id is referenced as the whole document (URI ""): the root alone can be signed in a
    // document of its own; an inner element without Id is signed where it stands.
    const bool semId = AtributoId(n) == nullptr;
    const bool raizSemId = semId && n == xmlDocGetRootElement(d);
    const bool noLugar = semId && !raizSemId;
    if (!noLugar)
        e.tmp.reset(xmlNewDoc(BAD_CAST "1.0"));
    xmlDoc *docAssinatura = noLugar ? d : e.tmp.get();
    xmlNode *raiz = nullptr;
    xmlNode *copia = n;
    if (!noLugar) {
        copia = xmlDocCopyNode(n, e.tmp.get(), 1);
        if (!copia)
            throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
        if (raizSemId) {
            xmlDocSetRootElement(e.tmp.get(), copia);
        } else {
            raiz = xmlNewDocNode(e.tmp.get(), nullptr, BAD_CAST "r", nullptr);
            xmlDocSetRootElement(e.tmp.get(), raiz);
            xmlNode *escopoAlvo = xmlNewChild(raiz, nullptr, BAD_CAST "a", nullptr);
            DeclararEscopo(d, n->parent, escopoAlvo);
            xmlAddChild(escopoAlvo, copia);
        }
    }

    QString uri;
    if (xmlAttr *a = AtributoId(copia)) {
        xmlChar *v = xmlNodeListGetString(docAssinatura, a->children, 1);
        const QString id = QString::fromUtf8(reinterpret_cast<const char *>(v));
        if (!xmlGetID(docAssinatura, v))
            xmlAddID(nullptr, docAssinatura, v, a);
        xmlFree(v);
        uri = u'#' + id;
    }
    xmlNode *sig = xmlSecTmplSignatureCreateNsPref(
        docAssinatura, exclusiva ? xmlSecTransformExclC14NId : xmlSecTransformInclC14NId,
        sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr, nullptr);
    if (!sig)
        throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
    e.sig = sig;
    // Where the signature goes, as in the lot: after the element, inside it, or in another element.
    std::optional<QList<int>> dentro;
    if (destino)
        dentro = Caminho(n, destino.Handle());
    if (noLugar) {
        if (destino)
            xmlAddChild(destino.Handle(), sig);
        else
            xmlAddNextSibling(n, sig);
    } else if (!destino) {
        if (raizSemId)
            throw EnException(QStringLiteral("A assinatura do elemento raiz %1 precisa de um lugar dentro dele.")
                                  .arg(alvo.LocalName()));
        xmlAddNextSibling(copia, sig);
    } else if (dentro) {
        xmlAddChild(Seguir(copia, *dentro), sig);
    } else {
        if (raizSemId)
            throw EnException(QStringLiteral("A assinatura do elemento raiz %1 precisa de um lugar dentro dele.")
                                  .arg(alvo.LocalName()));
        xmlNode *escopoAssinatura = xmlNewChild(raiz, nullptr, BAD_CAST "s", nullptr);
        DeclararEscopo(d, destino.Handle(), escopoAssinatura);
        xmlAddChild(escopoAssinatura, sig);
    }
    const QByteArray uriB = uri.toUtf8();
    xmlNode *ref = xmlSecTmplSignatureAddReference(sig, sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id,
                                                   nullptr, BAD_CAST uriB.constData(), nullptr);
    for (const QString &t : transf) {
        xmlSecTransformId id = nullptr;
        if (t.compare(QStringLiteral("TransformEnvelopedSignature"), Qt::CaseInsensitive) == 0)
            id = xmlSecTransformEnvelopedId;
        else if (t.compare(QStringLiteral("TransformC14N"), Qt::CaseInsensitive) == 0)
            id = xmlSecTransformInclC14NId;
        else if (t.compare(QStringLiteral("TransformC14NWithComments"), Qt::CaseInsensitive) == 0)
            id = xmlSecTransformInclC14NWithCommentsId;
        else if (t.compare(QStringLiteral("TransformExcC14N"), Qt::CaseInsensitive) == 0)
            id = xmlSecTransformExclC14NId;
        else if (t.compare(QStringLiteral("TransformExcC14NWithComments"), Qt::CaseInsensitive) == 0)
            id = xmlSecTransformExclC14NWithCommentsId;
        else
            throw EnException(QStringLiteral("Transformação de assinatura desconhecida: %1").arg(t));
        if (!xmlSecTmplReferenceAddTransform(ref, id))
            throw EnException(QStringLiteral("Não foi possível montar a assinatura XML (%1).").arg(t));
    }
    return e;
}

// Signs the element's template with the key; false when xmlsec refuses. Touches nothing but the element's own
// document (or the lot, for an element signed where it stands), so elements apart may be signed at once.
bool AssinarElemento(TnElementoAssinado &e, xmlSecKeyPtr chave)
{
    Guarda g;
    g.ctx = xmlSecDSigCtxCreate(nullptr);
    if (!g.ctx)
        return false;
    g.ctx->signKey = chave;
    return xmlSecDSigCtxSign(g.ctx, e.sig) >= 0;
}

// Puts the signed Signature in the lot (after the element or in its place) with the signer's certificate.
void Colocar(xmlDoc *d, TnElementoAssinado &e, const TnXmlNode &destino, const QString &certificadoBase64)
{
    xmlNode *assinatura = e.sig;
    if (e.tmp) {
        assinatura = xmlDocCopyNode(e.sig, d, 1);
        if (!assinatura)
            throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
        if (!destino)
            xmlAddNextSibling(e.n, assinatura);
        else
            xmlAddChild(destino.Handle(), assinatura);
        e.tmp.reset(); // the copy is in the lot; a large lot does not keep both
        e.sig = nullptr;
    }
    // KeyInfo is not covered by the signature: it carries the signer's certificate only (no chain).
    TnXmlNode s(assinatura);
    s.AdicionarFilho(QStringLiteral("KeyInfo"))
        .AdicionarFilho(QStringLiteral("X509Data"))
        .AdicionarFilho(QStringLiteral("X509Certificate"))
        .SetTexto(certificadoBase64);
}

// Whether the elements can be signed each apart from the others: every one has its Id (so it is signed in a
// document of its own), none lies inside another, and the place the signatures go is inside none of them.
bool Independentes(const QList<TnXmlNode> &alvos, const TnXmlNode &destino)
{
    std::unordered_set<const xmlNode *> nos;
    for (const TnXmlNode &a : alvos) {
        if (!AtributoId(a.Handle()))
            return false;
        nos.insert(a.Handle());
    }
    const auto dentro = [&](const xmlNode *de) {
        for (const xmlNode *p = de; p; p = p->parent)
            if (nos.count(p))
                return true;
        return false;
    };
    if (destino && dentro(destino.Handle()))
        return false;
    return std::none_of(alvos.cbegin(), alvos.cend(), [&](const TnXmlNode &a) { return dentro(a.Handle()->parent); });
}

// Where the signature of `alvo` goes: the place chosen, else right after the element, but inside the root when the
// root itself is signed (a document has one root: a Signature beside it would make two).
TnXmlNode LugarAssinatura(xmlDoc *d, const TnXmlNode &alvo, const TnXmlNode &destino)
{
    if (!destino && alvo.Handle() == xmlDocGetRootElement(d))
        return alvo;
    return destino;
}

// Workers for a lot of `n` elements: one for a small lot (threads cost more than they save), else up to the
// cores this process may run on, at most 8.
int Trabalhadores(int n)
{
    if (n < 32)
        return 1;
    int nucleos = int(std::thread::hardware_concurrency());
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0 && CPU_COUNT(&permitidos) > 0)
        nucleos = CPU_COUNT(&permitidos);
    return std::clamp(std::min(nucleos, n / 16), 1, 8);
}

} // namespace

namespace nAssinaturaXml
{

QString Assinar(const QString &xml, const TnOpcoesAssinaturaXml &opcoes, const QByteArray &pkcs12, const QString &senha,
                const QString &certificadoBase64)
{
    IniciarXmlSec();
    const bool tinhaDeclaracao = xml.trimmed().startsWith(QStringLiteral("<?xml"));
    std::unique_ptr<TnXMLDocument> doc = TnXMLDocument::CarregarTexto(xml);
    xmlDoc *d = doc->Handle();

    const QList<TnXmlNode> alvos = Selecionar(*doc, opcoes.Elemento);
    if (alvos.isEmpty())
        throw EnException(QStringLiteral("Elemento a assinar não encontrado no XML: %1").arg(opcoes.Elemento));
    TnXmlNode destino;
    if (!opcoes.Posicao.isEmpty()) {
        const QList<TnXmlNode> l = Selecionar(*doc, opcoes.Posicao);
        if (l.isEmpty())
            throw EnException(
                QStringLiteral("Elemento onde colocar a assinatura não encontrado: %1").arg(opcoes.Posicao));
        destino = l.first();
    }

    QStringList transf = opcoes.Transformacoes.split(u';', Qt::SkipEmptyParts);
    for (QString &t : transf)
        t = t.trimmed();
    if (transf.isEmpty())
        transf = {QStringLiteral("TransformEnvelopedSignature"), QStringLiteral("TransformC14N")};
    bool exclusiva = opcoes.Exclusiva;
    for (const QString &t : transf)
        if (t.startsWith(QStringLiteral("TransformExcC14N"), Qt::CaseInsensitive))
            exclusiva = true;
    const bool sha256 = opcoes.Algoritmo == TnAlgoritmoAssinatura::RsaSha256;

    const std::shared_ptr<xmlSecKey> guardaChave = CarregarChave(pkcs12, senha);
    if (!guardaChave)
        throw EnException(QStringLiteral("Não foi possível carregar a chave do certificado digital para assinar."));
    xmlSecKeyPtr chave = guardaChave.get();

    // Each element is signed in a small document of its own that reproduces the namespaces in scope where the
    // element and its signature stand: canonicalising a same-document reference walks the whole document, so
    // signing in place would make a lot of N elements cost N whole lots.
    // Elements apart from one another (none inside another or holding where a signature goes, each with its Id)
    // are signed side by side, each worker with a key of its own; the signatures then go into the lot in document
    // order. Otherwise each element is signed after the signatures before it are in place, as they may cover them.
    const int trabalhadores = Trabalhadores(int(alvos.size()));
    if (trabalhadores > 1 && Independentes(alvos, destino)) {
        std::vector<TnElementoAssinado> elementos;
        elementos.reserve(size_t(alvos.size()));
        for (const TnXmlNode &alvo : alvos)
            elementos.push_back(Preparar(d, alvo, destino, transf, exclusiva, sha256));
        std::atomic<size_t> proximo{0};
        const auto trabalhar = [&](xmlSecKeyPtr k) {
            for (size_t i = proximo++; i < elementos.size(); i = proximo++)
                elementos[i].assinado = AssinarElemento(elementos[i], k);
        };
        std::vector<std::unique_ptr<xmlSecKey, void (*)(xmlSecKeyPtr)>> chaves;
        std::vector<std::thread> threads;
        for (int t = 1; t < trabalhadores; ++t) {
            // A key of its own per worker, read from the file: OpenSSL shares the blinding of one RSA key under a
            // lock, and a duplicate shares the RSA key.
            xmlSecKeyPtr k = LerPkcs12(pkcs12, senha);
            if (!k)
                break;
            chaves.emplace_back(k, xmlSecKeyDestroy);
            threads.emplace_back(trabalhar, k);
        }
        trabalhar(chave);
        for (std::thread &t : threads)
            t.join();
        for (TnElementoAssinado &e : elementos) {
            if (!e.assinado)
                throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(e.nome));
            Colocar(d, e, destino, certificadoBase64);
        }
    } else {
        for (const TnXmlNode &alvo : alvos) {
            const TnXmlNode lugar = LugarAssinatura(d, alvo, destino);
            TnElementoAssinado e = Preparar(d, alvo, lugar, transf, exclusiva, sha256);
            if (!AssinarElemento(e, chave))
                throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(e.nome));
            Colocar(d, e, lugar, certificadoBase64);
        }
    }

    QByteArray out = doc->Salvar(TnCodificacaoXml::Utf8, !tinhaDeclaracao);
    return QString::fromUtf8(out);
}

} // namespace nAssinaturaXml
