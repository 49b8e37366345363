// Opening a stored transaction from a consultation: the work area's transaction tab loads it.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TnComponent;
class TnDMPowerParam;

// Takes the open work area (or opens one, shown until the person closes it), opens its transaction tab (what
// "btnExTransacao" does) and loads the transaction `acerto` of office `escrit` on `dataOper` into the editor of that
// tab. Answers false when `acerto` is not above 0 (nothing opens); throws EnException when the work area or the editor
// is not there.
bool nFprAbrirTransacao(int escrit, int acerto, const QDate &dataOper);

// The same road for a new transaction of purpose `finalidade` (1 receipt, 2 payment) on `dataOper` that settles
// `titulos` ("office|header|title|" items joined by ","): the editor starts with those titles at their balance.
// Answers false when the work area opened no tab.
bool nFprNovaTransacaoTitulos(int escrit, int finalidade, const QDate &dataOper, const QString &titulos);

// Creates the work area (`instanciaArea`: the area of that instance name; empty: the open one), opens its transaction
// tab and hands the tab's editor to `fazer`; the area is given back afterwards (the tab keeps its editor),
// also when `fazer` throws. Answers false when the area opened no tab.
bool nFprComEditorTransacao(const QString &instanciaArea,
                            const std::function<void(TnComponent &area, TnDMPowerParam &editor, bool novaArea)> &fazer);
