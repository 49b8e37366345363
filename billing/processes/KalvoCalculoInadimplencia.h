// Late-payment interest of an open title: by the cash account's monthly rate, by a currency index, or by a fixed
// percentage. The formulas are pure (the tests run them on tables of cases); the calculator reads the rate or the
// index for them.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>

namespace KalvoJuros
{

// Decimals kept for one title's interest; the sums are rounded to the cent where they are stored.
inline constexpr int kDecimais = 10;

// Simple interest at `taxaMensal` percent a month, months of 30 days, from `inicio` to `calculo`; nothing when the
// title is not late.
inline Decimal TaxaMensal(const Decimal &valor, const Decimal &taxaMensal, const QDate &inicio, const QDate &calculo)
{
    const qint64 dias = inicio.daysTo(calculo);
    if (dias <= 0 || valor.Sign() <= 0)
        return Decimal();
    return (valor * taxaMensal * Decimal(static_cast<long long>(dias))).Div(Decimal(3000), kDecimais);
}

// The title's value corrected by an index: value × (index on `calculo` / index on `inicio` − 1); nothing when the
// title is not late or the index fell.
inline Decimal Indice(const Decimal &valor, const Decimal &indiceInicio, const Decimal &indiceCalculo,
                      const QDate &inicio, const QDate &calculo)
{
    if (inicio.daysTo(calculo) <= 0 || valor.Sign() <= 0 || indiceInicio.Sign() <= 0)
        return Decimal();
    const Decimal juro = (valor * indiceCalculo).Div(indiceInicio, kDecimais) - valor;
    return juro.Sign() > 0 ? juro : Decimal();
}

// `percentual` percent of the value once the title fell due before `calculo`, whatever the delay.
inline Decimal ValorFixo(const Decimal &valor, const Decimal &percentual, const QDate &vencimento, const QDate &calculo)
{
    if (!(vencimento < calculo) || valor.Sign() <= 0)
        return Decimal();
    return (valor * percentual).Div(Decimal(100), kDecimais);
}

} // namespace KalvoJuros

// The default-interest calculator: kind 0 the cash account's interest rate (TAXAJUROCONTA, percent a month),
// kind 1 the index of a currency (its quotes).
class TnCalculoInadimplencia
{
  public:
    TnCalculoInadimplencia(bool juroSimples, int tipo, int moeda, const QDate &dataCalculo)
        : FJuroSimples(juroSimples), FTipo(tipo), FMoeda(moeda), FDataCalculo(dataCalculo)
    {
    }
    // The interest of `valor` from `inicio` to the calculation date. Throws EnException when the currency has no
    // quote on one of the two days.
    Decimal CalcularJuro(int caixaConta, const QDate &inicio, const Decimal &valor) const;

  private:
    bool FJuroSimples;
    int FTipo;
    int FMoeda;
    QDate FDataCalculo;
};
