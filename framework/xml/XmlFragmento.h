// Markup kept as text and written back into a document where it belongs: a member a contract carries as raw XML
// (a signature's key information, its methods and transforms).
//
//   nXml::AdicionarFragmento(assinatura, "<KeyInfo><X509Data>...</X509Data></KeyInfo>");
//
// The markup is read with the namespaces in scope of the element it goes into, so an unprefixed element takes the
// default namespace there; it is read as safely as a peer's document (no network, no DTD, entities not expanded).
#pragma once

#include "framework/xml/XmlDocument.h"

#include <QString>

namespace nXml
{
// Appends the elements of `markup` (one or more, with their text) as the last children of `pai`; answers the
// first element appended. Throws EnException when the text is not well-formed content or holds no element.
TnXmlNode AdicionarFragmento(TnXmlNode pai, const QString &markup);
} // namespace nXml
