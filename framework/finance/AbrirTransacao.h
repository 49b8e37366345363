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

// Creates the work area (`instanciaArea`: the area of that instance name; empty: the open one), opens its transaction
// tab and hands the tab's editor to `fazer`; the editor, and the area when made here, are given back afterwards,
// also when `fazer` throws. Answers false when the area opened no tab.
bool nFprComEditorTransacao(const QString &instanciaArea,
                            const std::function<void(TnComponent &area, TnDMPowerParam &editor, bool novaArea)> &fazer);
