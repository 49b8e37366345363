// Independent check of XML signatures: runs the xmlsec1 command on the document.
#pragma once

#include <QString>

struct TnVerificacaoXmlsec1 {
    bool Ok = false;
    QString Saida; // what xmlsec1 printed
};

// Verifies the Signature number `indice` (1-based, document order) of `xml`, registering the attribute `atributoId`
// of the elements `elementoComId` (local name, in the namespace `namespaceElemento` when given) and trusting `caPem`.
TnVerificacaoXmlsec1 VerificarComXmlsec1(const QString &xml, const QString &elementoComId, const QString &caPem,
                                         int indice = 1, const QString &namespaceElemento = QString(),
                                         const QString &atributoId = QStringLiteral("Id"));
