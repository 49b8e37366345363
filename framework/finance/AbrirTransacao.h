// Opening a stored transaction from a consultation: the work area's transaction tab loads it.
#pragma once

#include <QDate>

// Takes the open work area (or opens one, shown until the person closes it), opens its transaction tab (what
// "btnExTransacao" does) and loads the transaction `acerto` of office `escrit` on `dataOper` into the editor of that
// tab. Answers false when `acerto` is not above 0 (nothing opens); throws EnException when the work area or the editor
// is not there.
bool nFprAbrirTransacao(int escrit, int acerto, const QDate &dataOper);
