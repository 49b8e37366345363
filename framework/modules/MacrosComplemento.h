// The "Macros" button of a form whose history complements take macros: it lists the macros of the complement being
// typed and appends the chosen one to it.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "framework/modules/FormModel.h"

class TnDMClientDataSet;

namespace nMacrosComplemento
{
// The macro of a menu item, its bracketed part: "[NUMNOT] - Número da Nota Fiscal" and "Nº Documento [NRDOCUMENTO]"
// give "[NUMNOT]" and "[NRDOCUMENTO]"; an item without brackets is its own trimmed text.
QString Macro(const QString &item);
// Appends the item's macro to the complement field, putting the record in edit when it is not.
void Anexar(TnDMClientDataSet &dm, const QString &campo, const QString &item);
// The button "Macros" (F6, hint "Macros para Complementos"), working while one of `campos` has the focus and
// `itens` gives that field some macros.
TnBotaoFormDef Botao(TnDMClientDataSet &dm, const QStringList &campos,
                     const std::function<QStringList(const QString &campo)> &itens);
} // namespace nMacrosComplemento
