// The data dictionary's captions: what a field or a parameter is called when its own declaration names nothing.
#pragma once

#include <QString>

// The caption of the dictionary entry `dicionario`, else of the column `nome`
// (letter case ignored); empty when the dictionary knows neither.
QString nRotuloDicionario(const QString &dicionario, const QString &nome);

// The record stamps every table may carry (origin, user and moment of the last
// write): the framework fills them, nobody types them.
bool nCampoCarimbo(const QString &nome);
