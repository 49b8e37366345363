#pragma once
// The last line of a run some of whose items an earlier run had already written (a return file fed again,
// services converted before for the same date).
#include "framework/modules/PowerParam.h"

#include <QString>

// Items found written by an earlier run are what was asked and count as written (ItemGravado): a rerun that finds
// everything done ends with 0. The line says how many were there before: "Concluído: <nadaNovo>; 2 já gravado(s)
// anteriormente." when nothing else happened, otherwise the base line with "(2 já gravado(s) anteriormente)".
// `base` is the line TnDMPowerParam::TextoConclusao gives; `nadaNovo` names what is new, as "nenhum recebimento novo".
QString nConclusaoComAnteriores(const QString &base, const TnResultadoExecucao &r, int anteriores,
                                const QString &nadaNovo);
