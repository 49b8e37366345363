// Menu actions of the shared finance module: the framework's generation plus the settings its resource cannot carry.
#pragma once

#include "framework/modules/DMClientDataSet.h"

namespace Garvet
{

// The class's actions for `host` from its resource; with `semControleDireito`,
// the actions made for those hosts are not subject to user rights.
inline int GerarActions(TnActionList &list, int host, const QString &className, TnDefAdic defAdic,
                        const QString &verificaSelecao, const TnPerModulos &semControleDireito = {})
{
    if (nRamoAtende(semControleDireito, host))
        for (TnMenuRecurso &m : defAdic.Menus)
            m.controlaDireito = false;
    return nGerarActionsRecurso(list, host, className, defAdic, verificaSelecao);
}

} // namespace Garvet
