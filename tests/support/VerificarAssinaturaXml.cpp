// Runs "xmlsec1 --verify" on the document.
#include "tests/support/VerificarAssinaturaXml.h"

#include "tests/support/ComandoSobreXml.h"

// Judges one signature of the document by the text xmlsec1 prints, and returns that text with the
// verdict.
TnVerificacaoXmlsec1 VerificarComXmlsec1(const QString &xml, const QString &elementoComId, const QString &caPem,
                                         int indice, const QString &namespaceElemento, const QString &atributoId)
{
    // xmlsec1 takes the element as namespace:name, so "urn:x" and "Lote" become "urn:x:Lote";
    // without a namespace the bare name is passed.
    const QString no = namespaceElemento.isEmpty() ? elementoComId : namespaceElemento + u':' + elementoComId;
    const TnSaidaComandoXml s = RodarSobreXml(xml, QStringLiteral("xmlsec1"), [&](const QString &arq) {
        // The parentheses in the XPath make the index count across the whole document; without
        // them, [2] would mean a second Signature under the same parent.
        return QStringList{QStringLiteral("--verify"),
                           QStringLiteral("--id-attr:") + atributoId,
                           no,
                           QStringLiteral("--trusted-pem"),
                           caPem,
                           QStringLiteral("--node-xpath"),
                           QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(indice),
                           arq};
    });
    return {s.Terminou && s.Saida.contains(QStringLiteral("OK")), s.Saida};
}
