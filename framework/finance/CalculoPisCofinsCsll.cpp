// Withheld PIS, COFINS and CSLL of one invoice, and the working day a due date falls on.
#include "framework/finance/CalculoPisCofinsCsll.h"

#include "framework/core/Nutil.h"

#include <algorithm>

namespace
{

// round2(rate * base / 100), the division exact.
Decimal Retido(const Decimal &aliquota, const Decimal &base)
{
    const Decimal p = aliquota * base;
    return Nutil::RoundValor(p.Div(Decimal(100), std::min(p.Scale() + 2, Decimal::MaxScale)), 2);
}

} // namespace

void TKalvoCalculoPisCofinsCsll::CalcularImpostosRetidos()
{
    if (!CalcularPis)
        AliquotaPis = Decimal();
    if (!CalcularCofins)
        AliquotaCofins = Decimal();
    if (!CalcularCsll)
        AliquotaCsll = Decimal();
    ValorPis = CalcularPis ? Retido(AliquotaPis, BasePis) : Decimal();
    ValorCofins = CalcularCofins ? Retido(AliquotaCofins, BaseCofins) : Decimal();
    ValorCsll = CalcularCsll ? Retido(AliquotaCsll, BaseCsll) : Decimal();
    if (Limite > Decimal() && ValorPis + ValorCofins + ValorCsll <= Limite) {
        ValorPis = ValorCofins = ValorCsll = Decimal();
        AliquotaPis = AliquotaCofins = AliquotaCsll = Decimal();
    }
}

QDate PegarDiaUtil(QDate data, const QSet<QDate> &feriados, bool antecipar)
{
    for (int i = 0; i < 400 && (data.dayOfWeek() >= 6 || feriados.contains(data)); ++i)
        data = data.addDays(antecipar ? -1 : 1);
    return data;
}
