// Enveloped XML-DSig on xmlsec1-openssl.
#include "framework/xml/AssinaturaXml.h"

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QStringList>
#include <mutex>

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

struct Guarda {
    xmlSecDSigCtxPtr ctx = nullptr;
    ~Guarda()
    {
        if (ctx)
            xmlSecDSigCtxDestroy(ctx);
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

    for (const TnXmlNode &alvo : alvos) {
        xmlNode *n = alvo.Handle();
        QString uri;
        if (xmlAttr *a = AtributoId(n)) {
            xmlChar *v = xmlNodeListGetString(d, a->children, 1);
            const QString id = QString::fromUtf8(reinterpret_cast<const char *>(v));
            if (!xmlGetID(d, v))
                xmlAddID(nullptr, d, v, a);
            xmlFree(v);
            uri = u'#' + id;
        }
        xmlNode *sig = xmlSecTmplSignatureCreateNsPref(
            d, exclusiva ? xmlSecTransformExclC14NId : xmlSecTransformInclC14NId,
            sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr, nullptr);
        if (!sig)
            throw EnException(QStringLiteral("Não foi possível montar a assinatura XML."));
        if (destino)
            xmlAddChild(destino.Handle(), sig);
        else
            xmlAddNextSibling(n, sig);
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
        g.ctx->signKey = xmlSecKeyDuplicate(chave);
        if (!g.ctx->signKey || xmlSecDSigCtxSign(g.ctx, sig) < 0)
            throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(alvo.LocalName()));

        // KeyInfo is not covered by the signature: it carries the signer's certificate only (no chain).
        TnXmlNode s(sig);
        s.AdicionarFilho(QStringLiteral("KeyInfo"))
            .AdicionarFilho(QStringLiteral("X509Data"))
            .AdicionarFilho(QStringLiteral("X509Certificate"))
            .SetTexto(certificadoBase64);
    }

    QByteArray out = doc->Salvar(TnCodificacaoXml::Utf8, !tinhaDeclaracao);
    return QString::fromUtf8(out);
}

} // namespace nAssinaturaXml
