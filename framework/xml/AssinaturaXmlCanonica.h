// Canonical XML for signatures: Canonical XML 1.0 (inclusive) or Exclusive XML Canonicalization (no inclusive
// prefix list), without comments, written straight from a libxml2 tree.
//
// A signature's reference is canonicalised as the element alone (a same-document reference by Id) or the whole
// document (an empty reference): both are node-sets without comments, so comments are never written, whichever
// transform the reference names.
#pragma once

#include <string>

struct _xmlNode;
struct _xmlDoc;

namespace nFormaCanonica
{
// Appends the canonical form of `apice` and its descendants to `saida`. The namespaces and xml: attributes in
// scope are those of the apex's ancestors; when the apex stands in no document yet (a subtree built apart), they
// continue at `contexto`, the element it is to be placed under. False (and `saida` left partly written) when the
// subtree holds a node this form is not written for here (an entity reference).
bool Elemento(const _xmlNode *apice, bool exclusiva, std::string &saida, const _xmlNode *contexto = nullptr);

// The whole document: the root element, processing instructions before and after it; no comments.
bool Documento(const _xmlDoc *doc, bool exclusiva, std::string &saida);
} // namespace nFormaCanonica
