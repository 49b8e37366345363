// The parameters many processes declare alike: the office taken from the offices' list, a date, and the period of
// two dates "Data Inicial" and "Data Final".
#pragma once

#include "framework/modules/PowerParam.h"

#include <QString>

namespace nParamComum
{

// A code typed or taken from the list `consulta`, whose key (and dictionary entry) is `campo`; a list of codes and
// ranges when `varios`.
TnpqParamDef ParamLista(const QString &alias, const QString &caption, int posicao, bool requerido, const QString &campo,
                        const QString &consulta, bool varios);
// The office's code, typed or taken from the offices' list (a list of codes and ranges when `varios`).
TnpqParamDef ParamEscritorio(const QString &alias, int posicao, bool requerido = true,
                             const QString &caption = QStringLiteral("Escritório"), bool varios = false);
// A date.
TnpqParamDef ParamData(const QString &alias, const QString &caption, int posicao, bool requerido);

// The office of the selection the clerk works in (its "CODIGOESCRIT"); 0 when the selection has none.
int EscritorioDaSelecao();
// Puts the selection's office in the panel's office parameter `alias` while that is empty (it stays empty when the
// selection has none); an office already typed is kept.
void ProporEscritorioDaSelecao(TnpqPowerParam &p, const QString &alias = QStringLiteral("pCodigoEscrit"));

struct TnPeriodo {
    TnpqParamItem &Inicial;
    TnpqParamItem &Final;
};

// Adds "pDataInicial" ("Data Inicial") and then "pDataFinal" ("Data Final") to the panel at their positions;
// `separador` is the group title shown above the first.
TnPeriodo AdicionarPeriodo(TnpqPowerParam &p, int posicaoInicial, int posicaoFinal, bool requerido = true,
                           const QString &separador = QString());

// Refuses, on "pDataFinal" and with `mensagem`, a period of the panel whose final date comes before its initial one
// (a date left blank is not compared).
void ValidarPeriodo(const TnpqPowerParam &p, const QString &mensagem);

} // namespace nParamComum
