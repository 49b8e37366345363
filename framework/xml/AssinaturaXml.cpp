// Enveloped XML-DSig on xmlsec1-openssl.
#include "framework/xml/AssinaturaXml.h"

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QStringList>
#include <algorithm>
#include <mutex>
#include <optional>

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

    xmlSecKeyPtr chave = xmlSecOpenSSLAppPkcs12LoadMemory(reinterpret_cast<const xmlSecByte *>(pkcs12.constData()),
                                                          static_cast<xmlSecSize>(pkcs12.size()),
                                                          senha.toUtf8().constData(), nullptr, nullptr);
    if (!chave)
        throw EnException(QStringLiteral("Não foi possível carregar a chave do certificado digital para assinar."));
    std::unique_ptr<xmlSecKey, void (*)(xmlSecKeyPtr)> guardaChave(chave, xmlSecKeyDestroy);

    // Each element is signed in a small document of its own that reproduces the namespaces in scope where the
    // element and its signature stand: canonicalising a same-document reference walks the whole document, so
    // signing in place would make a lot of N elements cost N whole lots.
    for (const TnXmlNode &alvo : alvos) {
        xmlNode *n = alvo.Handle();
        // An element without Id is referenced as the whole document (URI ""): the root alone can be signed in a
        // document of its own; an inner element without Id is signed where it stands.
        const bool semId = AtributoId(n) == nullptr;
        const bool raizSemId = semId && n == xmlDocGetRootElement(d);
        const bool noLugar = semId && !raizSemId;
        std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> tmp(noLugar ? nullptr : xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
        xmlDoc *docAssinatura = noLugar ? d : tmp.get();
        xmlNode *raiz = nullptr;
        xmlNode *copia = n;
        if (!noLugar) {
            copia = xmlDocCopyNode(n, tmp.get(), 1);
            if (!copia)
                throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
            if (raizSemId) {
                xmlDocSetRootElement(tmp.get(), copia);
            } else {
                raiz = xmlNewDocNode(tmp.get(), nullptr, BAD_CAST "r", nullptr);
                xmlDocSetRootElement(tmp.get(), raiz);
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

        Guarda g;
        g.ctx = xmlSecDSigCtxCreate(nullptr);
        if (!g.ctx)
            throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
        g.ctx->signKey = chave;
        if (xmlSecDSigCtxSign(g.ctx, sig) < 0)
            throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(alvo.LocalName()));

        xmlNode *assinatura = sig;
        if (!noLugar) {
            assinatura = xmlDocCopyNode(sig, d, 1);
            if (!assinatura)
                throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
            if (!destino)
                xmlAddNextSibling(n, assinatura);
            else
                xmlAddChild(destino.Handle(), assinatura);
        }
        // KeyInfo is not covered by the signature: it carries the signer's certificate only (no chain).
        TnXmlNode s(assinatura);
        s.AdicionarFilho(QStringLiteral("KeyInfo"))
            .AdicionarFilho(QStringLiteral("X509Data"))
            .AdicionarFilho(QStringLiteral("X509Certificate"))
            .SetTexto(certificadoBase64);
    }

    QByteArray out = doc->Salvar(TnCodificacaoXml::Utf8, !tinhaDeclaracao);
    return QString::fromUtf8(out);
}

} // namespace nAssinaturaXml
