/*
 * Turns a header's total into a list of dated instalments and keeps that list consistent while its
 * values are edited. Gerar builds the list, stepping fixed-day dates through ProximoMes;
 * Redistribuir then changes it in place, and Conferir judges the result. Nothing is stored between
 * calls, so the caller must pass the same total each time. Redistribuir does not check signs or
 * dates, so Conferir has to run after the last edit.
 */
#include "framework/finance/Parcelamento.h"

#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

#include <QStringList>

namespace nFprParcelamento
{

QDate ProximoMes(const QDate &anterior, const QDate &primeiro)
{
    QDate d = anterior.addMonths(1); // Qt keeps the day, or takes the month's last one
    // Without this, a first date of 31 January would reach 28 February and then stay on the 28th;
    // with it, March returns to the 31st.
    if (primeiro.day() == primeiro.daysInMonth())
        d = QDate(d.year(), d.month(), d.daysInMonth());
    return d;
}

QList<TnParcela> Gerar(const Decimal &total, int quantidade, const QDate &primeiroVencimento, int tipoVencimento,
                       int prazoDias, const QDate &emissao)
{
    QList<TnParcela> out;
    if (quantidade < 1)
        return out;
    // Every instalment is worth a cent at least: a total spread thinner would leave instalments of 0,00.
    if (total > Decimal() && total.Div(Decimal(quantidade), 10) < Decimal::FromRaw(1, 2))
        throw EnException(L("O valor de %1 não se divide em %2 parcelas: cada parcela teria menos de 0,01.")
                              .arg(nFormatarNumero(total))
                              .arg(quantidade));
    // The division keeps ten places so that rounding happens once, here: 100,00 over 3 gives
    // 33,33, and the last instalment takes 33,34.
    const Decimal valor = Nutil::RoundValor(total.Div(Decimal(quantidade), 10), 2);
    QDate vencimento = primeiroVencimento;
    Decimal soma;
    for (int i = 1; i <= quantidade; ++i) {
        // The first instalment keeps the given date. Any kind other than VenctoDataFixa, cash
        // included, advances by prazoDias.
        if (i > 1)
            vencimento = tipoVencimento == VenctoDataFixa ? ProximoMes(vencimento, primeiroVencimento)
                                                          : vencimento.addDays(prazoDias);
        TnParcela p;
        p.Parcela = i;
        p.Lancamento = emissao;
        p.Vencimento = vencimento;
        p.Valor = i == quantidade ? Nutil::RoundValor(total - soma, 2) : valor;
        soma += p.Valor;
        out << p;
    }
    return out;
}

void Redistribuir(QList<TnParcela> &parcelas, int indice, const Decimal &novoValor, const Decimal &total)
{
    if (indice < 0 || indice >= parcelas.size())
        return;
    const Decimal diferenca = parcelas[indice].Valor - novoValor;
    parcelas[indice].Valor = novoValor;
    const int depois = int(parcelas.size()) - indice - 1;
    if (depois == 0)
        return;
    // With 33,33, 33,33 and 33,34, raising the first to 40,33 gives a share of -3,50: the second
    // becomes 29,83 and the last 29,84.
    const Decimal parte = diferenca.Div(Decimal(depois), 10);
    for (int i = indice + 1; i < parcelas.size(); ++i)
        parcelas[i].Valor = Nutil::RoundValor(parcelas[i].Valor + parte, 2);
    Decimal outras;
    for (int i = 0; i + 1 < parcelas.size(); ++i)
        outras += parcelas[i].Valor;
    parcelas.last().Valor = Nutil::RoundValor(total - outras, 2);
}

QString Conferir(const QList<TnParcela> &parcelas, const Decimal &total)
{
    Decimal soma;
    for (int i = 0; i < parcelas.size(); ++i) {
        const TnParcela &p = parcelas.at(i);
        if (p.Valor <= Decimal())
            return L("Não pode existir título com valor zerado!");
        // Equal due dates pass; only a step backwards is refused.
        if (i > 0 && p.Vencimento < parcelas.at(i - 1).Vencimento)
            return L("A data de vencimento da parcela %1 não pode ser menor que a anterior informada!").arg(p.Parcela);
        soma += p.Valor;
    }
    // An empty list sums to zero, so it passes only when the total also rounds to zero.
    if (Nutil::RoundValor(soma, 2) != Nutil::RoundValor(total, 2))
        return L("O valor informado nos títulos difere do total informado no cabeçalho! \nValor Calculado: %1\nValor "
                 "Cabeçalho: %2")
            .arg(nFormatarNumero(Nutil::RoundValor(soma, 2)), nFormatarNumero(Nutil::RoundValor(total, 2)));
    return QString();
}

QString DocumentoTitulo(const QString &especie, const QString &serie, int numero)
{
    QStringList partes;
    // Blank parts are skipped so that no stray slash appears: "NF", an empty series and 123 give
    // "NF/123".
    for (const QString &p : {especie.trimmed(), serie.trimmed()})
        if (!p.isEmpty())
            partes << p;
    if (numero != 0)
        partes << QString::number(numero);
    return partes.join(QLatin1Char('/')).left(20);
}

} // namespace nFprParcelamento
