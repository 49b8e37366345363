// What the variable-service tools share: their panel parameters, the active office, the currency quotes and the
// condition of a typed code list.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/ParamComum.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

class TnActionList;

namespace KalvoServicoVariavelApoio
{

// Panel parameters: the office, a client, an office service (a list of codes
// and ranges when `varios`), a date.
using nParamComum::ParamEscritorio;
TnpqParamDef ParamCliente(const QString &alias, int posicao, bool varios, bool requerido = false,
                          const QString &caption = QStringLiteral("Cliente"));
TnpqParamDef ParamServico(const QString &alias, int posicao, bool varios, bool requerido = false,
                          const QString &caption = QStringLiteral("Serviço"));
using nParamComum::ParamData;

// The menu entry of a process of host 7.
void Acao(TnActionList &list, int host, const QString &classe, const QString &categoria, const QString &caption,
          int index, bool separador = false);

// The active office (global value gCodigoEscrit), 0 when there is none.
int EscritorioAtivo();

// " and " followed by the condition of a typed list of codes and ranges on
// `coluna`, its values appended to `params`; empty when the text is blank.
QString Filtro(const QString &coluna, const QString &texto, QVariantList &params);

// The day whose quote applies to a value of `data` in a currency of quote type
// `tipo`: the first of its month for 2, the first of January for 7, the date
// itself for any other type.
QDate DataCotacao(int tipo, const QDate &data);
// TIPOCOTACAO of the currency (0 when it has none).
int TipoCotacao(int moeda);
// The currency's quote of that day, none when not stored.
std::optional<Decimal> Cotacao(int moeda, const QDate &dia);
// "Não existe valor da cotação da moeda M no dia D" (the caller ends the sentence).
QString SemCotacao(int moeda, const QDate &dia);

// An amount as the forms show it: "#,##0.00" with Brazilian separators ("1.234,50", "-0,10").
QString FormatarValor(const Decimal &valor);

} // namespace KalvoServicoVariavelApoio
