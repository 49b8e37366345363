// Independent check of generated XML against a published schema: runs "xmllint --schema" without network access.
#pragma once

#include <QString>

struct TnValidacaoSchema {
    bool Ok = false;
    QString Saida; // what xmllint printed
};

TnValidacaoSchema ValidarComSchema(const QString &xml, const QString &arquivoXsd);
