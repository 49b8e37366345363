// Enveloped XML-DSig of elements of a document (RSA with SHA-1 or SHA-256).
//
// Each element chosen is signed by reference to its identifier attribute ("Id", "id" or "ID"), or as the whole
// document (URI "") when it has none; the Signature element (default namespace http://www.w3.org/2000/09/xmldsig#)
// goes right after the signed element, or as the last child of the element the placement selects (of the root, when
// the root is signed). KeyInfo carries the signer's certificate in X509Data. Output is compact (no line feeds added,
// base64 on one line).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

enum class TnAlgoritmoAssinatura { RsaSha1, RsaSha256 };

struct TnOpcoesAssinaturaXml {
    // The element to sign: a local name (every element of that name is signed, in document order) or
    // "XPath:" + an expression (names through nXml::X or local-name()).
    QString Elemento;
    // Where the Signature goes: empty, right after the signed element; else a local name or "XPath:" selecting the
    // element that receives it as its last child (the first such element at or above... searched from the root).
    QString Posicao;
    // ";"-separated: TransformEnvelopedSignature (first), then one of TransformC14N, TransformC14NWithComments,
    // TransformExcC14N, TransformExcC14NWithComments. Empty: enveloped + C14N. A Signature placed inside what it signs
    // needs the enveloped transform. The SignedInfo is canonicalised exclusively when an exclusive transform is named
    // (or Exclusiva is set), inclusively otherwise.
    QString Transformacoes;
    TnAlgoritmoAssinatura Algoritmo = TnAlgoritmoAssinatura::RsaSha1; // the digest follows (SHA-1 / SHA-256)
    bool Exclusiva = false;
};

namespace nAssinaturaXml
{
// The XML-DSig namespace, of Signature and of the prefixes messages declare for it.
inline constexpr char kNsDsig[] = "http://www.w3.org/2000/09/xmldsig#";

// A digest of a PKCS#12 file and its password: the name under which a certificate opened once is kept.
QByteArray ResumoCertificado(const QByteArray &pkcs12, const QString &senha);

// Signs and answers the whole document as text (with the declaration only when the input had one). Throws
// EnException when the text is not XML, no element matches, or signing fails.
QString Assinar(const QString &xml, const TnOpcoesAssinaturaXml &opcoes, const QByteArray &pkcs12, const QString &senha,
                const QString &certificadoBase64);
// Signs in steps, in order, each on the document the steps before it left (every RPS, then the lot that holds them
// and their signatures): the text signing with each step in turn would give, the document read and written once.
QString Assinar(const QString &xml, const QList<TnOpcoesAssinaturaXml> &passos, const QByteArray &pkcs12,
                const QString &senha, const QString &certificadoBase64);
} // namespace nAssinaturaXml
