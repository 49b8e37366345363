// Billing calculations shared by the readjustment processes: the rounding of a readjusted value and the date a
// fixed service falls due for readjustment. Inline, without database access, so tests reach them directly.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Nutil.h"

#include <QDate>

namespace Kalvosfuncoes
{

// Rounding kinds of the "Arredondar" parameter.
enum TnArredondamento { arNao = 1, arAumentar = 2, arDiminuir = 3 };

// The value to store for `valor` under the rounding kind: "Sim aumentar" raises and "Sim diminuir" lowers it to a
// multiple of `valorArred` (a whole number; 0 or less counts as 1), leaving a value already on a multiple as it is;
// "Não" and any other kind give the value unchanged.
inline Decimal FormataValor(const Decimal &valor, int tipo, int valorArred)
{
    if (tipo != arAumentar && tipo != arDiminuir)
        return valor;
    const Decimal passo(valorArred > 0 ? valorArred : 1);
    // The whole multiple of the step at or below the value (toward minus infinity).
    const Decimal vezes = valor.Div(passo, Decimal::MaxScale);
    Decimal abaixo = vezes.Truncate(0);
    if (abaixo > vezes)
        abaixo -= Decimal(1);
    const Decimal exato = abaixo * passo;
    if (exato == valor)
        return valor;
    return tipo == arAumentar ? (abaixo + Decimal(1)) * passo : exato;
}

// The readjusted value of `valor` by `percentual` %: valor + valor x percentual / 100, exact, then FormataValor;
// with the kind "Não" (or any kind other than 2 and 3) rounded to two decimals, half away from zero.
inline Decimal ValorReajustado(const Decimal &valor, const Decimal &percentual, int tipo, int valorArred)
{
    const Decimal acrescimo = (valor * percentual).Div(Decimal(100), Decimal::MaxScale);
    const Decimal novo = FormataValor(valor + acrescimo, tipo, valorArred);
    if (tipo != arAumentar && tipo != arDiminuir)
        return Nutil::RoundValor(novo, 2);
    return novo;
}

// The date the next readjustment falls due: `base` moved `meses` months on (years carried), keeping its day; a day
// the month reached does not have becomes that month's last day (31/01 + 1 month = 28/02 or 29/02).
inline QDate DataProximoReajuste(const QDate &base, int meses)
{
    return base.isValid() ? base.addMonths(meses) : QDate();
}

} // namespace Kalvosfuncoes
