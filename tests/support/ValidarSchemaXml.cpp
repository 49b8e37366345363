// Runs "xmllint --nonet --schema" on the document.
#include "tests/support/ValidarSchemaXml.h"

#include "tests/support/ComandoSobreXml.h"

// Judges the document by the text xmllint prints and returns that text with the verdict.
TnValidacaoSchema ValidarComSchema(const QString &xml, const QString &arquivoXsd)
{
    const TnSaidaComandoXml s = RodarSobreXml(xml, QStringLiteral("xmllint"), [&](const QString &arq) {
        return QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), arquivoXsd,
                           arq};
    });
    // A rejected document prints "fails to validate", which lacks the final s and so does not
    // match.
    return {s.Terminou && s.Saida.contains(QStringLiteral("validates")), s.Saida};
}
